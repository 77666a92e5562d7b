#ifndef GEPFIT_APP_GSL_ERROR_GUARD_H_
#define GEPFIT_APP_GSL_ERROR_GUARD_H_

#include <gsl/gsl_errno.h>

namespace gepfit {

// Turns GSL's error handler off while it lives and puts back the one that
// was set before, on every way out, an exception included. The constant
// tuning's solver meets singular steps, which the default handler would
// turn into an abort; the return codes say enough.
class gsl_error_guard {
 public:
  gsl_error_guard() : previous_(gsl_set_error_handler_off()) {}
  ~gsl_error_guard() { gsl_set_error_handler(previous_); }
  gsl_error_guard(const gsl_error_guard&) = delete;
  gsl_error_guard& operator=(const gsl_error_guard&) = delete;

 private:
  gsl_error_handler_t* previous_;
};

}  // namespace gepfit

#endif  // GEPFIT_APP_GSL_ERROR_GUARD_H_
