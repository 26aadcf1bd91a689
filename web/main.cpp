// waterpark in the browser: the same game, engine and content as the window, drawn with WebGL 2
// through the window's device layer and played by touch. The browser calls a frame on every
// display refresh; the simulation keeps its fixed frame clock and each simulated frame is drawn
// once. The page's arguments are the common flags, written as the address's query
// (index.html?seed=2&promo-url=...).
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "audio_output.h"
#include "engine/input.h"
#include "engine/render.h"
#include "engine/touches.h"
#include "engine/ui_layout.h"
#include "gl.h"
#include "keys.h"
#include "options.h"
#include "park/background.h"
#include "platform/display.h"
#include "platform/web/page.h"
#include "scene_view.h"
#include "screen_ui.h"
#include "session.h"
#include "status.h"

namespace {

constexpr const char* kUiFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int kMaxFramesPerRefresh = 8;  // past this the simulation lets real time go rather than race
constexpr const char* kDataFolder = "/data";

class Page {
 public:
  Page(app::CommonFlags f, std::unique_ptr<app::Session> session) : flags_(std::move(f)), session_(std::move(session)) {}
  bool open();
  void frame();
  std::string show();
  std::string stats();
  std::string layout();

 private:
  void handle(const SDL_Event& ev);
  void fitToPage();
  void render();
  eng::Screen screen() const;
  eng::Engine& engine() { return session_->engine(); }

