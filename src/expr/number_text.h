#ifndef GEPFIT_EXPR_NUMBER_TEXT_H_
#define GEPFIT_EXPR_NUMBER_TEXT_H_

#include <string>

namespace gepfit {

// The shortest decimal text that reads back as `value` (finite or not:
// "inf", "-inf", "nan").
std::string exact_text(double value);

}  // namespace gepfit

#endif  // GEPFIT_EXPR_NUMBER_TEXT_H_
