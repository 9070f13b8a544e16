/*
 * Keeps settings in values_ and hands the changed ones to a PrefsDatabase on flush. The setters go
 * through store, which flags the entry as pending and lists its key in pending_; flag and list
 * must agree, so the code that settles changes updates both. open clears the state and calls
 * attach, and flush calls attach again while there is no connection, so a file that becomes usable
 * later is merged into what was set meanwhile. Getters read memory alone and report a misfit
 * through warnOnce.
 */
#include "engine/prefs/prefs_store.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/prefs/prefs_database.h"

namespace engine {

PrefsStore::PrefsStore() = default;
// Defined here, where PrefsDatabase is a complete type, because destroying the unique_ptr needs
// that. Pending changes are not flushed.
PrefsStore::~PrefsStore() = default;

bool PrefsStore::open(const std::filesystem::path& file) {
  close();
  file_ = file;
  return attach();
}

bool PrefsStore::openFolder(const std::filesystem::path& folder) { return open(folder / "prefs.sqlite"); }

void PrefsStore::close() {
  database_.reset();
  file_.clear();
  values_.clear();
  pending_.clear();
  fileRead_ = false;
  savingReported_ = false;
  rowsReported_ = false;
  partialTaken_ = false;
}

bool PrefsStore::attach() {
  std::vector<PrefsDatabase::Row> rows;
  PrefsDatabase::Opened opened = PrefsDatabase::open(file_, rows);
  if (!fileRead_ && !rowsReported_) {
    // Left in the file untouched: a later write of the key replaces it.
    for (const std::string& key : opened.unreadable)
      log::warning("Saved setting \"" + key + "\" in " + file_.string() + " has an unreadable value; ignored");
    // Stays false while no bad row was found, so a retry that does find some can still report
    // them.
    rowsReported_ = !opened.unreadable.empty();
  }
  // A partial read (the main file without its log) is taken once; only a whole read may
  // replace it later, or every retry would undo the game's changes since.
  if (!fileRead_ && (opened.read || !partialTaken_)) {
    // A partial read without rows does not use up the one chance: a later partial read that brings
    // rows is still taken.
    partialTaken_ = partialTaken_ || !rows.empty();
    // Until the file was read the game played on fallbacks, so what the file holds wins
    // over changes made meanwhile; changes to keys it does not hold stay pending.
    std::vector<std::string> replaced;
    for (auto& [key, value] : rows) {
      auto it = values_.find(key);
      if (it == values_.end()) {
        values_.emplace(std::move(key), Entry{std::move(value), false});
        continue;
      }
      // Checked before the next line overwrites the entry, which clears its pending flag.
      if (it->second.pending) replaced.push_back(key);
      it->second = Entry{std::move(value), false};
    }
    if (!replaced.empty()) {
      // Brings the list back in line with the flags just cleared. With "a" and "b" pending and a
      // file that holds "a", only "b" stays listed. Listed keys are in values_, so the lookup
      // finds an entry.
      std::erase_if(pending_, [&](const std::string& k) { return !values_.find(k)->second.pending; });
      std::string keys;
      for (const std::string& k : replaced) keys += (keys.empty() ? "\"" : ", \"") + k + "\"";
      log::warning("Saved settings file " + file_.string() +
                   " could be read only now; its values replace the changes made meanwhile to " + keys);
    }
    fileRead_ = opened.read;
  }
  if (opened.fresh) {
    // The file that held these values was kept aside; the new one must get all of them.
    for (auto& [key, entry] : values_)
      if (!entry.pending) {
        // Entries already pending are skipped, which keeps each key in the list once.
        entry.pending = true;
        pending_.push_back(key);
      }
  }
  database_ = std::move(opened.database);
  if (!database_ && !savingReported_) {
    log::error(opened.problem);
    savingReported_ = true;
  }
  return database_ != nullptr;
}

const PrefsStore::Entry* PrefsStore::find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

bool PrefsStore::hasKey(std::string_view key) const { return find(key) != nullptr; }

namespace {
// The order must match the alternatives of PrefsValue, because callers pass variant::index(): 0 is
// int, 1 float, 2 string.
const char* kindName(size_t index) {
  static constexpr const char* kNames[] = {"an int", "a float", "a string"};
  return kNames[index];
}
std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }
}  // namespace

void PrefsStore::warnOnce(std::string_view key, const Entry& e, const std::string& problem,
                          const std::string& readAs) const {
  if (e.warned) return;
  // The flag is mutable so that const getters can set it; store clears it, so a new value can be
  // reported afresh.
  e.warned = true;
  log::warning("Saved setting " + quoted(key) + " holds " + problem + "; read as " + readAs +
               ", and the stored value is kept until the key is written");
}

