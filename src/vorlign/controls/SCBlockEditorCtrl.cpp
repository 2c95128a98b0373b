/*
 * Hands each block added in the editor to entitychanges::QueueAdd, with a callback that writes the
 * source and destination names into the item. The item type picks the SetBlockNames overload, so
 * one hook body serves both the system controller's and the small-scale interface.
 */
#include "vorlign/controls/SCBlockEditorCtrl.h"

#include "vorlign/controls/SCEntityChanges.h"
#include "vorlign/core/VkException.h"
#include "vorlign/onlineupdate/OnlineUpdateBlockItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateBlockItem.h"

namespace VkControl {

namespace scblockeditorctrl {

// The names the editor passes go with the block for its description.
void SetBlockNames(COnlineUpdateBlockItem& item, const QString& srcName, const QString& destName) {
  item.srcName = srcName.toStdString();
  item.destName = destName.toStdString();
}

// This item keeps old and new values apart, so the names go into both sets.
void SetBlockNames(CSSSCOnlineUpdateBlockItem& item, const QString& srcName, const QString& destName) {
  for (SSSCOnlineUpdateBlockValues* values : {&item.oldValues, &item.newValues}) {
    values->srcName = srcName.toStdString();
    values->destName = destName.toStdString();
  }
}

}  // namespace scblockeditorctrl

template <class Interface, class Item>
void CSCBlockEditorHostOf<Interface, Item>::DoAddBlocking(p2_blocking_data* block, const QString& srcEngName,
                                                          const QString& destEngName) {
  VK_TRY
    entitychanges::QueueAdd<Item, Interface>(
        *this, block, [&](Item& item) { scblockeditorctrl::SetBlockNames(item, srcEngName, destEngName); });
  VK_CATCH_VOID("CSCBlockEditorHostOf::DoAddBlocking()")
}

// The hook's body is visible in this file alone, so a further pairing used elsewhere needs its own
// line here or it does not link.
template class CSCBlockEditorHostOf<CSCConfigControl, COnlineUpdateBlockItem>;
template class CSCBlockEditorHostOf<CSCinSSSCConfigControl, CSSSCOnlineUpdateBlockItem>;

CSCBlockEditorCtrl::CSCBlockEditorCtrl(QWidget* parent) : CSCBlockEditorHostOf(parent) {}
CSCBlockEditorCtrl::~CSCBlockEditorCtrl() = default;

}  // namespace VkControl
