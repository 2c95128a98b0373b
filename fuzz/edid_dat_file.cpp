// EDID data files: the 128 values of the hexadecimal dump.
// Reaches: VkEdid::ParseDat VkEdid::ChecksumOk VkEdid::FormatDat
#include <cstdint>
#include <string_view>

#include "vorlign/devices/EdidDatFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  VkEdid::Block block{};
  if (VkEdid::ParseDat(std::string_view(reinterpret_cast<const char*>(data), size), block)) {
    (void)VkEdid::ChecksumOk(block);
    (void)VkEdid::FormatDat(block);
  }
  return 0;
}
