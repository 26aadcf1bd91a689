// The sound of a run as --audio-out writes it: the coin's chime right after the frame that
// credits it, the elephant's call alone from the moment it is boarded, silence at volume 0,
// the same bytes for the same run, and a file that cannot be written refused before the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "child.h"
#include "content/sounds.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "engine/store.h"
#include "engine/ui.h"
#include "park/GameManagerScript.h"
#include "park/SoundManager.h"
#include "script.h"
#include "session.h"
#include "support/wav_file.h"

namespace {

using app_test::readFile;
using app_test::runChild;
using app_test::ScratchDir;

constexpr size_t kFrame = eng::kSampleRate / 60;
constexpr size_t k50ms = eng::kSampleRate / 20;

// The samples of a WAV file the recorder wrote, interleaved left and right; a failure of the
// test, and no samples, when any field of its header is not as the recorder writes it.
std::vector<int16_t> readWav(const std::string& path) {
  testing_support::WavFile w = testing_support::readWav(path);
  EXPECT_EQ(w.problem, "") << path;
  return std::move(w.samples);
}

// The loudest sample in stereo frames [from, to).
int peak(const std::vector<int16_t>& s, size_t from, size_t to) {
  int top = 0;
  for (size_t i = 2 * from; i < std::min(2 * to, s.size()); ++i) top = std::max(top, std::abs(static_cast<int>(s[i])));
  return top;
}

class AudioOut : public ::testing::Test {
 protected:
  AudioOut() {
    eng::log::clear();
    eng::installStore(eng::Store::inMemory());
    GameManagerScript::instance = {};
    const char* s = std::getenv("WATERPARK_SCRIPTS");
    scripts = s ? s : "";
  }
  ~AudioOut() override {
    session.reset();
    GameManagerScript::instance = {};
  }
  void SetUp() override {
    if (scripts.empty()) GTEST_SKIP() << "WATERPARK_SCRIPTS is set by CTest";
    session = std::make_unique<app::Session>(out, app::SessionOptions{.audioOut = dir.file("run.wav")});
    session->scriptDir = scripts;
  }
  void run(const std::string& text) { ASSERT_EQ(app::runScript(*session, text, "t.txt", err), 0) << err.str(); }
  uint64_t mixed() { return eng::mixer().framesMixed(); }
  // Steps frames until the game logs `line`; the first frame of the mix of that frame.
  uint64_t frameThatLogs(const std::string& line) {
    for (int i = 0; i < 60; ++i) {
      const uint64_t start = mixed();
      session->engine().step();
      if (session->logged(line)) return start;
    }
    ADD_FAILURE() << "no " << line;
    return 0;
  }
  std::vector<int16_t> finish() {
    session.reset();
    return readWav(dir.file("run.wav"));
  }
  ScratchDir dir;
  std::string scripts;
  std::ostringstream out, err;
  std::unique_ptr<app::Session> session;
};

TEST_F(AudioOut, TheCoinChimeSoundsWithinFiftyMillisecondsOfTheFrameThatCreditsIt) {
  run("include parts/to_park.txt\n");
  const uint64_t inPark = mixed();
  run("walk PathCoin0\n");
  const uint64_t credit = frameThatLogs("COIN");
  run("frames 5\n");
  const std::vector<int16_t> wav = finish();
  ASSERT_GE(wav.size() / 2, credit + k50ms);
  EXPECT_GT(peak(wav, 0, inPark), 1000) << "the menu's theme before the park";
  EXPECT_EQ(peak(wav, inPark, credit), 0) << "nothing sounds in the park before the coin";
  EXPECT_GT(peak(wav, credit, credit + k50ms), 8000);
}

TEST_F(AudioOut, BoardingTheElephantStopsTheAudienceBeforeItsOwnCallStarts) {
  run("include parts/to_park.txt\nset key Cash 100\n");
  // The rides' own sounds nearby and the park's ambience are hushed, so the mix holds the sound
  // manager's sources alone.
  for (eng::SoundSource* s : session->engine().findAll<eng::SoundSource>(true))
    if (const eng::Object* p = s->object().parent(); !p || p->name != "SoundManager") s->volume = 0;
  SoundManager::instance->AudienceSound->play();
  run("wait 1\nwalk ElephantZone\nwait 0.2\n");
  const uint64_t cheering = mixed() - 10 * kFrame;
  // Bought through the operation rather than the button, so no click joins the call.
  run("call GameManager GameManagerScript BuyTicket\n");
  const uint64_t boarded = mixed();
  run("frames 2\nexpect player riding Elephant\n");
  const std::vector<int16_t> wav = finish();
  ASSERT_GE(wav.size() / 2, boarded + 2 * kFrame);
  EXPECT_GT(peak(wav, cheering, boarded), 1000) << "the audience cheers up to the boarding";
  // From the boarding on the mix is the elephant's call and nothing else, sample for sample.
  const std::span<const float> clip = content::soundClip("ElephantCall")->samples();
  size_t differing = 0;
  for (size_t i = 0; i < 2 * kFrame; ++i) {
    const auto expected = static_cast<int16_t>(std::lrint(std::clamp(clip[i] * 0.8f, -1.0f, 1.0f) * 32767.0f));
    differing += wav[2 * (boarded + i)] != expected || wav[2 * (boarded + i) + 1] != expected;
  }
  EXPECT_EQ(differing, 0u);
}

TEST_F(AudioOut, TheVolumeSliderAtZeroSilencesTheGame) {
  run("wait 3.5\npress SettingsButton\nframes 1\n");
  eng::Object* slider = session->engine().find("VolumeSlider");
  ASSERT_TRUE(slider && slider->get<eng::Slider>());
  slider->get<eng::Slider>()->setValue(0);
  const uint64_t silent = mixed() + kFrame;  // after one frame's fade
  run("wait 1\nexpect sound MAINMEUSOUND playing\n");
  const std::vector<int16_t> wav = finish();
  EXPECT_GT(peak(wav, silent - 20 * kFrame, silent - kFrame), 1000) << "the theme plays before";
  EXPECT_EQ(peak(wav, silent, wav.size() / 2), 0);
}

class AudioOutProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* b = std::getenv("WATERPARK_BIN");
    const char* s = std::getenv("WATERPARK_SCRIPTS");
    if (!b || !s) GTEST_SKIP() << "WATERPARK_BIN and WATERPARK_SCRIPTS are set by CTest";
    bin = b;
    script = std::string(s) + "/park_coin_sound.txt";
  }
  app_test::ChildResult run(const std::vector<std::string>& extra) {
    std::vector<std::string> args{"--fresh"};
    args.insert(args.end(), extra.begin(), extra.end());
    args.insert(args.end(), {"run", script});
    return runChild(bin, args);
  }
  std::string bin, script;
  ScratchDir dir;
};

