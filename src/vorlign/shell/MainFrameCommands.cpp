// The main frame's commands: the command table, the ribbon that shows them,
// the login popup of the password mode and the command handlers.
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>
#include <QUrl>
#include <filesystem>

#include "platform/Settings.h"
#include "vkdialog/ModalSeam.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/shell/MainFrame.h"
#include "vorlign/shell/ChildFrame.h"
#include "vorlign/shell/RibbonBar.h"
#include "vorlign/shell/ShellDialogLayout.h"
#include "vorlign/shell/VkAuthority.h"
#include "vorlign/shell/VkDeviceViewPane.h"
#include "vorlign/shell/VkDlgAbout.h"
#include "vorlign/shell/VkDlgChangePwd.h"
#include "vorlign/shell/VkDlgInit.h"
#include "vorlign/shell/VkDlgLogin.h"
#include "vorlign/uiinterfaces/VkDeviceUIInterfaceManager.h"

namespace {

// The one stored value is written by SaveCommandBarsState() and read by LoadCommandBarsState(): 1
// for a ribbon reduced to its tabs, 0 for the full one. A change of section or key makes a saved
// state unreadable.
constexpr const char* kCommandBarsSection = "VlgCommandBars";
constexpr const char* kMinimizedKey = "RibbonMinimized";
constexpr const char* kLoginCaption = "Please login from here.";
// Command id carried by the single item of the login popup. UpdateLoginMenu() rewrites that item's
// text but keeps this id, so "Login" and "Logout" both arrive at OnLogin().
constexpr int kLoginItem = 181;
constexpr int kChangePwdGroup = 111;
constexpr int kChangePwdButton = 113;
constexpr int kAppearance = 232;
constexpr int kStyleDemonstration = 32802;
constexpr int kRightToLeft = 32803;
constexpr int kExit = 57665;

// Says in which work mode a ribbon row is built. CreateRibbonBar() skips a row whose mode does not
// match, so the control does not exist at all rather than being greyed.
enum class Mode { Always, Normal, Demonstration };

// The ribbon, in the order it is built: tab, group, control.
struct RibbonRow {
  int tab;
  const char* tabCaption;
  int group;
  const char* groupCaption;
  int id;
  CRibbonBar::Kind kind;
  Mode mode;
};
using K = CRibbonBar::Kind;
// Rows sharing a tab or group repeat its id and caption, because the build loop passes both for
// each row. They need not be adjacent: the last row goes back to tab 74 after tab 88. Each control
// id here needs a row in kTexts, since the loop uses the text without a null check.
constexpr RibbonRow kRibbon[] = {
    {70, "&Settings", 71, "&Setting", 73, K::Button, Mode::Always},
    {70, "&Settings", 71, "&Setting", 86, K::Button, Mode::Normal},
    {70, "&Settings", 92, "&Template", 93, K::Button, Mode::Demonstration},
    {74, "&View", 75, "&Show/Hide", 59393, K::CheckBox, Mode::Always},
    {74, "&View", 75, "&Show/Hide", 76, K::CheckBox, Mode::Always},
    {74, "&View", 75, "&Show/Hide", 97, K::CheckBox, Mode::Always},
    {74, "&View", 75, "&Show/Hide", 77, K::CheckBox, Mode::Always},
    {74, "&View", 75, "&Show/Hide", 87, K::CheckBox, Mode::Always},
    {74, "&View", 75, "&Show/Hide", 102, K::CheckBox, Mode::Normal},
    {74, "&View", 75, "&Show/Hide", 72, K::CheckBox, Mode::Always},
    {74, "&View", 78, "&Window", 79, K::Button, Mode::Always},
    {74, "&View", 78, "&Window", 57651, K::Button, Mode::Always},
    {74, "&View", 78, "&Window", 57652, K::Button, Mode::Always},
    {74, "&View", 78, "&Window", 99, K::Button, Mode::Always},
    {74, "&View", 80, "&WindowList", 81, K::Popup, Mode::Always},
    {82, "&Tools", 83, "&Tools", 84, K::Button, Mode::Always},
    {82, "&Tools", 83, "&Tools", 85, K::Button, Mode::Always},
    {82, "&Tools", 83, "&Tools", 108, K::Button, Mode::Always},
    {82, "&Tools", 83, "&Tools", 107, K::Button, Mode::Always},
    {88, "&Help", 89, "&Help", 109, K::Button, Mode::Always},
    {88, "&Help", 89, "&Help", 90, K::Button, Mode::Always},
    {88, "&Help", 89, "&Help", 91, K::Button, Mode::Always},
    {74, "&View", 104, "&Console", 106, K::Button, Mode::Normal},
};

// Caption, tooltip and picture of each control.
struct CommandText {
  int id;
  const char* caption;
  const char* tooltip;
  // SP_CustomBase stands for "no picture"; PictureOf() turns it into an empty icon. The check
  // boxes use it because their icon is drawn by CheckMarkIcon() instead.
  QStyle::StandardPixmap picture;
};
// Captions follow Qt's mnemonic rule: a single & underlines the next letter, and && shows one
// plain ampersand, so "Alarms && Events" reads "Alarms & Events".
constexpr CommandText kTexts[] = {
    {73, "General Settings", "Alarm colours, work mode, log level and password mode",
     QStyle::SP_FileDialogDetailedView},
    {86, "Network Settings", "The subnets searched for devices", QStyle::SP_DriveNetIcon},
    {93, "Template", "Manage the device templates", QStyle::SP_FileDialogContentsView},
    {59393, "Status Bar", "Show or hide the status bar", QStyle::SP_CustomBase},
    {76, "Devices View", "Show or hide the device tree", QStyle::SP_CustomBase},
    {97, "Device Properties", "Show or hide the device properties", QStyle::SP_CustomBase},
    {77, "Alarms && Events", "Show or hide the alarms and events", QStyle::SP_CustomBase},
    {87, "Menu Tree", "Show or hide the menu tree of the device view", QStyle::SP_CustomBase},
    {102, "Console View", "Show or hide the consoles", QStyle::SP_CustomBase},
    {72, "Ribbon Menu", "Show the ribbon in full or only its tabs", QStyle::SP_CustomBase},
    {79, "Close All", "Close every device view", QStyle::SP_DialogCloseButton},
    {57651, "Tile Horizontally", "Arrange the device views one above the other", QStyle::SP_TitleBarShadeButton},
    {57652, "Tile Vertically", "Arrange the device views side by side", QStyle::SP_ToolBarHorizontalExtensionButton},
    {99, "Default Layout", "Put the panes back where they started", QStyle::SP_BrowserReload},
    {81, "&Switch Windows", "Go to another device view", QStyle::SP_TitleBarNormalButton},
    {84, "Save System", "Save the settings of the devices", QStyle::SP_DialogSaveButton},
    {85, "Restore System", "Restore saved device settings", QStyle::SP_DialogOpenButton},
    {108, "Offline Configuration", "Edit a configuration without a device", QStyle::SP_ComputerIcon},
    {107, "Update Firmware", "Load new firmware into devices", QStyle::SP_ArrowUp},
    {109, "Diagnostic Information", "Collect the logs and settings into a zip file", QStyle::SP_MessageBoxInformation},
    {90, "Vorlign Help", "Open the help", QStyle::SP_DialogHelpButton},
    {91, "About", "Version and notices", QStyle::SP_MessageBoxQuestion},
    {106, "Console", "Open a console", QStyle::SP_ComputerIcon},
    {kAppearance, "Appearance", "Style and layout direction", QStyle::SP_DesktopIcon},
    {kChangePwdButton, "Change Password", "Change the password of the current user", QStyle::SP_DialogApplyButton},
};

// Style commands and the style INI names the workspace keeps.
struct StyleRow {
  int id;
  const char* styleIni;
};
// Links each style command to the name stored in the workspace, in both directions:
// CreateRibbonBar() finds the id from the stored name, OnOptionsStyle() the name from the id. The
// stored names are compared exactly, including case.
constexpr StyleRow kStyles[] = {
    {32798, "OFFICE2007BLUE.INI"},
    {32799, "OFFICE2007BLACK.INI"},
    {32800, "OFFICE2007SILVER.INI"},
    {32801, "OFFICE2007AQUA.INI"},
};

// Returns a pointer into the constant table, so it stays valid for the whole run, or null for an
// id without a row. PictureOf() tolerates the null; the callers that build controls rely on the
// row being there.
const CommandText* TextOf(int id) {
  for (const CommandText& t : kTexts)
    if (t.id == id) return &t;
  return nullptr;
}

// A check box of the ribbon shows its state as a check mark.
QIcon CheckMarkIcon(const QWidget* w) {
  QIcon icon;
  // Draws the style's check box twice, unticked and then ticked, and files each picture under the
  // matching icon state. The button then swaps pictures by itself when setChecked() changes it.
  for (bool on : {false, true}) {
    QPixmap pixmap(13, 13);
    // A new pixmap has undefined content, so it is cleared first; otherwise the area around the
    // indicator could show rubbish.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    QStyleOptionButton option;
    option.rect = pixmap.rect();
    option.state = QStyle::State_Enabled | (on ? QStyle::State_On : QStyle::State_Off);
    w->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &p, w);
    // The painter must let go of the pixmap before the pixmap is handed to the icon, as a pixmap
    // should not be copied while it is being painted on.
    p.end();
    icon.addPixmap(pixmap, QIcon::Normal, on ? QIcon::On : QIcon::Off);
  }
  return icon;
}

