/*
 * Refits a model's linear coefficients by least squares on fixed gene columns. The errors are
 * relative: the residual sum of squares over the target's total sum of squares. refit_exactly
 * evaluates the genes, fits the intercept and one coefficient per gene with a qr_fit, and writes
 * the coefficients, error, r-square and size back only when both the fit and its error are finite.
 * refit_front refits many members in parallel, keeps those that succeed and returns their Pareto
 * front by size.
 */
#include "islands/internal/exact_refit.h"

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "islands/internal/gene_columns.h"
#include "islands/internal/pareto_front.h"
#include "islands/internal/side_by_side.h"
#include "islands/internal/stage_parts.h"
#include "kernels/thread_team.h"

namespace gepfit {

bool refit_exactly(scored_model& m,
                   const search_options& settings,
                   const data_columns& data) {
  // Room for at least one column, even for a model with no genes.
  qr_fit room(std::max(static_cast<int>(m.model.genes.size()), 1),
              data.nrows);
  return refit_exactly(m, settings, data, room);
}

bool refit_exactly(scored_model& m,
                   const search_options& settings,
                   const data_columns& data,
                   qr_fit& room) {
  // With no rows, nothing is fitted and m is left unchanged.
  if (data.nrows < 1) return false;
  const int g = static_cast<int>(m.model.genes.size());
  const gene_columns genes(m.model, data, settings.functions1.c_str(),
                           settings.functions2.c_str());
  const combination_target target =
      make_combination_target(data.target, data.nrows);
  std::vector<double> c(static_cast<std::size_t>(g) + 1);
  const double share = room.fit(genes.columns(), g, target, c.data());
  // A non-finite fit or error returns false before m is touched.
  if (!std::isfinite(share)) return false;
  const double error =
      scored_model_error(genes.columns(), g, c.data(), target);
  if (!std::isfinite(error)) return false;
  m.model.coefficients = c;
  m.error = error;
  // The error is relative, so r-square is its complement: an error of 0.1 gives 0.9.
  m.model.rsquare = 1.0 - error;
  m.size = model_size(m.model);
  return true;
}

double exact_error(const scored_model& m,
                   const search_options& settings,
                   const data_columns& data) {
  const int g = static_cast<int>(m.model.genes.size());
  // A NaN marks a model that can't be scored: one with no rows, or with a coefficient count other
  // than genes plus one.
  if (data.nrows < 1 ||
      m.model.coefficients.size() != static_cast<std::size_t>(g) + 1) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  const gene_columns genes(m.model, data, settings.functions1.c_str(),
                           settings.functions2.c_str());
  return scored_model_error(genes.columns(), g, m.model.coefficients.data(),
                            make_combination_target(data.target, data.nrows));
}

std::vector<scored_model> refit_front(std::vector<scored_model> members,
                                      const search_options& settings,
                                      const data_columns& data,
                                      int threads) {
  const int n = static_cast<int>(members.size());
  // One byte per member, so each thread writes its own element.
  std::vector<char> kept(members.size(), 0);
  int widest = 1;
  for (const scored_model& m : members) {
    widest = std::max(widest, static_cast<int>(m.model.genes.size()));
  }
  const int team = thread_team_size(threads, n);
  // A fit's room for every row, one a thread, taken when first needed.
  std::vector<std::unique_ptr<qr_fit>> rooms(static_cast<std::size_t>(team));
  side_by_side(n, team, [&](int k) {
    // Rooms are indexed by OpenMP thread number and sized to the widest member, so one room serves
    // every member that thread fits.
    std::unique_ptr<qr_fit>& room = rooms[omp_get_thread_num()];
    if (!room) room = std::make_unique<qr_fit>(widest, data.nrows);
    kept[k] = refit_exactly(members[k], settings, data, *room);
  });
  std::vector<scored_model> by_size;
  for (int k = 0; k < n; ++k) {
    if (kept[k]) keep_by_size(by_size, std::move(members[k]));
  }
  return pareto_front({&by_size}, scored_model{});
}

}  // namespace gepfit
