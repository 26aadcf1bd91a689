#pragma once
// A fresh engine with the walking character in it, as the park sets one up (tagged "Player", a
// kinematic body, a solid box, the controller and its stick input), and solid boxes to build
// the ground it meets. The tests of walking and of swimming share it.
#include <string>

#include "engine/character.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "support/fixtures.h"

namespace testing_support {

class WalkerWorld : public EngineTest {
 protected:
  WalkerWorld() {
    eng::input().clear();
    walker.tag = "Player";
    auto& body = walker.add<eng::Body>();
    body.kinematic = true;
    body.useGravity = false;
    auto& box = walker.add<eng::BoxCollider>();
    box.size = {0.5f, 1.2f, 0.5f};
    box.center = {0, 0.6f, 0};
    controller.walkSpeed = 1.2f;
    walker.add<eng::CharacterInput>();
  }
  ~WalkerWorld() override { eng::input().clear(); }

  eng::Object& solidAt(const std::string& name, eng::Vec3 at, eng::Vec3 size, eng::Vec3 euler = {}) {
    eng::Object& o = engine().create(name);
    o.localPosition = at;
    o.localRotation = eng::Quat::euler(euler.x, euler.y, euler.z);
    o.add<eng::BoxCollider>().size = size;
    return o;
  }
  // At yaw 90 forward is +x and right is -z.
  void place(eng::Vec3 at, float yaw = 90) {
    walker.setPosition(at);
    walker.setRotation(eng::Quat::euler(0, yaw, 0));
  }

  eng::Object& walker = engine().create("Walker");
  eng::CharacterController& controller = walker.add<eng::CharacterController>();
};

}  // namespace testing_support
