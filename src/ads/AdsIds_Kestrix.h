#pragma once
// The process-wide ad configuration: which networks may be used, whether ads and the banner
// are on, and the order in which the interstitial waterfall tries the networks. Held in
// class-wide fields so every ad object of every scene reads the same values.
#include "engine/behaviour.h"

class AdsIds_Kestrix : public eng::Behaviour {
 public:
  static bool CB_Promotion;
  static bool Ads_Status;
  static bool BannerStatus;
  static int adsCount;
  static int AdPriority0;
  static int AdPriority1;
  static int AdPriority2;
  static int AdPriority3;
  static int AdPriority4;

  // Re-reads the two remote switches "Ads_Status" and "BannerView" (default off), as the
  // start-point screen does each time it opens; no reachability test.
  static void RefreshAdSwitches();
  void inspect(eng::Inspector& in) const override;
};
