// The island search leaves GSL's error handler to its caller, and the
// program turns it off before a search: these tests do the same once.
#include <gsl/gsl_errno.h>

namespace {

const bool handler_off = [] {
  gsl_set_error_handler_off();
  return true;
}();

}  // namespace
