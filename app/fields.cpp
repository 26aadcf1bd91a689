/*
 * Collects the values a component reports as typed records and writes such values as text.
 * fieldsOf passes a FieldList to the component's inspect(), and each field or reference call it
 * makes appends one record through add, in call order. shown then picks the wording by the
 * record's kind, leaning on number, vector and printable.
 */
#include "fields.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/object.h"

namespace app {

// The reference points into fields_ and the next add may move the records, so callers fill in the
// value at once.
FieldValue& FieldList::add(std::string_view name, FieldValue::Kind kind) {
  FieldValue& f = fields_.emplace_back();
  f.name = name;
  f.kind = kind;
  return f;
}

void FieldList::field(std::string_view name, bool v) { add(name, FieldValue::Bool).b = v; }
void FieldList::field(std::string_view name, long long v) { add(name, FieldValue::Int).i = v; }
void FieldList::field(std::string_view name, double v) { add(name, FieldValue::Real).d = v; }
void FieldList::field(std::string_view name, std::string_view v) { add(name, FieldValue::Text).text = v; }
void FieldList::field(std::string_view name, eng::Vec3 v) { add(name, FieldValue::Vector).v = v; }
// Keeps only the name, so the record can outlive the object.
void FieldList::reference(std::string_view name, const eng::Object* o) {
  add(name, FieldValue::Reference).text = o ? o->name : "";
}

// With duplicate names the first record wins. The pointer lasts until the list next grows.
const FieldValue* FieldList::find(std::string_view name) const {
  for (const FieldValue& f : fields_)
    if (f.name == name) return &f;
  return nullptr;
}

std::vector<std::string> FieldList::names() const {
  std::vector<std::string> out;
  for (const FieldValue& f : fields_) out.push_back(f.name);
  return out;
}

FieldList fieldsOf(const eng::Component& c) {
  FieldList list;
  c.inspect(list);
  return list;
}

std::string number(double v) {
  if (!std::isfinite(v)) return std::isnan(v) ? "nan" : (v > 0 ? "inf" : "-inf");
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.4f", v);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  // "%.4f" wrote a point, which stopped the zero trimming: 100 went from "100.0000" to "100." and
  // ends as "100".
  if (!s.empty() && s.back() == '.') s.pop_back();
  // A tiny negative rounds to "-0.0000", which trims to "-0".
  if (s == "-0") s = "0";
  return s;
}

std::string vector(eng::Vec3 v) { return "(" + number(v.x) + ", " + number(v.y) + ", " + number(v.z) + ")"; }

std::string shown(const FieldValue& f) {
  switch (f.kind) {
    case FieldValue::Bool: return f.b ? "true" : "false";
    case FieldValue::Int: return std::to_string(f.i);
    case FieldValue::Real: return number(f.d);
    case FieldValue::Text: return "\"" + printable(f.text) + "\"";
    case FieldValue::Vector: return vector(f.v);
    case FieldValue::Reference: return f.text.empty() ? "none" : printable(f.text);
  }
  return "";
}

std::string printable(std::string_view text, size_t limit) {
  std::string out;
  size_t end = std::min(text.size(), limit);
  // Cut between characters, never inside one.
  while (end > 0 && end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  size_t i = 0;
  for (; i < end; ++i) {
    // Unsigned, or bytes from 0x80 up could be negative, pass the test below 0x20 and break UTF-8
    // text into escapes.
    unsigned char c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7f) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\x%02x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  if (i < text.size()) out += "...";
  return out;
}

}  // namespace app
