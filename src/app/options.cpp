#include "app/options.h"

#include <omp.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "app/option_help.h"
#include "app/usage.h"
#include "expr/limits.h"
#include "islands/search.h"
#include "model/linear_model.h"

namespace gepfit {
namespace {

// Truncates toward zero and clamps into [low, high]; a NaN reads as 0.
// Converting an out-of-range double to an integer would be undefined.
long truncate_clamped(double value, long low, long high) {
  if (std::isnan(value)) return 0;
  double integral = std::trunc(value);
  if (integral < static_cast<double>(low)) return low;
  if (integral > static_cast<double>(high)) return high;
  return static_cast<long>(integral);
}

// strtod at `text`; when no number stands there the value is 0 and the
// end is `text` itself. Returns where scanning resumes.
const char* read_real(const char* text, double& value) {
  char* end = nullptr;
  value = std::strtod(text, &end);
  return end;
}

const char* read_int(const char* text, int& value) {
  double real = 0;
  const char* end = read_real(text, real);
  value = static_cast<int>(truncate_clamped(real, INT_MIN, INT_MAX));
  return end;
}

// -i: decimal, hexadecimal after "0x", octal after a leading 0, kept
// within the 32-bit range.
const char* read_iterations(const char* text, long& value) {
  char* end = nullptr;
  long read = std::strtol(text, &end, 0);
  value = read < INT32_MIN ? INT32_MIN : read > INT32_MAX ? INT32_MAX : read;
  return end;
}

int* int_field(run_settings& s, char letter) {
  switch (letter) {
    case 'v':
      return &s.max_vars;
    case 'n':
      return &s.max_rows;
    case 'h':
      return &s.head_length;
    case 'p':
      return &s.popsize;
    case 'b':
      return &s.npass;
    case 'q':
      return &s.verbose;
    case 't':
      return &s.threads;
    case 's':
      return &s.seed;
    default:
      return nullptr;
  }
}

double* real_field(run_settings& s, char letter) {
  switch (letter) {
    case 'c':
      return &s.cutoff;
    case 'e':
      return &s.r2_target;
    case 'm':
      return &s.mutation;
    case 'x':
      return &s.crossover;
    case 'X':
      return &s.inversion;
    default:
      return nullptr;
  }
}

// The first space-delimited word of `text` into `symbols`; false when
// there is none or it is too long.
bool take_word(const char* text, std::string& symbols) {
  text += std::strspn(text, " ");
  std::size_t length = std::strcspn(text, " ");
  if (length == 0 || length > static_cast<std::size_t>(k_max_function_symbols))
    return false;
  symbols.assign(text, length);
  return true;
}

// Acts on the chained options of one argument such as "-p200q2".
scan_outcome scan_group(const char* group,
                        run_settings& s,
                        std::FILE* out,
                        std::FILE* err) {
  const char* at = group + 1;
  while (*at != '\0') {
    char letter = *at++;
    s.given.push_back(letter);
    if (int* field = int_field(s, letter)) {
      at = read_int(at, *field);
    } else if (double* field = real_field(s, letter)) {
      at = read_real(at, *field);
    } else if (letter == 'i') {
      at = read_iterations(at, s.max_iter);
    } else if (letter == 'o') {
      if (take_word(at, s.functions1)) return scan_outcome::proceed;
      std::fprintf(out, "-o error.\n");
      return scan_outcome::error;
    } else if (letter == 'O') {
      if (take_word(at, s.functions2)) return scan_outcome::proceed;
      std::fprintf(out, "-O error.\n");
      return scan_outcome::error;
    } else if (letter == '!') {
      print_help(err);
      return scan_outcome::done;
    } else {
      std::fprintf(out, "No such option: %c\n", letter);
      return scan_outcome::error;
    }
  }
  return scan_outcome::proceed;
}

// A lone '-' is a positional argument with empty text.
void take_positional(const char* arg, run_settings& s, std::FILE* out) {
  const char* text = std::strcmp(arg, "-") == 0 ? "" : arg;
  if (!s.has_infile) {
    s.has_infile = true;
    s.infile = text;
  } else if (!s.has_outfile) {
    s.has_outfile = true;
    s.outfile = text;
  } else {
    std::fprintf(out, "Argument count error.\n");
  }
}

bool in_unit_range(double value) { return value >= 0 && value <= 1; }

// A whole number of a long option's value, within [low, high].
bool read_count(const std::string& text, int low, int high, int& value) {
  char* end = nullptr;
  errno = 0;
  const long read = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || errno != 0 || read < low || read > high)
    return false;
  value = static_cast<int>(read);
  return true;
}

// What a whole-number long option takes, for its error message.
std::string count_words(const option_range& range) {
  return "give a whole number from " + std::to_string(range.low) + " to " +
         std::to_string(range.high);
}

// Seconds of a time limit: a finite number above 0, and no more than the
// island search takes.
bool read_seconds(const std::string& text, double& value) {
  constexpr double longest = k_longest_time_limit.count();
  char* end = nullptr;
  const double read = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || !(read > 0) || !(read <= longest)) {
    return false;
  }
  value = read;
  return true;
}