QIcon PictureOf(const QWidget* w, int id) {
  const CommandText* t = TextOf(id);
  if (!t || t->picture == QStyle::SP_CustomBase) return QIcon();
  return w->style()->standardIcon(t->picture, nullptr, w);
}

// Stores the command id in the action's data. That is the only link between a menu item and the
// command table: the menu's triggered handler and FindCommandActions() both read it.
QAction* AddCommandItem(QMenu* menu, int id, const QString& text) {
  QAction* action = menu->addAction(text);
  action->setData(id);
  return action;
}

bool DemonstrationMode() { return CVkWorkSpace::GetInstance()->IsDemonstrationMode(); }

}  // namespace

// --- the command table -------------------------------------------------------------------

const std::vector<CMainFrame::CommandRow>& CMainFrame::Commands() {
  using F = CMainFrame;
  // Rules that read the frame's state.
  static const auto paneShown = [](const F& f, int id) {
    // Tests isHidden() rather than visibility: a pane inside a frame that is itself not visible
    // can still count as shown. An id with no pane gives false.
    auto it = f.panes_.find(id);
    return it != f.panes_.end() && !it->second->isHidden();
  };
  // Also false while the MDI area does not exist yet, so the rules can run during the building of
  // the ribbon.
  static const auto tabActive = [](const F& f) { return f.mdi_ && f.mdi_->currentSubWindow() != nullptr; };
  static const auto commandAllowed = [](const F&, CmdUI& ui) {
    ui.enabled = CVkAuthority::GetInstance()->IsCommandAllowed();
  };
  // One row per command: id, handler, update rule. A null rule leaves the default state. A null
  // handler forces the command to be disabled, while an empty lambda keeps it enabled though it
  // does nothing; that is why 81, whose popup opens itself, has one. The table is built on first
  // use and shared, so handlers get the frame as an argument instead of capturing it.
  static const std::vector<CommandRow> rows = {
      {73, [](F& f, int) { f.OnSettings(); }, nullptr},
      {86, [](F& f, int) { f.OnNetworkSettings(); }, nullptr},
      {93, [](F& f, int) { f.OnTemplateManager(); }, nullptr},
      {112, [](F& f, int) { f.OnLogin(); },
       [](const F&, CmdUI& ui) { ui.text = CVkAuthority::GetInstance()->IsLoggedOut() ? "Login" : "Logout"; }},
      {kLoginItem, [](F& f, int) { f.OnLogin(); }, nullptr},
      {kChangePwdButton, [](F& f, int) { f.OnChangePwd(); },
       [](const F&, CmdUI& ui) { ui.enabled = !CVkAuthority::GetInstance()->IsLoggedOut(); }},
      {182, [](F& f, int) { f.OnChangePwd(); }, nullptr},
      {76, [](F& f, int) { f.ShowHidePane(kPaneDeviceView); },
       [](const F& f, CmdUI& ui) { ui.checked = paneShown(f, kPaneDeviceView); }},
      {77, [](F& f, int) { f.ShowHidePane(kPaneAlarm); },
       [](const F& f, CmdUI& ui) { ui.checked = paneShown(f, kPaneAlarm); }},
      {97, [](F& f, int) { f.ShowHidePane(kPaneProperties); },
       [](const F& f, CmdUI& ui) { ui.checked = paneShown(f, kPaneProperties); }},
      {102, [](F& f, int) { f.ShowHidePane(kPaneConsole); },
       [](const F& f, CmdUI& ui) {
         // Both fields are set independently: the tick still reports whether the console pane is
         // shown when the user may not toggle it.
         ui.enabled = CVkAuthority::GetInstance()->IsCommandAllowed();
         ui.checked = paneShown(f, kPaneConsole);
       }},
      {87, [](F& f, int) { f.OnSetMenuPane(); },
       [](const F& f, CmdUI& ui) {
         // The active sub-window may hold a widget of another class; qobject_cast then gives null,
         // and the command is disabled and unticked just as when no view is active.
         auto* frame = f.mdi_ && f.mdi_->currentSubWindow()
                           ? qobject_cast<CChildFrame*>(f.mdi_->currentSubWindow()->widget())
                           : nullptr;
         ui.enabled = frame != nullptr;
         ui.checked = frame && frame->IsMenuPaneClose();
       }},
      {72, [](F& f, int) { f.OnToggleRibbon(); },
       [](const F& f, CmdUI& ui) { ui.checked = f.ribbon_ && !f.ribbon_->IsMinimized(); }},
      {79, [](F& f, int) { f.OnFileCloseAll(); }, [](const F& f, CmdUI& ui) { ui.enabled = tabActive(f); }},
      {32844, [](F& f, int) { f.OnFileCloseAll(); }, nullptr},
      {57651, [](F& f, int) { f.OnTileHorizontal(); }, nullptr},
      {57652, [](F& f, int) { f.OnTileVertical(); }, nullptr},
      {ID_WINDOW_DEFAULT_LAYOUT, [](F& f, int) { f.OnWindowDefaultLayout(); }, nullptr},
      {81, [](F&, int) {}, [](const F& f, CmdUI& ui) { ui.enabled = tabActive(f); }},  // the popup opens itself
      {35001, [](F&, int) {}, nullptr},                                                // Customize...
      {kAppearance, [](F&, int) {}, nullptr},
      {106, [](F& f, int) { f.OnConsole(); },
       [](const F&, CmdUI& ui) {
         // Disabled for one level only. The console pane's command, 102, asks IsCommandAllowed()
         // instead, so the two can be enabled independently of each other.
         ui.enabled = CVkAuthority::GetInstance()->GetCurrentUserLevel() != AUTHORITY_LEVEL_FACTORY;
       }},
      // Tools: save and restore system, firmware, offline configuration.
      {84, [](F& f, int) { f.OnSaveWholeSystem(); }, commandAllowed},
      {85, [](F& f, int) { f.OnRestoreWholeSystem(); }, commandAllowed},
      {107, [](F& f, int) { f.OnUpdateFirmware(); }, commandAllowed},
      {108, [](F& f, int) { f.OnOfflineConfiguration(); }, nullptr},
      {ID_FILE_ZIP, [](F& f, int) { f.OnFileZip(); }, nullptr},
      {90, [](F& f, int) { f.OnHelp(); }, nullptr},
      {91, [](F& f, int) { f.OnAbout(); }, nullptr},
      {32798, [](F& f, int id) { f.OnOptionsStyle(id); },
       [](const F& f, CmdUI& ui) {
         // Demonstration mode blocks the change of style but not the display: the item of the
         // stored style keeps its tick while greyed.
         ui.enabled = !DemonstrationMode();
         ui.checked = f.currentStyle_ == 32798;
       }},
      {32799, [](F& f, int id) { f.OnOptionsStyle(id); },
       [](const F& f, CmdUI& ui) {
         ui.enabled = !DemonstrationMode();
         ui.checked = f.currentStyle_ == 32799;
       }},
      {32800, [](F& f, int id) { f.OnOptionsStyle(id); },
       [](const F& f, CmdUI& ui) {
         ui.enabled = !DemonstrationMode();
         ui.checked = f.currentStyle_ == 32800;
       }},
      {32801, [](F& f, int id) { f.OnOptionsStyle(id); },
       [](const F& f, CmdUI& ui) {
         ui.enabled = !DemonstrationMode();
         ui.checked = f.currentStyle_ == 32801;
       }},
      {kStyleDemonstration, nullptr, [](const F&, CmdUI& ui) { ui.checked = 0; }},
      {kRightToLeft, [](F& f, int) { f.OnRightToLeft(); },
       [](const F& f, CmdUI& ui) { ui.checked = f.layoutDirection() == Qt::RightToLeft; }},
      {32820, nullptr, nullptr},  // revert download, revert to last update: the device tree's
      {32821, nullptr, nullptr},
      {32843, [](F& f, int) { f.OnCloseTab(); }, nullptr},  // tab menu 308
      {32845, [](F& f, int) { f.OnCloseOtherTabs(); }, nullptr},
      {32846, [](F& f, int) { f.OnSelectDevice(); }, nullptr},
      {59393, [](F& f, int) { f.statusBar()->setVisible(f.statusBar()->isHidden()); },
       [](const F& f, CmdUI& ui) { ui.checked = !f.statusBar()->isHidden(); }},
      {kExit, [](F& f, int) { f.close(); }, nullptr},
      {57664, [](F&, int) {}, nullptr},  // the frame menu's About: nothing
  };
  return rows;
}

