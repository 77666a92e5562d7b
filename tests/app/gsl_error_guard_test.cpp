/*
 * Checks that gsl_error_guard turns GSL's error handler off while it lives and puts the previous
 * one back when it is left by an exception.
 */
#include "app/gsl_error_guard.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace gepfit {
namespace {

TEST(GslErrorGuardTest, PutsBackTheHandlerOnEveryWayOut) {
  const auto mine = [](const char*, const char*, int, int) {};
  gsl_error_handler_t* const before = gsl_set_error_handler(mine);
  try {
    const gsl_error_guard guard;
    // Reads the handler in place by setting null and putting it straight back.
    gsl_error_handler_t* const inside = gsl_set_error_handler(nullptr);
    gsl_set_error_handler(inside);
    EXPECT_NE(inside, +mine);  // off inside
    throw std::runtime_error("leaving");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(gsl_set_error_handler(before), +mine);
}

}  // namespace
}  // namespace gepfit
