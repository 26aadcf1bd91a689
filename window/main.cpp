// waterpark window: the game in an SDL2 window with an OpenGL 3.3 core context and Dear ImGui
// for the screen's UI. The simulation keeps the fixed frame clock of the headless program;
// each simulated frame is drawn once, on the display's refresh where it offers one.
#include <SDL.h>
#include <malloc.h>
#include <sys/resource.h>
#include <time.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "audio_output.h"
#include "commands.h"
#include "engine/render.h"
#include "platform/display.h"
#include "engine/input.h"
#include "engine/files.h"
#include "engine/png.h"
#include "engine/ui_layout.h"
#include "gl.h"
#include "inspector_panel.h"
#include "keys.h"
#include "options.h"
#include "scene_view.h"
#include "screen_ui.h"
#include "script.h"
#include "session.h"
#include "status.h"

namespace {

struct Flags : app::CommonFlags {
  std::string script;
  std::string screenshot;
  float at = 0;
  int width = 1280, height = 720;
  bool inspector = false;
  float measure = 0;
  float warmUp = 0;
};

constexpr const char* kUiFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kPanelFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kMaxFramesPerRefresh = 8;  // past this the simulation lets real time go rather than race

class Window {
 public:
  Window(const Flags& f, app::Session& session) : flags_(f), session_(session) {}
  ~Window();
  // Opens the window; false (with a line on standard error) when it cannot.
  bool open();
  // Plays until the window closes, or for `seconds` of real time and then reports what the
  // frames cost.
  // Plays until the window closes, or for `seconds` of real time after `warmUp` more, and then
  // reports what the frames after the warm-up cost.
  int play(double seconds = 0, double warmUp = 0);
  int screenshot(const std::string& path);

 private:
  void render(int width, int height);
  void handle(const SDL_Event& ev);
  eng::Engine& engine() { return session_.engine(); }

