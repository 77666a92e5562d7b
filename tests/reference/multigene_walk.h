#ifndef GEPFIT_TESTS_REFERENCE_MULTIGENE_WALK_H_
#define GEPFIT_TESTS_REFERENCE_MULTIGENE_WALK_H_

#include <vector>

#include "islands/internal/multigene.h"
#include "kernels/columns.h"

namespace gepfit::reference {

// The genes of chromosome i decoded as model genes and walked row by row
// with eval_etnode into `outputs` (one column of nrows values per gene):
// the slow, plain reading of a chromosome that the islands' flat evaluator
// must match bit for bit.
void walk_genes(const genome_pool& pool,
                int i,
                const data_columns& data,
                std::vector<std::vector<double>>& outputs);

}  // namespace gepfit::reference

#endif  // GEPFIT_TESTS_REFERENCE_MULTIGENE_WALK_H_
