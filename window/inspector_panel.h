#pragma once
// The inspector: an ImGui window with the scene's object tree, the selected object's transform
// and the fields its components publish through the inspection hook, and the log.
#include "engine/engine.h"

namespace window {

class InspectorPanel {
 public:
  bool shown = false;
  void draw(eng::Engine& e);

 private:
  void tree(eng::Object& o);
  void details(eng::Object& o);
  eng::Handle<eng::Object> selected_;
  std::string sceneShown_;
};

}  // namespace window
