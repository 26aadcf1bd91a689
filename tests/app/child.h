#pragma once
// Runs the built program as a child process with files for its streams, so tests see its exit
// status and its output as a user's shell would.
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace app_test {

struct ChildResult {
  int status = -1;  // exit status, or -1 when it did not exit normally
  std::string out, err;
};

// Runs `program` with `args`, feeding `input` on its standard input.
ChildResult runChild(const std::string& program, const std::vector<std::string>& args, const std::string& input = "");

// A program left running with its standard input on a pipe (its output goes nowhere), for
// tests that feed it and stop it partway.
struct Started {
  pid_t pid = -1;
  int in = -1;  // the program's standard input
};
// `tmpdir` becomes its TMPDIR when set; `ignored`, when set, is a signal it starts ignoring.
Started startChild(const std::string& program, const std::vector<std::string>& args,
                   const std::string& tmpdir = "", int ignored = 0);

// Returns once `done` holds, looking again at each change of `events` (inotify's) in
// `folder`; also when the folder cannot be watched.
void waitForChange(const std::string& folder, uint32_t events, const std::function<bool()>& done);

// A folder of its own for one test, removed afterwards.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  void write(const std::string& name, const std::string& text) const;

 private:
  std::string path_;
};

std::string readFile(const std::string& path);

}  // namespace app_test
