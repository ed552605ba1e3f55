// The benchmark binary's operator new counts the allocations of each thread, so that a benchmark can
// tell what a frame allocates on the main thread (the services' own threads are not counted).
#include "AllocationCount.h"

#include <cstdlib>
#include <new>

namespace {
thread_local long tAllocations = 0;
}  // namespace

namespace fc::bench {
long ThreadAllocations() {
  return tAllocations;
}
}  // namespace fc::bench

void* operator new(std::size_t n) {
  ++tAllocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
