#include "console/number_form.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace league {
namespace {

struct NumberCase {
  float value;
  const char* display;
  const char* file;
};

class NumberForms : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberForms, WritesBothForms) {
  EXPECT_EQ(displayNumber(GetParam().value), GetParam().display);
  EXPECT_EQ(fileNumber(GetParam().value), GetParam().file);
}

INSTANTIATE_TEST_SUITE_P(
    Values, NumberForms,
    ::testing::Values(NumberCase{0.0f, " 0 ", "0"}, NumberCase{-0.0f, " 0 ", "0"},
                      NumberCase{3.0f, " 3 ", "3"}, NumberCase{-3.0f, "-3 ", "-3"},
                      NumberCase{12.0f, " 12 ", "12"}, NumberCase{12.5f, " 12.5 ", "12.5"},
                      NumberCase{2.5f, " 2.5 ", "2.5"}, NumberCase{0.5f, " .5 ", ".5"},
                      NumberCase{-0.25f, "-.25 ", "-.25"},
                      NumberCase{1.0f / 3.0f, " .3333333 ", ".3333333432674408"},
                      NumberCase{0.1f, " .1 ", ".1000000014901161"},
                      NumberCase{1000000.0f, " 1000000 ", "1000000"},
                      NumberCase{9999999.0f, " 9999999 ", "9999999"},
                      NumberCase{10000000.0f, " 1E+7 ", "10000000"},
                      // The eighth digit rounds the seventh half up.
                      NumberCase{12345678.0f, " 1.234568E+7 ", "12345678"},
                      // A tie at the seventh digit rounds up, where printf would round to even.
                      NumberCase{1234568.5f, " 1234569 ", "1234568.5"},
                      NumberCase{1234567.5f, " 1234568 ", "1234567.5"},
                      NumberCase{-1234568.5f, "-1234569 ", "-1234568.5"},
                      NumberCase{99999992.0f, " 9.999999E+7 ", "99999992"},
                      NumberCase{0.00000001f, " 1E-8 ", "9.99999993922529E-9"},
                      NumberCase{0.001f, " .001 ", "1.000000047497451E-3"},
                      NumberCase{1e20f, " 1E+20 ", "1.000000020040877E+20"},
                      NumberCase{FLT_MAX, " 3.402823E+38 ", "3.402823466385289E+38"},
                      NumberCase{-1e-30f, "-1E-30 ", "-1.000000003171077E-30"},
                      NumberCase{123.456f, " 123.456 ", "123.4560012817383"}));

TEST(NumberForms, DisplayFormLengths) {
  EXPECT_EQ(displayNumber(9999999.0f).size(), 9u);
  EXPECT_EQ(displayNumber(12345678.0f).size(), 13u);
}

}  // namespace
}  // namespace league
