// A frame's settings entry of an audio-router settings file, restored into a
// built frame of eight I/O boards (boards 2 to 9) as the restore does: the
// input is the entry. An entry that is refused sends nothing and stores
// nothing; one that is taken sends no more records than it announces.
// Reaches: CVkOrvikHAPelto::Serialize CVkOrvikPelto::Serialize vkorvikpelto::ReadSettingsEntry
// Reaches: CVkOrvikPelto::SetBoardParamData CVkOrvikPelto::CarriedLayout COrvikBoardData::CarrySettings
// Reaches: CVkOrvikPelto::SendSetBoardParameterData
#include <cstdint>
#include <memory>
#include <span>

#include "FuzzP2Protocol.h"
#include "FuzzSupport.h"
#include "corvane/model/Archive.h"
#include "platform/ByteOrder.h"
#include "vkshared/P2Records.h"
#include "vorlign/communication/VkProtocol.h"
#include "vorlign/devices/VkOrvikHAPelto.h"
#include "vorlign/devices/VkOrvikHAZarn.h"
#include "vorlign/devices/VkOrvikMatrix.h"
#include "vorlign/devices/VkOrvikPelto.h"
#include "vorlign/devices/VkOrvikZarn.h"

namespace {

// Counts what the Zarn sends; the messages go nowhere.
class CountingProtocol : public vkfuzz::SilentProtocol {
 public:
  int32_t DevIoctrl(uint32_t code, void* argument) override {
    if (code == VkProtocol::P2_IOCTRL_SEND) ++sent;
    return SilentProtocol::DevIoctrl(code, argument);
  }
  size_t sent = 0;
};

p2_announce_data ZarnRecord() {
  p2_announce_data r{};
  platform::PutBE32(r.bytes + 0, 2);
  platform::PutBE32(r.bytes + 4, 7);
  platform::PutBE32(r.bytes + 46, 0x8000 | 0x1000 | 0x0100);  // primary, active, online
  platform::PutBE16(r.bytes + 68, 512);
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vkfuzz::Init();
  (void)vkfuzz::DroppingMainFrame();
  auto matrix = std::make_shared<CVkOrvikMatrix>();
  matrix->SetIPAddress("10.1.1.10");
  auto peltoPair = std::make_shared<CVkOrvikHAPelto>();
  peltoPair->SetIPAddress("10.1.1.10");
  peltoPair->SetBoardCount(8);
  matrix->AddChildDevice(peltoPair);
  auto pelto = std::make_shared<CVkOrvikPelto>();
  pelto->SetPositionBits(0x8000);
  peltoPair->AddChildDevice(pelto);
  auto zarnPair = std::make_shared<CVkOrvikHAZarn>();
  pelto->AddChildDevice(zarnPair);
  peltoPair->InitSubBoards();
  auto zarn = std::make_shared<CVkOrvikZarn>();
  zarn->SetEntityRecord(ZarnRecord());
  zarn->SetIPAddress("10.1.1.10");
  auto protocol = std::make_shared<CountingProtocol>();
  zarn->WireProtocol(*protocol);
  zarn->SetProtocol(protocol);
  zarnPair->AddChildDevice(zarn);
  for (CVkDevicePtr d :
       {CVkDevicePtr(matrix), CVkDevicePtr(peltoPair), CVkDevicePtr(pelto), CVkDevicePtr(zarnPair), CVkDevicePtr(zarn)})
    d->SetActive(true);

  corvane::Archive in(std::span<const uint8_t>(data, size));
  const int restored = peltoPair->Serialize(in);
  const uint32_t announced = size >= 4 ? platform::PayloadReader(data, size).LE32(0) : 0;
  if (restored == 0) {
    if (protocol->sent != 0) __builtin_trap();
    p2_present_board_parameter_data params{};
    for (uint16_t board = 0; board <= 10; ++board)
      if (pelto->GetBoardParamData(board, &params) == 0) __builtin_trap();
  } else if (protocol->sent > announced) {
    __builtin_trap();
  }
  matrix->Disconnect();
  vkfuzz::DroppingMainFrame().PumpAll();
  return 0;
}
