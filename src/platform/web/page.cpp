// The page's own facilities: its size, safe area and visibility, full screen and the sound's
// start on the player's first gesture, and silence while hidden.
#include "platform/web/page.h"

#include <emscripten.h>

// A client width of 0 falls through to the window's inner width.
EM_JS(int, wp_page_width, (), { return Math.round(document.documentElement.clientWidth || window.innerWidth); });
EM_JS(int, wp_page_height, (), { return Math.round(document.documentElement.clientHeight || window.innerHeight); });
EM_JS(double, wp_pixel_ratio, (), { return window.devicePixelRatio || 1; });
EM_JS(int, wp_hidden, (), { return document.hidden ? 1 : 0; });

// The insets are read off an element padded by the browser's env(safe-area-inset-*) values.
EM_JS(double, wp_safe_inset, (int side), {
  let probe = document.getElementById("wp-safe-area");
  if (!probe) {
    // Made on the first call and found by its id afterwards, so the four sides share one element;
    // document.body must exist by then.
    probe = document.createElement("div");
    probe.id = "wp-safe-area";
    probe.style.cssText = "position:fixed;visibility:hidden;pointer-events:none;left:0;top:0;" +
                          "padding:env(safe-area-inset-top) env(safe-area-inset-right) " +
                          "env(safe-area-inset-bottom) env(safe-area-inset-left)";
    document.body.appendChild(probe);
  }
  const s = getComputedStyle(probe);
  const v = [ s.paddingLeft, s.paddingTop, s.paddingRight, s.paddingBottom ][side];
  return parseFloat(v) || 0;
});

EM_JS(void, wp_first_gesture, (), {
  if (Module.wpGesture) return;
  Module.wpGesture = {seen : false};
  const first = function() {
    // The three listeners stay attached and one tap can raise both pointerup and touchend, so this
    // flag lets only the first event through.
    if (Module.wpGesture.seen) return;
    Module.wpGesture.seen = true;
    const el = document.documentElement;
    const full = el.requestFullscreen || el.webkitRequestFullscreen;
    // A refusal may be thrown or come as a rejected promise, and the prefixed call may return no
    // promise at all; both refusals are swallowed so that the sound below still gets its start.
    if (full && !document.fullscreenElement) {
      try {
        const p = full.call(el, {navigationUI : "hide"});
        if (p && p.catch) p.catch(function() {});
      } catch (e) {
      }
    }
    // While the page is hidden the sound stays suspended here; the visibility handler resumes it
    // on return, since the gesture is already marked as seen.
    const audio = Module.SDL2 && Module.SDL2.audioContext;
    if (audio && audio.state === "suspended" && !document.hidden) audio.resume();
  };
  for (const kind of [ "touchend", "pointerup", "keydown" ]) window.addEventListener(kind, first, {capture : true});
});
EM_JS(int, wp_gesture_seen, (), { return Module.wpGesture && Module.wpGesture.seen ? 1 : 0; });

EM_JS(void, wp_watch_visibility, (), {
  if (Module.wpVisibility) return;
  Module.wpVisibility = {wentHidden : false};
  document.addEventListener("visibilitychange", function() {
    const audio = Module.SDL2 && Module.SDL2.audioContext;
    if (document.hidden) {
      // Kept as a flag because the tab can be hidden and shown again with no frame in between.
      Module.wpVisibility.wentHidden = true;
      if (audio && audio.state === "running") audio.suspend();
    } else if (audio && audio.state === "suspended" && Module.wpGesture && Module.wpGesture.seen) {
      audio.resume();
    }
  });
});
// Reading clears the flag: a tab hidden twice between two calls gives 1 once, then 0. Before
// wp_watch_visibility has run it gives 0.
EM_JS(int, wp_went_hidden, (), {
  const v = Module.wpVisibility;
  if (!v || !v.wentHidden) return 0;
  v.wentHidden = false;
  return 1;
});

extern "C" void wp_page_needs();

namespace platform::web {

PageSize pageSize() { return {wp_page_width(), wp_page_height(), static_cast<float>(wp_pixel_ratio())}; }

// The indices 0 to 3 must keep the left, top, right, bottom order of the array in wp_safe_inset.
SafeArea safeArea() {
  return {static_cast<float>(wp_safe_inset(0)), static_cast<float>(wp_safe_inset(1)),
          static_cast<float>(wp_safe_inset(2)), static_cast<float>(wp_safe_inset(3))};
}

bool pageHidden() { return wp_hidden() != 0; }
void startOnFirstGesture() {
  wp_page_needs();
  wp_first_gesture();
  wp_watch_visibility();
}
bool wentHidden() { return wp_went_hidden() != 0; }
bool gestureSeen() { return wp_gesture_seen() != 0; }

}  // namespace platform::web
