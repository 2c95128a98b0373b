/*
 * Checks address texts typed by the user and formats the network part of an address for display.
 * ValidateIPText tests for empty text, then the characters, then the parsed value and last the
 * mask bits; the first failure fills error and returns kInvalidAddress.
 */
#include "vorlign/shell/VkIPText.h"

#include <algorithm>
#include <cstdio>

#include "platform/Net.h"

namespace vkiptext {

namespace {
// The result is cut at 511 characters, so a long typed text cannot overrun the buffer.
std::string Format(const char* format, const std::string& arg) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, format, arg.c_str());
  return buffer;
}
}  // namespace

uint32_t ValidateIPText(const std::string& text, int kind, const std::string& fieldName, std::string& error) {
  error.clear();
  if (text.empty()) {
    error = Format("Please enter the %s.", fieldName);
    return kInvalidAddress;
  }
  for (char c : text) {
    if ((c < '0' || c > '9') && c != '.') {
      error = Format("Entered %s can only have digits and dots.", fieldName);
      return kInvalidAddress;
    }
  }
  const uint32_t address = platform::net::NetworkOrderAddress(text);
  if (address == kInvalidAddress) {
    error = Format("The entered %s value is invalid.", fieldName);
    return kInvalidAddress;
  }
  if (kind == kMask) {
    // The mask's one-bits must run unbroken from the top.
    uint32_t inverted = ~platform::net::HostOrderAddress(text);
    if (inverted & 1u) {
      while (inverted & 2u) inverted >>= 1;
      inverted >>= 1;
    }
    if (inverted != 0) {
      error = Format("The entered subnet mask %s is invalid.", text);
      return kInvalidAddress;
    }
  }
  return address;
}

std::string GetNetworkAddressText(const std::string& address, const std::string& mask) {
  static const std::string kHidden = "xxx.xxx.xxx.xxx";
  const uint32_t parsed = platform::net::NetworkOrderAddress(address);
  const uint32_t host = platform::net::HostOrderAddress(address);
  // An address whose bytes read the same both ways stays hidden.
  if (parsed == kInvalidAddress || host == parsed) return kHidden;
  std::string kept = mask;
  while (!kept.empty() && (kept.back() < '1' || kept.back() > '9')) kept.pop_back();
  char dotted[32];
  // Three digits per part keep the dots in line with those of the hidden pattern.
  std::snprintf(dotted, sizeof dotted, "%03u.%03u.%03u.%03u", (host >> 24) & 0xFF, (host >> 16) & 0xFF,
                (host >> 8) & 0xFF, host & 0xFF);
  // A mask text longer than an address keeps the whole address.
  const size_t n = std::min(kept.size(), kHidden.size());
  return std::string(dotted).substr(0, n) + kHidden.substr(n);
}

}  // namespace vkiptext
