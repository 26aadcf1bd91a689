/*
 * Joins the rows of the command groups into two lists, built on first use and kept from then on,
 * and finds a row by scanning them for its name. The lists hold pointers, not copies, so the rows
 * behind each group's span must stay in place as long as the lists are used.
 */
#include "command_table.h"

#include <string>

namespace app {
namespace {

template <class Row>
void append(std::vector<const Row*>& out, std::span<const Row> rows) {
  for (const Row& r : rows) out.push_back(&r);
}

}  // namespace

const std::vector<const Command*>& allCommands() {
  static const std::vector<const Command*> all = [] {
    std::vector<const Command*> v;
    append(v, coreCommands());
    append(v, pointerCommands());
    append(v, inspectCommands());
    append(v, httpCommands());
    append(v, checkCommands());
    append(v, inputCommands());
    append(v, pictureCommands());
    append(v, adsCommands());
    return v;
  }();
  return all;
}

const std::vector<const Expectation*>& allExpectations() {
  static const std::vector<const Expectation*> all = [] {
    std::vector<const Expectation*> v;
    append(v, coreExpectations());
    append(v, inspectExpectations());
    append(v, httpExpectations());
    append(v, checkExpectations());
    append(v, pictureExpectations());
    append(v, adsExpectations());
    return v;
  }();
  return all;
}

const Command* findCommand(std::string_view name) {
  // The first row with the name wins, so a row added later under the same name would not be found.
  for (const Command* c : allCommands())
    if (c->name == name) return c;
  return nullptr;
}

const Expectation* findExpectation(std::string_view name) {
  for (const Expectation* e : allExpectations())
    if (e->name == name) return e;
  return nullptr;
}

}  // namespace app
