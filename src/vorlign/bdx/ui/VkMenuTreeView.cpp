/*
 * Shows a device's menus as a tree, loads the page of the chosen one into the menu view, and runs
 * the toolbar above it. LoadView sets the device, builds both parts and makes a selection; a
 * selection passes the veto model first, then OnSelchangedMenuTree and LoadItem. Toolbar actions
 * all end in OnCommand, and many of those handlers finish by reloading the current page. Enabled
 * and checked states are not pushed by events but recomputed from the device, view and
 * configuration, by a timer and after commands. A refresh asked for during a modal dialog waits
 * until that dialog has gone.
 */
#include "vorlign/bdx/ui/VkMenuTreeView.h"

#include <QApplication>
#include <QDockWidget>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPointer>
#include <QPainter>
#include <QFrame>
#include <QResizeEvent>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <optional>

#include "corvane/model/SCCommonCfg.h"
#include "vkdialog/ModalSeam.h"
#include "vkdialog/ThreadHandover.h"
#include "vkdialog/WaitCursor.h"
#include "vorlign/bdx/AuthorityConditionTool.h"
#include "vorlign/bdx/VkBDXMenu.h"
#include "vorlign/bdx/VkBDXPane.h"
#include "vorlign/bdx/VkMenuCondition.h"
#include "vorlign/controls/VkControl.h"
#include "vorlign/bdx/ui/VkMenuView.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkHASystemcontroller.h"
#include "vorlign/shell/ChildFrame.h"
#include "vorlign/shell/HarnwellApp.h"
#include "vorlign/shell/VkAuthority.h"
#include "vorlign/shell/VkTreeCtrl.h"
#include "vorlign/uiinterfaces/MainFrameOperations.h"
#include "vorlign/uiinterfaces/VkDeviceUIInterfaceManager.h"
#include "vorlign/uiinterfaces/VkHASystemCtrlUIInterface.h"

namespace {

constexpr int kUpdateIntervalMs = 500;

enum class Kind { Button, Check, Label };

using ToolbarCommand = CVkHASystemCtrlUIInterface::ToolbarCommand;

// The toolbar: id, kind, caption (tooltip), the configuration command whose
// rule decides whether a device offers it (none: every device), new group.
struct ToolbarRow {
  int id;
  Kind kind;
  const char* caption;
  std::optional<ToolbarCommand> command;
  bool newGroup;
  QColor iconColour;
};

const std::vector<ToolbarRow>& ToolbarRows() {
  // Built once and shared by all trees. The order of the rows is the order on the toolbar.
  static const std::vector<ToolbarRow> rows = {
      {CVkMenuTreeView::ID_REFRESH, Kind::Button, "Refresh", std::nullopt, true, QColor(40, 140, 60)},
      {CVkMenuTreeView::ID_CANCEL, Kind::Button, "Cancel", std::nullopt, false, QColor(190, 40, 40)},
      {CVkMenuTreeView::ID_HELP, Kind::Button, "Help", std::nullopt, true, QColor(40, 90, 190)},
      {CVkMenuTreeView::ID_SEND_TO_CONTROLLER, Kind::Button, "Send to controller", ToolbarCommand::SendToController,
       true, QColor(200, 120, 20)},
      {CVkMenuTreeView::ID_GET_FROM_CONTROLLER, Kind::Button, "Get from controller", ToolbarCommand::GetFromController,
       false, QColor(20, 140, 170)},
      {CVkMenuTreeView::ID_ONLINE_UPDATE, Kind::Check, "Online Update", ToolbarCommand::OnlineUpdate, false,
       QColor(120, 60, 170)},
      {CVkMenuTreeView::ID_SAVE_TO_FILE, Kind::Button, "Save To File", ToolbarCommand::SaveToFile, true,
       QColor(80, 80, 80)},
      {CVkMenuTreeView::ID_LOAD_FROM_FILE, Kind::Button, "Load From File", ToolbarCommand::LoadFromFile, false,
       QColor(150, 110, 40)},
      {CVkMenuTreeView::ID_LOADED_FROM_FILE, Kind::Check, "Loaded From File", ToolbarCommand::LoadedFromFile, false,
       QColor(60, 160, 160)},
      {CVkMenuTreeView::ID_FILE_LABEL, Kind::Label, "", ToolbarCommand::FileLabel, true, QColor()},
  };
  return rows;
}

// A 16 x 15 picture of our own: a coloured tile with the caption's initial.
QIcon MakeIcon(const QColor& colour, const char* caption) {
  QPixmap pixmap(16, 15);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(colour);
  painter.setPen(colour.darker(140));
  // The half-pixel offset puts the one-pixel outline on whole pixels and keeps it inside the 16 x
  // 15 picture.
  painter.drawRoundedRect(QRectF(0.5, 0.5, 15, 14), 3, 3);
  painter.setPen(Qt::white);
  QFont font = painter.font();
  font.setPixelSize(10);
  font.setBold(true);
  painter.setFont(font);
  // Needs a caption with at least one character; the label row, whose caption is empty, never gets
  // an icon.
  painter.drawText(QRect(0, 0, 16, 15), Qt::AlignCenter, QString(QChar(caption[0])));
  return QIcon(pixmap);
}

int32_t UserLevel() { return CVkAuthority::GetInstance()->GetCurrentUserLevel(); }

// Merges a level's menus and menu conditions by their order keys; on a tie
// the menu comes first, and the end key stops the merge.
void MergeByOrder(int menuCount, const std::function<VkBDXData::CVkBDXMenu*(int)>& menuAt, int conditionCount,
                  const std::function<VkBDXData::CVkMenuCondition*(int)>& conditionAt,
                  const std::function<void(VkBDXData::CVkBDXMenu*)>& onMenu,
                  const std::function<void(VkBDXData::CVkMenuCondition*)>& onCondition) {
  // Menus with orders 1 and 4 and conditions with orders 2 and 4 come out as menu 1, condition 2,
  // menu 4, condition 4. A null element reads as the end key and its index does not advance, so
  // the rest of that list is not visited.
  int m = 0, c = 0;
  for (;;) {
    VkBDXData::CVkBDXMenu* menu = m < menuCount ? menuAt(m) : nullptr;
    VkBDXData::CVkMenuCondition* condition = c < conditionCount ? conditionAt(c) : nullptr;
    const int64_t mk = menu ? static_cast<int64_t>(menu->GetOrder()) : CVkMenuTreeView::MENU_ORDER_END;
    const int64_t ck = condition ? static_cast<int64_t>(condition->GetOrder()) : CVkMenuTreeView::MENU_ORDER_END;
    const int64_t key = std::min(mk, ck);
    if (key == CVkMenuTreeView::MENU_ORDER_END) break;
    if (mk == key) {
      ++m;
      onMenu(menu);
    } else {
      ++c;
      onCondition(condition);
    }
  }
}

// Lets a selection move only where the tree allows it; the item that is
// current is the only one that may be selected.
class VetoSelectionModel : public QItemSelectionModel {
 public:
  VetoSelectionModel(QAbstractItemModel* model, std::function<bool(const QModelIndex&)> allow)
      : QItemSelectionModel(model), allow_(std::move(allow)) {}

