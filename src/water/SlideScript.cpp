/*
 * Runs one tube ride, from the enabling of the tube copy to its destruction at the slide end.
 * whenEnabled seats and sizes the park manager's display figure, then schedules StartSliding,
 * which sets the path mover going. Meanwhile everyFrame steers and, on slide 2, sets the chase
 * camera's height. zoneEntered picks up coins and hands the end zone to reachSlideEnd, which works
 * on the body and figure handles that whenEnabled stored. The slide number, the chosen character
 * and the exit settings are read from the park manager at each stage.
 */
#include "water/SlideScript.h"

#include <optional>
#include <string>

#include "characters/ik_family.h"
#include "engine/animation.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/inspect.h"
#include "engine/log.h"
#include "engine/path.h"
#include "engine/time.h"
#include "park/GameManagerScript.h"
#include "park/SoundManager.h"
#include "progress/coin_pickup.h"
#include "roster/roster.h"

namespace {

// Logs when the manager is gone. everyFrame reads the instance directly instead, so a missing
// manager does not fill the log frame after frame.
GameManagerScript* manager() {
  GameManagerScript* gm = GameManagerScript::instance.get();
  if (!gm) eng::log::error("SlideScript: no park manager");
  return gm;
}

eng::Animator* animatorOf(eng::Object& figure) {
  if (auto* a = figure.get<eng::Animator>()) return a;
  return figure.getInChildren<eng::Animator>(true);
}

void setFigureBool(eng::Object& figure, const std::string& name, bool v) {
  if (eng::Animator* a = animatorOf(figure))
    a->setBool(name, v);
  else
    eng::log::error("SlideScript: the display figure has no animator for \"" + name + "\"");
}

// How the display figure sits in a tube, recognised by the copy's name.
struct TubeLook {
  // Compared whole with the object's name, so the "(Clone)" ending is part of the key.
  const char* copyName;
  const char* logged;
  float kidScale;    // character indices 0 ... 2
  float olderScale;  // character indices 3 ... 6
};
constexpr TubeLook kTubeLooks[] = {
    {"BananaTubeNew2(Clone)", "Banana Tube Selected", 2, 2},
    {"fishnew(Clone)", "Fish Tube Selected", 2, 2.5f},
    {"TubeDoubleTube(Clone)", "TubeDoubleTube  Selected", 2.5f, 3},
};
constexpr float kPlainTubeScale = 3;

}  // namespace

// The first row with an equal name decides. In "fishnew(Clone)" character 2 gets 2 and character 3
// gets 2.5; a name outside the table gives 3 for any character.
float SlideScript::figureScale(std::string_view copyName, int character) {
  for (const TubeLook& look : kTubeLooks)
    if (copyName == look.copyName) return roster::sitsInKidSeat(character) ? look.kidScale : look.olderScale;
  return kPlainTubeScale;
}

// The name has to match the one whenEnabled passes to callLater.
SlideScript::SlideScript() { op("StartSliding", &SlideScript::StartSliding); }

// Without a manager nothing is set up and no start is scheduled. A missing sound manager, seat,
// figure or chase camera is logged and the ride goes on.
void SlideScript::whenEnabled() {
  GameManagerScript* gm = manager();
  if (!gm) return;
  if (SoundManager* sound = SoundManager::instance.get()) {
    // Comes before the two effects, which a later stop could silence too.
    sound->StopAllSounds();
    sound->PlaySfx(sound->SlidSound);
    sound->PlaySfx(sound->yahooosound);
  } else {
    eng::log::error("SlideScript: no sound manager for the slide sounds");
  }
  rb = object().get<eng::Body>();
  character = gm->FakeCharacter;
  eng::Object* figure = character.get();
  const bool kid = roster::sitsInKidSeat(gm->selectedCharacterNum);
  if (figure) {
    figure->setActive(true);
    eng::Object* seat = (kid ? KidPos : PlayerPos).get();
    if (!seat) eng::log::error("SlideScript on " + object().name + ": no seat for the figure");
    // The parent is set before the local position and rotation are cleared, because those are
    // relative to it. Without a seat the figure sits at the tube's own origin.
    figure->setParent(seat ? seat : &object());
    figure->localPosition = eng::Vec3::zero();
    figure->localRotation = eng::Quat::identity();
  } else {
    eng::log::error("SlideScript on " + object().name + ": no display figure to seat");
  }

  // The tube's own turn and its recognition do not depend on the figure being there.
  if (eng::Object* place = gm->TubeTransform.get()) object().localRotation = place->localRotation;

  // A tube without a row in the table does not trigger DrivingAnimFun.
  for (const TubeLook& look : kTubeLooks)
    if (object().name == look.copyName) {
      eng::log::info(look.logged);
      gm->DrivingAnimFun();
    }
  const float s = figureScale(object().name, gm->selectedCharacterNum);
  if (figure) {
    figure->localScale = {s, s, s};
    setFigureBool(*figure, "tubeSit", true);
  }

  if (gm->_SlideNo == 2) {
    if (SmoothFollow* chase = engine().findBehaviour<SmoothFollow>()) {
      chase->setEnabled(true);
      // Kept so that everyFrame need not search the scene for the camera.
      sm = chase;
      chase->target = object().child(0);
    } else {
      eng::log::error("SlideScript: slide 2 without a chase camera in the scene");
    }
    gm->GenerateBechBalls();
  }
  callLater("StartSliding", 2.0f);
}

