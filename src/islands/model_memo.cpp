/*
 * Caches a chromosome's score and coefficients under a byte signature of what each gene's reading
 * frame expresses. Chromosomes that differ only in symbols or numbers past their frames share one
 * entry. find builds the signature into signature_ and looks it up. remember stores under that
 * same signature_, so it must follow the find for the same chromosome. When the map reaches its
 * capacity it is emptied whole rather than trimmed.
 */
#include "islands/internal/model_memo.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "expr/reading_frame.h"
#include "model/linear_model.h"

namespace gepfit {

// At least 8192 entries, else 8 per chromosome, rounded up to a power of two. A popsize of 2000
// gives 16000, which becomes 16384. A popsize of 0 or less counts as 1 and gives 8192.
std::size_t memo_capacity(int popsize) {
  constexpr std::size_t k_least = 8192;
  const std::size_t wanted =
      std::max(k_least, 8 * static_cast<std::size_t>(std::max(popsize, 1)));
  return std::bit_ceil(wanted);
}

double model_memo::bytes(const multigene_layout& layout, std::size_t capacity) {
  const double genes = layout.genes;
  // A signature holds per gene its frame's length and symbols and the
  // bits of up to a tail's worth of numbers.
  const double signature =
      genes * (1 + layout.gene_bytes() + 8.0 * layout.tail());
  // Each entry adds genes + 1 coefficients of 8 bytes and a fixed 160. With 2 genes, 10 gene bytes
  // and a tail of 5, the signature is 2 * (1 + 10 + 40) = 102 and the entry is 102 + 24 + 160 =
  // 286.
  const double entry = signature + 8.0 * (genes + 1) + 160;
  return static_cast<double>(capacity) * entry;
}

model_memo::model_memo(const multigene_layout& layout, std::size_t capacity)
    : layout_(layout), classes_(layout_classes(layout)), capacity_(capacity) {}

const model_memo::entry* model_memo::find(const genome_pool& pool, int i) {
  // Per gene: its frame's length and symbols, then the bits of each number
  // its constants read.
  signature_.clear();
  for (int g = 0; g < layout_.genes; ++g) {
    const char* gene = pool.gene(i, g);
    const int frame =
        open_reading_frame(gene, layout_.gene_symbols(), classes_);
    // The frame's length leads each gene's part, so two signatures cannot match by running one
    // gene's symbols into the next.
    signature_.push_back(static_cast<char>(frame));
    signature_.append(gene, static_cast<std::size_t>(frame));
    int k = 0;
    for (int n = 0; n < frame; ++n) {
      // k counts constant symbols in frame order: the k-th one reads constant_value(i, g, k), the
      // same order model_gene uses.
      if (gene[n] != k_constant_symbol) continue;
      const double value = pool.constant_value(i, g, k++);
      char bits[sizeof value];
      std::memcpy(bits, &value, sizeof value);
      signature_.append(bits, sizeof bits);
    }
  }
  const auto found = entries_.find(signature_);
  return found == entries_.end() ? nullptr : &found->second;
}

void model_memo::remember(const multigene_score& score,
                          const double* coefficients) {
  // Every entry is dropped at once when the map is full.
  if (entries_.size() >= capacity_) entries_.clear();
  entries_.emplace(
      signature_,
      entry{score, std::vector<double>(coefficients,
                                       coefficients + layout_.genes + 1)});
}

}  // namespace gepfit
