/*
 * Reads a unit's text into the powers of the base quantities and its scale to SI, using UDUNITS-2.
 * read_unit checks the text and parses it with the one shared unit_system. It then walks the
 * parsed unit with a visitor whose callbacks add each basic factor's power into the reading's dims
 * and multiply in the scale of a scaled unit. The walk stops with a fault on an offset, a
 * timestamp or a logarithmic unit. A visit carries the system and the reading through the
 * library's void* argument.
 */
#include "units/unit_parser.h"

#include <udunits2.h>

#include <mutex>
#include <string>

namespace gepfit {
namespace {

// UDUNITS-2's unit database, read once and kept for the program's life,
// with the base units a product's factors are compared with.
class unit_system {
 public:
  unit_system() {
    // The library prints its own complaints on stderr; the caller says
    // what went wrong instead. The handler is the library's only global.
    ut_set_error_message_handler(ut_ignore);
    // A null system stays null for the program's life; read_unit then answers no_units on every
    // call.
    system_ = ut_read_xml(nullptr);
    if (system_ == nullptr) return;
    // base_[k] is the unit of base quantity k; a symbol the database lacks leaves it null, and
    // base_of skips it.
    for (int k = 0; k < k_base_dimensions; ++k) {
      const std::string symbol(k_base_symbols[k]);
      base_[k] = ut_get_unit_by_symbol(system_, symbol.c_str());
    }
  }
  ~unit_system() {
    for (ut_unit* unit : base_) ut_free(unit);
    ut_free_system(system_);
  }
  unit_system(const unit_system&) = delete;
  unit_system& operator=(const unit_system&) = delete;

  ut_system* get() const { return system_; }

  // Which base quantity a basic unit is; -1 for none.
  int base_of(const ut_unit* unit) const {
    for (int k = 0; k < k_base_dimensions; ++k) {
      if (base_[k] != nullptr && ut_compare(base_[k], unit) == 0) return k;
    }
    return -1;
  }

 private:
  ut_system* system_ = nullptr;
  ut_unit* base_[k_base_dimensions] = {};
};

struct visit {
  const unit_system* system;
  unit_reading reading;
};

visit& state_of(void* arg) { return *static_cast<visit*>(arg); }

// A basic unit: a base unit, or a named pure number as the radian.
ut_status on_basic(const ut_unit* unit, void* arg, int power) {
  visit& v = state_of(arg);
  const int base = v.system->base_of(unit);
  if (base >= 0) {
    v.reading.dims[base] += power;
    return UT_SUCCESS;
  }
  if (ut_is_dimensionless(unit) != 0) return UT_SUCCESS;
  v.reading.fault = unit_fault::unknown;
  return UT_VISIT_ERROR;
}

ut_status visit_basic(const ut_unit* unit, void* arg) {
  return on_basic(unit, arg, 1);
}

ut_status visit_product(const ut_unit*,
                        int count,
                        const ut_unit* const* units,
                        const int* powers,
                        void* arg) {
  for (int i = 0; i < count; ++i) {
    if (on_basic(units[i], arg, powers[i]) != UT_SUCCESS) {
      return UT_VISIT_ERROR;
    }
  }
  return UT_SUCCESS;
}

// Declared ahead because visit_galilean builds a fresh visitor to walk its underlying unit.
ut_visitor make_visitor();

ut_status visit_galilean(const ut_unit*,
                         double scale,
                         const ut_unit* underlying,
                         double offset,
                         void* arg) {
  visit& v = state_of(arg);
  if (offset != 0.0) {
    v.reading.fault = unit_fault::offset;
    return UT_VISIT_ERROR;
  }
  // Nested scaled units multiply, so the reading's scale is that of the SI unit: 1000 for km over
  // m.
  v.reading.scale *= scale;
  ut_visitor visitor = make_visitor();
  // The same arg is passed on, so the underlying unit's powers add into this reading.
  return ut_accept_visitor(underlying, &visitor, arg);
}

ut_status visit_timestamp(const ut_unit*, const ut_unit*, double, void* arg) {
  state_of(arg).reading.fault = unit_fault::not_linear;
  return UT_VISIT_ERROR;
}

ut_status visit_logarithmic(const ut_unit*, double, const ut_unit*, void* arg) {
  state_of(arg).reading.fault = unit_fault::not_linear;
  return UT_VISIT_ERROR;
}

ut_visitor make_visitor() {
  return ut_visitor{visit_basic, visit_product, visit_galilean,
                    visit_timestamp, visit_logarithmic};
}

// Unlike the header's trimming, this takes off only spaces and tabs.
std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

}  // namespace

unit_reading read_unit(std::string_view text) {
  unit_reading reading;
  const std::string_view unit_text = trimmed(text);
  if (unit_text.empty()) {
    reading.fault = unit_fault::empty;
    return reading;
  }
  // Bytes above 127 are refused before the library sees them, since the parse asks for its ASCII
  // syntax.
  for (const char c : unit_text) {
    if (static_cast<unsigned char>(c) > 127) {
      reading.fault = unit_fault::not_ascii;
      return reading;
    }
  }
  // The library keeps its status in a global: one reader at a time.
  static std::mutex one_reader;
  const std::lock_guard<std::mutex> lock(one_reader);
  // Built on the first call, under the lock, and kept until exit.
  static const unit_system system;
  if (system.get() == nullptr) {
    reading.fault = unit_fault::no_units;
    return reading;
  }
  // ut_parse needs a NUL-ended string, which a string_view need not be.
  const std::string owned(unit_text);
  ut_unit* unit = ut_parse(system.get(), owned.c_str(), UT_ASCII);
  if (unit == nullptr) {
    reading.fault = unit_fault::unknown;
    return reading;
  }
  visit v{&system, reading};
  ut_visitor visitor = make_visitor();
  const ut_status status = ut_accept_visitor(unit, &visitor, &v);
  ut_free(unit);
  // A walk that failed without a callback naming the fault counts as an unknown unit.
  if (status != UT_SUCCESS && v.reading.fault == unit_fault::none) {
    v.reading.fault = unit_fault::unknown;
  }
  // Powers summed before the fault are dropped, so dims are all zero on any fault.
  if (v.reading.fault != unit_fault::none) v.reading.dims = {};
  return v.reading;
}

}  // namespace gepfit
