/*
 * Converts between a 17-byte character field, an address object and a 32-bit IPv4 number. Byte 0
 * holds the kind and bytes 1 to 4 the IPv4 address, highest byte first.
 */
#include "corvane/controls/KovaSockAddr.h"

#include <cstring>

#include "platform/ByteOrder.h"
#include "platform/Net.h"

namespace VkControl {

kova_sockaddr kova_sockaddr::From(const char (&field)[17]) {
  kova_sockaddr a;
  std::memcpy(a.bytes.data(), field, a.bytes.size());
  return a;
}

void kova_sockaddr::CopyTo(char (&field)[17]) const { std::memcpy(field, bytes.data(), bytes.size()); }

// Byte 0 is not looked at, so the result has meaning only for an address of kind kIPv4.
uint32_t kova_sockaddr::IPv4() const { return platform::PayloadReader(bytes).BE32(1); }

kova_sockaddr kova_sockaddr::OfIPv4(uint32_t address) {
  kova_sockaddr a;
  a.bytes[0] = kIPv4;
  // For example, 0x0A0B0C0D is stored as 0A, 0B, 0C, 0D, which IPv4() reads back as the same
  // number.
  a.bytes[1] = static_cast<uint8_t>(address >> 24);
  a.bytes[2] = static_cast<uint8_t>(address >> 16);
  a.bytes[3] = static_cast<uint8_t>(address >> 8);
  a.bytes[4] = static_cast<uint8_t>(address);
  return a;
}

std::optional<uint32_t> ReadDottedIPv4(std::string_view text) {
  return platform::net::ParseTypedHostOrderAddress(text);
}

std::string DottedIPv4(uint32_t address) { return platform::net::HostOrderAddressText(address); }

}  // namespace VkControl
