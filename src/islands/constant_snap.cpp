#include "islands/internal/constant_snap.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "islands/internal/constant_fold.h"
#include "islands/internal/error_floors.h"
#include "islands/internal/exact_refit.h"
#include "islands/internal/gene_columns.h"
#include "kernels/simple_values.h"
#include "kernels/qr_fit.h"

namespace gepfit {
namespace {

// A model that leaves more than this unexplained is no law: its misfit is
// no noise that a number's small change could hide in, so none is snapped.
constexpr double k_snap_max_error = 1e-3;

bool is_simple(double v) {
  for (const double c : simple_values_near(v)) {
    if (c == v) return true;
  }
  return false;
}

// Fits the intercept and the coefficients of c not `fixed` to the target
// less the fixed terms, over the genes' `columns` on `data`; false when
// the fit fails.
bool refit_free(const double* const* columns,
                const std::vector<char>& fixed,
                const data_columns& data,
                qr_fit& qr,
                std::vector<double>& c) {
  const int n = data.nrows;
  std::vector<double> rest(data.target, data.target + n);
  std::vector<const double*> free;
  std::vector<int> which;
  for (std::size_t j = 1; j < c.size(); ++j) {
    const double* x = columns[j - 1];
    if (fixed[j]) {
      for (int i = 0; i < n; ++i) rest[i] -= c[j] * x[i];
    } else {
      free.push_back(x);
      which.push_back(static_cast<int>(j));
    }
  }
  const combination_target t = make_combination_target(rest.data(), n);
  // With every coefficient fixed, the intercept is the mean of what they
  // leave, whose spread may be 0: an exact law's.
  if (free.empty()) {
    c[0] = t.mean;
    return std::isfinite(c[0]);
  }
  std::vector<double> fitted(free.size() + 1);
  const double e =
      qr.fit(free.data(), static_cast<int>(free.size()), t, fitted.data());
  if (!std::isfinite(e)) return false;
  c[0] = fitted[0];
  for (std::size_t k = 0; k < which.size(); ++k) c[which[k]] = fitted[k + 1];
  return true;
}

// The model's numbers while they are snapped, and its error.
class snapper {
 public:
  // `judged_rows`: the rows whose count sets the error a snap may add
  // (snap_keeps_error); the data's own when 0.
  snapper(scored_model& m,
          const data_columns& data,
          const search_options& s,
          int judged_rows = 0)
      : m_(m),
        data_(data),
        genes_(static_cast<int>(m.model.genes.size())),
        classes_(model_classes(
            data.nvars, s.functions1.c_str(), s.functions2.c_str())),
        columns_(m.model, data, s.functions1.c_str(), s.functions2.c_str()),
        target_(make_combination_target(data.target, data.nrows)),
        qr_(genes_, data.nrows),
        c_(m.model.coefficients),
        fixed_(static_cast<std::size_t>(genes_) + 1, 0),
        error_(
            scored_model_error(columns_.columns(), genes_, c_.data(), target_)),
        judged_rows_(judged_rows > 0 ? judged_rows : data.nrows),
        target_r2_(s.r2_target),
        met_(m.model.rsquare > s.r2_target) {}

  // Whether the model's error means anything: the target varies.
  bool fits() const { return target_.tss > 0.0 && std::isfinite(error_); }
  // Whether the model may be a law, whose numbers are worth snapping.
  bool law() const { return error_ <= k_snap_max_error; }

  // The constants of gene g that its coefficient or the intercept can
  // carry, set at once to their neutral values; the coefficients are all
  // fitted anew.
  void fold_gene(int g) {
    constant_gene& gene = m_.model.genes[g];
    const constant_gene kept = gene;
    int changed = 0;
    for (const foldable_constant& f : foldable_constants(gene, classes_)) {
      double& number = gene.constants[f.index];
      changed += number != f.neutral;
      number = f.neutral;
    }
    if (changed == 0) return;
    columns_.evaluate(g, gene);
    if (try_accept(refit_all(), changed)) return;
    gene = kept;
    columns_.evaluate(g, gene);
  }

  // Each constant of gene g in turn, at each simple value near it and then
  // at 0 (a rounding error's residue, or a term that adds nothing); the
  // coefficients are all fitted anew.
  void snap_gene(int g) {
    constant_gene& gene = m_.model.genes[g];
    for (double& number : gene.constants) {
      const double kept = number;
      if (kept == 0.0 || is_simple(kept)) continue;
      std::vector<double> values = simple_values_near(kept);
      values.push_back(0.0);
      for (const double v : values) {
        number = v;
        columns_.evaluate(g, gene);
        if (try_accept(refit_all())) break;
        number = kept;
      }
      if (number == kept) columns_.evaluate(g, gene);
    }
  }

  // Coefficient j (j >= 1) fixed at a simple value, the free ones fitted
  // to what the fixed ones leave.
  void snap_coefficient(int j) {
    if (is_simple(c_[j])) {
      fixed_[j] = 1;
      return;
    }
    for (const double v : simple_values_near(c_[j])) {
      std::vector<double> c = c_;
      c[j] = v;
      fixed_[j] = 1;
      if (refit_free(c) && try_accept(c)) return;
      fixed_[j] = 0;
    }
  }

  void snap_intercept() {
    std::vector<double> values{0.0};
    for (const double v : simple_values_near(c_[0])) values.push_back(v);
    for (const double v : values) {
      if (v == c_[0]) return;
      std::vector<double> c = c_;
      c[0] = v;
      if (try_accept(c)) {
        intercept_snapped_ = true;
        return;
      }
    }
  }

