// The mix written to a WAV file: a header whose every field says what the file holds, and
// then the very samples the mixer handed out.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/wav.h"
#include "support/fixtures.h"
#include "support/wav_file.h"

namespace {

struct Capture : eng::AudioListener {
  std::vector<int16_t> samples;
  void heard(const int16_t* s, size_t frames) override {
    samples.insert(samples.end(), s, s + frames * eng::kChannels);
  }
};

class WavTest : public testing_support::EngineTest {
 protected:
  // Records `frameCount` frames of a rising tone panned to the left into `path`.
  void record(const std::string& path, int frameCount) {
    eng::WavRecorder wav;
    ASSERT_EQ(wav.open(path), "");
    eng::mixer().addListener(wav);
    eng::mixer().addListener(heard);
    auto& s = engine().create("Tone").add<eng::SoundSource>();
    s.clip = std::make_shared<const eng::SoundClip>("Ramp", 1.0f, [](std::span<float> out) {
      for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<float>(i % 200) / 400.0f;
    });
    s.volume = 0.8f;
    s.play();
    frames(frameCount);
    eng::mixer().removeListener(wav);
    eng::mixer().removeListener(heard);
    ASSERT_EQ(wav.close(), "");
  }
  testing_support::StoreFolder folder{"waterpark-wav"};
  const std::string dir = folder.dir;
  Capture heard;
};

TEST_F(WavTest, TheFileHoldsTheMixedSamplesBehindAHeaderThatSaysSo) {
  const std::string path = dir + "/run.wav";
  record(path, 5);
  const testing_support::WavFile w = testing_support::readWav(path);
  EXPECT_EQ(w.problem, "");
  ASSERT_EQ(w.samples.size(), 5u * 800 * eng::kChannels);
  EXPECT_EQ(w.samples, heard.samples);
}

// The reader is the test's eye on the header: a file with any one field changed is refused,
// and says which.
TEST_F(WavTest, TheReaderRefusesAFileWithAnyHeaderFieldChanged) {
  const std::string good = dir + "/good.wav";
  record(good, 1);
  std::string bytes;
  {
    std::ifstream in(good, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  ASSERT_EQ(bytes.size(), 44u + 800 * 4);
  struct Case {
    size_t at;
    const char* says;
  };
  const Case cases[] = {{0, "RIFF"},          {4, "RIFF size"},    {8, "WAVE"},      {12, "format chunk"},
                        {16, "chunk's size"}, {20, "PCM"},         {22, "channels"}, {24, "sample rate"},
                        {28, "byte rate"},    {32, "block align"}, {34, "bits"},     {36, "data chunk"},
                        {40, "data size"}};
  for (const Case& c : cases) {
    std::string bad = bytes;
    bad[c.at] = static_cast<char>(bad[c.at] ^ 0x04);
    const std::string path = dir + "/bad.wav";
    std::ofstream(path, std::ios::binary) << bad;
    const testing_support::WavFile w = testing_support::readWav(path);
    EXPECT_NE(w.problem.find(c.says), std::string::npos) << "byte " << c.at << ": " << w.problem;
    EXPECT_TRUE(w.samples.empty()) << "byte " << c.at;
  }
  std::ofstream(dir + "/short.wav", std::ios::binary) << bytes.substr(0, 44 + 3);
  EXPECT_NE(testing_support::readWav(dir + "/short.wav").problem, "") << "a frame cut short";
}

}  // namespace
