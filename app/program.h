#pragma once
// The waterpark program: parses the command line and runs one of its jobs.
#include <functional>
#include <istream>
#include <ostream>

namespace eng {
class Engine;
}

namespace app {

struct ProgramIo {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
  bool terminal;  // whether `in` is a terminal (play shows a prompt then)
  // The scenes to play; the game's own when empty.
  std::function<void(eng::Engine&)> registerScenes;
};

int runProgram(int argc, const char* const* argv, ProgramIo io);
// With the process's standard streams.
int runProgram(int argc, char** argv);

}  // namespace app
