#pragma once
// The "Devices View" pane: a toolbar (filter, tree depth, sort key, refresh,
// batch configuration, locate, offline configuration, the alarm lights) over
// the device tree. It decides what the tree shows: group items, the place of
// each device among its siblings, texts, colours, images and bold items.
#include <QPointer>
#include <QToolBar>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "vkdialog/QtMessageTarget.h"
#include "vorlign/shell/VkDeviceTreeCtrl.h"
#include "vkdialog/PropertyGrid.h"
#include "vorlign/shell/VkPaneHolder.h"

namespace vkprop {
class PropertyGridItemButton;
}
namespace VkDiscovery {
class CVkDiscoveryManager;
}
class CPictureEx;
class QAction;
class QLabel;
class QToolButton;

// What the pane asks of the main frame; tests replace it.
struct CVkDeviceViewPaneHooks {
  // Opens or activates the device's view (LoadDevice(device, flag, -1)).
  std::function<bool(const CVkDevicePtr&, int)> loadDevice;
  // The tabs' titles follow the sort key.
  std::function<void()> freshDeviceTitle;
  // The selected tab's device is located in the tree.
  std::function<void()> locateDevice;
  // The properties pane refreshes itself from this pane.
  std::function<void()> refreshPropertyPane;
  // Closes the views of a device (disconnects it, destroys its child frame).
  std::function<void(const CVkDevicePtr&)> closeDeviceView;
  // The window that receives the main frame's commands (108).
  platform::HWND mainWindow = 0;
  // The Refresh command's pause before discovery starts again.
  std::function<void(std::chrono::milliseconds)> wait;
  // The discoveries Refresh restarts (null: the process's).
  VkDiscovery::CVkDiscoveryManager* discovery = nullptr;
};

class CVkDeviceViewPane : public CVkPaneHolder, public vkui::QtMessageTarget, public IVkDeviceTreeOwner {
  Q_OBJECT

 public:
  using HTREEITEM = CVkDeviceTreeCtrl::HTREEITEM;
  using Hooks = CVkDeviceViewPaneHooks;

  // Command ids of the toolbar and its drop-downs.
  enum Command : int {
    ID_SHOW_ALL_BUTTON = 32780,
    ID_REFRESH = 32781,
    ID_BATCH_CONFIG = 32782,
    ID_STOP_BATCH_CONFIG = 32794,
    ID_LOCATE_DEVICE = 825,
    ID_OFFLINE_CONFIG = 32834,
    ID_SHOW_ALL = 813,
    ID_SHOW_ACTIVE = 814,
    ID_SHOW_INACTIVE = 815,
    ID_ONE_LEVEL = 32849,
    ID_TWO_LEVELS = 32850,
    ID_SORT_BY_NAME = 816,
    ID_SORT_BY_IP = 817,
    ID_SORT_BY_NAME_IP = 32846,
    ID_SORT_BY_IP_NAME = 32848,
    ID_DROPDOWN_SHOW = 810,
    ID_DROPDOWN_LEVEL = 309,
    ID_DROPDOWN_SORT = 811,
    ID_LIGHT_LABEL = 216,
    ID_ALARM_LIGHT = 215,
    ID_STEADY_LIGHT = 289,
    ID_MAIN_OFFLINE_CONFIGURATION = 108,
  };

  explicit CVkDeviceViewPane(QWidget* parent = nullptr, Hooks hooks = {});
  ~CVkDeviceViewPane() override;

  void SetHooks(Hooks hooks) { hooks_ = std::move(hooks); }
  CVkDeviceTreeCtrl* GetTree() const { return tree_; }
  QToolBar* GetToolBar() const { return toolbar_; }
  CPictureEx* GetAlarmLight() const { return alarmLight_; }
  CPictureEx* GetSteadyLight() const { return steadyLight_; }
  // The drop-down button of 810, 309 or 811.
  QToolButton* GetDropDown(int id) const;
  // The action of a command id (toolbar buttons and drop-down entries).
  QAction* GetAction(int id) const;

