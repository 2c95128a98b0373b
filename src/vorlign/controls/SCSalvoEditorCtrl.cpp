#include "vorlign/controls/SCSalvoEditorCtrl.h"

#include <string>

#include "vorlign/core/VkException.h"
#include "vorlign/onlineupdate/OnlineUpdateSvEntryItem.h"
#include "vorlign/onlineupdate/OnlineUpdateSvgItem.h"

namespace VkControl {

namespace scsalvoeditorctrl {

// Attributes of the salvo-group item.
constexpr size_t kSvgName = 0, kSvgNickName = 1, kSvgEngName = 2;

void QueueGroupText(const p2_salvo_group_data* group, size_t attribute, std::string OnlineUpdateSvgValues::*field,
                    const QString& oldText, const QString& newText) {
  COnlineUpdateSvgItem item;
  item.InitUpdateItem(group);
  item.changed[attribute] = 1;
  item.oldValues.*field = oldText.toStdString();
  item.newValues.*field = newText.toStdString();
  CSCConfigControl::AddOnlineUpdateItem(item);
}

}  // namespace scsalvoeditorctrl

using namespace scsalvoeditorctrl;

CSCSalvoEditorCtrl::CSCSalvoEditorCtrl(QWidget* parent) : CSCEditorHost(parent) {}
CSCSalvoEditorCtrl::~CSCSalvoEditorCtrl() = default;

void CSCSalvoEditorCtrl::DoUpdateSvgEngName(p2_salvo_group_data* group, const QString& oldName,
                                            const QString& newName) {
  VK_TRY
    QueueGroupText(group, kSvgEngName, &OnlineUpdateSvgValues::engName, oldName, newName);
  VK_CATCH_VOID("CSCSalvoEditorCtrl::DoUpdateSvgEngName()")
}

void CSCSalvoEditorCtrl::DoUpdateSvgNickName(p2_salvo_group_data* group, const QString& oldName,
                                             const QString& newName) {
  VK_TRY
    QueueGroupText(group, kSvgNickName, &OnlineUpdateSvgValues::nickName, oldName, newName);
  VK_CATCH_VOID("CSCSalvoEditorCtrl::DoUpdateSvgNickName()")
}

void CSCSalvoEditorCtrl::DoUpdateSvgName(p2_salvo_group_data* group, const QString& oldName, const QString& newName) {
  VK_TRY
    QueueGroupText(group, kSvgName, &OnlineUpdateSvgValues::name, oldName, newName);
  VK_CATCH_VOID("CSCSalvoEditorCtrl::DoUpdateSvgName()")
}

void CSCSalvoEditorCtrl::DoAddSvg(p2_salvo_group_data* group) {
  VK_TRY
    COnlineUpdateSvgItem item;
    item.InitAddItem(group);
    AddOnlineUpdateItem(item);
  VK_CATCH_VOID("CSCSalvoEditorCtrl::DoAddSvg()")
}

void CSCSalvoEditorCtrl::DoUpdateSveDesID(p2_com_salvo_entry_data* entry, const QString& groupEngName, int oldDest,
                                          int newDest, const QString& oldDestName, const QString& newDestName) {
  VK_TRY
    COnlineUpdateSvEntryItem item;
    item.InitUpdateItem(entry);
    item.salvoGroupName = groupEngName.toStdString();
    item.changed[OnlineUpdateSvEntryTraits::kDestination] = 1;
    item.oldValues.destId = oldDest;
    item.newValues.destId = newDest;
    item.oldValues.destName = oldDestName.toStdString();
    item.newValues.destName = newDestName.toStdString();
    AddOnlineUpdateItem(item);
  VK_CATCH_VOID("CSCSalvoEditorCtrl::DoUpdateSveDesID()")
}

void CSCSalvoEditorCtrl::DoUpdateSveSrcID(p2_com_salvo_entry_data* entry, const QString& groupEngName,
                                          SalvoSrcChanges& changes) {
  VK_TRY
    // Queued even with no change record.
    COnlineUpdateSvEntryItem item;
    item.InitUpdateItem(entry);
    item.salvoGroupName = groupEngName.toStdString();
    for (const SALVO_SRC_CHANGE& change : changes)
      if (change.levelIndex >= 0)
        item.SetLevelSource(static_cast<size_t>(change.levelIndex), change.oldSource, change.newSource,
                            change.levelName.toStdString());
    AddOnlineUpdateItem(item);
  VK_CATCH_VOID("CSCSalvoEditorCtrl::DoUpdateSveSrcID()")
}

void CSCSalvoEditorCtrl::DoAddSve(p2_com_salvo_entry_data* entry, const QString& groupEngName) {
  VK_TRY
    COnlineUpdateSvEntryItem item;
    item.InitAddItem(entry);
    item.salvoGroupName = groupEngName.toStdString();
    AddOnlineUpdateItem(item);
  VK_CATCH_VOID("CSCSalvoEditorCtrl::DoAddSve()")
}

}  // namespace VkControl
