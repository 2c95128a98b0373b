// P2 message formatting for the traffic dump: any bytes, with the default
// names or a name set from the input.
// Reaches: CVkProtocolP2::SetMessageName CVkProtocolP2::GetMessageName CVkProtocolP2::FormatMessage
// Reaches: CVkProtocolP2::DumpMessage
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "platform/ByteOrder.h"
#include "vorlign/communication/VkProtocolP2.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vkfuzz::Init();
  vkfuzz::Input in(data, size);
  // First byte: bit 0 renames the message's type with the next 40 bytes,
  // bit 1 writes the dump line too.
  const uint8_t flags = in.Byte();
  const bool rename = (flags & 1) != 0;
  std::string name;
  if (rename) name = std::string(in.Take(40));
  VkProtocol::CVkProtocolP2 protocol;
  const uint8_t* message = in.Data();
  const size_t held = in.Size();
  if (rename && held >= 4) protocol.SetMessageName(platform::GetBE32(message), name.c_str());
  const char* slot = held >= 4 ? protocol.GetMessageName(platform::GetBE32(message)) : nullptr;
  const std::string text = VkProtocol::CVkProtocolP2::FormatMessage(message, held, slot);
  // Dump lines go to the log at level 2, as traffic does.
  if (!text.empty() && (flags & 2) != 0) protocol.DumpMessage(message, held, true);
  return 0;
}
