/*
 * Loads a whole file into memory, checks its tags and then its numeric header fields, and copies
 * out the samples only if all pass. The first mismatch returns with no samples and a message in
 * `problem`.
 */
#include "support/wav_file.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/audio.h"

namespace testing_support {

namespace {

// The caller must keep `at + bytes` inside `b`; bytes 0x34 0x12 give 0x1234.
uint32_t le(const std::string& b, size_t at, size_t bytes) {
  uint32_t v = 0;
  // Without the unsigned char cast, a byte of 0x80 or more could sign-extend and set the higher
  // bits.
  for (size_t i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
  return v;
}

}  // namespace

WavFile readWav(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) return {{}, "cannot read " + path};
  const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  WavFile w;
  // Must precede the table, whose unsigned size subtractions would wrap on a shorter file. Exactly
  // 44 bytes passes, giving no samples and no problem.
  if (b.size() < 44) return {{}, "shorter than a header: " + std::to_string(b.size()) + " bytes"};
  struct Field {
    const char* name;
    size_t at, bytes;
    uint64_t want;
  };
  constexpr uint32_t kFrameBytes = eng::kChannels * 2;
  const Field fields[] = {
      {"the RIFF size", 4, 4, b.size() - 8},
      {"the format chunk's size", 16, 4, 16},
      {"the format (PCM)", 20, 2, 1},
      {"the channels", 22, 2, eng::kChannels},
      {"the sample rate", 24, 4, eng::kSampleRate},
      {"the byte rate", 28, 4, uint64_t{eng::kSampleRate} * kFrameBytes},
      {"the block align", 32, 2, kFrameBytes},
      {"the bits per sample", 34, 2, 16},
      {"the data size", 40, 4, b.size() - 44},
  };
  if (b.compare(0, 4, "RIFF") != 0) return {{}, "no RIFF tag"};
  if (b.compare(8, 4, "WAVE") != 0) return {{}, "no WAVE tag"};
  if (b.compare(12, 4, "fmt ") != 0) return {{}, "no format chunk"};
  if (b.compare(36, 4, "data") != 0) return {{}, "no data chunk"};
  for (const Field& f : fields)
    if (le(b, f.at, f.bytes) != f.want)
      return {{},
              std::string(f.name) + " is " + std::to_string(le(b, f.at, f.bytes)) + ", not " + std::to_string(f.want)};
  // With two channels a frame is 4 bytes, so 46 bytes fail here.
  if ((b.size() - 44) % kFrameBytes != 0) return {{}, "the data is not whole frames"};
  w.samples.resize((b.size() - 44) / 2);
  std::memcpy(w.samples.data(), b.data() + 44, b.size() - 44);
  return w;
}

}  // namespace testing_support
