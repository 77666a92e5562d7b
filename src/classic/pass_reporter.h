#ifndef GEPFIT_CLASSIC_PASS_REPORTER_H_
#define GEPFIT_CLASSIC_PASS_REPORTER_H_

#include "expr/etnode.h"
#include "expr/reading_frame.h"

namespace gepfit {

struct pass_settings;

// An improvement of a pass's best: the generation, the gene as the
// population holds it (gene_length symbols) and its decoded tree over
// `terminals`, and the R-square of its fit.
struct pass_improvement {
  int generation;
  const char* gene;
  int gene_length;
  const etnode* tree;
  const char* terminals;
  double rsquare;
};

// What a pass tells the person running it. The evolution engine calls these
// on the calling thread, in this order: pass_started, then for each
// generation decode_failed (for each gene that did not decode), improved
// (when it improved) and generation_scored, then pass_ended. The engine prints
// nothing itself.
class pass_reporter {
 public:
  virtual ~pass_reporter() = default;

  virtual void pass_started(const pass_settings& settings, int nvars) = 0;
  virtual void improved(const pass_settings& settings,
                        const pass_improvement& improvement) = 0;
  // A gene of the generation whose symbols ran out before its tree was
  // whole, in individual order, after the generation's scoring.
  virtual void decode_failed(const karva_shortfall& shortfall) = 0;
  // After every generation's scoring: its index and the pass's best so far.
  virtual void generation_scored(int /*generation*/, double /*best*/) {}
  // The pass ended at `generation`: converged with `rsquare`, the best of
  // that generation, or at its iteration limit (or an interrupt).
  virtual void pass_ended(const pass_settings& settings,
                          bool converged,
                          int generation,
                          double rsquare) = 0;
};

}  // namespace gepfit

#endif  // GEPFIT_CLASSIC_PASS_REPORTER_H_
