#include "ads/AdsIds_Kestrix.h"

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