int PrefsStore::getInt(std::string_view key, int fallback) const {
  const Entry* e = find(key);
  if (!e) return fallback;
  if (const int* v = std::get_if<int>(&e->value)) return *v;
  warnOnce(key, *e, std::string(kindName(e->value.index())) + ", not an int", text::fromInt(fallback));
  return fallback;
}

int PrefsStore::getIntAtLeast(std::string_view key, int least, int fallback) const {
  const Entry* e = find(key);
  const int* v = e ? std::get_if<int>(&e->value) : nullptr;
  // An absent key takes the fallback, raised to the limit: fallback 0 with least 1 gives 1.
  if (!v) return std::max(getInt(key, fallback), least);
  if (*v >= least) return *v;
  warnOnce(key, *e, text::fromInt(*v) + ", less than its least value " + text::fromInt(least), text::fromInt(least));
  return least;
}

float PrefsStore::getFloat(std::string_view key, float fallback) const {
  const Entry* e = find(key);
  if (!e) return fallback;
  if (const float* v = std::get_if<float>(&e->value)) return *v;
  // Large ints round here, since a float holds whole numbers exactly only up to 2^24: 16777217
  // reads as 16777216.
  if (const int* i = std::get_if<int>(&e->value)) return static_cast<float>(*i);
  warnOnce(key, *e, "a string, not a float", text::fromFloat(fallback));
  return fallback;
}

std::string PrefsStore::getString(std::string_view key) const { return getString(key, std::string_view{}); }

std::string PrefsStore::getString(std::string_view key, const char* fallback) const {
  // A string_view must not be built from a null pointer, hence the test before the conversion.
  return getString(key, fallback ? std::string_view(fallback) : std::string_view{});
}

std::string PrefsStore::getString(std::string_view key, std::string_view fallback) const {
  const Entry* e = find(key);
  if (!e) return std::string(fallback);
  if (const std::string* v = std::get_if<std::string>(&e->value)) return *v;
  warnOnce(key, *e, std::string(kindName(e->value.index())) + ", not a string", quoted(fallback));
  return std::string(fallback);
}

std::optional<PrefsValue> PrefsStore::value(std::string_view key) const {
  const Entry* e = find(key);
  return e ? std::optional<PrefsValue>(e->value) : std::nullopt;
}

void PrefsStore::store(std::string_view key, PrefsValue value) {
  auto it = values_.find(key);
  if (it == values_.end()) it = values_.emplace(std::string(key), Entry{}).first;
  it->second.value = std::move(value);
  it->second.warned = false;
  // A key is listed at its first change only. Setting it to 1, 2 and then 3 leaves one item in
  // pending_, and flush writes 3.
  if (!it->second.pending) {
    it->second.pending = true;
    pending_.push_back(it->first);
  }
}

void PrefsStore::setInt(std::string_view key, int value) { store(key, value); }
void PrefsStore::setFloat(std::string_view key, float value) { store(key, value); }
void PrefsStore::setString(std::string_view key, std::string_view value) { store(key, std::string(value)); }

bool PrefsStore::flush() {
  if (file_.empty()) {
    // The flags are cleared along with the list; an entry left flagged would not be listed by
    // store again.
    for (const std::string& key : pending_) values_.find(key)->second.pending = false;
    pending_.clear();
    return true;
  }
  // attach may shorten pending_ (the file's values win) or lengthen it (a fresh file needs them
  // all), so the list is looked at only afterwards.
  if (!database_ && !attach()) return false;
  if (!pending_.empty()) {
    std::vector<PrefsDatabase::Change> changes;
    changes.reserve(pending_.size());
    for (const std::string& key : pending_) {
      const auto it = values_.find(key);
      // The change is built from addresses inside values_, so these entries must stay in place
      // until write returns.
      changes.emplace_back(&it->first, &it->second.value);
    }
    std::string error;
    if (!database_->write(changes, error)) {
      if (!savingReported_)
        log::error("Saved settings could not be written to " + file_.string() + " (" + error +
                   "); the changes are kept for the next flush");
      savingReported_ = true;
      return false;
    }
    // Reached only after write succeeded; on failure flags and list are untouched, and the next
    // flush sends the same keys with their latest values.
    for (const std::string& key : pending_) values_.find(key)->second.pending = false;
    pending_.clear();
  }
  // Also reached with nothing pending, when attach has just regained the file.
  if (savingReported_) {
    log::info("Saved settings are saved to " + file_.string() + " again");
    savingReported_ = false;
  }
  return true;
}

std::string PrefsStore::integrityReport() const { return database_ ? database_->integrityReport() : std::string(); }

}  // namespace engine
