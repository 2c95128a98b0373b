#pragma once
// The control-panel page of a system controller (control type 36): every
// stored change of a panel, and every new panel, becomes one panel change
// item for the online-update pane; deleting reports nothing. The netmask
// and gateway hooks, which the editor never calls, queue nothing where the
// family's panel item does not carry them (a stand-alone pair's), and the
// list hooks nothing where it has no lists (a small-scale chassis's pair's).
#include "corvane/panelconfig/DlgPanelEditor.h"
#include "vorlign/controls/SCEditorHost.h"

class COnlineUpdatePanelItem;

namespace VkControl {

// The panel page's hooks over the pair's interface and its panel item.
template <class Interface, class Item>
class CSCPanelEditorHostOf : public CSCEditorHost<CDlgPanelEditor, true, Interface> {
 public:
  using CSCEditorHost<CDlgPanelEditor, true, Interface>::CSCEditorHost;

 protected:
  void DoUpdateName(p2_com_panel_data* rec, const QString& oldName, const QString& newName) override;
  void DoUpdatePanelType(p2_com_panel_data* rec, p2_panel_subtype oldType, p2_panel_subtype newType) override;
  void DoUpdateIPAddr(p2_com_panel_data* rec, unsigned long oldAddr, unsigned long newAddr) override;
  void DoUpdateNetmask(p2_com_panel_data* rec, unsigned long oldMask, unsigned long newMask) override;
  void DoUpdateGateway(p2_com_panel_data* rec, unsigned long oldGateway, unsigned long newGateway) override;
  void DoUpdateRequester(p2_com_panel_data* rec, int oldCode, int newCode) override;
  void DoUpdateLockPriority(p2_com_panel_data* rec, uint16_t oldPriority, uint16_t newPriority) override;
  void DoUpdateDescription(p2_com_panel_data* rec, const QString& oldText, const QString& newText) override;
  void DoUpdateStatusLevID(p2_com_panel_data* rec, int oldId, int newId, const QString& oldName,
                           const QString& newName) override;
  void DoUpdateStatusMethod(p2_com_panel_data* rec, int oldMethod, int newMethod) override;
  void DoUpdateLevelList(p2_com_panel_data* rec, int oldId, int newId, const QString& oldName,
                         const QString& newName) override;
  void DoUpdateSourceList(p2_com_panel_data* rec, int oldId, int newId, const QString& oldName,
                          const QString& newName) override;
  void DoUpdateDestinationList(p2_com_panel_data* rec, int oldId, int newId, const QString& oldName,
                               const QString& newName) override;
  void DoUpdateFKList(p2_com_panel_data* rec, int oldId, int newId, const QString& oldName,
                      const QString& newName) override;
  void DoUpdateSalvoList(p2_com_panel_data* rec, int oldId, int newId, const QString& oldName,
                         const QString& newName) override;
  void DoUpdateDKList(p2_com_panel_data* rec, int oldId, int newId, const QString& oldName,
                      const QString& newName) override;
  void DoUpdateSKList(p2_com_panel_data* rec, int oldId, int newId, const QString& oldName,
                      const QString& newName) override;
  void DoUpdateDefDesID(p2_com_panel_data* rec, int oldId, int newId, const QString& oldName,
                        const QString& newName) override;
  void DoUpdatePanelDisplay1(p2_com_panel_data* rec, int oldType, int newType) override;
  void DoUpdatePanelDisplay2(p2_com_panel_data* rec, int oldType, int newType) override;
  void DoUpdateJustify1(p2_com_panel_data* rec, int oldValue, int newValue) override;
  void DoUpdateJustify2(p2_com_panel_data* rec, int oldValue, int newValue) override;
  void DoUpdateDispDest1(p2_com_panel_data* rec, int oldId, int newId, const QString& oldName,
                         const QString& newName) override;
  void DoUpdateDispDest2(p2_com_panel_data* rec, int oldId, int newId, const QString& oldName,
                         const QString& newName) override;
  void DoUpdateDispLev1(p2_com_panel_data* rec, int oldId, int newId, const QString& oldName,
                        const QString& newName) override;
  void DoUpdateDispLev2(p2_com_panel_data* rec, int oldId, int newId, const QString& oldName,
                        const QString& newName) override;
  void DoUpdateCustomMsg1(p2_com_panel_data* rec, const QString& oldText, const QString& newText) override;
  void DoUpdateCustomMsg2(p2_com_panel_data* rec, const QString& oldText, const QString& newText) override;
  void DoAddPanel(p2_com_panel_data* rec) override;
};

class CSCPanelEditorCtrl : public CSCPanelEditorHostOf<CSCConfigControl, COnlineUpdatePanelItem> {
  Q_OBJECT

 public:
  explicit CSCPanelEditorCtrl(QWidget* parent = nullptr);
  ~CSCPanelEditorCtrl() override;
};

}  // namespace VkControl
