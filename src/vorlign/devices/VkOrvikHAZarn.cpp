/*
 * Gives the two Zarn controllers below a Pelto one common face. Position, base addresses and the
 * redundant flag are read from the active Zarn, while switch data comes from the parent Pelto. The
 * upward lookups follow the parent chain from Pelto to Pelto pair to matrix and yield null where a
 * link is absent. UpdateMemberState uses that chain to bring the nodes above online once the
 * active member is connected.
 */
#include "vorlign/devices/VkOrvikHAZarn.h"

#include "vkshared/messages.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkOrvikHAPelto.h"
#include "vorlign/devices/VkOrvikMatrix.h"
#include "vorlign/devices/VkOrvikZarn.h"

CVkOrvikHAZarn::CVkOrvikHAZarn() {
  SetDeviceType(DeviceType::OrvikHAZarn);
  SetAlias("Zarn");
}

CVkOrvikHAZarn::~CVkOrvikHAZarn() = default;

CVkOrvikHAZarn::ZarnPtr CVkOrvikHAZarn::GetPrimaryZarn() const {
  return std::dynamic_pointer_cast<CVkOrvikZarn>(GetPrimaryController());
}
CVkOrvikHAZarn::ZarnPtr CVkOrvikHAZarn::GetRedundantZarn() const {
  return std::dynamic_pointer_cast<CVkOrvikZarn>(GetRedundantController());
}
CVkOrvikHAZarn::ZarnPtr CVkOrvikHAZarn::GetActiveZarn() const {
  return std::dynamic_pointer_cast<CVkOrvikZarn>(GetActiveController());
}
CVkOrvikHAZarn::ZarnPtr CVkOrvikHAZarn::GetStandbyZarn() const {
  return std::dynamic_pointer_cast<CVkOrvikZarn>(GetStandbyController());
}
// For callers that need some Zarn and do not care about its role. Null when the pair has neither.
CVkOrvikHAZarn::ZarnPtr CVkOrvikHAZarn::GetActiveOrStandbyZarn() const {
  if (ZarnPtr active = GetActiveZarn()) return active;
  return GetStandbyZarn();
}

std::shared_ptr<CVkOrvikPelto> CVkOrvikHAZarn::GetPelto() const {
  return std::dynamic_pointer_cast<CVkOrvikPelto>(GetParent());
}

// Goes through the Pelto because a Zarn pair's direct parent is a single Pelto, not the Pelto
// pair.
std::shared_ptr<CVkOrvikHAPelto> CVkOrvikHAZarn::GetHAPelto() const {
  auto pelto = GetPelto();
  return pelto ? pelto->GetHAPelto() : nullptr;
}

std::shared_ptr<CVkOrvikMatrix> CVkOrvikHAZarn::GetOrvikMatrix() const {
  VK_TRY
    auto pair = GetHAPelto();
    return pair ? pair->GetOrvikMatrix() : nullptr;
  VK_CATCH_RETURN("CVkOrvikHAZarn::GetOrvikMatrix()", nullptr)
}

std::string CVkOrvikHAZarn::GetOrvikBaseIP() const {
  VK_TRY
    ZarnPtr active = GetActiveZarn();
    return active ? active->GetOrvikBaseIP() : std::string();
  VK_CATCH_RETURN("CVkOrvikHAZarn::GetOrvikBaseIP()", std::string())
}

std::string CVkOrvikHAZarn::GetPeltoBaseIP() const {
  VK_TRY
    ZarnPtr active = GetActiveZarn();
    return active ? active->GetPeltoBaseIP() : std::string();
  VK_CATCH_RETURN("CVkOrvikHAZarn::GetPeltoBaseIP()", std::string())
}

int CVkOrvikHAZarn::IsRedundantPelto() const {
  VK_TRY
    ZarnPtr active = GetActiveZarn();
    return active ? active->IsRedundantPelto() : 0;
  VK_CATCH_RETURN("CVkOrvikHAZarn::IsRedundantPelto()", 0)
}

