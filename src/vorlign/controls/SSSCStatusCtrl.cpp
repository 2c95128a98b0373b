/*
 * Shows the chassis and its two controller units, reading everything afresh each time. InitControl
 * turns each unit into display lines through LinesOf and fills the two unit groups, then works out
 * the chassis's name from the units found and adds size, power and temperature. The listed
 * notifications run the same full rebuild.
 */
#include "vorlign/controls/SSSCStatusCtrl.h"

#include <array>
#include <memory>

#include "vkshared/SSSCStatusTexts.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkHASystemcontroller.h"

namespace VkControl {

namespace ssscstatusctrl {

// A member lost or back, a device reconnected, sub-entity status, roles changed.
constexpr std::array<uint32_t, 4> kRebuildCodes = {P2_REFRESH_MEMBER_STATE, P2_REFRESH_RECONNECTED,
                                                   SC_REFRESH_SUB_ENTITY, P2_REFRESH_ROLE_CHANGE};

// What a unit's group shows; empty and not present for a missing or
// inactive unit.
struct UnitLines {
  QString mode, power, fan;
  bool present = false;
};

UnitLines LinesOf(const std::shared_ptr<CVkSystemController>& unit) {
  UnitLines lines;
  // An inactive unit counts as missing, so the texts of a unit that dropped out are replaced by
  // empty ones.
  if (!unit || !unit->IsActive()) return lines;
  lines.present = true;
  lines.mode = QString::fromStdString(unit->GetRedundancyStateText());
  p2_present_subentity_status_data status{};
  // Only a negative result is a failed read; the power and fan texts are then made from a zeroed
  // record.
  if (unit->GetSubStatusData(1, &status) < 0) status = {};
  lines.power = QString::fromStdString(ssscstatus::UnitPowerText(status));
  lines.fan = QString::fromStdString(ssscstatus::UnitFanText(status));
  return lines;
}

}  // namespace ssscstatusctrl

CSSSCStatusCtrl::CSSSCStatusCtrl(QWidget* parent) : CDlgSSSCStatus(parent) { setWindowFlags(Qt::Widget); }

// No message reaches a host that is going.
CSSSCStatusCtrl::~CSSSCStatusCtrl() { DetachHandle(); }

void CSSSCStatusCtrl::InitControl() {
  using namespace ssscstatusctrl;
  VK_TRY
    if (!m_pDevice) return;
    const auto pair = m_pDevice->GetHASystemController();
    const auto primary = pair ? pair->GetPrimarySystemController() : nullptr;
    const auto redundant = pair ? pair->GetRedundantSystemController() : nullptr;
    const UnitLines pri = LinesOf(primary), red = LinesOf(redundant);
    UpdatePrimaryData(pri.mode, pri.power, pri.fan, pri.present);
    UpdateRedundantData(red.mode, red.power, red.fan, red.present);

    // The chassis is named after the last unit read.
    const auto& last = red.present ? redundant : primary;
    // With both units present the redundant one decides; with the primary alone, the primary does.
    // With neither, last is the primary pointer and may be null, so the presence test must stay in
    // front of the call.
    const bool saltor1500 = (pri.present || red.present) && last->IsSaltor1500();
    const std::string name =
        saltor1500 ? ssscstatus::ControllerModelText(ssscstatus::kSaltor1500) : BoardOneTypeName(*m_pDevice);
    InitDialogControl(saltor1500);

    p2_present_subentity_status_data chassis{};
    if (!m_pDevice->GetCPLDVersionString(chassis.bytes)) chassis = {};
    UpdateCtrlData(QString::fromStdString(name),
                   QString::asprintf("%d X %d", m_pDevice->GetMaxInputs(), m_pDevice->GetMaxOutputs()),
                   QString::fromStdString(ssscstatus::ChassisPowerText(chassis)),
                   QString::fromStdString(ssscstatus::TemperatureText(chassis)));
  VK_CATCH_VOID("CSSSCStatusCtrl::InitControl()")
}

void CSSSCStatusCtrl::RefreshNotify(const P2_STATUS_NOTIFY* notify) {
  if (NotifyCodeIn(notify, ssscstatusctrl::kRebuildCodes)) InitControl();
}

void CSSSCStatusCtrl::DoDestroy() {
  VK_TRY
    close();
  VK_CATCH_VOID("CSSSCStatusCtrl::DoDestroy()")
}

}  // namespace VkControl
