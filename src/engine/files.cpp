#include "engine/files.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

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

std::vector<std::string>& ownFilePatterns() {
  static auto* patterns = new std::vector<std::string>;
  return *patterns;
}

// Whether `name` matches `pattern`, where '#' stands for one or more digits.
bool matches(std::string_view name, std::string_view pattern) {
  size_t n = 0;
  for (size_t p = 0; p < pattern.size(); ++p) {
    if (pattern[p] != '#') {
      if (n >= name.size() || name[n] != pattern[p]) return false;
      ++n;
      continue;
    }
    const size_t start = n;
    while (n < name.size() && std::isdigit(static_cast<unsigned char>(name[n]))) ++n;
    if (n == start) return false;
  }
  return n == name.size();
}

// The name replaceFile gives its temporary copy of a file the program writes: the target's
// name, ".new-" and the six letters or digits mkstemp chose.
bool isTemporaryCopy(const std::string& name) {
  constexpr std::string_view kMark = ".new-";
  constexpr size_t kRandom = 6;
  if (name.size() <= kMark.size() + kRandom) return false;
  size_t at = name.size() - kRandom - kMark.size();
  if (name.compare(at, kMark.size(), kMark) != 0) return false;
  for (size_t i = name.size() - kRandom; i < name.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
  const std::string_view target = std::string_view(name).substr(0, at);
  for (const std::string& pattern : ownFilePatterns())
    if (matches(target, pattern)) return true;
  return false;
}

void removeLeftoverCopies(const std::string& folder) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // Only a regular file: a link of that name is not one the program made, whatever it names.
    std::error_code typeEc;
    if (!std::filesystem::is_regular_file(it->symlink_status(typeEc)) ||
        !isTemporaryCopy(it->path().filename().string()))
      continue;
    std::string error;
    if (!removeFile(it->path().string(), error)) log::error(error);
  }
}

}  // namespace

bool declareOwnFile(const std::string& pattern) {
  std::vector<std::string>& patterns = ownFilePatterns();
  if (std::find(patterns.begin(), patterns.end(), pattern) == patterns.end()) patterns.push_back(pattern);
  return true;
}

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

int fifoWaitMs() {
  if (const char* v = std::getenv("WATERPARK_FIFO_WAIT_MS"); v && *v) {
    char* end = nullptr;
    const long ms = std::strtol(v, &end, 10);
    if (*end == '\0' && ms >= 0 && ms <= 3'600'000) return static_cast<int>(ms);
  }
  return 10'000;
}