// A linear search through the table. The returned pointer stays valid after the call because the
// table is static and constant; OnCommand() relies on this while the handler runs.
const CMainFrame::CommandRow* CMainFrame::FindCommand(int id) {
  for (const CommandRow& row : Commands())
    if (row.id == id) return &row;
  return nullptr;
}

std::vector<int> CMainFrame::GetCommandIds() {
  std::vector<int> ids;
  for (const CommandRow& row : Commands()) ids.push_back(row.id);
  return ids;
}

// True for any row with a handler, including the empty ones such as 35001. False for an unknown id
// and for rows with a null handler, such as 32820.
bool CMainFrame::HasCommandHandler(int id) {
  const CommandRow* row = FindCommand(id);
  return row && row->handler;
}

// Works out the state afresh from the frame, the authority and the workspace; nothing is cached.
// UpdateCommandUI() uses it to paint the controls and OnCommand() to decide whether to run, so
// both follow the same rule.
CMainFrame::CmdUI CMainFrame::GetCommandUI(int id) const {
  CmdUI ui;
  const CommandRow* row = FindCommand(id);
  if (!row) {
    ui.enabled = false;
    return ui;
  }
  if (row->update) row->update(*this, ui);
  // Comes after the rule so that it has the last word: whatever the rule enabled, a command
  // without a handler ends up disabled.
  if (!row->handler) ui.enabled = false;
  return ui;
}

