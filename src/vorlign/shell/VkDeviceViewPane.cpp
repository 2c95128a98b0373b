/*
 * Shows the registry's devices as a tree below two toolbars and keeps it in step with them.
 * Toolbar clicks arrive in OnCommand, messages in HandleMessage. A new display, level or sort key
 * is stored in the workspace first, and then the tree is built again from the registry.
 * InsertDeviceItem finds or makes the parent, places the item among its siblings and lets
 * SetDeviceItemState give it its look. Items may be removed and made again in these steps, so the
 * device is the lasting handle and FindItem gives its current item.
 */
#include "vorlign/shell/VkDeviceViewPane.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QResizeEvent>
#include <QToolButton>
#include <algorithm>
#include <strings.h>
#include <thread>

#include "platform/Text.h"
#include "vkdialog/ModalSeam.h"
#include "vkshared/messages.h"
#include "vorlign/communication/VkDiscoveryManager.h"
#include "vorlign/communication/VkDiscoveryP2Ethernet.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/devices/VkWenPDevice.h"
#include "vorlign/maintenance/VkDiscoveryWenPSimulate.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "vorlign/registry/VkDiscoveryWenPEthernet.h"
#include "vorlign/shell/PictureEx.h"
#include "vorlign/shell/VkDeviceTreeRules.h"
#include "vorlign/uiinterfaces/VkDeviceUIInterfaceManager.h"

using VkDeviceTree::IsGroupKey;

namespace {

CVkWorkSpace& Ws() { return *CVkWorkSpace::GetInstance(); }

// CompareTreeDevItem's answer for a device that gets no place under this parent. It has to be
// tested before the sign, as 255 would otherwise read as "goes before this child".
constexpr int kNoPosition = 255;

// The toolbar's caption strings.
const char* DisplayCaption(int display) {
  return display == 1 ? "Show Active" : (display == 2 ? "Show InActivce" : "Show All");
}
// The stored level counts from 0: 0 is one level, 1 is two levels.
const char* LevelCaption(int level) { return level == 1 ? "2 Levels" : "1 Level"; }
const char* SortCaption(int key) {
  switch (key) {
    case 0:
      return "By IP";
    case 2:
      return "By Name(IP)";
    case 3:
      return "By IP(Name)";
    default:
      return "By Name";
  }
}

std::vector<QPixmap> ImageStrip238() {
  std::vector<QPixmap> images;
  const QPixmap strip(":/shell/bitmap238.png");
  // An image's place in the strip is its number for SetItemImage. A strip 40 pixels wide gives two
  // images and drops the last 8 pixels; a strip that didn't load has width 0 and gives none.
  for (int x = 0; x + 16 <= strip.width(); x += 16) images.push_back(strip.copy(x, 0, 16, 16));
  return images;
}

}  // namespace

// A toolbar that fails is logged and the tree is made all the same, which is why other methods
// test the toolbar's pointers before use.
CVkDeviceViewPane::CVkDeviceViewPane(QWidget* parent, Hooks hooks) : CVkPaneHolder(parent), hooks_(std::move(hooks)) {
  setObjectName("DeviceViewPane");
  if (!CreatToolbar()) CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "Failed to create the device view toolbar.");
  CreateDeviceTree();
}

// The tree is a child widget, which Qt deletes after this body has run. Its pointer to the pane is
// cleared first, so that it can't call into a pane that is half gone.
CVkDeviceViewPane::~CVkDeviceViewPane() {
  DetachHandle();
  if (tree_) tree_->SetOwner(nullptr);
}

// --- creation --------------------------------------------------------------------------

bool CVkDeviceViewPane::CreatToolbar() {
  VK_TRY
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName("800");
    toolbar_->setIconSize(QSize(16, 16));
    toolbar_->setFont(QApplication::font());
    const QPixmap strip(":/shell/toolbar800.png");
    auto add = [this, &strip](int id, const char* caption, int image, bool checkable) {
      // The image number counts 16-pixel steps in the strip: image 4 starts at x = 64.
      QAction* a = toolbar_->addAction(QIcon(strip.copy(image * 16, 0, 16, 16)), caption);
      a->setProperty("cmdId", id);
      a->setToolTip(caption);
      a->setCheckable(checkable);
      connect(a, &QAction::triggered, this, [this, id] { OnCommand(id); });
      // Kept by command id, so that UpdateChecks and the batch commands can find the action again.
      actions_[id] = a;
      return a;
    };
    add(ID_REFRESH, "Refresh", 1, false);
    add(ID_BATCH_CONFIG, "Batch configure", 2, true);
    add(ID_LOCATE_DEVICE, "Locate Device", 4, false);
    toolbar_->addSeparator();
    add(ID_OFFLINE_CONFIG, "Offline Configuration", 5, false);

    dropBar_ = new QToolBar(this);
    dropBar_->setObjectName("800b");
    dropBar_->setIconSize(QSize(16, 16));
    dropBar_->setFont(QApplication::font());
    auto dropDown = [this](int id, const char* menuTitle, std::initializer_list<std::pair<int, const char*>> entries) {
      auto* button = new QToolButton(dropBar_);
      button->setObjectName(QString::number(id));
      button->setProperty("ctrlId", id);
      button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
      button->setPopupMode(QToolButton::InstantPopup);
      auto* menu = new QMenu(menuTitle, button);
      for (const auto& [cmd, caption] : entries) {
        QAction* a = menu->addAction(caption);
        a->setProperty("cmdId", cmd);
        a->setCheckable(true);
        // A plain copy for the lambda, because a structured binding can't be captured before
        // C++20.
        const int command = cmd;
        connect(a, &QAction::triggered, this, [this, command] { OnCommand(command); });
        actions_[cmd] = a;
      }
      button->setMenu(menu);
      dropBar_->addWidget(button);
      return button;
    };
    showButton_ = dropDown(ID_DROPDOWN_SHOW, "Show", {{ID_SHOW_ALL, "Show All"}, {ID_SHOW_ACTIVE, "Show Active"}});
    levelButton_ = dropDown(ID_DROPDOWN_LEVEL, "Level", {{ID_ONE_LEVEL, "1 Level"}, {ID_TWO_LEVELS, "2 Levels"}});
    sortButton_ = dropDown(ID_DROPDOWN_SORT, "Sort",
                           {{ID_SORT_BY_NAME, "Sort by Device Name"},
                            {ID_SORT_BY_IP, "Sort by Device IP"},
                            {ID_SORT_BY_NAME_IP, "Sort by Device Name(IP)"},
                            {ID_SORT_BY_IP_NAME, "Sort by Device IP(Name)"}});

    // An empty label that holds a place in the bar: the toolbar lays it out, and PlaceLights lays
    // both lights over its rectangle.
    lightLabel_ = new QLabel(dropBar_);
    lightLabel_->setObjectName(QString::number(ID_LIGHT_LABEL));
    lightLabel_->setFixedSize(16, 16);
    dropBar_->addWidget(lightLabel_);
    alarmLight_ = new CPictureEx(dropBar_);
    alarmLight_->setObjectName(QString::number(ID_ALARM_LIGHT));
    // The steady light is made only when the blinking one could be loaded, so steadyLight_ may
    // stay null and is tested wherever it is used.
    if (alarmLight_->Load(QStringLiteral(":/shell/gif217.gif"))) {
      alarmLight_->Play();
      steadyLight_ = new CPictureEx(dropBar_);
      steadyLight_->setObjectName(QString::number(ID_STEADY_LIGHT));
      if (steadyLight_->Load(QStringLiteral(":/shell/gif288.gif"))) steadyLight_->Play();
      steadyLight_->hide();
    }
    // Both lights stay hidden until the first ShowAlarmPicture.
    alarmLight_->hide();
    UpdateCaptions();
    UpdateChecks();
    return true;
  VK_CATCH_RETURN("CVkDeviceViewPane::CreatToolbar()", false)
}

