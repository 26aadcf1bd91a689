// The mixer: blocks in step with the frame clock, placing by the screen's camera, pausing with
// the game, and sources that go quiet with their objects.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio.h"
#include "engine/render.h"
#include "support/fixtures.h"

namespace {

// Every block the mixer hands out, end to end.
struct Capture : eng::AudioListener {
  // Interleaved by ear: the sample of frame i for ear e stands at i * kChannels + e.
  std::vector<int16_t> samples;
  // The size of each block in frames, not samples, in the order they came.
  std::vector<size_t> blocks;
  void heard(const int16_t* s, size_t frames) override {
    // The mixer counts in frames, so the end of the block is frames * kChannels samples on.
    samples.insert(samples.end(), s, s + frames * eng::kChannels);
    blocks.push_back(frames);
  }
  size_t frames() const { return samples.size() / eng::kChannels; }
  // The loudest sample of one ear (0 left, 1 right) over frames [from, to).
  int peak(int ear, size_t from, size_t to) const {
    int top = 0;
    // The range is clamped to what has been captured, so a range wholly past the end gives 0, the
    // same as silence. Widening to int before abs keeps -32768 representable as a magnitude.
    for (size_t i = from; i < std::min(to, frames()); ++i)
      top = std::max(top, std::abs(static_cast<int>(samples[i * eng::kChannels + static_cast<size_t>(ear)])));
    return top;
  }
  int peak(size_t from, size_t to) const { return std::max(peak(0, from, to), peak(1, from, to)); }
};

// A clip holding the same value throughout, so levels read straight off the samples.
std::shared_ptr<const eng::SoundClip> level(float seconds, float value = 0.5f) {
  // The value is captured by copy, so the fill function does not depend on this call's parameter
  // still being there when it runs.
  return std::make_shared<const eng::SoundClip>("Level", seconds, [value](std::span<float> out) {
    for (float& s : out) s = value;
  });
}

class MixerTest : public testing_support::EngineTest {
 protected:
  MixerTest() { eng::mixer().addListener(capture); }
  // Runs before the capture member is destroyed, so the mixer is never left with a listener that
  // is gone.
  ~MixerTest() override { eng::mixer().removeListener(capture); }
  // Each call creates an object of its own and leaves the source silent; a test sets it up and
  // then calls play().
  eng::SoundSource& source(const char* name, std::shared_ptr<const eng::SoundClip> clip, bool loop = true) {
    auto& s = engine().create(name).add<eng::SoundSource>();
    s.clip = std::move(clip);
    s.loop = loop;
    return s;
  }
  // A camera at the origin looking along +z, so +x is its right.
  eng::Camera& camera() { return engine().create("Camera").add<eng::Camera>(); }
  Capture capture;
};

TEST_F(MixerTest, BlocksFollowTheFrameClockAndCarryTheRemainder) {
  frames(3);
  EXPECT_EQ(capture.blocks, (std::vector<size_t>{800, 800, 800}));
  capture.blocks.clear();
  // A seventh of a second is 6857.14 frames. Seven blocks of 6857 would make only 47999, so the
  // fraction has to be carried from block to block to reach 48000.
  engine().clock.frameTime = 1.0f / 7.0f;
  frames(7);
  size_t total = 0;
  for (size_t b : capture.blocks) total += b;
  EXPECT_EQ(total, 48000u) << "seven frames of a seventh of a second make one second";
  // The mixer's own count was not cleared with the capture: the 2400 are the first three blocks of
  // 800.
  EXPECT_EQ(eng::mixer().framesMixed(), 48000u + 2400u);
}

TEST_F(MixerTest, AClipThatDoesNotLoopEndsAndALoopGoesOn) {
  eng::SoundSource& once = source("Once", level(0.1f), false);
  eng::SoundSource& loop = source("Loop", level(0.1f), true);
  once.play();
  loop.play();
  // Exactly the clip's length, 4800 frames: the one that does not loop is used up and the other is
  // back at its start.
  frames(6);  // 0.1 s
  EXPECT_FALSE(once.playing());
  EXPECT_TRUE(loop.playing());
  frames(6);
  EXPECT_EQ(capture.peak(4800, 9600), std::lrint(0.5f * 32767)) << "only the loop plays on";
  // Two levels of 0.5 add up to 1.0, which is 32767.
  EXPECT_EQ(capture.peak(0, 4800), 32767) << "both together reach the top";
}

TEST_F(MixerTest, ListenerVolumeAndMuteScaleEverything) {
  eng::SoundSource& s = source("S", level(1));
  s.volume = 0.5f;
  s.play();
  frames(1);
  // The source's 0.5 times the clip's 0.5 gives 0.25.
  EXPECT_EQ(capture.peak(0, 800), std::lrint(0.25f * 32767));
  eng::setListenerVolume(0);
  frames(2);
  // The block from 800 to 1600 holds the ramp, so only the one after it is expected to be silent
  // throughout.
  EXPECT_EQ(capture.peak(800 * 2, 800 * 3), 0) << "a frame's ramp down, then silence";
  // Volume goes up and mute goes on before another block is mixed, so the returning volume is
  // never heard.
  eng::setListenerVolume(1);
  eng::mixer().muted = true;
  frames(2);
  EXPECT_EQ(capture.peak(800 * 3, 800 * 5), 0);
  EXPECT_TRUE(s.playing()) << "muted sources go on";
}

TEST_F(MixerTest, SpatialSourcesArePannedAndFallOffWithDistance) {
  camera();
  struct Case {
    eng::Vec3 at;
    float left, right;  // expected gains
  };
  // Panning keeps the power equal: a source straight ahead has cos(45°), about 0.707, in each ear,
  // and one fully to a side has 1 in that ear and 0 in the other.
  const float side = std::cos(0.0f), centre = std::cos(std::numbers::pi_v<float> / 4);
  const Case cases[] = {
      {{0, 0, 1}, centre, centre},           // ahead, within the minimum distance
      {{2, 0, 0}, 0, side},                  // to the right
      {{-2, 0, 0}, side, 0},                 // to the left
      {{0, 0, 4}, centre / 2, centre / 2},   // twice the minimum distance: half
      {{0, 0, 16}, centre / 8, centre / 8},  // at the maximum distance
      {{0, 0, 17}, 0, 0},                    // out of earshot
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x << " " << c.at.z);
    eng::SoundSource& s = source("S", level(1));
    s.spatial = true;
    // Within 2 the level is full, beyond it the gain is 2 / distance: 2/4 is a half and 2/16 an
    // eighth. Past 16 nothing is heard.
    s.minDistance = 2;
    s.maxDistance = 16;
    s.object().localPosition = c.at;
    s.play();
    // Captured blocks pile up over the cases, so each one measures from where its own block
    // begins.
    const size_t from = capture.frames();
    frames(1);
    EXPECT_NEAR(capture.peak(0, from, from + 800), 0.5f * c.left * 32767, 2);
    EXPECT_NEAR(capture.peak(1, from, from + 800), 0.5f * c.right * 32767, 2);
    engine().destroy(s.object());
    // The frame lets the destroyed source go before the next case, whose peaks must be its own
    // alone.
    frames(1);
  }
}

