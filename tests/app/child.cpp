/*
 * Runs programs as child processes for tests, either to completion or left running. runChild
 * blocks until the child ends, keeping its streams in files of a ScratchDir that lasts as long as
 * the call. startChild returns at once, so its caller must close the pipe and reap the pid.
 * waitForChange lets such a caller sleep until the child has changed something in a folder.
 */
#include "child.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace app_test {

ScratchDir::ScratchDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "waterpark-test-XXXXXX").string();
  // mkdtemp fills in the X's in place, so path_ can only be taken from pattern afterwards.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder");
  path_ = pattern;
}

ScratchDir::~ScratchDir() {
  // With an error code remove_all reports a failed removal here instead of throwing out of the
  // destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void ScratchDir::write(const std::string& name, const std::string& text) const {
  std::ofstream(file(name), std::ios::binary) << text;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

ChildResult runChild(const std::string& program, const std::vector<std::string>& args, const std::string& input) {
  ScratchDir io;
  io.write("in", input);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, io.file("in").c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, io.file("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, io.file("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("cannot start " + program);
  int status = 0;
  waitpid(pid, &status, 0);
  ChildResult r;
  // An exit with 2 gives 2; a child killed by a signal has no exit status and gives -1.
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = readFile(io.file("out"));
  r.err = readFile(io.file("err"));
  return r;
}

Started startChild(const std::string& program, const std::vector<std::string>& args, const std::string& tmpdir,
                   int ignored) {
  Started s;
  int in[2];
  if (pipe(in) != 0) return s;
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    // A write end left open in the child would keep its own standard input from ever reaching end
    // of file.
    close(in[1]);
    // An ignored signal stays ignored across execv, whereas a handler would be reset.
    if (ignored) signal(ignored, SIG_IGN);
    if (!tmpdir.empty()) setenv("TMPDIR", tmpdir.c_str(), 1);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(in[0]);
  if (pid < 0) {
    close(in[1]);
    return s;
  }
  s.pid = pid;
  s.in = in[1];
  return s;
}

void waitForChange(const std::string& folder, uint32_t events, const std::function<bool()>& done) {
  int notify = inotify_init1(IN_CLOEXEC);
  if (notify < 0) return;
  // The watch comes before the first look, so a change between the two still wakes the read.
  if (inotify_add_watch(notify, folder.c_str(), events) >= 0)
    while (!done()) {
      char event[sizeof(inotify_event) + 256];
      // The event only wakes the loop and its content is unused; the 256 extra bytes leave room
      // for the longest file name.
      if (read(notify, event, sizeof event) <= 0) break;
    }
  close(notify);
}

}  // namespace app_test
