/*
 * Makes the two controllers of a standalone router act as one device below the matrix. Lookups
 * narrow the base class's controller slots to the standalone controller type, crosspoint queries
 * go up to the parent matrix, and commands go down to the controllers. UpdateMemberState takes a
 * discovered controller through connection to the active state and spreads that state upwards. No
 * crosspoints are kept here, so without a matrix as parent the answers are an empty map or 0.
 */
#include "vorlign/devices/VkOrvikSAHAZarn.h"

#include <arpa/inet.h>

#include "platform/Net.h"
#include "vkshared/messages.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkTool.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/devices/VkOrvikSAZarn.h"

CVkOrvikSAHAZarn::CVkOrvikSAHAZarn() {
  SetDeviceType(DeviceType::OrvikSAHAZarn);
  CVkP2Device::SetAlias("Orvik Standalone");
}

CVkOrvikSAHAZarn::~CVkOrvikSAHAZarn() = default;

CVkOrvikSAHAZarn::ZarnPtr CVkOrvikSAHAZarn::GetPrimaryZarn() const {
  return std::dynamic_pointer_cast<CVkOrvikSAZarn>(GetPrimaryController());
}
CVkOrvikSAHAZarn::ZarnPtr CVkOrvikSAHAZarn::GetRedundantZarn() const {
  return std::dynamic_pointer_cast<CVkOrvikSAZarn>(GetRedundantController());
}
CVkOrvikSAHAZarn::ZarnPtr CVkOrvikSAHAZarn::GetActiveZarn() const {
  return std::dynamic_pointer_cast<CVkOrvikSAZarn>(GetActiveController());
}
CVkOrvikSAHAZarn::ZarnPtr CVkOrvikSAHAZarn::GetStandbyZarn() const {
  return std::dynamic_pointer_cast<CVkOrvikSAZarn>(GetStandbyController());
}

std::shared_ptr<CVkOrvikSAMatrix> CVkOrvikSAHAZarn::GetSAMatrix() const {
  return std::dynamic_pointer_cast<CVkOrvikSAMatrix>(GetParent());
}

CVkOrvikSAMatrix::SwitchMap CVkOrvikSAHAZarn::GetSwitchMap() const {
  auto matrix = GetSAMatrix();
  return matrix ? matrix->GetSwitchMap() : CVkOrvikSAMatrix::SwitchMap{};
}

uint16_t CVkOrvikSAHAZarn::GetSwitchInput(uint16_t output) const {
  auto matrix = GetSAMatrix();
  return matrix ? matrix->GetSwitchInput(output) : 0;
}

// The last two arguments are ignored. A missing active or standby controller is skipped, and the
// other one still gets the parameters.
int CVkOrvikSAHAZarn::ChangeIPAddress(const std::string& ip, const std::string& subnet, const std::string& gateway,
                                      const std::string&, int) {
  VK_TRY
    // Host order, as the controller's SetNetParams takes them.
    using platform::net::HostOrderAddress;
    const uint32_t a = HostOrderAddress(ip), m = HostOrderAddress(subnet), g = HostOrderAddress(gateway);
    if (ControllerPtr active = GetActiveController()) active->SetNetParams(a, m, g);
    if (ControllerPtr standby = GetStandbyController()) standby->SetNetParams(a, m, g);
    return 0;
  VK_CATCH_RETURN("CVkOrvikSAHAZarn::ChangeIPAddress()", 0)
}

// Only the active controller gets the request; without one it is dropped.
void CVkOrvikSAHAZarn::SendFlashTransferRequest(const P2FlashTransferRequest& request) {
  VK_TRY
    if (ControllerPtr active = GetActiveController()) active->SendFlashTransferRequest(request);
  VK_CATCH_VOID("CVkOrvikSAHAZarn::SendFlashTransferRequest()")
}

// A null or undiscovered member counts as handled and answers 1; 0 means that the connection
// failed or an exception was caught.
int CVkOrvikSAHAZarn::UpdateMemberState(const ControllerPtr& member, bool newDevice) {
  VK_TRY
    if (!member || !member->IsDiscovered()) return 1;
    // Connecting comes first, so a member that cannot be reached is not marked active and nothing
    // is posted for it.
    if (!ConnectMember(member)) return 0;
    member->SetActive(true);
    auto matrix = GetSAMatrix();
    if (member->IsActiveController()) {
      if (matrix) {
        // The matrix and the pair go online before the main frame is told, so a handler of the
        // message finds them active.
        matrix->SetActive(true);
        if (auto pair = matrix->GetSAHAZarn()) pair->SetActive(true);
      }
      PostToMainFrame(newDevice ? vkmsg::UM_NEW_DEVICE_FOUND : vkmsg::UM_DEVICE_RECONNECT, matrix);
    } else {
      // A standby member leaves the state of the matrix and the pair alone; both only get a
      // refresh.
      PostToMainFrame(vkmsg::UM_DEVICE_RECONNECT, member);
      PostP2Refresh(matrix ? matrix->GetSAHAZarn() : nullptr, P2_REFRESH_MEMBER_STATE, 0, 0);
      PostP2Refresh(matrix, P2_REFRESH_MEMBER_STATE, 0, 0);
      PostToMainFrame(vkmsg::UM_P2_DISCOVER_STANDBY, member);
    }
    return 1;
  VK_CATCH_RETURN("CVkOrvikSAHAZarn::UpdateMemberState()", 0)
}