  // --- commands -------------------------------------------------------------------
  bool OnCommand(int id);
  // The tree's whole-system save and restore (commands 84 and 85).
  void SaveSystemSetting();
  void RefreshPropertyPane() override { RefreshPropertyViewPane(); }
  void ShowNoProperties() override;
  void RestoreSystemSetting();
  bool IsBatchConfig() const override { return batchConfig_; }
  void ClearBatchConfig() override;
  void OnBatchConfig();

  // --- the tree as a whole -----------------------------------------------------------
  void ReloadDeviceTree();
  void ShowDeviceList(const CVkDeviceList& list);
  void SelectRootItem();
  HTREEITEM FindItem(const CVkDevicePtr& device) const;
  int IsRebuilding() const { return rebuilding_; }
  const CVkDevicePtr& GetShownDevice() const { return shownDevice_; }

  // --- grouping and sort order --------------------------------------------------------
  bool IsInsertable(const CVkDevicePtr& device);
  HTREEITEM GetRootDirItem(const CVkDevicePtr& device);
  HTREEITEM FindParentDeviceItem(const CVkDevicePtr& device);
  HTREEITEM FindTypeItem(HTREEITEM start, const std::string& text);
  HTREEITEM FindItemByKey(const CVkDevicePtr& device, HTREEITEM start, uint32_t key, bool recursive, bool keyOnly);
  HTREEITEM FindRootInsertPosition(const std::string& text);
  HTREEITEM FindItemToInsertAfter(HTREEITEM parent, const CVkDevicePtr& device);
  HTREEITEM FindItemToInsertAfter(HTREEITEM parent, const std::string& text);
  HTREEITEM InsertParentItem(const CVkDevicePtr& device);
  HRESULT InsertDeviceItem(const CVkDevicePtr& device);
  HRESULT InsertDeviceItem(HTREEITEM parent, const CVkDevicePtr& device);
  HRESULT RemoveDeviceItem(const CVkDevicePtr& device);
  HRESULT RemoveBoardDeviceItem(const CVkDevicePtr& device);
  HRESULT ModifyDeviceItem(const CVkDevicePtr& oldDevice, const CVkDevicePtr& newDevice);
  void RemoveEmptyItemDir();
  // Moves each device shown under another device's item (an audio matrix under
  // the controller whose router database lists it) to where it belongs now.
  void PlaceShownDevices();
  void SetDeviceItemState(const CVkDevicePtr& device, int reopen);
  void SetDeviceItemState(HTREEITEM item, unsigned state, unsigned mask);
  void RefreshAllDeviceItemState();
  void SetItemBoldAndCut(HTREEITEM item, const CVkDevicePtr& device);
  void SetItemColorAndImage(HTREEITEM item, const CVkDevicePtr& device);
  void SetItemText(HTREEITEM item, const CVkDevicePtr& device);
  void ExpandRootItem(HTREEITEM item);
  void ExpandAllTreeItem();
  HRESULT SortTreeItem(HTREEITEM item);
  void SortAllTreeItem();
  static int VkDeviceTreeCompareProc(const CVkDeviceTreeData* first, const CVkDeviceTreeData* second,
                                     const CVkDeviceTreeCtrl* tree);

  // --- what the main frame calls ---------------------------------------------------------
  void SetDeviceDisconnect(const CVkDevicePtr& device);
  void SetDeviceConnect(const CVkDevicePtr& device);
  void OpenDevice(const CVkDevicePtr& device);
  HRESULT CloseDevice(const CVkDevicePtr& device);
  int IsSelected(const CVkDevicePtr& device) const;
  void RefreshPropertyViewPane();
  void SetDeviceItemText(const CVkDevicePtr& device, const std::string& text);
  void SetTreeItemText(HTREEITEM item, const std::string& text);
  void SetParentItemText(const CVkDevicePtr& device, const std::string& text);
  void ShowAlarmPicture(bool show);

