// Wen values a device pushes to the window: each {code, value} pair reaches
// the UI interface of its device as the device view hands it over. A pair of
// the code that names the device in its description pane renames the device
// and its tree item; any other pair leaves the name as it was.
//
// Input: a choice byte (bits 0-1: a card alone, a card of a frame, an
// Ethernet box of a pair, a USB box of a pair), the pane's name code ended by
// a new line, then pairs "code<TAB>value<LF>".
// Reaches: CVkSlotUIInterface::OnReceivePara CVkSlotUIInterface::RefreshSlotTreeName
// Reaches: CVkEthernetBremtUIInterface::OnReceivePara CVkEthernetBremtUIInterface::RefreshTreeName
// Reaches: CVkUSBBremtUIInterface::OnReceivePara CVkUSBBremtUIInterface::RefreshBremtTreeName
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzP2Protocol.h"
#include "FuzzSupport.h"
#include "vorlign/bdx/VkBDXPane.h"
#include "vorlign/devices/VkDorrin.h"
#include "vorlign/devices/VkEthernetDorrin.h"
#include "vorlign/devices/VkFrame.h"
#include "vorlign/devices/VkHADorrin.h"
#include "vorlign/devices/VkSlot.h"
#include "vorlign/uiinterfaces/DeviceUITypes.h"
#include "vorlign/uiinterfaces/VkDeviceUIInterfaceManager.h"

namespace {

// A device whose description pane is the one given (no description file).
template <class Device>
class WithPane : public Device {
 public:
  explicit WithPane(std::shared_ptr<VkBDXData::CVkBDXPane> pane) : pane_(std::move(pane)) {}
  std::shared_ptr<VkBDXData::CVkBDXPane> GetBDXPane() override { return pane_; }

 private:
  std::shared_ptr<VkBDXData::CVkBDXPane> pane_;
};

std::string Until(vkfuzz::Input& in, char end) {
  std::string text;
  while (in.Size() > 0) {
    const char c = static_cast<char>(in.Byte());
    if (c == end) break;
    text.push_back(c);
  }
  return text;
}

// The device of the input's kind.
CVkDevicePtr MakeDevice(uint8_t choice, const std::shared_ptr<VkBDXData::CVkBDXPane>& pane) {
  switch (choice & 3) {
    case 0:
    case 1:
      return std::make_shared<WithPane<CVkSlot>>(pane);
    case 2:
      return std::make_shared<WithPane<CVkEthernetDorrin>>(pane);
    default:
      return std::make_shared<WithPane<CVkDorrin>>(pane);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vkfuzz::Init();
  platform::QueueTarget& mainFrame = vkfuzz::DroppingMainFrame();
  vkfuzz::Input in(data, size);
  const uint8_t choice = in.Byte();
  auto pane = std::make_shared<VkBDXData::CVkBDXPane>("FUZZ");
  pane->SetWenName(Until(in, '\n'));

  const CVkDevicePtr device = MakeDevice(choice, pane);
  CVkDevicePtr top = device;
  if ((choice & 3) == 1) {
    auto frame = std::make_shared<CVkFrame>();
    frame->SetIPAddress("10.0.0.5");
    frame->AddChildDevice(device);
    top = frame;
  } else if ((choice & 3) >= 2) {
    top = std::make_shared<CVkHADorrin>();
    top->AddChildDevice(device);
  }
  device->SetActive(true);

  while (in.Size() > 0) {
    VK_PARA_PAIR pair;
    pair.name = Until(in, '\t');
    pair.value = Until(in, '\n');
    const std::string before = device->GetAlias();
    UIInterfaces().For(device).Call(&CVkDeviceUIInterface::OnReceivePara, &pair);
    const std::string after = device->GetAlias();
    // A box ignores every report while its pane names no alias parameter; a
    // card compares the names exactly, empty ones too.
    const bool card = (choice & 3) < 2;
    const bool names = (card || !pane->GetWenName().empty()) && pair.name == pane->GetWenName();
    // Renamed as the device's own setter names it (a box trims the text, a
    // card without a name shows its placeholder).
    if (names) {
      CVkDevicePtr twin = MakeDevice(choice, pane);
      twin->SetAlias(pair.value);
      if (after != twin->GetAlias()) __builtin_trap();
    } else if (after != before) {
      __builtin_trap();
    }
  }
  top->Disconnect();
  mainFrame.PumpAll();
  return 0;
}
