#include "vorlign/controls/SCSrcListEditorCtrl.h"

#include "vorlign/controls/SCIncludeListItems.h"
#include "vorlign/core/VkException.h"
#include "vorlign/onlineupdate/OnlineUpdateSrcIncListItem.h"

namespace VkControl {

CSCSrcListEditorCtrl::CSCSrcListEditorCtrl(QWidget* parent) : CSCEditorHost(parent) {}
CSCSrcListEditorCtrl::~CSCSrcListEditorCtrl() = default;

void CSCSrcListEditorCtrl::DoUpdateSrcIncListName(p2_com_source_inc_list_data* list, const QString& oldName,
                                                  const QString& newName) {
  VK_TRY
    includelistitems::UpdateName<COnlineUpdateSrcIncListItem>(list, oldName, newName);
  VK_CATCH_VOID("CSCSrcListEditorCtrl::DoUpdateSrcIncListName()")
}

void CSCSrcListEditorCtrl::DoUpdateSrcFlags(p2_com_source_inc_list_data* list, SrcListChanges& changes) {
  VK_TRY
    includelistitems::UpdateMembers<COnlineUpdateSrcIncListItem>(list, changes);
  VK_CATCH_VOID("CSCSrcListEditorCtrl::DoUpdateSrcFlags()")
}

void CSCSrcListEditorCtrl::DoAddSrcIncList(p2_com_source_inc_list_data* list) {
  VK_TRY
    includelistitems::Add<COnlineUpdateSrcIncListItem>(list);
  VK_CATCH_VOID("CSCSrcListEditorCtrl::DoAddSrcIncList()")
}

}  // namespace VkControl
