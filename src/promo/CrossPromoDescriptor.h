#pragma once
// The parsed list of the publisher's other apps, as the server's descriptor gives it.
#include <string>
#include <vector>

struct AppItem {
  std::string AppTitle;  // kept, not shown
  std::string IconUrl;
  std::string Id;  // the app's package id in the store
  void Print() const;
};

struct CrossPromoDescriptor {
  int Version = 0;    // only a strictly higher version replaces the cached list
  int AppsCount = 0;  // elements of the list; an app's index names its icon file
  std::vector<AppItem> Items;
  void Print() const;
};
