/*
 * Writes and reads scores, scored models and optional target functions field by field on a state
 * stream. Each get_ function reads exactly what its put_ partner writes, in the same order, so
 * each pair must change together. Reads bound counts and values and call state_reader::fail on any
 * that fall outside those bounds.
 */
#include "islands/internal/byte_codec.h"

#include <cstdlib>

namespace gepfit {
namespace {

// This kind byte marks an absent function, so it must differ from every target_transform value.
constexpr std::uint8_t k_no_function = 0xff;

}  // namespace

void put_score(state_writer& out, const multigene_score& s) {
  out.put(s.error);
  out.put(s.rsquare);
  out.put(s.key);
  // The size is written as a fixed 64-bit integer and read back by get_int.
  out.put<std::int64_t>(s.size);
}

multigene_score get_score(state_reader& in) {
  multigene_score s;
  s.error = in.get<double>();
  s.rsquare = in.get<double>();
  s.key = in.get<double>();
  s.size = in.get_int();
  return s;
}

void put_model(state_writer& out, const scored_model& m) {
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

scored_model get_model(state_reader& in) {
  scored_model m;
  const std::uint64_t genes = in.get<std::uint64_t>();
  // The gene count is bounded before the resize, so a bad count cannot ask for a huge allocation.
  if (genes > k_max_combined) state_reader::fail();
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

void put_found_as(state_writer& out, const std::optional<target_function>& f) {
  // One kind byte is written, followed by the powers only when a function is present.
  out.put<std::uint8_t>(f ? static_cast<std::uint8_t>(f->kind) : k_no_function);
  if (f) out.put_vector(f->powers);
}

std::optional<target_function> get_found_as(state_reader& in) {
  const std::uint8_t kind = in.get<std::uint8_t>();
  // The absent marker is tested before the range check, which would otherwise reject it.
  if (kind == k_no_function) return std::nullopt;
  if (kind > k_last_target_transform) state_reader::fail();
  target_function f(static_cast<target_transform>(kind));
  f.powers = in.get_vector<int>();
  if (f.powers.size() > static_cast<std::size_t>(k_max_variables)) {
    state_reader::fail();
  }
  for (const int p : f.powers) {
    if (std::abs(p) > k_max_target_power) state_reader::fail();
  }
  return f;
}

}  // namespace gepfit