  void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override {
    // The check runs only for a real change of the current item, so setting the same item again
    // asks the user nothing.
    if (index != currentIndex() && !allow_(index)) return;
    // The base class selects the new index before making it current. Without this flag the select
    // overrides below would refuse that selection, because the index still differs from the
    // current one.
    changing_ = true;
    QItemSelectionModel::setCurrentIndex(index, command);
    changing_ = false;
  }
  void select(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override {
    // Commands that only clear or deselect pass through; selecting an item other than the current
    // one is dropped.
    if (!changing_ && Selects(command) && index.isValid() && index != currentIndex()) return;
    QItemSelectionModel::select(index, command);
  }
  void select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) override {
    // One foreign index is enough to refuse the whole range.
    if (!changing_ && Selects(command))
      for (const QModelIndex& index : selection.indexes())
        if (index != currentIndex()) return;
    QItemSelectionModel::select(selection, command);
  }

 private:
  // Toggle counts as selecting because it can turn an unselected item on.
  static bool Selects(QItemSelectionModel::SelectionFlags command) {
    return (command & (QItemSelectionModel::Select | QItemSelectionModel::Toggle)) != 0;
  }
  std::function<bool(const QModelIndex&)> allow_;
  bool changing_ = false;
};

}  // namespace

CVkMenuTreeView::CVkMenuTreeView(QWidget* parent) : QWidget(parent) {
  setObjectName("MenuTreeView");
  tree_ = new CVkTreeCtrl(this);
  tree_->setProperty("ctrlId", kTreeId);
  tree_->setHeaderHidden(true);
  tree_->setRootIsDecorated(true);
  if (CHarnwellApp* app = CHarnwellApp::Instance()) tree_->setFont(app->GetControlFont());
  // Installed before any item exists, so that every later move through the tree is subject to the
  // veto.
  auto* selection = new VetoSelectionModel(
      tree_->model(), [this](const QModelIndex& index) { return OnSelchangingMenuTree(tree_->itemFromIndex(index)); });
  tree_->setSelectionModel(selection);
  // Runs after the move has been accepted, which is why the page is loaded here and not in the
  // veto.
  connect(
      selection, &QItemSelectionModel::currentChanged, this,
      [this](const QModelIndex& current, const QModelIndex&) { OnSelchangedMenuTree(tree_->itemFromIndex(current)); });
  updateTimer_ = new QTimer(this);
  // The connection, the busy state and the authority can change without telling this widget, so
  // the states are polled twice a second.
  connect(updateTimer_, &QTimer::timeout, this, [this] { UpdateCommandStates(); });
  updateTimer_->start(kUpdateIntervalMs);
}

