/*
 * Works out one folder for persistent files, makes sure it exists and names the store file inside
 * it. The choice is made afresh on each call, so a changed environment gives a different answer.
 */
#include "engine/data_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/store.h"

namespace eng {
namespace {

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

std::string homeDir() {
  std::string home = env("HOME");
  if (!home.empty()) return home;
  // Services and some containers start without HOME; the account database still knows it.
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
  // With neither HOME nor an account entry, the data goes below the current directory.
  return ".";
}

std::string chooseDir(const std::string& flagValue) {
  if (!flagValue.empty()) return flagValue;
  if (std::string dir = env("WATERPARK_DATA_DIR"); !dir.empty()) return dir;
  if (std::string xdg = env("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/') {
    return (std::filesystem::path(xdg) / "waterpark").string();
  }
  return (std::filesystem::path(homeDir()) / ".local" / "share" / "waterpark").string();
}

}  // namespace

std::string resolveDataDir(const std::string& flagValue) {
  std::string dir = chooseDir(flagValue);
  std::error_code ec;
  // An existing folder is not an error here, so ec is set only when the folder could not be made
  // or the path is something else.
  std::filesystem::create_directories(dir, ec);
  if (ec) logStoreError("could not create data folder " + dir + ": " + ec.message());
  return dir;
}

std::string storePathIn(const std::string& dir) { return (std::filesystem::path(dir) / "progress.db").string(); }

}  // namespace eng
