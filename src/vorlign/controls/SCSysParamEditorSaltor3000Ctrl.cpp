/*
 * Fills a system-parameter page that also shows the pair's network addresses, and queues name,
 * chop rate and sync name changes for the online-update pane. InitEditor passes capabilities and
 * addresses to the dialog; the hooks send edits of the working copy to the sysparamitems helpers,
 * using their default item and pane types.
 */
#include "vorlign/controls/SCSysParamEditorSaltor3000Ctrl.h"

#include "corvane/model/SCCommonCfg.h"
#include "vorlign/controls/SCSysParamItems.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkHASystemcontroller.h"

namespace VkControl {

CSCSysParamEditorSaltor3000Ctrl::CSCSysParamEditorSaltor3000Ctrl(QWidget* parent) : CSCEditorHost(parent) {}
CSCSysParamEditorSaltor3000Ctrl::~CSCSysParamEditorSaltor3000Ctrl() = default;

void CSCSysParamEditorSaltor3000Ctrl::InitEditor(CSCCommonCfg* cfg) {
  // InitData takes no network flag here; that capability goes to InitNetInfo below.
  InitData(cfg, cfg->IsEnableKrlSysParam() != 0, cfg->IsEnableSyncSysParam() != 0);
  // The declarators are initialised from left to right, so address must come first for the other
  // two to copy it.
  QString address = QStringLiteral("0.0.0.0"), netmask = address, gateway = address;
  if (m_pDevice) {
    address = QString::fromStdString(m_pDevice->GetBaseIP());
    netmask = QString::fromStdString(m_pDevice->GetSubNet());
    gateway = QString::fromStdString(m_pDevice->GetGateway());
  }
  // The addresses are passed even when the capability is off; the first argument tells the dialog
  // which case applies.
  InitNetInfo(cfg->IsEnableNetSysParam() != 0, address, netmask, gateway);
}

void CSCSysParamEditorSaltor3000Ctrl::DoUpdateCfgName(const QString& oldName, const QString& newName) {
  VK_TRY
    sysparamitems::QueueText(*this, GetWorkingCopy(), SYS_ATTR_NAME, oldName, newName);
  VK_CATCH_VOID("CSCSysParamEditorSaltor3000Ctrl::DoUpdateCfgName()")
}

// Chop rate is the one numeric attribute this page queues; the other hooks queue texts.
void CSCSysParamEditorSaltor3000Ctrl::DoUpdateChopRate(uint16_t oldValue, uint16_t newValue) {
  VK_TRY
    sysparamitems::QueueNumber(*this, GetWorkingCopy(), SYS_ATTR_CHOP_RATE, oldValue, newValue);
  VK_CATCH_VOID("CSCSysParamEditorSaltor3000Ctrl::DoUpdateChopRate()")
}

void CSCSysParamEditorSaltor3000Ctrl::DoUpdateSync1Name(const QString& oldName, const QString& newName) {
  VK_TRY
    sysparamitems::QueueText(*this, GetWorkingCopy(), SYS_ATTR_SYNC1_NAME, oldName, newName);
  VK_CATCH_VOID("CSCSysParamEditorSaltor3000Ctrl::DoUpdateSync1Name()")
}

void CSCSysParamEditorSaltor3000Ctrl::DoUpdateSync2Name(const QString& oldName, const QString& newName) {
  VK_TRY
    sysparamitems::QueueText(*this, GetWorkingCopy(), SYS_ATTR_SYNC2_NAME, oldName, newName);
  VK_CATCH_VOID("CSCSysParamEditorSaltor3000Ctrl::DoUpdateSync2Name()")
}

}  // namespace VkControl
