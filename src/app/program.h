#ifndef GEPFIT_APP_PROGRAM_H_
#define GEPFIT_APP_PROGRAM_H_

#include "app/run_context.h"
#include "app/run_settings.h"
#include "app/run_view.h"
#include "data/dataset.h"

namespace gepfit {

// The whole program of gepfit's command line, which gepfit and
// gepfit-mpi share: options, loading, screening and the searches. Console
// output goes to standard output and standard error, the y/n answer comes
// from standard input; `view` is the front end's (run_view.h). Returns
// the exit status (app/exit_status.h). In a shared run (see run_context)
// every process calls it with the same command line.
int run_program(int argc,
                char** argv,
                const run_context& context,
                run_view& view);

// The run after its command line: the output paths' check, loading,
// screening and the searches, with `settings` scanned and checked.
// Returns the exit status.
int run_with_settings(const run_settings& settings,
                      const run_context& context,
                      run_view& view);

// The run of data loaded and checked (at least one input and one row;
// for the extended search, fits_extended_search): screening, then the
// passes or the extended search, and the key file when settings name one;
// the report on `out`. What gepfit does after loading, and what the
// Python module does with its arrays. The passes append their variables
// to `data`. Returns the exit status.
int run_on_data(const run_settings& settings,
                dataset& data,
                std::FILE* out,
                const run_context& context,
                run_view& view);

}  // namespace gepfit

#endif  // GEPFIT_APP_PROGRAM_H_
