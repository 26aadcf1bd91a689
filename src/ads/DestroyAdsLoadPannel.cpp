#include "ads/DestroyAdsLoadPannel.h"

#include "engine/engine.h"

namespace {
constexpr float kCoverSeconds = 0.3f;
}

DestroyAdsLoadPannel::DestroyAdsLoadPannel() { op("removeCover", &DestroyAdsLoadPannel::removeCover); }

// A delayed destruction, not a sequence: hiding the cover meanwhile does not keep it alive.
void DestroyAdsLoadPannel::whenEnabled() { callLater("removeCover", kCoverSeconds); }

void DestroyAdsLoadPannel::removeCover() { engine().destroy(object()); }
