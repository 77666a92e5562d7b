#include "islands/internal/byte_codec.h"

namespace gepfit {

void put_score(byte_writer& out, const multigene_score& s) {
  out.put(s.error);
  out.put(s.rsquare);
  out.put(s.key);
  out.put<std::int64_t>(s.size);
}

multigene_score get_score(byte_reader& in) {
  multigene_score s;
  s.error = in.get<double>();
  s.rsquare = in.get<double>();
  s.key = in.get<double>();
  s.size = in.get_int();
  return s;
}

void put_model(byte_writer& out, const scored_model& m) {
  out.put<std::uint64_t>(m.model.genes.size());
  for (const constant_gene& gene : m.model.genes) {
    out.put_text(gene.symbols);
    out.put_vector(gene.constants);
  }
  out.put_vector(m.model.coefficients);
  out.put(m.model.rsquare);
  out.put(m.error);
  out.put<std::int64_t>(m.size);
  out.put<std::int64_t>(m.generation);
}

scored_model get_model(byte_reader& in) {
  scored_model m;
  const std::uint64_t genes = in.get<std::uint64_t>();
  if (genes > k_max_combined) byte_reader::fail();
  m.model.genes.resize(genes);
  for (constant_gene& gene : m.model.genes) {
    gene.symbols = in.get_text();
    gene.constants = in.get_vector<double>();
  }
  m.model.coefficients = in.get_vector<double>();
  m.model.rsquare = in.get<double>();
  m.error = in.get<double>();
  m.size = in.get_int();
  m.generation = static_cast<long>(in.get<std::int64_t>());
  return m;
}

}  // namespace gepfit
