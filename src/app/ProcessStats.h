#pragma once
// What the program reports about itself in --stats and benchmarks.

namespace fc {

// The resident memory of this process in KiB (0 when the system does not say).
long ResidentKiB();

}  // namespace fc
