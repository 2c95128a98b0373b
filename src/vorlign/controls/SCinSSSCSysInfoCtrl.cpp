/*
 * Shows both units of a controller pair side by side. InfoOf() reads one unit into a UnitInfo of
 * plain texts, and InitControl() passes the two results to the dialog's primary and redundant
 * halves. Nothing is kept between calls: a matching notification reads both units afresh.
 */
#include "vorlign/controls/SCinSSSCSysInfoCtrl.h"

#include <array>
#include <memory>

#include "vkshared/SSSCStatusTexts.h"
#include "vorlign/controls/SSSCControl.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkHASystemcontroller.h"

namespace VkControl {

namespace scinssscsysinfoctrl {

// Collections, a member lost or back, a device reconnected, roles changed.
constexpr std::array<uint32_t, 4> kRebuildCodes = {SC_REFRESH_GENERAL, P2_REFRESH_MEMBER_STATE, P2_REFRESH_RECONNECTED,
                                                   P2_REFRESH_ROLE_CHANGE};
// The Saltor 1500's versions: main application, bootstrap, factory
// application, boot loader; any other unit shows version 12 alone.
constexpr std::array<int, 4> kSaltor1500Versions = {43, 46, 44, 37};
constexpr int kApplicationVersion = 12;

// One unit's texts; empty and not present for a missing or off-line unit.
struct UnitInfo {
  QString type, mode, ip, serial, mac, powerSupply, fan;
  std::array<QString, 4> versions;
  bool present = false, saltor1500 = false;
};

// A failed read gives an empty text, whatever the call may have left in the string.
QString VersionOf(const CVkSystemController& unit, int id) {
  std::string text;
  return unit.GetVersionInfo(text, id) ? QString::fromStdString(text) : QString();
}

UnitInfo InfoOf(const std::shared_ptr<CVkSystemController>& unit) {
  UnitInfo info;
  // The defaults of UnitInfo already describe a missing unit, so returning early is enough: empty
  // texts, and present and saltor1500 false.
  if (!unit || !unit->IsActive()) return info;
  info.present = true;
  // Zeroed first, so bytes the call does not fill read as zero.
  P2EntityRecord entity{};
  unit->GetEntityRecord(entity);
  info.type = QString::fromStdString(ssscstatus::UnitTypeText(entity.data()));
  info.mode = QString::fromStdString(unit->GetRedundancyStateText());
  info.ip = QString::fromStdString(unit->GetIPAddress());
  info.serial = QString::fromStdString(unit->GetSerialNumber());
  info.mac = QString::fromStdString(unit->GetMACAddress());
  info.saltor1500 = unit->IsSaltor1500();
  if (info.saltor1500) {
    // The place in the id list decides the place on the page: the second id, 46, lands in
    // versions[1] and is passed on as the second version text.
    for (size_t i = 0; i < kSaltor1500Versions.size(); ++i) info.versions[i] = VersionOf(*unit, kSaltor1500Versions[i]);
  } else {
    info.versions[0] = VersionOf(*unit, kApplicationVersion);
  }
  p2_present_subentity_status_data status{};
  // A negative result clears the record, so the power supply and fan texts come from zeros and not
  // from a half-filled record.
  if (unit->GetSubStatusData(1, &status) < 0) status = {};
  info.powerSupply = QString::fromStdString(ssscstatus::PowerSupplyStateText(status));
  info.fan = QString::fromStdString(ssscstatus::FanStateText(status));
  return info;
}

}  // namespace scinssscsysinfoctrl

CSCinSSSCSysInfoCtrl::CSCinSSSCSysInfoCtrl(QWidget* parent) : CDlgSSSCSystemInfo(parent) { setWindowFlags(Qt::Widget); }

// No message reaches a host that is going.
CSCinSSSCSysInfoCtrl::~CSCinSSSCSysInfoCtrl() { DetachHandle(); }

void CSCinSSSCSysInfoCtrl::InitControl() {
  using scinssscsysinfoctrl::InfoOf;
  VK_TRY
    if (!m_pDevice) return;
    // The dialog is called for an absent unit too, with present false, so that it learns that the
    // unit is gone.
    const auto pri = InfoOf(m_pDevice->GetPrimarySystemController());
    InitPrimaryData(pri.type, pri.mode, pri.ip, pri.serial, pri.mac, pri.powerSupply, pri.fan, pri.present,
                    pri.saltor1500);
    InitPriVersionData(pri.versions[0], pri.versions[1], pri.versions[2], pri.versions[3], pri.present);
    const auto red = InfoOf(m_pDevice->GetRedundantSystemController());
    InitRedundantData(red.type, red.mode, red.ip, red.serial, red.mac, red.powerSupply, red.fan, red.present,
                      red.saltor1500);
    InitRedVersionData(red.versions[0], red.versions[1], red.versions[2], red.versions[3], red.present);
  VK_CATCH_VOID("CSCinSSSCSysInfoCtrl::InitControl()")
}

void CSCinSSSCSysInfoCtrl::RefreshNotify(const P2_STATUS_NOTIFY* notify) {
  // NotifyCodeIn() answers false for a null notification, so no check is needed before it.
  if (NotifyCodeIn(notify, scinssscsysinfoctrl::kRebuildCodes)) InitControl();
}

}  // namespace VkControl
