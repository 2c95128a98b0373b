#pragma once
// Matrix frames under the program's UI objects: the system-controller test
// environment (recording main frame, main-frame operations and UI services)
// with the frame's eight objects, and frames built offline with their cards.
#include <string>
#include <vector>

#include "../devices/FrameControllerTestSupport.h"
#include "SysCtrlUiTestSupport.h"
#include "vorlign/uiinterfaces/VkFrameCtrlBoardsUIInterface.h"
#include "vorlign/uiinterfaces/VkFrameCtrlInputUIInterface.h"
#include "vorlign/uiinterfaces/VkFrameCtrlMatrixUIInterface.h"
#include "vorlign/uiinterfaces/VkFrameCtrlOutputUIInterface.h"
#include "vorlign/uiinterfaces/VkFrameCtrlPowerUIInterface.h"
#include "vorlign/uiinterfaces/VkFrameCtrlUIInterface.h"
#include "vorlign/uiinterfaces/VkHAFrameCtrlUIInterface.h"
#include "vorlign/uiinterfaces/VkTellanInterface.h"

namespace mfui {

struct MfUiEnv : sctui::ScUiEnv {
  CVkDeviceUIInterface& Ui(int32_t type) { return *manager.ForType(type).Get(); }
  CVkTellanInterface& Frames() { return dynamic_cast<CVkTellanInterface&>(Ui(DeviceType::MatrixFrame)); }
  CVkHAFrameCtrlUIInterface& Pairs() {
    return dynamic_cast<CVkHAFrameCtrlUIInterface&>(Ui(DeviceType::HAFrameController));
  }
};

// A frame with its pair (an active primary member at 10.0.0.21 and a
// standby redundant one at 10.0.0.22), aliased, with the cards of the own
// record: two input, two output, eight matrix slots and one power supply.
struct BuiltFrame : fctest::FrameTree {
  explicit BuiltFrame(uint32_t capability = fctest::kRedundantMatrices, const std::string& serial = "FC-P")
      : FrameTree(capability, fctest::kActivePrimary, serial) {
    partner->SetEntityRecord(fctest::FrameAnnounce(serial + "-R", fctest::kStandbyRedundant, capability));
    partner->SetIPAddress("10.0.0.22");
    partner->SetDiscovered(true);
    pair->SetAlias("Studio A");
    Build(fctest::Own{});
  }
};

}  // namespace mfui
