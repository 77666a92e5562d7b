#include "classic/fitness_evaluator.h"

#include <omp.h>

#include <algorithm>
#include <limits>

#include "expr/symbol_table.h"

namespace gepfit {
namespace {

// A rough cost of scoring a frame, in units of one arithmetic operation on
// all rows: the fit, plus each function node as the symbol table weighs it.
int estimated_cost(const char* orf, int length, const symbol_classes& c) {
  int cost = 20;
  for (int i = 0; i < length; ++i) {
    if (c.body_arity(orf[i]) == 0) continue;
    cost += cost_of(operation_of(orf[i]));
  }
  return cost;
}

}  // namespace

fitness_evaluator::fitness_evaluator(const data_columns& data,
                                     const char* functions1,
                                     const char* functions2,
                                     double tss,
                                     int popsize,
                                     int gene_length,
                                     int threads,
                                     bool reuse_scores,
                                     bool batch_fits,
                                     bool share_leaves)
    : data_(data),
      target_(make_fit_target(data.target, data.nrows)),
      batch_(batch_fits ? batch_width(data.nrows) : 1),
      batched_(batch_fits),
      tss_(tss),
      gene_length_(gene_length),
      team_(std::max(threads, 1)),
      classes_(data.terminals, functions1, functions2),
      planning_(gene_length),
      jobs_(static_cast<std::size_t>(popsize)),
      done_(static_cast<std::size_t>(popsize)),
      job_of_(static_cast<std::size_t>(popsize)),
      cost_(static_cast<std::size_t>(popsize)) {
  ensure_scratch(threads);
  if (share_leaves) shared_.emplace(data_);
  if (reuse_scores) {
    cache_.emplace(gene_length, score_cache_capacity(popsize, gene_length));
  }
}

int fitness_evaluator::batch_width(int nrows) {
  constexpr double k_budget_bytes = 16 << 20;
  const double fit = k_budget_bytes / (sizeof(double) * std::max(nrows, 1));
  // A power of two: the batched fit runs a smaller batch at the next one.
  int width = 1;
  while (width * 2 <= std::min(fit, double{k_fit_lanes})) width *= 2;
  return width;
}

double fitness_evaluator::bytes_per_individual() {
  // jobs_, done_, job_of_, cost_, and the three lists of bins_.
  return sizeof(job) + sizeof(orf_score) + 5 * sizeof(int);
}

void fitness_evaluator::evaluate(population& pop,
                                 fit_record* fits,
                                 std::vector<decode_failure>* failures) {
  const int njobs = plan_jobs(pop, fits, failures);
  run_jobs(pop, njobs);
  for (int j = 0; j < njobs; ++j) {
    if (score_cache::entry* e = jobs_[j].entry) {
      e->score = done_[j];
      e->job = -1;
    }
  }
  for (int i = 0; i < pop.popsize; ++i) {
    if (const int j = job_of_[i]; j >= 0) {
      fits[i] = {done_[j].rsquare, done_[j].intercept, done_[j].slope, i};
    }
    pop.rsquare[i] = fits[i].rsquare;
  }
}

// Decides, on the calling thread, which individuals need an evaluation:
// one job per distinct frame not yet scored; the others share a job or
// take a remembered score into `fits` at once, as does a gene without a
// tree, which the reference scores NaN. Returns the number of jobs.
int fitness_evaluator::plan_jobs(const population& pop,
                                 fit_record* fits,
                                 std::vector<decode_failure>* failures) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  if (failures != nullptr) failures->clear();
  if (cache_) cache_->make_room(pop.popsize);
  int njobs = 0;
  for (int i = 0; i < pop.popsize; ++i) {
    const char* gene = pop.chromosome(i);
    const reading_frame frame = read_frame(gene, gene_length_, classes_);
    const int length = frame.length;
    if (length == 0) {
      job_of_[i] = -1;
      fits[i] = {nan, nan, nan, i};
      if (failures != nullptr && frame.shortfall.happened()) {
        failures->push_back({i, frame.shortfall});
      }
      continue;
    }
    score_cache::entry* e = nullptr;
    if (cache_) e = cache_->find_or_add(gene, length, njobs);
    if (e != nullptr && e->job < 0) {
      job_of_[i] = -1;
      fits[i] = {e->score.rsquare, e->score.intercept, e->score.slope, i};
    } else if (e != nullptr && e->job < njobs) {
      job_of_[i] = e->job;
    } else {
      jobs_[njobs] = {i, length, e};
      job_of_[i] = njobs++;
    }
  }
  return njobs;
}

// The one parallel loop of the fast path: one bin of jobs per thread, the
// bins dealt so that the threads finish close together even when a
// generation has only a few frames to score.
void fitness_evaluator::run_jobs(const population& pop, int njobs) {
  if (njobs == 0) return;
  const int threads = std::min(team_, njobs);
  ensure_scratch(threads);
  for (int j = 0; j < njobs; ++j) {
    const job& job = jobs_[j];
    cost_[j] = estimated_cost(pop.chromosome(job.individual), job.orf_length,
                              classes_);
  }
  if (shared_) {
    shared_->begin();
    for (int j = 0; j < njobs; ++j) {
      decode_flat(pop.chromosome(jobs_[j].individual), jobs_[j].orf_length,
                  classes_, planning_);
      shared_->count(planning_);
    }
    shared_->compute(threads);
  }
  bins_.deal({cost_.data(), static_cast<std::size_t>(njobs)}, threads);
#pragma omp parallel for schedule(static, 1) num_threads(threads)
  for (int b = 0; b < bins_.bins(); ++b) {
    score_bin(pop, bins_.jobs(b), omp_get_thread_num());
  }
}

// Evaluates the bin's frames one after the other into the thread's
// outputs and fits them batch_ at a time, each exactly as gsl_fit_linear
// would alone.
void fitness_evaluator::score_bin(const population& pop,
                                  std::span<const int> jobs,
                                  int thread) {
  flat_program& program = programs_[thread];
  flat_scratch& scratch = scratch_[thread];
  const double* outputs[k_fit_lanes];
  int batch[k_fit_lanes];
  orf_score scores[k_fit_lanes];
  int count = 0;
  const auto fit_batch = [&] {
    if (batched_) {
      score_linear_batch(outputs, count, target_, tss_, scores);
    } else {
      const fit_record fit = fit_outputs(outputs[0], data_, tss_, 0);
      scores[0] = {fit.rsquare, fit.intercept, fit.slope};
    }
    for (int k = 0; k < count; ++k) done_[batch[k]] = scores[k];
    count = 0;
  };
  for (const int j : jobs) {
    decode_flat(pop.chromosome(jobs_[j].individual), jobs_[j].orf_length,
                classes_, program);
    if (shared_) shared_->apply(program);
    outputs[count] = evaluate_flat(program, shared_ ? shared_->view() : data_,
                                   scratch, count);
    batch[count++] = j;
    if (count == batch_) fit_batch();
  }
  if (count > 0) fit_batch();
}

void fitness_evaluator::ensure_scratch(int threads) {
  // Function nodes below the root: fewer than the head length in a gene of
  // the layout, but room for any gene costs little.
  const int max_slots = gene_length_ - 1;
  while (static_cast<int>(scratch_.size()) < threads) {
    scratch_.emplace_back(max_slots, data_.nrows, batch_);
    programs_.emplace_back(gene_length_);
  }
}

}  // namespace gepfit