// A second call returns E_FAIL and leaves the existing tree, with its items, as it is.
HRESULT CVkDeviceViewPane::CreateDeviceTree() {
  VK_TRY
    if (tree_) return E_FAIL;
    tree_ = new CVkDeviceTreeCtrl(this);
    tree_->setFrameShape(QFrame::StyledPanel);
    tree_->setFont(QApplication::font());
    tree_->SetImageList(ImageStrip238());
    tree_->SetOwner(this);
    return S_OK;
  VK_CATCH_RETURN("CVkDeviceViewPane::CreateDeviceTree()", E_FAIL)
}

void CVkDeviceViewPane::resizeEvent(QResizeEvent* e) {
  CVkPaneHolder::resizeEvent(e);
  const int width = e->size().width();
  const int height = e->size().height();
  int barHeight = 0;
  if (toolbar_ && dropBar_) {
    // One row when both bars fit, else the drop-downs wrap below the buttons.
    const QSize buttons = toolbar_->sizeHint();
    const QSize drops = dropBar_->sizeHint();
    // With bars 150 and 200 wide, a pane of 400 takes both in one row of the higher bar's height.
    // A pane of 300 stacks them, and the tree then starts below the sum of both heights.
    if (buttons.width() + drops.width() <= width) {
      barHeight = std::max(buttons.height(), drops.height());
      toolbar_->setGeometry(0, 0, buttons.width(), barHeight);
      dropBar_->setGeometry(buttons.width(), 0, width - buttons.width(), barHeight);
    } else {
      toolbar_->setGeometry(0, 0, width, buttons.height());
      dropBar_->setGeometry(0, buttons.height(), width, drops.height());
      barHeight = buttons.height() + drops.height();
    }
    toolbar_->update();
    dropBar_->update();
  }
  // Has to follow the layout of the bars, since the lights take their place from a label inside
  // the drop-down bar.
  PlaceLights();
  // A pane lower than its bars gives the tree height 0 instead of a negative one.
  if (tree_) tree_->setGeometry(0, barHeight, width, std::max(0, height - barHeight));
}

void CVkDeviceViewPane::PlaceLights() {
  if (!lightLabel_) return;
  const QRect r = lightLabel_->geometry();
  if (alarmLight_) alarmLight_->setGeometry(r);
  if (steadyLight_) steadyLight_->setGeometry(r);
  if (alarmLight_) alarmLight_->raise();
  if (steadyLight_) steadyLight_->raise();
}

QToolButton* CVkDeviceViewPane::GetDropDown(int id) const {
  switch (id) {
    case ID_DROPDOWN_SHOW:
      return showButton_;
    case ID_DROPDOWN_LEVEL:
      return levelButton_;
    case ID_DROPDOWN_SORT:
      return sortButton_;
    default:
      return nullptr;
  }
}

// Null for a command without a button or menu entry, such as ID_SHOW_INACTIVE, which OnCommand
// handles all the same.
QAction* CVkDeviceViewPane::GetAction(int id) const {
  auto it = actions_.find(id);
  return it == actions_.end() ? nullptr : it->second;
}

void CVkDeviceViewPane::UpdateCaptions() {
  if (showButton_) showButton_->setText(DisplayCaption(Ws().GetTreeDisplay()));
  if (levelButton_) levelButton_->setText(LevelCaption(Ws().GetTreeLevel()));
  if (sortButton_) sortButton_->setText(SortCaption(Ws().GetTreeSortType()));
}

// Qt flips a checkable action by itself on a click, so choosing the sort key already in use would
// clear its mark. The marks are therefore set again from the stored state after each handled
// command. setChecked doesn't emit triggered, so no command runs from here.
void CVkDeviceViewPane::UpdateChecks() {
  const int display = Ws().GetTreeDisplay();
  const int level = Ws().GetTreeLevel();
  const int key = Ws().GetTreeSortType();
  const std::pair<int, bool> checks[] = {
      {ID_BATCH_CONFIG, batchConfig_}, {ID_SHOW_ALL, display == 0},    {ID_SHOW_ACTIVE, display == 1},
      {ID_ONE_LEVEL, level == 0},      {ID_TWO_LEVELS, level == 1},    {ID_SORT_BY_NAME, key == 1},
      {ID_SORT_BY_IP, key == 0},       {ID_SORT_BY_NAME_IP, key == 2}, {ID_SORT_BY_IP_NAME, key == 3},
  };
  for (const auto& [id, on] : checks)
    if (QAction* a = GetAction(id)) a->setChecked(on);
}

// --- commands ----------------------------------------------------------------------------

bool CVkDeviceViewPane::OnCommand(int id) {
  // False for an unknown id, which HandleMessage turns into E_FAIL. Captions and marks are brought
  // up to date after each handled command, also when its handler refused, as OnBatchConfig may.
  VK_TRY
    switch (id) {
      case ID_SHOW_ALL_BUTTON:
      case ID_SHOW_ALL:
        OnDisplayCommand(0);
        break;
      case ID_SHOW_ACTIVE:
        OnDisplayCommand(1);
        break;
      case ID_SHOW_INACTIVE:
        OnDisplayCommand(2);
        break;
      case ID_ONE_LEVEL:
        OnLevelCommand(0);
        break;
      case ID_TWO_LEVELS:
        OnLevelCommand(1);
        break;
      case ID_SORT_BY_NAME:
        OnSortCommand(1);
        break;
      case ID_SORT_BY_IP:
        OnSortCommand(0);
        break;
      case ID_SORT_BY_NAME_IP:
        OnSortCommand(2);
        break;
      case ID_SORT_BY_IP_NAME:
        OnSortCommand(3);
        break;
      case ID_REFRESH:
        OnRefresh();
        break;
      case ID_BATCH_CONFIG:
        OnBatchConfig();
        break;
      case ID_LOCATE_DEVICE:
        OnLocateDevice();
        break;
      case ID_OFFLINE_CONFIG:
        OnOfflineConfig();
        break;
      default:
        return false;
    }
    UpdateCaptions();
    UpdateChecks();
    return true;
  VK_CATCH_RETURN("CVkDeviceViewPane::OnCommand()", false)
}

void CVkDeviceViewPane::SaveSystemSetting() {
  if (tree_) tree_->OnSaveSystemSetting();
}

void CVkDeviceViewPane::RestoreSystemSetting() {
  if (tree_) tree_->OnResotreSystemSetting();
}

void CVkDeviceViewPane::OnDisplayCommand(int display) {
  Ws().SetTreeDisplay(display);
  // The tree is built from the workspace's settings, so the new value has to be stored before this
  // call.
  ReloadDeviceTree();
  if (display == 0 && tree_ && tree_->GetRootItem()) tree_->GetRootItem()->setExpanded(true);
}

void CVkDeviceViewPane::OnLevelCommand(int level) {
  Ws().SetTreeLevel(level);
  ReloadDeviceTree();
}

void CVkDeviceViewPane::OnSortCommand(int key) {
  CVkWorkSpace& ws = Ws();
  if (key == ws.GetTreeSortType()) {
    const int order = ws.GetTreeSortOrder();
    // Choosing the current key again turns the order: 0 becomes 1 and 1 becomes 0, while any other
    // value becomes 2. The items stay and are just put in a new order.
    ws.SetTreeSortOrder(order == 0 ? 1 : (order == 1 ? 0 : 2));
    SortAllTreeItem();
    return;
  }
  ws.SetSortTreeType(key);
  if (hooks_.freshDeviceTitle) hooks_.freshDeviceTitle();
  // While this is set, InsertDeviceItem passes reopen 0, so devices that are open aren't
  // double-clicked once more as their items are made again. It must be cleared afterwards, or
  // devices found later wouldn't reopen.
  rebuilding_ = 1;
  ReloadDeviceTree();
  rebuilding_ = 0;
}

