#ifndef GEPFIT_APP_EXTENDED_MAPPING_H_
#define GEPFIT_APP_EXTENDED_MAPPING_H_

#include <string>
#include <vector>

#include "app/run_settings.h"
#include "data/dataset.h"
#include "islands/search.h"
#include "keyfile/run_summary.h"

namespace gepfit {

// What a command line asks of the island search. The console and the
// Python binding both start the search here.
search_options search_options_for(const run_settings& settings);

// The run summary of an island search that ended with `result`: how it
// ended, its options as the command line gives them and, when it scored
// one, its model.
run_summary extended_summary(const run_settings& settings,
                             const dataset& data,
                             const search_result& result);

// The names the island search's formulas give the dataset's inputs, as
// the console writes them: the header's, else a to z, then x27 on; a name
// that is no plain identifier in quotes (console_name).
std::vector<std::string> search_input_names(const dataset& data);

// A model's compact formula over `names`, every number in full: the law
// as a person reads it.
std::string model_text(const scored_model& model,
                       const search_options& options,
                       const std::vector<std::string>& names);

// The function of the target, over the header's names (y for a target
// without one) and `names`, that the model was found as a law of; empty
// for a law of the target itself.
std::string found_as_text(const scored_model& model,
                          const dataset& data,
                          const std::vector<std::string>& names);

// The model's formula exactly as it was scored, gene by gene.
std::string scored_model_text(const scored_model& model,
                              const search_options& options,
                              const std::vector<std::string>& names);

}  // namespace gepfit

#endif  // GEPFIT_APP_EXTENDED_MAPPING_H_
