// Tube choice at the top of a slide tower, and the tube and coin videos.
#include "park/GameManagerScript.h"

void GameManagerScript::SelectTube(int) {}
void GameManagerScript::SelectTubeOnVideo(int) {}
void GameManagerScript::RewardUserOnVideoComplete() {}
void GameManagerScript::Reward_TubeOnVideo(int) {}
void GameManagerScript::ShowRewardedAd() {}
void GameManagerScript::launchTube(int) {}
