#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/store.h"

namespace {

// The keys a park visit writes most, so the map floor and the store hash the same strings.
std::vector<std::string> benchKeys() {
  return {"Cash", "SelectedCharacter", "ModeNo", "SelectedKidSkin", "GetWatchVideo1", "Kid3Skin2"};
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Cost of one committed write, as a multiple of the same write into a plain hash map.
void BM_StoreSetIntVsMap(benchmark::State& state) {
  char tmpl[] = "/tmp/store_bench.XXXXXX";
  if (!::mkdtemp(tmpl)) {
    state.SkipWithError("mkdtemp failed");
    return;
  }
  const std::string dir = tmpl;
  const std::vector<std::string> keys = benchKeys();
  {
    auto store = eng::Store::open(dir + "/progress.db");
    int i = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
      store->setInt(keys[static_cast<size_t>(i) % keys.size()], i);
      ++i;
    }
    const double storeSeconds = secondsSince(start);

    std::unordered_map<std::string, int> map;
    const int64_t n = state.iterations();
    start = std::chrono::steady_clock::now();
    for (int64_t j = 0; j < n; ++j) {
      map[keys[static_cast<size_t>(j) % keys.size()]] = static_cast<int>(j);
      benchmark::ClobberMemory();
    }
    const double mapSeconds = secondsSince(start);
    benchmark::DoNotOptimize(map);

    state.counters["store_ns"] = storeSeconds * 1e9 / static_cast<double>(n);
    state.counters["map_ns"] = mapSeconds * 1e9 / static_cast<double>(n);
    state.counters["ratio_vs_map"] = storeSeconds / mapSeconds;
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StoreSetIntVsMap);

}  // namespace
