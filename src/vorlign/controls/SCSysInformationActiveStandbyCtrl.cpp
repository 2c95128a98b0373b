/*
 * Shows both units of an active/standby pair and carries out the pair's commands. InitControl
 * reads the members from the device and fills the page, and RefreshNotify repeats that on selected
 * status codes. Commands arrive through OnMessage or the dialog's pairing hooks and go to the
 * controllers present; a command that finds no controller to go to is logged instead. Pairing
 * takes two steps that share m_candidates: GetUnpairDeviceList fills it, and DoPair later looks up
 * the chosen address in it.
 */
#include "vorlign/controls/SCSysInformationActiveStandbyCtrl.h"

#include <QString>
#include <algorithm>

#include "platform/ByteOrder.h"
#include "platform/Net.h"
#include "vkshared/messages.h"
#include "vorlign/controls/SCPairMembers.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkHASystemcontroller.h"
#include "vorlign/registry/VkDBHarnwell.h"

namespace VkControl {

namespace scsysinformationactivestandbyctrl {

using Texts = CDlgSystemInfoActiveStandby::UnitTexts;

// Builds a full set of texts from one controller. InitControl calls it for present members only,
// since it takes a reference and cannot stand for a missing unit.
Texts TextsOf(const CVkSystemController& c) {
  const auto q = [](const std::string& text) { return QString::fromStdString(text); };
  Texts t;
  t.type = q(CVkSystemController::GetSystemControllerModelName(c.GetP2EntitySubtype(), true));
  t.mode = q(c.GetRedundancyStateText());
  t.ipAddress = q(c.GetIPAddress());
  t.serialNumber = q(c.GetSerialNumber());
  t.macAddress = q(c.GetMACAddress());
  t.mainApplication = q(c.GetFirmwareVersionText());
  t.osVersion = q(c.GetExtendedVersionText());
  t.pairedWith = q(c.GetPartnerMACText());
  return t;
}

void LogNotSent(const char* what) { CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "%s\n", what); }

}  // namespace scsysinformationactivestandbyctrl

namespace sysinfoas = scsysinformationactivestandbyctrl;

CSCSysInformationActiveStandbyCtrl::CSCSysInformationActiveStandbyCtrl(QWidget* parent)
    : CDlgSystemInfoActiveStandby(parent) {
  // Plain widget flags make the dialog sit inside its parent instead of opening as a window of its
  // own.
  setWindowFlags(Qt::Widget);
}

CSCSysInformationActiveStandbyCtrl::~CSCSysInformationActiveStandbyCtrl() { DetachHandle(); }

// The record starts zeroed and only three four-byte fields are written, 17 bytes apart, so every
// other byte stays 0. PutBE32 stores the high byte first: a host-order value of 0x0A0B0C0D becomes
// 0A 0B 0C 0D at bytes 1 to 4.
P2PairControllerRecord CSCSysInformationActiveStandbyCtrl::PairRecordOf(const CVkSystemController& c) {
  P2PairControllerRecord record{};
  platform::PutBE32(record.data() + 1, platform::net::HostOrderAddress(c.GetIPAddress()));
  platform::PutBE32(record.data() + 18, platform::net::HostOrderAddress(c.GetSubNet()));
  platform::PutBE32(record.data() + 35, platform::net::HostOrderAddress(c.GetGateway()));
  return record;
}

// Takes the MAC as raw bytes out of the entity record, not from the display text. The size of
// P2MacAddress sets how many bytes are copied from offset kMac.
P2MacAddress CSCSysInformationActiveStandbyCtrl::MacOf(const CVkSystemController& c) {
  P2EntityRecord entity{};
  c.GetEntityRecord(entity);
  P2MacAddress mac{};
  std::copy_n(entity.data() + CVkP2Controller::kMac, mac.size(), mac.begin());
  return mac;
}

