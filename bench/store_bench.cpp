// The store's durable write against the same write done straight on SQLite, measured in one
// run: in WAL mode with synchronous NORMAL (the store's own settings, so the store should
// cost little more than SQLite itself), and with SQLite's defaults, a rollback journal with
// synchronous FULL (what a plain store would get without choosing, and several times slower).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/store.h"
#include "bench_rounds.h"

namespace {

// The keys a park visit writes most, in turn.
std::vector<std::string> benchKeys() {
  return {"Cash", "SelectedCharacter", "ModeNo", "SelectedKidSkin", "GetWatchVideo1", "Kid3Skin2"};
}

using bench::secondsSince;

std::string freshFolder() {
  char tmpl[] = "/tmp/store_bench.XXXXXX";
  return ::mkdtemp(tmpl) ? std::string(tmpl) : std::string();
}

// The floor: one key/value table, one prepared upsert, each write its own transaction.
class RawSqlite {
 public:
  RawSqlite(const std::string& path, const char* pragmas) {
    sqlite3_open(path.c_str(), &db_);
    sqlite3_exec(db_, pragmas, nullptr, nullptr, nullptr);
    sqlite3_exec(
        db_, "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value TEXT NOT NULL)",
        nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db_,
                       "INSERT INTO kv (key, type, value) VALUES (?1, ?2, ?3) "
                       "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
                       -1, &upsert_, nullptr);
  }
  ~RawSqlite() {
    sqlite3_finalize(upsert_);
    sqlite3_close(db_);
  }
  bool ok() const { return db_ && upsert_; }
  void setInt(const std::string& key, int v) {
    std::string text = std::to_string(v);
    sqlite3_bind_text(upsert_, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(upsert_, 2, "int", 3, SQLITE_STATIC);
    sqlite3_bind_text(upsert_, 3, text.c_str(), static_cast<int>(text.size()), SQLITE_STATIC);
    sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
  }

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
};

template <class Writer>
double timeWrites(Writer& w, const std::vector<std::string>& keys, int64_t n) {
  auto start = std::chrono::steady_clock::now();
  for (int64_t j = 0; j < n; ++j) w.setInt(keys[static_cast<size_t>(j) % keys.size()], static_cast<int>(j));
  return secondsSince(start);
}

void BM_StoreWriteVsRawSqlite(benchmark::State& state) {
  const std::string dir = freshFolder();
  if (dir.empty()) {
    state.SkipWithError("mkdtemp failed");
    return;
  }
  const std::vector<std::string> keys = benchKeys();
  {
    auto store = eng::Store::open(dir + "/progress.db");
    RawSqlite wal(dir + "/wal.db", "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;");
    RawSqlite full(dir + "/full.db", "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL;");
    if (!wal.ok() || !full.ok()) {
      state.SkipWithError("sqlite open failed");
      return;
    }
    int i = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
      store->setInt(keys[static_cast<size_t>(i) % keys.size()], i);
      ++i;
    }
    const double storeSeconds = secondsSince(start);
    const int64_t n = state.iterations();
    const double walSeconds = timeWrites(wal, keys, n);
    // A rollback journal with a full sync is slow; a tenth of the writes is plenty to time it.
    const int64_t fullWrites = std::max<int64_t>(1, n / 10);
    const double fullSeconds =
        timeWrites(full, keys, fullWrites) * static_cast<double>(n) / static_cast<double>(fullWrites);

    state.counters["store_us"] = storeSeconds * 1e6 / static_cast<double>(n);
    state.counters["wal_normal_us"] = walSeconds * 1e6 / static_cast<double>(n);
    state.counters["rollback_full_us"] = fullSeconds * 1e6 / static_cast<double>(n);
    state.counters["ratio_vs_wal_normal"] = storeSeconds / walSeconds;      // goal: at most 3
    state.counters["times_faster_than_full"] = fullSeconds / storeSeconds;  // goal: at least 5
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StoreWriteVsRawSqlite)->Iterations(2000);

}  // namespace
