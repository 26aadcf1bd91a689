// The window program under a display server (CI runs this under Xvfb with Mesa's software
// OpenGL): the pictures it writes show the menu, the character selection that a click on the
// play button reaches, and the park, which moves from one second to the next; and a player's
// real mouse clicks and key presses (through xdotool) take it from the menu to the park and back
// out, reaching only what lies on top.
#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "content/scenes.h"
#include "engine/engine.h"
#include "engine/store.h"
#include "engine/ui_layout.h"
#include "support/fixtures.h"

namespace {

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
  bool operator==(const Picture&) const = default;
};

Picture readPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Picture p;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return p;
  image.format = PNG_FORMAT_RGBA;
  p.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, p.rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return {};
  }
  p.width = static_cast<int>(image.width);
  p.height = static_cast<int>(image.height);
  return p;
}

size_t colours(const Picture& p) {
  std::set<uint32_t> seen;
  for (size_t i = 0; i + 3 < p.rgba.size() && seen.size() < 1000; i += 4)
    seen.insert(uint32_t{p.rgba[i]} << 16 | uint32_t{p.rgba[i + 1]} << 8 | p.rgba[i + 2]);
  return seen.size();
}

class Window : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string bin = testing_support::ctestSetting("WATERPARK_BIN");
    const std::string scripts = testing_support::ctestSetting("WATERPARK_SCRIPTS");
    if (bin.empty() || scripts.empty())
      GTEST_SKIP() << testing_support::ctestOnly("WATERPARK_BIN and WATERPARK_SCRIPTS");
    program = (std::filesystem::path(bin).parent_path() / "waterpark-window").string();
    if (::access(program.c_str(), X_OK) != 0) GTEST_SKIP() << "the window program is not built here";
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display server (CI runs these under xvfb-run)";
    this->scripts = scripts;
    std::string pattern = (std::filesystem::temp_directory_path() / "waterpark-window-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
  }
  // Runs the window program on a fresh store; the picture it wrote, or an empty one.
  Picture shot(const std::string& name, const std::string& script, const std::string& at) {
    const std::string file = dir + "/" + name + ".png";
    std::string command = "'" + program + "' --fresh --screenshot '" + file + "' --at " + at;
    if (!script.empty()) command += " --script '" + scripts + "/" + script + "'";
    command += " >'" + dir + "/" + name + ".log' 2>&1";
    int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    return readPng(file);
  }
  std::string program, scripts, dir;
};

TEST_F(Window, MenuSelectionAndParkArePicturesOfTheWindowThatDifferAndTheParkMoves) {
  const Picture menu = shot("menu", "", "3.5");
  // The script clicks where the play button shows and expects the character selection.
  const Picture selection = shot("selection", "click_play.txt", "0.5");
  const Picture park = shot("park", "to_the_park.txt", "0");
  const Picture later = shot("park-later", "to_the_park.txt", "1");
  for (const Picture* p : {&menu, &selection, &park, &later}) {
    EXPECT_EQ(p->width, 1280);
    EXPECT_EQ(p->height, 720);
    EXPECT_GT(colours(*p), 8u) << "a picture of one colour (or nearly) shows nothing";
  }
  EXPECT_FALSE(menu == selection);
  EXPECT_FALSE(menu == park);
  EXPECT_FALSE(park == later) << "a second later the rides have moved";
}

// Where a button of a scene lies on a 1280 x 720 window, as the game lays it out, with the
// objects of `open` shown first; with `beside`, a point of the button outside that object's box
// (the strip of it that shows beside a panel).
struct Spot {
  int x = -1, y = -1;
};
Spot spotOf(const std::string& scene, const std::string& button, const std::vector<std::string>& open = {},
            const std::string& beside = "") {
  eng::installStore(eng::Store::inMemory());
  Spot spot;
  {
    eng::Engine e;
    content::registerGameScenes(e);
    e.loadSceneNow(scene);
    e.stepFrames(2);
    for (const std::string& name : open)
      for (const auto& o : e.objects())
        if (o->name == name && !o->isTemplate()) o->setActive(true);
    eng::ScreenBox target, cover;
    for (const eng::PlacedElement& p : eng::layOutUi(e, {1280, 720})) {
      if (p.object->name == button) target = p.box;
      if (p.object->name == beside) cover = p.box;
    }
    for (float y = target.y + 2; y < target.y + target.h - 1; y += 2)
      for (float x = target.x + 2; x < target.x + target.w - 1; x += 2)
        if (spot.x < 0 &&
            (beside.empty() ? x >= target.x + target.w / 2 && y >= target.y + target.h / 2 : !cover.contains(x, y)))
          spot = {static_cast<int>(x), static_cast<int>(y)};
  }
  return spot;
}

