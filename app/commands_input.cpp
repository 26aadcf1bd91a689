// Keys and the pointer: what a keyboard and a mouse would do, for scripts and play.
#include <string>

#include "command_table.h"
#include "engine/input.h"

namespace app {
namespace {

// Bounds that keep a typo from flinging the view about by millions of degrees.
constexpr float kMaxPointer = 10000;

Outcome key(Session&, Args& a) {
  const std::string k = a.need("a key name");
  // The name is checked before the action word, so for a line with both wrong the key is reported.
  if (!eng::isKeyName(k))
    throw ArgError("no key named " + quoted(k) +
                   " (keys: A … Z, 0 … 9, Space, \"Left Shift\", Left, Right, Up, Down, ...)");
  const std::string how = a.need("down, up or tap");
  // Extra words are refused before the input changes, so a bad line never leaves a key held down.
  // A key pressed with "down" is not released here; the script needs its own "up".
  a.end();
  if (how == "down")
    eng::input().press(k);
  else if (how == "up")
    eng::input().release(k);
  else if (how == "tap")
    eng::input().tap(k);
  else
    throw ArgError("expected down, up or tap after the key but found " + quoted(how));
  return {};
}

Outcome pointer(Session&, Args& a) {
  // Both numbers and the end of the line are checked before either axis is touched, so a bad DY
  // cannot leave a motion in X alone.
  const float dx = needFloat(a, "pointer motion DX", -kMaxPointer, kMaxPointer);
  const float dy = needFloat(a, "pointer motion DY", -kMaxPointer, kMaxPointer);
  a.end();
  eng::input().nudgeAxis("Mouse X", dx);
  eng::input().nudgeAxis("Mouse Y", dy);
  return {};
}

// The sign is passed on as given, so a negative amount turns the wheel down.
Outcome scroll(Session&, Args& a) {
  const float d = needFloat(a, "scroll amount", -kMaxPointer, kMaxPointer);
  a.end();
  eng::input().nudgeAxis("Mouse ScrollWheel", d);
  return {};
}

// Names, usage, help and handlers; the help texts carry their own line breaks.
constexpr Command kInput[] = {
    {"key", "key KEY down|up|tap",
     "hold a key down, let it go, or tap it (down for the next frame\nonly); KEY is a capital letter, a digit, Space, "
     "\"Left Shift\",\nLeft, Right, Up, Down, ...; W/S and A/D also move the Vertical and\nHorizontal axes",
     key},
    {"pointer", "pointer DX DY", "move the pointer: the Mouse X and Mouse Y axes read DX and DY\nfor the next frame",
     pointer},
    {"scroll", "scroll D", "turn the scroll wheel: Mouse ScrollWheel reads D for the next\nframe (up is positive)",
     scroll},
};

}  // namespace

std::span<const Command> inputCommands() { return kInput; }

}  // namespace app
