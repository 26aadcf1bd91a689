#pragma once
// The AppLovin listener: starts the client and turns its event texts into game actions
// (the reward, the game's sound around an ad, reloads with a retry budget). Its object
// survives scene loads, and its name is the listener name the client delivers events to.
#include <string>

#include "engine/behaviour.h"

class Lovin_Kestrix : public eng::Behaviour {
 public:
  static std::string sdkKey;

  Lovin_Kestrix();

  std::string ActiveSceneName;  // the active scene when the last event arrived
  int MenuSceneName = 1;        // build index of the menu scene
  int count = 0;                // reloads after "LOADFAILED" since the last event seen in the menu

  void whenStarted() override;
  void onAppLovinEventReceived(const std::string& ev);

  void inspect(eng::Inspector& in) const override;
};
