#pragma once
// The component editor page of a system controller (control type 22): every
// change of a stored component, and every new one, becomes one component
// change item for the online-update pane; a deletion queues none, nor do
// the netmask and gateway where the family's component item does not carry
// them (a stand-alone pair's). The page keeps its place when the view moves
// its controls.
#include "corvane/editors/DlgCompEditor.h"
#include "vorlign/controls/SCEditorHost.h"

class COnlineUpdateCompItem;

namespace VkControl {

// The component page's hooks over the pair's interface and its component
// item.
template <class Interface, class Item>
class CSCCompEditorHostOf : public CSCEditorHost<CDlgCompEditor, false, Interface> {
 public:
  using CSCEditorHost<CDlgCompEditor, false, Interface>::CSCEditorHost;

 protected:
  void DoUpdateNickName(const QString& oldText, const QString& newText) override;
  void DoUpdateName(const QString& oldText, const QString& newText) override;
  void DoUpdateIpAddr(const kova_sockaddr& oldAddress, const kova_sockaddr& newAddress) override;
  void DoUpdateNetmask(const kova_sockaddr& oldAddress, const kova_sockaddr& newAddress) override;
  void DoUpdateGateway(const kova_sockaddr& oldAddress, const kova_sockaddr& newAddress) override;
  void DoUpdateLevel(int oldLevelId, int newLevelId, const QString& oldLevelName, const QString& newLevelName) override;
  void DoUpdateInputOffset(int oldOffset, int newOffset) override;
  void DoUpdateOutputOffset(int oldOffset, int newOffset) override;
  void DoUpdateType(int oldType, int newType, const QString& oldTypeText, const QString& newTypeText) override;
  void DoUpdateStrobe(int oldStrobe, int newStrobe) override;
  void DoUpdateDescription(const QString& oldText, const QString& newText) override;
  void DoAddComponent() override;
  void DoDeleteComponent() override;
};

class CSCCompEditorCtrl : public CSCCompEditorHostOf<CSCConfigControl, COnlineUpdateCompItem> {
  Q_OBJECT

 public:
  explicit CSCCompEditorCtrl(QWidget* parent = nullptr);
  ~CSCCompEditorCtrl() override;
};

}  // namespace VkControl