namespace {

const char* kindOf(mode_t mode) {
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

std::string seconds(int ms) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g s", ms / 1000.0);
  return buf;
}

// Waits until `fd` is ready for `events`, at most fifoWaitMs(); false when the time ran out.
bool readyInTime(int fd, short events) {
  pollfd p{fd, events, 0};
  for (;;) {
    int n = ::poll(&p, 1, fifoWaitMs());
    if (n < 0 && errno == EINTR) continue;
    return n > 0;
  }
}

void setBlocking(int fd) {
  int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

// Opens a FIFO for writing once a reader has it open: opening without one would wait for ever.
int openFifoForWriting(const std::string& path, std::string& why) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(fifoWaitMs());
  for (;;) {
    int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
      setBlocking(fd);
      return fd;
    }
    if (errno != ENXIO) {
      why = reason();
      return -1;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      why = "it is a FIFO that nobody read from in " + seconds(fifoWaitMs());
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace

std::optional<std::string> readWhole(const std::string& path, size_t maxBytes, ReadProblem& problem) {
  // Without O_NONBLOCK, opening a FIFO waits for a writer, for ever if none comes.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    problem = {ReadProblem::Open, errno};
    return std::nullopt;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    problem = {ReadProblem::Read, errno};
    ::close(fd);
    return std::nullopt;
  }
  if (S_ISDIR(st.st_mode)) {
    problem = {ReadProblem::Folder, 0};
    ::close(fd);
    return std::nullopt;
  }
  const bool fifo = S_ISFIFO(st.st_mode);
  if (!fifo) setBlocking(fd);
  std::string out;
  char buf[65536];
  for (;;) {
    // A FIFO's writer has the deadline to come and, after that, to send each next piece.
    if (fifo && !readyInTime(fd, POLLIN)) {
      problem = {ReadProblem::Silent, 0};
      ::close(fd);
      return std::nullopt;
    }
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n < 0) {
      problem = {ReadProblem::Read, errno};
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    if (out.size() + static_cast<size_t>(n) > maxBytes) {
      problem = {ReadProblem::TooLarge, 0};
      ::close(fd);
      return std::nullopt;
    }
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  problem = {};
  return out;
}

std::optional<std::string> readFile(const std::string& path, size_t maxBytes, std::string& error) {
  ReadProblem problem;
  auto bytes = readWhole(path, maxBytes, problem);
  switch (problem.kind) {
    case ReadProblem::None: break;
    case ReadProblem::Open: error = "cannot open " + path + ": " + std::strerror(problem.error); break;
    case ReadProblem::Folder: error = "cannot read " + path + ": it is a folder"; break;
    case ReadProblem::Read: error = "cannot read " + path + ": " + std::strerror(problem.error); break;
    case ReadProblem::TooLarge: error = path + " is larger than " + std::to_string(maxBytes) + " bytes"; break;
    case ReadProblem::Silent:
      error = "cannot read " + path + ": it is a FIFO that nothing was written to in " + seconds(fifoWaitMs());
      break;
  }
  return bytes;
}

std::string notARegularFile(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return "";
  return kindOf(st.st_mode);
}

bool replaceFile(const std::string& path, const std::string& bytes, std::string& error) {
  if (currentFolder().empty() && std::filesystem::path(path).is_relative()) {
    error = "cannot write " + path + ": there is no data folder";
    return false;
  }
  if (std::string kind = notARegularFile(path); !kind.empty()) {
    error = "cannot replace " + path + ": it is " + kind + ", not a file this program wrote";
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

int openOutputStream(const std::string& path, std::string& error) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) {
      error = reason();
      return -1;
    }
    // Nothing there (or a link to nothing, whose file this makes).
    st.st_mode = S_IFREG;
  }
  int fd = -1;
  if (S_ISREG(st.st_mode)) {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  } else if (S_ISCHR(st.st_mode)) {
    fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  } else if (S_ISFIFO(st.st_mode)) {
    return openFifoForWriting(path, error);
  } else {
    error = std::string("it is ") + kindOf(st.st_mode);
    return -1;
  }
  if (fd < 0) error = reason();
  return fd;
}

bool writeOutputFile(const std::string& path, const std::string& bytes, std::string& error) {
  struct stat st;
  const bool there = ::lstat(path.c_str(), &st) == 0;
  std::string target = path;
  if (there && S_ISLNK(st.st_mode)) {
    // The link stays; what it points to is written (a device or a FIFO through the link itself:
    // /dev/stdout names a pipe by a link that no path resolves).
    if (::stat(path.c_str(), &st) != 0) {
      error = "cannot write " + path + ": it is a symbolic link to nothing that can be written (" + reason() + ")";
      return false;
    }
    char resolved[PATH_MAX];
    if (S_ISREG(st.st_mode)) {
      if (!::realpath(path.c_str(), resolved)) {
        error = "cannot write " + path + ": " + reason();
        return false;
      }
      target = resolved;
    }
  }
  if (!there || S_ISREG(st.st_mode)) {
    if (!replaceFile(target, bytes, error)) return false;
    return true;
  }
  if (!S_ISCHR(st.st_mode) && !S_ISFIFO(st.st_mode)) {
    error = "cannot write " + path + ": it is " + kindOf(st.st_mode);
    return false;
  }
  std::string why;
  int fd = openOutputStream(target, why);
  if (fd < 0) {
    error = "cannot write " + path + ": " + why;
    return false;
  }
  bool ok = writeAll(fd, bytes);
  if (!ok) error = "cannot write " + path + ": " + reason();
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = "cannot write " + path + ": " + reason();
  }
  return ok;
}

bool removeFile(const std::string& path, std::string& error) {
  if (std::string kind = notARegularFile(path); !kind.empty()) {
    error = "cannot delete " + path + ": it is " + kind + ", not a file this program wrote";
    return false;
  }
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
