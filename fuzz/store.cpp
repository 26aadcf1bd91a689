// Opening a store from arbitrary file bytes: the store either reads it or moves it aside and
// starts afresh, and in both cases it then reads and writes normally.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/store.h"

namespace {

// One folder per process, removed as the process ends (the fuzzer ends by exit(), which runs
// this destructor; a crash leaves the folder beside the crashing input, to look at).
class Scratch {
 public:
  Scratch() {
    std::string pattern = (std::filesystem::temp_directory_path() / "waterpark-fuzz-store-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

const std::filesystem::path& scratch() {
  static const Scratch dir;
  return dir.path();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (eng::setStoreErrorSink([](const std::string&) {}), true);
  (void)quiet;
  const std::filesystem::path dir = scratch();
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove_all(entry.path(), ec);
  const std::string file = (dir / "progress.db").string();
  {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  bool saved;
  {
    auto s = eng::Store::open(file);
    for (const auto& e : s->all()) {
      s->getInt(e.key);
      s->getFloat(e.key);
      s->getString(e.key);
    }
    int cash = s->getInt("Cash");
    s->setInt("Cash", cash == INT32_MAX ? 0 : cash + 1);
    s->setString("a", "rewarded ad is called");
    saved = s->unwritable().empty() && s->failedWrites() == 0;
  }
  // Writes the store took without a word must be there when it opens again.
  auto again = eng::Store::open(file);
  if (saved && (!again->has("Cash") || !again->has("a"))) std::abort();
  return 0;
}