CVkMenuTreeView::~CVkMenuTreeView() = default;

void CVkMenuTreeView::SetDevice(const CVkDevicePtr& device) { device_ = device; }

VkBDXData::CVkBDXMenu* CVkMenuTreeView::MenuOf(const QTreeWidgetItem* item) {
  // The item carries its menu as an integer in the user role. The root carries 0 and therefore
  // yields null, like a null item.
  return item ? reinterpret_cast<VkBDXData::CVkBDXMenu*>(item->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
}

QAction* CVkMenuTreeView::FindCommand(int id) const {
  if (!toolbar_) return nullptr;
  for (QAction* action : toolbar_->actions())
    if (action->property("ctrlId").toInt() == id) return action;
  // Null is an ordinary result: the toolbar leaves out commands that the device does not offer.
  return nullptr;
}

void CVkMenuTreeView::LoadView(CVkMenuView* view, const CVkDevicePtr& device, int alarmCode) {
  VK_TRY
    if (!view || !device) return;
    view_ = view;
    // The order matters: the toolbar and the tree are both built from device_, and SelectMenu
    // searches the root and pane that CreateMenuTree sets.
    SetDevice(device);
    CreatToolbar();
    CreateMenuTree();
    SelectMenu(alarmCode);
    UpdateCommandStates();
  VK_CATCH_VOID("CVkMenuTreeView::LoadView()")
}

void CVkMenuTreeView::RefreshView() {
  VK_TRY
    if (!device_) return;
    CreateMenuTree();
    // The old items are gone after the rebuild, so the selection starts again from the first menu.
    SelectFirstMenu();
  VK_CATCH_VOID("CVkMenuTreeView::RefreshView()")
}

void CVkMenuTreeView::CreateMenuTree() {
  VK_TRY
    tree_->clear();
    root_ = new QTreeWidgetItem(tree_, QStringList(QString::fromStdString(UIInterfaces().For(device_).Call(
                                           &CVkDeviceUIInterface::GetMenuTreeTypeName))));
    // A zero pointer marks the root as having no menu, so selecting it loads no page.
    root_->setData(0, Qt::UserRole, QVariant::fromValue<quintptr>(0));
    pane_ = device_ ? device_->GetBDXPane() : nullptr;
    if (pane_) {
      // The top level goes through the same merge as the deeper ones, with the root as parent.
      MergeByOrder(
          pane_->GetMenuCount(),
          [this](int i) {
            VkBDXData::CVkBDXMenu* menu = nullptr;
            pane_->GetMenu(i, menu);
            return menu;
          },
          pane_->GetMenuConditionCount(),
          [this](int i) {
            VkBDXData::CVkMenuCondition* condition = nullptr;
            pane_->GetMenuCondition(i, condition);
            return condition;
          },
          [this](VkBDXData::CVkBDXMenu* menu) { InsertMenuTree(root_, menu); },
          [this](VkBDXData::CVkMenuCondition* condition) { InsertMenuConditionTree(root_, condition); });
    }
    root_->setExpanded(true);
  VK_CATCH_VOID("CVkMenuTreeView::CreateMenuTree()")
}

void CVkMenuTreeView::InsertMenuTree(QTreeWidgetItem* parent, VkBDXData::CVkBDXMenu* menu) {
  // A menu refused for the user's level is left out with everything below it, because the
  // recursion stops here.
  if (!menu || !CAuthorityConditionTool::IsMenuAllowed(*menu, UserLevel())) return;
  auto* item = new QTreeWidgetItem(parent, QStringList(QString::fromStdString(menu->GetText())));
  // The item borrows the menu and does not own it, so the tree has to be rebuilt before the pane's
  // menus go away.
  item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(menu)));
  MergeByOrder(
      menu->GetMenuCount(),
      [menu](int i) {
        VkBDXData::CVkBDXMenu* sub = nullptr;
        menu->GetMenu(i, sub);
        return sub;
      },
      menu->GetMenuConditionCount(),
      [menu](int i) {
        VkBDXData::CVkMenuCondition* condition = nullptr;
        menu->GetMenuCondition(i, condition);
        return condition;
      },
      [this, item](VkBDXData::CVkBDXMenu* sub) { InsertMenuTree(item, sub); },
      [this, item](VkBDXData::CVkMenuCondition* condition) { InsertMenuConditionTree(item, condition); });
  item->setExpanded(true);
}

