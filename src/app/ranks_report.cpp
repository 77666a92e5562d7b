/*
 * Builds and prints the line that says what the processes of a shared run use. Each process
 * describes itself as text: its thread count, its machine's online processors and the machine's
 * name. gather_rank_processors collects every rank's text through the exchange's all_gather, and
 * ranks_of folds them into counts. ranks_of keys machines by name, so a machine that runs several
 * ranks counts once. print_rank_processors puts the counts into words, and print_idle_ranks notes
 * ranks left without an island.
 */
#include "app/ranks_report.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <map>
#include <sstream>

namespace gepfit {
namespace {

const char* plural(int count) { return count == 1 ? "" : "s"; }

// Returns the empty string when gethostname fails, so every rank that cannot name its machine
// shares one name, and ranks_of counts those ranks as a single machine.
std::string machine_name() {
  char name[256] = {};
  // A name cut short may lack its terminator: the last byte stays zero.
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

int online_processors() {
  const long count = sysconf(_SC_NPROCESSORS_ONLN);
  // sysconf gives -1 when it cannot tell, which becomes 1; a count above INT_MAX is capped before
  // the narrowing cast.
  return count < 1 ? 1 : static_cast<int>(std::min<long>(count, INT_MAX));
}

struct description {
  int threads = 0;
  int processors = 0;
  std::string machine;
};

description read_description(const std::string& text) {
  description d;
  // Parses "threads processors name"; getline takes the rest of the line, so a name with spaces
  // stays whole, and "4 8 " gives an empty name.
  std::istringstream in(text);
  in >> d.threads >> d.processors;
  in.ignore(1);  // the space before the name, which may be empty
  std::getline(in, d.machine);
  return d;
}

}  // namespace

std::string process_description(int threads) {
  return std::to_string(threads) + " " + std::to_string(online_processors()) +
         " " + machine_name();
}

rank_processors ranks_of(const std::vector<std::string>& descriptions) {
  rank_processors p;
  // name -> online processors; ranks that cannot name theirs count as one
  std::map<std::string, int> machines;
  for (const std::string& text : descriptions) {
    const description d = read_description(text);
    // The first rank seeds the minimum, since a start at 0 would keep it at 0: threads 4 then 2
    // give fewest 2 and most 4.
    p.fewest_threads =
        p.ranks == 0 ? d.threads : std::min(p.fewest_threads, d.threads);
    p.most_threads = std::max(p.most_threads, d.threads);
    ++p.ranks;
    // emplace keeps a name's first entry, so ranks on a(8), a(8) and b(16) give 2 machines and 24
    // processors.
    machines.emplace(d.machine, d.processors);
  }
  p.machines = static_cast<int>(machines.size());
  for (const auto& machine : machines) p.processors += machine.second;
  return p;
}

// Collective: every rank must reach this call, or the all_gather waits.
rank_processors gather_rank_processors(int threads, island_exchange& exchange) {
  return ranks_of(exchange.all_gather(process_description(threads)));
}

void print_rank_processors(std::FILE* out, const rank_processors& p) {
  char threads[48];
  // Equal counts give "1 thread" or "4 threads"; unequal counts give a range, such as "2 to 4
  // threads".
  if (p.fewest_threads == p.most_threads) {
    std::snprintf(threads, sizeof threads, "%d thread%s", p.most_threads,
                  plural(p.most_threads));
  } else {
    std::snprintf(threads, sizeof threads, "%d to %d threads", p.fewest_threads,
                  p.most_threads);
  }
  char ranks[32] = "on 1 rank";
  if (p.ranks != 1) {
    std::snprintf(ranks, sizeof ranks, "on each of %d ranks", p.ranks);
  }
  char machines[64];
  if (p.machines == 1) {
    std::snprintf(machines, sizeof machines, "1 machine of %d processor%s",
                  p.processors, plural(p.processors));
  } else {
    std::snprintf(machines, sizeof machines,
                  "%d machines of %d processors in all", p.machines,
                  p.processors);
  }
  std::fprintf(out, "Using %s %s, on %s.\n", threads, ranks, machines);
}

void print_idle_ranks(std::FILE* out, int islands, int ranks) {
  // Nothing is printed unless ranks outnumber islands: 5 ranks for 3 islands print "5 ranks for 3
  // islands: 2 ranks have no island to evolve."
  if (ranks <= islands) return;
  const int idle = ranks - islands;
  if (idle == 1) {
    std::fprintf(out,
                 "%d ranks for %d island%s: 1 rank has no island to "
                 "evolve.\n",
                 ranks, islands, plural(islands));
  } else {
    std::fprintf(out,
                 "%d ranks for %d island%s: %d ranks have no island to "
                 "evolve.\n",
                 ranks, islands, plural(islands), idle);
  }
}

}  // namespace gepfit
