#include "simplify/compact_text.h"

#include <cmath>
#include <vector>

#include "expr/number_text.h"
#include "expr/symbol_table.h"

namespace gepfit {
namespace {

// exact_text without the sign of a zero, which no operation here tells
// apart.
std::string number(double value) {
  return value == 0.0 ? "0" : exact_text(value);
}

class text_writer {
 public:
  explicit text_writer(const std::function<std::string(int)>& name)
      : name_(name) {}

  // The terms in their order, the constant where it stands among them.
  std::string form(const linear_form& f) const {
    if (f.is_constant()) return number(f.constant);
    std::string out;
    const auto signed_part = [&out](bool minus, const std::string& text) {
      if (out.empty()) {
        out += minus ? "-" : "";
      } else {
        out += minus ? " - " : " + ";
      }
      out += text;
    };
    const auto constant = [&] {
      const bool minus = std::signbit(f.constant) && !std::isnan(f.constant);
      signed_part(minus, number(std::fabs(f.constant)));
    };
    for (std::size_t k = 0; k < f.terms.size(); ++k) {
      if (k == f.constant_at && f.constant != 0.0) constant();
      const term& t = f.terms[k];
      const bool minus = std::signbit(t.coefficient) && t.coefficient != 0.0;
      signed_part(minus, product(t, std::fabs(t.coefficient)));
    }
    if (f.constant_at >= f.terms.size() && f.constant != 0.0) constant();
    return out;
  }

 private:
  // A term without its sign: `magnitude` times its factors, those of
  // negative powers after a /.
  std::string product(const term& t, double magnitude) const {
    std::vector<factor> over, under;
    for (const factor& f : t.factors) {
      (f.exponent > 0 ? over : under).push_back(f);
      if (f.exponent < 0) under.back().exponent = -f.exponent;
    }
    const bool alone = magnitude == 1.0 && over.size() == 1 && under.empty();
    std::string out =
        magnitude == 1.0 && !over.empty() ? "" : number(magnitude);
    for (const factor& f : over) {
      if (!out.empty()) out += '*';
      out += power_of(f, alone);
    }
    if (under.empty()) return out;
    std::string divisor;
    for (const factor& f : under) {
      if (!divisor.empty()) divisor += '*';
      divisor += power_of(f, false);
    }
    const bool bare = under.size() == 1 && bare_divisor(under[0]);
    return out + "/" + (bare ? divisor : "(" + divisor + ")");
  }

  // Whether a divisor reads right without parentheses: an input, a
  // function's value or a group to a power written as one, or a power.
  static bool bare_divisor(const factor& f) {
    const atom& a = *f.base;
    const bool sign_free = f.exponent % 2 == 0 || a.range.nonnegative();
    switch (a.kind) {
      case atom_kind::variable:
      case atom_kind::call:
      case atom_kind::group:
        return f.exponent == 1 || sign_free;
      case atom_kind::power:
        return f.exponent == 1;
      case atom_kind::quotient:
        break;
    }
    return false;
  }

  // An atom to a whole power: x^2, and x^2*x where x^3 would take |x|.
  std::string power_of(const factor& f, bool alone) const {
    const atom& a = *f.base;
    if (f.exponent == 1) return atom_text(a, alone);
    const std::string base = atom_text(a, false);
    // A quotient out of place and a group already stand in parentheses.
    const bool bare = a.kind != atom_kind::power;
    const std::string raised = bare ? base : "(" + base + ")";
    if (f.exponent % 2 == 0 || a.range.nonnegative()) {
      return raised + "^" + std::to_string(f.exponent);
    }
    return raised + "^" + std::to_string(f.exponent - 1) + "*" + base;
  }

  // `alone`: the atom is the whole of its term, where a quotient needs no
  // parentheses.
  std::string atom_text(const atom& a, bool alone) const {
    switch (a.kind) {
      case atom_kind::variable:
        return name_(a.variable);
      case atom_kind::call:
        return std::string(one_operand_name(a.symbol)) + "(" +
               form(a.operands[0]) + ")";
      case atom_kind::power:
        return operand(a.operands[0]) + "^" + operand(a.operands[1]);
      case atom_kind::quotient: {
        const linear_form& num = a.operands[0];
        const std::string top = num.terms.size() + (num.constant != 0.0) > 1
                                    ? "(" + form(num) + ")"
                                    : form(num);
        const std::string text = top + "/" + operand(a.operands[1], true);
        return alone ? text : "(" + text + ")";
      }
      case atom_kind::group:
        break;
    }
    return "(" + form(a.operands[0]) + ")";
  }

  // An operand of ^ or the divisor of /: bare when it is an input or a
  // function's value (a divisor also to a power written as one), or a
  // number without a sign; else in parentheses.
  std::string operand(const linear_form& f, bool divisor = false) const {
    if (f.is_constant() && !std::signbit(f.constant)) return number(f.constant);
    if (f.is_product() && f.terms[0].coefficient == 1.0 &&
        f.terms[0].factors.size() == 1) {
      const factor& one = f.terms[0].factors[0];
      const atom_kind kind = one.base->kind;
      const bool raised = one.exponent != 1;
      const bool sign_free =
          one.exponent % 2 == 0 || one.base->range.nonnegative();
      if ((kind == atom_kind::variable || kind == atom_kind::call) &&
          (!raised || (divisor && sign_free))) {
        return form(f);
      }
    }
    return "(" + form(f) + ")";
  }

  const std::function<std::string(int)>& name_;
};

}  // namespace

std::string compact_text(const linear_form& form,
                         const std::function<std::string(int)>& name) {
  return text_writer(name).form(form);
}

}  // namespace gepfit