  app::CommonFlags flags_;
  std::unique_ptr<app::Session> session_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext gl_ = nullptr;
  std::unique_ptr<window::SceneView> view_;
  window::ScreenUi ui_;
  std::optional<window::AudioOutput> sound_;
  eng::Touches touches_;
  platform::web::SafeArea safe_;
  bool stale_ = true;
  double last_ = 0;
  double behind_ = 0;
  double started_ = 0;
  double firstFrameMs_ = -1;
  uint64_t simulated_ = 0, shown_ = 0;
  long long drawCalls_ = 0;
  double drawMs_ = 0;
};

bool Page::open() {
  // Fingers are the page's own: SDL makes no mouse of them, nor fingers of the mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::cerr << "waterpark web: cannot start the page's video: " << SDL_GetError() << "\n";
    return false;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  const platform::web::PageSize size = platform::web::pageSize();
  window_ = SDL_CreateWindow("Water Park & Fun Fair", 0, 0, std::max(size.width, 1), std::max(size.height, 1),
                             SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_) gl_ = SDL_GL_CreateContext(window_);
  if (!gl_) {
    std::cerr << "waterpark web: cannot make a WebGL 2 context: " << SDL_GetError() << "\n";
    return false;
  }
  SDL_GL_MakeCurrent(window_, gl_);
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  std::error_code ec;
  if (std::filesystem::exists(kUiFont, ec)) ui_.font = io.Fonts->AddFontFromFileTTF(kUiFont, 48);
  ImGui::StyleColorsDark();
  ImGui_ImplSDL2_InitForOpenGL(window_, gl_);
  ImGui_ImplOpenGL3_Init("#version 300 es");
  try {
    view_ = std::make_unique<window::SceneView>();
  } catch (const std::exception& e) {
    std::cerr << "waterpark web: " << e.what() << "\n";
    return false;
  }
  sound_.emplace(flags_.mute);
  platform::web::startOnFirstGesture();
  fitToPage();
  started_ = last_ = emscripten_get_now();
  return true;
}

eng::Screen Page::screen() const {
  const eng::Display& d = eng::display();
  return eng::Screen(d.width, d.height, {safe_.left, safe_.top, safe_.right, safe_.bottom});
}

// The canvas fills the page: its size, shape and safe area follow the browser's, so turning the
// phone lays the UI out again for the new shape.
void Page::fitToPage() {
  const platform::web::PageSize size = platform::web::pageSize();
  eng::Display& d = eng::display();
  const platform::web::SafeArea safe = platform::web::safeArea();
  const bool moved = safe.left != safe_.left || safe.top != safe_.top || safe.right != safe_.right ||
                     safe.bottom != safe_.bottom;
  if (size.width <= 0 || size.height <= 0) return;
  if (size.width == d.width && size.height == d.height && !moved) return;
  safe_ = safe;
  d.width = size.width;
  d.height = size.height;
  d.dpi = 160 * size.pixelRatio;
  SDL_SetWindowSize(window_, size.width, size.height);
  // Fingers down when the shape changes lose what they held: the UI under them moved.
  touches_.cancelAll();
  stale_ = true;
}

void Page::handle(const SDL_Event& ev) {
  const eng::Display& d = eng::display();
  const float w = static_cast<float>(d.width), h = static_cast<float>(d.height);
  switch (ev.type) {
    case SDL_FINGERDOWN:
      touches_.down(engine(), screen(), ev.tfinger.fingerId, ev.tfinger.x * w, ev.tfinger.y * h);
      break;
    case SDL_FINGERMOTION: touches_.moved(ev.tfinger.fingerId, ev.tfinger.x * w, ev.tfinger.y * h); break;
    case SDL_FINGERUP:
      touches_.up(engine(), screen(), ev.tfinger.fingerId, ev.tfinger.x * w, ev.tfinger.y * h);
      break;
    // A mouse where there is one (a desktop browser) is one more finger.
    case SDL_MOUSEBUTTONDOWN:
      if (ev.button.button == SDL_BUTTON_LEFT)
        touches_.down(engine(), screen(), -1, static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
      break;
    case SDL_MOUSEMOTION:
      touches_.moved(-1, static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (ev.button.button == SDL_BUTTON_LEFT)
        touches_.up(engine(), screen(), -1, static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
      break;
    // A keyboard where there is one plays as in the window.
    case SDL_KEYDOWN:
      if (ev.key.repeat) break;
      window::passKey(ev.key.keysym.scancode, true);
      break;
    case SDL_KEYUP:
      window::passKey(ev.key.keysym.scancode, false);
      break;
    case SDL_WINDOWEVENT:
      if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || ev.window.event == SDL_WINDOWEVENT_EXPOSED) stale_ = true;
      break;
    default: break;
  }
}

void Page::render() {
  eng::Engine& e = engine();
  const eng::Display& d = eng::display();
  int pw, ph;
  SDL_GL_GetDrawableSize(window_, &pw, &ph);
  const float density = d.width > 0 ? static_cast<float>(pw) / static_cast<float>(d.width) : 1;
  // Cameras that draw into UI images (the radar) go first, into pictures of their own.
  const eng::Screen s = screen();
  view_->drawUiCameras(e, eng::layOutUi(e, s), density, ui_.cameraPictures);
  view_->draw(e, eng::screenCamera(e), pw, ph);
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  ui_.draw(e, s, -1, -1);
  // The knob of a stick under its finger.
  ImDrawList& list = *ImGui::GetBackgroundDrawList();
  for (const eng::Touches::Held& held : touches_.held()) {
    if (!held.control->stick) continue;
    const float r = std::min(held.box.w, held.box.h) / 2;
    const float kx = std::clamp(held.x, held.box.x, held.box.x + held.box.w);
    const float ky = std::clamp(held.y, held.box.y, held.box.y + held.box.h);
    list.AddCircleFilled({kx, ky}, r * 0.35f, IM_COL32(255, 255, 255, 200));
  }
  ImGui::Render();
  glViewport(0, 0, pw, ph);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void Page::frame() {
  eng::Engine& e = engine();
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) handle(ev);
  fitToPage();
  // Hidden, the page plays no sound (the page silences itself the moment it is hidden) and the
  // park waits behind its pause dialog. The browser calls no frames meanwhile, so this is the
  // first frame after a hiding, and the time spent away is not caught up on.
  const double now = emscripten_get_now();
  if (platform::web::wentHidden()) {
    touches_.cancelAll();
    park::pauseForBackground();
    last_ = now;
  }
  if (platform::web::pageHidden()) {
    last_ = now;
    return;
  }
  behind_ += (now - last_) / 1000.0;
  last_ = now;
  int frames = 0;
  while (behind_ >= e.clock.frameTime && frames < kMaxFramesPerRefresh) {
    if (frames == 0) {
      const eng::Touches::Look look = touches_.takeLook();
      eng::input().nudgeAxis("Mouse X", look.x);
      eng::input().nudgeAxis("Mouse Y", look.y);
      eng::input().nudgeAxis("Mouse ScrollWheel", look.zoom);
    }
    e.step();
    behind_ -= e.clock.frameTime;
    ++frames;
  }
  simulated_ += static_cast<uint64_t>(frames);
  if (frames == kMaxFramesPerRefresh) behind_ = 0;
  if (frames > 0 || stale_) {
    const double drawStart = emscripten_get_now();
    view_->resetStats();
    render();
    drawMs_ += emscripten_get_now() - drawStart;
    stale_ = false;
    if (frames > 0) ++shown_;
    drawCalls_ += view_->stats().drawCalls;
    if (firstFrameMs_ < 0) {
      firstFrameMs_ = emscripten_get_now();
      EM_ASM({ if (Module.wpFirstFrame) Module.wpFirstFrame(); });
    }
  }
}

std::string Page::show() {
  std::ostringstream out;
  app::printStatus(engine(), out);
  return out.str();
}

// What the frames cost so far, for the page's benchmark.
std::string Page::stats() {
  const eng::Display& d = eng::display();
  std::ostringstream out;
  out << "{\"simulated\":" << simulated_ << ",\"shown\":" << shown_ << ",\"drawCalls\":" << drawCalls_
      << ",\"drawMs\":" << drawMs_ << ",\"width\":" << d.width << ",\"height\":" << d.height
      << ",\"quality\":" << d.qualityLevel << ",\"firstFrameMs\":" << firstFrameMs_ << "}";
  return out.str();
}

// The pressable things of the screen as laid out now, with the screen and its safe area.
std::string Page::layout() {
  const eng::Screen s = screen();
  nlohmann::json out;
  out["width"] = s.width;
  out["height"] = s.height;
  out["safe"] = {{"left", s.safe.left}, {"top", s.safe.top}, {"right", s.safe.right}, {"bottom", s.safe.bottom}};
  nlohmann::json pressables = nlohmann::json::array();
  for (const eng::PlacedElement& p : eng::layOutUi(engine(), s)) {
    const eng::Object& o = *p.object;
    const char* kind = o.get<eng::Button>()         ? "button"
                       : o.get<eng::Slider>()       ? "slider"
                       : o.get<eng::TouchControl>() ? "control"
                                                    : nullptr;
    if (!kind) continue;
    pressables.push_back({{"name", o.name}, {"kind", kind}, {"x", p.box.x}, {"y", p.box.y}, {"w", p.box.w}, {"h", p.box.h}});
  }
  out["pressables"] = std::move(pressables);
  return out.dump();
}

Page* gPage = nullptr;

}  // namespace

// The page's read-only hooks: what `show` prints, where the pressable things are, and what
// the frames cost.
extern "C" EMSCRIPTEN_KEEPALIVE const char* waterpark_show() {
  static std::string text;
  text = gPage ? gPage->show() : std::string();
  return text.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* waterpark_layout() {
  static std::string text;
  text = gPage ? gPage->layout() : std::string("{}");
  return text.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* waterpark_stats() {
  static std::string text;
  text = gPage ? gPage->stats() : std::string("{}");
  return text.c_str();
}

namespace {

int start(int argc, char** argv) {
  app::CommonFlags f;
  CLI::App cli{"The water park and fun fair in the browser.", "waterpark web"};
  app::addCommonFlags(cli, f);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    cli.exit(e);
    return 2;
  }
  if (f.dataDir.empty()) f.dataDir = kDataFolder;
  static app::RunScope scope(f, std::cout);
  if (!f.fresh) platform::web::keepFilesInBrowser();
  auto session = app::playerSession(f, std::cout, std::cerr, "waterpark web");
  if (!session) return 2;
  gPage = new Page(f, std::move(session));  // lives as long as the page
  if (!gPage->open()) return 2;
  emscripten_set_main_loop([] { gPage->frame(); }, 0, false);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The engine catches what a behaviour throws; what escapes before it runs is said here, as
  // the page cannot show a C++ exception by itself.
  try {
    return start(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "waterpark web: " << e.what() << "\n";
    return 2;
  }
}
