#pragma once
// The keys the window and the page pass on to the game, by the names the engine's input knows
// them by.
#include <SDL.h>

#include "engine/input.h"

namespace window {

struct KeyName {
  SDL_Scancode code;
  const char* name;
};
constexpr KeyName kKeys[] = {
    {SDL_SCANCODE_W, "W"},         {SDL_SCANCODE_A, "A"},
    {SDL_SCANCODE_S, "S"},         {SDL_SCANCODE_D, "D"},
    {SDL_SCANCODE_E, "E"},         {SDL_SCANCODE_Q, "Q"},
    {SDL_SCANCODE_SPACE, "Space"}, {SDL_SCANCODE_LSHIFT, "Left Shift"},
    {SDL_SCANCODE_UP, "Up"},       {SDL_SCANCODE_DOWN, "Down"},
    {SDL_SCANCODE_LEFT, "Left"},   {SDL_SCANCODE_RIGHT, "Right"},
    {SDL_SCANCODE_V, "V"},
};

// Hands a key going down or up on to the game's input, under its name; other keys are the
// window's own or nobody's.
inline void passKey(SDL_Scancode code, bool down) {
  for (const KeyName& k : kKeys)
    if (k.code == code) {
      if (down)
        eng::input().press(k.name);
      else
        eng::input().release(k.name);
    }
}

}  // namespace window