void CVkDeviceViewPane::OnRefresh() {
  // Prepares each discovery for a full run, waits a second and then starts them all; the flags
  // have to be set before the start. A discovery that is absent or of another class is passed
  // over. Without the wait hook the sleep blocks the calling thread.
  VK_TRY
    CVkDBHarnwell::GetInstance()->ResetAllIPConflictStatus();
    VkDiscovery::CVkDiscoveryManager* discovery =
        hooks_.discovery ? hooks_.discovery : VkDiscovery::CVkDiscoveryManager::GetInstance();
    if (VkDiscovery::CVkDiscoveryP2Ethernet* p2 = discovery->GetP2EthernetDiscovery()) p2->SetFullDiscovery(1);
    if (auto* multicast = dynamic_cast<VkDiscovery::CVkDiscoveryWenPEthernet*>(discovery->GetWenPEthernetDiscovery()))
      multicast->SetResetFlag();
    if (auto* broadcast = dynamic_cast<VkDiscovery::CVkDiscoveryP2Ethernet*>(discovery->GetWenPBroadcastDiscovery()))
      broadcast->SetFullDiscovery(1);
    const std::chrono::milliseconds pause(1000);
    if (hooks_.wait) {
      hooks_.wait(pause);
    } else {
      std::this_thread::sleep_for(pause);
    }
    discovery->StartAllDiscovery();
  VK_CATCH_VOID("CVkDeviceViewPane::OnRefresh()")
}

void CVkDeviceViewPane::OnLocateDevice() {
  if (hooks_.locateDevice) hooks_.locateDevice();
}

void CVkDeviceViewPane::OnOfflineConfig() {
  // The hook's window goes first; without one the workspace's main frame gets the command.
  const platform::HWND main = hooks_.mainWindow ? hooks_.mainWindow : Ws().GetMainFrame();
  platform::SendMessage(main, vkmsg::WM_COMMAND, ID_MAIN_OFFLINE_CONFIGURATION);
}

void CVkDeviceViewPane::BatchMessage(const std::string& text) { vkui::MessageBox(this, QString::fromStdString(text)); }

// Switches the mode off when it is on. Otherwise it checks the selection in two rounds, first the
// first device and the number of devices, then each device against the first. Nothing changes
// until all checks have passed, so a refusal leaves selection and mode as they were.
void CVkDeviceViewPane::OnBatchConfig() {
  VK_TRY
    if (batchConfig_) {
      ClearBatchConfig();
      return;
    }
    HTREEITEM first = tree_->GetFirstSelectedItem();
    const CVkDeviceTreeData* firstData = tree_->GetVkItemData(first);
    if (!first || !firstData || !firstData->device) {
      BatchMessage("Please select the devices to be configured.");
      return;
    }
    const CVkDevicePtr firstDevice = firstData->device;
    const std::string firstText = CVkDeviceTreeCtrl::GetItemText(first);
    if (!firstDevice->IsActive()) {
      BatchMessage("The device \"" + firstText + "\" is inactive. Batch configuration failed.");
      return;
    }
    if (!UIInterfaces().For(firstDevice)->IsBatchConfigSupported()) {
      BatchMessage("The device \"" + firstText + "\" is not supported for batch configuration.");
      return;
    }
    // One device is not enough: the mode sends a value to all selected devices, so it needs at
    // least a second one.
    if (!tree_->GetNextSelectedItem(first)) {
      BatchMessage(
          "Please select more than one device of same type \nand software version to start batch configuration.");
      return;
    }
    // The loop begins with the first device again, which then is compared with itself. From the
    // second on, device type and BDX type must equal the first's, and the UI interface must accept
    // the model.
    for (HTREEITEM item = first; item; item = tree_->GetNextSelectedItem(item)) {
      const CVkDeviceTreeData* data = tree_->GetVkItemData(item);
      const std::string text = CVkDeviceTreeCtrl::GetItemText(item);
      const std::string wrongType = "The device \"" + text + "\" has wrong device type. Batch configuration failed.";
      if (!data || !data->device) {
        BatchMessage(wrongType);
        return;
      }
      const CVkDevicePtr& device = data->device;
      if (!device->IsActive()) {
        BatchMessage("The device \"" + text + "\" is inactive. Batch configuration failed.");
        return;
      }
      if (!UIInterfaces().For(device)->IsBatchConfigSupported()) {
        BatchMessage(wrongType);
        return;
      }
      if (device->GetDeviceType() != firstDevice->GetDeviceType() ||
          device->GetBDXType() != firstDevice->GetBDXType()) {
        BatchMessage("The device \"" + text + "\" has different device type or version from \"" + firstText +
                     "\"!\nPlease select devices of same type and software version numbers.");
        return;
      }
      if (!UIInterfaces().ForBatchOf(firstDevice, device).Call(&CVkDeviceUIInterface::IsSameBatchConfigModel, device)) {
        BatchMessage("The device \"" + text + "\" has different device type or model from \"" + firstText + "\".");
        return;
      }
    }
    // Done before the flag is set: a selection change during the double click reaches
    // OnTreeSelChanged, whose ClearBatchConfig would switch a mode already on straight off again.
    tree_->DblClick(first, 1);
    batchConfig_ = true;
    if (QAction* a = GetAction(ID_BATCH_CONFIG)) {
      a->setToolTip("Stop batch configure");
      // Image 3 of the strip, from x = 48, stands for the running mode; ClearBatchConfig puts
      // image 2 back.
      a->setIcon(QIcon(QPixmap(":/shell/toolbar800.png").copy(3 * 16, 0, 16, 16)));
    }
  VK_CATCH_VOID("CVkDeviceViewPane::OnBatchConfig()")
}

// Called on each selection change too, so it returns at once when the mode is off.
void CVkDeviceViewPane::ClearBatchConfig() {
  VK_TRY
    if (!batchConfig_) return;
    batchConfig_ = false;
    if (QAction* a = GetAction(ID_BATCH_CONFIG)) {
      a->setToolTip("Batch configure");
      a->setIcon(QIcon(QPixmap(":/shell/toolbar800.png").copy(2 * 16, 0, 16, 16)));
      // A selection change doesn't pass through OnCommand and its UpdateChecks, so the mark is
      // cleared here.
      a->setChecked(false);
    }
  VK_CATCH_VOID("CVkDeviceViewPane::ClearBatchConfig()")
}

// --- the tree as a whole ----------------------------------------------------------------------

void CVkDeviceViewPane::ReloadDeviceTree() {
  VK_TRY
    // A copy taken under the registry's lock: discovery may append meanwhile.
    const CVkDeviceList list = CVkDBHarnwell::GetInstance()->GetDeviceList();
    // Qt keeps override cursors on a stack, so this call needs the matching restore below, or the
    // wait cursor would stay.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ShowDeviceList(list);
    QApplication::restoreOverrideCursor();
  VK_CATCH_VOID("CVkDeviceViewPane::ReloadDeviceTree()")
}

void CVkDeviceViewPane::ShowDeviceList(const CVkDeviceList& list) {
  VK_TRY
    if (!tree_) return;
    // The caret's device is found again in the new tree, so that the
    // properties pane and its edits go on through the device's new item.
    const CVkDevicePtr caret = CaretDevice();
    tree_->DeleteAllItems();
    for (const CVkDevicePtr& device : list) {
      if (!device || device->IsDeleted()) continue;
      InsertDeviceItem(device);
      ExpandAllTreeItem();
    }
    // A device listed before the one it is shown under.
    PlaceShownDevices();
    // The device may have no item now, for example an inactive one after a change to Show Active.
    // The pane then shows no properties instead of those of a device that can't be seen.
    if (HTREEITEM again = caret ? FindItem(caret) : nullptr) {
      tree_->SelectItem(again);
      tree_->scrollToItem(again);
    } else {
      ShowNoProperties();
    }
  VK_CATCH_VOID("CVkDeviceViewPane::ShowDeviceList()")
}

void CVkDeviceViewPane::SelectRootItem() {
  if (tree_ && tree_->GetRootItem()) tree_->SelectItem(tree_->GetRootItem());
}

CVkDeviceViewPane::HTREEITEM CVkDeviceViewPane::FindItem(const CVkDevicePtr& device) const {
  return tree_ ? tree_->FindItem(device, CVkDeviceTreeCtrl::TVI_ROOT, 0) : nullptr;
}

// --- grouping and sort order ------------------------------------------------------------------

