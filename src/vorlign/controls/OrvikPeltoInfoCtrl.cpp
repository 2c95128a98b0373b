/*
 * Fills the primary and the redundant module by running FillModule twice, with a flag that picks
 * the matching setters. For an online module it writes the module's own texts, then serial and
 * versions, then the state of the two controllers below it. A notification reruns the whole fill,
 * while the timer only asks the pair to fetch board data.
 */
#include "vorlign/controls/OrvikPeltoInfoCtrl.h"

#include "vkdialog/DialogLayout.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkOrvikHAZarn.h"
#include "vorlign/devices/VkOrvikPelto.h"
#include "vorlign/devices/VkOrvikZarn.h"

namespace VkControl {

namespace orvikpeltoinfo {

QString Text(const std::string& text) { return QString::fromStdString(text); }

struct ZarnColumn {
  bool found = false;
  QString state, power, fan;
};

ZarnColumn ColumnOf(const std::shared_ptr<CVkOrvikHAZarn>& pair, const std::shared_ptr<CVkOrvikZarn>& zarn) {
  ZarnColumn c;
  // Both the pair and the controller must be online: an active controller under an inactive pair
  // still comes back as not found, with empty texts.
  if (!IsOrvikMemberOnline(pair) || !IsOrvikMemberOnline(zarn)) return c;
  c.found = true;
  c.state = Text(zarn->GetRedundancyStateText());
  c.power = zarn->IsPowerSupplyActive() ? QStringLiteral("+24V = OK") : QStringLiteral("+24V = ERROR");
  c.fan = zarn->IsFanGood() ? QStringLiteral("FAN = OK") : QStringLiteral("FAN = ERROR");
  return c;
}

}  // namespace orvikpeltoinfo

using namespace orvikpeltoinfo;

COrvikPeltoInfoCtrl::COrvikPeltoInfoCtrl(QWidget* parent) : COrvikHost(parent) {}
COrvikPeltoInfoCtrl::~COrvikPeltoInfoCtrl() = default;

void COrvikPeltoInfoCtrl::InitControl() {
  VK_TRY
    if (!m_pDevice) return;
    // The range belongs to the pair, not to a module, so it is read once and shown for both.
    const std::string range = m_pDevice->GetOutputRangeText();
    FillModule(true, range);
    FillModule(false, range);
  VK_CATCH_VOID("COrvikPeltoInfoCtrl::InitControl()")
}

void COrvikPeltoInfoCtrl::FillModule(bool primary, const std::string& range) {
  auto pelto = primary ? m_pDevice->GetPrimaryPelto() : m_pDevice->GetRedundantPelto();
  auto initPelto = primary ? &COrvikPeltoInfoCtrl::InitPriPeltoData : &COrvikPeltoInfoCtrl::InitRedPeltoData;
  // A missing or inactive module gets this one call with false and empty texts; the version and
  // controller setters further down are not reached.
  if (!IsOrvikMemberOnline(pelto)) {
    (this->*initPelto)(false, QString(), QString(), QString(), QString(), 0);
    return;
  }
  const QString temperature = QStringLiteral("%1 ").arg(pelto->GetBoardTemperature()) + vkui::DegreesCelsius();
  (this->*initPelto)(true, Text(pelto->GetBoardTypeName()), Text(range), Text(pelto->GetPowerStatusText()), temperature,
                     pelto->IsEPelto() ? 1 : 0);

  const bool enhanced = m_pDevice->IsEnhancedMatrix() != 0;
  // Shown as it is if GetVersionInfo writes nothing into it.
  std::string fpga = "0";
  pelto->GetVersionInfo(fpga, 14);
  // An enhanced matrix passes "0" in place of the module's CPLD text, and the matching Hide call
  // at the end of the fill takes the field off the page.
  const QString cpld = enhanced ? QStringLiteral("0") : Text(pelto->GetCPLDVersionText());
  if (primary)
    InitPriPeltoInfoData(OrvikSerialText(pelto->GetSerialNumber()), Text(pelto->GetSyncReferenceText()), cpld,
                         Text(fpga));
  else
    InitRedPeltoInfoData(OrvikSerialText(pelto->GetSerialNumber()), Text(pelto->GetSyncReferenceText()), cpld,
                         Text(fpga));

  auto zarns = pelto->GetHAZarn();
  // A module may have no controller pair; the test avoids using the null pointer, and ColumnOf
  // then returns its not found column.
  const ZarnColumn pri = ColumnOf(zarns, zarns ? zarns->GetPrimaryZarn() : nullptr);
  const ZarnColumn red = ColumnOf(zarns, zarns ? zarns->GetRedundantZarn() : nullptr);
  if (primary) {
    InitPriPeltoPriZarnData(pri.found, pri.state, pri.power, pri.fan);
    InitPriPeltoRedZarnData(red.found, red.state, red.power, red.fan);
    if (enhanced) HidePriCPLD();
  } else {
    InitRedPeltoPriZarnData(pri.found, pri.state, pri.power, pri.fan);
    InitRedPeltoRedZarnData(red.found, red.state, red.power, red.fan);
    if (enhanced) HideRedCPLD();
  }
}

void COrvikPeltoInfoCtrl::DoDestroy() {
  VK_TRY
    COrvikHost::DoDestroy();
  VK_CATCH_VOID("COrvikPeltoInfoCtrl::DoDestroy()")
}

void COrvikPeltoInfoCtrl::RefreshNotify(const P2_STATUS_NOTIFY* notify) {
  // Each of these codes refills both modules, whichever of them the change came from.
  if (IsRebuildCode(notify, {0x11111112, 0x11111113, 0x11111115, 0x20000000})) InitControl();
}

void COrvikPeltoInfoCtrl::RefreshOnTimer() {
  if (m_pDevice) m_pDevice->FetchAllPeltoBoardData();
}

}  // namespace VkControl
