#pragma once
// The inspector: an ImGui window with the scene's object tree, the selected object's transform
// and the fields its components publish through the inspection hook, and the log.
#include "engine/engine.h"

namespace window {

class InspectorPanel {
 public:
  bool shown = false;
  void draw(eng::Engine& e);
  // Whether a touch at (x, y) is the inspector's. Known before its first frame too, so a click
  // right after it opens does not fall through to the game.
  bool covers(float x, float y) const { return shown && x >= x_ && x < x_ + w_ && y >= y_ && y < y_ + h_; }

 private:
  void tree(eng::Object& o);
  void details(eng::Object& o);
  eng::Handle<eng::Object> selected_;
  std::string sceneShown_;
  float x_ = 10, y_ = 10, w_ = 520, h_ = 680;  // where it opens first, then where it was drawn
};

}  // namespace window