bool CVkDeviceViewPane::IsInsertable(const CVkDevicePtr& device) {
  VK_TRY
    const int level = Ws().GetTreeLevel();
    // A device the interface keeps from a type item of its own at two levels
    // (a card frame) keeps the item it has at one level, so that a level
    // change hides neither it, its group nor its children.
    const DeviceUI ui = UIInterfaces().For(device);
    if (!ui.Call(&CVkDeviceUIInterface::IsInsertable, level) &&
        !(level == 1 && ui.Call(&CVkDeviceUIInterface::IsInsertable, 0)))
      return false;
    // Even a device its interface accepts can be refused here: display 1 keeps inactive devices
    // out, display 2 active ones.
    return VkDeviceTree::IsShownByDisplay(Ws().GetTreeDisplay(), device->IsActive());
  VK_CATCH_RETURN("CVkDeviceViewPane::IsInsertable()", false)
}

CVkDeviceViewPane::HTREEITEM CVkDeviceViewPane::GetRootDirItem(const CVkDevicePtr& device) {
  VK_TRY
    if (!device) return nullptr;
    // The group must match by key and by the name test of the device, so of several groups with
    // one key the fitting one is found. InsertParentItem looks by key alone.
    return FindItemByKey(
        device, nullptr,
        UIInterfaces().For(device).Call(&CVkDeviceUIInterface::GetParentItemKey, Ws().GetTreeLevel(), false), true,
        false);
  VK_CATCH_RETURN("CVkDeviceViewPane::GetRootDirItem()", nullptr)
}

// Depth first, and the first hit wins. With a start item its whole subtree is searched, whatever
// recursive says; without one the top-level items are searched, and their subtrees just when
// recursive is set. Unless keyOnly is set, a null device matches nothing.
CVkDeviceViewPane::HTREEITEM CVkDeviceViewPane::FindItemByKey(const CVkDevicePtr& device, HTREEITEM start, uint32_t key,
                                                              bool recursive, bool keyOnly) {
  VK_TRY
    auto matches = [&](HTREEITEM item) {
      const CVkDeviceTreeData* data = tree_->GetVkItemData(item);
      if (!data || static_cast<uint32_t>(data->key) != key) return false;
      return keyOnly || (device && device->IsMatchedRootItemName(CVkDeviceTreeCtrl::GetItemText(item)));
    };
    std::function<HTREEITEM(HTREEITEM)> search = [&](HTREEITEM item) -> HTREEITEM {
      if (matches(item)) return item;
      for (int i = 0; i < item->childCount(); ++i)
        if (HTREEITEM hit = search(item->child(i))) return hit;
      return nullptr;
    };
    if (start) return search(start);
    for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
      HTREEITEM top = tree_->topLevelItem(i);
      if (matches(top)) return top;
      if (recursive)
        for (int c = 0; c < top->childCount(); ++c)
          if (HTREEITEM hit = search(top->child(c))) return hit;
    }
    return nullptr;
  VK_CATCH_RETURN("CVkDeviceViewPane::FindItemByKey()", nullptr)
}

// Tries the device it is to be shown under, then its group or type item when it has no parent, and
// else the parent's item or the type item. Null tells the caller that there is no such item yet,
// and InsertParentItem may then make one.
CVkDeviceViewPane::HTREEITEM CVkDeviceViewPane::FindParentDeviceItem(const CVkDevicePtr& device) {
  VK_TRY
    if (!device) return nullptr;
    if (const CVkDevicePtr owner = device->GetShowParentDevice(); owner && owner != device)
      if (HTREEITEM item = FindItem(owner)) return item;
    const int level = Ws().GetTreeLevel();
    const CVkDevicePtr parent = device->GetParent();
    if (!parent) {
      if (level == 0) return GetRootDirItem(device);
      if (level == 1) {
        // At two levels a device without a parent belongs under the item of its type. When the
        // interface names no type, the group itself takes it.
        const std::string type = UIInterfaces().For(device).Call(&CVkDeviceUIInterface::GetDeviceTypeInfo);
        return type.empty() ? GetRootDirItem(device) : FindTypeItem(tree_->GetRootItem(), type);
      }
      return nullptr;
    }
    if (level == 0) return FindItem(parent);
    if (level == 1) {
      const std::string type = UIInterfaces().For(device).Call(&CVkDeviceUIInterface::GetDeviceTypeInfo);
      HTREEITEM start = FindItem(parent);
      // The parent may have no item, as when the display setting hides it. The type item is then
      // searched from the root.
      if (!start) return FindTypeItem(tree_->GetRootItem(), type);
      // Cards of one type share one type item, wherever their frames are.
      HTREEITEM item = FindTypeItem(start, type);
      return item ? item : FindTypeItem(tree_->GetRootItem(), type);
    }
    return nullptr;
  VK_CATCH_RETURN("CVkDeviceViewPane::FindParentDeviceItem()", nullptr)
}

CVkDeviceViewPane::HTREEITEM CVkDeviceViewPane::FindTypeItem(HTREEITEM start, const std::string& text) {
  VK_TRY
    if (!start || text.empty() || !tree_) return nullptr;
    const QString wanted = QString::fromStdString(text);
    // Case folding keeps the length: most items are passed over without a copy.
    // The item, its subtree, then its later siblings and theirs.
    std::function<HTREEITEM(HTREEITEM, int)> search = [&](HTREEITEM parent, int from) -> HTREEITEM {
      const int count = parent ? parent->childCount() : tree_->topLevelItemCount();
      for (int i = from; i < count; ++i) {
        HTREEITEM item = parent ? parent->child(i) : tree_->topLevelItem(i);
        const QString shown = item->text(0);
        if (shown.size() == wanted.size() && platform::EqualsNoCase(shown.toStdString(), text)) return item;
        if (item->childCount())
          if (HTREEITEM hit = search(item, 0)) return hit;
      }
      return nullptr;
    };
    // The search starts at the start item's own place among its siblings. If it is the third
    // child, the search begins at index 2, and the two children before it are never looked at.
    HTREEITEM parent = start->parent();
    return search(parent, parent ? parent->indexOfChild(start) : tree_->indexOfTopLevelItem(start));
  VK_CATCH_RETURN("CVkDeviceViewPane::FindTypeItem()", nullptr)
}

// Gives the last top-level item whose stored text sorts before the new one: with "A" and "C"
// shown, "B" goes after "A". The loop runs to the end, so the items needn't be sorted. TVI_FIRST
// means that none sorts before it. The comparison depends on case.
CVkDeviceViewPane::HTREEITEM CVkDeviceViewPane::FindRootInsertPosition(const std::string& text) {
  VK_TRY
    HTREEITEM position = CVkDeviceTreeCtrl::TVI_FIRST;
    for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
      HTREEITEM top = tree_->topLevelItem(i);
      const CVkDeviceTreeData* data = tree_->GetVkItemData(top);
      if (data && data->text < text) position = top;
    }
    return position;
  VK_CATCH_RETURN("CVkDeviceViewPane::FindRootInsertPosition()", CVkDeviceTreeCtrl::TVI_FIRST)
}

// Null means that the caller must not insert: the device isn't insertable, has an item already, or
// its interface gives it no place here. Otherwise the result is the sibling to insert after, or
// TVI_FIRST.
CVkDeviceViewPane::HTREEITEM CVkDeviceViewPane::FindItemToInsertAfter(HTREEITEM parent, const CVkDevicePtr& device) {
  VK_TRY
    if (!parent || !device || !tree_ || !IsInsertable(device)) return nullptr;
    if (HTREEITEM existing = tree_->FindItemByGUID(device, CVkDeviceTreeCtrl::TVI_ROOT)) {
      // An item with the same GUID is replaced, not doubled. ModifyDeviceItem does the insertion
      // itself, which is why null is returned here and the caller has to look the item up again.
      const CVkDeviceTreeData* data = tree_->GetVkItemData(existing);
      if (data && data->device) ModifyDeviceItem(data->device, device);
      return nullptr;
    }
    CVkWorkSpace& ws = Ws();
    HTREEITEM position = CVkDeviceTreeCtrl::TVI_FIRST;
    for (int i = 0; i < parent->childCount(); ++i) {
      HTREEITEM child = parent->child(i);
      const CVkDeviceTreeData* data = tree_->GetVkItemData(child);
      if (!data || !data->device) continue;
      // Each child's interface compares that child with the new device, and a positive answer
      // means the child belongs after it. Answers of -1, 0 and 1 for three children give the
      // second child, so the new device follows its equals. Children without a device are skipped.
      const int r = UIInterfaces()
                        .For(data->device)
                        .Call(&CVkDeviceUIInterface::CompareTreeDevItem, device, ws.GetTreeLevel(),
                              ws.GetTreeSortType(), ws.GetTreeSortOrder());
      if (r == kNoPosition) return nullptr;
      if (r > 0) break;
      position = child;
    }
    return position;
  VK_CATCH_RETURN("CVkDeviceViewPane::FindItemToInsertAfter()", nullptr)
}

