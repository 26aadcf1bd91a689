#pragma once
// Runs the built program as a child process with files for its streams, so tests see its exit
// status and its output as a user's shell would.
#include <string>
#include <vector>

namespace app_test {

struct ChildResult {
  int status = -1;  // exit status, or -1 when it did not exit normally
  std::string out, err;
};

// Runs `program` with `args`, feeding `input` on its standard input.
ChildResult runChild(const std::string& program, const std::vector<std::string>& args, const std::string& input = "");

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
