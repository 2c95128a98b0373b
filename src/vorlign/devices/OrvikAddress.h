#pragma once
// Addresses of the audio system's tree: every level's address is another's
// with its last number moved.
#include <cstdlib>
#include <string>

namespace orvik {

// "%s.%d" of the text before the last "." and the last number plus delta;
// empty when the text has no ".".
inline std::string ShiftLastNumber(const std::string& ip, int delta) {
  const size_t dot = ip.rfind('.');
  if (dot == std::string::npos) return std::string();
  const int last = std::atoi(ip.c_str() + dot + 1);
  return ip.substr(0, dot) + "." + std::to_string(last + delta);
}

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
