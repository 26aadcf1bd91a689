#pragma once
// What a component publishes through its inspect(), collected for scripts and `dump`, and the
// one way the program writes numbers, vectors and values.
#include <string>
#include <string_view>
#include <vector>

#include "engine/inspect.h"

namespace app {

struct FieldValue {
  enum Kind { Bool, Int, Real, Text, Vector, Reference } kind = Int;
  std::string name;
  bool b = false;
  long long i = 0;
  double d = 0;
  std::string text;  // Text, and the object's name of a Reference ("" when unset)
  eng::Vec3 v;
};

class FieldList final : public eng::Inspector {
 public:
  using eng::Inspector::field;
  void field(std::string_view name, bool v) override;
  void field(std::string_view name, long long v) override;
  void field(std::string_view name, double v) override;
  void field(std::string_view name, std::string_view v) override;
  void field(std::string_view name, eng::Vec3 v) override;
  void reference(std::string_view name, const eng::Object* o) override;

  const std::vector<FieldValue>& fields() const { return fields_; }
  const FieldValue* find(std::string_view name) const;
  std::vector<std::string> names() const;

 private:
  FieldValue& add(std::string_view name, FieldValue::Kind kind);
  std::vector<FieldValue> fields_;
};

// The fields a component publishes.
FieldList fieldsOf(const eng::Component& c);

// Numbers as the program prints them: at most four decimals, no trailing zeros, no "-0".
std::string number(double v);
// "(x, y, z)".
std::string vector(eng::Vec3 v);
// A field's value as dump and failure messages show it: true, 12, 0.5, "text", (1, 2, 3), a
// referenced object's name or none.
std::string shown(const FieldValue& f);

// Text made safe to echo: control characters escaped (\n, \t, \x1b, ...) and cut after `limit`
// bytes with "..." so a script line can neither flood nor drive the terminal.
std::string printable(std::string_view text, size_t limit = 200);

}  // namespace app
