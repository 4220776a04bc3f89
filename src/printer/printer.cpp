#include "printer/printer.h"

#include <algorithm>
#include <cstring>

#include "console/league_error.h"
#include "console/number_form.h"

namespace league {

namespace {

// Whether any of the bytes is below 32, eight at a time: a byte below 32 is the only kind for
// which subtracting 32 borrows into its top bit while that bit was clear.
bool hasControlCharacter(const unsigned char* bytes, std::size_t count) {
  constexpr std::uint64_t kThirtyTwos = 0x2020202020202020ull;
  constexpr std::uint64_t kTopBits = 0x8080808080808080ull;
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes + i, 8);
    if ((word - kThirtyTwos) & ~word & kTopBits) return true;
  }
  for (; i < count; ++i)
    if (bytes[i] < 32) return true;
  return false;
}

}  // namespace

void Printer::startHolding() {
  if (held_.empty()) held_.resize(kHeldRoom);
  heldStartColumn_ = column_;
}

void Printer::sendIfFull() {
  if (heldCount_ >= kRunLength) flush();
}

void Printer::emit(unsigned char byte) {
  if (!runs_) {
    port_.send(byte);
    return;
  }
  if (heldCount_ == 0) startHolding();
  held_[heldCount_++] = byte;
  sendIfFull();
}

void Printer::hold(const unsigned char* bytes, std::size_t count) {
  if (heldCount_ == 0) startHolding();
  std::memcpy(held_.data() + heldCount_, bytes, count);
  heldCount_ += count;
  column_ += static_cast<int>(count);
  if (column_ == kPrinterWidth) lineEnd();
  sendIfFull();
}

void Printer::holdBlanks(int count) {
  if (heldCount_ == 0) startHolding();
  std::memset(held_.data() + heldCount_, ' ', count);
  heldCount_ += count;
  column_ += count;
  if (column_ == kPrinterWidth) lineEnd();
  sendIfFull();
}

int Printer::columnBeforeHeld(std::size_t n) const {
  int column = heldStartColumn_;
  std::size_t next = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (next < heldLineEnds_.size() && heldLineEnds_[next] == i) {
      // The CR of a line end; its LF follows, after which the column is 0.
      ++next;
      if (++i == n) return column;
      column = 0;
    } else if (held_[i] >= 32) {
      ++column;
    }
  }
  return column;
}

void Printer::flush() {
  if (heldCount_ == 0) return;
  std::size_t sent = 0;
  try {
    port_.sendRun(held_.data(), heldCount_, sent);
  } catch (...) {
    if (sent < heldCount_) column_ = columnBeforeHeld(sent);
    heldCount_ = 0;
    heldLineEnds_.clear();
    throw;
  }
  heldCount_ = 0;
  heldLineEnds_.clear();
}

void Printer::lineEnd() {
  if (runs_) {
    if (heldCount_ == 0) startHolding();
    heldLineEnds_.push_back(static_cast<std::uint32_t>(heldCount_));
    held_[heldCount_++] = '\r';
    held_[heldCount_++] = '\n';
    column_ = 0;
    sendIfFull();
    return;
  }
  port_.send('\r');
  port_.send('\n');
  column_ = 0;
}

void Printer::put(unsigned char byte) {
  // A line end that an error stopped is still owed before the next character.
  if (column_ >= kPrinterWidth) lineEnd();
  emit(byte);
  if (byte >= 32) ++column_;
  if (column_ == kPrinterWidth) lineEnd();
}

void Printer::printText(std::string_view text) {
  const int length = static_cast<int>(text.size());
  if (column_ + length > kPrinterWidth && length <= kPrinterWidth) lineEnd();
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t i = 0;
  while (i < text.size()) {
    if (!runs_ || bytes[i] < 32 || column_ >= kPrinterWidth) {
      put(bytes[i++]);
      continue;
    }
    // The characters that move the column, as many as the line has room for, in one go.
    const std::size_t room = static_cast<std::size_t>(kPrinterWidth - column_);
    std::size_t n = std::min(room, text.size() - i);
    if (hasControlCharacter(bytes + i, n)) {
      n = 0;
      while (bytes[i + n] >= 32) ++n;
    }
    hold(bytes + i, n);
    i += n;
  }
}

void Printer::printNumber(float x) {
  printText(displayNumber(x));
}

void Printer::printTab(int column) {
  column = std::clamp(column, 1, kPrinterWidth);
  if (column_ > column - 1) lineEnd();
  if (runs_ && column_ < column - 1) {
    holdBlanks(column - 1 - column_);
    return;
  }
  while (column_ < column - 1) put(' ');
}

void Printer::printEndLine() {
  lineEnd();
}

void Printer::endJob() {
  flush();
  port_.endJob();
}

void Printer::abandonJob() {
  try {
    flush();
  } catch (const LeagueError&) {
  }
  port_.abandonJob();
}

}  // namespace league
