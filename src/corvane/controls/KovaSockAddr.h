#pragma once
// The 17-byte address block of the component and panel records, and the one
// reader of the dotted IPv4 texts the editors take from the user.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace VkControl {

// A kind byte (0 for an IPv4 address) followed by the address in network
// byte order; the rest of the block is carried as it is.
struct kova_sockaddr {
  std::array<uint8_t, 17> bytes{};

  static constexpr uint8_t kIPv4 = 0;

  // The block of a record field.
  static kova_sockaddr From(const char (&field)[17]);
  void CopyTo(char (&field)[17]) const;

  bool IsIPv4() const { return bytes[0] == kIPv4; }
  // The address in host order (bytes 1 to 4).
  uint32_t IPv4() const;
  // A zeroed IPv4 block holding the address (host order).
  static kova_sockaddr OfIPv4(uint32_t address);

  bool operator==(const kova_sockaddr&) const = default;
};

// Reads a typed IPv4 text in every form the standard conversion takes, in
// host order (platform::net::ParseTypedHostOrderAddress). Empty when the text
// is no address; a typed "255.255.255.255" is an address like any other.
std::optional<uint32_t> ReadDottedIPv4(std::string_view text);
// "a.b.c.d" of an address in host order.
std::string DottedIPv4(uint32_t address);

}  // namespace VkControl
