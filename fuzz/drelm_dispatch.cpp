// The panel network's message dispatch: a panel network whose sub type the
// first byte picks (the panel server or another) is in the middle of a fetch
// at the step the second byte names and receives the input's messages as
// its protocol would deliver them.
// Reaches: CVkDrelm::HandleRecvMsg CVkDrelm::HandleReply CVkDrelm::HandleNak CVkDrelm::RequestStep
// Reaches: CVkDrelm::StoreSubInfo CVkDrelm::StoreConnectedController CVkDrelm::StoreUserInfo CVkDrelm::StoreLedLevels
// Reaches: CVkDrelm::StoreAlias CVkDrelm::HandlePanelStatusCollection CVkDrelm::HandleStatChange
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "FuzzP2Protocol.h"
#include "FuzzSupport.h"
#include "platform/ByteOrder.h"
#include "platform/Messages.h"
#include "vkshared/P2Records.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/VkDrelm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vkfuzz::Init();
  // Refreshes go to a main frame that drops them after each input.
  platform::QueueTarget* mainFrame = &vkfuzz::DroppingMainFrame();
  vkfuzz::Input in(data, size);
  const uint8_t head = in.Byte();
  const uint8_t step = in.Byte();

  auto drelm = std::make_shared<CVkDrelm>();
  p2_announce_data record{};
  platform::PutBE32(record.bytes, 3);
  platform::PutBE32(record.bytes + 4, (head & 1) ? CVkDrelm::kPanelServerSubtype : 5);
  drelm->SetEntityRecord(record);
  auto protocol = std::make_shared<vkfuzz::SilentProtocol>();
  drelm->WireProtocol(*protocol);
  drelm->SetProtocol(protocol);
  drelm->SetActive(true);
  // A fetch from its start, moved on to the step by refusals.
  drelm->StartFetch();
  static constexpr uint32_t kRequests[] = {P2Msg::RequestSubInfo, P2Msg::RequestConnectedSc, P2Msg::RequestUserInfo,
                                           P2Msg::RequestButtonLedLevels};
  std::vector<uint8_t> frame;
  auto deliver = [&](uint32_t type, const void* payload, size_t length) {
    frame.assign(P2_HEADER_SIZE, 0);
    platform::PutBE32(frame.data(), type);
    platform::PutBE32(frame.data() + 4, static_cast<uint32_t>(length));
    const auto* bytes = static_cast<const uint8_t*>(payload);
    frame.insert(frame.end(), bytes, bytes + length);
    protocol->Deliver(frame);
  };
  for (size_t i = 0; i < step % 5 && i < 4; ++i) {
    uint8_t nak[8] = {};
    platform::PutBE32(nak, kRequests[i]);
    deliver(P2Msg::Nak, nak, sizeof nak);
  }

  vkfuzz::DeliverMessages(in, *protocol);
  drelm->CheckActive();
  mainFrame->PumpAll();
  return 0;
}
