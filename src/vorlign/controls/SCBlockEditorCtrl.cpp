#include "vorlign/controls/SCBlockEditorCtrl.h"

#include "vorlign/core/VkException.h"
#include "vorlign/onlineupdate/OnlineUpdateBlockItem.h"

namespace VkControl {

CSCBlockEditorCtrl::CSCBlockEditorCtrl(QWidget* parent) : CSCEditorHost(parent) {}
CSCBlockEditorCtrl::~CSCBlockEditorCtrl() = default;

void CSCBlockEditorCtrl::DoAddBlocking(p2_blocking_data* block, const QString& srcEngName, const QString& destEngName) {
  VK_TRY
    COnlineUpdateBlockItem item;
    item.InitAddItem(block);
    item.srcName = srcEngName.toStdString();
    item.destName = destEngName.toStdString();
    AddOnlineUpdateItem(item);
  VK_CATCH_VOID("CSCBlockEditorCtrl::DoAddBlocking()")
}

}  // namespace VkControl