// The common entry for ribbon controls and command menus. True means that the handler was run, not
// that it succeeded; a cancelled dialog also gives true. False means an unknown, unhandled or
// disabled id.
bool CMainFrame::OnCommand(int id) {
  const CommandRow* row = FindCommand(id);
  // A disabled command is not run, whoever sends it.
  if (!row || !row->handler || !GetCommandUI(id).enabled) return false;
  row->handler(*this, id);
  // A handler can change what other commands' rules read, such as a pane, the login or the style,
  // so the whole table is refreshed and not just this row.
  UpdateCommandUI();
  return true;
}

// Separators and sub-menu titles carry no data. Without the isValid() test they would convert to 0
// and match a search for id 0. An action that sits in several menus is returned once.
QList<QAction*> CMainFrame::FindCommandActions(int id) const {
  QList<QAction*> found;
  for (QMenu* menu : commandMenus_)
    for (QAction* action : menu->actions())
      if (action->data().isValid() && action->data().toInt() == id && !found.contains(action)) found << action;
  return found;
}

// Copies the state of each command to its ribbon controls and menu items. It does nothing before
// the ribbon exists, so early calls are harmless.
void CMainFrame::UpdateCommandUI() {
  if (!ribbon_) return;
  for (const CommandRow& row : Commands()) {
    const CmdUI ui = GetCommandUI(row.id);
    for (QToolButton* control : ribbon_->FindControls(row.id)) {
      control->setEnabled(ui.enabled);
      // A negative value means that the rule has no opinion on the tick. A ribbon button takes a
      // tick only if it was built checkable, whereas a menu item is made checkable below on
      // demand.
      if (ui.checked >= 0 && control->isCheckable()) control->setChecked(ui.checked != 0);
      if (!ui.text.isEmpty()) control->setText(ui.text);
    }
    for (QAction* action : FindCommandActions(row.id)) {
      action->setEnabled(ui.enabled);
      if (ui.checked >= 0) {
        action->setCheckable(true);
        // setChecked() emits toggled() but not triggered(), which is what the command menus listen
        // to, so refreshing a tick does not run the command.
        action->setChecked(ui.checked != 0);
      }
      if (!ui.text.isEmpty()) action->setText(ui.text);
    }
  }
}