void CVkMenuTreeView::InsertMenuConditionTree(QTreeWidgetItem* parent, VkBDXData::CVkMenuCondition* condition) {
  if (!condition) return;
  // Evaluated once for this build, so all callbacks below read the same branch. A later change
  // shows only after the tree is rebuilt.
  const bool holds = condition->Evaluate();
  MergeByOrder(
      holds ? condition->GetIfMenuCount() : condition->GetElseMenuCount(),
      [condition, holds](int i) {
        VkBDXData::CVkBDXMenu* menu = nullptr;
        if (holds) {
          condition->GetIfMenu(i, menu);
        } else {
          condition->GetElseMenu(i, menu);
        }
        return menu;
      },
      holds ? condition->GetIfConditionCount() : condition->GetElseConditionCount(),
      [condition, holds](int i) {
        VkBDXData::CVkMenuCondition* nested = nullptr;
        if (holds) {
          condition->GetIfCondition(i, nested);
        } else {
          condition->GetElseCondition(i, nested);
        }
        return nested;
      },
      [this, parent](VkBDXData::CVkBDXMenu* menu) { InsertMenuTree(parent, menu); },
      [this, parent](VkBDXData::CVkMenuCondition* nested) { InsertMenuConditionTree(parent, nested); });
}

QTreeWidgetItem* CVkMenuTreeView::FindMenuItem(QTreeWidgetItem* start, const VkBDXData::CVkBDXMenu* menu) const {
  // The null check on the menu is needed because the root's own menu is null and would otherwise
  // match.
  if (!start || !menu) return nullptr;
  // Depth first and by pointer, not by text, so menus with equal captions are told apart.
  if (MenuOf(start) == menu) return start;
  for (int i = 0; i < start->childCount(); ++i)
    if (QTreeWidgetItem* found = FindMenuItem(start->child(i), menu)) return found;
  return nullptr;
}

void CVkMenuTreeView::SelectMenu(int alarmCode) {
  VK_TRY
    VkBDXData::CVkBDXMenu* menu = nullptr;
    // The alarm's menu has priority, then the menu shown last, then the first one. An alarm code
    // of 0 or less skips the lookup.
    if (alarmCode > 0 && pane_) menu = pane_->FindMenuByAlarm(std::to_string(alarmCode));
    if (!menu) menu = selectedMenu_;
    if (!menu) {
      SelectFirstMenu();
      return;
    }
    // A menu that has no row, such as one above the user's level, leaves the selection as it is.
    if (QTreeWidgetItem* item = FindMenuItem(root_, menu)) tree_->setCurrentItem(item);
  VK_CATCH_VOID("CVkMenuTreeView::SelectMenu()")
}

void CVkMenuTreeView::SelectFirstMenu() {
  // Only the first direct child of the root is considered; an empty tree selects nothing.
  if (root_ && root_->childCount() > 0) tree_->setCurrentItem(root_->child(0));
}

bool CVkMenuTreeView::OnSelchangingMenuTree(QTreeWidgetItem*) {
  VK_TRY
    if (!connected_) return false;
    if (!view_ || view_->GetControls().empty()) return true;
    VkControl::IVkControl* first = view_->GetControls().begin()->second.get();
    // Only the first control of the page is asked whether data has changed.
    if (first && first->IsDataChanged()) {
      // No is the default button, so a stray Enter keeps the edits.
      const int answer = vkui::AfxMessageBox("Configuration changes not applied. Discard Changes?",
                                             MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2);
      if (answer == IDNO) return false;
    }
    return true;
  VK_CATCH_RETURN("CVkMenuTreeView::OnSelchangingMenuTree()", true)
}

void CVkMenuTreeView::OnSelchangedMenuTree(QTreeWidgetItem* item) {
  VK_TRY
    LoadItem(item);
  VK_CATCH_VOID("CVkMenuTreeView::OnSelchangedMenuTree()")
}

void CVkMenuTreeView::LoadItem(QTreeWidgetItem* item) {
  VkBDXData::CVkBDXMenu* menu = MenuOf(item);
  if (!menu || !view_) return;
  // A menu that merely groups others shows its first child's page. The row of the group stays
  // current in the tree, while selectedMenu_ remembers the child.
  if (!menu->HasContent() && item->childCount() > 0) menu = MenuOf(item->child(0));
  if (!menu) return;
  selectedMenu_ = menu;
  view_->LoadMenu(menu);
}

void CVkMenuTreeView::Refresh() { OnCommand(ID_REFRESH); }

int CVkMenuTreeView::RefreshIfOnlineUpdateAllowed() {
  VK_TRY
    if (!UIInterfaces().For(device_).Call(&CVkDeviceUIInterface::CheckOnlineUpdateAllowed)) return 0;
    Refresh();
    return 1;
  VK_CATCH_RETURN("CVkMenuTreeView::RefreshIfOnlineUpdateAllowed()", 0)
}

// --- toolbar ----------------------------------------------------------------------------

