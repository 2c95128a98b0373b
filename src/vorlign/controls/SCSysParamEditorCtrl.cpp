/*
 * Opens the system-parameter editor with the capabilities of the configuration and queues a change
 * item for what the user alters. Each hook names one SYS_ATTR constant and passes it with the
 * editor's working copy and the old and new value to QueueText or QueueNumber. The same code
 * serves the normal and the small-scale interface, whose differences are settled at compile time
 * through Interface::kSmallScale.
 */
#include "vorlign/controls/SCSysParamEditorCtrl.h"

#include "corvane/model/SCCommonCfg.h"
#include "vorlign/controls/SCSysParamItems.h"
#include "vorlign/core/VkException.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateSysParamItem.h"

namespace VkControl {

template <class Interface, class Item>
void CSCSysParamEditorHostOf<Interface, Item>::InitEditor(CSCCommonCfg* cfg) {
  // A small-scale chassis's pair has no network block to show.
  const bool network = !Interface::kSmallScale && cfg->IsEnableNetSysParam() != 0;
  this->InitData(cfg, cfg->IsEnableKrlSysParam() != 0, cfg->IsEnableSyncSysParam() != 0, network);
}

template <class Interface, class Item>
void CSCSysParamEditorHostOf<Interface, Item>::DoUpdateCfgName(const QString& oldName, const QString& newName) {
  VK_TRY
    sysparamitems::QueueText<Item, Interface>(*this, this->GetWorkingCopy(), SYS_ATTR_NAME, oldName, newName);
  VK_CATCH_VOID("CSCSysParamEditorHostOf::DoUpdateCfgName()")
}

template <class Interface, class Item>
void CSCSysParamEditorHostOf<Interface, Item>::DoUpdateKRLDelay(uint16_t oldValue, uint16_t newValue) {
  // For a small-scale interface the call is discarded at compile time, so a reported KRL delay
  // change queues nothing there. The hook itself must stay, as the class declares it as an
  // override for both interfaces.
  VK_TRY
    // The small-scale page shows no KRL delay.
    if constexpr (!Interface::kSmallScale)
      sysparamitems::QueueNumber<Item, Interface>(*this, this->GetWorkingCopy(), SYS_ATTR_KRL_DELAY, oldValue,
                                                  newValue);
  VK_CATCH_VOID("CSCSysParamEditorHostOf::DoUpdateKRLDelay()")
}

template <class Interface, class Item>
void CSCSysParamEditorHostOf<Interface, Item>::DoUpdateChopRate(uint16_t oldValue, uint16_t newValue) {
  VK_TRY
    sysparamitems::QueueNumber<Item, Interface>(*this, this->GetWorkingCopy(), SYS_ATTR_CHOP_RATE, oldValue, newValue);
  VK_CATCH_VOID("CSCSysParamEditorHostOf::DoUpdateChopRate()")
}

// Reports only whether sync reference 1 is defined. Its name has a separate attribute and hook, so
// a change to both is passed on in two calls.
template <class Interface, class Item>
void CSCSysParamEditorHostOf<Interface, Item>::DoUpdateSyncValid1(int oldValue, int newValue) {
  VK_TRY
    sysparamitems::QueueNumber<Item, Interface>(*this, this->GetWorkingCopy(), SYS_ATTR_SYNC1_DEFINED, oldValue,
                                                newValue);
  VK_CATCH_VOID("CSCSysParamEditorHostOf::DoUpdateSyncValid1()")
}

template <class Interface, class Item>
void CSCSysParamEditorHostOf<Interface, Item>::DoUpdateSyncValid2(int oldValue, int newValue) {
  VK_TRY
    sysparamitems::QueueNumber<Item, Interface>(*this, this->GetWorkingCopy(), SYS_ATTR_SYNC2_DEFINED, oldValue,
                                                newValue);
  VK_CATCH_VOID("CSCSysParamEditorHostOf::DoUpdateSyncValid2()")
}

// The two sync references differ only in their constants; the attribute here must stay the SYNC1
// one, or the edit would be recorded against the other reference.
template <class Interface, class Item>
void CSCSysParamEditorHostOf<Interface, Item>::DoUpdateSync1Name(const QString& oldName, const QString& newName) {
  VK_TRY
    sysparamitems::QueueText<Item, Interface>(*this, this->GetWorkingCopy(), SYS_ATTR_SYNC1_NAME, oldName, newName);
  VK_CATCH_VOID("CSCSysParamEditorHostOf::DoUpdateSync1Name()")
}

template <class Interface, class Item>
void CSCSysParamEditorHostOf<Interface, Item>::DoUpdateSync2Name(const QString& oldName, const QString& newName) {
  VK_TRY
    sysparamitems::QueueText<Item, Interface>(*this, this->GetWorkingCopy(), SYS_ATTR_SYNC2_NAME, oldName, newName);
  VK_CATCH_VOID("CSCSysParamEditorHostOf::DoUpdateSync2Name()")
}

// The bodies are not in the header, so each pairing in use has to be instantiated here. The first
// one also backs CSCSysParamEditorCtrl below.
template class CSCSysParamEditorHostOf<CSCConfigControl, COnlineUpdateSysParamItem>;
template class CSCSysParamEditorHostOf<CSCinSSSCConfigControl, CSSSCOnlineUpdateSysParamItem>;

CSCSysParamEditorCtrl::CSCSysParamEditorCtrl(QWidget* parent) : CSCSysParamEditorHostOf(parent) {}
CSCSysParamEditorCtrl::~CSCSysParamEditorCtrl() = default;

}  // namespace VkControl
