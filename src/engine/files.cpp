#include "engine/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "engine/log.h"

namespace eng {
namespace {

// Never destroyed: a --fresh run's scratch folder is removed by a static destructor at exit,
// which still asks for the folder after this file's own statics would be gone.
std::string& currentFolder() {
  static auto* folder = new std::string;
  return *folder;
}
Lasting gLasting = Lasting::BeyondTheRun;

std::string reason() { return std::strerror(errno); }

// Writes every byte, going on after partial writes and interrupted calls.
bool writeAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// The rename reaches the disk only with the folder's own entry list.
void syncFolder(const std::filesystem::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

const std::string& dataFolder() { return currentFolder(); }

bool mustReachDisk(const std::string& path) {
  if (gLasting == Lasting::BeyondTheRun) return true;
  const std::string& folder = currentFolder();
  return folder.empty() || path.size() <= folder.size() || path.compare(0, folder.size(), folder) != 0 ||
         path[folder.size()] != '/';
}

namespace {

// The name replaceFile gives its temporary copy: the target's name, ".new-" and the six
// letters or digits mkstemp chose.
bool isTemporaryCopy(const std::string& name) {
  constexpr std::string_view kMark = ".new-";
  constexpr size_t kRandom = 6;
  if (name.size() <= kMark.size() + kRandom) return false;
  size_t at = name.size() - kRandom - kMark.size();
  if (name.compare(at, kMark.size(), kMark) != 0) return false;
  for (size_t i = name.size() - kRandom; i < name.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

void removeLeftoverCopies(const std::string& folder) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeEc;
    if (!it->is_regular_file(typeEc) || !isTemporaryCopy(it->path().filename().string())) continue;
    std::string error;
    if (!removeFile(it->path().string(), error)) log::error(error);
  }
}

}  // namespace

void setDataFolder(std::string folder, Lasting lasting) {
  // A stop between writing a temporary copy and renaming it leaves the copy behind, and
  // nothing else would ever remove it.
  if (!folder.empty() && lasting == Lasting::BeyondTheRun) removeLeftoverCopies(folder);
  currentFolder() = std::move(folder);
  gLasting = lasting;
}

std::string dataPath(const std::string& name) { return (std::filesystem::path(currentFolder()) / name).string(); }

bool fileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<std::string> readFile(const std::string& path, size_t maxBytes, std::string& error) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot open " + path + ": " + reason();
    return std::nullopt;
  }
  std::string out;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = "cannot read " + path + ": " + reason();
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    if (out.size() + static_cast<size_t>(n) > maxBytes) {
      error = path + " is larger than " + std::to_string(maxBytes) + " bytes";
      ::close(fd);
      return std::nullopt;
    }
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return out;
}

bool replaceFile(const std::string& path, const std::string& bytes, std::string& error) {
  if (currentFolder().empty() && std::filesystem::path(path).is_relative()) {
    error = "cannot write " + path + ": there is no data folder";
    return false;
  }
  std::filesystem::path target(path);
  std::string temp = path + ".new-XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    error = "cannot write " + path + ": " + reason();
    return false;
  }
  const bool durable = mustReachDisk(path);
  bool ok = writeAll(fd, bytes) && (!durable || ::fsync(fd) == 0);
  if (!ok) error = "cannot write " + path + ": " + reason();
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = "cannot write " + path + ": " + reason();
  }
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    error = "cannot replace " + path + ": " + reason();
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  if (durable) syncFolder(target.parent_path());
  if (durable) fileChanged(path);
  return true;
}

bool removeFile(const std::string& path, std::string& error) {
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) {
    if (mustReachDisk(path)) fileChanged(path, true);
    return true;
  }
  error = "cannot delete " + path + ": " + reason();
  return false;
}

namespace {
FileKeeper& keeper() {
  static auto* k = new FileKeeper;  // never destroyed, like the folder's name
  return *k;
}
}  // namespace

void setFileKeeper(FileKeeper k) { keeper() = std::move(k); }

void fileChanged(const std::string& path, bool removed) {
  if (keeper()) keeper()(path, removed);
}

}  // namespace eng
