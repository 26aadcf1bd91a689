/*
 * Runs the game world: it owns the objects, wakes behaviours and puts them to sleep, resumes
 * sequences and timed calls, and swaps scenes. step() drives it in a fixed order: starts, physics,
 * frame events, timers and sequences, IK, after-frame events, end of frame, destructions, then a
 * pending scene load. Destroying, starting and loadScene only queue their work for those points,
 * so pointers stay good while events run. Lists that can change during a walk are read by index,
 * emptied by swapping or patched with null holes. While building_ is set, wake events are held
 * back.
 */
#include "engine/engine.h"

#include <algorithm>
#include <cmath>

#include "engine/class_wide.h"
#include "engine/engine_hooks.h"
#include "engine/log.h"
#include "engine/render.h"

namespace eng {

// The engine's record of a running sequence.
struct SeqState {
  // Emptied when the coroutine frame is destroyed; from then on `finished` is set and the entry
  // waits for runEndOfFrame to sweep it out.
  Sequence::Handle h;
  const Behaviour* owner = nullptr;
  std::shared_ptr<SeqShared> shared;
  WaitKind kind = WaitKind::None;
  double resumeAt = 0;
  // The frame and the pass in which it last parked. Timed waits compare the frame; the loops over
  // sequences compare the pass, so one that parks again during a pass is not picked up a second
  // time by the same loop.
  uint64_t parkedFrame = 0;
  uint64_t parkedPass = 0;
  std::shared_ptr<SeqShared> waitFor;
  bool running = false;
  // Set when the sequence is stopped from within its own running code; resume() then ends it at
  // its next wait. One stopped while parked is ended directly and marked in `shared` instead.
  bool cancelled = false;
  bool finished = false;
};

namespace {
Engine* gCurrent = nullptr;
uint64_t gPass = 0;  // numbers the passes that resume sequences
constexpr int kMaxPhysicsStepsPerFrame = 8;
}  // namespace

namespace registry {
void adoptNext(uint32_t slot);
std::pair<uint32_t, uint32_t> reserve();
}  // namespace registry

// Engines can nest: previous_ keeps the one that was current and the destructor puts it back, so
// they must end in the reverse order of their making. The class-wide fields are reset for the
// whole process, an outer engine included.
Engine::Engine() : previous_(gCurrent) {
  ClassWide::restoreAll();
  gCurrent = this;
  for (auto& l : lists_) l.items.reserve(256);
  sequences_.reserve(64);
  timers_.reserve(64);
}

Engine::~Engine() {
  // Coroutine frames go first: their locals may refer to objects.
  for (auto& st : sequences_)
    if (!st->finished && st->h) st->h.destroy();
  sequences_.clear();
  // This engine stays the current one until its objects, templates and services are gone, so
  // current() still answers in their destructors.
  objects_.clear();
  templates_.clear();
  services_.clear();
  gCurrent = previous_;
}

Engine& Engine::current() {
  if (!gCurrent) throw std::logic_error("no engine is running");
  return *gCurrent;
}

bool Engine::exists() { return gCurrent != nullptr; }

// ---------------------------------------------------------------- objects

Object& Engine::makeObject(const std::string& name, Object* parent, bool isTemplate) {
  // The pool owns the object, while parent and child know each other by plain pointers. The object
  // has its own allocation, so those pointers and `ref` hold when the pool grows.
  std::unique_ptr<Object> o(new Object(*this, name, isTemplate));
  Object& ref = *o;
  (isTemplate ? templates_ : objects_).push_back(std::move(o));
  if (parent) {
    ref.parent_ = parent;
    parent->children_.push_back(&ref);
    ref.refreshActivity();
  }
  return ref;
}

Object& Engine::create(const std::string& name, Object* parent) {
  // What is made below a template becomes a template too, so its behaviours are not woken and it
  // lands in the template pool.
  if (parent && parent->isTemplate()) return makeObject(name, parent, true);
  return makeObject(name, parent, false);
}

Object& Engine::createTemplate(const std::string& name, Object* parent) { return makeObject(name, parent, true); }

Object& Engine::copyTree(const Object& original, Object* parent, RemapTable& map,
                         std::vector<std::pair<const Object*, Object*>>& pairs) {
  // The copy is an ordinary object even when the original is a template.
  Object& o = makeObject(original.name, parent, false);
  o.tag = original.tag;
  o.layer = original.layer;
  o.active_ = original.active_;
  o.refreshActivity();
  o.localPosition = original.localPosition;
  o.localRotation = original.localRotation;
  o.localScale = original.localScale;
  // Notes which slot and generation stand in for the original's, for the handles that copy()
  // remaps once the whole tree exists.
  map.slots[original.slot()] = {o.slot(), o.generation()};
  pairs.push_back({&original, &o});
  for (const Object* c : original.children_)
    if (!c->doomed()) copyTree(*c, &o, map, pairs);
  return o;
}

// Works in three walks: the object tree first, then a reserved slot for each component, then the
// components themselves. A handle from an early component to a later one can be remapped only
// because the later one's slot is already known.
Object& Engine::copy(const Object& original) {
  RemapTable map;
  std::vector<std::pair<const Object*, Object*>> pairs;
  Object& root = copyTree(original, nullptr, map, pairs);
  root.name = original.name + "(Clone)";
  // Components get their slots first, so handles between components of the copy can be remapped.
  std::vector<uint32_t> reserved;
  for (auto& [from, to] : pairs)
    for (auto& c : from->components_) {
      if (c->doomed()) continue;
      auto s = registry::reserve();
      map.slots[c->slot()] = s;
      reserved.push_back(s.first);
    }
  // The map is in force only while the cloners run, and the one before it is put back afterwards,
  // so a copy made inside another leaves the outer map in place.
  const RemapTable* saved = EngineHooks::followRemap(&map);
  size_t k = 0;
  for (auto& [from, to] : pairs)
    for (auto& c : from->components_) {
      if (c->doomed()) continue;
      // Slots are taken in the order they were reserved, so this walk must skip exactly the
      // components the first one skipped; a difference would give every later component a wrong
      // slot.
      registry::adoptNext(reserved[k++]);
      std::unique_ptr<Component> dup = c->cloner_(*c);
      dup->owner_ = to;
      to->components_.push_back(std::move(dup));
    }
  EngineHooks::followRemap(saved);
  // During a scene build nothing is woken here; performLoad wakes the whole scene at its end.
  if (!building_ && root.activeInHierarchy()) wake(root);
  return root;
}

Object& Engine::copy(const Object& original, Vec3 position, Quat rotation) {
  // Placed before any of the copy's events run, as if it had been made there.
  bool saved = building_;
  building_ = true;
  Object& o = copy(original);
  // Put back rather than cleared: within a scene build it was already set, and the copy then has
  // to wait for the end of the build like everything else.
  building_ = saved;
  o.localPosition = position;
  o.localRotation = rotation.normalized();
  if (!building_ && o.activeInHierarchy()) wake(o);
  return o;
}

// Marks the whole tree at once, though destroy() queues only its top, so an object further down
// also answers doomed() from this moment on.
static void markTree(Object& o) {
  EngineHooks::markDoomed(o);
  for (Object* c : o.children()) markTree(*c);
}

// Only asks for the end: the object stays in memory, and its disable and destroy events wait,
// until flushDestructions.
void Engine::destroy(Object& o) {
  // Below a doomed object it goes anyway, with its ancestor; asking again must not queue it
  // a second time, or it would be freed twice.
  for (const Object* a = &o; a; a = a->parent())
    if (a->doomed()) return;
  markTree(o);
  doomedObjects_.push_back(&o);
}

void Engine::destroy(Component& c) {
  for (const Object* a = &c.object(); a; a = a->parent())
    if (a->doomed()) return;  // goes with its object
  if (c.doomed()) return;
  EngineHooks::markDoomed(c);
  doomedComponents_.push_back(&c);
}

// The mark goes on the root because performLoad looks at roots only; the whole tree around `o` is
// therefore kept.
void Engine::keepAcrossLoads(Object& o) { o.root()->survivesLoads_ = true; }

Object* Engine::find(std::string_view name) const {
  for (auto& o : objects_)
    if (o->name == name && o->activeInHierarchy()) return o.get();
  return nullptr;
}

// ---------------------------------------------------------------- lifecycle

void Engine::objectActivityChanged(Object& o, bool wasActiveInHierarchy) {
  // Templates get no events, and objects under construction get theirs when the build ends.
  if (o.isTemplate() || building_) return;
  bool now = o.activeInHierarchy();
  if (now == wasActiveInHierarchy) return;
  if (now)
    wake(o);
  else
    sleep(o);
}

void Engine::wake(Object& o) {
  // The size is read afresh each time, as an event may add components. One added that way has
  // already been through componentAdded, and created_ and live_ keep it from being created or
  // enabled twice.
  for (size_t i = 0; i < o.components_.size(); ++i) {
    // A creation step may switch its object off: the rest waits for the next activation.
    if (!o.activeInHierarchy()) return;
    auto* b = dynamic_cast<Behaviour*>(o.components_[i].get());
    if (!b || b->doomed()) continue;
    // Creation happens once in a behaviour's life, even if it is switched off; enabling happens at
    // each activation. The flag is set before the event so that a nested wake cannot create it
    // again.
    if (!b->created_) {
      b->created_ = true;
      guarded(*b, "whenCreated", [&] { b->whenCreated(); });
    }
    if (b->enabled() && !b->live_ && o.activeInHierarchy()) behaviourLive(*b, true);
  }
  // The children as they were when the walk reached them: a creation or enable event below may
  // move a child out (or in). One that left is woken only if where it went is active; one that
  // came in is woken by its own move.
  const size_t base = walk_.size();
  // walk_ is one stack shared by nested wakes and sleeps: each call appends its children above its
  // own base and cuts back to it on leaving. Reading by index matters, since a nested call may
  // grow the vector and move its storage.
  walk_.insert(walk_.end(), o.children_.begin(), o.children_.end());
  const size_t end = walk_.size();
  for (size_t i = base; i < end; ++i) {
    Object* c = walk_[i];
    if (c->activeInHierarchy()) wake(*c);
  }
  walk_.resize(base);
}

void Engine::sleep(Object& o) {
  for (size_t i = 0; i < o.components_.size(); ++i) {
    auto* b = dynamic_cast<Behaviour*>(o.components_[i].get());
    if (!b) continue;
    // Stopped even for a behaviour that is switched off: disabling a component alone leaves its
    // sequences running, but an object going inactive ends them.
    stopSequences(*b);
    if (b->live_) behaviourLive(*b, false);
  }
  // As in wake(), the children as they were: one that a disable event moved out sleeps only if
  // where it went is inactive (an active place keeps it awake).
  const size_t base = walk_.size();
  walk_.insert(walk_.end(), o.children_.begin(), o.children_.end());
  const size_t end = walk_.size();
  for (size_t i = base; i < end; ++i) {
    Object* c = walk_[i];
    // A child still here is judged by its own switch, because sleep also runs on doomed objects
    // that still count as active. A child whose own switch is off was asleep already.
    if (c->parent_ == &o ? c->activeSelf() : !c->activeInHierarchy()) sleep(*c);
  }
  walk_.resize(base);
}

// Sets live_ before the event, so an event that switches its behaviour off again is noticed. A
// behaviour that has not started goes to the start queue and joins the event lists only after
// whenStarted; a started one joins at once. On the way out it leaves the lists before whenDisabled
// runs.
void Engine::behaviourLive(Behaviour& b, bool live) {
  b.live_ = live;
  if (live) {
    guarded(b, "whenEnabled", [&] { b.whenEnabled(); });
    if (!b.live_) return;
    if (!b.started_) {
      // Switched off and on again before its start, a behaviour must not stand in the queue twice.
      if (!b.startQueued_) {
        b.startQueued_ = true;
        startQueue_.push_back(&b);
      }
    } else {
      addToLists(b);
    }
  } else {
    removeFromLists(b);
    guarded(b, "whenDisabled", [&] { b.whenDisabled(); });
  }
}

void Engine::componentEnabledChanged(Behaviour& b) {
  // A behaviour not yet created needs nothing here: wake() reads its switch when it gets there.
  if (building_ || !b.created_ || b.doomed()) return;
  bool shouldLive = b.enabled() && b.object().activeInHierarchy();
  if (shouldLive != b.live_) behaviourLive(b, shouldLive);
}

void Engine::componentAdded(Component& c) {
  Object& o = c.object();
  if (o.isTemplate() || building_ || !o.activeInHierarchy()) return;
  auto* b = dynamic_cast<Behaviour*>(&c);
  if (!b) return;
  b->created_ = true;
  guarded(*b, "whenCreated", [&] { b->whenCreated(); });
  if (b->enabled() && !b->live_ && o.activeInHierarchy()) behaviourLive(*b, true);
}

// Puts the behaviour only into the lists of events it has a bit for, so the others cost nothing
// per frame. A listIndex_ of -1 means not in that list, which makes a repeated call harmless.
void Engine::addToLists(Behaviour& b) {
  for (int i = 0; i < kEventLists; ++i)
    if ((b.events_ & eventBit(static_cast<Event>(i))) && b.listIndex_[i] < 0) {
      b.listIndex_[i] = static_cast<int32_t>(lists_[i].items.size());
      lists_[i].items.push_back(&b);
    }
}

void Engine::removeFromLists(Behaviour& b) {
  for (int i = 0; i < kEventLists; ++i)
    if (b.listIndex_[i] >= 0) {
      // Leaves a hole instead of erasing, because runList may be walking this very list and the
      // other behaviours' indexes must stay true.
      lists_[i].items[static_cast<size_t>(b.listIndex_[i])] = nullptr;
      lists_[i].holes = true;
      b.listIndex_[i] = -1;
    }
}

// Closes the holes without changing the order and corrects the stored indexes: of A, null, C, the
// last moves from index 2 to 1. It may only run between passes.
void Engine::compact(EventList& l, int which) {
  size_t w = 0;
  for (size_t r = 0; r < l.items.size(); ++r)
    if (Behaviour* b = l.items[r]) {
      b->listIndex_[which] = static_cast<int32_t>(w);
      l.items[w++] = b;
    }
  l.items.resize(w);
  l.holes = false;
}

void Engine::reportFailure(const Component& b, const char* event, const char* what) {
  log::platformError(b.typeName() + "." + event + " failed: " + what);
}

void Engine::deliverZone(Object& receiver, Object& other, bool entered) {
  if (receiver.doomed() || !receiver.activeInHierarchy()) return;
  for (size_t i = 0; i < receiver.components_.size(); ++i) {
    auto* b = dynamic_cast<Behaviour*>(receiver.components_[i].get());
    // Asks for created_, not live_, so a behaviour that is switched off still hears of zones.
    if (!b || !b->created_ || b->doomed() || !(b->events_ & eventBit(Event::Zone))) continue;
    if (entered)
      guarded(*b, "zoneEntered", [&] { b->zoneEntered(other); });
    else
      guarded(*b, "zoneLeft", [&] { b->zoneLeft(other); });
  }
}

// ---------------------------------------------------------------- sequences and calls

SequenceRef Engine::startSequence(Behaviour& owner, Sequence s) {
  // From here the coroutine frame belongs to the engine, which has to destroy it on every path.
  Sequence::Handle h = s.release();
  if (!h) return {};
  // A behaviour on its way out (its disable and destroy events run after its sequences were
  // stopped) must not start one that would outlive it.
  bool doomed = owner.doomed();
  for (const Object* a = &owner.object(); a && !doomed; a = a->parent()) doomed = a->doomed();
  if (doomed || !owner.object().activeInHierarchy()) {
    log::platformError(owner.typeName() + (doomed ? ": a sequence cannot start while it is being destroyed"
                                                  : ": a sequence cannot start while its object is inactive"));
    // The shared state is held before the frame and its promise are destroyed. The caller gets a
    // reference already marked cancelled, so a sequence waiting on it is not stuck.
    auto shared = h.promise().shared;
    shared->cancelled = true;
    h.destroy();
    return SequenceRef(shared);
  }
  auto st = std::make_unique<SeqState>();
  st->h = h;
  st->owner = &owner;
  st->shared = h.promise().shared;
  // The promise keeps a plain pointer to this record, which stays put because the vector holds it
  // through a unique_ptr.
  h.promise().state = st.get();
  SeqState* raw = st.get();
  sequences_.push_back(std::move(st));
  SequenceRef ref(raw->shared);
  // Runs at once, inside the caller's call, up to the first wait; a sequence without waits is over
  // when this returns.
  resume(raw);
  return ref;
}

// Runs the sequence to its next wait or its end, then clears up. A sequence that threw is reported
// and counts as done, so its waiters go on. Waiters of a cancelled one are not resumed here but by
// the next runTimersAndSequences.
void Engine::resume(SeqState* st) {
  st->kind = WaitKind::None;
  st->waitFor.reset();
  st->running = true;
  st->h.resume();
  st->running = false;
  auto& promise = st->h.promise();
  if (st->h.done() || st->cancelled) {
    if (promise.error && !st->cancelled) {
      try {
        std::rethrow_exception(promise.error);
      } catch (const std::exception& e) {
        reportFailure(*st->owner, "sequence", e.what());
      } catch (...) {
        reportFailure(*st->owner, "sequence", "unknown error");
      }
    }
    (st->cancelled ? st->shared->cancelled : st->shared->done) = true;
    // Comes after the error is reported, since the promise holding it dies with the frame.
    st->h.destroy();
    st->h = {};
    st->finished = true;
    if (st->shared->done) resumeWaitersOf(*st->shared);
  }
}

void Engine::resumeWaitersOf(const SeqShared& finished) {
  // A sequence waiting for another goes on in the same frame the other one ends.
  for (size_t i = 0; i < sequences_.size(); ++i) {
    SeqState* w = sequences_[i].get();
    if (!w->finished && !w->running && w->kind == WaitKind::Sequence && w->waitFor.get() == &finished) resume(w);
  }
}

void Engine::stopSequences(const Behaviour& owner) {
  for (auto& st : sequences_) {
    if (st->finished || st->owner != &owner) continue;
    // A running sequence is one whose own code led here, and destroying a coroutine frame that is
    // executing is undefined behaviour.
    if (st->running) {
      st->cancelled = true;  // ended as soon as it reaches its next wait
    } else {
      st->shared->cancelled = true;
      st->h.destroy();
      st->h = {};
      st->finished = true;
    }
  }
}

// Notes what a sequence waits for. Seconds count in scaled time: parked at 10 for 1.5, it is due
// at 11.5, and a time scale of 0 holds it, while a wait for the next frame goes on. A wait of zero
// or less becomes a wait for the next frame.
void Engine::park(SeqState* st, WaitKind kind, float seconds, std::shared_ptr<SeqShared> waitFor) {
  if (kind == WaitKind::Seconds && seconds <= 0) kind = WaitKind::NextFrame;
  st->kind = kind;
  st->parkedFrame = clock.frame;
  st->parkedPass = gPass;
  st->resumeAt = clock.scaledTime + seconds;
  st->waitFor = std::move(waitFor);
}

// A negative delay counts as zero. The frame is kept with the call so that even a zero delay runs
// in a later frame, not in this one.
void Engine::scheduleCall(Behaviour& b, const std::string& name, float seconds) {
  Timer t{Handle<Behaviour>(&b), name, clock.scaledTime + std::max(0.0f, seconds), clock.frame};
  // Kept in order of due time, and of asking among equal times, which is the order they run in.
  auto at = std::upper_bound(timers_.begin(), timers_.end(), t.due,
                             [](double due, const Timer& other) { return due < other.due; });
  timers_.insert(at, std::move(t));
}

// A call that is being run has already left timers_, so asked from inside that call this is false
// unless the same name was scheduled again.
bool Engine::hasPendingCall(const Behaviour& b, const std::string& name) const {
  for (const Timer& t : timers_)
    if (t.target.get() == &b && t.name == name) return true;
  return false;
}

std::optional<double> Engine::timeUntilCall(const Behaviour& b, const std::string& name) const {
  // Timers are kept in order of due time: the first match is the earliest.
  for (const Timer& t : timers_)
    if (t.target.get() == &b && t.name == name) return std::max(0.0, t.due - clock.scaledTime);
  // No such call is pending; a call that is overdue gives 0 instead.
  return std::nullopt;
}

namespace {
// A call on something whose destruction was asked for never runs, even within that frame.
Behaviour* liveTarget(const Handle<Behaviour>& h) {
  Behaviour* b = h.get();
  return b && !b->doomed() && !b->object().doomed() ? b : nullptr;
}
}  // namespace

void Engine::runTimersAndSequences() {
  if (!timers_.empty()) {
    // The ones scheduled by the calls below wait for a later frame.
    std::vector<Timer>& due = dueScratch_;
    due.clear();
    size_t kept = 0;
    for (size_t i = 0; i < timers_.size(); ++i) {
      Timer& t = timers_[i];
      if (!liveTarget(t.target)) continue;
      // kTimeEps absorbs the rounding of summed frame times, which could otherwise put a call off
      // by a whole frame.
      if (t.frame < clock.frame && clock.scaledTime + kTimeEps >= t.due) {
        due.push_back(std::move(t));
      } else {
        // Those that stay slide down in order, so timers_ remains sorted by due time. The test
        // avoids moving a timer onto itself.
        if (kept != i) timers_[kept] = std::move(t);
        ++kept;
      }
    }
    timers_.erase(timers_.begin() + static_cast<long>(kept), timers_.end());
    // Asked again, because an earlier call in this batch may have destroyed the target.
    for (Timer& t : due)
      if (Behaviour* b = liveTarget(t.target)) b->call(t.name);
  }
  ++gPass;
  // Sequences started during the pass are appended beyond n and have already run to their first
  // wait.
  size_t n = sequences_.size();
  for (size_t i = 0; i < n; ++i) {
    SeqState* st = sequences_[i].get();
    if (st->finished || st->running || st->parkedPass >= gPass) continue;
    bool ready = false;
    switch (st->kind) {
      case WaitKind::Seconds:
        ready = st->parkedFrame < clock.frame && clock.scaledTime + kTimeEps >= st->resumeAt;
        break;
      case WaitKind::NextFrame: ready = st->parkedFrame < clock.frame; break;
      // A cancelled sequence releases its waiters just as a finished one does; there is no frame
      // to wait for.
      case WaitKind::Sequence: ready = !st->waitFor || st->waitFor->done || st->waitFor->cancelled; break;
      default: break;
    }
    if (ready) resume(st);
  }
}

void Engine::runEndOfFrame() {
  ++gPass;
  size_t n = sequences_.size();
  for (size_t i = 0; i < n; ++i) {
    SeqState* st = sequences_[i].get();
    // A sequence that asks for the end of the frame in pass 7 goes on in pass 8 of the same frame.
    // If it asks again there, its parkedPass is 8 and it waits for the next end of frame, instead
    // of looping in this one.
    if (!st->finished && !st->running && st->kind == WaitKind::EndOfFrame && st->parkedPass < gPass) resume(st);
  }
  // Finished records are swept only here, after the loop, because resuming code holds plain
  // pointers and indexes into sequences_.
  auto done = std::remove_if(sequences_.begin(), sequences_.end(), [](auto& st) { return st->finished; });
  sequences_.erase(done, sequences_.end());
}

// ---------------------------------------------------------------- destruction

void Engine::releaseObject(Object* o) {
  o->released_ = true;
  for (Object* c : o->children_) releaseObject(c);
}

void Engine::freeReleased() {
  // One pass over each pool (a scene unload releases thousands of objects at once), and the
  // objects die only once both pools are whole again.
  std::vector<std::unique_ptr<Object>> dying;
  for (auto* pool : {&objects_, &templates_}) {
    size_t kept = 0;
    for (size_t i = 0; i < pool->size(); ++i) {
      auto& o = (*pool)[i];
      if (o->released_) {
        dying.push_back(std::move(o));
      } else {
        // The survivors keep their order, which find() and the waking of a new scene go by.
        if (kept != i) (*pool)[kept] = std::move(o);
        ++kept;
      }
    }
    pool->resize(kept);
  }
}

// Repeats until both queues are empty, since disable and destroy events may ask for more
// destructions. In each round components go first, then whole object trees: events run while
// everything still exists, then the trees are cut loose and freed together.
void Engine::flushDestructions() {
  while (!doomedObjects_.empty() || !doomedComponents_.empty()) {
    std::vector<Component*> comps;
    comps.swap(doomedComponents_);
    for (Component* c : comps) {
      Object& o = c->object();
      if (auto* b = dynamic_cast<Behaviour*>(c)) {
        stopSequences(*b);
        if (b->live_) behaviourLive(*b, false);
        if (b->created_) guarded(*b, "whenDestroyed", [&] { b->whenDestroyed(); });
        removeFromLists(*b);
        // The queue holds plain pointers, so runStarts would otherwise meet a freed behaviour.
        std::erase(startQueue_, b);
      }
      auto& cs = o.components_;
      for (size_t i = 0; i < cs.size(); ++i)
        if (cs[i].get() == c) {
          cs.erase(cs.begin() + static_cast<long>(i));
          break;
        }
    }
    std::vector<Object*> objs;
    objs.swap(doomedObjects_);
    // A doomed object below another doomed one goes with its ancestor.
    std::vector<Object*> roots;
    for (Object* o : objs) {
      bool under = false;
      for (Object* a = o->parent_; a; a = a->parent_)
        if (std::find(objs.begin(), objs.end(), a) != objs.end()) under = true;
      // Both can be queued when the child was asked for first and its ancestor afterwards, as
      // destroy() looks only upwards.
      if (!under) roots.push_back(o);
    }
    for (Object* o : roots) {
      if (!o->isTemplate() && o->activeInHierarchy()) sleep(*o);
      std::vector<Object*> stack{o};
      while (!stack.empty()) {
        Object* cur = stack.back();
        stack.pop_back();
        for (auto& c : cur->components_)
          if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
            stopSequences(*b);
            removeFromLists(*b);
            // A behaviour that was never created, on an object that was never active for instance,
            // gets no destroy event.
            if (b->created_) guarded(*b, "whenDestroyed", [&] { b->whenDestroyed(); });
          }
        for (Object* ch : cur->children_) stack.push_back(ch);
      }
    }
    if (!startQueue_.empty()) std::erase_if(startQueue_, [](Behaviour* b) { return b->object().doomed(); });
    for (Object* o : roots) {
      // A surviving parent must lose its pointer to the child before the child is freed.
      if (o->parent_) {
        auto& sib = o->parent_->children_;
        std::erase(sib, o);
        o->parent_ = nullptr;
        o->refreshActivity();
      }
      releaseObject(o);
    }
    if (!roots.empty()) freeReleased();
  }
}

