/*
 * Gives a slow reading of one chromosome of a genome pool. For each gene it finds the open reading
 * frame, builds the constant-bearing tree of the model gene from that frame, and evaluates the
 * tree on every data row, leaving one column of values per gene in outputs.
 */
#include "reference/multigene_walk.h"

#include <string>

#include "expr/eval.h"
#include "expr/reading_frame.h"
#include "islands/internal/multigene_eval.h"

namespace gepfit::reference {

void walk_genes(const genome_pool& pool,
                int i,
                const data_columns& data,
                std::vector<std::vector<double>>& outputs) {
  const multigene_layout& layout = *pool.layout;
  const symbol_classes classes = layout_classes(layout);
  const std::string terminals = layout.terminals();
  std::vector<double> row(static_cast<std::size_t>(data.nvars));
  // assign drops any earlier contents, so outputs always ends with layout.genes columns of nrows
  // values each.
  outputs.assign(static_cast<std::size_t>(layout.genes),
                 std::vector<double>(static_cast<std::size_t>(data.nrows)));
  for (int g = 0; g < layout.genes; ++g) {
    const char* gene = pool.gene(i, g);
    const int frame = open_reading_frame(gene, layout.gene_symbols(), classes);
    const et_ptr tree =
        build_constant_et(model_gene(pool, i, g, frame), classes);
    for (int r = 0; r < data.nrows; ++r) {
      for (int k = 0; k < data.nvars; ++k) row[k] = data.columns[k][r];
      // A gene whose first symbol is the constant symbol writes 0 on every row, although its tree
      // is still built.
      outputs[g][r] =
          gene[0] == k_constant_symbol
              ? 0.0
              : eval_etnode(tree.get(), terminals.c_str(), row.data());
    }
  }
}

}  // namespace gepfit::reference
