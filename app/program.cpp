#include "program.h"

#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <system_error>

#include "commands.h"
#include "options.h"
#include "content/prices.h"
#include "engine/data_dir.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/store.h"
#include "script.h"
#include "session.h"
#include "tour.h"

namespace app {
namespace {

struct Flags : CommonFlags {
  std::string script;
  std::string record;
};

constexpr const char* kFooter = R"(
Exit status: 0 when the job ran to its end, 1 when an expectation (or a press or walk that the
screen did not allow) failed, 2 for a bad command line, script or data folder.
)";

int runJob(const Flags& f, ProgramIo& io) {
  std::string text, problem;
  if (!readScriptFile(f.script, text, problem)) {
    io.err << "waterpark: cannot read script " << f.script << ": " << problem << "\n";
    return kExitError;
  }
  auto s = playerSession(f, io.out, io.err, "waterpark", io.registerScenes);
  if (!s) return kExitError;
  int status = runScriptFile(*s, text, f.script, io.err);
  return unlessWritesFailed(unlessSoundFailed(status, *s, io.err), io.err);
}

// A stream onto an open file descriptor (the record, which may be a FIFO or a device), which
// knows at its close whether every byte reached the file.
class DescriptorBuffer : public std::streambuf {
 public:
  explicit DescriptorBuffer(int fd) : fd_(fd) { setp(buf_, buf_ + sizeof buf_); }
  ~DescriptorBuffer() override { close(); }
  DescriptorBuffer(const DescriptorBuffer&) = delete;
  DescriptorBuffer& operator=(const DescriptorBuffer&) = delete;
  // False when a write failed, now or before.
  bool close() {
    if (fd_ < 0) return ok_;
    drain();
    if (::close(fd_) != 0) ok_ = false;
    fd_ = -1;
    return ok_;
  }

