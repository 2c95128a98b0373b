// The device tree's context menu "Board": its entries for a selection, the
// block, delete, save and restore commands, and the Tools commands of the
// main frame that share them.
#include <QMenu>
#include <QtTest>

#include "../../support/ScriptedUiServices.h"
#include "DeviceTreeSupport.h"
#include "ShellTestSupport.h"
#include "vkdialog/ModalRecorder.h"
#include "vkshared/messages.h"
#include "vorlign/devices/DeviceServices.h"
#include "vorlign/maintenance/MaintenanceDialogs.h"
#include "vorlign/shell/VkDeviceViewPane.h"
#include "QtTestMain.h"
#include "QtWait.h"

using treetest::Make;
using HTREEITEM = CVkDeviceTreeCtrl::HTREEITEM;
using TreeCtrl = CVkDeviceTreeCtrl;

namespace {

// Records every maintenance dialog; opens answer from the fields.
class MaintenanceRecorder : public VkSetting::IMaintenanceDialogs {
 public:
  // Installs itself as the program's one set of maintenance dialogs. The destructor installs null
  // and not whatever was there before, so a test keeps a single recorder alive at a time and
  // creates it before running the command.
  MaintenanceRecorder() { VkSetting::SetMaintenanceDialogs(this); }
  ~MaintenanceRecorder() override { VkSetting::SetMaintenanceDialogs(nullptr); }
  std::vector<std::string> calls;
  // Number of settings the next opened file claims to hold. Restore branches on it: for save type
  // 1, 0 gives a message box, 1 restores directly and 3 goes through the selection dialog.
  int loadedCount = 1;
  int loadedSlot = 3;

  // The recorded text holds mode, save type, device count and path in that order, so
  // "OperateSetting 1 9 1 /tmp/chosen/a.vks" is mode 1, save type 9, one device. IDOK lets the
  // command go on as if the user had accepted.
  int OperateSetting(int mode, int saveType, const VkSetting::DeviceList& d, const std::string& path) override {
    calls.push_back("OperateSetting " + std::to_string(mode) + " " + std::to_string(saveType) + " " +
                    std::to_string(d.size()) + " " + path);
    return IDOK;
  }
  int OperateRestore(int saveType, const VkSetting::DeviceList& d, VkSetting::LoadedSettings&) override {
    calls.push_back("OperateRestore " + std::to_string(saveType) + " " + std::to_string(d.size()));
    return IDOK;
  }
  // Shared by the open overrides. It fills the settings and returns true each time, so a count of
  // 0 stands for a file that opened but has nothing suitable, not for a cancelled dialog. The text
  // is copied into calls at once, which is why callers may pass the c_str() of a temporary.
  bool Load(const char* what, VkSetting::LoadedSettingsPtr& s) {
    calls.push_back(what);
    s = std::make_unique<VkSetting::LoadedSettings>();
    s->count = loadedCount;
    s->firstSlotNumber = loadedSlot;
    return true;
  }
  bool OpenBoardRestoreFile(const std::string& type, std::string&, VkSetting::LoadedSettingsPtr& s) override {
    return Load(("OpenBoardRestoreFile " + type).c_str(), s);
  }
  int SelBoardSetting(const std::string&, int saveType, const VkSetting::DeviceList&,
                      VkSetting::LoadedSettings&) override {
    calls.push_back("SelBoardSetting " + std::to_string(saveType));
    return IDOK;
  }
  bool OpenFrameRestoreFile(std::string&, VkSetting::LoadedSettingsPtr& s) override {
    return Load("OpenFrameRestoreFile", s);
  }
  int SelFrameSetting(const std::string&, int saveType, const VkSetting::DeviceList&,
                      VkSetting::LoadedSettings&) override {
    calls.push_back("SelFrameSetting " + std::to_string(saveType));
    return IDOK;
  }
  bool OpenSystemRestoreFile(std::string&, VkSetting::LoadedSettingsPtr& s) override {
    return Load("OpenSystemRestoreFile", s);
  }
  // No save type is passed for a whole system, so the number recorded here is the device count,
  // unlike in the board and frame versions above.
  int SelSystemSetting(const std::string&, const VkSetting::DeviceList& d, VkSetting::LoadedSettings&) override {
    calls.push_back("SelSystemSetting " + std::to_string(d.size()));
    return IDOK;
  }
  bool OpenBremtRestoreFile(std::string&, VkSetting::LoadedSettingsPtr& s, int saveType) override {
    return Load(("OpenBremtRestoreFile " + std::to_string(saveType)).c_str(), s);
  }
  void ClearSetting(VkSetting::LoadedSettings&) override { calls.push_back("ClearSetting"); }
  // -1 is the cancel answer, so an EDID upload started under this recorder would end before any
  // transfer.
  int SelectEdidUpload(bool) override { return -1; }
  int SelDownloadDev(const FLASH_IMAGE_INFO& info, const std::string& path) override {
    calls.push_back("SelDownloadDev " + info.version + " " + path);
    return IDOK;
  }
};

// The alarm pane's window: records each message with the device's blocked
// flag as it was when the message was handled.
struct AlarmPane {
  struct Seen {
    uint32_t msg;
    CVkDevicePtr device;
    bool blocked;
  };
  std::vector<Seen> seen;
  platform::QueueTarget target{[this](platform::Message& m) -> platform::LRESULT {
    // A message without a DeviceRef payload, or with a null device, is still recorded, with a null
    // device and blocked false, so the message counts in the tests stay exact.
    auto* ref = m.PayloadAs<DeviceRef>();
    seen.push_back({m.msg, ref ? ref->device : nullptr, ref && ref->device && ref->device->IsBlocked()});
    return 0;
  }};
  AlarmPane() { target.TakeOwnership(); }
};

// Gives the program the alarm pane's window. The handle starts as 0, so a test sets it before it
// installs the services.
class PaneServices : public HeadlessDeviceServices {
 public:
  platform::HWND window = 0;
  platform::HWND GetAlarmPaneWindow() override { return window; }
};

// Keeps the menu's order and drops separators and greyed entries, so one comparison checks both
// which entries are usable and how they are ordered.
QStringList Enabled(const std::vector<vkui::MenuItem>& items) {
  QStringList out;
  for (const auto& i : items)
    if (!i.IsSeparator() && i.enabled) out << i.text;
  return out;
}

}  // namespace

