#include "content/builders.h"

namespace content {

namespace {
eng::Object& element(eng::Engine& e, const std::string& name, eng::Object& parent, float x, float y, float w,
                     float h) {
  eng::Object& o = e.create(name, &parent);
  o.localPosition = {x, y, 0};
  auto& rect = o.add<eng::UiRect>();
  rect.width = w;
  rect.height = h;
  return o;
}
}  // namespace

std::shared_ptr<eng::Material> material(const std::string& look) {
  auto m = std::make_shared<eng::Material>();
  m->name = look;
  return m;
}

eng::Object& visual(eng::Engine& e, const std::string& name, eng::Object& parent, eng::Vec3 localAt, eng::Vec3 size,
                    const std::string& look) {
  eng::Object& o = e.create(name, &parent);
  o.localPosition = localAt;
  o.localScale = size;
  o.add<eng::MeshRenderer>().material = material(look);
  return o;
}

eng::BoxCollider& addZone(eng::Object& o, eng::Vec3 center, eng::Vec3 size) {
  auto& box = o.add<eng::BoxCollider>();
  box.isZone = true;
  box.center = center;
  box.size = size;
  return box;
}

eng::Object& zoneBox(eng::Engine& e, const std::string& name, eng::Object& parent, eng::Vec3 localAt, eng::Vec3 size) {
  eng::Object& o = e.create(name, &parent);
  o.localPosition = localAt;
  addZone(o, {0, size.y / 2, 0}, size);
  return o;
}

eng::Object& coin(eng::Engine& e, const std::string& name, eng::Object& parent, eng::Vec3 localAt) {
  eng::Object& c = e.create(name, &parent);
  c.localPosition = localAt;
  c.tag = "coin";
  c.add<eng::MeshRenderer>().material = material("GoldCoin");
  addZone(c, {}, {0.8f, 0.8f, 0.8f});
  return c;
}

eng::Object& uiCanvas(eng::Engine& e) {
  eng::Object& canvas = e.create("Canvas");
  auto& rect = canvas.add<eng::UiRect>();
  rect.width = 1280;
  rect.height = 720;
  return canvas;
}

eng::Object& uiPanel(eng::Engine& e, const std::string& name, eng::Object& parent, float x, float y, float w,
                     float h) {
  eng::Object& panel = element(e, name, parent, x, y, w, h);
  panel.add<eng::Image>().color = {0.05f, 0.25f, 0.45f, 0.85f};
  return panel;
}

eng::Label& uiLabel(eng::Engine& e, const std::string& name, eng::Object& parent, float x, float y, float w, float h,
                    const std::string& text) {
  auto& label = element(e, name, parent, x, y, w, h).add<eng::Label>();
  label.text = text;
  return label;
}

eng::Image& uiImage(eng::Engine& e, const std::string& name, eng::Object& parent, float x, float y, float w,
                    float h) {
  return element(e, name, parent, x, y, w, h).add<eng::Image>();
}

eng::Button& uiButton(eng::Engine& e, const std::string& name, eng::Object& parent, float x, float y, float w,
                      float h, const std::string& caption) {
  eng::Object& o = element(e, name, parent, x, y, w, h);
  o.add<eng::Image>().color = {1.0f, 0.8f, 0.1f, 1};
  o.add<eng::Label>().text = caption;
  return o.add<eng::Button>();
}

eng::Object& uiLoadingOverlay(eng::Engine& e, eng::Object& canvas) {
  eng::Object& overlay = element(e, "Loading", canvas, 0, 0, 1280, 720);
  overlay.add<eng::Image>().color = {0, 0.3f, 0.6f, 1};
  uiLabel(e, "LoadingText", overlay, 0, -240, 400, 60, "Loading...");
  overlay.setActive(false);
  return overlay;
}

eng::Button& uiCloseButton(eng::Engine& e, const std::string& name, eng::Object& dialog, float x, float y,
                           const std::string& caption) {
  eng::Button& b = uiButton(e, name, dialog, x, y, 200, 70, caption);
  b.onPressCode.push_back([target = dialog.handle()] {
    if (eng::Object* d = target.get()) d->setActive(false);
  });
  return b;
}

}  // namespace content