std::string seconds_words() {
  return "give seconds above 0, at most " +
         std::to_string(k_longest_time_limit.count());
}

// A long option: --name, or --name=value / --name value when it takes one
// (then `next` is the argument after it, or null, and `used_next` says
// whether the value came from it). An unknown name is an unknown option
// '-', as the short options see it.
scan_outcome scan_long(const char* arg,
                       const char* next,
                       bool& used_next,
                       const char* prog,
                       run_settings& s,
                       std::FILE* out,
                       std::FILE* err) {
  used_next = false;
  std::string_view name = arg + 2;
  std::optional<std::string> value;
  if (const std::size_t eq = name.find('='); eq != std::string_view::npos) {
    value = std::string(name.substr(eq + 1));
    name = name.substr(0, eq);
  }
  // Takes the value of an option that needs one.
  const auto take_value = [&]() -> bool {
    if (value) return true;
    if (next == nullptr) return false;
    value = next;
    used_next = true;
    return true;
  };
  // Names the value and what the option takes instead.
  const auto bad_value = [&](const std::string& takes) {
    std::fprintf(err, "--%.*s error: %s is no valid value: %s.\n",
                 static_cast<int>(name.size()), name.data(),
                 value ? value->c_str() : "nothing", takes.c_str());
    return scan_outcome::error;
  };
  const bool flag = !value;
  if (name == "no-progress" && flag) {
    s.progress = false;
  } else if (name == "help" && flag) {
    print_option_help(out, prog);
    return scan_outcome::done;
  } else if (name == "version" && flag) {
    print_version(out);
    return scan_outcome::done;
  } else if (name == "checkpoint" || name == "resume") {
    if (!take_value() || value->empty()) return bad_value("give a file name");
    (name == "checkpoint" ? s.checkpoint : s.resume) = *value;
  } else if (name == "search") {
    const char* takes = "give classic or extended";
    if (!take_value()) return bad_value(takes);
    if (*value == "classic") {
      s.extended = false;
    } else if (*value == "extended") {
      s.extended = true;
    } else {
      return bad_value(takes);
    }
  } else if (name == "time") {
    if (!take_value() || !read_seconds(*value, s.time_limit)) {
      return bad_value(seconds_words());
    }
  } else {
    for (const count_field& c : k_count_fields) {
      if (name != c.option.name) continue;
      if (!take_value() || !read_count(*value, c.option.range.low,
                                       c.option.range.high, s.*c.field)) {
        return bad_value(count_words(c.option.range));
      }
      s.search_options_given = true;
      return scan_outcome::proceed;
    }
    std::fprintf(out, "No such option: -\n");
    return scan_outcome::error;
  }
  return scan_outcome::proceed;
}

