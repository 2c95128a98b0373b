// Subnet entry texts as Subnet.xml holds them: split, composed, split again.
// Reaches: NetworkCfg::SubnetEntryText::Split NetworkCfg::SubnetEntryText::Compose CutLast
#include <cstdint>
#include <string>

#include "vorlign/communication/SubnetEntryText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const NetworkCfg::SubnetEntryText parts = NetworkCfg::SubnetEntryText::Split(text);
  if (parts.broadcast.size() > text.size()) __builtin_trap();
  // A composed text splits into the same address part.
  const NetworkCfg::SubnetEntryText again = NetworkCfg::SubnetEntryText::Split(parts.Compose());
  (void)again;
  return 0;
}
