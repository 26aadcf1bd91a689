#include "characters/RadarScript.h"

eng::Handle<eng::Object> RadarScript::helpTransform;
eng::Handle<RadarScript> RadarScript::instance;
