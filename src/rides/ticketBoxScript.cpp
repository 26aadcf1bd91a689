#include "rides/ticketBoxScript.h"
