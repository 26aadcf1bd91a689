// How much faster than real time the tour runs: its simulated time over the wall time of the
// whole `waterpark tour` process (start-up, every scene, the store on disk, exit).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <sstream>
#include <string>

#include "content/scenes.h"
#include "engine/behaviour.h"
#include "engine/engine.h"
#include "program.h"

extern char** environ;

namespace {

double gSimulatedSeconds = 0;

// Rides along through every scene and notes how far the clock has gone.
class Timekeeper : public eng::Behaviour {
 public:
  void everyFrame() override { gSimulatedSeconds = engine().clock.unscaledTime; }
};

// The tour's simulated seconds, from a run of the same program in this process.
double simulatedSecondsOfTheTour() {
  std::istringstream in;
  std::ostringstream out, err;
  app::ProgramIo io{in, out, err, false, [](eng::Engine& e) {
                      content::registerGameScenes(e);
                      eng::Object& keeper = e.create("Timekeeper");
                      keeper.add<Timekeeper>();
                      e.keepAcrossLoads(keeper);
                    }};
  const char* argv[] = {"waterpark", "tour", "--fresh"};
  gSimulatedSeconds = 0;
  app::runProgram(3, argv, io);
  return gSimulatedSeconds;
}

std::string programPath() {
  char self[PATH_MAX] = {};
  ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "waterpark";
  return (std::filesystem::path(std::string(self, static_cast<size_t>(n))).parent_path() / "waterpark").string();
}

// Wall seconds of one `waterpark tour --fresh` process, its output thrown away.
double tourProcessSeconds(const std::string& program) {
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("tour"), const_cast<char*>("--fresh"), nullptr};
  auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int rc = posix_spawn(&pid, program.c_str(), &files, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&files);
  if (rc != 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

// Ten processes are timed; the fastest is the ratio's wall time (the one least slowed by what
// else the machine was doing), and the mean is shown beside it.
void BM_TourSimulatedOverWallTime(benchmark::State& state) {
  const double simulated = simulatedSecondsOfTheTour();
  const std::string program = programPath();
  double wall = 0, fastest = 0;
  for (auto _ : state) {
    double s = tourProcessSeconds(program);
    if (s < 0) {
      state.SkipWithError("the tour process failed");
      return;
    }
    wall += s;
    if (fastest == 0 || s < fastest) fastest = s;
  }
  wall /= static_cast<double>(state.iterations());
  state.counters["simulated_s"] = simulated;
  state.counters["process_wall_ms"] = fastest * 1e3;
  state.counters["process_wall_mean_ms"] = wall * 1e3;
  state.counters["times_real_time"] = simulated / fastest;  // goal: at least 10,000
}
BENCHMARK(BM_TourSimulatedOverWallTime)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