class TestTreeMenu : public QObject {
  Q_OBJECT

  struct Rig {
    treetest::Interfaces ui;
    vktest::RegistryScope registry;
    // Declared last so that it is destroyed first: the pane goes while the UI objects and the
    // registry scope above still exist.
    std::unique_ptr<CVkDeviceViewPane> pane;
    Rig() {
      CVkDeviceViewPane::Hooks hooks;
      // Loading succeeds at once and waiting does nothing, so filling the tree needs no real
      // device and no delay.
      hooks.loadDevice = [](const CVkDevicePtr&, int) { return true; };
      hooks.wait = [](std::chrono::milliseconds) {};
      pane = std::make_unique<CVkDeviceViewPane>(nullptr, hooks);
      pane->resize(320, 420);
    }
    CVkDeviceTreeCtrl& tree() { return *pane->GetTree(); }
    void Add(const CVkDevicePtr& d) { CVkDBHarnwell::GetInstance()->AppendDevice(d); }
    // Searches from the root on each call instead of keeping item pointers, which a reload or a
    // delete could leave dangling. A device that is not in the tree gives null, and the delete
    // test relies on that.
    HTREEITEM Item(const CVkDevicePtr& d) { return tree().FindItem(d, TreeCtrl::TVI_ROOT, 0); }
    // The point is in viewport coordinates and is only meaningful for an item that is laid out, so
    // its parents must be expanded; Load takes care of that.
    QPoint At(HTREEITEM item) { return tree().visualItemRect(item).center(); }
    void Click(HTREEITEM item, Qt::KeyboardModifiers keys = Qt::NoModifier) {
      QTest::mouseClick(tree().viewport(), Qt::LeftButton, keys, At(item));
    }
    // A right click: NM_RCLICK, then the menu (answered by the recorder).
    void RightClick(HTREEITEM item) { tree().OnRClick(At(item)); }
    // Asks for the entries directly instead of going through OnRClick, so no menu opens. An empty
    // list means that the selection gets no menu.
    std::vector<vkui::MenuItem> Menu(HTREEITEM item) {
      std::vector<vkui::MenuItem> items;
      tree().BuildContextMenu(At(item), items);
      return items;
    }
    // The order matters: the items must exist before expandAll can open their groups, and the
    // clicks need a shown, expanded tree to have a place to land.
    void Load() {
      pane->ReloadDeviceTree();
      pane->show();
      tree().expandAll();
    }
  };

