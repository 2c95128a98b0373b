#include "vorlign/controls/SCCompEditorCtrl.h"

#include <functional>
#include <string>

#include "vorlign/core/VkException.h"
#include "vorlign/onlineupdate/OnlineUpdateCompItem.h"

namespace VkControl {

namespace {

// One Updated item of the edited component with one attribute marked.
void QueueComponentChange(const p2_com_component_data& comp, size_t attribute,
                          const std::function<void(OnlineUpdateCompValues&, bool isNew)>& put) {
  COnlineUpdateCompItem item;
  item.InitUpdateItem(&comp);
  item.changed[attribute] = 1;
  put(item.oldValues, false);
  put(item.newValues, true);
  CSCConfigControl::AddOnlineUpdateItem(item);
}

void QueueComponentText(const p2_com_component_data& comp, size_t attribute, std::string OnlineUpdateCompValues::*field,
                        const QString& oldText, const QString& newText) {
  QueueComponentChange(comp, attribute, [&](OnlineUpdateCompValues& v, bool isNew) {
    v.*field = (isNew ? newText : oldText).toStdString();
  });
}

void QueueComponentNumber(const p2_com_component_data& comp, size_t attribute, int32_t OnlineUpdateCompValues::*field,
                          int oldValue, int newValue) {
  QueueComponentChange(comp, attribute,
                       [&](OnlineUpdateCompValues& v, bool isNew) { v.*field = isNew ? newValue : oldValue; });
}

}  // namespace

CSCCompEditorCtrl::CSCCompEditorCtrl(QWidget* parent) : CSCEditorHost(parent) {}
CSCCompEditorCtrl::~CSCCompEditorCtrl() = default;

void CSCCompEditorCtrl::DoUpdateNickName(const QString& oldText, const QString& newText) {
  VK_TRY
    QueueComponentText(GetCurrentComponent(), COMP_ATTR_NICKNAME, &OnlineUpdateCompValues::nickName, oldText, newText);
  VK_CATCH_VOID("CSCCompEditorCtrl::DoUpdateNickName()")
}

void CSCCompEditorCtrl::DoUpdateName(const QString& oldText, const QString& newText) {
  VK_TRY
    QueueComponentText(GetCurrentComponent(), COMP_ATTR_NAME, &OnlineUpdateCompValues::name, oldText, newText);
  VK_CATCH_VOID("CSCCompEditorCtrl::DoUpdateName()")
}

void CSCCompEditorCtrl::DoUpdateIpAddr(const kova_sockaddr& oldAddress, const kova_sockaddr& newAddress) {
  VK_TRY
    QueueComponentChange(GetCurrentComponent(), COMP_ATTR_ADDRESS, [&](OnlineUpdateCompValues& v, bool isNew) {
      v.address = (isNew ? newAddress : oldAddress).bytes;
    });
  VK_CATCH_VOID("CSCCompEditorCtrl::DoUpdateIpAddr()")
}

// The system controller's component item carries no netmask or gateway, and
// an item of the small-scale family would go to whichever small-scale
// controller that pane serves: these two edits queue nothing here.
void CSCCompEditorCtrl::DoUpdateNetmask(const kova_sockaddr&, const kova_sockaddr&) {}
void CSCCompEditorCtrl::DoUpdateGateway(const kova_sockaddr&, const kova_sockaddr&) {}

void CSCCompEditorCtrl::DoUpdateLevel(int oldLevelId, int newLevelId, const QString& oldLevelName,
                                      const QString& newLevelName) {
  VK_TRY
    QueueComponentChange(GetCurrentComponent(), COMP_ATTR_LEVEL, [&](OnlineUpdateCompValues& v, bool isNew) {
      v.levelId = isNew ? newLevelId : oldLevelId;
      v.levelName = (isNew ? newLevelName : oldLevelName).toStdString();
    });
  VK_CATCH_VOID("CSCCompEditorCtrl::DoUpdateLevel()")
}

void CSCCompEditorCtrl::DoUpdateInputOffset(int oldOffset, int newOffset) {
  VK_TRY
    QueueComponentNumber(GetCurrentComponent(), COMP_ATTR_INPUT_OFFSET, &OnlineUpdateCompValues::inputOffset, oldOffset,
                         newOffset);
  VK_CATCH_VOID("CSCCompEditorCtrl::DoUpdateInputOffset()")
}

void CSCCompEditorCtrl::DoUpdateOutputOffset(int oldOffset, int newOffset) {
  VK_TRY
    QueueComponentNumber(GetCurrentComponent(), COMP_ATTR_OUTPUT_OFFSET, &OnlineUpdateCompValues::outputOffset,
                         oldOffset, newOffset);
  VK_CATCH_VOID("CSCCompEditorCtrl::DoUpdateOutputOffset()")
}

void CSCCompEditorCtrl::DoUpdateType(int oldType, int newType, const QString& oldTypeText, const QString& newTypeText) {
  VK_TRY
    QueueComponentChange(GetCurrentComponent(), COMP_ATTR_TYPE, [&](OnlineUpdateCompValues& v, bool isNew) {
      v.compType = isNew ? newType : oldType;
      v.compTypeName = (isNew ? newTypeText : oldTypeText).toStdString();
    });
  VK_CATCH_VOID("CSCCompEditorCtrl::DoUpdateType()")
}

void CSCCompEditorCtrl::DoUpdateStrobe(int oldStrobe, int newStrobe) {
  VK_TRY
    QueueComponentNumber(GetCurrentComponent(), COMP_ATTR_STROBE, &OnlineUpdateCompValues::strobe, oldStrobe,
                         newStrobe);
  VK_CATCH_VOID("CSCCompEditorCtrl::DoUpdateStrobe()")
}

void CSCCompEditorCtrl::DoUpdateDescription(const QString& oldText, const QString& newText) {
  VK_TRY
    QueueComponentText(GetCurrentComponent(), COMP_ATTR_DESCRIPTION, &OnlineUpdateCompValues::description, oldText,
                       newText);
  VK_CATCH_VOID("CSCCompEditorCtrl::DoUpdateDescription()")
}

void CSCCompEditorCtrl::DoAddComponent() {
  VK_TRY
    COnlineUpdateCompItem item;
    item.InitAddItem(&GetCurrentComponent());
    AddOnlineUpdateItem(item);
  VK_CATCH_VOID("CSCCompEditorCtrl::DoAddComponent()")
}

void CSCCompEditorCtrl::DoDeleteComponent() {}

}  // namespace VkControl
