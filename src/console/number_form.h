// The two ways the system writes a number.
//
// Display form (screen and printer): a blank or "-", up to 7 significant digits, one blank
// behind. File form (data files): up to 16 significant digits, "-" for a negative number,
// no blanks. Both round the float's exact decimal value half up (away from zero).
#pragma once

#include <string>

namespace league {

std::string displayNumber(float x);
std::string fileNumber(float x);

}  // namespace league
