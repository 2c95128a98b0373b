// Input and output card records: the input is a board-data record (cut or
// zero-padded to its 2,068 bytes) stored into an input and an output card
// twice, once as it is and once with the following bytes, so a model change
// replaces the parser; every reader of the cards and parsers then runs.
// Reaches: CVkFrameControllerInput::SetBoardData CVkFrameControllerOutput::SetBoardData
// Reaches: CVkFrameControllerInputParserFactory::CreateInputParser
// Reaches: CVkFrameControllerOutputParserFactory::CreateOutputParser
// Reaches: IVkFrameControllerOutputParser::GetPortStatusText IVkFrameControllerOutputParser::GetLockRateText
// Reaches: CVkFrameControllerInputFiberParser::GetPortFlag CVkFrameControllerInputFiberParser::SetPortSignal
// Reaches: IVkFrameControllerIOParser::RailText CVkFrameControllerSubbaordSFP::GetSFPTemperature
// Reaches: CVkFrameControllerSubbaordSFP::GetSFPPowerText CVkFrameControllerSubbaordSFP::IsPowerLow
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "FuzzSupport.h"
#include "vorlign/devices/VkFrameControllerCard.h"
#include "vorlign/devices/VkFrameControllerInputParser.h"
#include "vorlign/devices/VkFrameControllerOutputParser.h"

namespace {

p2_present_board_data ToRecord(const uint8_t* data, size_t size) {
  p2_present_board_data r{};
  std::memcpy(r.bytes, data, std::min(size, sizeof(r.bytes)));
  return r;
}

void ReadIO(CVkFrameControllerIOCard& card) {
  std::string text;
  (void)card.GetBDXType();
  (void)card.GetVersionInfo(text, 0);
  (void)card.GetBoardName();
  (void)card.GetImageType();
  (void)card.GetRail1Text();
  (void)card.GetRail2Text();
  (void)card.GetRail3Text();
  (void)card.GetRail4Text();
  (void)card.AreRailsNormal();
  (void)card.IsPortA();
  (void)card.GetErrorCount();
  (void)card.GetTemperature();
  for (int port = -1; port < 40; ++port) (void)card.GetPortFlag(port);
}

void ReadSFP(const std::shared_ptr<IVkFrameControllerIOParser>& parser) {
  auto sfp = std::dynamic_pointer_cast<CVkFrameControllerSubbaordSFP>(parser);
  if (!sfp) return;
  for (int m = -1; m <= sfp->GetModuleCount(); ++m) {
    (void)sfp->GetSFPTemperature(m);
    (void)sfp->GetSFPVoltage(m);
    (void)sfp->IsTemperatureHigh(m, 0x5000);
    (void)sfp->IsVoltageHigh(m, 36000);
    (void)sfp->IsVoltageLow(m, 30000);
    (void)sfp->GetVendorCode(m);
  }
  for (int c = -1; c <= 2 * sfp->GetModuleCount(); ++c) {
    (void)sfp->GetSFPPowerText(c);
    (void)sfp->IsPowerHigh(c, 20000);
    (void)sfp->IsPowerLow(c, 100);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vkfuzz::Init();
  const size_t first = std::min(size, sizeof(p2_present_board_data));
  const p2_present_board_data records[] = {ToRecord(data, size), ToRecord(data + first, size - first)};

  auto input = std::make_shared<CVkFrameControllerInput>();
  auto output = std::make_shared<CVkFrameControllerOutput>();
  for (const auto& record : records) {
    input->SetBoardData(record);
    output->SetBoardData(record);
    ReadIO(*input);
    ReadIO(*output);
    for (int port = -1; port < 140; ++port) (void)output->GetPortStatusText(port);
    (void)output->IsAspectChangeSupported();
    ReadSFP(input->GetParser());
    ReadSFP(output->GetParser());
    input->SetPortSignal(3, 0x0200);
    input->SetBoardStatus(0x3FF5);
  }
  return 0;
}
