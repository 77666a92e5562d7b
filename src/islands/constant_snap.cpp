#include "islands/internal/constant_snap.h"

#include <cmath>
#include <vector>

#include "islands/internal/gene_columns.h"
#include "islands/internal/simple_values.h"
#include "kernels/qr_fit.h"

namespace gepfit {
namespace {

// Below this, errors are rounding (as selection floors them).
constexpr double k_error_floor = 1e-28;
// A model that leaves more than this unexplained is no law: its misfit is
// no noise that a number's small change could hide in, so none is snapped.
constexpr double k_snap_max_error = 1e-3;

bool is_simple(double v) {
  for (const double c : simple_values_near(v)) {
    if (c == v) return true;
  }
  return false;
}

// The model's numbers while they are snapped, and its error.
class snapper {
 public:
  snapper(scored_model& m, const data_columns& data, const search_options& s)
      : m_(m),
        data_(data),
        genes_(static_cast<int>(m.model.genes.size())),
        columns_(m.model, data, s.functions1.c_str(), s.functions2.c_str()),
        target_(make_combination_target(data.target, data.nrows)),
        qr_(genes_, data.nrows),
        c_(m.model.coefficients),
        fixed_(static_cast<std::size_t>(genes_) + 1, 0),
        error_(model_error(columns_.columns(), genes_, c_.data(), target_)) {}

  bool usable() const {
    return error_ <= k_snap_max_error && target_.tss > 0.0;
  }

  // Each constant of gene g in turn; the coefficients are all fitted anew.
  void snap_gene(int g) {
    constant_gene& gene = m_.model.genes[g];
    for (double& number : gene.constants) {
      const double kept = number;
      if (is_simple(kept)) continue;
      for (const double v : simple_values_near(kept)) {
        number = v;
        columns_.evaluate(g, gene);
        std::vector<double> c(c_.size());
        qr_.fit(columns_.columns(), genes_, target_, c.data());
        if (try_accept(c)) break;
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
      if (try_accept(c)) return;
    }
  }

  int snapped() const { return snapped_; }
  void write_back() {
    m_.model.coefficients = c_;
    m_.error = error_;
    m_.model.rsquare = 1.0 - error_;
  }

 private:
  // Keeps c when no gene falls out of the model and the error holds.
  bool try_accept(const std::vector<double>& c) {
    for (int j = 1; j <= genes_; ++j) {
      if (c[j] == 0.0) return false;
    }
    const double e = model_error(columns_.columns(), genes_, c.data(), target_);
    if (!snap_keeps_error(e, error_, data_.nrows)) return false;
    c_ = c;
    error_ = e;
    ++snapped_;
    return true;
  }

  // Fits the intercept and the coefficients not fixed to the target less
  // the fixed terms; false when the fit fails.
  bool refit_free(std::vector<double>& c) {
    const int n = data_.nrows;
    std::vector<double> rest(data_.target, data_.target + n);
    std::vector<const double*> free;
    std::vector<int> which;
    for (int j = 1; j <= genes_; ++j) {
      const double* x = columns_.columns()[j - 1];
      if (fixed_[j]) {
        for (int i = 0; i < n; ++i) rest[i] -= c[j] * x[i];
      } else {
        free.push_back(x);
        which.push_back(j);
      }
    }
    const combination_target t = make_combination_target(rest.data(), n);
    std::vector<double> fitted(free.size() + 1);
    const double e =
        qr_.fit(free.data(), static_cast<int>(free.size()), t, fitted.data());
    if (!std::isfinite(e)) return false;
    c[0] = fitted[0];
    for (std::size_t k = 0; k < which.size(); ++k) c[which[k]] = fitted[k + 1];
    return true;
  }

  scored_model& m_;
  const data_columns& data_;
  const int genes_;
  gene_columns columns_;
  const combination_target target_;
  qr_fit qr_;
  std::vector<double> c_;
  std::vector<char> fixed_;
  double error_;
  int snapped_ = 0;
};

}  // namespace

bool snap_keeps_error(double snapped, double error, int nrows) {
  if (!std::isfinite(snapped)) return false;
  if (snapped <= k_error_floor) return true;
  const double n = nrows;
  return snapped <= error * std::exp(std::log(n) / n) ||
         snapped <= error + k_error_floor;
}

int snap_constants(scored_model& m,
                   const data_columns& data,
                   const search_options& settings) {
  const std::size_t genes = m.model.genes.size();
  if (m.model.coefficients.size() != genes + 1 || data.nrows < 1) return 0;
  snapper s(m, data, settings);
  if (!s.usable()) return 0;
  for (std::size_t g = 0; g < genes; ++g) s.snap_gene(static_cast<int>(g));
  for (std::size_t j = 1; j <= genes; ++j) {
    s.snap_coefficient(static_cast<int>(j));
  }
  s.snap_intercept();
  if (s.snapped() > 0) s.write_back();
  return s.snapped();
}

}  // namespace gepfit
