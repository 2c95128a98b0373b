#pragma once
// The device tree: a record per item tying it to its device, its own
// multi-selection (Ctrl-click toggles, Shift-click selects a range, a plain
// click selects one item; the caret is the current item), opened devices,
// lookups of a device's item and double-click opening.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "vkdialog/ModalSeam.h"
#include "vorlign/shell/VkDeviceTreeData.h"
#include "vorlign/shell/VkTreeCtrl.h"

// What the tree asks of the pane that holds it.
class IVkDeviceTreeOwner {
 public:
  virtual ~IVkDeviceTreeOwner() = default;
  virtual bool IsBatchConfig() const = 0;
  virtual void ClearBatchConfig() = 0;
  // The main frame opens or activates the device's view; true on success.
  virtual bool LoadDevice(const CVkDevicePtr& device, int flag) = 0;
  // The caret changed (TVN_SELCHANGED).
  virtual void OnTreeSelChanged(QTreeWidgetItem* item) = 0;
  // A double click (NM_DBLCLK).
  virtual void OnTreeDblClk() = 0;
  // The properties pane shows the devices' new state (after a block).
  virtual void RefreshPropertyPane() {}
  // The caret's device was deleted: the properties pane shows nothing.
  virtual void ShowNoProperties() {}
};

class CVkDeviceTreeCtrl : public CVkTreeCtrl {
  Q_OBJECT

 public:
  // Stand-ins for the tree's special handles; never dereferenced.
  static inline HTREEITEM const TVI_ROOT = reinterpret_cast<HTREEITEM>(~uintptr_t(0xFFFF));
  static inline HTREEITEM const TVI_FIRST = reinterpret_cast<HTREEITEM>(~uintptr_t(0xFFFE));
  static inline HTREEITEM const TVI_LAST = reinterpret_cast<HTREEITEM>(~uintptr_t(0xFFFD));

  explicit CVkDeviceTreeCtrl(QWidget* parent = nullptr);
  ~CVkDeviceTreeCtrl() override;

  void SetOwner(IVkDeviceTreeOwner* owner) { owner_ = owner; }

  // --- records ---------------------------------------------------------------------
  CVkDeviceTreeData* GetVkItemData(HTREEITEM item) const;
  void SetVkItemData(HTREEITEM item, const CVkDeviceTreeData& data);
  int IsOpened(HTREEITEM item) const;
  int OpenItem(HTREEITEM item, int opened);
  // Removes the item (with its children when recursive or when it has any:
  // their records go with them). E_FAIL for a null item.
  HRESULT RemoveItem(HTREEITEM item, int recursive);
  void DeleteDataMap();
  // Empties the tree without telling the owner of the caret's move.
  void DeleteAllItems();
  size_t RecordCount() const { return records_.size(); }

  // --- items -----------------------------------------------------------------------
  // Inserts under parent (null: top level) after `after` (TVI_FIRST, TVI_LAST or a child).
  HTREEITEM InsertItem(const std::string& text, HTREEITEM parent, HTREEITEM after);
  // Deletes an item and everything under it, with their records and entries.
  void DeleteItem(HTREEITEM item);
  // Puts the item's children into this order (the same items); states,
  // records and the caret stay.
  void ReorderChildren(HTREEITEM item, const std::vector<HTREEITEM>& order);
  HTREEITEM GetRootItem() const { return topLevelItemCount() ? topLevelItem(0) : nullptr; }
  static HTREEITEM GetParentItem(HTREEITEM item) { return item ? item->parent() : nullptr; }
  HTREEITEM GetNextSiblingItem(HTREEITEM item) const;
  HTREEITEM GetNextVisibleItem(HTREEITEM item) const;
  HTREEITEM GetPrevVisibleItem(HTREEITEM item) const;
  // The item the handle names when it is an item of this tree; else null.
  HTREEITEM ItemFromHandle(uint64_t handle) const;
  static uint64_t HandleOf(HTREEITEM item) { return reinterpret_cast<uintptr_t>(item); }
  // The item's text as shown.
  static std::string GetItemText(HTREEITEM item);
  static void SetItemText(HTREEITEM item, const std::string& text);

  // --- selection -------------------------------------------------------------------
  bool IsSelected(HTREEITEM item) const { return item && item->isSelected(); }
  void SetSelected(HTREEITEM item, bool selected);
  HTREEITEM GetFirstSelectedItem() const;
  HTREEITEM GetNextSelectedItem(HTREEITEM item) const;
  HTREEITEM GetPrevSelectedItem(HTREEITEM item) const;
  void ClearSelection();
  int SelectItems(HTREEITEM from, HTREEITEM to);
  // Makes the item the caret (null clears it), as the system tree does: the
  // old caret loses its selected bit, the new one gets it.
  void SelectItem(HTREEITEM item);
  HTREEITEM GetCaretItem() const { return currentItem(); }
  HTREEITEM GetAnchor() const { return anchor_; }

