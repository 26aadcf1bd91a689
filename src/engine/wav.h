#pragma once
// The mix of a run written to a WAV file (16-bit stereo PCM at the mix's rate), block by block
// as the frames are mixed. The file holds nothing but the samples and their format, so the same
// run writes the same bytes.
#include <string>

#include "engine/audio.h"

namespace eng {

class WavRecorder final : public AudioListener {
 public:
  WavRecorder() = default;
  WavRecorder(const WavRecorder&) = delete;
  WavRecorder& operator=(const WavRecorder&) = delete;
  ~WavRecorder();

  // Why a WAV file could not be written at `path` (empty when it could), without touching it. A
  // WAV is a whole file whose header is written again as it grows, so only a regular file (or
  // nothing) takes one: not a device, not a FIFO.
  static std::string problemWith(const std::string& path);
  // Starts the file; the reason when it cannot.
  std::string open(const std::string& path);
  void heard(const int16_t* samples, size_t frames) override;
  // Closes the file; the reason when the file is not the whole run's sound (a write failed
  // during the run, or at the end), empty when it is.
  std::string close();

 private:
  void fail(const std::string& why);
  // Writes the header for the samples written so far: kept right as the file grows, so a run
  // stopped by a signal (or killed) leaves a file whose header tells what it holds.
  bool writeHeader();
  int fd_ = -1;
  std::string path_;
  uint64_t bytes_ = 0;
  std::string failure_;  // why the file is short of the run's sound; empty while it is not
};

}  // namespace eng
