// The classic run as gepfit makes it (screening, then passes that append
// each improved pass's formula as a new input), without its console.
#include <cstdio>

#include "classic/pass.h"
#include "app/pass_loop.h"
#include "app/run_record.h"
#include "app/screening.h"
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
    result.key =
        encode(data.nvars, 0, nullptr, screening_summary(settings, data, *fit));
    result.has_model = true;
    return result;
  }

  // The loop of passes as gepfit runs it, its round lines thrown away.
  const int initial_nvars = data.nvars;
  feed_reporter report(feed);
  keychain chain;
  scaled_gene best;
  const loop_outcome outcome = run_loop(settings, data, best, chain, report,
                                        &flags.stop, ignored.get());
  const run_summary summary = summary_of_loop(settings, data, outcome, best);
  result.key = encode(initial_nvars, outcome.appended, chain.first(), summary);
  result.has_model = outcome.target_reached || outcome.appended > 0;
  return result;
}
}  // namespace gepfit
