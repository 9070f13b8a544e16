/*
 * Loads a folder of PNG files into premultiplied RGBA images and finds them by name with a linear
 * search. Each file passes cheap checks (size on disk, picture header) before it is decoded; a
 * failure is logged and skips that file alone. lookup() returns positions in the sorted list,
 * which stay valid as long as the set is not replaced.
 */
#include "app/render/icon_set.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "engine/core/log.h"

namespace app::render {
namespace {

namespace fs = std::filesystem;

// A picture of at most 512x512 never needs more than this much PNG; a bigger file is not one
// of ours and is not read into memory.
constexpr std::uintmax_t kLargestFile = 4u << 20;

// Lets unique_ptr hand the pixels back to stb, which allocated them, on every way out of
// readIcon().
struct StbFree {
  void operator()(unsigned char* p) const { stbi_image_free(p); }
};

// The result is always false, so readIcon() can log and give up in a single return statement.
bool leftOut(const fs::path& path, const std::string& why) {
  engine::log::error("Icon file \"" + path.string() + "\" cannot be read (" + why + "); icon \"" +
                     path.stem().string() + "\" is drawn as a plain square");
  return false;
}

bool readIcon(const fs::path& path, IconImage& out) {
  std::error_code ec;
  std::uintmax_t bytes = fs::file_size(path, ec);
  if (ec) return leftOut(path, ec.message());
  if (bytes == 0) return leftOut(path, "the file is empty");
  if (bytes > kLargestFile) return leftOut(path, "the file is larger than 4 MB");
  std::ifstream in(path, std::ios::binary);
  if (!in) return leftOut(path, "the file cannot be opened");
  std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The size was taken before the file was opened, so a difference means it grew, shrank or was
  // cut short. Equality also holds the data to 4 MB, which fits the int stb takes.
  if (data.size() != bytes) return leftOut(path, "the file changed while it was read");

  const int size = static_cast<int>(data.size());
  int w = 0, h = 0, channels = 0;
  // Reads the dimensions without decoding, so an oversized picture is refused before w * h * 4
  // bytes are allocated for it; 512x512 takes 1 MB.
  if (!stbi_info_from_memory(data.data(), size, &w, &h, &channels))
    return leftOut(path, std::string("not a picture: ") + stbi_failure_reason());
  if (w > IconSet::kLargestSide || h > IconSet::kLargestSide)
    return leftOut(path, std::to_string(w) + "x" + std::to_string(h) + " pixels, more than " +
                             std::to_string(IconSet::kLargestSide) + " a side");
  // The final 4 asks for RGBA whatever the file stores; channels receives the file's own count and
  // is not used for the layout.
  std::unique_ptr<unsigned char, StbFree> pixels(stbi_load_from_memory(data.data(), size, &w, &h, &channels, 4));
  if (!pixels) return leftOut(path, std::string("damaged: ") + stbi_failure_reason());
  if (w <= 0 || h <= 0) return leftOut(path, "no pixels");

  out.name = path.stem().string();
  out.width = w;
  out.height = h;
  out.rgba.assign(pixels.get(), pixels.get() + static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < out.rgba.size(); i += 4) {
    unsigned a = out.rgba[i + 3];
    // Adding 127 rounds to the nearest value: colour 100 at alpha 129 gives (12900 + 127) / 255 =
    // 51, where plain division would give 50. Alpha itself stays as it was.
    for (size_t c = 0; c < 3; ++c) out.rgba[i + c] = static_cast<uint8_t>((out.rgba[i + c] * a + 127) / 255);
  }
  return true;
}

}  // namespace

IconSet IconSet::load(const std::string& folder) {
  IconSet set;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) {
    engine::log::error("Icon folder \"" + folder + "\" cannot be read (" + ec.message() +
                       "); pictures are drawn as plain squares");
    return set;
  }
  std::vector<fs::path> files;
  // An error while stepping ends the loop but keeps the files found so far. The extension test is
  // case-sensitive, so ".PNG" is passed over.
  for (; !ec && it != fs::directory_iterator(); it.increment(ec))
    if (it->path().extension() == ".png" && !it->is_directory(ec)) files.push_back(it->path());
  // Directory order is unspecified; sorting gives the same files the same indices on every run.
  std::sort(files.begin(), files.end());
  for (const fs::path& p : files) {
    IconImage icon;
    if (readIcon(p, icon)) set.icons_.push_back(std::move(icon));
  }
  return set;
}

const IconImage* IconSet::find(std::string_view name) const {
  for (const IconImage& i : icons_)
    if (i.name == name) return &i;
  return nullptr;
}

int IconSet::lookup(std::string_view name) {
  if (const IconImage* i = find(name)) return static_cast<int>(i - icons_.data());
  // insert() reports true only for a name not yet in the set, which limits the warning to the
  // first request.
  if (warned_.insert(std::string(name)).second)
    engine::log::warning("Icon \"" + std::string(name) + "\" is not among the game's icons; drawn as a plain square");
  return -1;
}

}  // namespace app::render