  // --- the "Device Properties" grid ---------------------------------------------------
  Context RefreshPropertyGrid(vkprop::PropertyGrid* grid) override;
  int SetPropertyGridValueChanged(Context context, vkprop::PropertyGridItem* item) override;
  // Validates and sends the address settings the grid shows ("Apply").
  bool ChangeIP();
  bool ChangeIPProperties(const CVkDevicePtr& device);
  void SetPropertyDeviceName(const CVkDevicePtr& device, const std::string& name);
  void OnDHCPChanged(const std::string& value);
  // The address (network order), or 0xFFFFFFFF after telling the user why.
  uint32_t ValidateIPText(const std::string& text, int kind, const std::string& fieldName);
  static std::string GetNetworkAddressText(const std::string& address, const std::string& mask);
  static void SetPropertyItemReadOnly(vkprop::PropertyGridItem* item, bool readOnly);
  int SetPropertyExpandState(vkprop::PropertyGrid* grid, vkprop::PropertyGridItem* category);
  // The remembered items of the last fill (null when absent).
  vkprop::PropertyGridItem* GetIPItem() const { return ipItem_; }
  vkprop::PropertyGridItemButton* GetApplyItem() const { return applyItem_; }
  HRESULT DbClickTreeItem(HTREEITEM item);
  int RemoveDeviceFromTree(const CVkDevicePtr& device);

  // --- messages and tree notifications -------------------------------------------------
  platform::LRESULT HandleMessage(platform::Message& m) override;
  void OnTreeSelChanged(QTreeWidgetItem* item) override;
  void OnTreeDblClk() override;
  bool LoadDevice(const CVkDevicePtr& device, int flag) override;

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  bool CreatToolbar();
  HRESULT CreateDeviceTree();
  void UpdateCaptions();
  void UpdateChecks();
  void OnRefresh();
  void OnSortCommand(int key);
  void OnDisplayCommand(int display);
  void OnLevelCommand(int level);
  void OnLocateDevice();
  void OnOfflineConfig();
  platform::LRESULT OnReceivePara(platform::Message& m);
  platform::LRESULT OnDeviceChanged(platform::Message& m);
  platform::LRESULT OnDeviceSetPara(platform::Message& m);
  platform::LRESULT OnSetAlarmStatus(platform::Message& m);
  void PlaceLights();
  void CloseViewsOf(const CVkDevicePtr& device);
  void BatchMessage(const std::string& text);

  Hooks hooks_;
  QToolBar* toolbar_ = nullptr;
  QToolBar* dropBar_ = nullptr;  // the drop-downs and lights: beside the buttons, or below when narrow
  CVkDeviceTreeCtrl* tree_ = nullptr;
  QLabel* lightLabel_ = nullptr;
  CPictureEx* alarmLight_ = nullptr;
  CPictureEx* steadyLight_ = nullptr;
  QToolButton* showButton_ = nullptr;
  QToolButton* levelButton_ = nullptr;
  QToolButton* sortButton_ = nullptr;
  std::map<int, QAction*> actions_;
  bool batchConfig_ = false;
  int rebuilding_ = 0;
  CVkDevicePtr shownDevice_;
  // Devices placed under another device's item: when that item goes, theirs
  // goes with it, and PlaceShownDevices gives them one again.
  std::vector<std::weak_ptr<CVkDevice>> shownUnder_;
  // The grid last filled and the items the edits need.
  QPointer<vkprop::PropertyGrid> grid_;
  vkprop::PropertyGridItem* nameItem_ = nullptr;
  vkprop::PropertyGridItem* ipItem_ = nullptr;
  vkprop::PropertyGridItem* maskItem_ = nullptr;
  vkprop::PropertyGridItem* gatewayItem_ = nullptr;
  vkprop::PropertyGridItem* dhcpItem_ = nullptr;
  vkprop::PropertyGridItemButton* applyItem_ = nullptr;
  void ForgetPropertyItems();
  CVkDevicePtr CaretDevice() const;
};
