/*
 * Records 16-bit PCM sound into a WAV file while a run goes on. Opening checks the path, writes a
 * header for zero samples and leaves the file offset just behind it; each block heard is then
 * appended and the header rewritten in place with the new size, so the file is consistent between
 * blocks. The descriptor, the count of sample bytes and the first failure are the shared state:
 * once a failure is set, further blocks are dropped until the next open. Closing writes the header
 * a last time and reports what went wrong.
 */
#include "engine/wav.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>

#include "engine/log.h"

namespace eng {

namespace {

constexpr uint32_t kHeaderBytes = 44;
constexpr uint16_t kBytesPerFrame = kChannels * 2;

void put16(unsigned char* p, uint16_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}
void put32(unsigned char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// The RIFF header of a file whose samples take `dataBytes`.
void header(unsigned char* h, uint32_t dataBytes) {
  std::memcpy(h, "RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36 of header plus the samples, so 400
  // sample bytes give 436.
  put32(h + 4, 36 + dataBytes);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  put32(h + 16, 16);
  put16(h + 20, 1);  // PCM
  put16(h + 22, kChannels);
  put32(h + 24, kSampleRate);
  put32(h + 28, kSampleRate * kBytesPerFrame);
  put16(h + 32, kBytesPerFrame);
  put16(h + 34, 16);
  std::memcpy(h + 36, "data", 4);
  put32(h + 40, dataBytes);
}

}  // namespace

WavRecorder::~WavRecorder() {
  std::string why = close();
  if (!why.empty()) log::platformError("audio: " + why);
}

std::string WavRecorder::problemWith(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (path.empty()) return "the file name is empty";
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return "it is a folder";
    if (!S_ISREG(st.st_mode))
      return std::string("it is ") + (S_ISFIFO(st.st_mode) ? "a FIFO" : "a device") +
             ", and a WAV file is written whole, its header again as it grows";
    return ::access(path.c_str(), W_OK) == 0 ? "" : "it cannot be written";
  }
  fs::path folder = fs::path(path).parent_path();
  if (folder.empty()) folder = ".";
  if (!fs::is_directory(folder, ec)) return "its folder " + folder.string() + " does not exist";
  // Creating a file needs both write and search permission on its folder.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return "its folder " + folder.string() + " cannot be written";
  return "";
}

namespace {

// A write may take only part of the data, so it loops; `done` tells the caller how much got
// through even when it returns false.
bool writeAll(int fd, const void* data, size_t size, size_t& done) {
  const auto* p = static_cast<const unsigned char*>(data);
  done = 0;
  while (done < size) {
    ssize_t n = ::write(fd, p + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

std::string WavRecorder::open(const std::string& path) {
  close();
  path_ = path;
  bytes_ = 0;
  failure_.clear();
  if (std::string why = problemWith(path); !why.empty()) return "cannot write " + path + ": " + why;
  // Not blocking: a FIFO put there since the check must not hold the run up.
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd_ < 0) return "cannot write " + path + ": " + std::strerror(errno);
  struct stat st;
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    return "cannot write " + path + ": it is not a regular file";
  }
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
  // The samples follow the header; the header is put back in place (pwrite) as they grow.
  if (!writeHeader() || ::lseek(fd_, kHeaderBytes, SEEK_SET) != kHeaderBytes) {
    // The message is built before the descriptor is closed, since closing may change errno.
    std::string why = "cannot write " + path + ": " + std::strerror(errno);
    ::close(fd_);
    fd_ = -1;
    return why;
  }
  return "";
}

bool WavRecorder::writeHeader() {
  unsigned char h[kHeaderBytes];
  header(h, static_cast<uint32_t>(bytes_));
  // pwrite leaves the file offset alone, so the next samples still land at the end.
  return ::pwrite(fd_, h, sizeof h, 0) == static_cast<ssize_t>(sizeof h);
}

void WavRecorder::fail(const std::string& why) {
  if (failure_.empty()) log::platformError("audio: " + why);
  failure_ = why;
}

void WavRecorder::heard(const int16_t* samples, size_t frames) {
  if (fd_ < 0 || !failure_.empty()) return;
  // Samples are little-endian in the file, as they are in memory here.
  static_assert(std::endian::native == std::endian::little);
  const size_t bytes = frames * kBytesPerFrame;
  // Keeps the sample bytes at or below 4294967295 - 44, so the header's 32-bit sizes cannot wrap.
  if (bytes_ + bytes > std::numeric_limits<uint32_t>::max() - kHeaderBytes) {
    fail(path_ + " is full: a WAV file holds at most 4 GiB, the rest of the run is not written");
    return;
  }
  size_t done = 0;
  const bool all = writeAll(fd_, samples, bytes, done);
  // Saved at once, because the truncation below may overwrite errno.
  const int error = errno;
  // What did reach the file counts, in whole frames; a torn frame's bytes are cut off.
  bytes_ += done - done % kBytesPerFrame;
  if (!all) {
    // With 4-byte frames, 10 bytes written count as 8 and the last 2 are cut.
    if (done % kBytesPerFrame != 0 && ::ftruncate(fd_, static_cast<off_t>(kHeaderBytes + bytes_)) != 0) {
    }
    fail("cannot write " + path_ + ": " + std::strerror(error ? error : EIO));
  }
  if (!writeHeader() && failure_.empty()) fail("cannot write " + path_ + ": " + std::strerror(errno));
}

std::string WavRecorder::close() {
  if (fd_ < 0) return "";
  bool ok = writeHeader();
  const int error = errno;
  // The close comes first in the condition, so the descriptor is released even when the header
  // failed.
  ok = ::close(fd_) == 0 && ok;
  fd_ = -1;
  if (!failure_.empty()) return failure_ + " (the file holds the sound up to there)";
  return ok ? "" : "cannot finish " + path_ + ": " + std::strerror(error);
}

}  // namespace eng
