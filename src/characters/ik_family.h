#pragma once
// The four size families of the roster and their IK rigs on a display figure.
#include "characters/IKScript.h"
#include "characters/IKScriptKid.h"
#include "characters/IKScriptToonKid.h"
#include "characters/IKScriptYoungB_G.h"
#include "engine/object.h"
#include "roster/roster.h"

namespace ik {

// Calls `fn.template operator()<Rig>()` with the rig class of the family (nothing for None):
// the one place a family's rig class is chosen.
template <class Fn>
void withFamilyRig(roster::Family family, Fn&& fn) {
  switch (family) {
    case roster::Family::Kid: fn.template operator()<IKScriptKid>(); break;
    case roster::Family::ToonKid: fn.template operator()<IKScriptToonKid>(); break;
    case roster::Family::YoungBoyGirl: fn.template operator()<IKScriptYoungB_G>(); break;
    case roster::Family::Older: fn.template operator()<IKScript>(); break;
    case roster::Family::None: break;
  }
}

// The figure's rig of class `Rig`: on the figure itself, or below it (enabled or not).
template <class Rig>
Rig* rigOn(const eng::Object& figure) {
  return figure.getInChildren<Rig>(true);
}

// Gives the rig class its four points; every enabled rig of that class follows them.
template <class Rig>
void setPoints(const eng::Handle<eng::Object>& left, const eng::Handle<eng::Object>& right,
               const eng::Handle<eng::Object>& leftFoot, const eng::Handle<eng::Object>& rightFoot) {
  Rig::leftPoint = left;
  Rig::rightPoint = right;
  Rig::LeftFootPoint = leftFoot;
  Rig::RightFootPoint = rightFoot;
}

// Gives the rig class its four points and enables the figure's rig of that class; false when
// the figure has no such rig.
template <class Rig>
bool arm(eng::Object& figure, const eng::Handle<eng::Object>& left, const eng::Handle<eng::Object>& right,
         const eng::Handle<eng::Object>& leftFoot, const eng::Handle<eng::Object>& rightFoot) {
  setPoints<Rig>(left, right, leftFoot, rightFoot);
  Rig* rig = rigOn<Rig>(figure);
  if (rig) rig->setEnabled(true);
  return rig != nullptr;
}

// Arms the figure's rig of the family of `characterIndex` with the four points; false when the
// figure has no rig of that family. An index outside 0..6 arms nothing and is no failure.
bool armFamilyRig(eng::Object& figure, int characterIndex, const eng::Handle<eng::Object>& left,
                  const eng::Handle<eng::Object>& right, const eng::Handle<eng::Object>& leftFoot,
                  const eng::Handle<eng::Object>& rightFoot);

// Switches off the figure's rig of the family of `characterIndex` (none for an index outside 0..6).
void disableFamilyRig(const eng::Object& figure, int characterIndex);

}  // namespace ik
