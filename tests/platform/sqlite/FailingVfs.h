#pragma once
// An SQLite file system over the real one whose writes fail as on a full disk while told to: the
// store's handling of a full disk, without filling one.
#include <atomic>

namespace fc::test {

// The name to pass as StoreOptions::vfs; registered on first use.
const char* FailingVfsName();
// While true, every write through it fails with SQLITE_FULL.
extern std::atomic<bool> gDiskFull;

}  // namespace fc::test
