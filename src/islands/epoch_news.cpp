/*
 * Packs one process's islands into a byte report for the epoch, and unpacks the reports of every
 * process into per-island arrays. Each record holds a stop byte and an island count, then for each
 * island its global index, run count, improvement generation, best score, coefficients, best
 * chromosome's symbols and numbers, and any improvements taken. read needs the parts in island
 * order, so the indices run from 0 to n-1 without gaps. It ORs the stop bits across all parts.
 */
#include "islands/internal/epoch_news.h"

#include <algorithm>
#include <cstdint>

#include "islands/internal/byte_codec.h"

namespace gepfit {
namespace {

// The bits of a process's stop byte.
constexpr std::uint8_t k_asked = 1;  // its caller asked it to stop
constexpr std::uint8_t k_late = 2;   // its clock ran out

}  // namespace

// Each island stores one coefficient per gene plus the intercept, in stride_ slots of
// coefficients_.
epoch_news::epoch_news(const multigene_layout& layout, int islands)
    : stride_(static_cast<std::size_t>(layout.genes) + 1),
      bests_(layout, islands),
      scores_(static_cast<std::size_t>(islands)),
      coefficients_(scores_.size() * stride_),
      improved_at_(scores_.size()),
      ran_(scores_.size()),
      improvements_(scores_.size()) {}

std::string epoch_news::write(std::vector<island>& local,
                              int first,
                              const std::vector<long>& ran,
                              bool asked,
                              bool out_of_time) {
  state_writer out;
  out.put<std::uint8_t>((asked ? k_asked : 0) | (out_of_time ? k_late : 0));
  out.put<std::int64_t>(static_cast<std::int64_t>(local.size()));
  for (std::size_t i = 0; i < local.size(); ++i) {
    island& isle = local[i];
    const int b = isle.best();
    const multigene_layout& layout = *isle.chromosomes().layout;
    // The global index is first plus the local position. read checks it against its own running
    // count.
    out.put<std::int64_t>(first + static_cast<std::int64_t>(i));
    out.put<std::int64_t>(ran[i]);
    out.put<std::int64_t>(isle.improved_at());
    put_score(out, isle.score(b));
    out.put_array(isle.coefficients(b),
                  static_cast<std::size_t>(layout.genes) + 1);
    const genome_pool& pool = isle.chromosomes();
    out.put_array(pool.gene(b, 0), layout.chromosome_bytes());
    out.put_array(pool.gene_numbers(b, 0), layout.chromosome_numbers());
    const std::vector<scored_model> found = isle.take_improvements();
    out.put<std::uint64_t>(found.size());
    for (const scored_model& m : found) put_model(out, m);
  }
  return std::move(out.bytes());
}

void epoch_news::read(const std::vector<std::string>& parts) {
  const multigene_layout& layout = *bests_.layout;
  const int n = bests_.size;
  stop_ = false;
  asked_ = false;
  int next = 0;
  for (const std::string& part : parts) {
    state_reader in(part);
    const std::uint8_t stop = in.get<std::uint8_t>();
    // A stop byte with any bit other than the two known ones makes the report fail.
    if ((stop & ~(k_asked | k_late)) != 0) state_reader::fail();
    stop_ = stop_ || stop != 0;
    asked_ = asked_ || (stop & k_asked) != 0;
    const std::int64_t count = in.get<std::int64_t>();
    for (std::int64_t i = 0; i < count; ++i, ++next) {
      // A part that names the wrong island, or goes beyond the islands expected, fails.
      if (next >= n || in.get<std::int64_t>() != next) state_reader::fail();
      ran_[next] = static_cast<long>(in.get<std::int64_t>());
      improved_at_[next] = static_cast<long>(in.get<std::int64_t>());
      scores_[next] = get_score(in);
      in.get_array(coefficients_.data() + next * stride_, stride_);
      in.get_array(bests_.gene(next, 0), layout.chromosome_bytes());
      in.get_array(bests_.gene_numbers(next, 0), layout.chromosome_numbers());
      const std::uint64_t found = in.get<std::uint64_t>();
      // The list is cleared first, so an island's improvements come only from this read.
      improvements_[next].clear();
      for (std::uint64_t f = 0; f < found; ++f) {
        improvements_[next].push_back(get_model(in));
      }
    }
    // Leftover bytes in a part are an error, as is a total count short of n.
    if (!in.done()) state_reader::fail();
  }
  if (next != n) state_reader::fail();
}

long epoch_news::fewest_run() const {
  // The fewest runs any island has made, as last filled in by read.
  return *std::min_element(ran_.begin(), ran_.end());
}

}  // namespace gepfit