 private slots:
  // Qt Test runs this before each test function. The workspace is a singleton, so display settings
  // changed by one test would otherwise carry over into the next.
  void init() {
    CVkWorkSpace* ws = CVkWorkSpace::GetInstance();
    ws->SetTreeDisplay(0);
    ws->SetTreeLevel(0);
    ws->SetSortTreeType(1);
    ws->SetTreeSortOrder(0);
  }

  void tableHasTheBoardPopup() {
    QStringList captions;
    int separators = 0;
    for (const auto& row : TreeCtrl::BoardMenu()) {
      // A row with id 0 is a separator. The captions are those of the table itself, whatever the
      // selection, so the first is "Block Alarms" even though a blocked device's menu shows
      // "UnBlock Alarms".
      if (row.id == 0)
        ++separators;
      else
        captions << row.caption;
    }
    QCOMPARE(captions, QStringList({"Block Alarms", "Delete", "Delete All Inactive", "EDID Download", "EDID Upload",
                                    "Restore", "Save", "Save for Auto Restore", "Save System", "Restore System",
                                    "Revert Download", "Revert to Last Update"}));
    QCOMPARE(separators, 6);
  }

  void menuStates() {
    Rig rig;
    // A, B and Off share type 7 and C has type 9; Off is inactive. The steps below pair A with
    // each of the others in turn, so each pair differs from A alone in one respect.
    auto a = Make("A", "10.0.0.1", 7);
    auto b = Make("B", "10.0.0.2", 7);
    auto c = Make("C", "10.0.0.3", 9);
    auto off = Make("Off", "10.0.0.4", 7, false);
    for (auto d : {a, b, c, off}) rig.Add(d);
    rig.Load();
    vkui::ModalRecorder modal;  // menus shown are not chosen from

    // One unblocked device: the block entry blocks; no EDID, no revert.
    rig.Click(rig.Item(a));
    rig.tree().OnRClick(rig.At(rig.Item(a)));
    auto items = rig.Menu(rig.Item(a));
    QCOMPARE(items.front().text, QString("Block Alarms"));
    QCOMPARE(Enabled(items), QStringList({"Block Alarms", "Delete", "Delete All Inactive", "Restore", "Save",
                                          "Save for Auto Restore", "Save System", "Restore System"}));
    // Shows only that the UI object for type 7 has been called since the rig was built, not which
    // step called it.
    QVERIFY(rig.ui.ui[7]->Calls().size() > 0);

    // A blocked device shows the unblock caption.
    a->SetBlocked(true);
    // The right click has to come before Menu, because it sets the tree's blocked flag from the
    // device under the pointer and the caption goes by that flag.
    rig.Click(rig.Item(a));
    rig.tree().OnRClick(rig.At(rig.Item(a)));
    QVERIFY(rig.tree().GetBlockedFlag());
    QCOMPARE(rig.Menu(rig.Item(a)).front().text, QString("UnBlock Alarms"));
    // Cleared again because the later steps expect the caption "Block Alarms".
    a->SetBlocked(false);
    rig.RightClick(rig.Item(a));  // the flag follows the device right-clicked
    QVERIFY(!rig.tree().GetBlockedFlag());

    // A mixed selection greys Delete, Restore, Save, EDID, auto restore and block.
    rig.Click(rig.Item(a));
    rig.Click(rig.Item(c), Qt::ControlModifier);
    items = rig.Menu(rig.Item(c));
    // What stays enabled are the entries that work on the whole system or on all inactive devices,
    // and so do not depend on the selected ones.
    QCOMPARE(Enabled(items), QStringList({"Delete All Inactive", "Save System", "Restore System"}));

    // A further inactive device of the same type greys the settings entries.
    rig.Click(rig.Item(a));
    rig.Click(rig.Item(off), Qt::ControlModifier);
    items = rig.Menu(rig.Item(off));
    QCOMPARE(Enabled(items), QStringList({"Block Alarms", "Delete All Inactive", "Save System", "Restore System"}));

    // Another description type greys Restore only.
    b->bdxType = "OTHER_1.0";
    // B also has auto restore set, and "Save for Auto Restore" is still expected enabled under its
    // usual caption.
    b->SetAutoRestore(true);
    rig.Click(rig.Item(a));
    rig.Click(rig.Item(b), Qt::ControlModifier);
    items = rig.Menu(rig.Item(b));
    // Compared with the list for A alone, Delete is missing as well as Restore. It is missing for
    // each of the two-device selections in this test.
    QCOMPARE(Enabled(items), QStringList({"Block Alarms", "Delete All Inactive", "Save", "Save for Auto Restore",
                                          "Save System", "Restore System"}));

    // A group with children shows no menu.
    HTREEITEM group = rig.Item(a)->parent();
    QVERIFY(group);
    rig.tree().ClearSelection();
    rig.tree().SetSelected(group, true);
    QVERIFY(rig.Menu(group).empty());

    // A right click after a plain click replaces the selection; after a
    // Ctrl-click it adds to it.
    rig.Click(rig.Item(a));
    rig.RightClick(rig.Item(b));
    QVERIFY(!rig.tree().IsSelected(rig.Item(a)));
    QVERIFY(rig.tree().IsSelected(rig.Item(b)));
    rig.Click(rig.Item(a));
    rig.Click(rig.Item(off), Qt::ControlModifier);
    // RightClick passes no modifier keys, so the different outcome comes from the left click
    // before it: plain in the first case, with Ctrl in this one.
    rig.RightClick(rig.Item(b));
    QVERIFY(rig.tree().IsSelected(rig.Item(a)));
    QVERIFY(rig.tree().IsSelected(rig.Item(b)));
  }

