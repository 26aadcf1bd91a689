#include "characters/IKPointsKid.h"
