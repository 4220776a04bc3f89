// The one sort of the system: in place over slots 1 to n of a table, by one key field,
// ascending or descending. Equal keys are never exchanged with each other directly, but an
// exchange with a third record can carry one past another; the order it leaves among equal
// keys is part of what the files hold, so the steps below are kept exactly.
#pragma once

#include <string>
#include <utility>

namespace league {

enum class Order { kAscending, kDescending };

// Texts compare by unsigned byte values; a text that begins another is the smaller.
inline bool keyLess(const std::string& a, const std::string& b) {
  return a.compare(b) < 0;  // char_traits<char> compares as unsigned char
}
inline bool keyLess(float a, float b) {
  return a < b;
}

// key(record) gives the field to sort by: a float or a std::string.
template <typename Table, typename Key>
void GapExchangeSort(Table& table, int n, Key key, Order order) {
  auto outOfOrder = [&](int i, int j) {
    return order == Order::kAscending ? keyLess(key(table[j]), key(table[i]))
                                      : keyLess(key(table[i]), key(table[j]));
  };
  for (int gap = n / 2; gap > 0; gap /= 2) {
    for (int start = 1; start <= gap; ++start) {
      bool exchanged = true;
      while (exchanged) {
        exchanged = false;
        for (int i = start; i <= n - gap; i += gap) {
          if (outOfOrder(i, i + gap)) {
            std::swap(table[i], table[i + gap]);
            exchanged = true;
          }
        }
      }
    }
  }
}

}  // namespace league
