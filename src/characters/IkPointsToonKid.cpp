#include "characters/IkPointsToonKid.h"
