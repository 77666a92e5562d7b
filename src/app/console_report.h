#ifndef GEPFIT_APP_CONSOLE_REPORT_H_
#define GEPFIT_APP_CONSOLE_REPORT_H_

#include <cstdio>

#include "classic/pass.h"
#include "classic/pass_reporter.h"

namespace gepfit {

// Prints a pass's report on a stream as far as the verbose setting asks:
// at 1 the settings header, every improvement and the closing line; at 2
// also each improved gene whole and its tree, level by level.
class console_reporter : public pass_reporter {
 public:
  explicit console_reporter(std::FILE* out) : out_(out) {}

  void pass_started(const pass_settings& settings, int nvars) override;
  void decode_failed(const karva_shortfall& shortfall) override;
  void improved(const pass_settings& settings,
                const pass_improvement& improvement) override;
  void pass_ended(const pass_settings& settings,
                  bool converged,
                  int generation,
                  double rsquare) override;

 private:
  std::FILE* out_;
};

}  // namespace gepfit

#endif  // GEPFIT_APP_CONSOLE_REPORT_H_