// Placed sources are heard from the view (render.h screenCamera), never from a camera the
// mixer would pick by itself: here a deeper camera switched on earlier, and a map's.
TEST_F(MixerTest, PlacedSourcesAreHeardFromTheViewThePlayerSees) {
  eng::Camera& earlier = camera();
  earlier.depth = 3;
  eng::Object& mapImage = engine().create("Map");
  eng::Camera& map = engine().create("MapCam").add<eng::Camera>();
  map.depth = 9;
  // A camera that draws into an image is not the screen's view, however great its depth.
  map.target = &mapImage.add<eng::Image>();
  frames(1);
  eng::Camera& view = engine().create("View").add<eng::Camera>();
  view.object().localPosition = {100, 0, 0};
  eng::SoundSource& atView = source("AtView", level(10));
  atView.object().localPosition = {100, 0, 0};
  eng::SoundSource& atEarlier = source("AtEarlier", level(10));
  for (eng::SoundSource* s : {&atView, &atEarlier}) {
    s->spatial = true;
    // The two sources stand 100 apart, so with a reach of 10 each can be heard from only one of
    // the two cameras.
    s->maxDistance = 10;
  }
  atView.play();
  frames(2);
  ASSERT_EQ(eng::screenCamera(engine()), &view);
  // Only the last of the two blocks is measured, which leaves the first for the change to settle.
  const size_t from = capture.frames() - 800;
  EXPECT_NEAR(capture.peak(from, from + 800), 0.5f * std::cos(std::numbers::pi_v<float> / 4) * 32767, 2);
  atView.stop();
  atEarlier.play();
  frames(2);
  EXPECT_EQ(capture.peak(capture.frames() - 800, capture.frames()), 0) << "100 m from the view: out of earshot";
  view.object().setActive(false);
  frames(2);
  // At full level the peak would be about 11585 (0.5 * 0.707 * 32767), so 10000 tells it clearly
  // from silence.
  EXPECT_GT(capture.peak(capture.frames() - 800, capture.frames()), 10000) << "the earlier camera is the view again";
}

