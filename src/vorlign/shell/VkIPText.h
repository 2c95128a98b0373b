#pragma once
// Checks of the address texts typed into the "Device Properties" grid, and the
// network part of an address as the IP-change message shows it. Plain C++.
#include <cstdint>
#include <string>

namespace vkiptext {

inline constexpr uint32_t kInvalidAddress = 0xFFFFFFFFu;  // INADDR_NONE

// Kinds of ValidateIPText.
inline constexpr int kAddress = 0;
inline constexpr int kMask = 1;
inline constexpr int kGateway = 2;

// The address in network byte order, or kInvalidAddress with the message for
// the user in `error` (the field name fills the texts).
uint32_t ValidateIPText(const std::string& text, int kind, const std::string& fieldName, std::string& error);

// "192.168.001.xxx" for 192.168.1.20 under 255.255.255.0.
std::string GetNetworkAddressText(const std::string& address, const std::string& mask);

}  // namespace vkiptext
