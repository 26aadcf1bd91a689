/*
 * Turns the use of UI elements into effects: presses, held controls and slider changes end as
 * calls on behaviours, handler functions or input axes. The selection lives in a service of the
 * current engine, where Button::press writes it before its actions run and a scene unload empties
 * it. The count of painted pictures is shared by the whole process.
 */
#include "engine/ui.h"

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/inspect.h"
#include "engine/log.h"

namespace eng {

namespace {
class UiService : public Service {
 public:
  UiState state;
  void sceneUnloaded() override { state.selected = {}; }
};
}  // namespace

UiState& ui() { return Engine::current().service<UiService>().state; }

namespace {
size_t gPainted = 0;
}  // namespace

size_t paintedPictures() { return gPainted; }

// Works on a const picture because both members are mutable. Dropping the painter is what marks
// the picture painted; if the painter throws, it stays and the next read tries again.
void Picture::paintNow() const {
  pixels_ = paint_();
  paint_ = nullptr;
  ++gPainted;
}

bool Button::press() {
  if (!activeAndEnabled() || !interactable) return false;
  ui().selected = Handle<Object>(&object());
  // Copies: an action may destroy or rebind this button.
  std::vector<Binding> actions = onPress;
  auto code = onPressCode;
  for (const Binding& b : actions) {
    Behaviour* t = b.target.get();
    if (!t) {
      log::platformError("button \"" + object().name + "\": the target of \"" + b.op + "\" is gone");
      continue;
    }
    if (b.hasArg)
      t->call(b.op, b.arg);
    else
      t->call(b.op);
  }
  for (auto& fn : code) Engine::current().guarded(*this, "press", fn);
  return true;
}

void TouchControl::hold(float right, float up) {
  if (!activeAndEnabled()) return;
  if (!stick) {
    if (!axis.empty()) input().setAxis(axis, value);
    return;
  }
  if (!axis.empty()) input().setAxis(axis, clampf(right, -1, 1));
  if (!axisY.empty()) input().setAxis(axisY, clampf(up, -1, 1));
}

// Has no check for being active, unlike hold, so a control switched off while held still lets its
// axes go.
void TouchControl::letGo() {
  if (!axis.empty()) input().setAxis(axis, 0);
  if (!axisY.empty()) input().setAxis(axisY, 0);
}

void Slider::setValue(float v) {
  v = clampf(v, minValue, maxValue);
  // Compares after clamping: a slider at 1 in the range 0 to 1 that is set to 1.5 calls no
  // handler.
  if (v == value) return;
  value = v;
  auto handlers = onChange;
  for (auto& fn : handlers) Engine::current().guarded(*this, "change", [&] { fn(*this); });
}

void Label::inspect(Inspector& in) const { in.field("text", text); }

void UiRect::inspect(Inspector& in) const {
  in.field("width", width);
  in.field("height", height);
}

void Button::inspect(Inspector& in) const {
  in.field("interactable", interactable);
  in.field("actions", static_cast<long long>(onPress.size() + onPressCode.size()));
}

}  // namespace eng