void CVkMenuTreeView::CreatToolbar() {
  VK_TRY
    if (!device_) return;
    // The bar itself is made once and reused; only its contents are replaced for a new device.
    if (!toolbar_) {
      toolbar_ = new QWidget(this);
      toolbar_->setProperty("ctrlId", kToolbarId);
      if (CHarnwellApp* app = CHarnwellApp::Instance()) toolbar_->setFont(app->GetControlFont());
      toolbar_->show();
    }
    // Iterates over the list that actions() returns by value, so deleting an action, which also
    // removes it from the widget, does not disturb the loop.
    for (QAction* action : toolbar_->actions()) delete action;
    for (QWidget* item : toolbarItems_) delete item;
    toolbarItems_.clear();
    // The label was one of the items just deleted, so the pointer must be cleared before anything
    // uses it.
    fileLabel_ = nullptr;
    fileLabelText_.clear();
    const int32_t type = device_->GetDeviceType();
    auto* controller = dynamic_cast<CVkHASystemcontroller*>(device_.get());
    // Devices of another class are checked with version 0.
    const int version = controller ? controller->GetConfigureVersion() : 0;
    for (const ToolbarRow& row : ToolbarRows()) {
      if (row.command && !CVkHASystemCtrlUIInterface::OffersToolbarCommand(type, *row.command, version)) continue;
      // No line is drawn before the first item, even if its row asks for a new group.
      if (row.newGroup && !toolbarItems_.empty()) {
        auto* separator = new QAction(toolbar_);
        separator->setSeparator(true);
        toolbar_->addAction(separator);
        auto* line = new QFrame(toolbar_);
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        toolbarItems_.push_back(line);
      }
      // Each command is kept twice: as an action, which FindCommand looks up by id, and as a
      // widget, which LayoutToolbar positions.
      auto* action = new QAction(toolbar_);
      action->setProperty("ctrlId", row.id);
      toolbar_->addAction(action);
      if (row.kind == Kind::Label) {
        fileLabel_ = new QLabel(toolbar_);
        fileLabel_->setProperty("ctrlId", row.id);
        toolbarItems_.push_back(fileLabel_);
        // The label keeps its action for lookup but gets no button, icon or click handler.
        continue;
      }
      action->setIcon(MakeIcon(row.iconColour, row.caption));
      action->setText(QString::fromUtf8(row.caption));
      action->setToolTip(QString::fromUtf8(row.caption));
      action->setCheckable(row.kind == Kind::Check);
      const int id = row.id;
      // Connected to triggered, which setChecked does not emit, so UpdateCommandStates can set a
      // check mark without running the command.
      connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
      auto* button = new QToolButton(toolbar_);
      button->setDefaultAction(action);
      button->setAutoRaise(true);
      button->setIconSize(QSize(16, 15));
      // The indicator carries its caption too: a lone initial says nothing.
      button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
      toolbarItems_.push_back(button);
    }
    for (QWidget* item : toolbarItems_) item->show();
    LayoutToolbar(width());
    // A null event means a layout pass without a real resize; it also fits the bar and the tree to
    // the new number of rows.
    resizeEvent(nullptr);
  VK_CATCH_VOID("CVkMenuTreeView::CreatToolbar()")
}

int CVkMenuTreeView::LayoutToolbar(int width) {
  if (!toolbar_) return 0;
  int x = 0, y = 0, rowHeight = 0;
  for (QWidget* item : toolbarItems_) {
    // A file name longer than the pane is wide is shortened in its middle.
    if (item == fileLabel_ && isVisible() && width > 0)
      fileLabel_->setText(fileLabel_->fontMetrics().elidedText(fileLabelText_, Qt::ElideMiddle, width));
    QSize size = item->sizeHint();
    // The separator lines get a fixed width. QLabel derives from QFrame and has to be excluded, or
    // the file label would shrink to 6 pixels as well.
    if (qobject_cast<QFrame*>(item) && !qobject_cast<QLabel*>(item)) size.setWidth(6);
    // Items wrap like words. At width 100, three items 40 wide and 22 high fill one row with two
    // and put the third at y 22, giving a height of 44. The test for x > 0 lets an item wider than
    // the bar have a row to itself.
    if (x > 0 && x + size.width() > width) {
      x = 0;
      y += rowHeight;
      rowHeight = 0;
    }
    rowHeight = std::max(rowHeight, size.height());
    item->setGeometry(x, y, size.width(), size.height());
    x += size.width();
  }
  return y + rowHeight;
}

