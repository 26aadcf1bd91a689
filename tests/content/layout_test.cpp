// Every screen of the game, with each of its panels and dialogs open, on a wide, a squarer and a
// portrait screen: nothing a player can press overlaps another, lies off screen or under
// something drawn over it, is too small for a thumb, or has a caption that does not fit, and no
// panel or picture covers a text.
#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/game_scenes.h"
#include "engine/ui_layout.h"
#include "engine/ui_text.h"
#include "support/fixtures.h"

namespace {

// A state of a screen: from the scene as it opens, each step "+Name" shows an object, "-Name"
// hides it and "Name" presses that button.
struct State {
  const char* scene;
  const char* name;
  std::vector<std::string> steps;
};

const State kStates[] = {
    {"Launch", "splash", {}},
    {"MainMenu", "menu with the promotion card", {}},
    {"MainMenu", "menu", {"ClosePromoButton"}},
    {"MainMenu", "settings", {"SettingsButton"}},
    {"MainMenu", "exit dialog", {"ExitGameButton"}},
    {"MainMenu", "rate dialog", {"+RateDialouge"}},
    {"MainMenu", "video ad", {"+VideoAdPanel"}},
    {"MainMenu", "rewarded ad", {"+RewardedAdPanel"}},
    {"MainMenu", "loading", {"PlayButton"}},
    {"CharcterSelection", "selection", {}},
    {"CharcterSelection", "skin not owned", {"CharacterButton3", "Kid3SkinButton2"}},
    {"CharcterSelection", "character 1", {"CharacterButton1"}},
    {"CharcterSelection", "character 2", {"CharacterButton2"}},
    {"CharcterSelection", "character 4", {"CharacterButton4"}},
    {"CharcterSelection", "character 5", {"CharacterButton5"}},
    {"CharcterSelection", "last character", {"CharacterButton6"}},
    {"CharcterSelection", "coin store", {"Kid0SkinButton3", "BuySkinButton"}},
    {"CharcterSelection", "no connection", {"+StorePanel", "+StoreErrorPanel"}},
    {"CharcterSelection", "loading", {"SelectButton"}},
    {"ModeSelection", "start points", {}},
    {"ModeSelection", "chosen", {"StartPointButton4"}},
    {"ModeSelection", "loading", {"NextButton"}},
    {"Level1", "walking", {}},
    {"Level1", "characters", {"CharactersButton"}},
    {"Level1", "paused", {"PauseButton"}},
    {"Level1", "ticket", {"+TicketBoxDialouge"}},
    {"Level1", "tubes", {"+TubeSelectionPanel"}},
    {"Level1", "ticket short of coins", {"+TicketBoxDialouge", "+StorePanel"}},
    {"Level1", "no connection", {"+StorePanel", "+StoreErrorPanel"}},
    {"Level1", "riding", {"-PlayerContols", "+ExitButton"}},
    {"Level1", "at the car", {"+CarEnterButton"}},
    {"Level1", "driving", {"-PlayerContols", "+CarControls", "+CarEnterButton"}},
    {"AdsTest", "loading ads", {}},
    {"AdsTest", "ad kit", {"-AdsLoadPannel"}},
    {"AdsTest", "selection panel", {"-AdsLoadPannel", "SelectionButton"}},
    {"AdsTest", "video ad", {"-AdsLoadPannel", "+VideoAdPanel"}},
    {"AdsTest", "rewarded ad", {"-AdsLoadPannel", "+RewardedAdPanel"}},
    {"GamePlay", "game on", {}},
    {"GamePlay", "paused", {"PauseButton"}},
    {"GamePlay", "over", {"GameOverButton"}},
    {"GamePlay", "success", {"GameSuccessButton"}},
    {"GamePlay", "loading", {"+lodingPannel"}},
};

const eng::Screen kScreens[] = {{1280, 720}, {1024, 768}, {720, 1280}};

constexpr float kThumb = 44;  // canvas units on the 1280 x 720 reference

bool isWithin(const eng::Object* o, const eng::Object* ancestor) {
  for (; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

bool related(const eng::Object* a, const eng::Object* b) { return isWithin(a, b) || isWithin(b, a); }

bool pressable(const eng::Object& o) {
  const auto* b = o.get<eng::Button>();
  const auto* s = o.get<eng::Slider>();
  const auto* c = o.get<eng::TouchControl>();
  return (b && b->enabled()) || (s && s->enabled()) || (c && c->enabled());
}

const eng::Label* shownLabel(const eng::Object& o) {
  const auto* l = o.get<eng::Label>();
  return l && l->enabled() && !l->text.empty() ? l : nullptr;
}

bool visibleImage(const eng::Object& o) {
  const auto* i = o.get<eng::Image>();
  return i && i->enabled() && i->color.a > 0;
}

// Whether the image hides anything of `area` on the screen: a picture hides only where it is
// not see-through (an outline lets the caption inside it show), an image without one everywhere.
bool hides(const eng::PlacedElement& q, const eng::ScreenBox& area) {
  const eng::Picture* p = q.object->get<eng::Image>()->picture.get();
  if (!p || p->width < 1 || p->height < 1 ||
      p->pixels().size() < static_cast<size_t>(p->width) * static_cast<size_t>(p->height) * 4)
    return true;
  const float x0 = std::max(area.x, q.box.x), x1 = std::min(area.x + area.w, q.box.x + q.box.w);
  const float y0 = std::max(area.y, q.box.y), y1 = std::min(area.y + area.h, q.box.y + q.box.h);
  if (x1 <= x0 || y1 <= y0 || q.box.w <= 0 || q.box.h <= 0) return false;
  auto column = [&](float x) { return std::clamp(static_cast<int>((x - q.box.x) / q.box.w * p->width), 0, p->width); };
  auto row = [&](float y) { return std::clamp(static_cast<int>((y - q.box.y) / q.box.h * p->height), 0, p->height); };
  for (int r = row(y0); r < row(y1); ++r)
    for (int c = column(x0); c < column(x1); ++c)
      if (p->pixels()[(static_cast<size_t>(r) * p->width + c) * 4 + 3] > 32) return true;
  return false;
}

std::string describe(const eng::ScreenBox& b) {
  std::ostringstream s;
  s << "(" << b.x << ", " << b.y << ", " << b.w << " x " << b.h << ")";
  return s.str();
}

// Where a label's text is drawn: the lines the window draws, centred on its box.
eng::ScreenBox textBox(const eng::PlacedElement& p, const eng::Label& label) {
  const float scale = std::max(p.scale, 0.01f);
  const eng::TextLayout text = eng::layOutLabel(p, label);
  float w = 0;
  for (const std::string& line : text.lines) w = std::max(w, eng::textWidth(line, text.size) * scale);
  const float h = text.size * scale * static_cast<float>(text.lines.size());
  return {p.box.x + (p.box.w - w) / 2, p.box.y + (p.box.h - h) / 2, w, h};
}

// What is wrong with the screen as laid out: one line per fault.
std::vector<std::string> faults(const std::vector<eng::PlacedElement>& placed, const eng::Screen& screen) {
  std::vector<std::string> out;
  const float units = static_cast<float>(std::min(screen.width, screen.height)) / 720.0f;
  // The last panel that stands for a screen hides what came before it.
  size_t front = 0;
  for (size_t i = 0; i < placed.size(); ++i) {
    const eng::UiRect* r = placed[i].object->get<eng::UiRect>();
    if (r && r->screen) front = i;
  }
  auto reachable = [&](size_t i) { return i >= front || isWithin(placed[front].object, placed[i].object); };
  std::vector<size_t> pressables;
  for (size_t i = 0; i < placed.size(); ++i)
    if (pressable(*placed[i].object) && reachable(i)) pressables.push_back(i);

  for (size_t n = 0; n < pressables.size(); ++n) {
    const eng::PlacedElement& p = placed[pressables[n]];
    const std::string name = p.object->name;
    const eng::ScreenBox& b = p.box;
    if (b.x < -0.5f || b.y < -0.5f || b.x + b.w > static_cast<float>(screen.width) + 0.5f ||
        b.y + b.h > static_cast<float>(screen.height) + 0.5f)
      out.push_back(name + " lies off screen at " + describe(b));
    if (std::min(b.w, b.h) / units < kThumb - 0.01f) out.push_back(name + " is smaller than a thumb: " + describe(b));
    if (const eng::Label* caption = shownLabel(*p.object)) {
      if (!eng::layOutLabel(p, *caption).fits)
        out.push_back(name + "'s caption \"" + caption->text + "\" does not fit it");
    }
    for (size_t m = n + 1; m < pressables.size(); ++m) {
      const eng::PlacedElement& q = placed[pressables[m]];
      if (!related(p.object, q.object) && b.overlaps(q.box)) out.push_back(name + " overlaps " + q.object->name);
    }
    for (size_t j = 0; j < placed.size(); ++j) {
      const eng::PlacedElement& q = placed[j];
      if (related(p.object, q.object) || !q.box.overlaps(b) || !reachable(j)) continue;
      const bool later = j > pressables[n];
      // Text is in the way wherever it lies; a picture or panel only drawn over the control.
      if (shownLabel(*q.object) && !pressable(*q.object))
        out.push_back(name + " and the text of " + q.object->name + " overlap");
      else if (later && visibleImage(*q.object) && !pressable(*q.object))
        out.push_back(name + " lies under " + q.object->name);
    }
  }
  // A panel or picture drawn over a text the player should read hides it; a text's lines stay
  // within the box they are drawn centred on.
  for (size_t i = 0; i < placed.size(); ++i) {
    const eng::Label* label = shownLabel(*placed[i].object);
    if (!label || !reachable(i)) continue;
    const eng::ScreenBox text = textBox(placed[i], *label);
    const eng::ScreenBox& box = placed[i].box;
    if (text.w > box.w + 0.5f || text.h > box.h + 0.5f)
      out.push_back(placed[i].object->name + "'s text \"" + label->text + "\" is drawn " + describe(text) +
                    ", out of its box " + describe(box));
    for (size_t j = i + 1; j < placed.size(); ++j) {
      const eng::PlacedElement& q = placed[j];
      // A picture on the text's own button (a tick, a lock) hides it as much as any other.
      if (isWithin(placed[i].object, q.object) || !visibleImage(*q.object) || pressable(*q.object)) continue;
      if (q.box.overlaps(text) && hides(q, text))
        out.push_back(q.object->name + " covers the text of " + placed[i].object->name);
    }
  }
  return out;
}

class LayoutTest : public content_test::GameScenesTest {
 protected:
  // Brings the state about; an empty text when it could.
  std::string enter(const State& s) {
    engine().loadSceneNow(s.scene);
    frames(2);
    for (const std::string& step : s.steps) {
      const char sign = step[0];
      if (sign == '+' || sign == '-') {
        eng::Object* o = named(step.substr(1));
        if (!o) return "no object " + step.substr(1);
        o->setActive(sign == '+');
      } else if (!testing_support::press(step)) {
        return "no active button " + step;
      }
      frames(1);
    }
    return "";
  }
  // Shown or hidden, but not a template's.
  eng::Object* named(const std::string& name) {
    for (const auto& o : engine().objects())
      if (o->name == name && !o->isTemplate()) return o.get();
    return nullptr;
  }
};

TEST_F(LayoutTest, EveryScreenWithEachPanelOpenFitsWideSquarerAndPortraitScreens) {
  for (const State& s : kStates) {
    const std::string problem = enter(s);
    ASSERT_EQ(problem, "") << s.scene << ", " << s.name;
    for (const eng::Screen& screen : kScreens) {
      const std::vector<std::string> found = faults(eng::layOutUi(engine(), screen), screen);
      std::string all;
      for (const std::string& f : found) all += "\n  " + f;
      EXPECT_TRUE(found.empty()) << s.scene << ", " << s.name << ", " << screen.width << " x " << screen.height << ":"
                                 << all;
    }
  }
}

// Each panel of a scene that starts hidden is opened by one of the states above.
TEST_F(LayoutTest, TheTableOpensEveryPanelOfEveryScene) {
  std::set<std::string> scenes;
  for (const State& s : kStates) scenes.insert(s.scene);
  for (const std::string& scene : scenes) {
    std::set<std::string> opened;
    for (const State& s : kStates) {
      if (s.scene != scene) continue;
      ASSERT_EQ(enter(s), "");
      for (const auto& p : eng::layOutUi(engine(), kScreens[0])) opened.insert(p.object->name);
    }
    engine().loadSceneNow(scene);
    frames(2);
    for (const auto& o : engine().objects()) {
      if (o->isTemplate() || o->activeSelf() || !o->get<eng::UiRect>() || !visibleImage(*o)) continue;
      if (o->children().empty() || o->get<eng::Button>()) continue;
      EXPECT_TRUE(opened.count(o->name)) << scene << ": no state opens " << o->name;
    }
  }
}

TEST(LayoutText, CaptionsBreakOnlyBetweenWordsAndShrinkBeforeTheyStickOut) {
  struct Case {
    const char* text;
    float w, h;
    size_t lines;
    bool fits;
  } cases[] = {
      {"Play", 320, 120, 1, true},
      {"Watch video", 240, 80, 1, true},               // shrinks a little onto one line
      {"Leave the park already?", 400, 120, 2, true},  // two lines, broken at a space
      {"Terrace", 44, 44, 1, false},                   // one word never breaks
      {"", 100, 40, 0, true},
  };
  for (const Case& c : cases) {
    const eng::TextLayout t = eng::layOutText(c.text, c.w, c.h);
    EXPECT_EQ(t.lines.size(), c.lines) << c.text;
    EXPECT_EQ(t.fits, c.fits) << c.text;
    if (!t.fits) continue;
    std::string joined;
    for (const std::string& l : t.lines) {
      EXPECT_LE(eng::textWidth(l, t.size), c.w) << c.text;
      joined += (joined.empty() ? "" : " ") + l;
    }
    EXPECT_EQ(joined, c.text);
    EXPECT_LE(t.size * static_cast<float>(t.lines.size()), c.h) << c.text;
  }
}

}  // namespace