std::string output(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buf[256];
    while (std::fgets(buf, sizeof buf, pipe)) out += buf;
    ::pclose(pipe);
  }
  return out;
}

// The window program played by hand: its standard output goes to a file, and what it shows of
// the game is asked for with F2, as a player at the keyboard would.
class PlayedWindow {
 public:
  PlayedWindow(const std::string& program, const std::string& dir) : log_(dir + "/played.log") {
    pid_ = ::fork();
    if (pid_ == 0) {
      std::freopen(log_.c_str(), "w", stdout);
      std::freopen((log_ + ".err").c_str(), "w", stderr);
      ::execl(program.c_str(), program.c_str(), "--fresh", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // This program's window, not another that a test beside this one opened.
    const std::string found = output("timeout 30 xdotool search --sync --onlyvisible --pid " + std::to_string(pid_) +
                                     " --name 'Water Park' 2>/dev/null");
    std::istringstream(found) >> window_;
  }
  ~PlayedWindow() {
    if (pid_ > 0 && !ended_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  bool opened() const { return pid_ > 0 && !window_.empty(); }

  void click(Spot s) {
    xdotool("mousemove --window " + window_ + " " + std::to_string(s.x) + " " + std::to_string(s.y) + " click 1");
  }
  void key(const std::string& how, const std::string& key) { xdotool(how + " " + key); }

  // The state block printed for the next F2, waiting for the game to show `wanted` in it.
  std::string stateShowing(const std::string& wanted, double seconds = 30) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    std::string state;
    do {
      state = state_();
      if (state.find(wanted) != std::string::npos) return state;
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
    } while (std::chrono::steady_clock::now() < until);
    return state;
  }
  // The program's exit status once it has ended (-1 if it does not within the time).
  int ended(double seconds = 20) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (std::chrono::steady_clock::now() < until) {
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        ended_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return -1;
  }

 private:
  // The pointer goes over the window first: without a window manager the keys go where it is.
  void xdotool(const std::string& args) {
    std::system(("xdotool mousemove --window " + window_ + " 640 700 " + args + " >/dev/null 2>&1").c_str());
  }
  std::string state_() {
    std::ifstream before(log_);
    const std::string old((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>());
    xdotool("key F2");
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    std::ifstream after(log_);
    const std::string now((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>());
    const size_t at = now.rfind("scene: ");
    return at == std::string::npos || at < old.size() ? "" : now.substr(at);
  }
  std::string log_;
  pid_t pid_ = -1;
  bool ended_ = false;
  std::string window_;
};

std::string positionIn(const std::string& state) {
  const size_t at = state.find("position: ");
  return at == std::string::npos ? "" : state.substr(at, state.find('\n', at) - at);
}

TEST_F(Window, ARealPlayerClicksToTheParkWalksAndLeavesAndPanelsKeepTheirTouches) {
  if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool is not installed";
  const Spot settings = spotOf("MainMenu", "SettingsButton"), exit = spotOf("MainMenu", "ExitGameButton");
  const Spot exitBeside = spotOf("MainMenu", "ExitGameButton", {"SettingsPanel"}, "SettingsPanel");
  ASSERT_GE(exitBeside.x, 0) << "part of the exit button shows beside the settings panel";
  const Spot closeSettings = spotOf("MainMenu", "CloseSettingsButton", {"SettingsPanel"});
  const Spot yes = spotOf("MainMenu", "ConfirmExitButton", {"ExitDialouge"});
  const Spot play = spotOf("MainMenu", "PlayButton"), character = spotOf("CharcterSelection", "CharacterButton2");
  const Spot select = spotOf("CharcterSelection", "SelectButton"), go = spotOf("ModeSelection", "NextButton");
  const Spot pause = spotOf("Level1", "PauseButton"), home = spotOf("Level1", "HomeButton", {"PauseDial"});

  PlayedWindow w(program, dir);
  ASSERT_TRUE(w.opened()) << "the window did not show";
  ASSERT_NE(w.stateShowing("scene: MainMenu").find("scene: MainMenu"), std::string::npos);
  w.click(settings);
  ASSERT_NE(w.stateShowing("open: settings panel").find("open: settings panel"), std::string::npos);
  // Exit shows beside the settings panel: a click there reaches nothing behind the panel.
  w.click(exitBeside);
  std::string state = w.stateShowing("open: settings panel");
  EXPECT_EQ(state.find("exit dialog"), std::string::npos) << state;
  w.click(closeSettings);
  EXPECT_EQ(w.stateShowing("button 1:").find("open:"), std::string::npos) << "the panel closed";

  w.click(play);
  ASSERT_NE(w.stateShowing("scene: CharcterSelection").find("scene: CharcterSelection"), std::string::npos);
  w.click(character);
  w.click(select);
  ASSERT_NE(w.stateShowing("scene: ModeSelection").find("scene: ModeSelection"), std::string::npos);
  w.click(go);
  state = w.stateShowing("position: ");
  ASSERT_NE(state.find("scene: Level1"), std::string::npos) << state;
  EXPECT_NE(state.find("player: walking"), std::string::npos) << state;
  const std::string before = positionIn(state);
  w.key("keydown", "w");
  std::string moved = before;
  for (int i = 0; i < 20 && moved == before; ++i) moved = positionIn(w.stateShowing("position: "));
  w.key("keyup", "w");
  EXPECT_NE(moved, before) << "holding W walks";
  EXPECT_NE(moved, "");

  w.click(pause);
  ASSERT_NE(w.stateShowing("open: pause").find("open: pause"), std::string::npos);
  w.click(home);
  ASSERT_NE(w.stateShowing("scene: MainMenu").find("scene: MainMenu"), std::string::npos);
  w.click(exit);
  ASSERT_NE(w.stateShowing("open: exit").find("open: exit"), std::string::npos);
  w.click(yes);
  EXPECT_EQ(w.ended(), 0) << "yes in the exit dialog ends the window with status 0";
}

// The views of the park CI keeps (beside the programs, in window-pictures/): the arrival, the
// fun fair, the water park, a slide run, the pool and the start-point map, and the arrival at
// the Low and the High quality step, which must differ.
TEST_F(Window, TheParksViewsAreKeptAndLowAndHighQualityDiffer) {
  const std::filesystem::path keep = std::filesystem::path(program).parent_path() / "window-pictures";
  std::error_code ec;
  std::filesystem::create_directories(keep, ec);
  struct View {
    const char* name;
    const char* script;
  } views[] = {{"arrival", "to_the_park.txt"},
               {"fun-fair", "window/fun_fair.txt"},
               {"water-park", "window/water_park.txt"},
               {"slide-run", "window/slide_run.txt"},
               {"pool", "window/pool.txt"},
               {"start-map", "window/start_map.txt"},
               {"low", "window/quality_low.txt"},
               {"high", "window/quality_high.txt"}};
  std::vector<Picture> pictures;
  for (const View& v : views) {
    pictures.push_back(shot(v.name, v.script, "0.5"));
    const Picture& p = pictures.back();
    EXPECT_EQ(p.width, 1280) << v.name;
    EXPECT_GT(colours(p), 200u) << v.name << ": a lit, textured view has many shades";
    std::filesystem::copy_file(dir + "/" + v.name + ".png", keep / (std::string(v.name) + ".png"),
                               std::filesystem::copy_options::overwrite_existing, ec);
  }
  for (size_t i = 0; i < pictures.size(); ++i)
    for (size_t j = i + 1; j + 2 < pictures.size(); ++j)
      EXPECT_FALSE(pictures[i] == pictures[j]) << views[i].name << " and " << views[j].name << " show the same";
  EXPECT_FALSE(pictures[6] == pictures[7]) << "the Low and High quality steps draw the same picture";
}

// The figures: one character of each family on the selection stage in a skin bought there, and
// the kid seated on the swing, on the swing carousel and at the wheel of the car.
TEST_F(Window, TheFiguresOfEachFamilyAndTheSeatedRidersArePictures) {
  const std::filesystem::path keep = std::filesystem::path(program).parent_path() / "window-pictures";
  std::error_code ec;
  std::filesystem::create_directories(keep, ec);
  const char* views[] = {"selection_kid", "selection_toon-kid", "selection_young", "selection_older",
                         "swing_rider",   "carousel_rider",     "car_driver"};
  std::vector<Picture> pictures;
  for (const char* v : views) {
    pictures.push_back(shot(v, std::string("window/") + v + ".txt", "0.3"));
    EXPECT_EQ(pictures.back().width, 1280) << v;
    EXPECT_GT(colours(pictures.back()), 200u) << v;
    std::filesystem::copy_file(dir + "/" + v + ".png", keep / (std::string(v) + ".png"),
                               std::filesystem::copy_options::overwrite_existing, ec);
  }
  for (size_t i = 0; i < pictures.size(); ++i)
    for (size_t j = i + 1; j < pictures.size(); ++j)
      EXPECT_FALSE(pictures[i] == pictures[j]) << views[i] << " and " << views[j] << " show the same";
}

}  // namespace
