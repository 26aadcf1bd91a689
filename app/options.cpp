#include "options.h"

#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <system_error>

#include "engine/data_dir.h"
#include "engine/net_mode.h"

namespace app {

void addCommonFlags(CLI::App& cli, CommonFlags& f) {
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
}

std::vector<std::string> commonFlagArgs(const CommonFlags& f) {
  std::vector<std::string> args;
  if (!f.dataDir.empty()) args.insert(args.end(), {"--data-dir", f.dataDir});
  if (f.fresh) args.push_back("--fresh");
  args.insert(args.end(), {"--seed", std::to_string(f.seed), "--fps", std::to_string(f.fps), "--net", f.net});
  return args;
}

void applyNetMode(const CommonFlags& f) {
  eng::setNetMode(f.net == "live" ? eng::NetMode::Live : eng::NetMode::Offline);
}

// A folder that cannot be made or used is a mistake in the command line: playing on from an
// empty store kept in memory would lose the whole run's progress without the player noticing.
std::optional<std::string> usableDataDir(const CommonFlags& f, std::ostream& err) {
  std::string dir = eng::resolveDataDir(f.dataDir);
  std::error_code ec;
  const char* problem = nullptr;
  if (!std::filesystem::is_directory(dir, ec))
    problem = std::filesystem::exists(dir, ec) ? "it is not a folder" : "it cannot be made";
  else if (::access(dir.c_str(), R_OK | W_OK | X_OK) != 0)
    problem = "it cannot be read and written";
  if (!problem) return dir;
  err << "waterpark: cannot use data folder " << dir << ": " << problem << "\n";
  return std::nullopt;
}

std::unique_ptr<eng::Store> playerStore(const CommonFlags& f, std::ostream& err) {
  if (f.fresh) return eng::Store::inMemory();
  auto dir = usableDataDir(f, err);
  if (!dir) return nullptr;
  return eng::Store::open(eng::storePathIn(*dir));
}

SessionOptions sessionOptions(const CommonFlags& f, std::function<void(eng::Engine&)> registerScenes) {
  return {f.fps, f.seed, std::move(registerScenes)};
}

}  // namespace app
