#ifndef GEPFIT_MODEL_APPEND_VARIABLE_H_
#define GEPFIT_MODEL_APPEND_VARIABLE_H_

#include <vector>

#include "data/dataset.h"
#include "model/linear_model.h"
#include "model/scaled_gene.h"

namespace gepfit {

// Grows `data` by one input variable, the column of slope * (the record's
// gene text over the variables before it) + intercept on every row; its
// letter is 'a' + the old nvars. The gene reads its own new place as 0.0.
// A gene that does not decode gives NaN before the scaling.
void append_variable(dataset& data,
                     const scaled_gene& record,
                     const char* functions1,
                     const char* functions2);

// Appends one variable per record, in order: the model of a run applied
// to `data`, computed as the run computed it.
void apply_records(dataset& data,
                   const std::vector<scaled_gene>& records,
                   const char* functions1,
                   const char* functions2);

// Grows `data` by one variable, the column of the model of an extended
// search over the first `ninputs` variables, each row computed as
// eval_linear_model computes it; its letter is 'a' + the old nvars. A model
// whose genes do not decode gives NaN.
void append_linear_model(dataset& data,
                         const linear_model& model,
                         int ninputs,
                         const char* functions1,
                         const char* functions2);

}  // namespace gepfit

#endif  // GEPFIT_MODEL_APPEND_VARIABLE_H_
