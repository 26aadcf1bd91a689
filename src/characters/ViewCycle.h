#pragma once
// The park's other viewpoints, one after the other: each press of the view button (or V)
// switches the current viewpoint's camera off and the next one's on, and after the last comes
// the walking view again, which needs no switching: it is the view whenever none of these is
// on. The free-look viewpoint's MouseLook looks about only while it is the view.
#include <vector>

#include "engine/behaviour.h"

class ViewCycle : public eng::Behaviour {
 public:
  ViewCycle();
  std::vector<eng::Handle<eng::Object>> views;  // in the order they come after the walking view

  void NextView();
  void everyFrame() override;  // V
  void inspect(eng::Inspector& in) const override;

 private:
  void show(int index, bool on);
  int current_ = -1;  // into `views`; -1 is the walking view
};