void CSCSysInformationActiveStandbyCtrl::InitControl() {
  VK_TRY
    if (!m_pDevice) return;
    const auto primary = m_pDevice->GetPrimarySystemController();
    const auto redundant = m_pDevice->GetRedundantSystemController();
    const auto active = m_pDevice->GetActiveSystemController();
    // Presence is worked out once, and every dereference of primary or redundant below depends on
    // these flags.
    const bool priPresent = IsPresentMember(primary), redPresent = IsPresentMember(redundant);
    if (m_pDevice->IsActiveModel62Flagged()) {
      if (priPresent) {
        // Compares the pointers: the primary is shown as active only if it is the very object the
        // device returns as active.
        SetPriMode(primary == active);
        SetAutoSwitchOverMode(primary->GetAutoSwitchOver() != 0);
      }
      if (redPresent) {
        SetRedMode(redundant == active);
        // With both units present this call comes after the primary's, so if their settings differ
        // the redundant unit's value is the last one passed to the page.
        SetAutoSwitchOverMode(redundant->GetAutoSwitchOver() != 0);
      }
      // The second argument is 0 with only the primary present, 1 with only the redundant unit and
      // 2 with both. With neither present it is also 1, because the missing primary is tested
      // first.
      SetPairContorlsStatus(true, !priPresent ? 1 : (redPresent ? 2 : 0));
    } else {
      if (priPresent) SetPairContorlsStatus(false, 0);
      if (redPresent) SetPairContorlsStatus(false, 1);
    }
    // An absent unit is passed empty texts and false, so a refresh after a unit has gone does not
    // hand its former texts to the page again.
    InitPrimaryData(priPresent ? sysinfoas::TextsOf(*primary) : sysinfoas::Texts{}, priPresent);
    InitRedundantData(redPresent ? sysinfoas::TextsOf(*redundant) : sysinfoas::Texts{}, redPresent);
  VK_CATCH_VOID("CSCSysInformationActiveStandbyCtrl::InitControl()")
}

void CSCSysInformationActiveStandbyCtrl::RefreshNotify(const P2_STATUS_NOTIFY* notify) {
  if (!notify) return;
  // Only these three codes rebuild the page, and they do so in full; other codes leave it as it
  // is.
  if (notify->code == 0x11111113 || notify->code == 0x11111115 || notify->code == 0x20000000) InitControl();
}

// --- commands ----------------------------------------------------------------------------------

void CSCSysInformationActiveStandbyCtrl::SetChangeOverMode(bool manual) {
  VK_TRY
    if (!m_pDevice) return;
    // Each controller gets the mode asked for, whatever it had.
    bool sent = false;
    // One present member is enough to count the command as sent; an absent one is skipped without
    // a log entry of its own.
    for (const auto& c : {m_pDevice->GetPrimarySystemController(), m_pDevice->GetRedundantSystemController()}) {
      if (!IsPresentMember(c)) continue;
      // The argument is inverted: manual change-over stores 0, automatic stores 1.
      c->SetAutoSwitchOver(manual ? 0 : 1);
      sent = true;
    }
    if (!sent) sysinfoas::LogNotSent("No system controller present: Set auto switch over not sent");
  VK_CATCH_VOID("CSCSysInformationActiveStandbyCtrl::SetChangeOverMode()")
}

void CSCSysInformationActiveStandbyCtrl::PowerOff(bool primary) {
  VK_TRY
    if (!m_pDevice) return;
    const auto c = primary ? m_pDevice->GetPrimarySystemController() : m_pDevice->GetRedundantSystemController();
    if (!IsPresentMember(c)) {
      sysinfoas::LogNotSent(primary ? "No primary system controller: Power off not sent"
                                    : "No redundant system controller: Power off not sent");
      return;
    }
    c->PowerOffController();
  VK_CATCH_VOID("CSCSysInformationActiveStandbyCtrl::PowerOff()")
}

