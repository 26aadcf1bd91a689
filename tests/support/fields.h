/*
 * Takes a snapshot of a component's published values and hands them back by name. The constructor
 * passes itself to the component's inspect(), whose callbacks sort the values into three maps, and
 * the lookups read those maps alone. A later change in the component is not seen, so make a new
 * Fields after it.
 */
#pragma once
// Reads what a component publishes through the inspection hook: numbers (bools as 0 and 1),
// texts and vectors by field name.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/inspect.h"
#include "engine/object.h"

namespace testing_support {

class Fields : public eng::Inspector {
 public:
  explicit Fields(const eng::Component& c) { c.inspect(*this); }
  double operator[](const std::string& name) const { return find(numbers, name); }
  std::string text(const std::string& name) const { return find(texts, name); }
  eng::Vec3 vec(const std::string& name) const { return find(vectors, name); }

  void field(std::string_view n, bool v) override { numbers[std::string(n)] = v; }
  // Whole numbers beyond 2 to the 53rd lose digits as a double.
  void field(std::string_view n, long long v) override { numbers[std::string(n)] = static_cast<double>(v); }
  void field(std::string_view n, double v) override { numbers[std::string(n)] = v; }
  void field(std::string_view n, std::string_view v) override { texts[std::string(n)] = std::string(v); }
  void field(std::string_view n, eng::Vec3 v) override { vectors[std::string(n)] = v; }
  // Keeps the object's name, to be read with text().
  void reference(std::string_view n, const eng::Object* o) override {
    texts[std::string(n)] = o ? o->name : std::string("none");
  }
  using eng::Inspector::field;

 private:
  // A missing name fails the test but does not stop it: the caller gets a default value.
  template <class M>
  static typename M::mapped_type find(const M& m, const std::string& name) {
    auto it = m.find(name);
    EXPECT_NE(it, m.end()) << "no published field " << name;
    return it == m.end() ? typename M::mapped_type{} : it->second;
  }
  std::map<std::string, double> numbers;
  std::map<std::string, std::string> texts;
  std::map<std::string, eng::Vec3> vectors;
};

}  // namespace testing_support
