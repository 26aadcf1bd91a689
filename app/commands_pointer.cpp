// `click X Y`: a touch at a point of the screen, reaching whatever button a player sees there.
#include <string>

#include "command_table.h"
#include "platform/display.h"
#include "engine/ui.h"
#include "engine/ui_layout.h"
#include "session.h"

namespace app {
namespace {

std::string formatPoint(float x, float y) {
  auto n = [](float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
  };
  return n(x) + " " + n(y);
}

Outcome click(Session& s, Args& a) {
  const eng::Display& d = eng::display();
  float x = needFloat(a, "an x in pixels", 0, static_cast<float>(d.width));
  float y = needFloat(a, "a y in pixels", 0, static_cast<float>(d.height));
  a.end();
  eng::Button* b = eng::buttonAt(s.engine(), {d.width, d.height}, x, y);
  if (!b) return failed("expected a button at " + formatPoint(x, y) + " but found none");
  // The call is the touch itself as well as the test, so it must run once; a false result becomes
  // a failure naming the button.
  if (!b->press())
    return failed("expected button " + quoted(b->object().name) + " at " + formatPoint(x, y) +
                  " to take the touch but it did not");
  return {};
}

const Command kCommands[] = {
    {"click", "click X Y",
     "touch the screen at pixel X, Y (from the top-left corner, on the\n"
     "display's size, 1280 x 720 unless a window says otherwise): the button\n"
     "shown there is pressed, as under a player's finger; nothing behind an\n"
     "open panel, nor beside a panel that stands for a screen, is reached",
     click},
};

}  // namespace

// The span views the static array, so it stays valid after the return.
std::span<const Command> pointerCommands() { return kCommands; }

}  // namespace app