  const Flags& flags_;
  app::Session& session_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext gl_ = nullptr;
  bool imgui_ = false;
  std::unique_ptr<window::SceneView> view_;
  window::ScreenUi ui_;
  window::InspectorPanel inspector_;
  bool running_ = true;
  bool stale_ = true;     // the window shows less than the latest frame (it was uncovered, resized)
  bool looking_ = false;  // a drag that turns the world, not the UI's
  float mouseX_ = -1, mouseY_ = -1;
  float pointerDx_ = 0, pointerDy_ = 0, scroll_ = 0;
};

Window::~Window() {
  view_.reset();
  if (imgui_) {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
  }
  if (gl_) SDL_GL_DeleteContext(gl_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

bool Window::open() {
  // The software renderer takes and returns megabytes for every frame it draws; kept by the
  // allocator instead of going back to the system, they cost no page faults the next time.
  mallopt(M_MMAP_THRESHOLD, 256 << 20);
  mallopt(M_TRIM_THRESHOLD, 512 << 20);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::cerr << "waterpark window: cannot open a window: " << SDL_GetError() << "\n";
    return false;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  window_ = SDL_CreateWindow("Water Park & Fun Fair", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, flags_.width,
                             flags_.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_) gl_ = SDL_GL_CreateContext(window_);
  if (!gl_) {
    std::cerr << "waterpark window: cannot make an OpenGL 3.3 context: " << SDL_GetError() << "\n";
    return false;
  }
  SDL_GL_MakeCurrent(window_, gl_);
  SDL_GL_SetSwapInterval(1);
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing written beside the player's files
  std::error_code ec;
  if (std::filesystem::exists(kPanelFont, ec)) io.Fonts->AddFontFromFileTTF(kPanelFont, 15);
  if (std::filesystem::exists(kUiFont, ec)) ui_.font = io.Fonts->AddFontFromFileTTF(kUiFont, 48);
  ImGui::StyleColorsDark();
  ImGui_ImplSDL2_InitForOpenGL(window_, gl_);
  ImGui_ImplOpenGL3_Init("#version 330 core");
  imgui_ = true;
  inspector_.shown = flags_.inspector;
  try {
    view_ = std::make_unique<window::SceneView>();
  } catch (const std::exception& e) {
    std::cerr << "waterpark window: " << e.what() << "\n";
    return false;
  }
  int w, h;
  SDL_GetWindowSize(window_, &w, &h);
  eng::display().width = w;
  eng::display().height = h;
  return true;
}

void Window::render(int width, int height) {
  eng::Engine& e = engine();
  int pw, ph;
  SDL_GL_GetDrawableSize(window_, &pw, &ph);
  const float density = width > 0 ? static_cast<float>(pw) / static_cast<float>(width) : 1;
  // Cameras that draw into UI images (the radar) go first, into pictures of their own.
  view_->drawUiCameras(e, eng::layOutUi(e, {width, height}), density, ui_.cameraPictures);
  view_->draw(e, eng::screenCamera(e), pw, ph);

  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  ui_.draw(e, {width, height}, mouseX_, mouseY_);
  inspector_.draw(e);
  ImGui::Render();
  glViewport(0, 0, pw, ph);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void Window::handle(const SDL_Event& ev) {
  ImGui_ImplSDL2_ProcessEvent(&ev);
  const bool panelHasPointer = ImGui::GetIO().WantCaptureMouse;
  eng::Display& d = eng::display();
  switch (ev.type) {
    case SDL_QUIT: running_ = false; break;
    case SDL_KEYDOWN:
      if (ev.key.repeat) break;
      if (ev.key.keysym.scancode == SDL_SCANCODE_F1) {
        inspector_.shown = !inspector_.shown;
        break;
      }
      if (ev.key.keysym.scancode == SDL_SCANCODE_F2) {
        app::printStatus(engine(), std::cout);
        std::cout.flush();
        break;
      }
      if (ImGui::GetIO().WantCaptureKeyboard) break;
      window::passKey(ev.key.keysym.scancode, true);
      break;
    case SDL_KEYUP:
      window::passKey(ev.key.keysym.scancode, false);
      break;
    case SDL_MOUSEMOTION:
      mouseX_ = static_cast<float>(ev.motion.x);
      mouseY_ = static_cast<float>(ev.motion.y);
      ui_.pointerMoved(mouseX_, mouseY_);
      if (looking_) {
        pointerDx_ += static_cast<float>(ev.motion.xrel) * 0.1f;
        pointerDy_ -= static_cast<float>(ev.motion.yrel) * 0.1f;
      }
      break;
    case SDL_MOUSEBUTTONDOWN: {
      const float x = static_cast<float>(ev.button.x), y = static_cast<float>(ev.button.y);
      if (panelHasPointer || inspector_.covers(x, y)) break;
      if (ev.button.button == SDL_BUTTON_LEFT && ui_.pointerDown(engine(), {d.width, d.height}, x, y)) break;
      looking_ = true;
      break;
    }
    case SDL_MOUSEBUTTONUP:
      looking_ = false;
      if (ev.button.button == SDL_BUTTON_LEFT)
        ui_.pointerUp(engine(), {d.width, d.height}, static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
      break;
    case SDL_MOUSEWHEEL:
      if (!panelHasPointer) scroll_ += static_cast<float>(ev.wheel.y) * 0.1f;
      break;
    case SDL_WINDOWEVENT:
      if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        d.width = ev.window.data1;
        d.height = ev.window.data2;
      }
      if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || ev.window.event == SDL_WINDOWEVENT_EXPOSED) stale_ = true;
      break;
    default: break;
  }
}

double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double processSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto sec = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
  return sec(u.ru_utime) + sec(u.ru_stime);
}

int Window::play(double seconds, double warmUp) {
  eng::Engine& e = engine();
  double behind = 0;
  uint64_t last = SDL_GetPerformanceCounter();
  uint64_t start = last;
  const double tick = static_cast<double>(SDL_GetPerformanceFrequency());
  double threadStart = threadSeconds(), processStart = processSeconds();
  uint64_t simulated = 0, shown = 0;
  long long drawCalls = 0, triangles = 0;
  bool warming = seconds > 0 && warmUp > 0;
  while (running_) {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) handle(ev);
    const uint64_t now = SDL_GetPerformanceCounter();
    // The warm-up's frames (the first draws make the textures and send the meshes) are played
    // but not counted.
    if (warming && static_cast<double>(now - start) / tick >= warmUp) {
      warming = false;
      start = now;
      threadStart = threadSeconds();
      processStart = processSeconds();
      simulated = shown = 0;
      drawCalls = triangles = 0;
    }
    if (seconds > 0 && !warming && static_cast<double>(now - start) / tick >= seconds) break;
    behind += static_cast<double>(now - last) / tick;
    last = now;
    int frames = 0;
    while (behind >= e.clock.frameTime && frames < kMaxFramesPerRefresh) {
      // Pointer motion and scrolling since the last frame count once, in the next frame (the
      // movement axes follow the held keys by themselves).
      if (frames == 0) {
        eng::input().nudgeAxis("Mouse X", pointerDx_);
        eng::input().nudgeAxis("Mouse Y", pointerDy_);
        eng::input().nudgeAxis("Mouse ScrollWheel", scroll_);
      }
      e.step();
      behind -= e.clock.frameTime;
      ++frames;
      // The game asked to close (the exit dialog's yes): the frame it asked in has run.
      if (session_.quitRequested()) running_ = false;
      if (!running_) break;
    }
    simulated += static_cast<uint64_t>(frames);
    if (frames > 0) pointerDx_ = pointerDy_ = scroll_ = 0;
    if (frames == kMaxFramesPerRefresh) behind = 0;
    // A frame is drawn once: with no new one there is nothing new to show.
    if (frames > 0 || stale_) {
      view_->resetStats();
      render(eng::display().width, eng::display().height);
      SDL_GL_SwapWindow(window_);
      stale_ = false;
      // Drawing the same frame again for an uncovered window shows nothing new.
      if (frames > 0) ++shown;
      drawCalls += view_->stats().drawCalls;
      triangles += view_->stats().triangles;
    }
    // Where the display does not hold the swap to its refresh, the loop sleeps until the next
    // frame is due.
    const double wait = e.clock.frameTime - behind - static_cast<double>(SDL_GetPerformanceCounter() - last) / tick;
    if (wait > 0.0015) SDL_Delay(static_cast<Uint32>(wait * 1000 - 0.5));
  }
  if (seconds > 0) {
    const double wall = static_cast<double>(SDL_GetPerformanceCounter() - start) / tick;
    const double perShown = shown ? 1.0 / static_cast<double>(shown) : 0;
    std::cout << "measured " << wall << " s: " << simulated << " frames simulated ("
              << static_cast<double>(simulated) / wall << " a second), " << shown << " shown ("
              << (simulated ? static_cast<double>(shown) / static_cast<double>(simulated) : 0)
              << " per simulated frame); a frame shown: " << static_cast<double>(drawCalls) * perShown
              << " draw calls, " << static_cast<double>(triangles) * perShown << " triangles, "
              << (threadSeconds() - threadStart) * 1000 * perShown << " ms of the main thread's time; "
              << "the process used " << (processSeconds() - processStart) / wall * 100 << " % of one core\n";
  }
  return app::kExitOk;
}

int Window::screenshot(const std::string& path) {
  if (flags_.at > 0) engine().stepSeconds(flags_.at);
  int pw, ph;
  SDL_GL_GetDrawableSize(window_, &pw, &ph);
  // Drawn off screen, so the picture does not depend on the window being visible.
  GLuint fbo, colour, depth;
  glGenFramebuffers(1, &fbo);
  glGenTextures(1, &colour);
  glGenRenderbuffers(1, &depth);
  glBindTexture(GL_TEXTURE_2D, colour);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pw, ph, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glBindRenderbuffer(GL_RENDERBUFFER, depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, pw, ph);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  // ImGui settles its layout over the first frames; the picture is the third.
  for (int i = 0; i < 3; ++i) render(eng::display().width, eng::display().height);
  std::vector<unsigned char> pixels(static_cast<size_t>(pw) * static_cast<size_t>(ph) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, pw, ph, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &fbo);
  glDeleteTextures(1, &colour);
  glDeleteRenderbuffers(1, &depth);
  // OpenGL's rows run bottom-up; a PNG's top-down. The picture is opaque, as the screen is.
  eng::Picture picture;
  picture.width = pw;
  picture.height = ph;
  std::vector<unsigned char> rows(pixels.size());
  const size_t stride = static_cast<size_t>(pw) * 4;
  for (int y = 0; y < ph; ++y)
    std::copy_n(pixels.data() + static_cast<size_t>(ph - 1 - y) * stride, stride,
                rows.data() + static_cast<size_t>(y) * stride);
  for (size_t i = 3; i < rows.size(); i += 4) rows[i] = 255;
  picture.setPixels(std::move(rows));
  const std::string png = eng::encodePng(picture);
  std::string error = "cannot write " + path + ": the picture cannot be encoded";
  if (png.empty() || !eng::writeOutputFile(path, png, error)) {
    std::cerr << "waterpark window: " << error << "\n";
    return app::kExitError;
  }
  std::cout << "screenshot " << path << " (" << pw << " x " << ph << ") at frame " << engine().clock.frame << "\n";
  return app::kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
  Flags f;
  CLI::App cli{
      "The water park and fun fair in a window (SDL2, OpenGL 3.3 and Dear ImGui). The mouse touches\n"
      "the buttons; W/A/S/D or the arrows walk and turn, Left Shift runs, Space jumps, E and Q\n"
      "strafe, V changes the view; dragging orbits the camera and the wheel zooms; F1 shows the\n"
      "inspector; F2 prints the game's state (as `show` does in a script).",
      "waterpark window"};
  cli.get_formatter()->column_width(22);
  app::addCommonFlags(cli, f);
  cli.add_option("--script", f.script,
                 "run this scenario script first (commands and expectations;\n"
                 "a failure ends the program as `waterpark run` does)")
      ->type_name("FILE");
  CLI::Option* shot =
      cli.add_option("--screenshot", f.screenshot, "write a PNG of the window and exit, instead of playing")
          ->type_name("FILE");
  cli.add_option("--at", f.at, "seconds of frame time played (after the script) before the\nscreenshot, at most 600 (default 0)")
      ->type_name("SECONDS")
      ->check(app::finiteNumber())
      ->check(CLI::Range(0.0f, app::kMaxCommandSeconds).description(""))
      ->needs(shot);
  CLI::Option* measured = cli.add_option("--measure", f.measure,
                                         "play for this many seconds of real time (after the script), then\n"
                                         "report what a frame cost: draw calls, triangles, the main thread's\n"
                                         "time, frames shown per frame simulated and the process's processor use")
                              ->type_name("SECONDS")
                              ->check(app::finiteNumber())
                              ->check(CLI::Range(0.1f, 3600.0f).description(""))
                              ->excludes(shot);
  cli.add_option("--warm-up", f.warmUp, "with --measure: play this many seconds first, not counted (default 0)")
      ->type_name("SECONDS")
      ->check(app::finiteNumber())
      ->check(CLI::Range(0.0f, 3600.0f).description(""))
      ->needs(measured);
  cli.add_flag("--inspector", f.inspector, "start with the inspector shown (F1 shows and hides it)");
  cli.add_option("--width", f.width, "window width in pixels (default 1280)")
      ->type_name("N")
      ->check(CLI::Range(160, 7680).description(""));
  cli.add_option("--height", f.height, "window height in pixels (default 720)")
      ->type_name("N")
      ->check(CLI::Range(120, 4320).description(""));
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e) == 0 ? app::kExitOk : app::kExitError;
  }

  std::string script, problem;
  if (!f.script.empty() && !app::readScriptFile(f.script, script, problem)) {
    std::cerr << "waterpark window: cannot read script " << f.script << ": " << problem << "\n";
    return app::kExitError;
  }
  app::RunScope scope(f, std::cout);
  auto session = app::playerSession(f, std::cout, std::cerr, "waterpark window");
  if (!session) return app::kExitError;
  Window w(f, *session);
  if (!w.open()) return app::kExitError;
  window::AudioOutput sound(f.mute);
  // Made now, so that no clip is made while the game plays.
  if (sound.playing()) app::makeSoundsBeforePlaying();
  int status = f.script.empty() ? app::kExitOk : app::runScriptFile(*session, script, f.script, std::cerr);
  if (status == app::kExitOk) status = f.screenshot.empty() ? w.play(f.measure, f.warmUp) : w.screenshot(f.screenshot);
  return app::unlessSoundFailed(status, *session, std::cerr);
}
