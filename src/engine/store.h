#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

// The persistent key/value store: every value written is committed to disk before the setter
// returns, and reads are served from memory.
//
// Each key holds one value of one type. Reading a key as a type other than the one it holds
// gives the caller's default, as if it were absent: an int is never silently turned into a float
// or a string, so a typo in a reader's type shows up as the default instead of as a
// plausible-looking wrong number. Nothing the file held is destroyed for being of the wrong
// type: a row that cannot be read as its type (an int out of 32-bit range, say) is moved at open,
// and a value replaced by a write of another type is copied first, to the table "kv_set_aside"
// of the same file, with the time it was set aside; an error line says so.
//
// A write that cannot be saved keeps its value in memory for the rest of the run, logs an error
// line and counts in failedWrites(), so the program can end the run with a failure.
class Store {
 public:
  // Opens (creating if needed) the store file at `path`. A file that cannot be opened or read
  // (not a database, corrupt, unreadable) is moved aside to "<path>.corrupt-<N>" (never deleted,
  // N the first free number), an error line naming where it went is logged via the error sink,
  // and a fresh store is used. Should even that fail, the store keeps its values in memory only.
  // A file that reads but refuses a write (read-only, or a format this SQLite may only read)
  // keeps its values readable in memory; unwritable() says why.
  static std::unique_ptr<Store> open(const std::string& path);
  // Keeps nothing on disk; path() is empty.
  static std::unique_ptr<Store> inMemory();

  int getInt(const std::string& key, int def = 0);
  float getFloat(const std::string& key, float def = 0.0f);
  std::string getString(const std::string& key, const std::string& def = "");
  void setInt(const std::string& key, int value);
  void setFloat(const std::string& key, float value);
  void setString(const std::string& key, const std::string& value);
  bool has(const std::string& key);

  struct Entry {
    std::string key;
    std::string type;   // "int", "float" or "string"
    std::string value;  // as text; floats in their shortest form that reads back exactly
  };
  std::vector<Entry> all();  // sorted by key

  // The file asked for at open(), even when the store fell back to memory; empty for inMemory().
  const std::string& path() const;
  // Why writes to path() cannot reach the file (it cannot be made, opened or written), or empty
  // when they can; always empty for inMemory().
  const std::string& unwritable() const { return unwritable_; }
  // Writes since open that were not saved (each also logged as an error line).
  int failedWrites() const { return failedWrites_; }

  // Commits every write made while it lives, on this store, as one: after a crash the file holds
  // all of them or none. Writes are visible to reads at once, as always, and reach the file in
  // the order they were made. Batches nest; the outermost one commits when it ends.
  class Batch {
   public:
    explicit Batch(Store& s);
    Batch();  // on the current store()
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    Store& store_;
  };

  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;
  ~Store();

 private:
  using Value = std::variant<int, float, std::string>;

  struct Pending {  // a write of the open batch, for the error line and the commit trace
    std::string key, type, text;
  };

  Store() = default;
  int attach(const std::string& path, std::string& error);
  bool proveWritable(const std::vector<Pending>& unreadable, std::string& error);
  void closeDb();
  void write(const std::string& key, Value value);
  bool setAside(const std::string& key, const std::string& type, const std::string& text);
  void beginBatch();
  void endBatch();
  void failBatch(const std::string& why);

  std::string path_;
  std::string unwritable_;
  int failedWrites_ = 0;
  sqlite3* db_ = nullptr;                         // null for an in-memory store
  sqlite3_stmt* upsert_ = nullptr;                // kept prepared: a write is one bind, one step
  sqlite3_stmt* aside_ = nullptr;                 // copies a row into kv_set_aside
  std::unordered_map<std::string, Value> cache_;  // every stored row, so reads never touch SQLite
  int batchDepth_ = 0;
  bool inTransaction_ = false;
  bool batchFailed_ = false;
  std::string batchError_;
  std::vector<Pending> batch_;
};

// Where store errors go; the engine's log sets this at start-up. Default: std::cerr with prefix
// "error: ". An empty function restores the default.
void setStoreErrorSink(std::function<void(const std::string&)> sink);
// Sends one error line to the current sink; the data-folder lookup reports through it too.
void logStoreError(const std::string& line);

// The current store used by game code. Defaults to an in-memory store when none was installed.
Store& store();
void installStore(std::unique_ptr<Store> s);  // replaces the current one

}  // namespace eng