// --- the ribbon ---------------------------------------------------------------------------

QObject* CMainFrame::RulesContext() {
  // A separate object used as the context of connections that touch the frame's members. It dies
  // with those members, which cuts the connections before Qt's base destructor deletes the child
  // widgets. With the frame itself as context, a late signal from a child would reach members
  // already destroyed.
  if (!commandRules_) commandRules_ = std::make_unique<QObject>();
  return commandRules_.get();
}

QMenu* CMainFrame::NewCommandMenu(const QString& title) {
  // The frame owns the menu, not the button that shows it, so removing a button leaves its menu
  // alive. RemoveLoginMenu() therefore deletes its menu itself.
  auto* menu = new QMenu(title, this);
  commandMenus_ << menu;
  // Items are brought up to date before they show, and run their command.
  connect(menu, &QMenu::aboutToShow, this, [this] { UpdateCommandUI(); });
  connect(menu, &QMenu::triggered, this, [this, menu](QAction* action) {
    // A sub-menu's item reaches its own menu and every parent: run it once.
    if (action->data().isValid() && action->parent() == menu) OnCommand(action->data().toInt());
  });
  // Keeps the list free of dangling pointers when a menu is deleted early, as the login menu is.
  // The pointer is only compared here, not followed.
  connect(menu, &QObject::destroyed, RulesContext(), [this, menu] { commandMenus_.removeAll(menu); });
  return menu;
}

void CMainFrame::BuildSystemMenu() {
  QMenu* file = NewCommandMenu("&File");
  file->setObjectName("SystemMenu");
  AddCommandItem(file, kExit, "E&xit");
  ribbon_->SetSystemButton(shellui::ProgramIcon(), file);
}

void CMainFrame::BuildAppearanceMenu() {
  QMenu* options = NewCommandMenu("Options");
  options->setObjectName("AppearanceMenu");
  // The sub-menu also comes from NewCommandMenu(), so it is registered on its own.
  // FindCommandActions() looks at direct items only and would otherwise miss the style commands.
  QMenu* style = NewCommandMenu("Style");
  style->setObjectName("StyleMenu");
  options->addMenu(style);
  for (const auto& [id, text] : {std::pair{32798, "Blue"}, std::pair{32799, "Black"}, std::pair{32800, "Silver"},
                                 std::pair{32801, "Aqua"}, std::pair{kStyleDemonstration, "Demostration"}})
    AddCommandItem(style, id, text);
  options->addSeparator();
  AddCommandItem(options, kRightToLeft, "Right To Left");
  const CommandText* t = TextOf(kAppearance);
  QToolButton* popup =
      ribbon_->AddRightControl(kAppearance, t->caption, t->tooltip, PictureOf(this, kAppearance), options);
  // An explicit direction on a widget is not overridden by its parent's, so this button stays left
  // to right when ApplyLayoutDirection() turns the ribbon.
  popup->setLayoutDirection(Qt::LeftToRight);
}

QMenu* CMainFrame::BuildSwitchWindowsMenu() {
  // Created directly instead of through NewCommandMenu(), because its items stand for open views
  // and not for rows of the command table.
  auto* menu = new QMenu("&Switch Windows", this);
  menu->setObjectName("SwitchWindowsMenu");
  // The window list: one item per device view, the current one checked.
  connect(menu, &QMenu::aboutToShow, this, [this, menu] {
    // Views open and close between two showings, so the list is rebuilt each time; clear() also
    // deletes the old actions, which belong to this menu.
    menu->clear();
    int n = 0;
    for (QMdiSubWindow* tab : mdi_->subWindowList()) {
      // The title the tab shows; a view without one is named after its device.
      QString title = tab->windowTitle();
      if (title.isEmpty()) title = QString::fromStdString(GetDeviceViewTitle(GetTabDevice(tab)));
      if (title.isEmpty() && GetTabDevice(tab)) title = QString::fromStdString(GetTabDevice(tab)->GetAlias());
      if (title.isEmpty()) title = "(Untitled)";
      // The number doubles as the keyboard mnemonic: a second view titled "Pump" becomes "&2
      // Pump". From the tenth on, only the first digit is underlined, so "&10" shares its key with
      // "&1".
      QAction* item = menu->addAction(QString("&%1 %2").arg(++n).arg(title));
      item->setCheckable(true);
      item->setChecked(tab == mdi_->currentSubWindow());
      // The view may be gone by the time the item is chosen. QPointer turns null when the
      // sub-window is deleted, and the click then does nothing.
      QPointer<QMdiSubWindow> target(tab);
      connect(item, &QAction::triggered, this, [this, target] {
        if (target) mdi_->setActiveSubWindow(target);
      });
    }
  });
  return menu;
}