// ---------------------------------------------------------------- scenes

void Engine::addScene(const std::string& name, SceneBuilder build) { scenes_.push_back({name, std::move(build)}); }

int Engine::sceneIndex(const std::string& name) const {
  for (size_t i = 0; i < scenes_.size(); ++i)
    if (scenes_[i].first == name) return static_cast<int>(i);
  return -1;
}

std::vector<std::string> Engine::sceneNames() const {
  std::vector<std::string> names;
  for (const auto& scene : scenes_) names.push_back(scene.first);
  return names;
}

void Engine::loadScene(const std::string& name) {
  int i = sceneIndex(name);
  if (i < 0) {
    log::platformError("scene \"" + name + "\" cannot be loaded: no scene of that name is in the build");
    return;
  }
  // Only noted, and carried out at the end of the step; of several requests in one frame the last
  // valid one wins.
  pendingScene_ = i;
}

void Engine::loadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes_.size())) {
    log::platformError("scene number " + std::to_string(buildIndex) + " cannot be loaded: the build has " +
                       std::to_string(scenes_.size()) + " scenes");
    return;
  }
  pendingScene_ = buildIndex;
}

// Loads within the call instead of at the end of the step, so it must not be called from an event
// of an object the load would destroy.
void Engine::loadSceneNow(const std::string& name) {
  loadScene(name);
  if (pendingScene_ >= 0) performLoad();
}