  void emptyGroupLeavesDeleteAndRevert() {
    Rig rig;
    rig.Load();
    // With no devices loaded there is no group to click, so one is inserted by hand with default
    // tree data. It is the only selection in these tests for which the two revert entries are
    // enabled.
    HTREEITEM empty = rig.tree().InsertItem("Empty", nullptr, TreeCtrl::TVI_LAST);
    rig.tree().SetVkItemData(empty, CVkDeviceTreeData{});
    rig.Click(empty);
    QCOMPARE(Enabled(rig.Menu(empty)),
             QStringList({"Delete", "Delete All Inactive", "Revert Download", "Revert to Last Update"}));
  }

  void blockAppliesTheCaptionsDirection() {
    Rig rig;
    AlarmPane alarm;
    PaneServices services;
    services.window = alarm.target.GetSafeHwnd();
    SetDeviceServices(&services);
    auto a = Make("A", "10.0.0.1", 7);
    auto b = Make("B", "10.0.0.2", 7);
    b->SetBlocked(true);
    rig.Add(a);
    rig.Add(b);
    rig.Load();
    vkui::ModalRecorder modal;
    modal.AnswerMenus({TreeCtrl::ID_BLOCK});
    // B is blocked and A is not, and the right click lands on A. Its state picks the direction for
    // the whole selection, so A becomes blocked and B stays blocked; flipping each device on its
    // own would have unblocked B.
    rig.Click(rig.Item(b));
    rig.Click(rig.Item(a), Qt::ControlModifier);
    rig.RightClick(rig.Item(a));  // a is not blocked: the caption says block
    QCOMPARE(modal.Menus().size(), size_t(1));
    QCOMPARE(modal.Menus()[0].items.front().text, QString("Block Alarms"));
    QVERIFY(a->IsBlocked());
    QVERIFY(b->IsBlocked());
    // Handles whatever still waits in the pane's queue, so that the count below is complete.
    alarm.target.PumpAll();
    // The pane saw each block before the flag changed.
    QCOMPARE(alarm.seen.size(), size_t(2));
    for (const auto& s : alarm.seen) QCOMPARE(s.msg, vkmsg::UM_DEVICE_BLOCKED);
    // The second message passes if its device was not yet blocked, or if it is B, whose flag was
    // set from the start and so tells nothing about the order.
    QVERIFY(!alarm.seen[1].blocked || alarm.seen[1].device == b);

    // Right-clicking the blocked one unblocks every selected device.
    alarm.seen.clear();
    modal.AnswerMenus({TreeCtrl::ID_BLOCK});
    // Both devices are still selected, because the last left click was made with Ctrl and a right
    // click then keeps the selection.
    rig.RightClick(rig.Item(a));
    QCOMPARE(modal.Menus().back().items.front().text, QString("UnBlock Alarms"));
    QVERIFY(!a->IsBlocked());
    QVERIFY(!b->IsBlocked());
    alarm.target.PumpAll();
    QCOMPARE(alarm.seen.size(), size_t(2));
    for (const auto& s : alarm.seen) QCOMPARE(s.msg, vkmsg::UM_DEVICE_UNBLOCKED);
    SetDeviceServices(nullptr);
  }