// Builds the ribbon once the workspace can tell its mode and style. The ribbon object comes first
// since the menu builders attach to it, and the state refresh comes last so that it reaches all
// the controls. Returns false if an exception stopped the building.
bool CMainFrame::CreateRibbonBar() {
  VK_TRY
    ribbon_ = new CRibbonBar(this);
    setMenuWidget(ribbon_);
    connect(ribbon_, &CRibbonBar::commandFired, this, [this](int id) { OnCommand(id); });
    connect(ribbon_, &CRibbonBar::minimizedChanged, this, [this] { UpdateCommandUI(); });
    BuildSystemMenu();
    const CVkWorkSpace* ws = CVkWorkSpace::GetInstance();
    for (const RibbonRow& row : kRibbon) {
      if (row.mode == Mode::Normal && !ws->IsNormalWorkMode()) continue;
      if (row.mode == Mode::Demonstration && !ws->IsDemonstrationMode()) continue;
      QWidget* tab = ribbon_->AddTab(row.tab, row.tabCaption);
      QWidget* group = ribbon_->AddGroup(tab, row.group, row.groupCaption);
      const CommandText* t = TextOf(row.id);
      // A check box gets the drawn tick pair, any other control its standard picture, which may be
      // empty. Only the popup row gets a menu.
      const QIcon icon = row.kind == K::CheckBox ? CheckMarkIcon(this) : PictureOf(this, row.id);
      QMenu* menu = row.kind == K::Popup ? BuildSwitchWindowsMenu() : nullptr;
      ribbon_->AddControl(group, row.id, row.kind, t->caption, t->tooltip, icon, menu);
    }
    if (CVkAuthority::GetInstance()->GetPasswordMode() != 0) AddLoginMenu();
    BuildAppearanceMenu();
    const std::string& styleIni = CVkWorkSpace::GetInstance()->GetStyleINI();
    // 0 matches none of the style commands, so a stored name missing from kStyles leaves all the
    // style items unticked.
    currentStyle_ = 0;
    for (const StyleRow& s : kStyles)
      if (styleIni == s.styleIni) currentStyle_ = s.id;
    // Help from anywhere in the frame.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setContext(Qt::WindowShortcut);
    // Calls the handler directly, so F1 does not pass through the command table or its enabled
    // test.
    connect(help, &QShortcut::activated, this, [this] { OnHelp(); });
    UpdateCommandUI();
    return true;
  VK_CATCH_RETURN_IN(CMainFrame::kCommandsLogSource, "CMainFrame::CreateRibbonBar()", false)
}

// Call it once, after the panes and the MDI area exist: only panes already in panes_ are
// connected, and a second call would connect them all again. The closing refresh brings in state
// that was not there when the ribbon was built.
void CMainFrame::ConnectCommandRules() {
  // The rules read the panes' visibility and the active tab.
  QObject* context = RulesContext();
  for (auto& [id, pane] : panes_)
    connect(pane, &QDockWidget::visibilityChanged, context, [this] { UpdateCommandUI(); });
  if (mdi_) connect(mdi_, &QMdiArea::subWindowActivated, context, [this] { UpdateCommandUI(); });
  UpdateCommandUI();
}

void CMainFrame::LoadCommandBarsState() {
  // A missing setting reads as 0, the full ribbon; any other number than 0 minimizes it.
  if (ribbon_) ribbon_->SetMinimized(platform::settings::GetInt(kCommandBarsSection, kMinimizedKey, 0) != 0);
}

void CMainFrame::SaveCommandBarsState() {
  // A failed write is only logged. The user loses the remembered state but nothing else is
  // affected.
  if (ribbon_ && !platform::settings::SetInt(kCommandBarsSection, kMinimizedKey, ribbon_->IsMinimized() ? 1 : 0))
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "%s", "Failed to save the command bars.");
}

// --- login popup ---------------------------------------------------------------------------

void CMainFrame::AddLoginMenu() {
  VK_TRY
    if (loginPopup_ || !ribbon_) return;
    QMenu* menu = NewCommandMenu("Welcome");
    menu->setObjectName("LoginMenu");
    AddCommandItem(menu, kLoginItem, "Login");
    // The popup button gets id 0 and not kLoginItem, which belongs to the item inside it. Its
    // caption is kept up to date by UpdateLoginMenu().
    loginPopup_ = ribbon_->AddRightControl(0, kLoginCaption, "Log in or out",
                                           style()->standardIcon(QStyle::SP_DialogYesButton), menu);
    loginPopup_->setObjectName("LoginPopup");
  VK_CATCH_VOID_IN(CMainFrame::kCommandsLogSource, "CMainFrame::AddLoginMenu()")
}

// Call it after any change of user or level. Without a popup it returns at once, so OnSettings()
// can call it even right after RemoveLoginMenu().
void CMainFrame::UpdateLoginMenu() {
  if (!loginPopup_) return;
  CVkUser user;
  CVkAuthority::GetInstance()->GetCurrentUser(user);
  const bool nobody = user.GetLevel() == AUTHORITY_LEVEL_NOBODY;
  // With nobody logged in the button shows the invitation to log in; for a user named "operator"
  // it shows "Welcome: operator".
  loginPopup_->setText(nobody ? QString(kLoginCaption) : "Welcome: " + QString::fromStdString(user.GetName()));
  // Never a "Change Password" item.
  QMenu* menu = loginPopup_->menu();
  menu->clear();
  AddCommandItem(menu, kLoginItem, nobody ? "Login" : "Logout");
}

void CMainFrame::RemoveLoginMenu() {
  if (!loginPopup_) return;
  // The menu is fetched first, because the button is not to be used after RemoveControl().
  // Deleting the menu also takes it out of commandMenus_ through its destroyed signal.
  QMenu* menu = loginPopup_->menu();
  ribbon_->RemoveControl(loginPopup_);
  loginPopup_ = nullptr;
  delete menu;
}

