#pragma once
// Turns a Wen discovery reply into the device it describes: a card frame
// with its slots, a panel or a Bremt converter box, each wired to a Wen
// protocol over a TCP connection to the address and port the reply gives.
// A "Change IP Response" gives no device; its answer stays in the parser.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "vorlign/communication/VkWenPReplyReader.h"
#include "vorlign/devices/VkDevice.h"

class CVkFrame;
class CVkPanel;
class CVkEthernetBremtDevice;

namespace VkProtocol {
class CVkProtocol;
}

namespace VkDiscovery {

class CVkWenPCmdParser : public CVkWenPReplyReader {
 public:
  // The kind of the reply (-1 when nothing usable was found). device and
  // protocol are null unless built; a box comes with its view connection and
  // no protocol.
  int32_t DiscoveryParseMessage(std::string_view text, CVkDevicePtr& device,
                                std::shared_ptr<VkProtocol::CVkProtocol>& protocol);

  static void BuildFrame(WEN_FRAME_RECORD& record, CVkFrame& frame);
  static void BuildPanel(const WEN_PANEL_RECORD& record, CVkPanel& panel);
  // The frame's MAC text: the controller card's serial, else the last
  // card's, else the frame's own; cached in the record.
  static std::string GetFrameIdentity(WEN_FRAME_RECORD& record);
  // The values of a box section, through the box's setters.
  static void ApplyBoxRecord(const WEN_BOX_RECORD& record, CVkEthernetBremtDevice& box);
};

}  // namespace VkDiscovery