// For type items, compared without regard to case. At order 0, with "Amp", "Mux" and "Tx" shown,
// "Router" stops at "Tx" and goes after "Mux". At order 1 the test is turned round, and any other
// order puts the item last.
CVkDeviceViewPane::HTREEITEM CVkDeviceViewPane::FindItemToInsertAfter(HTREEITEM parent, const std::string& text) {
  VK_TRY
    if (!parent || text.empty() || !tree_) return nullptr;
    const int order = Ws().GetTreeSortOrder();
    if (order != 0 && order != 1) return CVkDeviceTreeCtrl::TVI_LAST;
    HTREEITEM position = CVkDeviceTreeCtrl::TVI_FIRST;
    for (int i = 0; i < parent->childCount(); ++i) {
      HTREEITEM child = parent->child(i);
      const int c = ::strcasecmp(CVkDeviceTreeCtrl::GetItemText(child).c_str(), text.c_str());
      if (order == 0 ? c >= 0 : c <= 0) break;
      position = child;
    }
    return position;
  VK_CATCH_RETURN("CVkDeviceViewPane::FindItemToInsertAfter()", nullptr)
}

// Finds the device's group or makes it, and at two levels adds an item for the device's type below
// it. The result is the item the device goes under, or null when the interface has no name for the
// group.
CVkDeviceViewPane::HTREEITEM CVkDeviceViewPane::InsertParentItem(const CVkDevicePtr& device) {
  VK_TRY
    if (!device) return nullptr;
    const int level = Ws().GetTreeLevel();
    const DeviceUI ui = UIInterfaces().For(device);
    const uint32_t key = ui.Call(&CVkDeviceUIInterface::GetParentItemKey, level, true);
    HTREEITEM group = FindItemByKey(device, nullptr, key, true, true);
    if (!group) {
      const std::string name = ui->GetParentItemName();
      if (name.empty()) return nullptr;
      group = tree_->InsertItem(name, nullptr, FindRootInsertPosition(name));
      CVkDeviceTreeData data;
      // Text and key both have to be stored: FindRootInsertPosition reads the text, and
      // FindItemByKey finds the group by its key. The device stays null, which marks the item as a
      // group.
      data.text = name;
      data.key = static_cast<int32_t>(key);
      tree_->SetVkItemData(group, data);
      const int image = ui->GetParentItemImage();
      tree_->SetItemImage(group, image, image);
    }
    if (level == 1 && ui.Call(&CVkDeviceUIInterface::IsInsertable, 1) && FindItemToInsertAfter(group, device)) {
      // Reached just when the device would get a place under the group. Without that test a
      // refused device would leave an empty type item behind.
      const std::string type = ui.Call(&CVkDeviceUIInterface::GetDeviceTypeInfo);
      if (!type.empty()) {
        HTREEITEM item = tree_->InsertItem(type, group, FindItemToInsertAfter(group, type));
        CVkDeviceTreeData data;
        data.text = type;
        // 80 lies outside the range of the first-level keys, so IsGroupKey is false for a type
        // item.
        data.key = VkDeviceTree::kTypeGroupKey;
        tree_->SetVkItemData(item, data);
        const int image =
            device->GetDeviceType() == DeviceType::HAPalvey ? 8 : ui.Call(&CVkDeviceUIInterface::GetItemImage);
        tree_->SetItemImage(item, image, image);
        return item;
      }
    }
    return group;
  VK_CATCH_RETURN("CVkDeviceViewPane::InsertParentItem()", nullptr)
}

// A device that is already shown gives S_OK and changes nothing. Otherwise the parent is found or,
// for an insertable device, made, and the other overload does the insertion.
HRESULT CVkDeviceViewPane::InsertDeviceItem(const CVkDevicePtr& device) {
  VK_TRY
    if (!device) return E_FAIL;
    if (FindItem(device)) return S_OK;
    HTREEITEM parent = FindParentDeviceItem(device);
    const bool newGroup = !parent && IsInsertable(device);
    if (newGroup) parent = InsertParentItem(device);
    const HRESULT result = InsertDeviceItem(parent, device);
    // A group made for a device found now opens, as the groups of a rebuilt tree do.
    if (newGroup && parent) ExpandRootItem(parent);
    return result;
  VK_CATCH_RETURN("CVkDeviceViewPane::InsertDeviceItem()", E_FAIL)
}

HRESULT CVkDeviceViewPane::InsertDeviceItem(HTREEITEM parent, const CVkDevicePtr& device) {
  VK_TRY
    if (!device || !IsInsertable(device)) return E_FAIL;
    // Under another device's item it goes after that device's own children.
    const bool shownUnder = tree_->IsShownUnder(parent, device);
    HTREEITEM after = shownUnder ? CVkDeviceTreeCtrl::TVI_LAST : FindItemToInsertAfter(parent, device);
    // This also ends the call when FindItemToInsertAfter has just replaced an item with the same
    // GUID; the device then has its item already.
    if (!after) return E_FAIL;
    // Remembered because the item goes when the other device's item does; PlaceShownDevices can
    // then give the device one again.
    if (shownUnder) shownUnder_.push_back(device);
    const DeviceUI ui = UIInterfaces().For(device);
    const std::string text = ui.Call(&CVkDeviceUIInterface::GetDeviceShowName);
    HTREEITEM item = tree_->InsertItem(text, parent, after);
    CVkDeviceTreeData data;
    data.opened = device->IsOpened() ? 1 : 0;
    data.text = text;
    data.key = static_cast<int32_t>(ui->GetDeviceItemKey());
    data.device = device;
    tree_->SetVkItemData(item, data);
    // Comes after SetVkItemData, since SetDeviceItemState looks the item up by its device. During
    // a rebuild open devices aren't opened once more.
    SetDeviceItemState(device, rebuilding_ ? 0 : 1);
    HRESULT result = S_OK;
    if (ui->NeedInsertChildItems()) {
      CVkDeviceList children;
      device->GetChildren(children);
      for (const CVkDevicePtr& child : children) {
        // A child doesn't simply go under this item: its parent is worked out anew, and at two
        // levels that may be a type item elsewhere in the tree. The call recurses, so the
        // children's own children follow.
        HTREEITEM childParent = FindParentDeviceItem(child);
        if (!childParent && IsInsertable(child)) childParent = InsertParentItem(child);
        result = InsertDeviceItem(childParent, child);
      }
    }
    return result;
  VK_CATCH_RETURN("CVkDeviceViewPane::InsertDeviceItem()", E_FAIL)
}

HRESULT CVkDeviceViewPane::RemoveDeviceItem(const CVkDevicePtr& device) {
  VK_TRY
    HTREEITEM item = FindItem(device);
    if (!item) return E_FAIL;
    return tree_->RemoveItem(item, 0);
  VK_CATCH_RETURN("CVkDeviceViewPane::RemoveDeviceItem()", E_FAIL)
}

// The old item is removed and a new one inserted instead of changing it in place, so the new
// device gets the parent and position that fit it. It is inserted even if the old device had no
// item.
HRESULT CVkDeviceViewPane::ModifyDeviceItem(const CVkDevicePtr& oldDevice, const CVkDevicePtr& newDevice) {
  VK_TRY
    if (FindItem(oldDevice)) RemoveDeviceItem(oldDevice);
    return InsertDeviceItem(newDevice);
  VK_CATCH_RETURN("CVkDeviceViewPane::ModifyDeviceItem()", E_FAIL)
}