void CMainFrame::AddChangePwdMenu() {
  QWidget* group = ribbon_ ? ribbon_->FindGroup(kChangePwdGroup) : nullptr;
  // Does nothing if the group is absent or the button is already there, so repeated calls do not
  // add a second one.
  if (!group || !ribbon_->FindControls(kChangePwdButton).isEmpty()) return;
  const CommandText* t = TextOf(kChangePwdButton);
  ribbon_->AddControl(group, kChangePwdButton, K::Button, t->caption, t->tooltip, PictureOf(this, kChangePwdButton));
  // The new button starts in its default state; the refresh applies the command's rule, which
  // disables it while logged out.
  UpdateCommandUI();
}

void CMainFrame::RemoveChangePwdMenu() {
  VK_TRY
    if (!ribbon_) return;
    // The parent test limits the removal to the button in this group; a control with the same id
    // elsewhere on the ribbon stays.
    for (QToolButton* control : ribbon_->FindControls(kChangePwdButton))
      if (ribbon_->FindGroup(kChangePwdGroup) == control->parentWidget()) ribbon_->RemoveControl(control);
  VK_CATCH_VOID_IN(CMainFrame::kCommandsLogSource, "CMainFrame::RemoveChangePwdMenu()")
}

// Passes the current level to the device views. With tiled views each open one is refreshed,
// otherwise just the active one. The helper accepts a null tab, which currentSubWindow() returns
// when no view is active.
void CMainFrame::RefreshFramesForAuthority() {
  if (!mdi_) return;
  const int level = CVkAuthority::GetInstance()->GetCurrentUserLevel();
  auto refresh = [level](QMdiSubWindow* tab) {
    if (auto* frame = tab ? qobject_cast<CChildFrame*>(tab->widget()) : nullptr) frame->RefreshWndForAuth(level);
  };
  if (CVkWorkSpace::GetInstance()->GetTiledViews() != 0) {
    for (QMdiSubWindow* tab : mdi_->subWindowList()) refresh(tab);
  } else {
    refresh(mdi_->currentSubWindow());
  }
}

void CMainFrame::RefreshPropertyViewPane() {
  // The device properties pane follows the device view pane's selection.
  RefreshPanes();
}

void CMainFrame::ReloadDeviceTree() {
  if (deviceView_) deviceView_->ReloadDeviceTree();
}

// --- handlers -------------------------------------------------------------------------------

void CMainFrame::OnLogin() {
  VK_TRY
    CVkAuthority* authority = CVkAuthority::GetInstance();
    if (authority->IsLoggedOut()) {
      CVkDlgLogin dialog(nullptr);
      // Leaving the dialog without OK returns before any refresh, as the current user has not been
      // changed by this handler.
      if (dialog.DoModal() != IDOK) return;
      CVkUser user;
      authority->GetCurrentUser(user);
      // Levels below AUTHORITY_LEVEL_NOBODY are those of real users, so the greeting appears only
      // if the login really produced one.
      if (user.GetLevel() < AUTHORITY_LEVEL_NOBODY)
        vkui::MessageBox(this, QString("Welcome: %1.").arg(QString::fromStdString(user.GetName())), shellui::kAppTitle,
                         MB_OK);
      UpdateLoginMenu();
      RefreshFramesForAuthority();
      RefreshPropertyViewPane();
      return;
    }
    // Must be read before Logout(), since it is compared with the level afterwards to decide
    // whether the popup, the views and the panes need refreshing.
    const int32_t before = authority->GetCurrentUserLevel();
    authority->Logout();
    vkui::MessageBox(this, "Logout Successful.", shellui::kAppTitle, MB_OK);
    if (authority->GetCurrentUserLevel() != before) {
      UpdateLoginMenu();
      RefreshFramesForAuthority();
      RefreshPropertyViewPane();
    }
  VK_CATCH_VOID_IN(CMainFrame::kCommandsLogSource, "CMainFrame::OnLogin()")
}

// Tests the login itself because command 182 has no update rule and is therefore enabled even when
// logged out; only the ribbon button's command is disabled then.
void CMainFrame::OnChangePwd() {
  VK_TRY
    if (CVkAuthority::GetInstance()->IsLoggedOut()) return;
    CVkDlgChangePwd dialog(nullptr);
    dialog.DoModal();
  VK_CATCH_VOID_IN(CMainFrame::kCommandsLogSource, "CMainFrame::OnChangePwd()")
}

void CMainFrame::OnSettings() {
  VK_TRY
    CVkAuthority* authority = CVkAuthority::GetInstance();
    // Level, password mode and interface style are noted before the dialog opens, because the
    // dialog can change them and the code after it reacts only to differences.
    const int32_t level = authority->GetCurrentUserLevel();
    const int mode = authority->GetPasswordMode();
    const int oldStyle = CVkWorkSpace::GetInstance()->GetInterfaceUseOldStyle();
    CVkDlgInit dialog(nullptr);
    dialog.SetDeviceTreeReload([this] { ReloadDeviceTree(); });
    // Open device views take a changed panel interface at once.
    if (dialog.DoModal() == IDOK && CVkWorkSpace::GetInstance()->GetInterfaceUseOldStyle() != oldStyle) UpdateBDXPane();
    // The password mode changes at once, also when the dialog is cancelled:
    // the popup follows it either way.
    if (authority->GetCurrentUserLevel() != level || authority->GetPasswordMode() != mode) {
      if (authority->GetPasswordMode() != 0) {
        // Harmless if the popup is already there, as when only the level changed: AddLoginMenu()
        // returns and UpdateLoginMenu() then sets the new caption.
        AddLoginMenu();
      } else {
        RemoveLoginMenu();
      }
      UpdateLoginMenu();
      RefreshFramesForAuthority();
      RefreshPropertyViewPane();
    }
  VK_CATCH_VOID_IN(CMainFrame::kCommandsLogSource, "CMainFrame::OnSettings()")
}

