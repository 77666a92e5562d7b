#include <algorithm>

#include "islands/internal/constant_tuning.h"
#include "islands/internal/model_memo.h"
#include "islands/internal/row_batch.h"
#include "islands/internal/tuning_sample.h"
#include "islands/search.h"
#include "kernels/thread_team.h"

namespace gepfit {

namespace {

// A search of a function of the target holds that function's values, and
// scoring a model of it on y holds a column for each number its one gene
// reads: the inner genes' constants (a leaf each at most), their
// coefficients and F's own.
double lifting_bytes(const search_options& s, int nrows) {
  if (s.transforms == 0) return 0.0;
  const double numbers = s.genes * (s.head + 2.0) + 4.0;
  return 8.0 * nrows * (1.0 + numbers + 4.0);
}

}  // namespace

double search_bytes(const search_options& s, int nvars, int nrows) {
  multigene_layout layout;
  layout.genes = s.genes;
  layout.head = s.head;
  layout.constants = s.constants;
  layout.nvars = nvars;
  const double genes = s.genes;
  const double chromosome = genes * layout.gene_bytes() +
                            8.0 * genes * s.constants +  // symbols
                            8.0 * (genes + 1) + 64;      // coefficients, score
  const double islands = s.islands;
  // Per thread: the genes' values, the constants' columns, zeros, the
  // centred columns of the fit, a block of slots and the input pointers;
  // and the constant tuner on its sample.
  const double columns = 2 * genes + (s.head + 1) + 1;
  const double threads = thread_team_size(s.threads, s.islands);
  const int sample_rows = std::min(nrows, k_tuning_rows);
  return islands * (2.0 * s.popsize * chromosome +
                    model_memo::bytes(layout, memo_capacity(s.popsize))) +
         tuning_sample::bytes(nvars, nrows) + row_batch::bytes(nvars, nrows) +
         // The product-of-powers fit's logarithms, weights and rows, while
         // the search starts (the snapping after it needs less than the
         // search held).
         8.0 * (nvars + 3.0) * nrows + lifting_bytes(s, nrows) +
         threads * (8.0 * columns * nrows + 8.0 * 256 * (2.0 * s.head + 1) +
                    8.0 * (nvars + s.head + 1) +
                    constant_tuner::bytes(layout, sample_rows));
}

}  // namespace gepfit
