/*
 * Logs how a rewarded video ended and has Data_Kestrix credit the pending purpose only when it
 * finished; a failed or skipped one credits nothing.
 */
#include "progress/rewarded_video.h"

#include "progress/Data_Kestrix.h"

namespace rewarded {

void logResult(eng::ShowResult result) {
  switch (result) {
    case eng::ShowResult::Failed: eng::log::error("The ad failed to be shown."); break;
    case eng::ShowResult::Skipped: eng::log::info("The ad was skipped before reaching the end."); break;
    case eng::ShowResult::Finished:
      Data_Kestrix::RewardedAdWatched();
      eng::log::info("The ad was successfully shown.");
      break;
  }
}

}  // namespace rewarded