void Engine::performLoad() {
  int idx = pendingScene_;
  // Cleared before the build, so that a load asked for by the new scene is kept for the end of the
  // next step.
  pendingScene_ = -1;
  for (auto& o : objects_)
    if (o && !o->parent_ && !o->survivesLoads_) destroy(*o);
  flushDestructions();
  for (auto& t : templates_)
    if (!t->parent_) destroy(*t);
  flushDestructions();
  for (size_t i = 0; i < services_.size(); ++i) services_[i].service->sceneUnloaded();
  sceneIndex_ = idx;
  sceneName_ = scenes_[static_cast<size_t>(idx)].first;
  building_ = true;
  try {
    scenes_[static_cast<size_t>(idx)].second(*this);
  } catch (const std::exception& e) {
    // What was built before the failure stays and is woken as the scene.
    log::platformError("scene \"" + sceneName_ + "\" failed to build: " + e.what());
  }
  building_ = false;
  // Creation and enable events of the new scene, in the order its objects were made. Kept
  // objects are walked too, for what the build hung below them or added to them; what was
  // awake already is left as it is.
  std::vector<Object*> roots;
  // Listed beforehand, as the events below may make objects and so grow objects_.
  for (auto& o : objects_)
    if (!o->parent_) roots.push_back(o.get());
  for (Object* r : roots)
    if (!r->doomed() && r->activeSelf()) wake(*r);
  flushDestructions();
}

