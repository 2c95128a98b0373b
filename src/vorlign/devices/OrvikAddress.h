#pragma once
// Names of the audio system's tree (every level's address is another's with
// its last number moved: platform::net::ShiftLastNumber).
#include <string>

namespace orvik {

// Position of the n-th "_" (from 1), npos when the text has fewer.
inline size_t NthUnderscore(const std::string& text, int n) {
  size_t pos = std::string::npos;
  for (size_t from = 0; n > 0; --n, from = pos + 1) {
    pos = text.find('_', from);
    if (pos == std::string::npos) return pos;
  }
  return pos;
}

}  // namespace orvik
