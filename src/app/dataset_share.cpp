/*
 * Copies the leader's dataset to every process by broadcasts: first a head with the counts, names
 * and units but empty columns, then the target and each column as raw bytes, one broadcast apiece.
 * Every process must make the same sequence of broadcasts, so each runs the whole column loop even
 * after a bad column and reports failure only at the end.
 */
#include "app/dataset_share.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/dataset_bytes.h"

namespace gepfit {
namespace {

// Rank 0's column on every process.
bool share_column(std::vector<double>& column,
                  std::size_t rows,
                  island_exchange& exchange) {
  // The leader sends the column's bytes as they lie in memory; every other process must receive
  // exactly rows doubles' worth or fail.
  std::string bytes;
  if (exchange.rank() == 0) {
    bytes.assign(reinterpret_cast<const char*>(column.data()),
                 column.size() * sizeof(double));
  }
  exchange.broadcast(bytes);
  // The leader keeps its own column as it was.
  if (exchange.rank() == 0) return true;
  if (bytes.size() != rows * sizeof(double)) return false;
  column.resize(rows);
  // The copy is skipped for zero rows, where the vector may have no storage to point at.
  if (rows > 0) std::memcpy(column.data(), bytes.data(), bytes.size());
  return true;
}

}  // namespace

std::optional<dataset> share_dataset(std::optional<dataset> data,
                                     island_exchange& exchange) {
  const bool leader = exchange.rank() == 0;
  // The counts and names, with the columns left empty.
  std::string head = "0";
  if (leader && data) {
    dataset shell;
    shell.nrows = data->nrows;
    shell.nvars = data->nvars;
    shell.ncols = data->ncols;
    shell.has_header = data->has_header;
    shell.names = data->names;
    shell.units = data->units;
    shell.columns.resize(data->columns.size());
    head = "1" + dataset_bytes(shell);
  }
  exchange.broadcast(head);
  if (head[0] != '1') return std::nullopt;
  if (!leader) {
    data = dataset_from_bytes(head.substr(1));
    if (!data) return std::nullopt;
  }
  const auto rows = static_cast<std::size_t>(data->nrows);
  bool shared_all = share_column(data->target, rows, exchange);
  for (std::vector<double>& column : data->columns) {
    // share_column is called before the && so that one failed column never skips a broadcast the
    // other processes wait on.
    shared_all = share_column(column, rows, exchange) && shared_all;
  }
  if (!shared_all) return std::nullopt;
  return data;
}

}  // namespace gepfit
