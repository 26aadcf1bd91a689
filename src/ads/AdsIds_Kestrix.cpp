#include "ads/AdsIds_Kestrix.h"

#include "engine/inspect.h"
#include "engine/platform.h"

bool AdsIds_Kestrix::CB_Promotion = false;
bool AdsIds_Kestrix::Ads_Status = false;
bool AdsIds_Kestrix::BannerStatus = false;
int AdsIds_Kestrix::adsCount = 0;
int AdsIds_Kestrix::AdPriority0 = 0;
int AdsIds_Kestrix::AdPriority1 = 1;
int AdsIds_Kestrix::AdPriority2 = 2;
int AdsIds_Kestrix::AdPriority3 = 3;
int AdsIds_Kestrix::AdPriority4 = 4;

void AdsIds_Kestrix::RefreshAdSwitches() {
  eng::RemoteSettings& remote = eng::remoteSettings();
  ++remote.refreshes;
  Ads_Status = remote.getBool("Ads_Status", false);
  BannerStatus = remote.getBool("BannerView", false);
}

void AdsIds_Kestrix::inspect(eng::Inspector& in) const {
  in.field("Ads_Status", Ads_Status);
  in.field("BannerStatus", BannerStatus);
  in.field("CB_Promotion", CB_Promotion);
  in.field("adsCount", adsCount);
  in.field("AdPriority0", AdPriority0);
  in.field("AdPriority1", AdPriority1);
  in.field("AdPriority2", AdPriority2);
  in.field("AdPriority3", AdPriority3);
  in.field("AdPriority4", AdPriority4);
}
