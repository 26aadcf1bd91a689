#include "characters/IKPointsYoungBoyGirl.h"