HRESULT CVkDeviceViewPane::RemoveBoardDeviceItem(const CVkDevicePtr& device) {
  VK_TRY
    HTREEITEM item = FindItem(device);
    HTREEITEM parent = CVkDeviceTreeCtrl::GetParentItem(item);
    if (!item || !parent) return E_FAIL;
    // The parent was read before this call, as the item can't be asked for it afterwards. A parent
    // left without children goes as well.
    tree_->RemoveItem(item, 0);
    if (parent->childCount() == 0) tree_->DeleteItem(parent);
    return S_OK;
  VK_CATCH_RETURN("CVkDeviceViewPane::RemoveBoardDeviceItem()", E_FAIL)
}

void CVkDeviceViewPane::RemoveEmptyItemDir() {
  VK_TRY
    for (int i = tree_->topLevelItemCount() - 1; i >= 0; --i) {
      // Going from the last item to the first, a delete doesn't shift the indexes still to come.
      // Device items without children have no group key and stay.
      HTREEITEM top = tree_->topLevelItem(i);
      const CVkDeviceTreeData* data = tree_->GetVkItemData(top);
      if (data && IsGroupKey(data->key) && top->childCount() == 0) tree_->DeleteItem(top);
    }
  VK_CATCH_VOID("CVkDeviceViewPane::RemoveEmptyItemDir()")
}

// Puts devices under the device they are to be shown under, or back to their normal place when
// they have none. It runs after a full build, because a device listed before its owner couldn't
// find the owner's item when it was inserted.
void CVkDeviceViewPane::PlaceShownDevices() {
  VK_TRY
    if (!tree_) return;
    // The devices are gathered first and moved afterwards, since a move changes the very child
    // lists the walk goes through.
    std::vector<CVkDevicePtr> moving;
    std::function<void(HTREEITEM)> walk = [&](HTREEITEM item) {
      const CVkDeviceTreeData* data = tree_->GetVkItemData(item);
      if (data && data->device) {
        const CVkDevicePtr owner = data->device->GetShowParentDevice();
        const CVkDeviceTreeData* above = item->parent() ? tree_->GetVkItemData(item->parent()) : nullptr;
        const CVkDevicePtr under = above ? above->device : nullptr;
        // When the owner has an item, the device must sit directly under it. When it has no owner,
        // or the owner isn't shown, it is misplaced if it still sits under another device as a
        // shown one.
        const bool misplaced =
            owner && FindItem(owner) ? under != owner : tree_->IsShownUnder(item->parent(), data->device);
        if (misplaced) {
          // The subtree isn't walked further, as it goes with the item and InsertDeviceItem builds
          // it again.
          moving.push_back(data->device);
          return;
        }
      }
      for (int i = 0; i < item->childCount(); ++i) walk(item->child(i));
    };
    for (int i = 0; i < tree_->topLevelItemCount(); ++i) walk(tree_->topLevelItem(i));
    for (const CVkDevicePtr& device : moving) {
      // Looked up again, because the move of an earlier device may have taken this item with it.
      HTREEITEM item = FindItem(device);
      HTREEITEM above = item ? item->parent() : nullptr;
      // Noted before the removal, which loses the current item, so that the new item can be
      // selected in its place.
      const bool selected = item && tree_->currentItem() == item;
      if (item) tree_->RemoveItem(item, 0);
      tree_->PruneEmptyGroups(above);
      InsertDeviceItem(device);
      if (HTREEITEM again = FindItem(device)) {
        if (again->parent()) again->parent()->setExpanded(true);
        if (selected) tree_->SelectItem(again);
      }
    }
    // A device whose item went with the item it was shown under gets one again.
    std::vector<std::weak_ptr<CVkDevice>> kept;
    for (const std::weak_ptr<CVkDevice>& weak : shownUnder_) {
      const CVkDevicePtr device = weak.lock();
      if (!device || device->IsDeleted()) continue;
      // A device is recorded each time it is inserted under another, so it may stand in the list
      // more than once; one entry is enough.
      if (std::any_of(kept.begin(), kept.end(), [&](const auto& k) { return k.lock() == device; })) continue;
      if (!FindItem(device) && IsInsertable(device)) InsertDeviceItem(device);
      if (HTREEITEM item = FindItem(device); item && tree_->IsShownUnder(item->parent(), device))
        kept.push_back(device);
    }
    shownUnder_.swap(kept);
  VK_CATCH_VOID("CVkDeviceViewPane::PlaceShownDevices()")
}

// Brings the item's look up to date and then does the same for the device's children, even when
// the device has no item of its own. With reopen set, an open device is double-clicked again.
void CVkDeviceViewPane::SetDeviceItemState(const CVkDevicePtr& device, int reopen) {
  VK_TRY
    if (!device) return;
    if (HTREEITEM item = FindItem(device)) {
      const bool expanded = item->isExpanded();
      SetItemBoldAndCut(item, device);
      SetItemColorAndImage(item, device);
      SetItemText(item, device);
      if (expanded) item->setExpanded(true);
      bool present = true;
      // Under Show Active a device that went inactive loses its item, and groups left empty go
      // with it. The parent is read before the removal, as the item can't be used after it.
      if (Ws().GetTreeDisplay() == 1 && !device->IsActive()) {
        HTREEITEM parent = item->parent();
        tree_->RemoveItem(item, 0);
        present = false;
        if (Ws().GetTreeLevel() == 1) tree_->PruneEmptyGroups(parent);
        RemoveEmptyItemDir();
      }
      // present guards the pointer: after the removal above, item must not be touched.
      if (reopen && present && device->IsOpened()) DbClickTreeItem(item);
    }
    CVkDeviceList children;
    device->GetChildren(children);
    for (const CVkDevicePtr& child : children) SetDeviceItemState(child, reopen);
  VK_CATCH_VOID("CVkDeviceViewPane::SetDeviceItemState()")
}

// Sets image 4 on the item and all below it. mask names the bits to change and state their new
// values: with just TVIS_BOLD in mask, the cut state stays as it was.
void CVkDeviceViewPane::SetDeviceItemState(HTREEITEM item, unsigned state, unsigned mask) {
  VK_TRY
    if (!item) return;
    tree_->SetItemImage(item, 4, 4);
    if (mask & CTreeCtrlEx::TVIS_BOLD) tree_->SetItemBold(item, (state & CTreeCtrlEx::TVIS_BOLD) != 0);
    if (mask & CVkTreeCtrl::TVIS_CUT) tree_->SetItemCut(item, (state & CVkTreeCtrl::TVIS_CUT) != 0);
    for (int i = 0; i < item->childCount(); ++i) SetDeviceItemState(item->child(i), state, mask);
  VK_CATCH_VOID("CVkDeviceViewPane::SetDeviceItemState()")
}

void CVkDeviceViewPane::RefreshAllDeviceItemState() {
  VK_TRY
    rebuilding_ = 1;
    for (const CVkDevicePtr& device : CVkDBHarnwell::GetInstance()->GetDeviceList())
      if (device && !device->IsDeleted()) SetDeviceItemState(device, 0);
    rebuilding_ = 0;
  VK_CATCH_VOID("CVkDeviceViewPane::RefreshAllDeviceItemState()")
}

void CVkDeviceViewPane::SetItemBoldAndCut(HTREEITEM item, const CVkDevicePtr& device) {
  VK_TRY
    if (!device || !item) return;
    // Cleared first, so that an item whose device changed between active and inactive doesn't end
    // up both bold and cut.
    tree_->ClearItemState(item);
    if (device->IsActive()) {
      tree_->SetItemBold(item, true);
      if (UIInterfaces().For(device)->NeedBoldItem()) {
        // Some interfaces want the parent bold with the device. An inactive device leaves the
        // parent's state alone.
        if (HTREEITEM parent = item->parent()) {
          tree_->ClearItemState(parent);
          tree_->SetItemBold(parent, true);
        }
      }
    } else {
      tree_->SetItemCut(item, true);
    }
  VK_CATCH_VOID("CVkDeviceViewPane::SetItemBoldAndCut()")
}