// ---------------------------------------------------------------- the frame

void Engine::runStarts() {
  if (startQueue_.empty()) return;
  std::vector<Behaviour*>& batch = startBatch_;
  batch.clear();
  // Behaviours enabled by a whenStarted below land in the emptied queue and start in the next
  // frame.
  batch.swap(startQueue_);
  for (Behaviour* b : batch) {
    b->startQueued_ = false;
    // One switched off before its turn is passed over unstarted; enabling it later queues it
    // again.
    if (!b->live_ || b->started_ || b->doomed()) continue;
    b->started_ = true;
    guarded(*b, "whenStarted", [&] { b->whenStarted(); });
    if (b->live_) addToLists(*b);
  }
}

void Engine::runList(Event which, const char* event, void (Behaviour::*fn)()) {
  const int index = static_cast<int>(which);
  EventList& l = lists_[index];
  // Behaviours that join during the pass wait for the next one; those that leave show up as null.
  size_t n = l.items.size();
  for (size_t i = 0; i < n; ++i) {
    // A large park's behaviours do not stay in the caches from frame to frame: the one two
    // places ahead is asked for while this one runs.
    if (i + 2 < n && l.items[i + 2]) {
      __builtin_prefetch(l.items[i + 2]);
      __builtin_prefetch(reinterpret_cast<const char*>(l.items[i + 2]) + 64);
    }
    if (Behaviour* b = l.items[i]) guarded(*b, event, [&] { (b->*fn)(); });
  }
  if (l.holes) compact(l, index);
}

