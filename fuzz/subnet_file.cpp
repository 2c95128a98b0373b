// Subnet.xml: read any file, write what was read, and read that back to the
// same values.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "vorlign/communication/VkSubnetLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vkfuzz::Init();
  const auto path = vkfuzz::WriteScratch("Subnet.xml", data, size);
  NetworkCfg::CVkSubnetLoader loader;
  std::string local;
  NetworkCfg::SubnetMap subnets;
  bool multicast = false;
  if (!loader.LoadSubnet(path, local, subnets, multicast)) return 0;

  const auto saved = vkfuzz::Home::Root() / "scratch" / "Subnet-saved.xml";
  NetworkCfg::CVkSubnetLoader writer;
  if (!writer.SaveSubnet(saved, local, subnets, multicast)) return 0;
  NetworkCfg::CVkSubnetLoader reader;
  std::string local2;
  NetworkCfg::SubnetMap subnets2;
  bool multicast2 = false;
  if (!reader.LoadSubnet(saved, local2, subnets2, multicast2)) __builtin_trap();
  if (local2 != local || subnets2 != subnets || multicast2 != multicast) __builtin_trap();
  return 0;
}
