#include "platform/run_folders.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace eng {

namespace {

// A run stopped by SIGTERM, SIGINT or SIGHUP still removes its folder. Removing a tree is no work
// for a signal handler, so the three signals are blocked from the first run folder on (threads
// made later inherit that) and one thread of the program waits for them; it removes the folders
// of the run, then lets the signal end the process as it would have.
struct StopSignalWatch {
  std::mutex lock;
  std::vector<std::string> folders;
  sigset_t signals{};
};

StopSignalWatch& stopSignalWatch() {
  // Never destroyed: the waiting thread may still look at it while the program ends.
  static StopSignalWatch* watch = [] {
    auto* w = new StopSignalWatch;
    sigemptyset(&w->signals);
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&w->signals, sig);
    pthread_sigmask(SIG_BLOCK, &w->signals, nullptr);
    std::thread([w] {
      int sig = 0;
      while (sigwait(&w->signals, &sig) != 0) {
      }
      {
        std::lock_guard<std::mutex> hold(w->lock);
        std::error_code ec;
        for (const std::string& f : w->folders) std::filesystem::remove_all(f, ec);
      }
      ::signal(sig, SIG_DFL);
      sigset_t one;
      sigemptyset(&one);
      sigaddset(&one, sig);
      pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
      ::raise(sig);
    }).detach();
    return w;
  }();
  return *watch;
}

}  // namespace

void removeWhenStopped(const std::string& folder) {
  StopSignalWatch& watch = stopSignalWatch();
  std::lock_guard<std::mutex> hold(watch.lock);
  watch.folders.push_back(folder);
}

void removeNow(const std::string& folder) {
  StopSignalWatch& watch = stopSignalWatch();
  std::lock_guard<std::mutex> hold(watch.lock);
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  std::erase(watch.folders, folder);
}

}  // namespace eng
