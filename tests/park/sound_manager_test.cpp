/*
 * Checks how the sound manager starts and stops the sound sources assigned to its fields. The
 * fixture builds a manager with a separate source in each of eight fields and keeps plain pointers
 * to them in the same order. The tests act through the manager and then read the sources' own play
 * and stop counters. One test destroys a source to show that a gap is logged without holding up
 * the rest.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "park/SoundManager.h"
#include "support/fixtures.h"

namespace {

using SourceField = SoundManager::Source SoundManager::*;
// The tests address sources by their position here: 1 is HorseSound, 2 SlidSound, 3 SlideEndSound
// and 4 SwimmingSound. Reordering the list changes what they check.
const SourceField kFields[] = {&SoundManager::ElephantSound, &SoundManager::HorseSound,    &SoundManager::SlidSound,
                               &SoundManager::SlideEndSound, &SoundManager::SwimmingSound, &SoundManager::AudienceSound,
                               &SoundManager::yahooosound,   &SoundManager::LiftSound};

class SoundManagerTest : public testing_support::EngineTest {
 protected:
  // Call it once per test, since a second call would append eight more pointers and shift no index
  // but double the list.
  SoundManager& manager() {
    auto& m = engine().create("SoundManager").add<SoundManager>();
    for (SourceField f : kFields) {
      auto& s = engine().create("source", &m.object()).add<eng::SoundSource>();
      m.*f = &s;
      sources.push_back(&s);
    }
    return m;
  }
  std::vector<eng::SoundSource*> sources;
};

TEST_F(SoundManagerTest, PublishesItselfWhenCreated) {
  SoundManager& m = manager();
  EXPECT_EQ(SoundManager::instance.get(), &m);
}

TEST_F(SoundManagerTest, StopAllSoundsStopsEveryOneOfTheEightWhateverStartedThem) {
  SoundManager& m = manager();
  m.PlaySfx(m.ElephantSound);
  sources[3]->play();  // the slide-end splash starts from its own scene settings
  sources[4]->play();
  m.StopAllSounds();
  for (size_t i = 0; i < sources.size(); ++i) {
    EXPECT_FALSE(sources[i]->playing()) << "source " << i;
    // Sources that were idle are counted too, so the manager stops each one without first asking
    // whether it plays.
    EXPECT_EQ(sources[i]->stops, 1) << "source " << i;
  }
}

TEST_F(SoundManagerTest, PlaySfxRestartsASourceThatIsAlreadyPlaying) {
  SoundManager& m = manager();
  m.PlaySfx(m.HorseSound);
  m.PlaySfx(m.HorseSound);
  EXPECT_TRUE(sources[1]->playing());
  EXPECT_EQ(sources[1]->plays, 2);
}

TEST_F(SoundManagerTest, AMissingSourceIsAnErrorAndTheOthersStillStop) {
  SoundManager& m = manager();
  for (auto* s : sources) s->play();
  engine().destroy(sources[2]->object());
  // Gives the engine a frame to finish the destruction before the manager meets the empty field.
  frames(1);
  m.StopAllSounds();
  EXPECT_TRUE(eng::log::contains("SoundManager: SlidSound has no sound source"));
  // Index 2 is skipped because that pointer dangles once its object is destroyed.
  for (size_t i = 0; i < sources.size(); ++i)
    if (i != 2) {
      EXPECT_FALSE(sources[i]->playing()) << "source " << i;
    }

  m.PlaySfx(m.SlidSound);
  EXPECT_TRUE(eng::log::contains("SoundManager: no sound source to play"));
}

}  // namespace