  int snapped() const { return snapped_; }
  const std::vector<char>& fixed() const { return fixed_; }
  bool intercept_snapped() const { return intercept_snapped_; }
  void write_back() {
    m_.model.coefficients = c_;
    m_.error = error_;
    m_.model.rsquare = 1.0 - error_;
  }

 private:
  // The intercept and every coefficient fitted to the genes as they stand.
  std::vector<double> refit_all() {
    std::vector<double> c(c_.size());
    qr_.fit(columns_.columns(), genes_, target_, c.data());
    return c;
  }

  // Keeps c, `numbers` more numbers made simple, when no gene falls out of
  // the model and the error holds; a model that met the R-square target
  // goes on meeting it.
  bool try_accept(const std::vector<double>& c, int numbers = 1) {
    for (int j = 1; j <= genes_; ++j) {
      if (c[j] == 0.0) return false;
    }
    const double e =
        scored_model_error(columns_.columns(), genes_, c.data(), target_);
    if (!snap_keeps_error(e, error_, judged_rows_)) return false;
    if (met_ && !(1.0 - e > target_r2_)) return false;
    c_ = c;
    error_ = e;
    snapped_ += numbers;
    return true;
  }

  bool refit_free(std::vector<double>& c) {
    return gepfit::refit_free(columns_.columns(), fixed_, data_, qr_, c);
  }

  scored_model& m_;
  const data_columns& data_;
  const int genes_;
  const symbol_classes classes_;
  gene_columns columns_;
  const combination_target target_;
  qr_fit qr_;
  std::vector<double> c_;
  std::vector<char> fixed_;
  double error_;
  const int judged_rows_;
  const double target_r2_;
  const bool met_;  // the model met the R-square target as found
  int snapped_ = 0;
  bool intercept_snapped_ = false;
};

}  // namespace

bool snap_keeps_error(double snapped, double error, int nrows) {
  if (!std::isfinite(snapped)) return false;
  if (snapped <= k_rounding_floor) return true;
  const double n = nrows;
  return snapped <= error * std::exp(std::log(n) / n) ||
         snapped <= error + k_rounding_floor;
}

namespace {

// Folds the genes' numbers, then for a law snaps them: its genes'
// constants, its coefficients and its intercept, in that order.
void settle(snapper& s, std::size_t genes, bool snap) {
  for (std::size_t g = 0; g < genes; ++g) s.fold_gene(static_cast<int>(g));
  if (snap && s.law()) {
    for (std::size_t g = 0; g < genes; ++g) s.snap_gene(static_cast<int>(g));
    for (std::size_t j = 1; j <= genes; ++j) {
      s.snap_coefficient(static_cast<int>(j));
    }
    s.snap_intercept();
  }
}

int settle_numbers(scored_model& m,
                   const data_columns& data,
                   const search_options& settings,
                   bool snap) {
  const std::size_t genes = m.model.genes.size();
  if (m.model.coefficients.size() != genes + 1 || data.nrows < 1) return 0;
  snapper s(m, data, settings);
  if (!s.fits()) return 0;
  settle(s, genes, snap);
  if (s.snapped() > 0) s.write_back();
  return s.snapped();
}

// The model's numbers settled on `sample`, then its free coefficients
// fitted again on every row of `data`: the result where the error holds
// there as snap_keeps_error asks, else -1 and the model unchanged.
int snap_on_sample(scored_model& m,
                   const data_columns& sample,
                   const data_columns& data,
                   const search_options& settings) {
  const std::size_t genes = m.model.genes.size();
  if (m.model.coefficients.size() != genes + 1) return 0;
  scored_model trial = m;
  snapper s(trial, sample, settings, data.nrows);
  if (!s.fits()) return -1;
  settle(s, genes, true);
  if (s.snapped() == 0) return 0;
  s.write_back();
  const int g = static_cast<int>(genes);
  const combination_target target =
      make_combination_target(data.target, data.nrows);
  const double before = exact_error(m, settings, data);
  const gene_columns columns(trial.model, data, settings.functions1.c_str(),
                             settings.functions2.c_str());
  std::vector<double> c = trial.model.coefficients;
  qr_fit qr(std::max(g, 1), data.nrows);
  if (!refit_free(columns.columns(), s.fixed(), data, qr, c)) return -1;
  // As on every row, the intercept is snapped after the rest is fitted.
  if (s.intercept_snapped()) c[0] = trial.model.coefficients[0];
  for (int j = 1; j <= g; ++j) {
    if (c[j] == 0.0) return -1;
  }
  const double e = scored_model_error(columns.columns(), g, c.data(), target);
  if (!std::isfinite(before) || !snap_keeps_error(e, before, data.nrows) ||
      (m.model.rsquare > settings.r2_target &&
       !(1.0 - e > settings.r2_target))) {
    return -1;
  }
  m = std::move(trial);
  m.model.coefficients = c;
  m.error = e;
  m.model.rsquare = 1.0 - e;
  return s.snapped();
}

}  // namespace

int fold_constants(scored_model& m,
                   const data_columns& data,
                   const search_options& settings) {
  return settle_numbers(m, data, settings, false);
}

int snap_constants(scored_model& m,
                   const data_columns& data,
                   const search_options& settings) {
  return settle_numbers(m, data, settings, true);
}

int snap_constants(scored_model& m,
                   const data_columns& sample,
                   const data_columns& data,
                   const search_options& settings) {
  const int snapped = snap_on_sample(m, sample, data, settings);
  if (snapped >= 0) return snapped;
  return settle_numbers(m, data, settings, true);
}

}  // namespace gepfit