 protected:
  int_type overflow(int_type c) override {
    if (!drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override { return drain() ? 0 : -1; }

 private:
  bool drain() {
    for (const char* p = pbase(); ok_ && p < pptr();) {
      ssize_t n = ::write(fd_, p, static_cast<size_t>(pptr() - p));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) ok_ = false;
      else p += n;
    }
    setp(buf_, buf_ + sizeof buf_);
    return ok_;
  }
  int fd_;
  bool ok_ = true;
  char buf_[4096];
};

int playJob(const Flags& f, ProgramIo& io) {
  // Written as it goes, so a device or a FIFO (read by another program) takes it too; opening
  // one waits for its reader only so long.
  std::unique_ptr<DescriptorBuffer> recordFile;
  std::ostream record(nullptr);
  if (!f.record.empty()) {
    std::string why;
    int fd = eng::openOutputStream(f.record, why);
    if (fd < 0) {
      io.err << "waterpark: cannot write the record file " << f.record << ": " << why << "\n";
      return kExitError;
    }
    recordFile = std::make_unique<DescriptorBuffer>(fd);
    record.rdbuf(recordFile.get());
    record << "# recorded by waterpark play; replay it with waterpark run " << f.record << "\n";
  }
  auto s = playerSession(f, io.out, io.err, "waterpark", io.registerScenes);
  if (!s) return kExitError;
  int status = runInteractive(*s, io.in, io.terminal, f.record.empty() ? nullptr : &record, &io.err);
  status = unlessWritesFailed(unlessSoundFailed(status, *s, io.err), io.err);
  if (f.record.empty()) return status;
  // A full disk shows only here, when the last of the record reaches the file.
  record.flush();
  if (!record || !recordFile->close()) {
    io.err << "waterpark: writing the record file " << f.record << " failed (is the disk full?)\n";
    return kExitError;
  }
  return status;
}

void printKeys(std::ostream& out) {
  auto entries = eng::store().all();
  out << "stored keys (" << entries.size() << "):\n";
  for (const auto& e : entries) out << "  " << e.key << " = " << e.value << " (" << e.type << ")\n";
}

int tourJob(const Flags& f, ProgramIo& io) {
  // The tour checks what the seeded generator decides (the promoted app, the rides' poses), so
  // another seed would fail it at its first such check with a message that explains nothing.
  if (f.seed != kTourSeed) {
    io.err << "waterpark tour: the tour's checks are written for seed " << kTourSeed
           << " (the default); play another seed with run or play\n";
    return kExitError;
  }
  std::optional<RunFolder> temp;
  if (f.fresh) {
    std::unique_ptr<eng::Store> store = playerStore(f, io.err);
    if (!store) return kExitError;
    eng::installStore(std::move(store));
  } else if (!f.dataDir.empty()) {
    auto dir = usableDataDir(f, io.err);
    if (!dir) return kExitError;
    eng::setDataFolder(*dir);
    auto store = writableStore(eng::storePathIn(*dir), io.err);
    if (!store) return kExitError;
    eng::installStore(std::move(store));
    if (size_t n = eng::store().all().size()) {
      io.err << "waterpark tour: the store in " << f.dataDir << " already holds progress (" << n
             << (n == 1 ? " key" : " keys")
             << "), and the tour starts from an empty one: give an empty folder or leave out --data-dir\n";
      eng::installStore(eng::Store::inMemory());
      return kExitError;
    }
  } else {
    temp.emplace();
    if (temp->path().empty()) {
      io.err << "waterpark tour: cannot make a temporary data folder\n";
      return kExitError;
    }
    eng::setDataFolder(temp->path(), eng::Lasting::ThisRunOnly);
    auto store = writableStore(eng::storePathIn(temp->path()), io.err);
    if (!store) return kExitError;
    eng::installStore(std::move(store));
  }
  int status;
  {
    Session s(io.out, sessionOptions(f, io.registerScenes));
    if (!startedOrSaid(s, io.err, "waterpark")) return kExitError;
    status = runScript(s, tourScript(), "tour", io.err, true);
    printKeys(io.out);
    status = unlessSoundFailed(status, s, io.err);
  }
  status = unlessWritesFailed(status, io.err);
  // Closes the tour's store file before its folder goes.
  eng::installStore(eng::Store::inMemory());
  eng::setDataFolder("");
  return status;
}

// Where the subcommand's word is in argv, or 0. The values of the options before it are not
// words: which options take one is asked of the parser, which knows every option given it.
int subcommandAt(const CLI::App& cli, int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    if (a.empty() || a.front() != '-') return i;
    if (a.find('=') != std::string_view::npos) continue;
    const CLI::Option* option = cli.get_option_no_throw(std::string(a));
    if (option && option->get_items_expected_min() > 0) ++i;
  }
  return 0;
}

// What the run printed is part of its work: a log that could not be written is a failed run.
int unlessOutputFailed(int status, ProgramIo& io) {
  if (io.out.flush()) return status;
  io.err << "waterpark: writing to standard output failed\n";
  return kExitError;
}

// The window is a program of its own, so that this one needs nothing of SDL or OpenGL; it
// lies beside this one and takes the same arguments without the subcommand's word.
int windowJob(int argc, const char* const* argv, int word, ProgramIo& io) {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  std::filesystem::path program = self.parent_path() / "waterpark-window";
  if (ec || ::access(program.c_str(), X_OK) != 0) {
    io.err << "waterpark: there is no window program beside this one (" << program.string()
           << "); it is built only where SDL2, OpenGL and imgui are installed\n";
    return kExitError;
  }
  std::vector<std::string> args{program.string()};
  for (int i = 1; i < argc; ++i)
    if (i != word) args.emplace_back(argv[i]);
  std::vector<char*> cargs;
  for (std::string& a : args) cargs.push_back(a.data());
  cargs.push_back(nullptr);
  io.out.flush();
  // A stop sent to this process is the window's to act on (its run folder, its own ending): it
  // is handed on, and the window waited for. A signal this process was started ignoring stays
  // ignored, here and (inherited) in the window.
  sigset_t stops, held;
  sigemptyset(&stops);
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    struct sigaction now {};
    if (::sigaction(sig, nullptr, &now) == 0 && now.sa_handler != SIG_IGN) sigaddset(&stops, sig);
  }
  pthread_sigmask(SIG_BLOCK, &stops, &held);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setsigmask(&attr, &held);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);
  pid_t pid;
  int err = ::posix_spawn(&pid, program.c_str(), nullptr, &attr, cargs.data(), environ);
  posix_spawnattr_destroy(&attr);
  if (err != 0) {
    pthread_sigmask(SIG_SETMASK, &held, nullptr);
    io.err << "waterpark: cannot start " << program.string() << ": " << std::strerror(err) << "\n";
    return kExitError;
  }
  int status = 0;
  int handedOn = 0;
  for (;;) {
    pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid || (done < 0 && errno != EINTR)) break;
    // Woken by a stop, or every tenth of a second to see whether the window has ended.
    siginfo_t info{};
    const timespec tick{0, 100'000'000};
    const int sig = ::sigtimedwait(&stops, &info, &tick);
    if (sig <= 0) continue;
    // A Ctrl-C at the terminal reaches the window by itself (the whole group gets it).
    if (sig == SIGINT && info.si_code == SI_KERNEL) continue;
    ::kill(pid, sig);
    handedOn = sig;
  }
  pthread_sigmask(SIG_SETMASK, &held, nullptr);
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // Ended by the signal handed on: this process ends by it too, as it would have without a window.
  if (WIFSIGNALED(status) && WTERMSIG(status) == handedOn) {
    ::signal(handedOn, SIG_DFL);
    ::raise(handedOn);
  }
  io.err << "waterpark: the window program ended abnormally\n";
  return kExitError;
}

}  // namespace

