/*
 * Tests read_unit over a table of unit texts, checking the fault, the seven base-dimension
 * exponents and, for good readings, the scale to SI; dimension_text formatting is checked too.
 */
#include "units/unit_parser.h"

#include <gtest/gtest.h>

#include <string>

namespace gepfit {
namespace {

// m, kg, s, A, K, mol, cd
struct unit_case {
  std::string text;
  unit_fault fault;
  dimension dims;
  // Factor to the SI form, e.g. 1000 for km; compared only when fault is none.
  double scale;
};

TEST(UnitParserTest, ReadsDimensionsAndRefusesWhatIsNoPhysicalUnit) {
  // Every faulty reading is expected to leave all exponents zero; dot-separated factors with bare
  // exponents such as m2 read like the caret form, and units that cancel, like m/m, come out
  // dimensionless.
  const unit_case cases[] = {
      {"N", unit_fault::none, {1, 1, -2, 0, 0, 0, 0}, 1},
      {"F/m", unit_fault::none, {-3, -1, 4, 2, 0, 0, 0}, 1},
      {"kg*m^2/s^2", unit_fault::none, {2, 1, -2, 0, 0, 0, 0}, 1},
      {"kg.m2.s-2", unit_fault::none, {2, 1, -2, 0, 0, 0, 0}, 1},
      {" J / K ", unit_fault::none, {2, 1, -2, 0, -1, 0, 0}, 1},
      {"km", unit_fault::none, {1, 0, 0, 0, 0, 0, 0}, 1000},
      {"Hz", unit_fault::none, {0, 0, -1, 0, 0, 0, 0}, 1},
      {"mol/m^3", unit_fault::none, {-3, 0, 0, 0, 0, 1, 0}, 1},
      {"cd", unit_fault::none, {0, 0, 0, 0, 0, 0, 1}, 1},
      {"1", unit_fault::none, {}, 1},
      {"rad", unit_fault::none, {}, 1},
      {"m/m", unit_fault::none, {}, 1},
      {"degC", unit_fault::offset, {}, 1},
      {"\xC2\xB0" "C", unit_fault::not_ascii, {}, 1},
      {"\xCE\xA9", unit_fault::not_ascii, {}, 1},
      {"furlongz", unit_fault::unknown, {}, 1},
      {"m^", unit_fault::unknown, {}, 1},
      {"", unit_fault::empty, {}, 1},
      {"  ", unit_fault::empty, {}, 1},
      {"s since 1970-01-01", unit_fault::not_linear, {}, 1},
  };
  for (const unit_case& c : cases) {
    SCOPED_TRACE(c.text);
    const unit_reading r = read_unit(c.text);
    EXPECT_EQ(r.fault, c.fault);
    EXPECT_EQ(r.dims, c.dims);
    if (c.fault == unit_fault::none) {
      EXPECT_DOUBLE_EQ(r.scale, c.scale);
    }
  }
}

TEST(UnitParserTest, DimensionText) {
  // Nonzero exponents print in base order, with a power of one bare and other powers after a
  // caret.
  EXPECT_EQ(dimension_text({1, 1, -2, 0, 0, 0, 0}), "m kg s^-2");
  EXPECT_EQ(dimension_text({}), "1");
}

}  // namespace
}  // namespace gepfit
