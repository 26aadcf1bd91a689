#pragma once
// Holds a ticket box's price label for the scene; it has no behaviour of its own.
#include "engine/behaviour.h"
#include "engine/inspect.h"
#include "engine/ui.h"

class ticketBoxScript : public eng::Behaviour {
 public:
  eng::Handle<eng::Label> priceText;

  void whenEnabled() override {}

  void inspect(eng::Inspector& in) const override { in.field("priceText", priceText); }
};
