#pragma once
// The page's side of the platform in the web build: what the browser does for the device.
#include <string>

namespace platform::web {

// From now on, every lasting file of the data folder is kept in the browser's storage
// (storage.cpp). False, with an error line, where the browser keeps nothing (the game then
// plays on from memory).
bool keepFilesInBrowser();

}  // namespace platform::web

namespace platform::web {

// The page's size in CSS pixels and how many device pixels each has.
struct PageSize {
  int width = 0, height = 0;
  float pixelRatio = 1;
};
PageSize pageSize();

// The edges the page may not put pressable things under (a notch, rounded corners, the
// gesture bar), from the browser's safe-area insets, in CSS pixels.
struct SafeArea {
  float left = 0, top = 0, right = 0, bottom = 0;
};
SafeArea safeArea();

// Whether the tab is hidden (another tab shown, the browser or phone sent to the background).
bool pageHidden();

// On the player's first touch (or click, or key), the page goes full screen and the sound
// starts: browsers allow both only in answer to the player's own gesture.
void startOnFirstGesture();
// Whether the tab was hidden since the last time this was asked (a hidden tab gets no frames,
// so the first frame after it is where the game learns of it). From startOnFirstGesture on, the
// page's sound is silenced the moment the tab is hidden and comes back when it is shown (the
// browser's audio context, which the audio device plays through, is suspended and resumed).
bool wentHidden();
// Whether the first gesture came (the sound may play from then on).
bool gestureSeen();

}  // namespace platform::web
