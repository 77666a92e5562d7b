/*
 * Keeps the scores of reading frames in two open-addressing hash tables with linear probing. Each
 * table's slot count is a power of two at least twice the capacity, and beside each slot sits a
 * key area of max_length_ bytes. find_or_add looks in the young table, then the old one: a frame
 * found only in the old table is copied into the young one already scored, and a new frame is
 * added waiting for its job. make_room swaps the tables when the young one lacks space, so the
 * frames of the turn before stay findable for one more turn.
 */
#include "kernels/score_cache.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>
#include <utility>

namespace gepfit {
namespace {

// FNV-1a over the symbols, then the length.
std::uint64_t hash_frame(const char* orf, int length) {
  std::uint64_t h = 14695981039346656037ull;
  for (int i = 0; i < length; ++i) {
    h = (h ^ static_cast<unsigned char>(orf[i])) * 1099511628211ull;
  }
  return (h ^ static_cast<std::uint64_t>(length)) * 1099511628211ull;
}

// Entries of a table for `capacity` frames: at most half full, so that a
// probe soon meets a free entry.
std::size_t table_size(int capacity) {
  // Example: capacity 3000 gives 6000, rounded up to 8192 slots, and capacity 0 counts as 1,
  // giving 2. The power of two lets find and add wrap around with a mask instead of a modulo.
  return std::bit_ceil(2 * static_cast<std::size_t>(std::max(capacity, 1)));
}

}  // namespace

int score_cache_capacity(int popsize, int gene_length) {
  constexpr long k_budget_bytes = 64L << 20;
  // The factor 4 matches two tables of about twice the capacity each (see score_cache_bytes),
  // though rounding to a power of two can make a table up to twice that size.
  const long per_frame = 4L * (gene_length + sizeof(score_cache::entry));
  // Example: popsize 500 wants max(2000, 4096) = 4096 and popsize 2000 wants 8000; the memory
  // budget may then lower this, and the result is never below 1.
  const long wanted = std::max(4L * popsize, 4096L);
  return static_cast<int>(
      std::max(1L, std::min(wanted, k_budget_bytes / per_frame)));
}

double score_cache_bytes(int max_length, int capacity) {
  const double per_entry = sizeof(score_cache::entry) + max_length;
  return 2.0 * static_cast<double>(table_size(capacity)) * per_entry;
}

score_cache::score_cache(int max_length, int capacity)
    : max_length_(max_length), capacity_(std::max(capacity, 1)) {
  const std::size_t size = table_size(capacity_);
  for (table* t : {&young_, &old_}) {
    t->entries.resize(size);
    t->keys.resize(size * static_cast<std::size_t>(max_length_));
  }
}

score_cache::entry* score_cache::find(table& t,
                                      const char* orf,
                                      int length,
                                      std::uint64_t hash) {
  const std::size_t mask = t.entries.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    entry& e = t.entries[i];
    // Reaching a free slot ends the search. Slots are only freed a whole table at a time, by
    // clear, so no probe chain has a gap in it.
    if (e.length == 0) return nullptr;
    // The hash and length are compared first, so the memcmp of the key mostly runs only on a true
    // match.
    if (e.hash == hash && e.length == length &&
        std::memcmp(&t.keys[i * max_length_], orf, length) == 0) {
      return &e;
    }
  }
}

score_cache::entry* score_cache::add(table& t,
                                     const char* orf,
                                     int length,
                                     std::uint64_t hash) {
  // While used stays below capacity_, at most half the slots are taken, so the loop below always
  // reaches a free slot.
  assert(t.used < capacity_);
  const std::size_t mask = t.entries.size() - 1;
  std::size_t i = hash & mask;
  while (t.entries[i].length != 0) i = (i + 1) & mask;
  std::memcpy(&t.keys[i * max_length_], orf, length);
  ++t.used;
  entry& e = t.entries[i];
  e.hash = hash;
  e.length = length;
  return &e;
}

score_cache::entry* score_cache::find_or_add(const char* orf,
                                             int length,
                                             int job) {
  assert(length >= 1 && length <= max_length_);
  const std::uint64_t hash = hash_frame(orf, length);
  if (entry* e = find(young_, orf, length, hash)) return e;
  entry* remembered = find(old_, orf, length, hash);
  // Once the young table is full, an old hit is returned from the old table as it stands, and a
  // new frame gets null until make_room is called.
  if (young_.used == capacity_) return remembered;
  entry* e = add(young_, orf, length, hash);
  if (remembered != nullptr) {
    // A score copied from the old table is marked as scored, so no job is run for it.
    e->job = -1;
    e->score = remembered->score;
  } else {
    e->job = job;
  }
  return e;
}

void score_cache::make_room(int count) {
  // The count is clamped so that a request larger than a table still fits after one swap instead
  // of never fitting.
  if (young_.used + std::min(count, capacity_) <= capacity_) return;
  // After the swap the young table holds the previous old table's memory, which clear then
  // empties. The previous young table becomes the old one and keeps its entries.
  std::swap(young_, old_);
  clear(young_);
}

void score_cache::clear(table& t) {
  // Resetting only the length is enough: it marks a slot free, and add rewrites the hash, length
  // and key before find_or_add sets the job or score.
  for (entry& e : t.entries) e.length = 0;
  t.used = 0;
}

}  // namespace gepfit
