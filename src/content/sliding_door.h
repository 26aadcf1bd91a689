#pragma once
// A lift door that slides: its two leaves part sideways while the door's animator holds its
// boolean `flag` true, and meet again when it turns false. The leaves are solid wherever they
// stand, so a walker goes through the doorway only once they have drawn aside.
#include <string>

#include "engine/animation.h"
#include "engine/behaviour.h"
#include "engine/object.h"

namespace content {

class SlidingDoor : public eng::Behaviour, public eng::BoolWatcher {
 public:
  std::string flag;
  eng::Handle<eng::Object> leftLeaf, rightLeaf;
  float leafWidth = 1.1f;
  float travel = 1.05f;  // how far each leaf draws aside, metres
  float seconds = 0.4f;  // from shut to open, of game time

  void whenStarted() override;
  void whenEnabled() override;
  void everyFrame() override;
  void boolTurned(std::string_view name, bool value) override;
  void inspect(eng::Inspector& in) const override;

  float openness() const { return open_; }

 private:
  void place();
  float open_ = 0;  // 0 shut … 1 open
  // The flag turned and the leaves may not stand where it wants them yet: only then is the
  // flag looked at, so a door that keeps still costs its frame nothing.
  bool moving_ = false;
};

}  // namespace content