  void deleteAllInactive() {
    Rig rig;
    auto a = Make("A", "10.0.0.1", 7);
    auto off1 = Make("Off1", "10.0.0.2", 7, false);
    auto off2 = Make("Off2", "10.0.0.3", 9, false);
    for (auto d : {a, off1, off2}) rig.Add(d);
    rig.Load();
    vktest::ScriptedUiServices ui;
    vktest::ScopedUiServices scope(ui);
    // Answering No first shows that the question really guards the command: both inactive devices
    // must still have their items before the second run answers Yes.
    ui.QueueAnswer(IDNO);
    rig.tree().OnAllDelItem();
    QCOMPARE(ui.BoxTexts(), std::vector<std::string>{"Are you sure to delete all inactive devices?"});
    QCOMPARE(ui.Boxes()[0].caption, std::string("Delete All"));
    QVERIFY(rig.Item(off1) && rig.Item(off2));
    ui.QueueAnswer(IDYES);
    rig.tree().OnAllDelItem();
    QVERIFY(rig.Item(a));
    QVERIFY(!rig.Item(off1));
    QVERIFY(!rig.Item(off2));
    // The local pointers outlive the tree items, so the deleted mark can be read from the device
    // itself. Off1 and Off2 differ in type, which shows that the command is not limited to one
    // group.
    QVERIFY(off1->IsDeleted());
    QVERIFY(!a->IsDeleted());
    // The routers' group went with its last device.
    for (int i = 0; i < rig.tree().topLevelItemCount(); ++i) QVERIFY(rig.tree().topLevelItem(i)->text(0) != "Routers");
  }

  void saveProposesSavedConfigsAndAddsTheExtension() {
    Rig rig;
    auto a = Make("A", "10.0.0.1", 7);
    rig.Add(a);
    rig.Load();
    rig.Click(rig.Item(a));
    // The UI object now reports save type 9, which comes back as the second number in the recorded
    // OperateSetting calls.
    rig.ui.ui[7]->number = 9;
    vktest::ScriptedUiServices ui;
    vktest::ScopedUiServices scope(ui);
    MaintenanceRecorder dialogs;
    ui.QueueFile("/tmp/chosen/a");
    rig.tree().OnSaveSetting();
    const auto files = ui.FileDialogs();
    QCOMPARE(files.size(), size_t(1));
    QVERIFY(files[0].save);
    QCOMPARE(files[0].filter, std::string("VKS Files(*.vks)|*.vks||"));
    // The expected proposal is the saved-configs folder joined with a fixed text, not with a name
    // built from device A.
    const auto proposed =
        (CVkWorkSpace::GetInstance()->GetSavedConfigsPath() / "GetFirstSelDevSaveRestoreFileName").string();
    QCOMPARE(files[0].initialPath, proposed);
    QCOMPARE(dialogs.calls, std::vector<std::string>{"OperateSetting 1 9 1 /tmp/chosen/a.vks"});
    // A proposed name with an address in it still gets the extension; a typed one stays.
    for (const char* chosen : {"/tmp/chosen/Save_192.0.2.10_Frame", "/tmp/chosen/b.vks"}) {
      ui.QueueFile(chosen);
      rig.tree().OnSaveSetting();
    }
    // By path rules this name already has an extension, ".10_Frame", since everything from the
    // last dot on counts. Adding .vks only to names without an extension would therefore miss it;
    // what counts is whether the name ends in .vks.
    QCOMPARE(dialogs.calls.at(1), std::string("OperateSetting 1 9 1 /tmp/chosen/Save_192.0.2.10_Frame.vks"));
    QCOMPARE(dialogs.calls.at(2), std::string("OperateSetting 1 9 1 /tmp/chosen/b.vks"));
  }

