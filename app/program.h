#pragma once
// The waterpark program: parses the command line and runs one of its jobs.
namespace app {
int runProgram(int argc, char** argv);
}
