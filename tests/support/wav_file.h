#pragma once
// Reads back a WAV file as the recorder writes it: 16-bit stereo PCM at the mix's rate, one
// header of 44 bytes, then the samples. Every field of the header is checked against what the
// recorder means to write and against the file's own size, so a wrong field is caught wherever
// a test reads a recording.
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

struct WavFile {
  std::vector<int16_t> samples;  // interleaved left and right
  std::string problem;           // the first field that is not as written, empty when all are
};

WavFile readWav(const std::string& path);

}  // namespace testing_support
