// The saved settings: reads come from memory every frame; a flush is one durable commit.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/prefs_store.h"

namespace {

// A store holding about what a played-through game holds.
void fill(engine::PrefsStore& s) {
  for (int i = 0; i < 40; ++i) s.setInt("Motor" + std::to_string(i), i);
  s.setInt("PlayerMoney", 3600);
  s.setString("SavedIDTempat", ",2,5,7");
  s.setFloat("ClaimTimer", 12.5f);
}

void BM_GetInt(benchmark::State& state) {
  engine::PrefsStore s;
  fill(s);
  for (auto _ : state) benchmark::DoNotOptimize(s.getInt("PlayerMoney"));
}
BENCHMARK(BM_GetInt);

void BM_GetIntThroughPrefs(benchmark::State& state) {
  engine::ScopedPrefs scope;
  fill(scope.store());
  for (auto _ : state) benchmark::DoNotOptimize(engine::Prefs::getInt("PlayerMoney"));
}
BENCHMARK(BM_GetIntThroughPrefs);

class TempFile {
 public:
  TempFile() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "rodadua-bench-XXXXXX").string();
    folder_ = ::mkdtemp(tmpl.data());
  }
  ~TempFile() { std::filesystem::remove_all(folder_); }
  std::filesystem::path file() const { return folder_ / "prefs.sqlite"; }

 private:
  std::filesystem::path folder_;
};

// Changes `keys` keys and flushes them: one transaction, synced before it returns.
void BM_FlushChangedKeys(benchmark::State& state) {
  TempFile tmp;
  engine::PrefsStore s;
  if (!s.open(tmp.file())) {
    state.SkipWithError("no settings file");
    return;
  }
  const int keys = static_cast<int>(state.range(0));
  int round = 0;
  for (auto _ : state) {
    ++round;
    for (int k = 0; k < keys; ++k) s.setInt("kunci" + std::to_string(k), round + k);
    if (!s.flush()) state.SkipWithError("flush failed");
  }
  state.SetItemsProcessed(state.iterations() * keys);
}
BENCHMARK(BM_FlushChangedKeys)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

// A flush while another program holds the file's write lock: what the frame pays before the
// store gives up and keeps the change for the next flush.
void BM_FlushWhileAnotherProgramHoldsTheLock(benchmark::State& state) {
  TempFile tmp;
  engine::PrefsStore s;
  if (!s.open(tmp.file())) {
    state.SkipWithError("no settings file");
    return;
  }
  sqlite3* other = nullptr;
  sqlite3_open(tmp.file().c_str(), &other);
  sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  engine::LogCapture quiet;
  int round = 0;
  for (auto _ : state) {
    s.setInt("PlayerMoney", ++round);
    if (s.flush()) state.SkipWithError("the lock was not held");
  }
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
}
BENCHMARK(BM_FlushWhileAnotherProgramHoldsTheLock)->Unit(benchmark::kMillisecond)->UseRealTime();

// Opening a played-through file at start-up: integrity check and loading every row.
void BM_Open(benchmark::State& state) {
  TempFile tmp;
  {
    engine::PrefsStore s;
    s.open(tmp.file());
    fill(s);
    s.flush();
  }
  for (auto _ : state) {
    engine::PrefsStore s;
    benchmark::DoNotOptimize(s.open(tmp.file()));
  }
}
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
