#pragma once
// Reads and writes Subnet.xml: the local address, the subnet list with its
// select flags and the Multicast flag.
#include <filesystem>
#include <string>

#include "vorlign/communication/VkSubnetManager.h"
#include "vorlign/core/VkDataLoader.h"

namespace NetworkCfg {

class CVkSubnetLoader : public CVkDataLoader {
 public:
  // Fills what the file holds: a missing element leaves its value as it was,
  // an entry already in the map keeps its first value. A file without the
  // root element loads as empty but successful. False when the file cannot be
  // read.
  bool LoadSubnet(const std::filesystem::path& path, std::string& localAddress, SubnetMap& subnets, bool& multicast);
  // Writes the whole file, one element a line, without XML declaration.
  bool SaveSubnet(const std::filesystem::path& path, const std::string& localAddress, const SubnetMap& subnets,
                  bool multicast);
  // The text SaveSubnet writes.
  std::string FormatSubnet(const std::string& localAddress, const SubnetMap& subnets, bool multicast);
};

}  // namespace NetworkCfg
