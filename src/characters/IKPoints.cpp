#include "characters/IKPoints.h"
