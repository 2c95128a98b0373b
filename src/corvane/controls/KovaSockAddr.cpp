#include "corvane/controls/KovaSockAddr.h"

#include <cstring>
#include <vector>

#include "platform/ByteOrder.h"
#include "platform/Net.h"

namespace VkControl {

kova_sockaddr kova_sockaddr::From(const char (&field)[17]) {
  kova_sockaddr a;
  std::memcpy(a.bytes.data(), field, a.bytes.size());
  return a;
}

void kova_sockaddr::CopyTo(char (&field)[17]) const { std::memcpy(field, bytes.data(), bytes.size()); }

uint32_t kova_sockaddr::IPv4() const { return platform::PayloadReader(bytes).BE32(1); }

kova_sockaddr kova_sockaddr::OfIPv4(uint32_t address) {
  kova_sockaddr a;
  a.bytes[0] = kIPv4;
  a.bytes[1] = static_cast<uint8_t>(address >> 24);
  a.bytes[2] = static_cast<uint8_t>(address >> 16);
  a.bytes[3] = static_cast<uint8_t>(address >> 8);
  a.bytes[4] = static_cast<uint8_t>(address);
  return a;
}

namespace {

// One part: decimal, 0 octal or 0x hexadecimal; at most 32 bits.
std::optional<uint32_t> ReadAddressPart(std::string_view part) {
  if (part.empty()) return std::nullopt;
  unsigned base = 10;
  if (part.size() > 1 && part[0] == '0' && (part[1] == 'x' || part[1] == 'X')) {
    base = 16;
    part.remove_prefix(2);
    if (part.empty()) return std::nullopt;
  } else if (part.size() > 1 && part[0] == '0') {
    base = 8;
    part.remove_prefix(1);
  }
  uint64_t value = 0;
  for (char c : part) {
    unsigned digit;
    if (c >= '0' && c <= '9') {
      digit = unsigned(c - '0');
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = unsigned(c - 'a' + 10);
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = unsigned(c - 'A' + 10);
    } else {
      return std::nullopt;
    }
    if (digit >= base) return std::nullopt;
    value = value * base + digit;
    if (value > 0xFFFFFFFFull) return std::nullopt;
  }
  return static_cast<uint32_t>(value);
}

}  // namespace

std::optional<uint32_t> ReadDottedIPv4(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  std::vector<uint32_t> parts;
  for (;;) {
    const size_t dot = text.find('.');
    const auto part = ReadAddressPart(text.substr(0, dot));
    if (!part || parts.size() == 4) return std::nullopt;
    parts.push_back(*part);
    if (dot == std::string_view::npos) break;
    text.remove_prefix(dot + 1);
  }
  // The last part fills the bytes the others leave.
  const size_t leading = parts.size() - 1;
  uint32_t address = 0;
  for (size_t i = 0; i < leading; ++i) {
    if (parts[i] > 0xFF) return std::nullopt;
    address |= parts[i] << (24 - 8 * i);
  }
  const uint32_t last = parts.back();
  if (leading > 0 && last > (0xFFFFFFFFu >> (8 * leading))) return std::nullopt;
  return address | last;
}

std::string DottedIPv4(uint32_t address) { return platform::net::HostOrderAddressText(address); }

}  // namespace VkControl
