// How a typed answer (or a field read from a data file) becomes a value.
//
// A number answer is its leading number: sign, digits with at most one point, an exponent
// after E, e, D or d; &H hexadecimal, &B binary and & octal whole numbers. Anything that is
// not a number gives 0. A number too large for a float gives the largest float of its sign,
// which every caller's range refuses.
//
// A text answer drops leading blanks; a leading double quote takes the text up to the next
// one, otherwise the text ends at the first comma. Trailing blanks are kept.
#pragma once

#include <string>
#include <string_view>

namespace league {

inline constexpr int kMaxAnswerLength = 255;

float numberFromAnswer(std::string_view answer);
std::string textFromAnswer(std::string_view answer);

}  // namespace league
