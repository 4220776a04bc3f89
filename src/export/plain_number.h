// Numbers as the exports write them: the value the data files store, in plain decimal
// notation. The digits are those of the file form (16 significant digits of the float's exact
// value, rounded half up, trailing zeros dropped), laid out without an exponent and with a
// zero before a leading decimal point: 0.5 for .5, 100000002004087700000 for 1.000000020040877E+20.
#pragma once

#include <string>
#include <string_view>

namespace league {

std::string plainNumber(float x);
// A number written in the file form (as fileNumber gives it) in plain decimal notation.
std::string plainFromFileForm(std::string_view fileForm);

}  // namespace league
