#pragma once
// HTTP transfers on the real network. They live in a module of their own (built beside the
// program and opened on first live use) because libcurl drags some thirty libraries into the
// process, and loading them took most of an offline run's start; an offline run never opens
// the module, so it never pays for them.
//
// The module and the engine are built together from this one header, so the interface is plain
// C++ and the module's entry point carries a version in its name.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace eng::live {

struct Request {
  std::string url;
  size_t maxBytes = 0;  // a longer answer ends the transfer as TooLarge
  long connectTimeoutMs = 0;
  long totalTimeoutMs = 0;
  int maxRedirects = 0;
  std::string userAgent;  // none sent when empty
};

struct Result {
  enum class Kind { Ok, TooLarge, TooManyRedirects, Failed };
  Kind kind = Kind::Failed;
  long status = 0;    // the HTTP status, when the transfer came through
  std::string body;   // when Ok
  std::string error;  // libcurl's own words, when not Ok
};

// A set of running transfers, moved on without blocking (libcurl's multi interface).
class Transfers {
 public:
  virtual ~Transfers() = default;  // stops whatever is still running
  // False when libcurl could not start it.
  virtual bool start(uint64_t id, const Request& request) = 0;
  // Moves every transfer on; returns those that ended, in the order they ended.
  virtual std::vector<std::pair<uint64_t, Result>> advance() = 0;
  // Waits at most `ms` of wall-clock time for any transfer to make progress.
  virtual void wait(int ms) = 0;
};

// A fresh set of transfers; null, with `problem` saying why, when the module cannot be opened or
// libcurl cannot be set up.
std::unique_ptr<Transfers> openTransfers(std::string& problem);

}  // namespace eng::live

// The module's entry point: a new set of transfers, or null when libcurl cannot be set up.
extern "C" eng::live::Transfers* waterpark_live_transfers_v1();
