/*
 * Streams 16-bit samples to disk behind a header whose sizes are known only at the end. open()
 * writes the header with a data size of zero, heard() appends blocks and adds up their bytes, and
 * close() goes back to the start and rewrites the header with the total. After a failed write
 * further blocks are ignored, but close() still finishes the header for the bytes counted so far.
 */
#include "engine/wav.h"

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
  // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, so 1000 data bytes give 1036.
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
  if (!why.empty()) log::platformError(why);
}

std::string WavRecorder::problemWith(const std::string& path) {
  namespace fs = std::filesystem;
  // With an error code passed in, the filesystem checks report trouble as false instead of
  // throwing.
  std::error_code ec;
  if (path.empty()) return "the file name is empty";
  if (fs::is_directory(path, ec)) return "it is a folder";
  if (fs::exists(path, ec)) return ::access(path.c_str(), W_OK) == 0 ? "" : "it cannot be written";
  fs::path folder = fs::path(path).parent_path();
  // A bare name such as "run.wav" has no parent path, so the current folder is checked.
  if (folder.empty()) folder = ".";
  if (!fs::is_directory(folder, ec)) return "its folder " + folder.string() + " does not exist";
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return "its folder " + folder.string() + " cannot be written";
  return "";
}

std::string WavRecorder::open(const std::string& path) {
  close();
  path_ = path;
  bytes_ = 0;
  failed_ = false;
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) return "cannot write " + path + ": " + std::strerror(errno);
  unsigned char h[kHeaderBytes];
  header(h, 0);
  if (std::fwrite(h, 1, sizeof h, file_) != sizeof h) {
    // The reason is built before fclose, which may change errno.
    std::string why = "cannot write " + path + ": " + std::strerror(errno);
    std::fclose(file_);
    file_ = nullptr;
    return why;
  }
  return "";
}

void WavRecorder::fail(const std::string& why) {
  if (!failed_) log::platformError("audio: " + why);
  failed_ = true;
}

void WavRecorder::heard(const int16_t* samples, size_t frames) {
  if (!file_ || failed_) return;
  // Samples are little-endian in the file, as they are in memory here.
  static_assert(std::endian::native == std::endian::little);
  const size_t bytes = frames * kBytesPerFrame;
  // Checked before writing, so that the total and the 36 added to it still fit the header's 32-bit
  // fields.
  if (bytes_ + bytes > std::numeric_limits<uint32_t>::max() - kHeaderBytes) {
    fail(path_ + " is full: a WAV file holds at most 4 GiB, the rest of the run is not written");
    return;
  }
  if (std::fwrite(samples, 1, bytes, file_) != bytes) {
    fail("cannot write " + path_ + ": " + std::strerror(errno));
    return;
  }
  bytes_ += bytes;
}

std::string WavRecorder::close() {
  if (!file_) return "";
  unsigned char h[kHeaderBytes];
  header(h, static_cast<uint32_t>(bytes_));
  bool ok = std::fseek(file_, 0, SEEK_SET) == 0 && std::fwrite(h, 1, sizeof h, file_) == sizeof h;
  // fclose stands first so that it runs even after a failed rewrite; it also flushes, so it can
  // fail itself.
  ok = std::fclose(file_) == 0 && ok;
  file_ = nullptr;
  return ok ? "" : "cannot finish " + path_ + ": " + std::strerror(errno);
}

}  // namespace eng