void CVkDeviceViewPane::SetItemColorAndImage(HTREEITEM item, const CVkDevicePtr& device) {
  VK_TRY
    if (!device || !item) return;
    const VkDeviceTree::ItemLook look = VkDeviceTree::LookOf(*device, Ws().GetShowAlarmedDeviceInRed() != 0);
    tree_->SetItemColor(item, look.color);
    const DeviceUI ui = UIInterfaces().For(device);
    const int image = look.alarmed ? ui.Call(&CVkDeviceUIInterface::GetItemSelectedImage)
                                   : ui.Call(&CVkDeviceUIInterface::GetItemImage);
    // The same image is passed for both states, so being selected doesn't change it; an alarm
    // does.
    tree_->SetItemImage(item, image, image);
  VK_CATCH_VOID("CVkDeviceViewPane::SetItemColorAndImage()")
}

void CVkDeviceViewPane::SetItemText(HTREEITEM item, const CVkDevicePtr& device) {
  VK_TRY
    if (!device || !item) return;
    const std::string text = UIInterfaces().For(device).Call(&CVkDeviceUIInterface::GetDeviceShowName);
    CVkDeviceTreeCtrl::SetItemText(item, text);
  VK_CATCH_VOID("CVkDeviceViewPane::SetItemText()")
}

void CVkDeviceViewPane::ExpandRootItem(HTREEITEM item) {
  if (!item) return;
  while (item->parent()) item = item->parent();
  item->setExpanded(true);
}

void CVkDeviceViewPane::ExpandAllTreeItem() {
  for (int i = 0; i < tree_->topLevelItemCount(); ++i) tree_->topLevelItem(i)->setExpanded(true);
}

// The key comes from the workspace and the order from the tree. Without a tree the answer is 0,
// which leaves the items where they are.
int CVkDeviceViewPane::VkDeviceTreeCompareProc(const CVkDeviceTreeData* first, const CVkDeviceTreeData* second,
                                               const CVkDeviceTreeCtrl* tree) {
  VK_TRY
    return VkDeviceTree::CompareRecords(first, second, tree != nullptr, Ws().GetTreeSortType(),
                                        tree ? tree->GetSortOrder() : 0);
  VK_CATCH_RETURN("CVkDeviceViewPane::VkDeviceTreeCompareProc()", 0)
}

HRESULT CVkDeviceViewPane::SortTreeItem(HTREEITEM item) {
  VK_TRY
    if (!item) return E_FAIL;
    std::vector<HTREEITEM> children;
    // A copy of the child list is sorted, so the widget's own list doesn't change under the
    // comparisons; ReorderChildren then puts the result in place at once.
    for (int i = 0; i < item->childCount(); ++i) children.push_back(item->child(i));
    VkDeviceTree::SortBySign(children, [this](HTREEITEM a, HTREEITEM b) {
      return VkDeviceTreeCompareProc(tree_->GetVkItemData(a), tree_->GetVkItemData(b), tree_);
    });
    tree_->ReorderChildren(item, children);
    return S_OK;
  VK_CATCH_RETURN("CVkDeviceViewPane::SortTreeItem()", E_FAIL)
}

void CVkDeviceViewPane::SortAllTreeItem() {
  VK_TRY
    for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
      HTREEITEM top = tree_->topLevelItem(i);
      const CVkDeviceTreeData* data = tree_->GetVkItemData(top);
      // Just the direct children of first-level groups are put in order; what lies below them
      // keeps its order.
      if (data && IsGroupKey(data->key)) SortTreeItem(top);
    }
  VK_CATCH_VOID("CVkDeviceViewPane::SortAllTreeItem()")
}

// --- what the main frame calls --------------------------------------------------------------

void CVkDeviceViewPane::SetDeviceDisconnect(const CVkDevicePtr& device) {
  VK_TRY
    if (!device) return;
    device->SetActive(false);
    // LookOf uses the lost colour only for a discovered device, so after this the item is drawn
    // cut but not in that colour. Under Show Active the next call removes it.
    device->SetDiscovered(false);
    SetDeviceItemState(device, 0);
  VK_CATCH_VOID("CVkDeviceViewPane::SetDeviceDisconnect()")
}

void CVkDeviceViewPane::SetDeviceConnect(const CVkDevicePtr& device) {
  VK_TRY
    if (!device) return;
    // Set before the insertion, because under Show Active IsInsertable refuses a device that isn't
    // active yet.
    device->SetActive(true);
    // Tells an old item from a new one. The old one's top-level item is opened below, while
    // InsertDeviceItem has opened a group it made itself.
    HTREEITEM before = FindItem(device);
    if (!before) InsertDeviceItem(device);
    SetDeviceItemState(device, 0);
    if (before) ExpandRootItem(FindItem(device));
  VK_CATCH_VOID("CVkDeviceViewPane::SetDeviceConnect()")
}

void CVkDeviceViewPane::OpenDevice(const CVkDevicePtr& device) {
  VK_TRY
    if (HTREEITEM item = FindItem(device)) tree_->OpenItem(item, 1);
  VK_CATCH_VOID("CVkDeviceViewPane::OpenDevice()")
}

// At two levels the UI interface names the device whose item is to be closed, which may be another
// one. A device without an item still gives S_OK; E_FAIL stands for a null device.
HRESULT CVkDeviceViewPane::CloseDevice(const CVkDevicePtr& device) {
  VK_TRY
    if (!device) return E_FAIL;
    CVkDevicePtr target = device;
    if (Ws().GetTreeLevel() == 1) target = UIInterfaces().For(device).Call(&CVkDeviceUIInterface::GetCloseDevice);
    if (HTREEITEM item = FindItem(target)) tree_->OpenItem(item, 0);
    return S_OK;
  VK_CATCH_RETURN("CVkDeviceViewPane::CloseDevice()", E_FAIL)
}

// A device also counts as selected when one of its direct children is. OnDeviceSetPara uses this
// to tell whether a change belongs to the batch.
int CVkDeviceViewPane::IsSelected(const CVkDevicePtr& device) const {
  VK_TRY
    if (!device || !tree_) return 0;
    CVkDeviceList children;
    device->GetChildren(children);
    for (HTREEITEM item = tree_->GetFirstSelectedItem(); item; item = tree_->GetNextSelectedItem(item)) {
      const CVkDeviceTreeData* data = tree_->GetVkItemData(item);
      if (!data || !data->device) continue;
      if (data->device == device) return 1;
      for (const CVkDevicePtr& child : children)
        if (child == data->device) return 1;
    }
    return 0;
  VK_CATCH_RETURN("CVkDeviceViewPane::IsSelected()", 0)
}

void CVkDeviceViewPane::RefreshPropertyViewPane() {
  if (hooks_.refreshPropertyPane) hooks_.refreshPropertyPane();
}

void CVkDeviceViewPane::SetDeviceItemText(const CVkDevicePtr& device, const std::string& text) {
  if (tree_) tree_->SetDeviceText(device, text);
}

void CVkDeviceViewPane::SetTreeItemText(HTREEITEM item, const std::string& text) {
  if (item) CVkDeviceTreeCtrl::SetItemText(item, text);
}

void CVkDeviceViewPane::SetParentItemText(const CVkDevicePtr& device, const std::string& text) {
  VK_TRY
    HTREEITEM item = tree_->FindItem(device, tree_->GetRootItem(), 0);
    if (HTREEITEM parent = CVkDeviceTreeCtrl::GetParentItem(item)) CVkDeviceTreeCtrl::SetItemText(parent, text);
  VK_CATCH_VOID("CVkDeviceViewPane::SetParentItemText()")
}

// With the blinking setting on, an alarm shows the blinking light and its end the steady one. With
// the setting off the steady light stays on whatever show says.
void CVkDeviceViewPane::ShowAlarmPicture(bool show) {
  VK_TRY
    if (!alarmLight_) return;
    if (Ws().GetShowAlarmedBlinkingLight()) {
      alarmLight_->setVisible(show);
      if (steadyLight_) steadyLight_->setVisible(!show);
    } else {
      alarmLight_->hide();
      if (steadyLight_) steadyLight_->show();
    }
    PlaceLights();
  VK_CATCH_VOID("CVkDeviceViewPane::ShowAlarmPicture()")
}

