#ifndef GEPFIT_RUNTIME_MEMORY_PROBE_H_
#define GEPFIT_RUNTIME_MEMORY_PROBE_H_

namespace gepfit {

// Whether the machine can give `bytes`: no more than its physical memory
// and, when one is set, the address-space limit of the process.
bool memory_suffices(double bytes);

}  // namespace gepfit

#endif  // GEPFIT_RUNTIME_MEMORY_PROBE_H_
