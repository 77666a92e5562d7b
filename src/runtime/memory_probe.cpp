/*
 * Checks a byte count against physical memory, pages times page size, then against the
 * address-space soft limit when getrlimit reports a finite one.
 */
#include "runtime/memory_probe.h"

#include <sys/resource.h>
#include <unistd.h>

namespace gepfit {

bool memory_suffices(double bytes) {
  const double physical = static_cast<double>(sysconf(_SC_PHYS_PAGES)) *
                          static_cast<double>(sysconf(_SC_PAGESIZE));
  if (bytes > physical) return false;
  rlimit limit;
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    return bytes <= static_cast<double>(limit.rlim_cur);
  }
  return true;
}

}  // namespace gepfit
