#include "platform/run_folders.h"

#include <pthread.h>
#include <signal.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace eng {

namespace {

// A run stopped by SIGTERM, SIGINT, SIGHUP or SIGPIPE still removes its folder. Removing a tree
// is no work for a signal handler, so the first three are blocked from the first run folder on
// (threads made later inherit that) and one thread of the program waits for them; it removes the
// folders of the run, then lets the signal end the process as it would have. A broken pipe is
// raised in the thread that wrote, so its handler only hands it on to the waiting thread. A
// signal the process was started ignoring (nohup's SIGHUP) is left ignored.
struct StopSignalWatch {
  std::mutex lock;
  std::vector<std::string> folders;
  sigset_t signals{};
};

pthread_t gWatcher;

extern "C" void handOnBrokenPipe(int) { ::pthread_kill(gWatcher, SIGPIPE); }

bool ignoredAtStart(int sig) {
  struct sigaction now {};
  return ::sigaction(sig, nullptr, &now) == 0 && now.sa_handler == SIG_IGN;
}

StopSignalWatch& stopSignalWatch() {
  // Never destroyed: the waiting thread may still look at it while the program ends.
  static StopSignalWatch* watch = [] {
    auto* w = new StopSignalWatch;
    sigemptyset(&w->signals);
    for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGPIPE})
      if (!ignoredAtStart(sig)) sigaddset(&w->signals, sig);
    // The waiting thread is made with all four blocked, so that a broken pipe handed to it
    // waits for its sigwait; the other threads keep SIGPIPE open to its handler.
    pthread_sigmask(SIG_BLOCK, &w->signals, nullptr);
    std::thread waiting([w] {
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
    });
    gWatcher = waiting.native_handle();
    waiting.detach();
    if (sigismember(&w->signals, SIGPIPE)) {
      sigset_t pipe;
      sigemptyset(&pipe);
      sigaddset(&pipe, SIGPIPE);
      pthread_sigmask(SIG_UNBLOCK, &pipe, nullptr);
      struct sigaction hand {};
      hand.sa_handler = handOnBrokenPipe;
      hand.sa_flags = SA_RESTART;
      sigemptyset(&hand.sa_mask);
      ::sigaction(SIGPIPE, &hand, nullptr);
    }
    return w;
  }();
  return *watch;
}

}  // namespace

std::string makeRemovedWhenStopped(std::string pattern) {
  // The signals are taken by the waiting thread before the folder is made, and the folder is
  // listed under the lock that thread takes before it removes what is listed.
  StopSignalWatch& watch = stopSignalWatch();
  std::lock_guard<std::mutex> hold(watch.lock);
  if (!::mkdtemp(pattern.data())) return "";
  watch.folders.push_back(pattern);
  return pattern;
}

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
