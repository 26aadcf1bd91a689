#pragma once
// Class-wide (static) fields of the game keep their values for the whole run of one engine,
// scene loads included. A new engine is a new run: it gives every registered field back the
// value it was defined with, so a second engine in one process (each test makes one) begins
// as a fresh process would.
//
// A class registers its fields in the file that defines them, right after the definitions,
// so the values kept are the defined ones:
//   int Wallet::count = 0;
//   const eng::ClassWide wallet{Wallet::count};
#include <functional>
#include <utility>

namespace eng {

class ClassWide {
 public:
  template <class... T>
  explicit ClassWide(T&... fields) {
    (keep(fields), ...);
  }
  // Every registered field of the process back to its kept value; the engine calls this
  // when it is made.
  static void restoreAll();

 private:
  template <class T>
  static void keep(T& field) {
    add([&field, kept = field] { field = kept; });
  }
  static void add(std::function<void()> restore);
};

}  // namespace eng
