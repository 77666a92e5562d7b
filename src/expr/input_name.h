#ifndef GEPFIT_EXPR_INPUT_NAME_H_
#define GEPFIT_EXPR_INPUT_NAME_H_

#include <string>
#include <vector>

namespace gepfit {

// The name a listing gives variable k (from 0): its name in `names` (the
// data file header's names of the inputs, target left out) when it has
// one there, else its letter a to z for the first 26, else x27, x28, ...
// (its place counted from 1), never a symbol or an unprintable byte.
std::string input_name(int k, const std::vector<std::string>& names = {});

}  // namespace gepfit

#endif  // GEPFIT_EXPR_INPUT_NAME_H_