// Whether a function set of the extended search holds no symbol its genes
// read as a terminal: an input's letter or the constant.
bool free_of_terminals(const std::string& symbols) {
  for (const char symbol : symbols) {
    if (symbol == k_constant_symbol) return false;
    const int k = terminal_index(symbol);
    if (k >= 0 && k < k_max_file_vars) return false;
  }
  return true;
}

}  // namespace

scan_outcome scan_options(int argc,
                          char** argv,
                          run_settings& settings,
                          std::FILE* out,
                          std::FILE* err) {
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (arg[0] == '-' && arg[1] == '-' && arg[2] != '\0') {
      bool used_next = false;
      const scan_outcome outcome =
          scan_long(arg, i + 1 < argc ? argv[i + 1] : nullptr, used_next,
                    argv[0], settings, out, err);
      if (outcome != scan_outcome::proceed) return outcome;
      if (used_next) ++i;
    } else if (arg[0] == '-' && arg[1] != '\0') {
      const scan_outcome outcome = scan_group(arg, settings, out, err);
      if (outcome != scan_outcome::proceed) return outcome;
    } else {
      take_positional(arg, settings, out);
    }
  }
  return scan_outcome::proceed;
}

bool check_settings(run_settings& s, std::FILE* err) {
  static_assert(k_max_head == 4096, "the -h message below names the bound");
  // In this order; only the first failure is reported. A NaN rate is out
  // of range too.
  const struct {
    bool fails;
    const char* message;
  } checks[] = {
      {s.popsize < 2, "-p error: Population size must be greater than 1.\n"},
      {s.max_rows < 2, "-n error: Max rows must be greater than 1.\n"},
      {s.head_length < 1,
       "-h error: Gene head length must be greater than 0.\n"},
      {s.head_length > k_max_head,
       "-h error: Gene head length must range in 1 ~ 4096.\n"},
      {!in_unit_range(s.cutoff),
       "-c error: Cutoff rate must range in 0 ~ 1.\n"},
      {!in_unit_range(s.r2_target),
       "-e error: R-square threshold must range in 0 ~ 1.\n"},
      {!in_unit_range(s.mutation),
       "-m error: Permution rate must range in 0 ~ 1.\n"},
      {!in_unit_range(s.crossover),
       "-x error: Crossover rate must range in 0 ~ 1.\n"},
      {!in_unit_range(s.inversion),
       "-X error: Inversion rate must range in 0 ~ 1.\n"},
      {s.max_vars > k_max_file_vars, "# terminals cannot exceed 30. \n"},
      {s.max_vars < 1,
       "-v error: Number of input vars must be greater than 0.\n"},
  };
  for (const auto& check : checks) {
    if (check.fails) {
      std::fputs(check.message, err);
      return false;
    }
  }
  if (s.search_options_given && !s.extended) {
    std::fputs(
        "--genes, --islands, --constants, --tune and --transforms need "
        "--search=extended.\n",
        err);
    return false;
  }
  if (s.time_limit > 0 && !s.extended) {
    std::fputs("--time needs --search=extended.\n", err);
    return false;
  }
  if ((!s.checkpoint.empty() || !s.resume.empty()) && !s.extended) {
    std::fputs("--checkpoint and --resume need --search=extended.\n", err);
    return false;
  }
  if (s.threads < 1) s.threads = omp_get_max_threads();
  return true;
}

bool check_extended_settings(const run_settings& s,
                             std::FILE* out,
                             std::FILE* err) {
  // Not given, they hold the search's own "no limit".
  if (option_given(s, 'i') && s.max_iter < 1) {
    std::fputs("-i error: Maximum iterations must be greater than 0.\n", err);
    return false;
  }
  if (option_given(s, 'b') && s.npass < 1) {
    std::fputs("-b error: Number of GEP passes must be greater than 0.\n", err);
    return false;
  }
  if (!free_of_terminals(s.functions1)) {
    std::fprintf(out, "-o error.\n");
    return false;
  }
  if (!free_of_terminals(s.functions2)) {
    std::fprintf(out, "-O error.\n");
    return false;
  }
  return true;
}

}  // namespace gepfit