int CVkOrvikHAZarn::GetControllerOffset() const {
  VK_TRY
    ZarnPtr active = GetActiveZarn();
    // 0 is also the position of the first pair, so the value alone does not tell whether an active
    // Zarn exists.
    if (!active) return 0;
    // The pair's position is that of its primary slot.
    return active->GetControllerOffset() - (active->IsRedundantController() ? 1 : 0);
  VK_CATCH_RETURN("CVkOrvikHAZarn::GetControllerOffset()", 0)
}

int CVkOrvikHAZarn::GetOutputOffset() const {
  VK_TRY
    ZarnPtr active = GetActiveZarn();
    return active ? active->GetOutputOffset() : 0;
  VK_CATCH_RETURN("CVkOrvikHAZarn::GetOutputOffset()", 0)
}

CVkOrvikPelto::SwitchMap CVkOrvikHAZarn::GetSwitchMap() const {
  auto pelto = GetPelto();
  return pelto ? pelto->GetSwitchMap() : CVkOrvikPelto::SwitchMap{};
}

uint16_t CVkOrvikHAZarn::GetSwitchInput(uint16_t output) const {
  // Without a Pelto the input is 0, as GetSwitchMap gives an empty map in that case.
  auto pelto = GetPelto();
  return pelto ? pelto->GetSwitchInput(output) : 0;
}

bool CVkOrvikHAZarn::IsSaltor1500() const {
  ZarnPtr active = GetActiveZarn();
  return active && active->GetDeviceType() == DeviceType::OrvikSaltor1500;
}

void CVkOrvikHAZarn::SendFlashTransferRequest(const P2FlashTransferRequest& request) {
  // Goes to the active member alone; without one the request is dropped and the caller is not
  // told.
  VK_TRY
    if (ControllerPtr active = GetActiveController()) active->SendFlashTransferRequest(request);
  VK_CATCH_VOID("CVkOrvikHAZarn::SendFlashTransferRequest()")
}

int CVkOrvikHAZarn::UpdateMemberState(const ControllerPtr& member, bool newDevice) {
  VK_TRY
    if (!member || !member->IsDiscovered()) return 1;
    if (!ConnectMember(member)) return 0;
    member->SetActive(true);
    if (member->IsActiveController()) {
      // Returns true only when the device goes from offline to online. Nodes that are already
      // online get no second reconnect message.
      auto bringUp = [](const CVkDevicePtr& device) {
        if (!device || device->IsActive()) return false;
        device->SetActive(true);
        PostToMainFrame(vkmsg::UM_DEVICE_RECONNECT, device);
        return true;
      };
      auto matrix = GetOrvikMatrix();
      auto peltoPair = GetHAPelto();
      // The chain is raised from the top down, so a node's ancestors are online before its own
      // reconnect message is posted.
      bringUp(matrix);
      bringUp(peltoPair);
      if (bringUp(GetPelto())) {
        PostP2Refresh(peltoPair, P2_REFRESH_MEMBER_STATE, 0, 0);
        PostP2Refresh(matrix, P2_REFRESH_MEMBER_STATE, 0, static_cast<uint32_t>(GetControllerOffset()));
      }
      // The pair follows its ancestors, and its message is posted even if it was online before.
      SetActive(true);
      PostToMainFrame(newDevice ? vkmsg::UM_NEW_DEVICE_FOUND : vkmsg::UM_DEVICE_RECONNECT, shared_from_this());
    } else {
      // A standby leaves the online state of the pair and the chain above untouched. It is
      // announced, the pair is refreshed, and discovery of the standby is requested.
      PostToMainFrame(vkmsg::UM_DEVICE_RECONNECT, member);
      PostP2Refresh(shared_from_this(), P2_REFRESH_MEMBER_STATE, 0, 0);
      PostToMainFrame(vkmsg::UM_P2_DISCOVER_STANDBY, member);
    }
    return 1;
  VK_CATCH_RETURN("CVkOrvikHAZarn::UpdateMemberState()", 0)
}
