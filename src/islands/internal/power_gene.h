#ifndef GEPFIT_ISLANDS_INTERNAL_POWER_GENE_H_
#define GEPFIT_ISLANDS_INTERNAL_POWER_GENE_H_

#include <vector>

#include "islands/internal/multigene.h"
#include "kernels/power_law.h"

namespace gepfit {

// Writes the product of powers prod |x_k|^e_k (input k's exponent e_k; 0
// leaves it out) as gene g of chromosome i, with the layout's function
// symbols: inputs that share an exponent share one power, a half power is
// Q, a third D, others ^ with the exponent as a constant of the gene, and
// the negative powers are divided out or raised to negative exponents,
// whichever reads shorter. False, with the gene unchanged, when no way of
// writing it keeps its functions within the head, the constants within
// the gene's numbers, or uses only symbols the layout has; also when every
// exponent is 0.
bool write_power_gene(const std::vector<simple_exponent>& exponents,
                      genome_pool& pool,
                      int i,
                      int g);

}  // namespace gepfit

#endif  // GEPFIT_ISLANDS_INTERNAL_POWER_GENE_H_
