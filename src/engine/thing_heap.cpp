// The heap of objects and components. A park copied a hundred times holds some 250,000 of
// them; a frame reads a few fields of tens of thousands (every animator, every collider's shape,
// the placement of what moves). Taken from the common heap they lie between strings and vector
// buffers, one or two to a 4 KB page, and the frame spends much of its time on page lookups.
// Here each size gets runs of its own, carved from 2 MB blocks the kernel is asked to back with
// large pages, so the same things fill a few pages. Freed things are kept for the next of their
// size; nothing goes back to the system.
//
// Under the address sanitizer, and where there are no large pages to ask for, things come from
// the common heap, so a use after free is still caught.
#include <atomic>
#include <mutex>
#include <new>

#include "engine/handle.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WATERPARK_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define WATERPARK_ADDRESS_SANITIZER 1
#endif

#if defined(__linux__) && !defined(WATERPARK_ADDRESS_SANITIZER) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#define WATERPARK_THING_HEAP 1
#endif

namespace eng {

namespace {
std::atomic<long long> gThings{0};

#if WATERPARK_THING_HEAP
constexpr std::size_t kGrain = 16;             // every size is rounded up to this
constexpr std::size_t kLargest = 4096;         // larger things come from the common heap
constexpr std::size_t kRun = 64 * 1024;        // a size's run: its things are made side by side
constexpr std::size_t kBlock = 2 * 1024 * 1024;  // one large page
constexpr std::size_t kSizes = kLargest / kGrain;

struct FreeThing {
  FreeThing* next;
};

class ThingHeap {
 public:
  void* take(std::size_t n) {
    std::lock_guard<std::mutex> lock(mutex_);
    Size& s = sizes_[n / kGrain - 1];
    if (s.free) {
      FreeThing* f = s.free;
      s.free = f->next;
      return f;
    }
    if (s.left < n) {
      s.at = carve();
      s.left = kRun;
    }
    void* p = s.at;
    s.at += n;
    s.left -= n;
    return p;
  }
  void give(void* p, std::size_t n) {
    std::lock_guard<std::mutex> lock(mutex_);
    Size& s = sizes_[n / kGrain - 1];
    auto* f = static_cast<FreeThing*>(p);
    f->next = s.free;
    s.free = f;
  }

 private:
  struct Size {
    FreeThing* free = nullptr;
    char* at = nullptr;
    std::size_t left = 0;
  };
  // A new run from the current block, or a new block.
  char* carve() {
    if (blockLeft_ < kRun) {
      block_ = newBlock();
      blockLeft_ = kBlock;
    }
    char* run = block_;
    block_ += kRun;
    blockLeft_ -= kRun;
    return run;
  }
  static char* newBlock() {
    // Twice the size is mapped so that a block on a large page's boundary can be cut from it.
    void* m = mmap(nullptr, 2 * kBlock, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED) throw std::bad_alloc();
    char* base = static_cast<char*>(m);
    char* aligned = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(base) + kBlock - 1) & ~(kBlock - 1));
    if (aligned > base) munmap(base, static_cast<std::size_t>(aligned - base));
    char* end = aligned + kBlock;
    if (end < base + 2 * kBlock) munmap(end, static_cast<std::size_t>(base + 2 * kBlock - end));
    madvise(aligned, kBlock, MADV_HUGEPAGE);  // a hint: without large pages the packing still helps
    return aligned;
  }
  std::mutex mutex_;
  Size sizes_[kSizes];
  char* block_ = nullptr;
  std::size_t blockLeft_ = 0;
};

// Made on first use and never taken down: things are made and freed by statics too.
ThingHeap& heap() {
  alignas(ThingHeap) static unsigned char room[sizeof(ThingHeap)];
  static ThingHeap* h = new (room) ThingHeap();
  return *h;
}

std::size_t rounded(std::size_t n) { return (n + kGrain - 1) / kGrain * kGrain; }
#endif
}  // namespace

void* Thing::operator new(std::size_t n) {
  gThings.fetch_add(1, std::memory_order_relaxed);
#if WATERPARK_THING_HEAP
  if (n <= kLargest) return heap().take(rounded(n ? n : 1));
#endif
  return ::operator new(n);
}

void Thing::operator delete(void* p, std::size_t n) noexcept {
  if (!p) return;
#if WATERPARK_THING_HEAP
  if (n <= kLargest) return heap().give(p, rounded(n ? n : 1));
#endif
  ::operator delete(p);
}

long long Thing::allocations() { return gThings.load(std::memory_order_relaxed); }

}  // namespace eng
