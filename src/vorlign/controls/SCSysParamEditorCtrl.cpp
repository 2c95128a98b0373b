#include "vorlign/controls/SCSysParamEditorCtrl.h"

#include "corvane/model/SCCommonCfg.h"
#include "vorlign/controls/SCSysParamItems.h"
#include "vorlign/core/VkException.h"

namespace VkControl {

CSCSysParamEditorCtrl::CSCSysParamEditorCtrl(QWidget* parent) : CSCEditorHost(parent) {}
CSCSysParamEditorCtrl::~CSCSysParamEditorCtrl() = default;

void CSCSysParamEditorCtrl::InitEditor(CSCCommonCfg* cfg) {
  InitData(cfg, cfg->IsEnableKrlSysParam() != 0, cfg->IsEnableSyncSysParam() != 0, cfg->IsEnableNetSysParam() != 0);
}

void CSCSysParamEditorCtrl::DoUpdateCfgName(const QString& oldName, const QString& newName) {
  VK_TRY
    sysparamitems::QueueText(GetWorkingCopy(), SYS_ATTR_NAME, oldName, newName);
  VK_CATCH_VOID("CSCSysParamEditorCtrl::DoUpdateCfgName()")
}

void CSCSysParamEditorCtrl::DoUpdateKRLDelay(uint16_t oldValue, uint16_t newValue) {
  VK_TRY
    sysparamitems::QueueNumber(GetWorkingCopy(), SYS_ATTR_KRL_DELAY, oldValue, newValue);
  VK_CATCH_VOID("CSCSysParamEditorCtrl::DoUpdateKRLDelay()")
}

void CSCSysParamEditorCtrl::DoUpdateChopRate(uint16_t oldValue, uint16_t newValue) {
  VK_TRY
    sysparamitems::QueueNumber(GetWorkingCopy(), SYS_ATTR_CHOP_RATE, oldValue, newValue);
  VK_CATCH_VOID("CSCSysParamEditorCtrl::DoUpdateChopRate()")
}

void CSCSysParamEditorCtrl::DoUpdateSyncValid1(int oldValue, int newValue) {
  VK_TRY
    sysparamitems::QueueNumber(GetWorkingCopy(), SYS_ATTR_SYNC1_DEFINED, oldValue, newValue);
  VK_CATCH_VOID("CSCSysParamEditorCtrl::DoUpdateSyncValid1()")
}

void CSCSysParamEditorCtrl::DoUpdateSyncValid2(int oldValue, int newValue) {
  VK_TRY
    sysparamitems::QueueNumber(GetWorkingCopy(), SYS_ATTR_SYNC2_DEFINED, oldValue, newValue);
  VK_CATCH_VOID("CSCSysParamEditorCtrl::DoUpdateSyncValid2()")
}

void CSCSysParamEditorCtrl::DoUpdateSync1Name(const QString& oldName, const QString& newName) {
  VK_TRY
    sysparamitems::QueueText(GetWorkingCopy(), SYS_ATTR_SYNC1_NAME, oldName, newName);
  VK_CATCH_VOID("CSCSysParamEditorCtrl::DoUpdateSync1Name()")
}

void CSCSysParamEditorCtrl::DoUpdateSync2Name(const QString& oldName, const QString& newName) {
  VK_TRY
    sysparamitems::QueueText(GetWorkingCopy(), SYS_ATTR_SYNC2_NAME, oldName, newName);
  VK_CATCH_VOID("CSCSysParamEditorCtrl::DoUpdateSync2Name()")
}

}  // namespace VkControl
