// The classic run as gepfit makes it (screening, then passes that append
// each improved pass's formula as a new input), without its console.
#include <cstdio>

#include "classic/pass.h"
#include "cli/pass_view.h"
#include "cli/run_record.h"
#include "cli/screening.h"
#include "keyfile/key_file.h"
#include "keyfile/keychain.h"
#include "model/append_variable.h"
#include "python/fit_run.h"
#include "python/text_sink.h"

namespace gepfit {
namespace {

// Hands each improvement of a pass to the feed, where Python prints it.
class feed_reporter : public pass_reporter {
 public:
  explicit feed_reporter(progress_feed& feed) : feed_(feed) {}

  void pass_started(const pass_settings&, int) override { ++pass_; }

  void improved(const pass_settings&,
                const pass_improvement& improvement) override {
    char text[96];
    std::snprintf(text, sizeof text, "Pass %d, generation %d: R-square = %.15f",
                  pass_, improvement.generation, improvement.rsquare);
    feed_.add_line(text);
  }

  void decode_failed(const karva_shortfall&) override {}

  void generation_scored(int generation, double best) override {
    feed_.set_state(generation, best, {});
  }

  void pass_ended(const pass_settings&, bool, int, double) override {}

 private:
  progress_feed& feed_;
  int pass_ = 0;
};

pass_settings settings_for_pass(const run_settings& s, const stop_flags& f) {
  pass_settings p;
  p.functions1 = s.functions1.c_str();
  p.functions2 = s.functions2.c_str();
  p.max_iter = s.max_iter;
  p.head_length = s.head_length;
  p.popsize = s.popsize;
  p.threads = s.threads;
  p.verbose = s.verbose;
  p.crossover = s.crossover;
  p.inversion = s.inversion;
  p.mutation = s.mutation;
  p.cutoff = s.cutoff;
  p.r2_target = s.r2_target;
  p.fitness = s.fitness;
  p.stop.stop = &f.stop;
  return p;
}

std::string encode(int initial_nvars,
                   int npass,
                   const key_link* first,
                   const run_summary& summary) {
  std::string problem;
  return encode_keyfile(initial_nvars, npass, first, &problem, &summary);
}

}  // namespace

fit_result fit_classic(const run_settings& settings,
                       dataset data,
                       const stop_flags& flags,
                       progress_feed& feed) {
  fit_result result;
  text_sink ignored;  // the screening's table of R-squares
  if (const std::optional<single_fit> fit =
          screen_variables(settings, data, ignored.get())) {
    run_summary summary = describe_run(settings, data);
    summary.end = run_end::screening;
    summary.model_kind = final_model::screening;
    summary.model = {fit->intercept, fit->slope, 1, std::string(1, fit->letter),
                     fit->rsquare};
    result.key = encode(data.nvars, 0, nullptr, summary);
    result.has_model = true;
    return result;
  }

  // The loop of passes, step for step as gepfit's.
  const int initial_nvars = data.nvars;
  random_stream rng(settings.seed);
  const pass_settings pass = settings_for_pass(settings, flags);
  feed_reporter report(feed);
  keychain chain;
  scaled_gene best;
  run_end end = run_end::iteration_limit;
  bool target_reached = false;
  double best_r2 = 0.0;
  int appended = 0;
  while (appended < settings.npass) {
    if (data.nvars >= k_max_variables) {
      end = run_end::variable_limit;
      break;
    }
    const pass_view view(data);
    const int improvements = run_pass(pass, view.get(), best, rng, report);
    chain.append(best);
    if (improvements == 0 || best_r2 > best.rsquare) {
      end = run_end::cannot_do_better;
      break;
    }
    if (best.rsquare > settings.r2_target) {
      end = run_end::target_reached;
      target_reached = true;
      break;
    }
    best_r2 = best.rsquare;
    append_variable(data, best, pass.functions1, pass.functions2);
    ++appended;
    if (flags.stop) break;
  }
  if (flags.stop) end = run_end::interrupted;

  run_summary summary = describe_run(settings, data);
  summary.end = end;
  if (target_reached) {
    summary.model_kind = final_model::target_pass;
    summary.model = best;
  } else if (appended > 0) {
    summary.model_kind = final_model::last_appended;
  }
  result.key = encode(initial_nvars, appended, chain.first(), summary);
  result.has_model = target_reached || appended > 0;
  return result;
}

}  // namespace gepfit
