#include "characters/RadarScript.h"
#include "engine/inspect.h"

eng::Handle<eng::Object> RadarScript::helpTransform;
eng::Handle<RadarScript> RadarScript::instance;

void RadarScript::inspect(eng::Inspector& in) const {
  in.field("helpTransform", helpTransform);
}
