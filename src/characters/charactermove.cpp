/*
 * Turns keyboard state into body velocity, object rotation and animator parameters once per frame.
 * whenStarted stores the three handles everyFrame needs, and if one no longer resolves the frame
 * does nothing. The ground test runs before the movement code because walking, strafing and
 * jumping depend on it; turning does not. The animator also serves as memory, since its "run"
 * value carries over from one frame to the next.
 */
#include "characters/charactermove.h"

#include "characters/input_names.h"
#include "engine/animation.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/inspect.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/time.h"

namespace {
// World-space offsets of the four ground probes; they do not turn with the figure.
constexpr eng::Vec3 kProbes[] = {
    {0.1f, 0.05f, 0.1f}, {0.075f, 0.05f, -0.02f}, {-0.1f, 0.05f, 0.08f}, {-0.1f, 0.05f, -0.05f}};
// The probes start 0.05 above the figure's position and reach 0.1 down, so ground up to 0.05 below
// it still counts.
constexpr float kProbeLength = 0.1f;
}  // namespace

void charactermove::whenStarted() {
  anim = object().get<eng::Animator>();
  rigid = object().get<eng::Body>();
  trans = object();
  // Replaces the header's 0; both jump branches scale their push by this value.
  jumpforce = 100;
  if (!anim || !rigid)
    eng::log::error("charactermove on \"" + object().name + "\": no " + (anim ? "physics body" : "animator") +
                    " on the figure; it does not move");
}

// One hit is enough, so a figure standing partly over an edge still counts as grounded.
bool charactermove::groundTest() const {
  const eng::Vec3 at = trans->position();
  for (const eng::Vec3& offset : kProbes)
    if (eng::raycast(at + offset, -eng::Vec3::up(), kProbeLength)) return true;
  return false;
}

void charactermove::everyFrame() {
  eng::Animator* a = anim.get();
  eng::Body* body = rigid.get();
  eng::Object* t = trans.get();
  if (!a || !body || !t) return;
  const eng::Input& in = eng::input();
  namespace k = input_names;

  a->setInt("idle", engine().random.range(0, 1200));
  gr = groundTest();
  a->setBool("grounded", gr);
  const float walk = in.axis(k::kVertical);
  a->setFloat("walk", walk);
  // "run" is still last frame's here; it is updated below, before the strafe and the jump.
  if (in.held(k::kW) && gr) {
    // The whole velocity is replaced, vertical part included, which is why this needs ground
    // contact: in the air it would cancel a jump or a fall.
    body->velocity = t->forward() * 0.625f;
    if (a->getBool("run")) body->velocity = t->forward() * 2;
  }
  // Comes after W, so with both keys held the backward velocity wins.
  if (in.held(k::kS) && gr) {
    body->velocity = t->forward() * -0.625f;
    if (a->getBool("run")) body->velocity = t->forward() * -1.5f;
  }
  a->setFloat("turn", in.axis(k::kHorizontal));
  const float dt = eng::deltaTime();
  if (in.held(k::kA)) t->rotateLocal({0, -90 * dt, 0});
  if (in.held(k::kD)) t->rotateLocal({0, 90 * dt, 0});
  a->setBool("run", in.held(k::kLeftShift));
  const bool run = a->getBool("run");
  const bool e = in.held(k::kE), q = in.held(k::kQ);
  if (e || q) {
    // While moving forwards or backwards the strafe keeps its last value.
    if (e && gr && walk == 0) {
      a->setFloat("strafe", 1);
      body->velocity = t->right() * 0.625f;
      if (run) {
        a->setFloat("strafe", 2);
        body->velocity = t->right() * 1.2f;
      }
    } else if (q && gr && walk == 0) {
      a->setFloat("strafe", -1);
      body->velocity = t->right() * -0.625f;
      if (run) {
        a->setFloat("strafe", -2);
        body->velocity = t->right() * -1.2f;
      }
    }
  } else {
    a->setFloat("strafe", 0);
  }
  if (in.wentDown(k::kSpace) && gr) {
    // A walk value of exactly 0 or below, standing or backing up, takes the straight-up jump: 100
    // * 1.1 gives 110 upwards. It is added after the velocity assignments above, which would
    // otherwise overwrite it.
    if (walk <= 0) {
      a->play("TK_IP_jump");
      body->addForce(eng::Vec3::up() * (jumpforce * 1.1f), eng::ForceMode::Acceleration);
    } else {
      a->play("TK_IP_runjump");
      // With a jumpforce of 100, running pushes 100 forwards and 200 up, walking 45 forwards and
      // 135 up.
      if (run)
        body->addForce((t->forward() + eng::Vec3{0, 2, 0}) * jumpforce, eng::ForceMode::Acceleration);
      else
        body->addForce((t->forward() + eng::Vec3{0, 3, 0}) * jumpforce * 0.45f, eng::ForceMode::Acceleration);
    }
  }
}

void charactermove::inspect(eng::Inspector& in) const {
  in.field("jumpforce", jumpforce);
  in.field("gr", gr);
  if (const eng::Animator* a = anim.get()) {
    in.field("idle", a->getInt("idle"));
    in.field("grounded", a->getBool("grounded"));
    in.field("walk", a->getFloat("walk"));
    in.field("turn", a->getFloat("turn"));
    in.field("run", a->getBool("run"));
    in.field("strafe", a->getFloat("strafe"));
  }
  if (const eng::Body* b = rigid.get()) in.field("velocity", b->velocity);
}
