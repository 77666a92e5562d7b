#ifndef GEPFIT_KERNELS_THREAD_TEAM_H_
#define GEPFIT_KERNELS_THREAD_TEAM_H_

namespace gepfit {

// The threads that score a generation: as many as asked for, but never
// more than there are jobs to share, nor more than four per processor
// (more gain nothing on a processor and each costs a stack and a scratch
// the size of a column), nor more than 256. At least one.
int thread_team_size(double requested, double jobs);

}  // namespace gepfit

#endif  // GEPFIT_KERNELS_THREAD_TEAM_H_