  // --- devices ---------------------------------------------------------------------
  int GetSortOrder() const;
  bool IsDeviceBelongToItem(const CVkDevicePtr& device, HTREEITEM item) const;
  HTREEITEM FindItem(const CVkDevicePtr& device, HTREEITEM start, int byGUID) const;
  HTREEITEM FindItemByGUID(const CVkDevicePtr& device, HTREEITEM start) const { return FindItem(device, start, 1); }
  void SetDeviceText(const CVkDevicePtr& device, const std::string& text);
  // True when an item under parent would be shown under another device's item
  // than its own parent's (an audio matrix under its controller).
  bool IsShownUnder(HTREEITEM parent, const CVkDevicePtr& device) const;
  // Deletes the group, and the groups above it, that hold no item any more;
  // a device's item stays.
  void PruneEmptyGroups(HTREEITEM group);
  int DblClick(HTREEITEM item, int flag);
  // Deletes the devices of the item and the following selected items from
  // the registry and their items from the tree.
  void DeleteDeviceItems(HTREEITEM item);

  // --- context menu "Board" and its device commands ------------------------------
  enum MenuCommand : int {
    ID_BLOCK = 32804,
    ID_DELETE = 32784,
    ID_DELETE_ALL_INACTIVE = 32828,
    ID_EDID_DOWNLOAD = 278,
    ID_EDID_UPLOAD = 279,
    ID_RESTORE = 32785,
    ID_SAVE = 32786,
    ID_SAVE_AUTO_RESTORE = 32787,
    ID_SAVE_SYSTEM = 84,
    ID_RESTORE_SYSTEM = 85,
    ID_REVERT_DOWNLOAD = 32820,
    ID_REVERT_LAST_UPDATE = 32821,
  };
  // One row of the menu; id 0 is a separator.
  struct MenuRow {
    int id;
    const char* caption;
    void (CVkDeviceTreeCtrl::*handler)();
  };
  static const std::vector<MenuRow>& BoardMenu();
  // NM_RCLICK at a point of the viewport; 1.
  int OnRClick(const QPoint& pos);
  // WM_CONTEXTMENU at a viewport point (a keyboard request passes the cursor's).
  void OnContextMenu(const QPoint& pos);
  // The menu as OnContextMenu would show it; false when none is shown.
  bool BuildContextMenu(const QPoint& pos, std::vector<vkui::MenuItem>& items);
  // Runs the handler of a menu id; false for an unknown id.
  bool OnMenuCommand(int id);
  bool GetBlockedFlag() const { return blocked_; }
  void GetSelectDeviceList(int& saveType, std::vector<CVkDevicePtr>& devices, std::string& fileName);
  void OnBlock();
  void OnDelItem();
  void OnAllDelItem();
  void OnEdidDownload();
  void OnEdidUpload();
  void OnRestoreSetting();
  void OnSaveSetting();
  void OnAutoSave();
  void OnSaveSystemSetting();
  void OnResotreSystemSetting();
  void OnRevertDownload();
  void OnRevertToLastUpdate();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  // Focus makes no item the caret (the view's default would).
  void focusInEvent(QFocusEvent* e) override;

 private:
  struct Record {
    std::unique_ptr<CVkDeviceTreeData> data;
    bool attached = false;  // also the item's own data
  };
  // The click as the system tree handles it: the expand button toggles the
  // item, anywhere else the item becomes the caret.
  void DefaultClick(const QPoint& pos, HTREEITEM item);
  void ForgetTree(HTREEITEM item);
  bool OnExpandButton(const QPoint& pos, HTREEITEM item) const;

  // Deletes one device from the registry and its item with the group
  // clean-up; false when the registry refused.
  bool DeleteOneDeviceItem(HTREEITEM item);
  // Of the devices, those shown under another device's item: deleting the
  // item above would take theirs along without deleting them, so they go first.
  void DeleteShownUnderFirst(const std::vector<CVkDevicePtr>& devices);
  // Runs the deletes without the caret moving to a neighbour; when the
  // caret's item went, nothing is selected afterwards.
  void DeleteKeepingCaret(const std::function<void()>& deletes);

  void IndexDevice(HTREEITEM item, const CVkDevicePtr& device);
  void UnindexDevice(HTREEITEM item);

  IVkDeviceTreeOwner* owner_ = nullptr;
  std::map<HTREEITEM, Record> records_;
  // The items of each device, so that finding a device's item is no walk.
  std::multimap<const CVkDevice*, HTREEITEM> byDevice_;
  HTREEITEM anchor_ = nullptr;
  bool selecting_ = false;
  bool blocked_ = false;  // the block entry's direction
};
