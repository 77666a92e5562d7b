#ifndef GEPFIT_CLASSIC_RUN_MEMORY_H_
#define GEPFIT_CLASSIC_RUN_MEMORY_H_

namespace gepfit {

// The sizes that decide what a run holds in memory during a pass.
struct run_size {
  double popsize = 0;
  double head_length = 0;
  double nrows = 0;
  double nvars = 0;    // input variables of the last pass, appended included
  double threads = 0;  // as asked for; the team is capped (thread_team.h)
};

// The bytes a run holds at its peak: the dataset (the target and the
// input columns, those the passes append included), two generations of
// chromosomes and every per-individual array of a generation (scores, fit
// records, the sort's buffer, the evaluator's job lists), the score cache
// and each thread's program and scratch, plus the program itself.
// Infinite when a gene would be longer than an int can count.
double run_memory_bytes(const run_size& size);

}  // namespace gepfit

#endif  // GEPFIT_CLASSIC_RUN_MEMORY_H_
