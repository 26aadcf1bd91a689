// The game's clips: each is sound (not silence, never past full scale), no two alike, the
// loops run from their end into their start without a click, and a name that is not a clip
// gets the soft tone with one error line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "content/sounds.h"
#include "engine/log.h"

namespace {

float peakOf(std::span<const float> s) {
  float top = 0;
  for (float x : s) top = std::max(top, std::fabs(x));
  return top;
}

TEST(SoundClips, EachIsSoundOfItsOwnWithinFullScale) {
  std::set<std::vector<int>> shapes;
  for (const std::string& name : content::soundClipNames()) {
    SCOPED_TRACE(name);
    const auto clip = content::soundClip(name);
    const std::span<const float> s = clip->samples();
    ASSERT_EQ(static_cast<int64_t>(s.size()), clip->frames());
    const float top = peakOf(s);
    EXPECT_GT(top, 0.1f);
    EXPECT_LE(top, 1.0f);
    // The loudness of each tenth of the clip and how often it crosses zero, coarsely: two clips
    // that sound alike would share it.
    std::vector<int> shape;
    const size_t tenth = s.size() / 10;
    for (size_t t = 0; t + tenth <= s.size(); t += tenth) {
      int crossings = 0;
      for (size_t i = t + 1; i < t + tenth; ++i) crossings += (s[i - 1] < 0) != (s[i] < 0);
      shape.push_back(static_cast<int>(peakOf(s.subspan(t, tenth)) / top * 4));
      shape.push_back(crossings * 48000 / static_cast<int>(tenth) / 200);
    }
    EXPECT_TRUE(shapes.insert(shape).second) << "sounds like another clip";
  }
}

TEST(SoundClips, LoopsRunFromTheirEndIntoTheirStart) {
  for (const char* name : {"SlideWhoosh", "CheeringAudience", "WaterAmbience", "LiftMotor", "EngineHum", "BumperBuzz",
                           "MainMenuTheme", "CarouselOrgan", "ParkBirds", "DistantCrowd", "FairMusic", "PoolWater"}) {
    SCOPED_TRACE(name);
    const std::span<const float> s = content::soundClip(name)->samples();
    const float jump = std::fabs(s.front() - s.back());
    float step = 0;
    for (size_t i = 1; i < s.size(); ++i) step = std::max(step, std::fabs(s[i] - s[i - 1]));
    EXPECT_LE(jump, step) << "no larger than the clip's own steps";
  }
}

TEST(SoundClips, AnUnknownNameGetsASoftToneAndOneErrorLine) {
  eng::log::clear();
  const auto a = content::soundClip("NoSuchClip"), b = content::soundClip("NoSuchClip");
  EXPECT_EQ(a, b);
  EXPECT_GT(peakOf(a->samples()), 0.0f);
  EXPECT_LE(peakOf(a->samples()), 0.2f);
  size_t errors = 0;
  for (const auto& line : eng::log::lines())
    errors += line.text == "sounds: there is no clip named \"NoSuchClip\"; a soft tone plays instead";
  EXPECT_EQ(errors, 1u);
}

}  // namespace