HRESULT CVkDeviceViewPane::DbClickTreeItem(HTREEITEM item) {
  VK_TRY
    if (!item) return E_FAIL;
    tree_->DblClick(item, 0);
    return S_OK;
  VK_CATCH_RETURN("CVkDeviceViewPane::DbClickTreeItem()", E_FAIL)
}

// Children come before the device itself, at each depth, so no child's view is left when the
// parent's closes.
void CVkDeviceViewPane::CloseViewsOf(const CVkDevicePtr& device) {
  if (!device) return;
  CVkDeviceList children;
  device->GetChildren(children);
  for (const CVkDevicePtr& child : children) CloseViewsOf(child);
  if (hooks_.closeDeviceView) hooks_.closeDeviceView(device);
}

int CVkDeviceViewPane::RemoveDeviceFromTree(const CVkDevicePtr& device) {
  VK_TRY
    HTREEITEM item = FindItem(device);
    if (!item) return 1;
    // Climbs to the highest item below the group. For a card under a frame under a group it stops
    // at the frame, so the whole frame is removed and not just the card.
    while (HTREEITEM parent = item->parent()) {
      const CVkDeviceTreeData* data = tree_->GetVkItemData(parent);
      if (data && VkDeviceTree::HasGroupBit(data->key)) break;
      item = parent;
    }
    // The views are closed while the item and its data still exist; after the delete there would
    // be no device to ask.
    if (const CVkDeviceTreeData* data = tree_->GetVkItemData(item); data && data->device)
      CloseViewsOf(UIInterfaces().For(data->device).Call(&CVkDeviceUIInterface::GetViewDevice));
    tree_->DeleteDeviceItems(item);
    return 1;
  VK_CATCH_RETURN("CVkDeviceViewPane::RemoveDeviceFromTree()", 0)
}

// --- messages and notifications ---------------------------------------------------------------

platform::LRESULT CVkDeviceViewPane::HandleMessage(platform::Message& m) {
  switch (m.msg) {
    case vkmsg::UM_RECEIVE_PARA:
      return OnReceivePara(m);
    case vkmsg::UM_DEVICE_CHANGED:
      return OnDeviceChanged(m);
    case vkmsg::UM_DEVICE_SET_PARA:
      return OnDeviceSetPara(m);
    case vkmsg::UM_SET_ALARM_STATUS:
      return OnSetAlarmStatus(m);
    case vkmsg::WM_COMMAND:
      // The command id is in the low 16 bits of wParam, as usual for WM_COMMAND. A handled command
      // answers 0.
      return OnCommand(static_cast<int>(m.wParam & 0xFFFF)) ? 0 : E_FAIL;
    default:
      return 0;
  }
}

platform::LRESULT CVkDeviceViewPane::OnReceivePara(platform::Message& m) {
  VK_TRY
    // The notice is freed with the message, whatever the answer.
    const WenParaNotice* notice = m.PayloadAs<WenParaNotice>();
    if (!notice) return 1;
    const VK_PARA_PAIR pair{notice->name, notice->value};
    const CVkDevicePtr& device = notice->device;
    // Taken before the interface handles the notice, as that may change the alias; the comparison
    // below then shows whether it did.
    const std::string before = device ? device->GetAlias() : std::string();
    const bool result = UIInterfaces().For(device).Call(&CVkDeviceUIInterface::OnReceivePara, &pair);
    // A simulated device named anew in its own view keeps the name when its
    // template builds it again.
    if (device && CVkWorkSpace::GetInstance()->IsDemonstrationMode()) {
      const std::string after = device->GetAlias();
      if (after != before) VkDiscovery::CVkDiscoveryWenPSimulate::KeepDeviceName(device, after);
    }
    return result ? 1 : 0;
  VK_CATCH_RETURN("CVkDeviceViewPane::OnReceivePara()", E_FAIL)
}

platform::LRESULT CVkDeviceViewPane::OnDeviceChanged(platform::Message& m) {
  VK_TRY
    const DeviceRef* ref = m.PayloadAs<DeviceRef>();
    HTREEITEM item = ref ? FindItem(ref->device) : nullptr;
    // An item that is already selected is left alone, so a multiple selection and a running batch
    // configuration survive the message.
    if (!item || tree_->IsSelected(item)) return 0;
    tree_->ClearSelection();
    tree_->scrollToItem(item);
    tree_->SelectItem(item);
    ClearBatchConfig();
    return 0;
  VK_CATCH_RETURN("CVkDeviceViewPane::OnDeviceChanged()", E_FAIL)
}

platform::LRESULT CVkDeviceViewPane::OnDeviceSetPara(platform::Message& m) {
  VK_TRY
    const WenParaNotice* notice = m.PayloadAs<WenParaNotice>();
    if (!notice || !notice->device) return E_FAIL;
    const std::string name = notice->name;
    const std::string value = notice->value;
    const CVkDevicePtr device = notice->device;
    // In batch mode a change to one of the selected devices goes to all of them: with three
    // selected, three calls follow. A change to any other device, or outside the mode, goes to
    // that device alone, and just when it is a CVkWenPDevice.
    if (batchConfig_ && IsSelected(device)) {
      for (HTREEITEM item = tree_->GetFirstSelectedItem(); item; item = tree_->GetNextSelectedItem(item)) {
        const CVkDeviceTreeData* data = tree_->GetVkItemData(item);
        if (data && data->device)
          UIInterfaces().For(data->device).Call(&CVkDeviceUIInterface::OnDeviceSetPara, name, value, true);
      }
    } else if (auto wen = std::dynamic_pointer_cast<CVkWenPDevice>(device)) {
      wen->SetPara(name, value, 1);
    }
    return 0;
  VK_CATCH_RETURN("CVkDeviceViewPane::OnDeviceSetPara()", E_FAIL)
}

platform::LRESULT CVkDeviceViewPane::OnSetAlarmStatus(platform::Message& m) {
  VK_TRY
    const DeviceRef* ref = m.PayloadAs<DeviceRef>();
    if (!ref || !ref->device) return E_FAIL;
    CVkDevicePtr device = ref->device;
    HTREEITEM item = FindItem(device);
    // Walks up to the device without a parent, so the parents' items are refreshed along with the
    // alarmed one. SetItemColorAndImage ignores a null item, so a parent that isn't shown is
    // passed over.
    while (device) {
      SetItemColorAndImage(item ? item : FindItem(device), device);
      device = device->GetParent();
      item = CVkDeviceTreeCtrl::GetParentItem(item);
    }
    return 0;
  VK_CATCH_RETURN("CVkDeviceViewPane::OnSetAlarmStatus()", E_FAIL)
}

// A group item has data without a device, so selecting one sets shownDevice_ to null; an item
// without data leaves it as it was. Batch configuration ends here because it was checked for the
// earlier selection.
void CVkDeviceViewPane::OnTreeSelChanged(QTreeWidgetItem* item) {
  VK_TRY
    if (const CVkDeviceTreeData* data = tree_ ? tree_->GetVkItemData(item) : nullptr) shownDevice_ = data->device;
    RefreshPropertyViewPane();
    ClearBatchConfig();
  VK_CATCH_VOID("CVkDeviceViewPane::OnSelchangedDeviceTree()")
}

// Works on the caret item. The second argument of DblClick is 1 for a user's double click and 0
// for the reopening done through DbClickTreeItem.
void CVkDeviceViewPane::OnTreeDblClk() {
  VK_TRY
    HTREEITEM item = tree_->GetCaretItem();
    tree_->DblClick(item, 1);
    if (const CVkDeviceTreeData* data = tree_->GetVkItemData(item)) shownDevice_ = data->device;
  VK_CATCH_VOID("CVkDeviceViewPane::OnDblClkDeviceTree()")
}

// Without the hook nothing is loaded and the answer is false.
bool CVkDeviceViewPane::LoadDevice(const CVkDevicePtr& device, int flag) {
  return hooks_.loadDevice && hooks_.loadDevice(device, flag);
}