void CMainFrame::OnOptionsStyle(int id) {
  VK_TRY
    // Only the setting and the check mark: the look is the platform's.
    for (const StyleRow& s : kStyles) {
      if (s.id != id) continue;
      CVkWorkSpace::GetInstance()->SetStyleINI(s.styleIni);
      // The tick moves when UpdateCommandUI() runs after the handler: the old style's rule turns
      // false and this one's true. An id outside kStyles changes neither the setting nor the tick.
      currentStyle_ = id;
    }
  VK_CATCH_VOID_IN(CMainFrame::kCommandsLogSource, "CMainFrame::OnOptionsStyle()")
}

void CMainFrame::OnRightToLeft() {
  // Toggles from the frame's own direction, the same value that the command's tick reads, and then
  // stores it as 1 for right to left or 0 for left to right.
  const Qt::LayoutDirection direction = layoutDirection() == Qt::RightToLeft ? Qt::LeftToRight : Qt::RightToLeft;
  ApplyLayoutDirection(direction);
  CVkWorkSpace::GetInstance()->SetRightToLeft(direction == Qt::RightToLeft ? 1 : 0);
}

// Only applies the direction and does not store it; OnRightToLeft() does the saving. The ribbon
// and the MDI area are optional, so it can run before they are built.
void CMainFrame::ApplyLayoutDirection(Qt::LayoutDirection direction) {
  // The whole program turns: windows of their own (popup menus, floating
  // panes, dialogs) take the application's direction, the rest the frame's.
  QApplication::setLayoutDirection(direction);
  setLayoutDirection(direction);
  if (ribbon_) ribbon_->setLayoutDirection(direction);
  if (mdi_) mdi_->setLayoutDirection(direction);
}

void CMainFrame::OnToggleRibbon() {
  // The tick of command 72 means "not minimized". It also follows a change made on the ribbon
  // itself, through the minimizedChanged connection.
  if (ribbon_) ribbon_->SetMinimized(!ribbon_->IsMinimized());
}

void CMainFrame::OnHelp() {
  CVkWorkSpace* ws = CVkWorkSpace::GetInstance();
  const std::filesystem::path file = ws->GetHelpPath() / ws->GetHelpFileName();
  std::error_code ec;
  // The error_code overload does not throw: a path that cannot be examined counts as not found. An
  // empty file name is ruled out first, since the path would then be just the help folder.
  const bool found = !ws->GetHelpFileName().empty() && std::filesystem::is_regular_file(file, ec);
  bool opened = false;
  if (found) {
    // Handed to the desktop as a file, never through a command line.
    const QUrl url = QUrl::fromLocalFile(QString::fromStdString(file.string()));
    // An opener supplied in the options replaces the desktop service; its result is treated the
    // same way, so false leads to the log entry and the warning below.
    opened = options_.openUrl ? options_.openUrl(url) : QDesktopServices::openUrl(url);
  }
  if (opened) return;
  CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "Cannot open the help file [%s].", file.c_str());
  const QString path = QString::fromStdString(file.string());
  vkui::MessageBox(
      this,
      found ? QString("Cannot open the help file %1.").arg(path) : QString("The help file %1 was not found.").arg(path),
      shellui::kAppTitle, MB_OK | MB_ICONWARNING);
}

void CMainFrame::OnConsole() {
  // Without a console pane there is nowhere to show a console, so the command quietly does
  // nothing.
  if (GetSpecificPane(kPaneConsole)) UIInterfaces().ForSerialBox(nullptr).Call(&CVkDeviceUIInterface::OpenNewConsole);
}

void CMainFrame::OnAbout() {
  CVkDlgAbout dialog(this);
  dialog.DoModal();
}

// Disconnects the devices while their tabs still exist, because the device is looked up from the
// tab, and only then closes the views. Tiled views use DisconnectDevice, the others
// ViewDisconnect. A tab without a device skips the disconnect but is closed with the rest.
void CMainFrame::OnFileCloseAll() {
  VK_TRY
    if (!mdi_) return;
    CVkDeviceUIInterfaceManager& ui = UIInterfaces();
    const bool tiled = CVkWorkSpace::GetInstance()->GetTiledViews() != 0;
    for (QMdiSubWindow* tab : mdi_->subWindowList()) {
      CVkDevicePtr device = GetTabDevice(tab);
      if (!device) continue;
      if (tiled) {
        ui.For(device).Call(&CVkDeviceUIInterface::DisconnectDevice);
      } else {
        ui.For(device).Call(&CVkDeviceUIInterface::ViewDisconnect);
      }
    }
    // Each view gets an ordinary close request here, so the sub-windows run their own close
    // handling.
    mdi_->closeAllSubWindows();
  VK_CATCH_VOID_IN(CMainFrame::kCommandsLogSource, "CMainFrame::OnFileCloseAll()")
}
