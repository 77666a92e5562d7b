#include "kernels/batch_fit.h"

#include <algorithm>

namespace gepfit {
namespace {

// Two lanes: the width of baseline x86-64 (SSE2). Each lane is one output;
// a lane's arithmetic is the same IEEE operations as the scalar code, so
// its bits do not depend on the width. Four lanes under AVX2 (function
// multiversioning) measured no faster, as the divider takes as long per
// element at either width; four lanes without AVX2 are several times
// slower. Each output stays one array of n rows, as the evaluator writes
// it: the K values of a row side by side, which would need a transpose,
// measured no faster in the cache and slower beyond it.
using vec = double __attribute__((vector_size(16)));
constexpr int k_width = 2;

vec splat(double a) { return vec{a, a}; }

// When both operands of an addition or multiplication are NaN, x86 returns
// the first source operand's NaN. gsl_fit_linear, as built, puts the
// running sums first (m_x + t, m_y + t, m_dxdy + t, d2 + d * d), dy before
// dx and b before m_x. A compiler may put either operand first in the
// instruction it emits, so these say which NaN comes out: `a` itself when
// it is a NaN, else a + b (or a * b), whose NaN, if any, is then b's or
// the default one whatever the order. `a` is always the result of
// arithmetic, hence never a signalling NaN that the instruction would
// have quieted.
template <typename T>
T add_first(T a, T b) {
  return a != a ? a : a + b;
}

template <typename T>
T mul_first(T a, T b) {
  return a != a ? a : a * b;
}

// Lanes v * k_width and v * k_width + 1 of row i.
vec load(const double* const* x, int v, std::size_t i) {
  return vec{x[v * k_width][i], x[v * k_width + 1][i]};
}

// gsl_fit_linear's three passes over the rows, each over all K outputs at
// once. `count` is the row number plus one, as gsl_fit_linear's (i + 1.0):
// counting by adding 1.0 is exact up to 2^53 rows.
template <int K>
void lockstep(const double* const* x, const fit_target& t, linear_fit* out) {
  static_assert(K % k_width == 0);
  constexpr int V = K / k_width;
  const std::size_t n = t.n;
  const double* y = t.y;
  const double m_y = t.mean;

  // Pass 1: the means of x.
  vec m_x[V] = {};
  double count = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    count += 1.0;
    const vec c = splat(count);
#pragma GCC unroll 16
    for (int v = 0; v < V; ++v) {
      m_x[v] = add_first(m_x[v], (load(x, v, i) - m_x[v]) / c);
    }
  }

  // Pass 2: the mean squares of dx and the mean products of dx and dy. The
  // NaN that m_dx2's sum keeps never reaches a result (a NaN there comes
  // with a NaN in m_dxdy, which b takes); it is kept as for the other sums.
  vec m_dx2[V] = {}, m_dxdy[V] = {};
  count = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    count += 1.0;
    const vec c = splat(count);
    const vec dy = splat(y[i] - m_y);
#pragma GCC unroll 16
    for (int v = 0; v < V; ++v) {
      const vec dx = load(x, v, i) - m_x[v];
      m_dx2[v] = add_first(m_dx2[v], (dx * dx - m_dx2[v]) / c);
      m_dxdy[v] = add_first(m_dxdy[v], (mul_first(dy, dx) - m_dxdy[v]) / c);
    }
  }

  // Pass 3: the residual sum of squares. Which NaN b * dx gives never
  // reaches a result: d2 has kept an earlier NaN by then.
  vec b[V], d2[V] = {};
#pragma GCC unroll 16
  for (int v = 0; v < V; ++v) b[v] = m_dxdy[v] / m_dx2[v];
  for (std::size_t i = 0; i < n; ++i) {
    const vec dy = splat(y[i] - m_y);
#pragma GCC unroll 16
    for (int v = 0; v < V; ++v) {
      const vec dx = load(x, v, i) - m_x[v];
      const vec d = dy - b[v] * dx;
      d2[v] = add_first(d2[v], d * d);
    }
  }

  for (int v = 0; v < V; ++v) {
    const vec a = splat(m_y) - mul_first(b[v], m_x[v]);
    for (int j = 0; j < k_width; ++j) {
      out[v * k_width + j] = {a[j], b[v][j], d2[v][j]};
    }
  }
}

// The last `count` outputs (0 < count < k_fit_lanes) in one batch of the
// smallest instantiated width: the spare lanes repeat the last output and
// their results are dropped.
void fit_rest(const double* const* x,
              int count,
              const fit_target& t,
              linear_fit* out) {
  static_assert(k_fit_lanes == 2 || k_fit_lanes == 4 || k_fit_lanes == 8 ||
                k_fit_lanes == 16);
  const double* padded[k_fit_lanes];
  linear_fit fits[k_fit_lanes];
  int lanes = k_width;
  while (lanes < count) lanes *= 2;
  for (int k = 0; k < lanes; ++k) padded[k] = x[std::min(k, count - 1)];
  if (lanes == 2) {
    fit_lockstep<2>(padded, t, fits);
  } else if (lanes == 4) {
    fit_lockstep<4>(padded, t, fits);
  } else if (lanes == 8) {
    fit_lockstep<8>(padded, t, fits);
  } else {
    fit_lockstep<16>(padded, t, fits);
  }
  std::copy(fits, fits + count, out);
}

}  // namespace

fit_target make_fit_target(const double* y, std::size_t n) {
  double m_y = 0.0;
  double count = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    count += 1.0;
    m_y = add_first(m_y, (y[i] - m_y) / count);
  }
  return {y, n, m_y};
}

template <int K>
void fit_lockstep(const double* const* x,
                  const fit_target& target,
                  linear_fit* out) {
  lockstep<K>(x, target, out);
}

template void fit_lockstep<2>(const double* const*,
                              const fit_target&,
                              linear_fit*);
template void fit_lockstep<4>(const double* const*,
                              const fit_target&,
                              linear_fit*);
template void fit_lockstep<8>(const double* const*,
                              const fit_target&,
                              linear_fit*);
template void fit_lockstep<16>(const double* const*,
                               const fit_target&,
                               linear_fit*);

void fit_linear_batch(const double* const* x,
                      int count,
                      const fit_target& target,
                      linear_fit* out) {
  int done = 0;
  for (; count - done >= k_fit_lanes; done += k_fit_lanes) {
    fit_lockstep<k_fit_lanes>(x + done, target, out + done);
  }
  if (done < count) fit_rest(x + done, count - done, target, out + done);
}

void score_linear_batch(const double* const* x,
                        int count,
                        const fit_target& target,
                        double tss,
                        orf_score* out) {
  linear_fit fits[k_fit_lanes];
  for (int done = 0; done < count; done += k_fit_lanes) {
    const int batch = std::min(k_fit_lanes, count - done);
    fit_linear_batch(x + done, batch, target, fits);
    for (int k = 0; k < batch; ++k) {
      out[done + k] = {1.0 - fits[k].sumsq / tss, fits[k].c0, fits[k].c1};
    }
  }
}

}  // namespace gepfit
