#include "progress/Data_Kestrix.h"

int Data_Kestrix::VideoType = 0;

void Data_Kestrix::whenStarted() {}
void Data_Kestrix::RewardedAdWatched() {}