  void restoreBySaveType() {
    struct Case {
      int saveType;
      int count;
      int boxAnswer;
      std::vector<std::string> calls;
      std::vector<std::string> boxes;
    };
    // The count does not steer each save type alike. Type 1 with one setting restores directly,
    // type 3 with one still goes through its selection dialog, and type 8 with two restores
    // directly and then clears the loaded settings. Type 11 expects nothing at all: no call, no
    // box and no file dialog.
    const std::vector<Case> cases = {
        {1,
         0,
         IDOK,
         {"OpenBoardRestoreFile TYPE_1.0"},
         {"No TYPE_1.0 configuration in the file.\nPlease select the right file."}},
        {1, 1, IDOK, {"OpenBoardRestoreFile TYPE_1.0", "OperateRestore 1 1"}, {}},
        {1, 3, IDOK, {"OpenBoardRestoreFile TYPE_1.0", "SelBoardSetting 1"}, {}},
        {5,
         0,
         IDOK,
         {"OpenBremtRestoreFile 5"},
         {"No Dorrin configuration in this file!\nPlease select the right file."}},
        {7,
         0,
         IDOK,
         {"OpenBremtRestoreFile 7"},
         {"No Palvey configuration in this file.\nPlease select the right file."}},
        {8, 2, IDOK, {"OpenBremtRestoreFile 8", "OperateRestore 8 1", "ClearSetting"}, {}},
        {3, 1, IDOK, {"OpenFrameRestoreFile", "SelFrameSetting 3"}, {}},
        {9, 1, IDOK, {}, {}},
        {11, 1, IDOK, {}, {}},
    };
    for (const Case& c : cases) {
      // Each case gets its own rig, UI services and recorder, so calls and boxes from one case
      // cannot show up in the next.
      Rig rig;
      auto a = Make("A", "10.0.0.1", 7);
      rig.Add(a);
      rig.Load();
      rig.Click(rig.Item(a));
      rig.ui.ui[7]->number = c.saveType;
      vktest::ScriptedUiServices ui;
      vktest::ScopedUiServices scope(ui);
      MaintenanceRecorder dialogs;
      dialogs.loadedCount = c.count;
      rig.tree().OnRestoreSetting();
      QCOMPARE(dialogs.calls, c.calls);
      QCOMPARE(ui.BoxTexts(), c.boxes);
      // 9, 10, 12, 13: the open-file dialog (cancelled here).
      QCOMPARE(ui.FileDialogs().size(), size_t(c.saveType == 9 ? 1 : 0));
    }
  }

  void wholeSystemWithoutActiveDevice() {
    Rig rig;
    rig.Add(Make("Off", "10.0.0.4", 7, false));
    rig.Load();
    vktest::ScriptedUiServices ui;
    vktest::ScopedUiServices scope(ui);
    MaintenanceRecorder dialogs;
    // With only an inactive device both commands stop at the message, one box each, before any
    // maintenance dialog is called.
    rig.pane->SaveSystemSetting();
    rig.pane->RestoreSystemSetting();
    QCOMPARE(ui.BoxTexts(), (std::vector<std::string>{"Vorlign hasn't discovered any active frame.",
                                                      "Vorlign hasn't discovered any active frame."}));
    QVERIFY(dialogs.calls.empty());

    // Added without a reload of the tree, and the system commands still find it.
    rig.Add(Make("A", "10.0.0.1", 7));
    ui.QueueFile("/tmp/sys/whole");
    rig.pane->SaveSystemSetting();
    rig.pane->RestoreSystemSetting();
    QCOMPARE(ui.FileDialogs().back().filter, std::string("VWS Files(*.vws)|*.vws||"));
    // Save type 0 goes with the whole-system save. The device count is 1 in both the save and the
    // restore, so the inactive Off is left out. Only the save uses the queued file; the restore
    // gets its settings from OpenSystemRestoreFile.
    QCOMPARE(dialogs.calls, (std::vector<std::string>{"OperateSetting 1 0 1 /tmp/sys/whole.vws",
                                                      "OpenSystemRestoreFile", "SelSystemSetting 1"}));
  }

  void screenshotOfTheMenu() {
    Rig rig;
    auto a = Make("A", "10.0.0.1", 7);
    rig.Add(a);
    rig.Load();
    rig.Click(rig.Item(a));
    {
      // The recorder takes the menu that OnRClick opens, which would otherwise wait for a user. It
      // ends with this block, before the real menu below is shown.
      vkui::ModalRecorder modal;
      rig.tree().OnRClick(rig.At(rig.Item(a)));
    }
    QMenu menu;
    for (const auto& item : rig.Menu(rig.Item(a))) {
      if (item.IsSeparator()) {
        menu.addSeparator();
        continue;
      }
      menu.addAction(item.text)->setEnabled(item.enabled);
    }
    // popup returns at once, unlike exec, so the test can go on to wait for the window and take
    // the picture while the menu is open.
    menu.popup(rig.pane->mapToGlobal(rig.At(rig.Item(a))));
    QVERIFY(vktest::WaitForWindowExposed(&menu));
    shelltest::SaveShot(&menu, "shell_tree_menu");
  }
};

VK_QTEST_MAIN(TestTreeMenu)
#include "test_tree_menu.moc"
