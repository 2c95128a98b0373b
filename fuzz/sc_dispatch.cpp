// The system controller's message dispatch: a pair with one active member
// and a configuration model of the variant the input names receives the
// input's messages as its protocol would deliver them; with the first byte's
// high bit a configuration upload is requested first, so the transfer
// messages find one running; with bit 6 the pair sits in a small-scale
// chassis with four boards (keys 1 and 2 of plain boards and of subtype 57;
// plain board 1 and board 2 of subtype 57 online), so board records reach
// the chassis boards.
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "FuzzP2Protocol.h"
#include "FuzzSupport.h"
#include "platform/Ansi.h"
#include "platform/ByteOrder.h"
#include "platform/Messages.h"
#include "vkshared/P2Records.h"
#include "vorlign/communication/VkProtocol.h"
#include "vorlign/communication/VkProtocolP2.h"
#include "vorlign/devices/VkHASystemcontroller.h"
#include "vorlign/devices/VkSSSC.h"
#include "vorlign/devices/VkSSSCSubBoard.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/VkSystemController.h"

namespace {

// The entity record of an active primary controller of the class.
p2_announce_data Record(uint32_t entityClass) {
  p2_announce_data r{};
  platform::PutBE32(r.bytes + 0, entityClass);
  platform::PutBE32(r.bytes + 4, 1);
  platform::ansi::FillField(r.bytes + 8, 32, "SC-FUZZ", true);
  platform::PutBE32(r.bytes + 46, 0x0100 | 0x1000 | 0x8000);
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vkfuzz::Init();
  // The main frame: transfers run only with one; what is posted to it is
  // dropped after each input.
  platform::QueueTarget& mainFrame = vkfuzz::DroppingMainFrame();
  vkfuzz::Input in(data, size);
  const uint8_t head = in.Byte();
  const int version = 1 + head % 5;
  static constexpr uint32_t kClasses[] = {4, 4, 4, 9, 13};

  auto pair = std::make_shared<CVkHASystemcontroller>();
  pair->SetEntityClass(static_cast<int32_t>(kClasses[version - 1]));
  auto member = std::make_shared<CVkSystemController>();
  member->SetEntityRecord(Record(kClasses[version - 1]));
  member->SetIPAddress("10.0.0.21");
  member->SetDiscovered(true);
  auto protocol = vkfuzz::WireSilent(*member);
  pair->AddChildDevice(member);
  member->SetActive(true);
  pair->SetActive(true);
  pair->CreateConfiguration(version);
  std::shared_ptr<CVkSSSC> chassis;
  if (head & 0x40) {
    chassis = std::make_shared<CVkSSSC>();
    chassis->AddChildDevice(pair);
    for (int key : {1, 2, 57 * 256 + 1, 57 * 256 + 2}) {
      auto board = std::make_shared<CVkSSSCSubBoard>();
      board->SetBoardKey(key);
      board->SetActive(key == 1 || key == 57 * 256 + 2);
      chassis->AddChildDevice(board);
    }
  }
  if (head & 0x80) member->RequestConfigNoDlg();

  vkfuzz::DeliverMessages(in, *protocol);
  if (chassis)
    chassis->Disconnect();
  else
    pair->Disconnect();
  mainFrame.PumpAll();
  return 0;
}
