/*
 * Builds a named-argument tween on each enable: the axis string itself is the map key that carries
 * TotalRotation, and a fixed 0.1 delay joins the fields.
 */
#include "characters/RotateSample.h"

#include <map>

#include "engine/inspect.h"

void RotateSample::whenEnabled() {
  const std::map<std::string, eng::TweenArg> args = {
      {rotationAngle, TotalRotation}, {"time", time}, {"easeType", easeType}, {"loopType", loopType}, {"delay", 0.1f}};
  eng::tweenRotateBy(object(), args);
}

void RotateSample::inspect(eng::Inspector& in) const {
  in.field("rotationAngle", rotationAngle);
  in.field("TotalRotation", TotalRotation);
  in.field("time", time);
}
