#pragma once
// Showing a rewarded video for a screen's behaviour: the video network's "rewardedVideo" when
// it has one, else AppLovin's (whose outcome arrives as an event text), else nothing. The
// video network's result comes frames later, from outside any event of the asker: it is
// handed to the asker's HandleShowResult as one of its events, by handle, since the screen may
// be gone by then.
#include <string>

#include "platform/ads.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace rewarded {

// The lines every rewarded video's result writes; a finished one credits the pending purpose.
void logResult(eng::ShowResult result);

// `gone` is the error line written when the result finds the asker destroyed.
template <class Asker>
void show(Asker& asker, const char* gone) {
  if (eng::videoAds().isReady("rewardedVideo")) {
    eng::Handle<Asker> self(&asker);
    eng::videoAds().show("rewardedVideo", [self, gone](eng::ShowResult r) {
      Asker* a = self.get();
      if (!a) {
        eng::log::error(gone);
        return;
      }
      a->engine().guarded(*a, "HandleShowResult", [a, r] { a->HandleShowResult(r); });
    });
    return;
  }
  if (eng::appLovin().hasRewarded()) eng::appLovin().showRewarded();
}

}  // namespace rewarded
