#pragma once
// The advertising kit as the scenes carry it: the configuration with the networks'
// identifiers (settings of the build), the two surviving adapters, the connectivity probe,
// the interstitial callers and the kit's buttons.
#include <string>

#include "ads/AdsCallerKestrix.h"
#include "engine/engine.h"

class ShowAds_Kestrix;

namespace content {

// The configuration object, and the AdMob and AppLovin adapters unless they survive already
// from an earlier scene. The configuration comes first: the adapters read what it copies.
void addAdConfiguration(eng::Engine& e);
// The scene's connectivity probe; made before the scene's callers, so they find it.
void addConnectivityProbe(eng::Engine& e);
// An interstitial caller on a new object below `parent` (null: a root object).
AdsCallerKestrix& addAdCaller(eng::Engine& e, const std::string& name, eng::Object* parent,
                              AdsCallerKestrix::AdLocation location);
// The kit's facade with its two panels, below `canvas`.
ShowAds_Kestrix& addAdButtons(eng::Engine& e, eng::Object& canvas);

}  // namespace content