TEST_F(MixerTest, AMovingSourceRampsAcrossTheBlockInsteadOfJumping) {
  camera();
  eng::SoundSource& s = source("S", level(1));
  s.spatial = true;
  s.object().localPosition = {0, 0, 1};
  s.play();
  frames(1);
  s.object().localPosition = {0, 0, 4};  // a quarter of the level
  frames(1);
  int widest = 0;
  // Starting at 800 compares frame 799 with 800 too, so a jump at the seam between blocks would
  // show. The level falls from about 11585 to 2896, which over 800 frames is 10.9 a frame, hence
  // the limit of 11.
  for (size_t i = 800; i < 1600; ++i) widest = std::max(widest, capture.peak(i - 1, i) - capture.peak(i, i + 1));
  EXPECT_LE(widest, 11) << "the level falls by a few steps a sample, never at once";
  EXPECT_NEAR(capture.peak(1599, 1600), 0.5f * 0.25f * std::cos(std::numbers::pi_v<float> / 4) * 32767, 12);
}

TEST_F(MixerTest, TimeScaleZeroHoldsLoopsWhereTheyStandButNotOneShotsOrMusic) {
  eng::SoundSource& ride = source("Ride", level(10));
  eng::SoundSource& music = source("Music", level(10));
  music.playsWhilePaused = true;
  ride.play();
  music.play();
  // Half a second long, so it is still sounding after the 0.2 s this test plays before it counts
  // voices.
  ride.playOneShot(level(0.5f));
  frames(6);
  const double rideAt = ride.time(), musicAt = music.time();
  eng::setTimeScale(0);
  frames(6);
  EXPECT_EQ(ride.time(), rideAt) << "the ride's loop stands still";
  EXPECT_GT(music.time(), musicAt);
  // A held loop keeps its voice: the three are the ride's loop, the music and the one-shot.
  EXPECT_EQ(eng::mixer().voices(), 3u) << "the one-shot plays on";
  eng::setTimeScale(1);
  frames(1);
  EXPECT_GT(ride.time(), rideAt) << "and goes on from where it stood";
  EXPECT_NEAR(ride.time() - rideAt, 800.0 / 48000, 1e-9);
}

// What does not loop is not held by a pause: a one-shot, or a source's clip played once, goes
// on being heard to its end while the game stands still.
TEST_F(MixerTest, WhatDoesNotLoopPlaysOnThroughAPause) {
  for (bool oneShot : {true, false}) {
    SCOPED_TRACE(oneShot ? "a one-shot" : "a clip played once");
    // The source must not loop, since a loop would be held by the pause.
    eng::SoundSource& s = source("S", level(0.5f), false);
    if (oneShot)
      s.playOneShot(level(0.5f));
    else
      s.play();
    frames(6);
    eng::setTimeScale(0);
    const size_t from = capture.frames();
    frames(12);  // 0.1 s into the clip, 0.2 s of pause
    EXPECT_EQ(capture.peak(from, from + 9600), std::lrint(0.5f * 32767)) << "heard all through the pause";
    frames(12);
    EXPECT_EQ(capture.peak(from + 19200, from + 24000), 0) << "and over by its end";
    // 4800 frames before the pause and 24 blocks of 800 during it make 24000, the whole half
    // second of the clip.
    EXPECT_EQ(eng::mixer().voices(), 0u);
    // Time has to run again before the second pass, which plays its first 6 frames unpaused.
    eng::setTimeScale(1);
    engine().destroy(s.object());
    frames(1);
  }
}

