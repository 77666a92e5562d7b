/*
 * Finds function nodes whose operands are all input columns, counts how often each appears across
 * a generation's programs, and computes the most worthwhile ones over every row into extra columns
 * placed after the inputs. A node is named by a dense integer key built from its operation, arity
 * and operand columns, so the counts and column assignments are flat arrays indexed by key.
 * touched_ and chosen_ record which entries were used, so begin and compute reset only those.
 * Calls go begin, count for each program, compute, then apply to each program before it is
 * evaluated over view_.
 */
#include "kernels/shared_leaves.h"

#include <omp.h>

#include <algorithm>

#include "expr/limits.h"
#include "expr/symbol_table.h"
#include "kernels/block_kernels.h"

namespace gepfit {
namespace {

// Example: at 100000 rows a column takes 800000 bytes, so the 16 MiB budget allows about 20
// columns; with few rows the cap of 256 applies instead.
constexpr double k_budget_bytes = 16 << 20;
constexpr int k_most_columns = 256;

// Keys: the operation, the arity the node takes, and its operands' columns
// (the second + 1, 0 for none).
constexpr int k_columns = k_max_variables + 1;
constexpr int k_arities = 3;
// Keys cover operation values from 0 to sine, so every operation that key_of meets must lie in
// that range.
constexpr int k_keys =
    (static_cast<int>(operation::sine) + 1) * k_arities * k_columns * k_columns;

struct key_parts {
  operation op;
  int arity;
  int a;
  int b;  // -1 for none
};

// The key is a mixed-radix number: b + 1 is the lowest digit, then a, then arity, then op. Example
// with C = k_columns: op 2, arity 1, a 3 and no b give ((2*3+1)*C+3)*C + 0.
int make_key(const key_parts& k) {
  return ((static_cast<int>(k.op) * k_arities + k.arity) * k_columns + k.a) *
             k_columns +
         (k.b + 1);
}

// Undoes make_key one digit at a time, starting from the lowest.
key_parts split_key(int key) {
  key_parts k;
  k.b = key % k_columns - 1;
  key /= k_columns;
  k.a = key % k_columns;
  key /= k_columns;
  k.arity = key % k_arities;
  k.op = static_cast<operation>(key / k_arities);
  return k;
}

}  // namespace

shared_leaves::shared_leaves(const data_columns& data)
    : data_(data),
      max_columns_(static_cast<int>(std::min<double>(
          k_most_columns,
          k_budget_bytes / (sizeof(double) * std::max(data.nrows, 1))))),
      counts_(k_keys, 0),
      column_of_(k_keys, -1),
      values_(static_cast<std::size_t>(max_columns_) * data.nrows),
      zeros_(static_cast<std::size_t>(data.nrows), 0.0),
      columns_(data.columns, data.columns + data.nvars),
      view_(data) {
  // columns_ first holds the input pointers, then one pointer per precomputed column into values_,
  // so column nvars + m reads slot m.
  columns_.resize(static_cast<std::size_t>(data.nvars + max_columns_));
  for (int m = 0; m < max_columns_; ++m) {
    columns_[data.nvars + m] =
        values_.data() + static_cast<std::size_t>(m) * data.nrows;
  }
  // view_ is a copy of data whose column list is columns_, so columns_ must not be resized after
  // this point or that pointer would dangle.
  view_.columns = columns_.data();
}

double shared_leaves::bytes(int nrows) {
  const double columns = std::min<double>(
      k_most_columns, k_budget_bytes / (sizeof(double) * std::max(nrows, 1)));
  // The extra column counts zeros_, and the two int arrays are counts_ and column_of_.
  return sizeof(double) * (columns + 1) * nrows + 2.0 * sizeof(int) * k_keys;
}

int shared_leaves::key_of(const flat_program& program, int i) const {
  const flat_node& node = program.nodes[i];
  if (node.arity == 0) return -1;
  const flat_node& a = program.nodes[node.first_arg];
  // Operands must be raw inputs and not precomputed columns, so a program that apply has already
  // rewritten yields no further keys.
  if (a.arity != 0 || a.column >= data_.nvars) return -1;
  int b = -1;
  if (node.arity == 2) {
    const flat_node& second = program.nodes[node.first_arg + 1];
    if (second.arity != 0 || second.column >= data_.nvars) return -1;
    b = second.column;
  }
  return make_key({node.op, node.arity, a.column, b});
}

void shared_leaves::begin() {
  // Resets only the keys counted last time instead of all k_keys entries.
  for (int key : touched_) counts_[key] = 0;
  touched_.clear();
}

void shared_leaves::count(const flat_program& program) {
  for (int i = 0; i < program.size; ++i) {
    const int key = key_of(program, i);
    if (key < 0) continue;
    // A key goes into touched_ only on its first count, so it appears there once.
    if (counts_[key]++ == 0) touched_.push_back(key);
  }
}

void shared_leaves::compute(int threads) {
  // Clears the previous choices first, so apply sees only what this compute chose.
  for (int key : chosen_) column_of_[key] = -1;
  chosen_.clear();
  // What sharing a node saves: every use after the first, by its cost.
  std::vector<std::pair<long, int>> worth;
  for (int key : touched_) {
    if (counts_[key] < 2) continue;
    // Example: a node held 5 times whose operation costs 3 saves 4 * 3 = 12. The saving is negated
    // so that an ascending sort puts the largest first, and ties fall back to the smaller key,
    // which keeps the order fixed.
    const long saved =
        static_cast<long>(counts_[key] - 1) * cost_of(split_key(key).op);
    worth.emplace_back(-saved, key);
  }
  std::sort(worth.begin(), worth.end());
  for (const auto& [saved, key] : worth) {
    if (static_cast<int>(chosen_.size()) == max_columns_) break;
    // Columns are numbered in order of worth, directly after the inputs.
    column_of_[key] = data_.nvars + static_cast<int>(chosen_.size());
    chosen_.push_back(key);
  }
  const int n = static_cast<int>(chosen_.size());
#pragma omp parallel for schedule(dynamic, 1) num_threads(threads)
  for (int m = 0; m < n; ++m) {
    const key_parts k = split_key(chosen_[m]);
    // One-operand nodes are given the zero column as their unused second operand.
    const double* b = k.b >= 0 ? data_.columns[k.b] : zeros_.data();
    apply_block(k.op, data_.columns[k.a], b,
                values_.data() + static_cast<std::size_t>(m) * data_.nrows,
                data_.nrows);
  }
}

void shared_leaves::apply(flat_program& program) const {
  for (int i = 0; i < program.size; ++i) {
    const int key = key_of(program, i);
    if (key < 0 || column_of_[key] < 0) continue;
    flat_node& node = program.nodes[i];
    // As a terminal, the node reads column_of_[key] from view() instead of applying its operation.
    node.arity = 0;
    node.column = column_of_[key];
  }
}

}  // namespace gepfit