TEST_F(AudioOutProgram, TheSameRunWritesTheSameBytesAndMuteWritesSilenceAsLong) {
  ASSERT_EQ(run({"--audio-out", dir.file("a.wav")}).status, 0);
  ASSERT_EQ(run({"--audio-out", dir.file("b.wav")}).status, 0);
  ASSERT_EQ(run({"--audio-out", dir.file("m.wav"), "--mute"}).status, 0);
  const std::string a = readFile(dir.file("a.wav"));
  EXPECT_GT(a.size(), 44u + 10 * 48000 * 4) << "ten seconds and more";
  EXPECT_TRUE(a == readFile(dir.file("b.wav")));
  const std::vector<int16_t> muted = readWav(dir.file("m.wav"));
  EXPECT_EQ(muted.size(), readWav(dir.file("a.wav")).size());
  EXPECT_EQ(peak(muted, 0, muted.size() / 2), 0);
}

// The longest stretch of the mix, in seconds, in which no 10 ms reaches a thousandth of full scale.
double longestSilence(const std::vector<int16_t>& s) {
  constexpr size_t kWindow = eng::kSampleRate / 100;
  size_t run = 0, longest = 0;
  for (size_t from = 0; from < s.size() / 2; from += kWindow) {
    run = peak(s, from, from + kWindow) < 33 ? run + kWindow : 0;
    longest = std::max(longest, run);
  }
  return static_cast<double>(longest) / eng::kSampleRate;
}

// From the splash to the pool, menus, loading screens and walks between rides included, the
// game is never silent for more than 2 s. The tour pauses for a second at a time at most, so no
// stretch of its mix needs to be let off as a pause.
TEST_F(AudioOutProgram, TheTourIsNeverSilentForMoreThanTwoSeconds) {
  auto r = runChild(bin, {"--audio-out", dir.file("tour.wav"), "tour"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<int16_t> wav = readWav(dir.file("tour.wav"));
  EXPECT_GT(wav.size() / 2, 40u * eng::kSampleRate) << "the whole visit";
  EXPECT_LE(longestSilence(wav), 2.0);
}

TEST_F(AudioOutProgram, AFileThatCannotBeWrittenStopsTheProgramBeforeTheRun) {
  const std::string cases[][2] = {
      {dir.file("missing/run.wav"), "its folder " + dir.file("missing") + " does not exist"},
      {dir.path(), "it is a folder"},
  };
  for (const auto& [path, why] : cases) {
    SCOPED_TRACE(path);
    auto r = run({"--audio-out", path});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("cannot write the WAV file " + path + ": " + why), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "") << "nothing of the run was played";
  }
}

}  // namespace
