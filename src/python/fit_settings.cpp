#include "python/fit_settings.h"

#include <stdexcept>

#include "app/options.h"
#include "python/text_sink.h"

namespace gepfit {

run_settings settings_from_words(const std::vector<std::string>& words) {
  std::vector<std::string> args{"gepfit"};
  args.insert(args.end(), words.begin(), words.end());
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  run_settings settings = default_settings();
  text_sink out;
  text_sink err;
  const auto refuse = [&] {
    std::string why = out.text() + err.text();
    while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) {
      why.pop_back();
    }
    throw std::invalid_argument(why.empty() ? "bad settings" : why);
  };
  if (scan_options(static_cast<int>(args.size()), argv.data(), settings,
                   out.get(), err.get()) != scan_outcome::proceed) {
    refuse();
  }
  if (settings.extended) apply_extended_defaults(settings);
  if (!check_settings(settings, err.get())) refuse();
  if (settings.extended &&
      !check_extended_settings(settings, out.get(), err.get())) {
    refuse();
  }
  return settings;
}

}  // namespace gepfit