TEST_F(MixerTest, TheFirstBlockAfterAPauseRampsUpFromSilence) {
  eng::SoundSource& ride = source("Ride", level(10));
  ride.play();
  frames(6);
  eng::setTimeScale(0);
  frames(6);
  eng::setTimeScale(1);
  const size_t from = capture.frames();
  frames(1);
  const int full = static_cast<int>(std::lrint(0.5f * 32767));
  // Rising to 16384 over 800 frames takes about 20 a frame, so the first frame may hold one step
  // but not more than 30.
  EXPECT_LE(capture.peak(from, from + 1), 30) << "it starts from silence";
  EXPECT_NEAR(capture.peak(from + 799, from + 800), full, 30) << "and is up by the block's end";
  int fall = 0;
  // fall starts at 0 and grows only where a frame is quieter than the one before it, so 0 means
  // the level never dropped.
  for (size_t i = from + 1; i < from + 800; ++i) fall = std::max(fall, capture.peak(i - 1, i) - capture.peak(i, i + 1));
  EXPECT_LE(fall, 0) << "rising all the way";
  EXPECT_LE(capture.peak(from + 399, from + 400), full * 0.55f) << "a ramp, not a jump";
  EXPECT_GE(capture.peak(from + 399, from + 400), full * 0.45f);
}

TEST_F(MixerTest, SourcesStopWithTheirObjectsAndTheirOneShotsToo) {
  eng::SoundSource& a = source("A", level(10));
  eng::SoundSource& b = source("B", level(10));
  a.play();
  a.playOneShot(level(5));
  b.play();
  frames(1);
  ASSERT_EQ(eng::mixer().voices(), 3u);
  a.object().setActive(false);
  EXPECT_FALSE(a.playing());
  // Checked without a frame in between: switching the object off drops its loop and its one-shot
  // at once, leaving B's voice.
  EXPECT_EQ(eng::mixer().voices(), 1u);
  a.object().setActive(true);
  EXPECT_FALSE(a.playing()) << "coming back does not resume it";
  a.play();
  engine().destroy(b.object());
  frames(1);
  EXPECT_EQ(eng::mixer().voices(), 1u);
  // Had B still been mixed, the two levels of 0.5 would have reached 32767.
  EXPECT_EQ(capture.peak(800, 1600), std::lrint(0.5f * 32767)) << "only A is heard in the frame B went";
}

TEST_F(MixerTest, AnInactiveSourceDoesNotStartAndOnePlaysWhenEnabledIfAsked) {
  eng::SoundSource& s = source("S", level(1));
  s.object().setActive(false);
  s.play();
  s.playOneShot(level(1));
  EXPECT_FALSE(s.playing());
  EXPECT_EQ(eng::mixer().voices(), 0u);
  // Set only after the refused calls, so what starts the source below is this flag and not a
  // play() remembered from before.
  s.playWhenEnabled = true;
  s.object().setActive(true);
  EXPECT_TRUE(s.playing());
}

TEST_F(MixerTest, QuickOneShotsOverlap) {
  // A source needs no clip of its own to play one-shots.
  eng::SoundSource& s = source("S", nullptr);
  s.playOneShot(level(1, 0.25f));
  s.playOneShot(level(1, 0.25f));
  frames(1);
  EXPECT_EQ(capture.peak(0, 800), std::lrint(0.5f * 32767));
  EXPECT_EQ(s.oneShots.size(), 2u);
}

}  // namespace

namespace {

// A source may chime all session long: what it keeps of its one-shots stays the same size.
TEST_F(MixerTest, ASourceKeepsOnlyItsLatestOneShotsButCountsThemAll) {
  eng::SoundSource& s = source("S", nullptr);
  auto clip = level(1, 0.01f);
  const size_t kept = eng::SoundSource::kRecentOneShots;
  for (size_t i = 0; i < kept; ++i) s.playOneShot(clip);
  // Taken once the record is full, so the same address after three more rounds shows that old
  // entries make way without a new allocation.
  const auto* room = s.oneShots.data();
  // The very last call passes no clip: it still counts and takes a place in the record.
  for (size_t i = 0; i < 3 * kept; ++i) s.playOneShot(i + 1 == 3 * kept ? nullptr : clip);
  EXPECT_EQ(s.oneShotCount, static_cast<long long>(4 * kept));
  ASSERT_EQ(s.oneShots.size(), kept);
  EXPECT_EQ(s.oneShots.data(), room) << "the record's room is reused, not grown";
  EXPECT_EQ(s.oneShots.back(), "") << "the latest, a one-shot without a clip, is last";
  EXPECT_EQ(s.oneShots.front(), clip->name);
}

}  // namespace
