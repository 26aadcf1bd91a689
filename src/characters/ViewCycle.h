#pragma once
// The park's other viewpoints, one after the other: each press of the view button (or V)
// switches the current viewpoint's camera off and the next one's on, and after the last comes
// the walking view again, which needs no switching: it is the view whenever none of these is
// on. The free-look viewpoint's MouseLook looks about only while it is the view. A viewpoint
// that follows the display figure (CameraController) is there only while the figure is shown:
// it is passed over while the player walks, and when the ride ends the walking view is back.
// A press while another camera is seen over the current viewpoint starts again at the first.
#include <vector>

#include "engine/behaviour.h"

class ViewCycle : public eng::Behaviour {
 public:
  ViewCycle();
  std::vector<eng::Handle<eng::Object>> views;  // in the order they come after the walking view

  void NextView();
  void everyFrame() override;  // V, and the end of a figure's viewpoint whose figure went
  void inspect(eng::Inspector& in) const override;

 private:
  void show(int index, bool on);
  bool offered(int index) const;
  bool seen(int index) const;  // whether the player sees that viewpoint's camera now
  int current_ = -1;  // into `views`; -1 is the walking view
};