void SlideScript::StartSliding() {
  if (auto* mover = object().get<eng::PathMover>())
    mover->start();
  else
    eng::log::error("SlideScript on " + object().name + ": no path mover to start");
}

void SlideScript::everyFrame() {
  const float h = eng::input().axis("Horizontal");
  if (eng::Object* c = TubeController.get()) {
    eng::Vec3 at = c->localPosition;
    // The offset adds up over frames: full input with a frame of 0.02 s moves the part from 0 to
    // 0.02, and the clamp stops it at 0.1 after five such frames.
    at.x = eng::clampf(at.x + h * eng::deltaTime(), -0.1f, 0.1f);
    c->localPosition = at;
  }

  GameManagerScript* gm = GameManagerScript::instance.get();
  if (!gm || gm->_SlideNo != 2) return;
  // The probe's hit is only good for this frame: it names a collider that may be gone later.
  const std::optional<eng::RayHit> hit = eng::raycast(object().position(), object().up(), 1.0f);
  // A hit within 1 unit along the tube's own up direction lowers the camera from 0.45 to 0.3.
  if (SmoothFollow* chase = sm.get()) chase->height = hit ? 0.3f : 0.45f;
  if (eng::Object* cube = gm->Slide2Cube.get()) cube->setActive(false);
}

void SlideScript::zoneEntered(eng::Object& other) {
  if (other.tag == "coin") {
    GameManagerScript* gm = manager();
    // A coin is picked up even without a manager, just with no particle object.
    coins::pickUp({*this, gm ? gm->coinParticle.get() : nullptr, coins::kEffectOnTheCoin, "SlideScript", ""}, other);
  }
  if (other.tag == "SlideEnd" && !Exit) reachSlideEnd();
}

// Exit is set first, so a second end zone cannot start the hand-over again.
void SlideScript::reachSlideEnd() {
  eng::log::info("Exit");
  Exit = true;
  if (eng::Body* body = rb.get()) body->velocity = eng::Vec3::zero();
  GameManagerScript* gm = manager();
  if (!gm) return;
  eng::Object* figure = character.get();
  if (figure) ik::disableFamilyRig(*figure, gm->selectedCharacterNum);
  if (gm->_SlideNo == 2) {
    gm->ActiveSlide2Cube();
    eng::log::info("Active Cube Again");
  }
  if (figure) setFigureBool(*figure, "swim", true);
  if (eng::Object* tube = gm->SelectedTube.get())
    if (auto* mover = tube->get<eng::PathMover>()) mover->clearPath();
  if (figure) {
    // The figure leaves the tube here because the tube is destroyed at the end of this method.
    figure->setParent(nullptr);
    // A body left from an earlier run is reused rather than doubled.
    eng::Body* body = figure->get<eng::Body>();
    if (!body) body = &figure->add<eng::Body>();
    if (eng::Object* exit = gm->TubeExitPoint.get()) {
      body->addForce(exit->forward() * static_cast<float>(gm->TubeForwardForce));
      body->addForce(exit->up() * static_cast<float>(gm->TubeDownForce));
    } else {
      eng::log::error("SlideScript: no TubeExitPoint to push the figure off the tube");
    }
  }
  if (eng::Object* cam = gm->TubeCameraOnExit.get())
    cam->setActive(true);
  else
    eng::log::error("SlideScript: no TubeCameraOnExit");
  gm->ActivePlayerAfterSlide();
  // Game time runs at half speed from here on; this class does not set it back.
  eng::setTimeScale(0.5f);
  engine().destroy(object());
}

// Static, so the coin's return needs no tube copy, which may be gone by then.
eng::Sequence SlideScript::ActiveCointAgain(Obj obj, Obj coinParti) {
  return coins::comeBack(std::move(obj), std::move(coinParti));
}

void SlideScript::inspect(eng::Inspector& in) const {
  in.field("Exit", Exit);
  in.field("PlayerPos", PlayerPos);
  in.field("KidPos", KidPos);
  in.field("TubeController", TubeController);
  in.field("character", character);
  in.field("sm", sm);
}
