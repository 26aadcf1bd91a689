// The settings panel of the main menu: the quality stepper and the volume slider.
#include "content/builders.h"
#include "engine/audio.h"
#include "platform/display.h"
#include "engine/store.h"
#include "support/fixtures.h"

namespace {

using testing_support::labelText;
using testing_support::press;

// Drives the settings panel inside the real main menu scene and reads the result back from four
// places: the label's text and colour, the display's quality level, the engine's listener volume
// and the store. SetUp loads the menu and opens the panel, with a frame after each of the two, so
// a test starts with its buttons ready to press. Level and volume belong to the engine and not to
// the scene, so they carry over when the menu is loaded again within a test.
class SettingsTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    engine().addScene("MainMenu", content::buildMainMenuScene);
    engine().loadSceneNow("MainMenu");
    frames(1);
    ASSERT_TRUE(press("SettingsButton"));
    frames(1);
  }
  eng::Color qualityColor() { return engine().find("QualityText")->get<eng::Label>()->color; }
};

TEST_F(SettingsTest, DownStepsMediumThenLowAndStaysAtLow) {
  eng::setQualityLevel(4, false);
  struct Step {
    const char* text;
    eng::Color color;
    int level;
  };
  // The panel's three names stand for levels 4, 2 and 0, so a step moves the level by two. The
  // repeated last row is a press at the bottom, which must stay at 0.
  const Step steps[] = {{"Medium", {0, 1, 1, 1}, 2},
                        {"Low", {1, 235.0f / 255.0f, 4.0f / 255.0f, 1}, 0},
                        {"Low", {1, 235.0f / 255.0f, 4.0f / 255.0f, 1}, 0}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.text);
    eng::display().qualityLevel = -1;  // shows that even an unchanged step is applied again
    ASSERT_TRUE(press("QualityDownButton"));
    EXPECT_EQ(labelText("QualityText"), s.text);
    EXPECT_EQ(qualityColor(), s.color);
    EXPECT_EQ(eng::display().qualityLevel, s.level);
    EXPECT_TRUE(eng::display().qualityExpensiveChanges);
  }
  // Shows that the press at the bottom was not counted: three uncounted steps down from High would
  // need two presses up to reach Medium.
  ASSERT_TRUE(press("QualityUpButton"));
  EXPECT_EQ(labelText("QualityText"), "Medium");
}

TEST_F(SettingsTest, UpFromTheStartReappliesHigh) {
  // With -1 in place beforehand, a 4 read back can only come from the press.
  eng::display().qualityLevel = -1;
  ASSERT_TRUE(press("QualityUpButton"));
  EXPECT_EQ(labelText("QualityText"), "High");
  EXPECT_EQ(qualityColor(), (eng::Color{0, 1, 0, 1}));
  EXPECT_EQ(eng::display().qualityLevel, 4);
}

// The engine keeps the quality level and the listener volume for the whole run: the panel of a
// menu loaded again opens on them, not on High and a full slider, and applies nothing by opening.
TEST_F(SettingsTest, ReopenedInAMenuLoadedAgainThePanelShowsTheLevelAndVolumeInForce) {
  struct Case {
    int level;
    const char* shown;
    const char* afterDown;
    const char* afterUp;
  };
  const Case cases[] = {{0, "Low", "Low", "Medium"}, {2, "Medium", "Low", "High"}, {4, "High", "Medium", "High"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    for (const char* button : {"QualityDownButton", "QualityUpButton"}) {
      // The press at the end of a pass changes the level, so it is set again for the second
      // button.
      eng::setQualityLevel(c.level, true);
      eng::setListenerVolume(0.25f);
      // The stored 0.5 differs from the volume of 0.25 on purpose: a slider at 0.25 has read the
      // engine, not the store.
      eng::store().setFloat("sound", 0.5f);
      engine().loadSceneNow("MainMenu");
      frames(1);
      ASSERT_TRUE(press("SettingsButton"));
      frames(1);
      EXPECT_EQ(labelText("QualityText"), c.shown);
      EXPECT_EQ(eng::display().qualityLevel, c.level);
      EXPECT_FLOAT_EQ(engine().find("VolumeSlider")->get<eng::Slider>()->value, 0.25f);
      EXPECT_FLOAT_EQ(eng::listenerVolume(), 0.25f);
      EXPECT_FLOAT_EQ(eng::store().getFloat("sound", -1), 0.5f) << "opening the panel stores nothing";
      ASSERT_TRUE(press(button));
      // "Quality" has seven letters, so index 7 is the D of Down or the U of Up.
      EXPECT_EQ(labelText("QualityText"), button[7] == 'D' ? c.afterDown : c.afterUp);
    }
  }
  eng::setQualityLevel(4, false);
  eng::setListenerVolume(1);
}

TEST_F(SettingsTest, TheSliderSetsTheListenerVolumeAndStoresIt) {
  engine().find("VolumeSlider")->get<eng::Slider>()->setValue(0.25f);
  EXPECT_FLOAT_EQ(eng::listenerVolume(), 0.25f);
  // The default of -1 tells a missing entry from a stored volume.
  EXPECT_FLOAT_EQ(eng::store().getFloat("sound", -1), 0.25f);
  eng::setListenerVolume(1);
}

TEST_F(SettingsTest, TheCloseButtonHidesThePanel) {
  ASSERT_TRUE(press("CloseSettingsButton"));
  EXPECT_FALSE(testing_support::isActive("SettingsPanel"));
}

}  // namespace
