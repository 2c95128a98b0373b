/*
 * Passes category renames and additions from the dialog's hooks to entitychanges, with the host
 * itself as the pane. The item type and the interface are template arguments, so the same two
 * bodies serve both controller families.
 */
#include "vorlign/controls/SCCatEditorCtrl.h"

#include "corvane/editors/DlgSSSCCatEditor.h"
#include "vorlign/controls/SCEntityChanges.h"
#include "vorlign/core/VkException.h"
#include "vorlign/onlineupdate/OnlineUpdateCatItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateCatItem.h"

namespace VkControl {

namespace {
// Both category item types take this same index, without the mapping the component items need.
constexpr size_t kCatNameAttribute = 0;
}

// A null record queues nothing. Both names come in as arguments, so the change need not be worked
// out from the record.
template <class Dialog, class Interface, class Item>
void CSCCatEditorHostOf<Dialog, Interface, Item>::DoUpdateCatName(p2_category_data* record, const QString& oldName,
                                                                  const QString& newName) {
  VK_TRY
    if (record)
      entitychanges::QueueText<Item, Interface>(*this, record, kCatNameAttribute, &OnlineUpdateCatValues::name, oldName,
                                                newName);
  VK_CATCH_VOID("CSCCatEditorHostOf::DoUpdateCatName()")
}

template <class Dialog, class Interface, class Item>
void CSCCatEditorHostOf<Dialog, Interface, Item>::DoAddCat(p2_category_data* record) {
  VK_TRY
    if (record) entitychanges::QueueAdd<Item, Interface>(*this, record);
  VK_CATCH_VOID("CSCCatEditorHostOf::DoAddCat()")
}

// The pairings differ in dialog, interface and item alike.
template class CSCCatEditorHostOf<CDlgCatEditor, CSCConfigControl, COnlineUpdateCatItem>;
template class CSCCatEditorHostOf<CDlgSSSCCatEditor, CSCinSSSCConfigControl, CSSSCOnlineUpdateCatItem>;

CSCCatEditorCtrl::CSCCatEditorCtrl(QWidget* parent) : CSCCatEditorHostOf(parent) {}
CSCCatEditorCtrl::~CSCCatEditorCtrl() = default;

}  // namespace VkControl
