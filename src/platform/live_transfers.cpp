#include "platform/live_transfers.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

namespace eng::live {

namespace {

using Entry = Transfers* (*)();

// The module sits beside the running program, whichever folder that was started from.
std::string modulePath() {
  char self[PATH_MAX] = {};
  ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  std::filesystem::path dir = n > 0 ? std::filesystem::path(std::string(self, static_cast<size_t>(n))).parent_path()
                                    : std::filesystem::path(".");
  return (dir / WATERPARK_LIVE_MODULE).string();
}

// Opened once for the process and never closed: the transfers it makes run its code.
Entry entry(std::string& problem) {
  static std::string failure;
  static const Entry found = [] {
    std::string path = modulePath();
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
      const char* why = ::dlerror();
      failure = std::string("the live network module cannot be opened (") + (why ? why : path.c_str()) + ")";
      return Entry{};
    }
    auto e = reinterpret_cast<Entry>(::dlsym(module, "waterpark_live_transfers_v1"));
    if (!e)
      failure = "the live network module " + path + " is not this program's (it has no waterpark_live_transfers_v1)";
    return e;
  }();
  if (!found) problem = failure;
  return found;
}

}  // namespace

std::unique_ptr<Transfers> openTransfers(std::string& problem) {
  Entry e = entry(problem);
  if (!e) return nullptr;
  std::unique_ptr<Transfers> t(e());
  if (!t) problem = "libcurl could not be set up";
  return t;
}

}  // namespace eng::live
