#ifndef GEPFIT_APP_RANKS_REPORT_H_
#define GEPFIT_APP_RANKS_REPORT_H_

#include <cstdio>
#include <string>
#include <vector>

#include "islands/island_exchange.h"

namespace gepfit {

// What the processes of a shared run use. A launcher binds each rank to
// its own processors, so no rank can count the machine's processors from
// those it may use itself: each rank says its machine's online processors
// and name, and every machine counts once however many ranks it runs.
struct rank_processors {
  int ranks = 0;
  int fewest_threads = 0;  // the threads of the rank that has fewest
  int most_threads = 0;
  int machines = 0;
  int processors = 0;  // online, of all the machines
};

// What this process tells the others: `threads`, its machine's online
// processors and the machine's name.
std::string process_description(int threads);

// The ranks' descriptions (process_description's), in rank order, taken
// together.
rank_processors ranks_of(const std::vector<std::string>& descriptions);

// Every process's description, taken together. Collective: every process
// of `exchange` calls it at the same point of the run.
rank_processors gather_rank_processors(int threads, island_exchange& exchange);

// The line that says what the ranks use, in place of the single process's
// "Using N of the M processors on this machine.".
void print_rank_processors(std::FILE* out, const rank_processors& p);

// A line when `ranks` outnumber the `islands`, some ranks having no
// island to evolve; nothing otherwise.
void print_idle_ranks(std::FILE* out, int islands, int ranks);

}  // namespace gepfit

#endif  // GEPFIT_APP_RANKS_REPORT_H_
