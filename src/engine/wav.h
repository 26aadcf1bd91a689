#pragma once
// The mix of a run written to a WAV file (16-bit stereo PCM at the mix's rate), block by block
// as the frames are mixed. The file holds nothing but the samples and their format, so the same
// run writes the same bytes.
#include <cstdio>
#include <string>

#include "engine/audio.h"

namespace eng {

class WavRecorder : public AudioListener {
 public:
  WavRecorder() = default;
  WavRecorder(const WavRecorder&) = delete;
  WavRecorder& operator=(const WavRecorder&) = delete;
  ~WavRecorder();

  // Why a WAV file could not be written at `path` (empty when it could), without touching it.
  static std::string problemWith(const std::string& path);
  // Starts the file; the reason when it cannot.
  std::string open(const std::string& path);
  void heard(const int16_t* samples, size_t frames) override;
  // Writes the sizes into the header and closes the file; the reason when that failed.
  std::string close();

 private:
  void fail(const std::string& why);
  std::FILE* file_ = nullptr;
  std::string path_;
  uint64_t bytes_ = 0;
  bool failed_ = false;
};

}  // namespace eng
