/*
 * Checks the units a header writes in brackets and strips them from the names. read_header_units
 * parses the header and reports at most one fault. print_fault words a bracket or naming fault,
 * and passes a bad unit on to print_unit_fault, which words the unit's own fault kinds. read_units
 * then checks the bare names for repeats, and only after every check passes does it replace the
 * data's names and units.
 */
#include "app/unit_header.h"

#include "expr/input_name.h"
#include "units/header_units.h"

namespace gepfit {
namespace {

void print_unit_fault(const header_units& h,
                      const std::string& column,
                      std::FILE* out) {
  // The unit's text as written, quoted in the messages so the user sees exactly what failed to
  // parse.
  const char* unit = h.unit_text.c_str();
  switch (h.unit) {
    case unit_fault::none:
      break;
    case unit_fault::empty:
      std::fprintf(out,
                   "Column %s has empty brackets; write [1] for a pure "
                   "number.\n",
                   column.c_str());
      break;
    case unit_fault::not_ascii:
      std::fprintf(out,
                   "The unit \"%s\" of column %s is not ASCII; write units "
                   "in ASCII symbols (K, ohm, um).\n",
                   unit, column.c_str());
      break;
    case unit_fault::unknown:
      std::fprintf(out,
                   "The unit \"%s\" of column %s is not a unit UDUNITS-2 "
                   "knows.\n",
                   unit, column.c_str());
      break;
    case unit_fault::offset:
      std::fprintf(out,
                   "The unit \"%s\" of column %s is a scale with an offset, "
                   "which no law multiplies; give temperatures in K.\n",
                   unit, column.c_str());
      break;
    case unit_fault::not_linear:
      std::fprintf(out,
                   "The unit \"%s\" of column %s is a time since an origin or "
                   "a logarithmic unit, not a physical unit.\n",
                   unit, column.c_str());
      break;
    case unit_fault::no_units:
      std::fprintf(out,
                   "Cannot read the unit database of UDUNITS-2 for the unit "
                   "of column %s.\n",
                   column.c_str());
      break;
  }
}

void print_fault(const header_units& h,
                 const std::string& path,
                 std::FILE* out) {
  // console_name formats the column's header name for the messages that can name it.
  const std::string column = console_name(h.name);
  switch (h.fault) {
    case header_fault::none:
      break;
    case header_fault::unclosed:
      std::fprintf(out, "Column %s of %s opens a bracket for its unit but "
                   "does not close it.\n", column.c_str(), path.c_str());
      break;
    case header_fault::trailing_text:
      std::fprintf(out, "Column %s of %s has text after its unit's closing "
                   "bracket.\n", column.c_str(), path.c_str());
      break;
    case header_fault::no_name:
      // A column with a unit but no name has nothing to print, so it is named by its 1-based
      // position, h.column + 1.
      std::fprintf(out, "Column %d of the header of %s has a unit but no "
                   "name.\n", h.column + 1, path.c_str());
      break;
    case header_fault::mixed:
      std::fprintf(out, "Column %s of %s has no unit in brackets, but other "
                   "columns have one; give every column its unit ([1] for a "
                   "pure number), or none.\n", column.c_str(), path.c_str());
      break;
    case header_fault::bad_unit:
      // A bad unit has its own kinds of fault, worded by print_unit_fault.
      print_unit_fault(h, column, out);
      break;
  }
}

}  // namespace

bool read_units(dataset& data, const std::string& path, std::FILE* out) {
  // Without a header there are no units to read, and data stays as read.
  if (!data.has_header) return true;
  header_units h = read_header_units(data.names);
  if (h.fault != header_fault::none) {
    print_fault(h, path, out);
    return false;
  }
  // A header with no brackets at all keeps its names as they are, units empty.
  if (!h.has_units()) return true;
  // Repeats are checked only after the brackets are stripped: "x[m]" and "x[s]" both become "x".
  // The +1 on each index prints 1-based column numbers.
  const name_verdict verdict = check_header(h.names, data.nvars);
  if (verdict.fault == name_fault::repeated) {
    std::fprintf(out,
                 "Columns %d and %d of the header of %s are both named %s; "
                 "each input needs a name of its own.\n",
                 verdict.first + 1, verdict.index + 1, path.c_str(),
                 console_name(h.names[verdict.index]).c_str());
    return false;
  }
  // Names and units are replaced only after every check has passed, so a false return leaves data
  // unchanged.
  data.names = std::move(h.names);
  data.units = std::move(h.units);
  return true;
}

}  // namespace gepfit
