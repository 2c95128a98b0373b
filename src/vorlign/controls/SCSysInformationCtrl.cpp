/*
 * Fills the information page with the identity and version texts of both units of a pair.
 * InitControl fetches the members from the device, turns each present one into texts through
 * TextsOf and hands them to the dialog. RefreshNotify runs the same path again when a status code
 * calls for it, so nothing is cached here.
 */
#include "vorlign/controls/SCSysInformationCtrl.h"

#include "vorlign/controls/SCPairMembers.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkHASystemcontroller.h"

namespace VkControl {

CSCSysInformationCtrl::CSCSysInformationCtrl(QWidget* parent) : CDlgSystemInfo(parent) { setWindowFlags(Qt::Widget); }

CSCSysInformationCtrl::~CSCSysInformationCtrl() { DetachHandle(); }

// Needs a real controller, so callers check presence first. The version numbers select which
// version is read; 7 to 10 go through the optional variant, the others through the plain one.
CDlgSystemInfo::UnitTexts CSCSysInformationCtrl::TextsOf(const CVkSystemController& c) {
  const auto q = [](const std::string& text) { return QString::fromStdString(text); };
  UnitTexts t;
  t.type = q(CVkSystemController::GetSystemControllerModelName(c.GetP2EntitySubtype(), false));
  t.mode = q(c.GetRedundancyStateText());
  t.ipAddress = q(c.GetIPAddress());
  t.serialNumber = q(c.GetSerialNumber());
  t.macAddress = q(c.GetMACAddress());
  t.mainBoot = q(c.GetVersionText(3));
  t.mainCpld = q(c.GetVersionText(6));
  t.mainApplication = q(c.GetFirmwareVersionText());
  t.mainDebug = q(c.GetVersionText(4));
  t.rtCpuBoot = q(c.GetOptionalVersionText(7));
  t.rtCpuCopy = q(c.GetOptionalVersionText(8));
  t.rtCpuBurn = q(c.GetOptionalVersionText(9));
  t.rtCpuApplication = q(c.GetOptionalVersionText(10));
  return t;
}

void CSCSysInformationCtrl::InitControl() {
  VK_TRY
    if (!m_pDevice) return;
    const auto primary = m_pDevice->GetPrimarySystemController();
    const auto redundant = m_pDevice->GetRedundantSystemController();
    const bool priPresent = IsPresentMember(primary), redPresent = IsPresentMember(redundant);
    // A missing member gets empty texts and false, so both halves of the page are set on each
    // pass.
    InitPrimaryData(priPresent ? TextsOf(*primary) : UnitTexts{}, priPresent);
    InitRedundantData(redPresent ? TextsOf(*redundant) : UnitTexts{}, redPresent);
  VK_CATCH_VOID("CSCSysInformationCtrl::InitControl()")
}

void CSCSysInformationCtrl::RefreshNotify(const P2_STATUS_NOTIFY* notify) {
  if (!notify) return;
  // A listed code reloads both units, whichever one it concerns; other codes are ignored.
  switch (notify->code) {
    case SC_REFRESH_GENERAL:
    case P2_REFRESH_MEMBER_STATE:
    case P2_REFRESH_RECONNECTED:
    case P2_REFRESH_ROLE_CHANGE:
      InitControl();
      break;
    default:
      break;
  }
}

}  // namespace VkControl
