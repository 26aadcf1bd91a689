#include "program.h"

#include <stdlib.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <system_error>

#include "commands.h"
#include "engine/data_dir.h"
#include "engine/log.h"
#include "engine/net_mode.h"
#include "engine/store.h"
#include "script.h"
#include "session.h"
#include "tour.h"

namespace app {
namespace {

struct Flags {
  std::string dataDir;
  bool fresh = false;
  uint64_t seed = 1;
  int fps = 60;
  std::string net = "offline";
  std::string script;
};

constexpr const char* kFooter = R"(
Exit status: 0 when the job ran to its end, 1 when an expectation (or a press or walk that the
screen did not allow) failed, 2 for a bad command line, script or data folder.
)";

// The tour's own data folder, removed with everything in it when the tour is over. Only the
// folder made here is ever removed: the player's data folder is never touched by the tour.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "waterpark-tour-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

SessionOptions sessionOptions(const Flags& f, const ProgramIo& io) { return {f.fps, f.seed, io.registerScenes}; }

// The data folder named by the flag or the environment, made when missing. A folder that cannot
// be made or used is a mistake in the command line: playing on from an empty store kept in
// memory would lose the whole run's progress without the player noticing.
std::optional<std::string> usableDataDir(const Flags& f, ProgramIo& io) {
  std::string dir = eng::resolveDataDir(f.dataDir);
  std::error_code ec;
  const char* problem = nullptr;
  if (!std::filesystem::is_directory(dir, ec))
    problem = std::filesystem::exists(dir, ec) ? "it is not a folder" : "it cannot be made";
  else if (::access(dir.c_str(), R_OK | W_OK | X_OK) != 0)
    problem = "it cannot be read and written";
  if (!problem) return dir;
  io.err << "waterpark: cannot use data folder " << dir << ": " << problem << "\n";
  return std::nullopt;
}

// run and play: the data folder's store, or an empty one in memory with --fresh; none when the
// data folder cannot be used.
std::unique_ptr<eng::Store> playerStore(const Flags& f, ProgramIo& io) {
  if (f.fresh) return eng::Store::inMemory();
  auto dir = usableDataDir(f, io);
  if (!dir) return nullptr;
  return eng::Store::open(eng::storePathIn(*dir));
}

bool startedOrSaid(Session& s, ProgramIo& io) {
  if (s.started()) return true;
  io.err << "waterpark: the build has no scene to start on\n";
  return false;
}

int runJob(const Flags& f, ProgramIo& io) {
  std::ifstream file;
  std::string text;
  if (std::error_code ec; std::filesystem::is_directory(f.script, ec)) {
    io.err << "waterpark: cannot read script " << f.script << ": it is a folder\n";
    return kExitError;
  }
  file.open(f.script, std::ios::binary);
  std::ostringstream content;
  if (file) content << file.rdbuf();
  if (!file || file.bad()) {
    io.err << "waterpark: cannot read script " << f.script << "\n";
    return kExitError;
  }
  text = content.str();
  auto store = playerStore(f, io);
  if (!store) return kExitError;
  eng::installStore(std::move(store));
  Session s(io.out, sessionOptions(f, io));
  if (!startedOrSaid(s, io)) return kExitError;
  return runScript(s, text, f.script, io.err);
}

int playJob(const Flags& f, ProgramIo& io) {
  auto store = playerStore(f, io);
  if (!store) return kExitError;
  eng::installStore(std::move(store));
  Session s(io.out, sessionOptions(f, io));
  if (!startedOrSaid(s, io)) return kExitError;
  return runInteractive(s, io.in, io.terminal);
}

void printKeys(std::ostream& out) {
  auto entries = eng::store().all();
  out << "stored keys (" << entries.size() << "):\n";
  for (const auto& e : entries) out << "  " << e.key << " = " << e.value << " (" << e.type << ")\n";
}

int tourJob(const Flags& f, ProgramIo& io) {
  std::optional<TempDir> temp;
  if (f.fresh) {
    eng::installStore(eng::Store::inMemory());
  } else if (!f.dataDir.empty()) {
    auto dir = usableDataDir(f, io);
    if (!dir) return kExitError;
    eng::installStore(eng::Store::open(eng::storePathIn(*dir)));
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
    eng::installStore(eng::Store::open(eng::storePathIn(temp->path())));
  }
  int status;
  {
    Session s(io.out, sessionOptions(f, io));
    if (!startedOrSaid(s, io)) return kExitError;
    status = runScript(s, tourScript(), "tour", io.err, true);
    printKeys(io.out);
  }
  // Closes the tour's store file before its folder goes.
  eng::installStore(eng::Store::inMemory());
  return status;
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
  cli.add_option("--data-dir", f.dataDir,
                 "saved progress folder; default $WATERPARK_DATA_DIR,\n"
                 "else $XDG_DATA_HOME/waterpark, else ~/.local/share/waterpark")
      ->type_name("DIR");
  cli.add_flag("--fresh", f.fresh,
               "start from an empty store kept in memory for this run;\n"
               "the data folder is neither read nor written");
  // The parser's own conversion wraps "-1" and saturates a number past 64 bits without a word.
  auto wholeSeed = [](std::string& text) -> std::string {
    uint64_t v;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
      return "Value " + text + " is not a whole number from 0 to 18446744073709551615";
    return "";
  };
  cli.add_option("--seed", f.seed, "seed of the random generator (default 1)")
      ->type_name("N")
      ->check(CLI::Validator(wholeSeed, ""));
  cli.add_option("--fps", f.fps, "frames per second of the fixed clock, 1 to 1000 (default 60)")
      ->type_name("N")
      ->check(CLI::Range(1, 1000).description(""));
  cli.add_option("--net", f.net,
                 "offline (default): every outside service is a stand-in fed by\n"
                 "scripts; live: real ping and HTTP")
      ->type_name("offline|live")
      ->check(CLI::IsMember({"offline", "live"}).description(""));
  CLI::App* tour = cli.add_subcommand("tour",
                                      "play the built-in typical visit on a fresh temporary data folder\n"
                                      "(or on --data-dir, which must hold no progress yet);\n"
                                      "print the log, then the stored keys");
  CLI::App* play = cli.add_subcommand("play",
                                      "play interactively: commands from standard input, the state\n"
                                      "shown after each (also: help, quit)");
  CLI::App* run = cli.add_subcommand("run", "run the commands of the scenario script SCRIPT");
  run->add_option("SCRIPT", f.script, "the script file")->required();

  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // A misspelt subcommand is left over as an unexpected word, which CLI11 reports only as a
    // missing subcommand.
    if (cli.get_subcommands().empty() && !cli.remaining().empty() && cli.remaining().front().front() != '-') {
      io.err << "waterpark: unknown subcommand \"" << cli.remaining().front() << "\" (tour, play or run)\n"
             << "Run with --help for more information.\n";
      return kExitError;
    }
    int code = cli.exit(e, io.out, io.err);
    return code == 0 ? kExitOk : kExitError;
  }

  // Store errors (a damaged file moved aside) are the platform's lines of the log, which is
  // printed as it happens; until the session prints it, print it here.
  eng::setNetMode(f.net == "live" ? eng::NetMode::Live : eng::NetMode::Offline);
  eng::setStoreErrorSink([](const std::string& line) { eng::log::platformError(line); });
  eng::log::setSink([&io](const eng::LogLine& line) { io.out << eng::log::format(line) << '\n'; });
  int status;
  if (tour->parsed())
    status = tourJob(f, io);
  else if (play->parsed())
    status = playJob(f, io);
  else
    status = runJob(f, io);
  eng::log::setSink(nullptr);
  eng::setStoreErrorSink(nullptr);
  io.out.flush();
  return status;
}

int runProgram(int argc, char** argv) {
  return runProgram(argc, argv, ProgramIo{std::cin, std::cout, std::cerr, ::isatty(STDIN_FILENO) == 1, nullptr});
}

}  // namespace app
