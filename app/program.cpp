#include "program.h"

#include <CLI/CLI.hpp>

namespace app {

int runProgram(int argc, char** argv) {
  CLI::App cli{"waterpark: a water park and fun fair, played headless on a fixed frame clock"};
  cli.require_subcommand(1);
  cli.add_subcommand("tour", "play the built-in typical visit");
  cli.add_subcommand("play", "play interactively");
  cli.add_subcommand("run", "run a scenario script");
  CLI11_PARSE(cli, argc, argv);
  return 0;
}

}  // namespace app
