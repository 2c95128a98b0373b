// Devices opened as tabs of child frames: one tab per view device, the
// template by device type, titles, the five tab colours, tiling and its
// connection rules, closing views that share a connection, and the tab
// commands.
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QtTest>
#include <algorithm>
#include <cmath>

#include "CommandTestSupport.h"
#include "FrameTestSupport.h"
#include "vkdialog/ModalRecorder.h"
#include "vorlign/shell/RibbonBar.h"
#include "vorlign/shell/VkDeviceViewPane.h"
#include "QtWait.h"

using frametest::Log;
using frametest::MakeDevice;

class TestDeviceTabs : public QObject {
  Q_OBJECT

 private slots:
  // Runs before every test function and data row, so each one starts from the same workspace file
  // and an empty call log.
  void init() {
    shelltest::WriteWorkspace("<Configure WorkMode=\"0\"/>");
    frametest::Log().Clear();
  }

  void openingAnOpenDeviceSelectsItsTab() {
    frametest::TabRig t;
    QCOMPARE(t.Create(), 0);
    CMainFrame& frame = t.Frame();
    frame.resize(900, 600);
    frame.show();
    QVERIFY(vktest::WaitForWindowExposed(&frame));
    auto slot = MakeDevice("Slot 1", 2);
    auto controller = MakeDevice("Controller", 7);
    QVERIFY(frame.LoadDevice(slot, true, -1));
    // The last argument names a view. For a device without a tab it is loaded into the new frame,
    // here 3; for one already open, as with 5 below, it selects the menu item instead. With -1 no
    // view is asked for.
    QVERIFY(frame.LoadDevice(controller, true, 3));
    QCOMPARE(t.TabCount(), 2);
    QVERIFY(Log().Has("frame:LoadView:3"));
    // The connection must stand before the view loads; the log keeps calls in the order they were
    // made.
    QVERIFY(Log().InOrder({"ui:ViewConnect:Controller", "frame:LoadView:3"}));
    QCOMPARE(frame.FindDeviceTab(slot)->windowTitle(), QString("Slot 1"));
    QCOMPARE(frame.FindDeviceTab(controller)->toolTip(), QString("Controller"));
    QVERIFY(frame.IsActiveDeviceChildFrame(controller));
    QVERIFY(!frame.IsActiveDeviceChildFrame(slot));

    // Emptied so that the missing connect call below speaks of the second opening alone; the first
    // one did connect.
    Log().Clear();
    QVERIFY(frame.LoadDevice(slot, true, 5));
    QCOMPARE(t.TabCount(), 2);
    QVERIFY(frame.IsActiveDeviceChildFrame(slot));
    QVERIFY(Log().Has("frame:SelectMenuItem:5"));
    QVERIFY(!Log().Has("ui:ViewConnect:Slot 1"));
    // A tab is an MDI subwindow and the child frame is the widget inside it, so both lookups must
    // end at the same object.
    QCOMPARE(frame.GetDeviceChildFrame(slot), qobject_cast<CChildFrame*>(frame.FindDeviceTab(slot)->widget()));
    shelltest::SaveShot(&frame, "shell_device_tabs");
  }

  // F1 inside a device view is the frame's: the device's help file, or
  // nothing when it has none; never the program's help.
  void f1InsideADeviceViewOpensTheDevicesHelp_data() {
    QTest::addColumn<QString>("help");
    QTest::newRow("device with a help file") << "/opt/vorlign/help/slot.pdf";
    QTest::newRow("device without one") << "";
  }

