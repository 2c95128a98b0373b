#include "vorlign/controls/SCCatEditorCtrl.h"

#include "vorlign/controls/SCEntityChanges.h"
#include "vorlign/core/VkException.h"
#include "vorlign/onlineupdate/OnlineUpdateCatItem.h"

namespace VkControl {

namespace {
constexpr size_t kCatNameAttribute = 0;
}

CSCCatEditorCtrl::CSCCatEditorCtrl(QWidget* parent) : CSCEditorHost(parent) {}
CSCCatEditorCtrl::~CSCCatEditorCtrl() = default;

void CSCCatEditorCtrl::DoUpdateCatName(p2_category_data* record, const QString& oldName, const QString& newName) {
  VK_TRY
    if (record)
      entitychanges::QueueText<COnlineUpdateCatItem>(*record, kCatNameAttribute, &OnlineUpdateCatValues::name, oldName,
                                                     newName);
  VK_CATCH_VOID("CSCCatEditorCtrl::DoUpdateCatName()")
}

void CSCCatEditorCtrl::DoAddCat(p2_category_data* record) {
  VK_TRY
    if (record) entitychanges::QueueAdd<COnlineUpdateCatItem>(*record);
  VK_CATCH_VOID("CSCCatEditorCtrl::DoAddCat()")
}

}  // namespace VkControl
