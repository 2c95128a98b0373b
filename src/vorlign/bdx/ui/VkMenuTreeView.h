#pragma once
// The menu tree of a device frame: a toolbar above the tree (id 194) of the
// device's description menus, filtered by the user's level and the menu
// conditions. Choosing a menu loads it into the menu view; the toolbar
// refreshes, cancels, opens the help file and, for system controllers,
// moves the configuration to and from the controller and files.
#include <QString>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "vorlign/devices/VkDevice.h"

class CVkMenuView;
class CVkTreeCtrl;
class QAction;
class QDockWidget;
class QLabel;
class QTimer;
class QTreeWidgetItem;
class CSCCommonCfg;

namespace VkBDXData {
class CVkBDXMenu;
class CVkBDXPane;
class CVkMenuCondition;
}  // namespace VkBDXData

class CVkMenuTreeView : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kTreeId = 194;
  static constexpr int kToolbarId = 0xE800;
  // The end key of an exhausted list of menus or menu conditions.
  static constexpr int64_t MENU_ORDER_END = 29999;
  // The rows of pages the tree keeps room for under the toolbar.
  static constexpr int kLeastTreeRows = 4;

  enum Command {
    ID_REFRESH = 203,
    ID_CANCEL = 204,
    ID_HELP = 205,
    ID_SEND_TO_CONTROLLER = 250,
    ID_GET_FROM_CONTROLLER = 252,
    ID_ONLINE_UPDATE = 264,
    ID_SAVE_TO_FILE = 272,
    ID_LOAD_FROM_FILE = 32829,
    ID_LOADED_FROM_FILE = 32833,
    ID_FILE_LABEL = 32836,
  };

  explicit CVkMenuTreeView(QWidget* parent = nullptr);
  ~CVkMenuTreeView() override;

  virtual void SetDevice(const CVkDevicePtr& device);
  const CVkDevicePtr& GetDevice() const { return device_; }

  void LoadView(CVkMenuView* view, const CVkDevicePtr& device, int alarmCode);
  // Rebuilds the tree for the current level and selects the first menu.
  void RefreshView();
  void SelectMenu(int alarmCode);
  void SelectFirstMenu();
  QTreeWidgetItem* FindMenuItem(QTreeWidgetItem* start, const VkBDXData::CVkBDXMenu* menu) const;
  void SetConnected(bool connected) { connected_ = connected; }
  bool IsConnected() const { return connected_; }
  // Reloads the selected menu.
  void Refresh();
  int RefreshIfOnlineUpdateAllowed();

  void CreateMenuTree();
  void CreatToolbar();
  void UpdateFileLabel();
  // The label's text in full (its tooltip too); shortened where it does not fit.
  void ShowFileLabel(const QString& text);
  bool CheckConfiguration(const std::string& question);
  // The update handlers of every command.
  void UpdateCommandStates();
  // Runs a toolbar command by id; false for an id the toolbar does not know.
  bool OnCommand(int id);

  void SetDockingPane(QDockWidget* pane) { dockingPane_ = pane; }
  CVkTreeCtrl* GetTree() const { return tree_; }
  // The toolbar: its commands are its actions, in order.
  QWidget* GetToolBar() const { return toolbar_; }
  // The toolbar's command of that id, or null.
  QAction* FindCommand(int id) const;
  QTreeWidgetItem* GetRootItem() const { return root_; }
  VkBDXData::CVkBDXMenu* GetSelectedMenu() const { return selectedMenu_; }
  CVkMenuView* GetMenuView() const { return view_; }

  // The menu an item shows (null for the root).
  static VkBDXData::CVkBDXMenu* MenuOf(const QTreeWidgetItem* item);
  // The pane's default size.
  QSize sizeHint() const override { return {210, 120}; }

  // Whether a selection may move to the item (notification of the tree).
  bool OnSelchangingMenuTree(QTreeWidgetItem* item);
  void OnSelchangedMenuTree(QTreeWidgetItem* item);

 protected:
  // The toolbar takes the rows its width needs; the tree the rest, but no
  // less than kLeastTreeRows rows (the view's least height).
  void resizeEvent(QResizeEvent* e) override;

 private:
  // Places the toolbar's items in rows for the width; the height they take.
  int LayoutToolbar(int width);
  void InsertMenuTree(QTreeWidgetItem* parent, VkBDXData::CVkBDXMenu* menu);
  void InsertMenuConditionTree(QTreeWidgetItem* parent, VkBDXData::CVkMenuCondition* condition);
  // Loads the item's menu (or its first sub-menu's when it has no page).
  void LoadItem(QTreeWidgetItem* item);
  void ClearOnlineUpdateQueue();
  std::shared_ptr<CSCCommonCfg> GetConfiguration() const;

  void OnRefreshControl();
  // A refresh asked for while a modal dialog runs: done once it has gone,
  // without the offer to load when it was asked for without one.
  void RefreshAfter(QWidget* modal);
  void RunPendingRefresh();
  void OnCancelLoad();
  void OnUserManual();
  void OnDownloadControl();
  void OnUploadControl();
  void OnOnlineUpdate();
  void OnSaveToFile();
  void OnLoadFile();

  QWidget* toolbar_ = nullptr;
  // The toolbar's buttons, separators and label, in order.
  std::vector<QWidget*> toolbarItems_;
  CVkTreeCtrl* tree_ = nullptr;
  QTreeWidgetItem* root_ = nullptr;
  CVkMenuView* view_ = nullptr;
  CVkDevicePtr device_;
  // Holds the menus the items point at.
  std::shared_ptr<VkBDXData::CVkBDXPane> pane_;
  bool connected_ = true;
  VkBDXData::CVkBDXMenu* selectedMenu_ = nullptr;
  QDockWidget* dockingPane_ = nullptr;
  QLabel* fileLabel_ = nullptr;
  QString fileLabelText_;
  // The model the label was last set for: a model put in its place (the
  // controller came back) has a file name of its own, or none.
  std::weak_ptr<CSCCommonCfg> labelledModel_;
  // The file name the label was set for: a reload from the controller drops it.
  std::string labelledPath_;
  QTimer* updateTimer_ = nullptr;
  bool refreshPending_ = false;
  bool refreshHeld_ = false;
};
