// A page gets no stop signals, and its run folders live in its memory: they go with the page.
#include "platform/run_folders.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

namespace eng {

std::string makeRemovedWhenStopped(std::string pattern) { return ::mkdtemp(pattern.data()) ? pattern : ""; }

void removeWhenStopped(const std::string&) {}

void removeNow(const std::string& folder) {
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

}  // namespace eng