void CVkMenuTreeView::resizeEvent(QResizeEvent* e) {
  // The base class needs a real event; calls from within this class pass null and want only the
  // layout below.
  if (e) QWidget::resizeEvent(e);
  VK_TRY
    const int barHeight = LayoutToolbar(width());
    if (toolbar_) toolbar_->setGeometry(0, 0, width(), barHeight);
    // The tree takes what the toolbar leaves, never less than zero.
    tree_->setGeometry(0, barHeight, width(), std::max(0, height() - barHeight));
    // However low the pane, the page list keeps room for some rows below the
    // toolbar's rows: the pane scrolls to them (PlaceMenuTree) instead.
    const int row = tree_->sizeHintForRow(0) > 0 ? tree_->sizeHintForRow(0) : tree_->fontMetrics().height() + 4;
    const int least = barHeight + kLeastTreeRows * row + 2 * tree_->frameWidth();
    // Set only when it differs, since a new minimum height can itself lead to another resize.
    if (minimumHeight() != least) setMinimumHeight(least);
  VK_CATCH_VOID("CVkMenuTreeView::OnSize()")
}

std::shared_ptr<CSCCommonCfg> CVkMenuTreeView::GetConfiguration() const {
  // Null for a missing device or one of another class; callers have to test for it.
  auto* controller = dynamic_cast<CVkHASystemcontroller*>(device_.get());
  return controller ? controller->GetConfiguration() : nullptr;
}

void CVkMenuTreeView::UpdateCommandStates() {
  VK_TRY
    if (!toolbar_ || !device_) return;
    const auto set = [this](int id, const std::function<void(QAction*)>& f) {
      // Commands missing from this device's toolbar are passed over silently.
      if (QAction* action = FindCommand(id)) f(action);
    };
    const std::shared_ptr<CSCCommonCfg> config = GetConfiguration();
    // The label is redone when the configuration object or its path has changed since it was last
    // written. The weak pointer notices a replacement without keeping the old configuration alive.
    if (fileLabel_ && config && (labelledModel_.lock() != config || labelledPath_ != config->GetPathName()))
      UpdateFileLabel();
    const bool online = config && config->IsOnlineUpdating() != 0;
    const bool allowed = CVkAuthority::GetInstance()->IsCommandAllowed();
    const bool hasOnlineUpdate = CVkHASystemCtrlUIInterface::HasOnlineUpdate(device_->GetDeviceType());
    set(ID_REFRESH, [this](QAction* a) { a->setEnabled(connected_); });
    set(ID_LOAD_FROM_FILE, [this](QAction* a) { a->setEnabled(connected_); });
    set(ID_CANCEL, [this](QAction* a) { a->setEnabled(view_ && view_->IsBusy()); });
    set(ID_HELP, [this](QAction* a) { a->setEnabled(!device_->GetHelpFilePath().empty()); });
    // Sending needs authority, getting does not. On devices with online update a transfer is
    // possible only while that is off: connected and online gives disabled, connected and offline
    // gives enabled. If such a device has no configuration, the previous state stays.
    const auto transfer = [&](QAction* a, bool checkAuthority) {
      if (checkAuthority && !allowed) {
        a->setEnabled(false);
      } else if (hasOnlineUpdate) {
        if (config) a->setEnabled(!online && connected_);
      } else {
        a->setEnabled(connected_);
      }
    };
    set(ID_SEND_TO_CONTROLLER, [&](QAction* a) { transfer(a, true); });
    set(ID_GET_FROM_CONTROLLER, [&](QAction* a) { transfer(a, false); });
    set(ID_ONLINE_UPDATE, [&](QAction* a) {
      a->setEnabled(allowed);
      // The mark shows the real state, so a click that did not lead to online updating is undone
      // here.
      if (allowed && hasOnlineUpdate) a->setChecked(config && online && connected_);
    });
    set(ID_SAVE_TO_FILE, [](QAction* a) { a->setEnabled(true); });
    set(ID_LOADED_FROM_FILE, [this](QAction* a) {
      a->setChecked(UIInterfaces().For(device_).Call(&CVkDeviceUIInterface::IsConfigCommandEnabled));
    });
  VK_CATCH_VOID("CVkMenuTreeView::UpdateCommandStates()")
}

bool CVkMenuTreeView::OnCommand(int id) {
  switch (id) {
    case ID_REFRESH:
      OnRefreshControl();
      break;
    case ID_CANCEL:
      OnCancelLoad();
      break;
    case ID_HELP:
      OnUserManual();
      break;
    case ID_SEND_TO_CONTROLLER:
      OnDownloadControl();
      break;
    case ID_GET_FROM_CONTROLLER:
      OnUploadControl();
      break;
    case ID_ONLINE_UPDATE:
      OnOnlineUpdate();
      break;
    case ID_SAVE_TO_FILE:
      OnSaveToFile();
      break;
    case ID_LOAD_FROM_FILE:
      OnLoadFile();
      break;
    default:
      // Reached for ids without a handler, such as the Loaded From File indicator. A click toggles
      // its mark by itself, and the next timer pass sets it back to the device's state.
      return false;
  }
  // Brings the buttons up to date at once instead of at the next timer tick.
  UpdateCommandStates();
  return true;
}

