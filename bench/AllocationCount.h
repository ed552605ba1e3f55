#pragma once
// The heap allocations made so far on the calling thread, counted by this binary's operator new.
namespace fc::bench {
long ThreadAllocations();
}
