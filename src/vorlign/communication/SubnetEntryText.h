#pragma once
// One subnet entry as the network dialogs show it: the broadcast address,
// the IP and mask it was made from, and a description, kept by the subnet
// manager as one text "broadcast[ip/mask][description]".
#include <string>

namespace NetworkCfg {

struct SubnetEntryText {
  std::string broadcast;
  std::string ip;
  std::string mask;
  std::string description;

  // Splits from the right: the description after the last "[", the mask
  // after the last "/" before it, the IP after the "[" before that; each
  // without "]" at its ends. A missing separator ends the split: the rest
  // is the broadcast address.
  static SubnetEntryText Split(const std::string& text);
  // "broadcast[ip/mask][description]".
  std::string Compose() const;
};

}  // namespace NetworkCfg
