/*
 * Tests read_header_units, which splits header fields of the form name[unit] into names, unit
 * texts and dimensions, and reports the first faulty column with the kind of fault.
 */
#include "units/header_units.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gepfit {
namespace {

TEST(HeaderUnitsTest, SplitsEveryFieldIntoNameAndUnit) {
  // A space before the bracket and a trailing carriage return are both tolerated.
  const header_units h =
      read_header_units({"F[N]", "q1 [C]", "eps[F/m]", "theta[1]", "r[m]\r"});
  ASSERT_EQ(h.fault, header_fault::none);
  EXPECT_EQ(h.names,
            (std::vector<std::string>{"F", "q1", "eps", "theta", "r"}));
  EXPECT_EQ(h.units, (std::vector<std::string>{"N", "C", "F/m", "1", "m"}));
  EXPECT_EQ(h.dims[1], (dimension{0, 0, 1, 1, 0, 0, 0}));
  EXPECT_TRUE(dimensionless(h.dims[3]));
}

TEST(HeaderUnitsTest, AHeaderWithoutBracketsKeepsItsFields) {
  // With no field opening a bracket, fields are kept whole as names, even the stray closing
  // bracket in c].
  const std::vector<std::string> fields{"y", "a b", "c]"};
  const header_units h = read_header_units(fields);
  EXPECT_EQ(h.fault, header_fault::none);
  EXPECT_FALSE(h.has_units());
  EXPECT_EQ(h.names, fields);
}

struct header_case {
  std::vector<std::string> fields;
  header_fault fault;
  int column;
  unit_fault unit;
};

TEST(HeaderUnitsTest, NamesTheColumnOfEachFault) {
  // Mixed names the field lacking brackets, on whichever side it falls; bad_unit also carries the
  // parser's unit_fault.
  const header_case cases[] = {
      {{"F[N]", "q[C"}, header_fault::unclosed, 1, unit_fault::none},
      {{"F[N]x", "q[C]"}, header_fault::trailing_text, 0, unit_fault::none},
      {{"F[N]", "[m]"}, header_fault::no_name, 1, unit_fault::none},
      {{"F[N]", "r[m]", "t"}, header_fault::mixed, 2, unit_fault::none},
      {{"y", "r[m]"}, header_fault::mixed, 0, unit_fault::none},
      {{"F[]", "r[m]"}, header_fault::bad_unit, 0, unit_fault::empty},
      {{"F[N]", "T[degC]"}, header_fault::bad_unit, 1, unit_fault::offset},
      {{"F[N]", "r[furlongz]"}, header_fault::bad_unit, 1, unit_fault::unknown},
      {{"F[N]", "R[\xCE\xA9]"}, header_fault::bad_unit, 1,
       unit_fault::not_ascii},
  };
  for (const header_case& c : cases) {
    SCOPED_TRACE(c.fields[c.column]);
    const header_units h = read_header_units(c.fields);
    EXPECT_EQ(h.fault, c.fault);
    EXPECT_EQ(h.column, c.column);
    EXPECT_EQ(h.unit, c.unit);
    // Any fault leaves the header without units.
    EXPECT_FALSE(h.has_units());
  }
}

}  // namespace
}  // namespace gepfit
