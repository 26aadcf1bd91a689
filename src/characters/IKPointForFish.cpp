#include "characters/IKPointForFish.h"

void IKPointForFish::whenEnabled() {}
