// Arbitrary bytes as a typed answer or a field of a data file, through the two conversions
// every question and every record field goes through.
//
// A number answer is always a finite float: never an infinity or NaN that a range test would
// let through. A number the program writes, in either of its forms, reads back: the file form
// to the very same float, the display form to a float that displays the same. A text answer is
// a piece of the answer, without the character that ended it.
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "console/answer.h"
#include "console/number_form.h"
#include "fuzz_session.h"

namespace {

using namespace league;
using league::fuzz::check;

void checkNumber(std::string_view answer) {
  const float x = numberFromAnswer(answer);
  check(std::isfinite(x) && std::fabs(x) <= FLT_MAX, "a number answer outside the float range");
}

void checkText(std::string_view answer) {
  const std::string text = textFromAnswer(answer);
  check(answer.find(text) != std::string_view::npos, "a text answer that is not in the answer");
  const std::size_t start = answer.find_first_not_of(" \t\n");
  const bool quoted = start != std::string_view::npos && answer[start] == '"';
  check(text.find(quoted ? '"' : ',') == std::string::npos, "a text answer past its end");
}

// The number whose bits are the first four bytes, when it is one the program can hold.
void checkNumberForms(const std::uint8_t* data, std::size_t size) {
  if (size < sizeof(float)) return;
  float x;
  std::memcpy(&x, data, sizeof x);
  if (!std::isfinite(x)) return;
  const std::string file = fileNumber(x);
  check(numberFromAnswer(file) == x, "a number in file form reads back as another");
  const std::string display = displayNumber(x);
  check(displayNumber(numberFromAnswer(display)) == display,
        "a number in display form reads back as one that displays differently");
  // As a record field and as an answer: followed by a comma and whatever comes after it.
  check(numberFromAnswer(file + "," + std::string(reinterpret_cast<const char*>(data), size)) == x,
        "a number in file form reads differently before a comma");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Answers and fields are at most 255 characters long.
  const std::string_view answer(reinterpret_cast<const char*>(data),
                                std::min<std::size_t>(size, kMaxAnswerLength));
  checkNumber(answer);
  checkText(answer);
  checkNumberForms(data, size);
  return 0;
}
