#pragma once
// The bench binary counts its heap allocations (frame_bench.cpp replaces operator new); every
// benchmark file reads the count here.
namespace bench {
long long allocationsSoFar();
}
