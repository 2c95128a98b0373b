// Wen discovery replies: any text goes through the reply parser, which may
// build a frame, a panel or a box with its Wen connection (nothing is
// connected), or read the answer of a change of address.
// Reaches: CVkWenPCmdParser::DiscoveryParseMessage CVkWenPReplyReader::ReadReply CVkWenPReplyReader::ParseText
// Reaches: CVkWenPReplyReader::DiscoverySectionHandler CVkWenPReplyReader::CompleteSection
// Reaches: CVkWenPReplyReader::DiscoveryParameterHandler CVkWenPReplyReader::FrameParameter
// Reaches: CVkWenPReplyReader::SlotParameter CVkWenPReplyReader::PanelParameter CVkWenPReplyReader::BoxParameter
// Reaches: CVkWenPReplyReader::ChangeIPParameter CVkWenPCmdParser::BuildFrame CVkWenPCmdParser::BuildPanel
// Reaches: CVkWenPCmdParser::ApplyBoxRecord
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "vorlign/communication/VkProtocol.h"
#include "vorlign/registry/VkWenPCmdParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vkfuzz::Init();
  static VkDiscovery::CVkWenPCmdParser parser;
  const std::string text(reinterpret_cast<const char*>(data), size);
  CVkDevicePtr device;
  std::shared_ptr<VkProtocol::CVkProtocol> protocol;
  parser.DiscoveryParseMessage(text, device, protocol);
  return 0;
}