int runProgram(int argc, const char* const* argv, ProgramIo io) {
  Flags f;
  CLI::App cli{"A children's water park and fun fair, played headless on a fixed frame clock.", "waterpark"};
  cli.footer(std::string(commandHelp()) + "\n" + kFooter);
  // The common flags may come before or after the subcommand.
  cli.fallthrough();
  cli.require_subcommand(1);
  cli.get_formatter()->column_width(22);
  addCommonFlags(cli, f);
  CLI::App* tour = cli.add_subcommand("tour",
                                      "play the built-in typical visit on a fresh temporary data folder\n"
                                      "(or on --data-dir, which must hold no progress yet);\n"
                                      "print the log, then the stored keys (on seed 1, which its checks\n"
                                      "are written for)");
  CLI::App* play = cli.add_subcommand("play",
                                      "play interactively: commands from standard input, the state\n"
                                      "shown after each (also: help, quit)");
  play->add_option("--record", f.record,
                   "write every command that ran to FILE, as a script that run\nreplays to the same game")
      ->type_name("FILE");
  CLI::App* run = cli.add_subcommand("run", "run the commands of the scenario script SCRIPT");
  run->add_option("SCRIPT", f.script, "the script file")->required();
  CLI::App* prices = cli.add_subcommand("prices",
                                        "print every price and coin reward of the game, one\n"
                                        "\"name = coins\" line each, for scripts to read");
  // Only listed here: the window program reads its own arguments (see windowJob).
  cli.add_subcommand("window",
                     "play in a window (SDL2 and OpenGL): the separate program\n"
                     "waterpark-window beside this one, given the same arguments;\n"
                     "waterpark window --help lists its own");
  if (int word = subcommandAt(cli, argc, argv); word && std::string_view(argv[word]) == "window")
    return windowJob(argc, argv, word, io);

  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // A misspelt subcommand is left over as an unexpected word, which CLI11 reports only as a
    // missing subcommand.
    if (cli.get_subcommands().empty() && !cli.remaining().empty() && cli.remaining().front().front() != '-') {
      io.err << "waterpark: unknown subcommand \"" << cli.remaining().front()
             << "\" (tour, play, run, prices or window)\n"
             << "Run with --help for more information.\n";
      return kExitError;
    }
    int code = cli.exit(e, io.out, io.err);
    return code == 0 ? kExitOk : kExitError;
  }

  if (prices->parsed()) {
    content::prices::writeTable(io.out);
    return kExitOk;
  }
  int status;
  {
    RunScope scope(f, io.out);
    status = tour->parsed() ? tourJob(f, io) : play->parsed() ? playJob(f, io) : runJob(f, io);
  }
  return unlessOutputFailed(status, io);
}

int runProgram(int argc, char** argv) {
  int status = runProgram(argc, argv, ProgramIo{std::cin, std::cout, std::cerr, ::isatty(STDIN_FILENO) == 1, nullptr});
  // Standard output goes through the C library's buffer, whose last piece is written here
  // (a failure the job already reported has left std::cout failed).
  errno = 0;
  if (std::cout && (std::fflush(stdout) != 0 || std::ferror(stdout))) {
    std::cerr << "waterpark: writing to standard output failed"
              << (errno ? std::string(": ") + std::strerror(errno) : "") << "\n";
    return kExitError;
  }
  return status;
}

}  // namespace app
