/*
 * Scales the resident page count from Linux's procfs to KiB.
 */
#include "app/ProcessStats.h"

#include <unistd.h>

#include <cstdio>

namespace fc {

long ResidentKiB() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  long pages = 0, rss = 0;
  if (std::fscanf(f, "%ld %ld", &pages, &rss) != 2) rss = 0;
  std::fclose(f);
  // With 4096-byte pages, 300 pages give 1200.
  return rss * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace fc
