// The constant domain: the k-th constant a gene's tree reads takes the
// number that the k-th entry of its domain names, whatever the entries
// are, in every place that reads constants.
#include "islands/internal/multigene.h"

#include <gtest/gtest.h>

#include <random>

namespace gepfit {
namespace {

TEST(MultigeneTest, KthConstantReadTakesTheNumberTheKthDomainEntryNames) {
  multigene_layout l;
  l.genes = 2;
  l.head = 3;
  l.constants = 5;
  l.nvars = 1;
  l.functions1 = "Q";
  l.functions2 = "+*";
  genome_pool pool(l, 3);
  std::mt19937 rng(7);
  for (int i = 0; i < pool.size; ++i) {
    for (int g = 0; g < l.genes; ++g) {
      // "+??" reads two constants, "*?a" one, "??" past the frame none.
      const char* symbols = g == 0 ? "+?????a" : "*?a????";
      std::copy(symbols, symbols + l.gene_symbols(), pool.gene(i, g));
      char* domain = pool.gene(i, g) + l.gene_symbols();
      for (int k = 0; k < l.tail(); ++k) {
        domain[k] = static_cast<char>(rng() % l.constants);
      }
      for (int n = 0; n < l.constants; ++n) {
        pool.gene_numbers(i, g)[n] = 10.0 * i + g + 0.1 * n + 0.01;
      }
    }
  }
  for (int i = 0; i < pool.size; ++i) {
    for (int g = 0; g < l.genes; ++g) {
      SCOPED_TRACE(testing::Message() << "chromosome " << i << " gene " << g);
      const int frame = 3;
      const constant_gene gene = model_gene(pool, i, g, frame);
      const unsigned char* domain = reinterpret_cast<const unsigned char*>(
          pool.gene(i, g) + l.gene_symbols());
      ASSERT_EQ(gene.constants.size(), g == 0 ? 2u : 1u);
      for (std::size_t k = 0; k < gene.constants.size(); ++k) {
        EXPECT_EQ(gene.constants[k], pool.gene_numbers(i, g)[domain[k]]);
        EXPECT_EQ(pool.constant_value(i, g, static_cast<int>(k)),
                  gene.constants[k]);
      }
    }
  }
}

}  // namespace
}  // namespace gepfit
