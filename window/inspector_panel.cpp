/*
 * Draws the engine's live state into one ImGui window: object tree, details of the selected
 * object, and log. The per-frame draw call walks the tree, where a click stores the selection,
 * then hands that object to the details, which let each component publish its fields into a
 * two-column table. The window's box is stored on each shown frame, because the header's hit test
 * answers from it between frames. ImGui must be inside a frame when drawing runs.
 */
#include "inspector_panel.h"

#include <imgui.h>

#include <string>

#include "engine/inspect.h"
#include "engine/log.h"

namespace window {

namespace {

// Shows each published field as one line of the panel.
class PanelInspector : public eng::Inspector {
 public:
  void field(std::string_view name, bool v) override { line(name, v ? "true" : "false"); }
  void field(std::string_view name, long long v) override { line(name, std::to_string(v)); }
  // Four significant digits: 1.23456 shows as 1.235 and 123456 as 1.235e+05.
  void field(std::string_view name, double v) override {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4g", v);
    line(name, buf);
  }
  // The quotes tell the text "true" from a bool's true.
  void field(std::string_view name, std::string_view v) override { line(name, "\"" + std::string(v) + "\""); }
  void field(std::string_view name, eng::Vec3 v) override {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.3g, %.3g, %.3g)", v.x, v.y, v.z);
    line(name, buf);
  }
  void reference(std::string_view name, const eng::Object* o) override { line(name, o ? o->name : "none"); }
  using eng::Inspector::field;
  int count = 0;

 private:
  void line(std::string_view name, const std::string& value) {
    ++count;
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    // A string_view need not end in a null, so its length goes along as the precision.
    ImGui::Text("%.*s", static_cast<int>(name.size()), name.data());
    ImGui::TableNextColumn();
    ImGui::TextUnformatted(value.c_str());
  }
};

void vec3Line(const char* name, eng::Vec3 v) { ImGui::Text("%-16s %9.3f %9.3f %9.3f", name, v.x, v.y, v.z); }

}  // namespace

void InspectorPanel::tree(eng::Object& o) {
  ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
  if (o.children().empty()) flags |= ImGuiTreeNodeFlags_Leaf;
  if (selected_.get() == &o) flags |= ImGuiTreeNodeFlags_Selected;
  const bool active = o.activeInHierarchy();
  if (!active) ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
  // The object's address is the node's ID, so objects sharing a name fold and select separately.
  const bool open = ImGui::TreeNodeEx(static_cast<const void*>(&o), flags, "%s", o.name.c_str());
  // Popped before the children are drawn, so each child picks its own colour.
  if (!active) ImGui::PopStyleColor();
  // A click on the arrow only folds the node; one on the rest of the row selects it.
  if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) selected_ = &o;
  if (open) {
    for (eng::Object* child : o.children()) tree(*child);
    ImGui::TreePop();
  }
}

void InspectorPanel::details(eng::Object& o) {
  ImGui::Text("%s", o.name.c_str());
  ImGui::Text("tag %s, layer %d, %s", o.tag.c_str(), o.layer,
              o.activeInHierarchy() ? "active" : (o.activeSelf() ? "inactive (a parent is off)" : "inactive"));
  vec3Line("local position", o.localPosition);
  vec3Line("local rotation", o.localEulerAngles());
  vec3Line("local scale", o.localScale);
  vec3Line("world position", o.position());
  vec3Line("world rotation", o.eulerAngles());
  for (const auto& c : o.components()) {
    ImGui::Separator();
    ImGui::Text("%s%s", c->typeName().c_str(), c->enabled() ? "" : " (disabled)");
    PanelInspector in;
    // Every component's table is called "fields"; the pushed address keeps their IDs apart.
    ImGui::PushID(c.get());
    if (ImGui::BeginTable("fields", 2, ImGuiTableFlags_SizingStretchProp)) {
      c->inspect(in);
      ImGui::EndTable();
    }
    ImGui::PopID();
    if (in.count == 0) ImGui::TextDisabled("  publishes no fields");
  }
}

void InspectorPanel::draw(eng::Engine& e) {
  if (!shown) return;
  // A new scene drops the selection made in the old one.
  if (e.sceneName() != sceneShown_) {
    sceneShown_ = e.sceneName();
    selected_ = {};
  }
  ImGui::SetNextWindowPos(ImVec2{x_, y_}, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2{w_, h_}, ImGuiCond_FirstUseEver);
  const bool open = ImGui::Begin("Inspector (F1)", &shown);
  // Read before the early return, so a collapsed inspector claims only its title bar's touches.
  const ImVec2 at = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
  x_ = at.x;
  y_ = at.y;
  w_ = size.x;
  h_ = size.y;
  if (!open) {
    // ImGui wants End after every Begin, even one that returned false.
    ImGui::End();
    return;
  }
  ImGui::Text("scene %s   frame %llu   time %.2f s   time scale %.2f", e.sceneName().c_str(),
              static_cast<unsigned long long>(e.clock.frame), e.clock.unscaledTime, e.clock.timeScale);
  // With 600 pixels left, the tree gets 228, the details 222 and the log the remainder, less
  // spacing.
  const float h = ImGui::GetContentRegionAvail().y;
  ImGui::BeginChild("tree", ImVec2{0, h * 0.38f}, true);
  for (const auto& obj : e.objects())
    if (!obj->parent()) tree(*obj);
  ImGui::EndChild();
  ImGui::BeginChild("details", ImVec2{0, h * 0.37f}, true);
  if (eng::Object* o = selected_.get())
    details(*o);
  else
    ImGui::TextDisabled("select an object in the tree");
  ImGui::EndChild();
  ImGui::BeginChild("log", ImVec2{0, 0}, true);
  for (const eng::LogLine& line : eng::log::lines()) {
    const std::string text = eng::log::format(line);
    if (line.level == eng::LogLevel::Error)
      ImGui::TextColored(ImVec4{1, 0.45f, 0.4f, 1}, "%s", text.c_str());
    else
      ImGui::TextUnformatted(text.c_str());
  }
  // Follows new lines only while the log is at its bottom; scrolled up, it stays put.
  if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.0f);
  ImGui::EndChild();
  ImGui::End();
}

}  // namespace window