void CSCSysInformationActiveStandbyCtrl::DoPair(const QString& address) {
  VK_TRY
    if (!m_pDevice) return;
    // The active controller supplies the first record and MAC of the request, so pairing cannot
    // start without it.
    const auto active = m_pDevice->GetActiveSystemController();
    if (!active) {
      sysinfoas::LogNotSent("No active system controller: Pair controllers not sent");
      return;
    }
    std::shared_ptr<CVkHASystemcontroller> partner;
    // Searches the list kept by the last GetUnpairDeviceList call, not the registry. The address
    // must match as text, entries that are not controller pairs fail the cast and are passed over,
    // and the first match wins.
    for (const auto& candidate : m_candidates) {
      auto pair = std::dynamic_pointer_cast<CVkHASystemcontroller>(candidate);
      if (pair && QString::fromStdString(pair->GetIPAddress()) == address) {
        partner = pair;
        break;
      }
    }
    // The candidate is itself a pair object, so the request needs its active member, which may be
    // missing even when the address was found.
    const auto partnerActive = partner ? partner->GetActiveSystemController() : nullptr;
    // Without the partner's record a pair request would pair this controller
    // with an empty address; the candidate went away since the list was made.
    if (!partnerActive) {
      sysinfoas::LogNotSent("No redundant controller at the address chosen: Pair controllers not sent");
      MessageBox(QStringLiteral("The controller %1 is no longer available for pairing. Click \"Add Redundant\" to "
                                "refresh the list and choose again.")
                     .arg(address),
                 QStringLiteral("Add Redundant"), MB_OK | MB_ICONWARNING);
      return;
    }
    // Both records and MACs are complete before the first command goes out. Each side then gets
    // the same arguments in the same order, this pair's controller first, so the two agree on who
    // is first and second. The pointers refer to locals of this call.
    const P2PairControllerRecord first = PairRecordOf(*active), second = PairRecordOf(*partnerActive);
    const P2MacAddress firstMac = MacOf(*active), secondMac = MacOf(*partnerActive);
    const bool autoSwitch = GetAutoSwitchOverMode() != 0;
    active->PairControllers(&first, &firstMac, &second, &secondMac, autoSwitch);
    partnerActive->PairControllers(&first, &firstMac, &second, &secondMac, autoSwitch);
  VK_CATCH_VOID("CSCSysInformationActiveStandbyCtrl::DoPair()")
}

// The address is ignored, as the device already knows both members. Each present member gets both
// records in the order primary, redundant; the record of an absent member stays all zero.
void CSCSysInformationActiveStandbyCtrl::DoUnPair(const QString&) {
  VK_TRY
    if (!m_pDevice) return;
    const auto primary = m_pDevice->GetPrimarySystemController();
    const auto redundant = m_pDevice->GetRedundantSystemController();
    const bool priPresent = IsPresentMember(primary), redPresent = IsPresentMember(redundant);
    const P2PairControllerRecord priRecord = priPresent ? PairRecordOf(*primary) : P2PairControllerRecord{};
    const P2PairControllerRecord redRecord = redPresent ? PairRecordOf(*redundant) : P2PairControllerRecord{};
    if (priPresent) primary->UnpairControllers(priRecord, redRecord);
    if (redPresent) redundant->UnpairControllers(priRecord, redRecord);
    if (!priPresent && !redPresent) sysinfoas::LogNotSent("No system controller present: Unpair controllers not sent");
  VK_CATCH_VOID("CSCSysInformationActiveStandbyCtrl::DoUnPair()")
}

// Writes into the slots the caller provides and never grows the list; unused slots keep their
// content. With 4 slots and 6 candidates, one of them this pair, 4 are filled and one is left out.
// m_candidates still holds all 6, which DoPair searches.
void CSCSysInformationActiveStandbyCtrl::GetUnpairDeviceList(std::vector<QString>& list) {
  VK_TRY
    m_candidates.clear();
    CVkDBHarnwell::GetInstance()->GetSystemControllerList(m_candidates);
    const std::string own = m_pDevice ? m_pDevice->GetIPAddress() : std::string();
    size_t n = 0;
    // The list has room for so many; further candidates are left out.
    for (const auto& candidate : m_candidates) {
      if (n >= list.size()) break;
      if (!candidate) continue;
      const std::string ip = candidate->GetIPAddress();
      if (ip != own) list[n++] = QString::fromStdString(ip);
    }
  VK_CATCH_VOID("CSCSysInformationActiveStandbyCtrl::GetUnpairDeviceList()")
}

// The page's buttons arrive as messages. For the change-over mode an lParam of 1 means manual and
// any other value automatic; for power off a wParam of 1 means the primary and any other value the
// redundant unit.
platform::LRESULT CSCSysInformationActiveStandbyCtrl::OnMessage(platform::Message& m) {
  switch (m.msg) {
    case vkmsg::WM_SC_SET_ACTIVE_UNIT:
      if (m_pDevice) m_pDevice->RequestSwitchOver();
      return 0;
    case vkmsg::WM_SC_SET_CHANGEOVER_MODE:
      SetChangeOverMode(m.lParam == 1);
      return 0;
    case vkmsg::WM_SC_POWER_OFF:
      PowerOff(m.wParam == 1);
      return 0;
    default:
      return CDlgSystemInfoActiveStandby::OnMessage(m);
  }
}

}  // namespace VkControl
