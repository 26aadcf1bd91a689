// A page gets no stop signals, and its run folders live in its memory: they go with the page.
#include "platform/run_folders.h"

#include <filesystem>
#include <system_error>

namespace eng {

void removeWhenStopped(const std::string&) {}

void removeNow(const std::string& folder) {
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

}  // namespace eng