// Runs as many fixed steps as the scaled time has filled and carries the rest over: with a step of
// 0.02, a frame of 0.05 runs two and keeps 0.01. Behaviours come before the services in each step.
void Engine::runPhysics() {
  if (clock.timeScale <= 0) return;
  clock.physicsAccumulator += static_cast<double>(clock.frameTime) * clock.timeScale;
  int steps = 0;
  while (clock.physicsAccumulator + kTimeEps >= clock.physicsStep && steps < kMaxPhysicsStepsPerFrame) {
    clock.physicsAccumulator -= clock.physicsStep;
    ++steps;
    clock.inPhysics = true;
    runList(Event::Physics, "physicsStep", &Behaviour::physicsStep);
    for (size_t i = 0; i < services_.size(); ++i) services_[i].service->physics(clock.physicsStep);
    clock.inPhysics = false;
  }
  // At the limit the leftover time is dropped, so slow frames do not pile up ever more steps. With
  // a step of 0.02, a frame of 0.5 runs 8 steps, 0.16 in all, and gives up 0.34.
  if (steps == kMaxPhysicsStepsPerFrame) clock.physicsAccumulator = 0;
}

void Engine::step() {
  // Counted first, so whatever was parked or scheduled during the last frame has a smaller number
  // and may run in this one.
  ++clock.frame;
  clock.scaledTime += static_cast<double>(clock.frameTime) * clock.timeScale;
  clock.unscaledTime += clock.frameTime;
  for (size_t i = 0; i < services_.size(); ++i) services_[i].service->frameBegins();
  runStarts();
  runPhysics();
  runList(Event::Frame, "everyFrame", &Behaviour::everyFrame);
  for (size_t i = 0; i < services_.size(); ++i) services_[i].service->frame();
  runTimersAndSequences();
  for (size_t i = 0; i < services_.size(); ++i) services_[i].service->animate();
  runList(Event::Ik, "ikPass", &Behaviour::ikPass);
  for (size_t i = 0; i < services_.size(); ++i) services_[i].service->afterIk();
  // Comes after movement, animation and IK, so a camera that follows a character sees where it
  // ended up.
  runList(Event::AfterFrame, "afterFrame", &Behaviour::afterFrame);
  runEndOfFrame();
  flushDestructions();
  if (pendingScene_ >= 0) performLoad();
  // Chosen after destructions and a scene load, so the services are not handed a camera that this
  // frame freed.
  const Camera* view = screenCamera(*this);
  for (size_t i = 0; i < services_.size(); ++i) services_[i].service->viewDecided(view);
  for (size_t i = 0; i < services_.size(); ++i) services_[i].service->frameEnds();
}

void Engine::stepFrames(int n) {
  for (int i = 0; i < n; ++i) step();
}

void Engine::stepSeconds(float seconds) {
  // Rounds up to whole frames: 0.05 seconds at 0.02 a frame is 2.5, so 3 frames. The small amount
  // taken off keeps a quotient such as 5.00001 from costing a sixth frame.
  int frames = static_cast<int>(std::ceil(seconds / clock.frameTime - 1e-4));
  stepFrames(frames);
}

}  // namespace eng