void CVkMenuTreeView::OnRefreshControl() {
  VK_TRY
    // A modal dialog may run inside the page (its own box, a transfer it
    // started): the page is not destroyed under it, but built again once the
    // dialog has gone, as it would have been now.
    if (QWidget* modal = QApplication::activeModalWidget()) {
      RefreshAfter(modal);
      return;
    }
    // Loads the current item again without moving the selection, so the question about unapplied
    // changes is not asked.
    LoadItem(tree_->currentItem());
  VK_CATCH_VOID("CVkMenuTreeView::OnRefreshControl()")
}

void CVkMenuTreeView::RefreshAfter(QWidget* modal) {
  auto* pair = dynamic_cast<CVkHASystemcontroller*>(device_.get());
  // Read now, because the hold may have ended by the time the postponed refresh runs.
  const bool held = pair && pair->IsLoadPromptHeld();
  if (refreshPending_) {
    // Further requests merge into the one already waiting. A hold seen by one of them is enough
    // for the refresh to be run under a hold.
    refreshHeld_ = refreshHeld_ || held;
    return;
  }
  refreshPending_ = true;
  refreshHeld_ = held;
  // Watches the dialog until it is hidden or deleted, then hands the
  // refresh to the event loop the dialog returns to.
  class HideWatch : public QObject {
   public:
    // The dialog is the watcher's parent, so deleting the dialog also deletes the watcher, whose
    // destructor then fires the refresh.
    HideWatch(QWidget* dialog, CVkMenuTreeView* tree) : QObject(dialog), tree_(tree) {
      dialog->installEventFilter(this);
    }
    ~HideWatch() override { Fire(); }

   protected:
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Hide && !fired_) {
        Fire();
        // Deleted later rather than at once, because this object is still handling the event.
        deleteLater();
      }
      // The event is only observed and goes on to the dialog.
      return false;
    }

   private:
    void Fire() {
      // Hiding and destruction both lead here; the flag lets only the first of them queue a
      // refresh.
      if (fired_) return;
      fired_ = true;
      // The tree can be destroyed before the dialog, in which case the guarded pointer is null and
      // nothing is queued.
      QPointer<CVkMenuTreeView> tree = tree_;
      if (tree) vkui::InvokeQueued(tree, [tree] { tree->RunPendingRefresh(); });
    }
    QPointer<CVkMenuTreeView> tree_;
    bool fired_ = false;
  };
  // Not stored anywhere: the watcher is freed after the hide event or together with the dialog.
  new HideWatch(modal, this);
}

void CVkMenuTreeView::RunPendingRefresh() {
  VK_TRY
    if (!refreshPending_) return;
    // Cleared before the command runs, so that a refresh which meets yet another dialog can
    // register a new wait.
    refreshPending_ = false;
    auto* pair = dynamic_cast<CVkHASystemcontroller*>(device_.get());
    // Lives to the end of the block, so the hold spans the whole refresh and is released
    // afterwards, also when an exception is thrown.
    std::optional<CVkHASystemcontroller::LoadPromptHold> hold;
    if (refreshHeld_ && pair) hold.emplace(*pair);
    refreshHeld_ = false;
    OnCommand(ID_REFRESH);
  VK_CATCH_VOID("CVkMenuTreeView::RunPendingRefresh()")
}

void CVkMenuTreeView::OnCancelLoad() {
  VK_TRY
    if (view_) view_->OnCancelLoad();
  VK_CATCH_VOID("CVkMenuTreeView::OnCancelLoad()")
}

void CVkMenuTreeView::OnUserManual() {
  VK_TRY
    if (device_) CChildFrame::OpenHelpFile(device_->GetHelpFilePath());
  VK_CATCH_VOID("CVkMenuTreeView::OnUserManual()")
}

void CVkMenuTreeView::OnDownloadControl() {
  VK_TRY
    vkui::WaitCursor wait;
    if (!CheckConfiguration(" Send this configuration to the controller?")) return;
    if (!UIInterfaces().For(device_).Call(&CVkDeviceUIInterface::SendConfigurationToController)) return;
    // Reached only after a successful send; a refusal or a failure leaves both the queue and the
    // label alone.
    ClearOnlineUpdateQueue();
    // The remembered model and path stay as they are, so the timer does not bring the file name
    // back until one of them changes.
    ShowFileLabel(QString());
    resizeEvent(nullptr);
  VK_CATCH_VOID("CVkMenuTreeView::OnDownloadControl()")
}

void CVkMenuTreeView::OnUploadControl() {
  VK_TRY
    vkui::WaitCursor wait;
    if (!UIInterfaces().For(device_).Call(&CVkDeviceUIInterface::UploadConfiguration)) return;
    ClearOnlineUpdateQueue();
    ShowFileLabel(QString());
    // The page still shows the old configuration's values and is loaded again from the new one.
    Refresh();
  VK_CATCH_VOID("CVkMenuTreeView::OnUploadControl()")
}