  void f1InsideADeviceViewOpensTheDevicesHelp() {
    QFETCH(QString, help);
    std::vector<QUrl> deviceHelp;
    // This hook is static and holds a reference to a local list, so it is taken out again at the
    // end of the test. The program's help has a hook of its own, and the two lists tell which help
    // a key press opened.
    CChildFrame::SetOpenUrl([&deviceHelp](const QUrl& url) {
      deviceHelp.push_back(url);
      return true;
    });
    frametest::TabRig t;
    std::vector<QUrl> programHelp;
    t.rig.options.openUrl = [&programHelp](const QUrl& url) {
      programHelp.push_back(url);
      return true;
    };
    QCOMPARE(t.Create(), 0);
    CMainFrame& frame = t.Frame();
    frame.resize(900, 600);
    frame.show();
    // Waits for the window to be active, not just visible, because the focus widget checked below
    // is set only in an active window.
    QVERIFY(vktest::WaitForWindowActive(&frame));
    auto slot = MakeDevice("Slot 1", 2);
    slot->help = help.toStdString();
    QVERIFY(frame.LoadDevice(slot, true, -1));
    CChildFrame* child = frame.GetDeviceChildFrame(slot);
    QVERIFY(child);
    // A text field takes the focus the way a control in a real view would, so the key has to
    // travel from it up to the frame.
    auto* field = new QLineEdit(child);
    child->setCentralWidget(field);
    field->show();
    field->setFocus();
    VK_TRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(field));
    vkui::ModalRecorder modal;
    QTest::keyClick(field, Qt::Key_F1);
    // A click into an empty part of the view gives the frame the key as well.
    QTest::mouseClick(child, Qt::LeftButton);
    VK_TRY_VERIFY(child->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == child);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    // Checked for both rows: a device without a help file must not fall back to the program's help
    // or bring up a message.
    QVERIFY(programHelp.empty());
    QVERIFY(modal.Boxes().empty());
    if (help.isEmpty()) {
      QVERIFY(deviceHelp.empty());
    } else {
      // F1 was pressed twice, once from the field and once after the click into the view, and each
      // press opens the file.
      QCOMPARE(deviceHelp.size(), size_t(2));
      QCOMPARE(deviceHelp[0], QUrl::fromLocalFile(help));
    }
    // Outside the view F1 is the program's.
    QWidget* outside = frame.GetRibbonBar()->tabBar();
    outside->setFocus();
    VK_TRY_VERIFY(outside->hasFocus());
    QTest::keyClick(outside, Qt::Key_F1);
    QCOMPARE(deviceHelp.size(), size_t(help.isEmpty() ? 0 : 2));
    // Either a box or an opened address will do. The point is that the key was answered outside
    // the view and that the device's list did not grow.
    QVERIFY(!modal.Boxes().empty() || !programHelp.empty());
    CChildFrame::SetOpenUrl(nullptr);
  }

  void aFrameThatCannotBeMadeIsReported() {
    frametest::TabRig t;
    QCOMPARE(t.Create(), 0);
    // A type 7 device uses this template, and with no factory behind it no child frame can be
    // made.
    CDocTemplateTable::Instance().RegisterChildFrameFactory("P2Device", nullptr);
    vkui::ModalRecorder modal;
    QVERIFY(!t.Frame().LoadDevice(MakeDevice("Controller", 7), true, -1));
    QCOMPARE(modal.Boxes().size(), size_t(1));
    QCOMPARE(modal.Boxes()[0].text, QString("Failed to create empty document."));
    // The failure must not leave a half-made tab behind.
    QCOMPARE(t.TabCount(), 0);
  }

  void tilingFiveTabsIsRefusedAndFourConnectEachActiveDevice() {
    frametest::TabRig t;
    QCOMPARE(t.Create(), 0);
    CMainFrame& frame = t.Frame();
    std::vector<std::shared_ptr<treetest::Device>> devices;
    // Only "Slot 2" is made inactive, so the loop further down can tell the connection rules
    // apart.
    for (int i = 0; i < 5; ++i) devices.push_back(MakeDevice("Slot " + std::to_string(i), 2, i != 2));
    for (int i = 0; i < 5; ++i) QVERIFY(frame.LoadDevice(devices[i], true, -1));
    vkui::ModalRecorder modal;
    Log().Clear();
    QVERIFY(!frame.TileView());
    QCOMPARE(modal.Boxes().size(), size_t(1));
    QCOMPARE(modal.Boxes()[0].text,
             QString("Maximum 4 devices allowed for tiling. \nPlease close the tabs not required for tiling."));
    QCOMPARE(CVkWorkSpace::GetInstance()->GetTiledViews(), 0);
    // The count is checked before anything else happens, so a refused tiling has not touched a
    // single connection.
    QVERIFY(Log().calls.empty());

    frame.DestroyDeviceFrame(devices[4]);
    QCOMPARE(t.TabCount(), 4);
    Log().Clear();
    frame.OnTileVertical();
    QCOMPARE(CVkWorkSpace::GetInstance()->GetTiledViews(), 1);
    for (int i = 0; i < 4; ++i) {
      const std::string alias = "Slot " + std::to_string(i);
      // Each of the four views gives up its shared connection, the inactive device's too, but only
      // active devices are then connected on their own and told to reconnect.
      QVERIFY(Log().Has("ui:ViewDisconnect:" + alias));
      QCOMPARE(Log().Has("ui:ConnectDevice:" + alias), i != 2);
      QCOMPARE(Log().Has("frame:ReconnectAndNotify:" + alias), i != 2);
    }
    // The last view is released before the first device is connected, so the two steps run as
    // separate passes over all tabs and not tab by tab.
    QVERIFY(Log().InOrder({"ui:ViewDisconnect:Slot 3", "ui:ConnectDevice:Slot 0"}));

    // Opening another device returns every tab to shared connections first.
    Log().Clear();
    // Leaving the tiled state mirrors entering it: the single connections are dropped for all
    // devices, then the views connect again, and only after that does the new device join.
    QVERIFY(frame.LoadDevice(MakeDevice("Panel", 3), true, -1));
    QCOMPARE(CVkWorkSpace::GetInstance()->GetTiledViews(), 0);
    QVERIFY(Log().InOrder({"ui:DisconnectDevice:Slot 0", "ui:DisconnectDevice:Slot 3", "ui:ViewConnect:Slot 0",
                           "ui:ViewConnect:Slot 3", "ui:ViewConnect:Panel"}));
    QCOMPARE(frame.GetMdiArea()->viewMode(), QMdiArea::TabbedView);
  }

  // The program's icon on the main window, the tiled device views and dialogs
  // (never Qt's logo).
  void everyWindowCarriesTheProgramsIcon() {
    frametest::TabRig t;
    QCOMPARE(t.Create(), 0);
    CMainFrame& frame = t.Frame();
    frame.resize(900, 600);
    frame.show();
    QVERIFY(vktest::WaitForWindowExposed(&frame));
    QVERIFY(!QApplication::windowIcon().isNull());
    // Icons are compared as drawn images, because two QIcon objects have no comparison of their
    // own.
    const QImage icon = QApplication::windowIcon().pixmap(16, 16).toImage();
    QCOMPARE(frame.windowIcon().pixmap(16, 16).toImage(), icon);
    auto slot = MakeDevice("Slot 1", 2);
    QVERIFY(frame.LoadDevice(slot, true, -1));
    QVERIFY(frame.LoadDevice(MakeDevice("Slot 2", 2), true, -1));
    frame.OnTileVertical();
    QMdiSubWindow* tab = frame.FindDeviceTab(slot);
    QCOMPARE(tab->windowIcon().pixmap(16, 16).toImage(), icon);
    // Nothing is set on this dialog: Qt gives a window without its own icon the application's, so
    // the one check covers dialogs that set none.
    QDialog dialog;
    QCOMPARE(dialog.windowIcon().pixmap(16, 16).toImage(), icon);
    shelltest::SaveShot(&frame, "shell_tiled_views_icons");
  }

  void defaultLayoutAfterTilingShowsTheTabs() {
    frametest::TabRig t;
    QCOMPARE(t.Create(), 0);
    CMainFrame& frame = t.Frame();
    frame.resize(1000, 700);
    frame.show();
    QVERIFY(vktest::WaitForWindowExposed(&frame));
    auto first = MakeDevice("Slot 1", 2);
    auto second = MakeDevice("Slot 2", 2);
    QVERIFY(frame.LoadDevice(first, true, -1));
    QVERIFY(frame.LoadDevice(second, true, -1));
    // The menu pane moved away in one frame comes back with the layout.
    CChildFrame* child = frame.GetDeviceChildFrame(first);
    // Floated before tiling, so the default layout has two things to put right at once: the pane
    // and the view mode.
    child->GetMenuPane()->setFloating(true);
    frame.OnTileHorizontal();
    QCOMPARE(frame.GetMdiArea()->viewMode(), QMdiArea::SubWindowView);
    Log().Clear();
    QVERIFY(frame.OnCommand(CMainFrame::ID_WINDOW_DEFAULT_LAYOUT));
    QCOMPARE(CVkWorkSpace::GetInstance()->GetTiledViews(), 0);
    // As when a tiled view is left by opening a device, the single connection is dropped before
    // the shared one is made.
    QVERIFY(Log().InOrder({"ui:DisconnectDevice:Slot 1", "ui:ViewConnect:Slot 1"}));
    QMdiArea* mdi = frame.GetMdiArea();
    QCOMPARE(mdi->viewMode(), QMdiArea::TabbedView);
    QTabBar* tabs = frame.GetTabBar();
    QVERIFY(tabs);
    VK_TRY_VERIFY(tabs->isVisible());
    QCOMPARE(tabs->count(), 2);
    QVERIFY(!child->GetMenuPane()->isFloating());
    // The shown view fills the area below the tabs: no empty band.
    QMdiSubWindow* shown = mdi->activeSubWindow();
    QVERIFY(shown);
    // The view is maximized and laid out through events, so these checks wait. Its rectangle must
    // equal the viewport's, or a strip would stay empty under the tabs.
    VK_TRY_VERIFY(shown->isMaximized());
    VK_TRY_COMPARE(shown->geometry(), mdi->viewport()->rect());
    shelltest::SaveShot(&frame, "shell_default_layout_after_tiling");
  }

  // A view the user closed stays closed when General Settings rebuilds the
  // tree, also when its frame never told the main frame of the close.
  void aClosedViewStaysClosedAfterGeneralSettings() {
    shelltest::WriteWorkspace("<Configure WorkMode=\"0\" IgnoreDeviceXML=\"1\"/>");
    vktest::RegistryScope registry;
    auto panel = MakeDevice("Control Panel 1", 3);
    auto frameDevice = MakeDevice("HFC-600", 2);
    // Registered before the frame is created, so the tree already holds both devices and they can
    // be opened from their items.
    for (auto& d : {panel, frameDevice}) CVkDBHarnwell::GetInstance()->AppendDevice(d);
    frametest::TabRig t;
    QCOMPARE(t.Create(), 0);
    CMainFrame& frame = t.Frame();
    CVkDeviceViewPane* pane = frame.GetDeviceViewPane();
    for (auto& d : {panel, frameDevice}) QCOMPARE(pane->DbClickTreeItem(pane->FindItem(d)), S_OK);
    QCOMPARE(t.TabCount(), 2);
    QCOMPARE(pane->GetTree()->IsOpened(pane->FindItem(panel)), 1);
    // Closes the child frame directly and not through a main frame command. The opened mark in the
    // tree and the device's own state must still follow.
    frame.GetDeviceChildFrame(panel)->close();
    VK_TRY_COMPARE(t.TabCount(), 1);
    QCOMPARE(pane->GetTree()->IsOpened(pane->FindItem(panel)), 0);
    QVERIFY(!panel->IsOpened());
    vkui::ModalRecorder modal;
    // Stands in for the user in the settings dialog: it is shown, clicked through and its result
    // handed back, without a modal loop that would wait.
    modal.AnswerModal([](QDialog& d) {
      d.show();
      shelltest::Click(d, 1035);  // "Show alarmed device in red": the tree is rebuilt
      shelltest::Click(d, IDOK);
      return d.result();
    });
    // This command brings up General Settings, and accepting it with the changed setting rebuilds
    // the tree.
    QVERIFY(frame.OnCommand(73));
    // Lets posted work from the rebuild run first, so a tab that was wrongly opened again would be
    // there to be counted.
    QCoreApplication::processEvents();
    QCOMPARE(t.TabCount(), 1);
    QVERIFY(!frame.FindDeviceTab(panel));
    // The view still open keeps its opened mark through the rebuild.
    QVERIFY(frame.FindDeviceTab(frameDevice));
    QCOMPARE(pane->GetTree()->IsOpened(pane->FindItem(frameDevice)), 1);
  }

  void closingOneOfTwoTabsSharingAConnectionKeepsIt() {
    frametest::TabRig t;
    QCOMPARE(t.Create(), 0);
    CMainFrame& frame = t.Frame();
    auto matrix = MakeDevice("Frame", 34);
    auto a = MakeDevice("Card A", 2);
    auto b = MakeDevice("Card B", 2);
    QVERIFY(frame.LoadDevice(a, true, -1));
    QVERIFY(frame.LoadDevice(b, true, -1));
    // Set after both tabs are open: each card now names the frame device as the one it is
    // connected through.
    t.ui[2]->connection[a.get()] = matrix;
    t.ui[2]->connection[b.get()] = matrix;
    Log().Clear();
    frame.GetDeviceChildFrame(a)->close();
    VK_TRY_COMPARE(t.TabCount(), 1);
    // Card B still uses the connection, so closing Card A must not end it.
    QVERIFY(!Log().Has("ui:ViewClose:Frame"));
    frame.GetDeviceChildFrame(b)->close();
    VK_TRY_COMPARE(t.TabCount(), 0);
    // The log was not cleared in between, so the count covers both closings: the connection ends
    // once, with its last user.
    QCOMPARE(Log().Count("ui:ViewClose:Frame"), 1);
  }

  void anAlarmedTabKeepsTheAlarmColourWhenSelected() {
    frametest::TabRig t;
    QCOMPARE(t.Create(), 0);
    CMainFrame& frame = t.Frame();
    frame.resize(900, 600);
    frame.show();
    QVERIFY(vktest::WaitForWindowExposed(&frame));
    CVkWorkSpace::GetInstance()->SetShowAlarmedDeviceInRed(1);
    auto quiet = MakeDevice("Quiet", 7);
    auto alarmed = MakeDevice("Alarmed", 7);
    QVERIFY(frame.LoadDevice(quiet, true, -1));
    QVERIFY(frame.LoadDevice(alarmed, true, -1));
    alarmed->AddAlarmCount(1);
    // The alarm was raised after the tab was opened, so the colours are worked out again here.
    frame.ShowAllTabView();
    QVERIFY(frame.IsActiveDeviceChildFrame(alarmed));
    // The alarmed tab is also the selected one, and the alarm colour wins over the selected
    // colour.
    QCOMPARE(frame.GetTabColor(alarmed), QColor(255, 51, 0));
    QCOMPARE(frame.GetTabColor(quiet), QColor(192, 192, 192));
    // Drawn so: a pixel inside each tab's header.
    QTabBar* bar = frame.GetTabBar();
    QVERIFY(bar);
    const QImage image = bar->grab().toImage();
    // Tabs stand in the order they were opened, so the alarmed one is at index 1. Three pixels in
    // from the corner keeps clear of the title.
    const QPoint inAlarmed = bar->tabRect(1).topLeft() + QPoint(3, 3);
    const QPoint inQuiet = bar->tabRect(0).topLeft() + QPoint(3, 3);
    // The grabbed image is in device pixels and the tab rectangles are in logical ones. At a ratio
    // of 2 the point (3, 3) is pixel (6, 6).
    QCOMPARE(QColor(image.pixel(inAlarmed * image.devicePixelRatio())), QColor(255, 51, 0));
    QCOMPARE(QColor(image.pixel(inQuiet * image.devicePixelRatio())), QColor(192, 192, 192));
    // Selecting the quiet one: selected colour; the alarmed one stays red.
    QVERIFY(frame.LoadDevice(quiet, true, -1));
    QCOMPARE(frame.GetTabColor(quiet), QColor(255, 200, 135));
    QCOMPARE(frame.GetTabColor(alarmed), QColor(255, 51, 0));
    // Without the setting the alarm shows no colour.
    CVkWorkSpace::GetInstance()->SetShowAlarmedDeviceInRed(0);
    frame.ShowAllTabView();
    // With the setting off and the other tab selected, the alarmed tab falls back to the normal
    // colour although its alarm count is unchanged.
    QCOMPARE(frame.GetTabColor(alarmed), QColor(192, 192, 192));
    shelltest::SaveShot(&frame, "shell_device_tabs_alarmed");
  }

  // Every tab colour keeps its value; its text reads at a contrast of 4.5:1 or more.
  void tabTextIsReadableOnEveryTabColour_data() {
    QTest::addColumn<QColor>("background");
    QTest::newRow("normal") << QColor(192, 192, 192);
    QTest::newRow("normal, virtual controller") << QColor(62, 167, 189);
    QTest::newRow("selected") << QColor(255, 200, 135);
    QTest::newRow("selected, virtual controller") << QColor(39, 108, 123);
    QTest::newRow("alarmed") << QColor(255, 51, 0);
  }

  void tabTextIsReadableOnEveryTabColour() {
    QFETCH(QColor, background);
    // The relative luminance from the WCAG contrast rules: each channel is made linear, then
    // weighted by how bright the eye sees it. The result runs from 0 for black to 1 for white.
    auto luminance = [](const QColor& c) {
      auto channel = [](int v) {
        const double x = v / 255.0;
        return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
      };
      return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
    };
    const double a = luminance(background);
    const double b = luminance(CMainFrame::GetTabTextColor(background));
    // The lighter one goes on top, so the order of text and background does not matter. For the
    // alarm red the luminance is about 0.236: white text would reach only 1.05 / 0.286, about 3.7,
    // while black reaches 0.286 / 0.05, about 5.7.
    const double contrast = (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
    QVERIFY2(contrast >= 4.5, qPrintable(QString::number(contrast)));
  }

  void theSelectedOfflineControllerTabIsDrawnWithLightText() {
    frametest::TabRig t;
    QCOMPARE(t.Create(), 0);
    CMainFrame& frame = t.Frame();
    frame.resize(900, 600);
    frame.show();
    QVERIFY(vktest::WaitForWindowExposed(&frame));
    auto offline = MakeDevice("SC V1 Offline Configuration", 7);
    offline->virtualController = true;
    QVERIFY(frame.LoadDevice(offline, true, -1));
    QCOMPARE(frame.GetTabColor(offline), QColor(39, 108, 123));
    QTabBar* bar = frame.GetTabBar();
    QVERIFY(bar);
    const QImage image = bar->grab().toImage();
    // The text's part of the tab (the close box is the style's).
    const QRect text = bar->tabRect(0).adjusted(6, 2, -24, -2);
    // Scaled to device pixels, because the loops below read the image pixel by pixel and not in
    // logical units.
    const QRect rect(text.topLeft() * image.devicePixelRatio(), text.size() * image.devicePixelRatio());
    int light = 0;
    int dark = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
      for (int x = rect.left(); x <= rect.right(); ++x) {
        const QColor c(image.pixel(x, y));
        // The tab colour itself has a lightness of (123 + 39) / 2 = 81, so it falls between the
        // two limits and is counted as neither.
        if (c.lightness() > 200) ++light;
        if (c.lightness() < 40) ++dark;
      }
    }
    QVERIFY2(light > 20, qPrintable(QString::number(light)));  // the title, in white
    // No dark pixel at all means the title was not also drawn in black, for instance by the style
    // underneath the white text.
    QCOMPARE(dark, 0);
    shelltest::SaveShot(bar, "shell_device_tabs_offline_controller");
  }

  void closeAllButThisWithOneTabDoesNothing() {
    frametest::TabRig t;
    QCOMPARE(t.Create(), 0);
    CMainFrame& frame = t.Frame();
    auto only = MakeDevice("Only", 7);
    QVERIFY(frame.LoadDevice(only, true, -1));
    // The command counts as handled even though there is no other tab to close.
    QVERIFY(frame.OnCommand(CMainFrame::ID_CLOSE_OTHER_TABS));
    for (int i = 0; i < 3; ++i) {
      QCoreApplication::processEvents();
      // Deferred deletions are not carried out by processEvents alone here, so they are sent by
      // hand. Without this a tab wrongly marked for deletion would still be counted, and the test
      // would pass.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QCOMPARE(t.TabCount(), 1);
    QVERIFY(!Log().Has("frame:destroyed:Only"));
    // Close (32843) closes the selected tab.
    QVERIFY(frame.OnCommand(CMainFrame::ID_CLOSE_TAB));
    VK_TRY_COMPARE(t.TabCount(), 0);
  }

  void tabMenuAndDoubleClickSelectTheDeviceInTheTree() {
    frametest::TabRig t;
    QCOMPARE(t.Create(), 0);
    CMainFrame& frame = t.Frame();
    frame.resize(900, 600);
    frame.show();
    QVERIFY(vktest::WaitForWindowExposed(&frame));
    auto first = MakeDevice("First", 7);
    auto second = MakeDevice("Second", 7);
    CVkDeviceViewPane* pane = frame.GetDeviceViewPane();
    // Opening a tab is separate from the tree; the devices are inserted here so that there are
    // items to select.
    pane->InsertDeviceItem(first);
    pane->InsertDeviceItem(second);
    QVERIFY(frame.LoadDevice(first, true, -1));
    QVERIFY(frame.LoadDevice(second, true, -1));
    QTabBar* bar = frame.GetTabBar();
    vkui::ModalRecorder modal;
    modal.AnswerMenus({CMainFrame::ID_SELECT_TAB_DEVICE});
    // The menu is opened on the first tab while the second is active, so the command has to act on
    // the tab under the mouse.
    frame.OnTabContextMenu(bar->tabRect(0).center());
    QCOMPARE(modal.Menus().size(), size_t(1));
    QCOMPARE(modal.Menus()[0].items.size(), size_t(4));
    QCOMPARE(modal.Menus()[0].items[2].text, QString("Close All But This"));
    // Choosing the command makes that tab the active one, besides selecting its device in the
    // tree.
    QVERIFY(frame.IsActiveDeviceChildFrame(first));
    QCOMPARE(pane->GetTree()->GetVkItemData(pane->GetTree()->GetFirstSelectedItem())->device, CVkDevicePtr(first));
    QTest::mouseDClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    QVERIFY(frame.IsActiveDeviceChildFrame(second));
    QCOMPARE(pane->GetTree()->GetVkItemData(pane->GetTree()->GetFirstSelectedItem())->device, CVkDevicePtr(second));
  }

  void destroyingADeviceFramesWalksItsChildrenFirst() {
    frametest::TabRig t;
    QCOMPARE(t.Create(), 0);
    CMainFrame& frame = t.Frame();
    auto chassis = MakeDevice("Chassis", 34);
    auto card = MakeDevice("Card", 2);
    // The card has its own tab but is also a child of the chassis, so destroying the chassis has
    // to reach it.
    chassis->AddChildDevice(card);
    QVERIFY(frame.LoadDevice(chassis, true, -1));
    QVERIFY(frame.LoadDevice(card, true, -1));
    Log().Clear();
    frame.DestroyDeviceFrames(chassis);
    // Checked without waiting: unlike a closed tab, these frames must be gone when the call
    // returns.
    QCOMPARE(t.TabCount(), 0);
    QVERIFY(Log().InOrder({"frame:destroyed:Card", "frame:destroyed:Chassis"}));
    // Each device is disconnected exactly once, so the card is not disconnected a second time on
    // account of its parent.
    QCOMPARE(card->disconnects.load(), 1);
    QCOMPARE(chassis->disconnects.load(), 1);
  }
};

VK_SHELL_TEST_MAIN(TestDeviceTabs)
#include "test_device_tabs.moc"