void CVkMenuTreeView::OnOnlineUpdate() {
  VK_TRY
    if (UIInterfaces().For(device_).Call(&CVkDeviceUIInterface::CheckOnlineUpdateAllowed)) Refresh();
  VK_CATCH_VOID("CVkMenuTreeView::OnOnlineUpdate()")
}

void CVkMenuTreeView::OnSaveToFile() {
  VK_TRY
    if (!CheckConfiguration(" Save this configuration?")) return;
    UIInterfaces().For(device_).Call(&CVkDeviceUIInterface::SaveConfigurationToFile);
    // The label follows the configuration's file even when the save was cancelled.
    UpdateFileLabel();
  VK_CATCH_VOID("CVkMenuTreeView::OnSaveToFile()")
}

void CVkMenuTreeView::OnLoadFile() {
  VK_TRY
    vkui::WaitCursor wait;
    if (!UIInterfaces().For(device_).Call(&CVkDeviceUIInterface::LoadConfigurationFromFile)) return;
    ClearOnlineUpdateQueue();
    // The label is set before the page reload, so the new file name is in place when loading
    // starts.
    UpdateFileLabel();
    Refresh();
  VK_CATCH_VOID("CVkMenuTreeView::OnLoadFile()")
}

void CVkMenuTreeView::ClearOnlineUpdateQueue() {
  // The queue belongs to the main frame's online-update panes.
  if (!device_) return;
  const std::shared_ptr<CSCCommonCfg> config = GetConfiguration();
  // The device type and the online state select the queue. The flag passed on is true for the
  // small-scale queue and false for the full one.
  switch (CVkHASystemCtrlUIInterface::QueueClearedOnReload(device_->GetDeviceType(),
                                                           config && config->IsOnlineUpdating())) {
    case CVkHASystemCtrlUIInterface::OnlineUpdateQueue::Full:
      MainFrameOperations().ClearOnlineUpdates(false);
      break;
    case CVkHASystemCtrlUIInterface::OnlineUpdateQueue::SmallScale:
      MainFrameOperations().ClearOnlineUpdates(true);
      break;
    case CVkHASystemCtrlUIInterface::OnlineUpdateQueue::None:
      break;
  }
}

bool CVkMenuTreeView::CheckConfiguration(const std::string& question) {
  VK_TRY
    const std::shared_ptr<CSCCommonCfg> config = GetConfiguration();
    // Without a configuration the answer is no, so the calling command stops without a message.
    if (!config) return false;
    std::vector<std::string> missing;
    if (config->CfgGetLevelCount() == 0) missing.push_back("levels");
    if (config->GetSourcesInfo().empty()) missing.push_back("sources");
    if (config->GetDestinationsInfo().empty()) missing.push_back("desternations");
    // A configuration that has all three parts passes without a question; one with gaps can still
    // be used if the user agrees.
    if (missing.empty()) return true;
    std::string list = missing[0];
    // Missing levels and sources read "levels or sources"; with three gaps a comma joins the first
    // two.
    if (missing.size() == 2) list += " or " + missing[1];
    if (missing.size() == 3) list += ", " + missing[1] + " or " + missing[2];
    const QString text = QString("The current configuration has no %1. %2")
                             .arg(QString::fromStdString(list), QString::fromStdString(question));
    return vkui::AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION) == IDYES;
  VK_CATCH_RETURN("CVkMenuTreeView::CheckConfiguration()", false)
}

void CVkMenuTreeView::UpdateFileLabel() {
  VK_TRY
    // Every controller that carries the label names its file there (the
    // offline ones load and save files too); without a file it stays empty.
    if (!fileLabel_) return;
    const std::shared_ptr<CSCCommonCfg> config = GetConfiguration();
    if (!config) return;
    // Model and path are noted together, because UpdateCommandStates compares both to decide
    // whether the label is out of date.
    labelledModel_ = config;
    const std::string& path = config->GetPathName();
    labelledPath_ = path;
    // Both kinds of separator are accepted: "dir/site.cfg" gives "File: site.cfg", and a path
    // without a separator is used whole.
    const size_t slash = path.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    ShowFileLabel(name.empty() ? QString() : QString("File: %1").arg(QString::fromStdString(name)));
  VK_CATCH_VOID("CVkMenuTreeView::UpdateFileLabel()")
}

void CVkMenuTreeView::ShowFileLabel(const QString& text) {
  if (!fileLabel_) return;
  // The full text is kept apart from the label, because LayoutToolbar may shorten what is
  // displayed and has to start from the whole name when the pane grows wider.
  fileLabelText_ = text;
  fileLabel_->setText(text);
  fileLabel_->setToolTip(text);
  // The new text can change how the toolbar wraps, and with it where the tree begins.
  resizeEvent(nullptr);
}
