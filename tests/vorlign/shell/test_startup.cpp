// Start-up: the single instance, the settings kept at exit, the main
// window's panes, title, timers and discovery kinds, its saved layout and
// placement, the idle logout, and Ctrl-C or SIGTERM while a box of the start
// is open.
#include <QApplication>
#include <QFontMetrics>
#include <QMdiArea>
#include <QMessageBox>
#include <QProgressBar>
#include <QWindow>
#include <QtTest>
#include <csignal>
#include <iterator>
#include <vector>

#include "ShellTestSupport.h"
#include "platform/InstanceLock.h"
#include "platform/Settings.h"
#include "vkdialog/ModalRecorder.h"
#include "vkdialog/ModalSeam.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/DeviceServices.h"
#include "vorlign/shell/DocTemplateTable.h"
#include "vorlign/shell/ExitSignals.h"
#include "vorlign/shell/HarnwellApp.h"
#include "vorlign/shell/VkAuthority.h"
#include "QtWait.h"

namespace {

std::map<std::string, std::uintmax_t> FolderListing(const std::filesystem::path& folder) {
  std::map<std::string, std::uintmax_t> files;
  for (const auto& e : std::filesystem::directory_iterator(folder)) files[e.path().filename()] = e.file_size();
  return files;
}

// The widgets' Show events in order, of the widgets watched.
class ShowOrder : public QObject {
 public:
  explicit ShowOrder(std::vector<QWidget*> watched) : watched_(std::move(watched)) {}
  std::vector<QWidget*> shown;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Show)
      for (QWidget* w : watched_)
        if (object == w) shown.push_back(w);
    return false;
  }

 private:
  std::vector<QWidget*> watched_;
};

// Raises the signal once, when the first box whose text starts with `text`
// shows: it comes while the box waits for its answer, as Ctrl-C would.
class SignalOnBox : public QObject {
 public:
  SignalOnBox(QString text, int signal) : text_(std::move(text)), signal_(signal) {}
  QStringList shown;
  bool raised = false;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    auto* box = qobject_cast<QMessageBox*>(object);
    if (box == nullptr || event->type() != QEvent::Show) return false;
    shown << box->text();
    if (!raised && box->text().startsWith(text_)) {
      raised = true;
      std::raise(signal_);
    }
    return false;
  }

 private:
  QString text_;
  int signal_;
};

bool AnyBoxOpen() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<QMessageBox*>(w) && w->isVisible()) return true;
  return false;
}

const char* kNormalWorkspace = "<Configure WorkMode=\"0\"/>";
const char* kDemoWorkspace = "<Configure WorkMode=\"1\"/>";

}  // namespace

class TestStartup : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    std::filesystem::remove(CVkWorkSpace::GetInstance()->GetWorkspaceLayoutPath());
    std::filesystem::remove(platform::settings::SettingsFile());
    shelltest::WriteWorkspace(kNormalWorkspace);
    CVkWorkSpace::GetInstance()->SetWorkMode(0);
  }

  void panesAfterStartUp() {
    shelltest::FrameRig rig;
    QCOMPARE(rig.Create(), 0);
    CMainFrame& frame = *rig.frame;
    frame.resize(1000, 700);
    frame.show();
    QVERIFY(vktest::WaitForWindowExposed(&frame));
    const struct {
      int id;
      const char* title;
      bool open;
    } panes[] = {
        {50, "Devices View", true}, {51, "Alarms & Events ", true}, {52, "Device Properties", true},
        {53, "Consoles", false},    {54, "Online Update", false},   {55, "Online Update", false},
    };
    for (const auto& p : panes) {
      CDockingPane* pane = frame.GetSpecificPane(p.id);
      QVERIFY2(pane, p.title);
      QCOMPARE(pane->objectName(), QString::number(p.id));
      QCOMPARE(pane->windowTitle(), QString(p.title));
      QCOMPARE(!pane->isHidden(), p.open);
    }
    QVERIFY(frame.GetSpecificPane(53)->isFloating());
    QCOMPARE(frame.GetSpecificPane(53)->size(), QSize(800, 600));
    QCOMPARE(frame.GetSpecificPane(56), nullptr);
    // 50 above 52 on the left, 51 at the bottom.
    QCOMPARE(frame.dockWidgetArea(frame.GetSpecificPane(50)), Qt::LeftDockWidgetArea);
    QCOMPARE(frame.dockWidgetArea(frame.GetSpecificPane(52)), Qt::LeftDockWidgetArea);
    QVERIFY(frame.GetSpecificPane(50)->y() < frame.GetSpecificPane(52)->y());
    QCOMPARE(frame.dockWidgetArea(frame.GetSpecificPane(51)), Qt::BottomDockWidgetArea);
    QVERIFY(frame.GetMdiArea()->subWindowList().isEmpty());  // no device tab
    QCOMPARE(frame.GetMdiArea()->viewMode(), QMdiArea::TabbedView);
    QCOMPARE(frame.windowTitle(), QString("Vorlign"));
    QVERIFY(frame.findChild<QWidget*>("201"));
    QCOMPARE(frame.GetProgressControl()->maximum(), 100);
    QVERIFY(shelltest::LogText().find("End: CMainFrame::OnCreate()") != std::string::npos);
    QVERIFY(shelltest::LogText().find("Start: CMainFrame::Initial()") != std::string::npos);
    // Normal work: kinds 1, 3, 4 and 2 enabled and started, three timers.
    QCOMPARE(rig.discovery->GetEnabledTypes(), (std::set<int>{1, 2, 3, 4}));
    QCOMPARE(rig.kinds[3]->starts, 1);
    QCOMPARE(rig.kinds[0]->starts, 0);
    QVERIFY(frame.HasTimer(1) && frame.HasTimer(2) && frame.HasTimer(3));
    QCOMPARE(rig.hotPlug->starts, 1);
    shelltest::SaveShot(&frame, "shell_startup");
  }

  // The device database is read at start-up unless "/n" is on the command
  // line or the workspace says IgnoreDeviceXML 1.
  void deviceDatabaseLoadUnlessSkipped_data() {
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("configure");
    QTest::addColumn<bool>("loaded");
    QTest::newRow("loaded") << "" << kNormalWorkspace << true;
    QTest::newRow("/n") << "/n" << kNormalWorkspace << false;
    QTest::newRow("other argument") << "/nx" << kNormalWorkspace << true;
    QTest::newRow("IgnoreDeviceXML 1") << ""
                                       << "<Configure WorkMode=\"0\" IgnoreDeviceXML=\"1\"/>" << false;
    QTest::newRow("IgnoreDeviceXML 2") << ""
                                       << "<Configure WorkMode=\"0\" IgnoreDeviceXML=\"2\"/>" << true;
  }
  void deviceDatabaseLoadUnlessSkipped() {
    QFETCH(QString, argument);
    QFETCH(QString, configure);
    QFETCH(bool, loaded);
    CVkWorkSpace* ws = CVkWorkSpace::GetInstance();
    CVkDBHarnwell* registry = CVkDBHarnwell::GetInstance();
    registry->Release();
    registry->AppendDevice(shelltest::StoredPair("Studio A"));
    ws->LoadWorkSpace();
    QVERIFY(registry->SaveDevicesToXML(ws->GetDevicesXMLPath()));
    registry->Release();

    shelltest::WriteWorkspace(configure.toStdString());
    ws->SetIgnoreDeviceXML(0);
    shelltest::FrameRig rig;
    rig.options.commandLine = std::vector<std::string>{"vorlign"};
    if (!argument.isEmpty()) rig.options.commandLine->push_back(argument.toStdString());
    QCOMPARE(rig.Create(), 0);
    QCOMPARE(shelltest::RegistryAliases(), loaded ? std::vector<std::string>{"Studio A"} : std::vector<std::string>{});
    // The program's device services answer the description panes.
    QVERIFY(DeviceServices().CreateBDXPane("Studio") != nullptr);
    registry->Release();
    ws->SetIgnoreDeviceXML(0);
  }

  void timersStartDiscovery() {
    shelltest::FrameRig rig;
    QCOMPARE(rig.Create(), 0);
    rig.frame->OnTimer(2);
    QCOMPARE(rig.kinds[2]->starts, 2);
    QCOMPARE(rig.kinds[4]->starts, 2);
    rig.frame->OnTimer(3);
    QCOMPARE(rig.kinds[3]->starts, 3);
    QCOMPARE(rig.kinds[4]->starts, 3);
    QCOMPARE(rig.kinds[2]->starts, 2);
  }

  void demonstrationMode() {
    shelltest::WriteWorkspace(kDemoWorkspace);
    shelltest::FrameRig rig;
    QCOMPARE(rig.Create(), 0);
    QVERIFY(rig.frame->windowTitle().endsWith(" [Demonstration Mode]"));
    QCOMPARE(rig.discovery->GetEnabledTypes(), (std::set<int>{0}));
    QCOMPARE(rig.kinds[0]->starts, 1);
    QCOMPARE(rig.kinds[3]->starts, 0);
    QVERIFY(rig.frame->HasTimer(1) && rig.frame->HasTimer(2));
    QVERIFY(!rig.frame->HasTimer(3));
    rig.frame->resize(900, 600);
    rig.frame->show();
    shelltest::SaveShot(rig.frame.get(), "shell_startup_demonstration");
  }

  void savedLayoutKeepsTheConsoleClosed() {
    {
      shelltest::FrameRig rig;
      QCOMPARE(rig.Create(), 0);
      rig.frame->show();
      rig.frame->GetSpecificPane(53)->show();
      rig.frame->GetSpecificPane(54)->show();
      rig.frame->GetSpecificPane(51)->close();
      QVERIFY(rig.frame->close());
    }
    const std::string layout = shelltest::ReadFile(CVkWorkSpace::GetInstance()->GetWorkspaceLayoutPath());
    QVERIFY(layout.find("<WorkspaceLayout>") != std::string::npos);
    shelltest::FrameRig again;
    QCOMPARE(again.Create(), 0);
    QVERIFY(again.frame->GetSpecificPane(53)->isHidden());
    QVERIFY(again.frame->GetSpecificPane(54)->isHidden());
    QVERIFY(again.frame->GetSpecificPane(51)->isHidden());  // the user's choice is kept
    QVERIFY(!again.frame->GetSpecificPane(50)->isHidden());
  }

  // Panes left floating come back in front of the main window: each is a
  // window of its own, its transient, shown only after the main window, so
  // that the window manager stacks it above.
  void floatingPanesComeBackAfterTheMainWindow() {
    const int ids[] = {CMainFrame::kPaneAlarm, CMainFrame::kPaneProperties};
    {
      shelltest::FrameRig rig;
      QCOMPARE(rig.Create(), 0);
      rig.frame->show();
      for (int id : ids) rig.frame->GetSpecificPane(id)->setFloating(true);
      QVERIFY(rig.frame->close());
    }
    shelltest::FrameRig again;
    QCOMPARE(again.Create(), 0);
    CMainFrame& frame = *again.frame;
    CDockingPane* alarm = frame.GetSpecificPane(CMainFrame::kPaneAlarm);
    CDockingPane* properties = frame.GetSpecificPane(CMainFrame::kPaneProperties);
    for (CDockingPane* pane : {alarm, properties}) {
      QVERIFY(pane->isFloating());
      QVERIFY(!pane->isVisible());
    }
    ShowOrder order({&frame, alarm, properties});
    qApp->installEventFilter(&order);
    frame.resize(1000, 700);
    frame.show();
    VK_TRY_VERIFY(alarm->isVisible() && properties->isVisible());
    qApp->removeEventFilter(&order);
    QCOMPARE(order.shown.size(), size_t(3));
    QCOMPARE(order.shown[0], static_cast<QWidget*>(&frame));
    for (CDockingPane* pane : {alarm, properties}) {
      QVERIFY(pane->isFloating());
      QVERIFY(pane->isWindow());
      QVERIFY(pane->windowHandle());
      QCOMPARE(pane->windowHandle()->transientParent(), frame.windowHandle());
      QVERIFY(pane->toggleViewAction()->isChecked());
    }
  }

  void unreadableLayoutGivesTheFirstDocking() {
    shelltest::WriteFile(CVkWorkSpace::GetInstance()->GetWorkspaceLayoutPath(), "<WorkspaceLayout>%%%");
    shelltest::FrameRig rig;
    QCOMPARE(rig.Create(), 0);
    QVERIFY(!rig.frame->GetSpecificPane(51)->isHidden());
    QCOMPARE(rig.frame->dockWidgetArea(rig.frame->GetSpecificPane(51)), Qt::BottomDockWidgetArea);
  }

  void maximisedWindowComesBackMaximised() {
    {
      shelltest::FrameRig rig;
      QCOMPARE(rig.Create(), 0);
      rig.frame->ShowWithSavedPlacement(0);
      QVERIFY(!rig.frame->isMaximized());
      rig.frame->showMaximized();
      QVERIFY(rig.frame->close());
    }
    shelltest::FrameRig rig;
    QCOMPARE(rig.Create(), 0);
    rig.frame->ShowWithSavedPlacement(0);
    QVERIFY(rig.frame->isMaximized());
  }

  void hotPlugUnavailableIsLoggedOnce() {
    shelltest::FrameRig rig(false);
    QCOMPARE(rig.Create(), 0);
    const std::string log = shelltest::LogText();
    const std::string line = "USB hot-plug is not available";
    size_t first = log.rfind(line);
    QVERIFY(first != std::string::npos);
  }

  void idleUserIsLoggedOut() {
    shelltest::FrameRig rig;
    QCOMPARE(rig.Create(), 0);
    CVkAuthority* authority = CVkAuthority::GetInstance();
    authority->SetPasswordMode(1);
    QCOMPARE(authority->AddUser("Engineering", CVkAuthority::HashPassword("pw")), S_OK);
    QCOMPARE(authority->Login("Engineering", "pw"), 1);
    authority->m_bAutoLogout = 1;
    authority->SetAutoLogoutTime(1);
    rig.frame->show();
    QTest::keyClick(rig.frame.get(), Qt::Key_A);  // the last input is now
    rig.Advance(std::chrono::seconds(59));
    rig.frame->OnTimer(1);
    QVERIFY(!authority->IsLoggedOut());
    QTest::mouseClick(rig.frame.get(), Qt::LeftButton);  // input starts the minute again
    rig.Advance(std::chrono::seconds(59));
    rig.frame->OnTimer(1);
    QVERIFY(!authority->IsLoggedOut());
    rig.Advance(std::chrono::seconds(2));
    authority->m_bAutoLogout = 0;  // auto-logout off: nothing happens
    rig.frame->OnTimer(1);
    QVERIFY(!authority->IsLoggedOut());
    authority->m_bAutoLogout = 1;
    rig.frame->OnTimer(1);
    QVERIFY(authority->IsLoggedOut());
    authority->SetPasswordMode(0);
    authority->LoginAsEngineering();
  }

  // A damaged workspace locks nobody out: a box names the file and its copy,
  // and the run is in normal work with the password mode off and Engineering
  // current, with the default password, also when the authority was in
  // password mode before the file was read.
  void damagedWorkspaceStartsWithTheDefaults() {
    CVkAuthority* authority = CVkAuthority::GetInstance();
    authority->SetPasswordMode(1);
    authority->Logout();
    shelltest::WriteFile(shelltest::WorkspaceFile(),
                         "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<workspace>\n<Configure WorkMode=\"1\"/>\n"
                         "<Authority PasswordMode=\"c4ca4238a0b9");
    vkui::ModalRecorder boxes;
    shelltest::FrameRig rig;
    QCOMPARE(rig.Create(), 0);
    CVkWorkSpace* ws = CVkWorkSpace::GetInstance();
    QVERIFY(ws->IsWorkSpaceFileDamaged());
    const std::filesystem::path copy = ws->GetDamagedWorkSpaceCopy();
    QVERIFY(std::filesystem::is_regular_file(copy));
    QCOMPARE(int(boxes.Boxes().size()), 1);
    QVERIFY(boxes.Boxes()[0].text.startsWith(
        QString::fromStdString("The workspace file " + shelltest::WorkspaceFile().string() + " could not be read")));
    QVERIFY(boxes.Boxes()[0].text.contains(QString::fromStdString("It is kept as " + copy.string() + ".")));
    QCOMPARE(ws->GetWorkMode(), 0);
    QCOMPARE(rig.discovery->GetEnabledTypes(), (std::set<int>{1, 2, 3, 4}));  // normal work's discovery
    QCOMPARE(authority->GetPasswordMode(), 0);
    QCOMPARE(authority->GetCurrentUserLevel(), 1);
    QCOMPARE(authority->IsValidUser("Engineering", "752"), 1);
    QCOMPARE(authority->IsValidUser("Factory", "5148670"), 0);
    std::filesystem::remove(copy);
  }

  // A workspace file without a usable password for either user locks
  // nobody out: a box says so, the run has the password mode off with
  // Engineering current, also when the authority was in password mode
  // before the file was read; the close writes both users' default
  // passwords, so the next start says nothing and they log in.
  void workspaceWithoutUsersStartsWithTheDefaults_data() {
    QTest::addColumn<QString>("file");  // "-": no file
    QTest::addColumn<QString>("said");  // the box after the file's name
    const QString none =
        " holds no usable password for the users Engineering and Factory (Engineering: %1; Factory: %2).";
    QTest::newRow("missing") << "-"
                             << " was not found.";
    QTest::newRow("no Authority element")
        << "<workspace><Configure WorkMode=\"0\"/></workspace>" << none.arg("no password", "no password");
    QTest::newRow("empty texts, password mode on")
        << "<workspace><Configure WorkMode=\"0\"/><Authority PasswordMode=\"c4ca4238a0b923820dcc509a6f75849b\" "
           "Engineering=\"\" Factory=\"\"/></workspace>"
        << none.arg("no password", "no password");
    QTest::newRow("texts cut short, password mode on")
        << "<workspace><Configure WorkMode=\"0\"/><Authority PasswordMode=\"c4ca4238a0b923820dcc509a6f75849b\" "
           "Engineering=\"2d52c22124aa5b0a\" Factory=\"md5:$argon2id$v=19$m=65536,t=2,p=1$c29tZXNhbHQ\"/></workspace>"
        << none.arg("a damaged password text", "a damaged password text");
  }
  void workspaceWithoutUsersStartsWithTheDefaults() {
    QFETCH(QString, file);
    QFETCH(QString, said);
    CVkAuthority* authority = CVkAuthority::GetInstance();
    authority->SetPasswordMode(1);
    authority->Logout();
    if (file == "-") {
      std::filesystem::remove(shelltest::WorkspaceFile());
    } else {
      shelltest::WriteFile(shelltest::WorkspaceFile(), file.toStdString());
    }
    // No device database: each start and close here stays small.
    const auto noDevices = [] {
      CVkDBHarnwell::GetInstance()->Release();
      std::filesystem::remove(CVkWorkSpace::GetInstance()->GetWorkSpaceFolder() / "Devices.xml");
    };
    noDevices();
    vkui::ModalRecorder boxes;
    {
      CHarnwellApp app;
      shelltest::FrameRig rig;
      QVERIFY(app.InitInstance(std::move(rig.options)));
      QCOMPARE(int(boxes.Boxes().size()), 1);
      QCOMPARE(boxes.Boxes()[0].text,
               "The workspace file " + QString::fromStdString(shelltest::WorkspaceFile().string()) + said +
                   "\nVorlign starts with the password mode off, and the users Engineering and Factory have their "
                   "default passwords.");
      QCOMPARE(authority->GetPasswordMode(), 0);
      QCOMPARE(authority->GetCurrentUserLevel(), 1);
      QCOMPARE(authority->IsValidUser("Engineering", "752"), 1);
      QCOMPARE(authority->IsValidUser("Factory", "5148670"), 0);
      QVERIFY(app.GetMainFrame()->close());
      app.ExitInstance();
    }
    const std::string saved = shelltest::ReadFile(shelltest::WorkspaceFile());
    QVERIFY(saved.find("Engineering=\"\"") == std::string::npos);
    QVERIFY(saved.find("Factory=\"\"") == std::string::npos);
    QVERIFY(saved.find("PasswordMode=\"cfcd208495d565ef66e7dff9f98764da\"") != std::string::npos);

    // The next start: no box, and the users log in once the mode is on.
    noDevices();
    boxes.Clear();
    {
      CHarnwellApp app;
      shelltest::FrameRig rig;
      QVERIFY(app.InitInstance(std::move(rig.options)));
      QVERIFY(boxes.Boxes().empty());
      CVkAuthority next;
      QCOMPARE(next.GetPasswordMode(), 0);
      next.SetPasswordMode(1);
      QCOMPARE(next.Login("Engineering", "752"), 1);
      QCOMPARE(next.Login("Factory", "5148670"), 0);
      QVERIFY(app.GetMainFrame()->close());
      app.ExitInstance();
    }
  }

  // A second start while the first runs is refused before it writes a log
  // line; the remind setting is 1 after a first run.
  void singleInstanceAndRemindSetting() {
    vkui::ModalRecorder boxes;
    CHarnwellApp first;
    shelltest::FrameRig rig;
    QVERIFY(first.InitInstance(std::move(rig.options)));
    QVERIFY(first.GetMainFrame());
    QCOMPARE(CDocTemplateTable::Instance().Rows().size(), size_t(2));
    QVERIFY(CDocTemplateTable::Instance().Find("WenPDevice"));
    QCOMPARE(CDocTemplateTable::Instance().Find("P2Device")->resourceId, 130);
    // 13 pixels is the control font's line, not its em.
    QVERIFY(QFontMetrics(first.GetControlFont()).height() <= 13);
    QVERIFY(first.GetControlFont().pixelSize() >= 10);

    const auto logFolder = CVkWorkSpace::GetInstance()->GetLogPath();
    const auto before = FolderListing(logFolder);
    {
      platform::InstanceLock second;
      QVERIFY(!second.Acquire(CHarnwellApp::kInstanceName));
    }
    CHarnwellApp secondApp;
    QVERIFY(!secondApp.InitInstance());
    QVERIFY(!secondApp.GetMainFrame());
    QCOMPARE(int(boxes.Boxes().size()), 1);
    QCOMPARE(boxes.Boxes()[0].text, QString("Vorlign is Already Running."));
    QCOMPARE(FolderListing(logFolder), before);

    QVERIFY(first.GetMainFrame()->close());
    first.ExitInstance();
    QCOMPARE(platform::settings::GetString("State", "Online-Update-Remind", "missing"), std::string("1"));
  }

  // A save killed halfway left 0-byte temporaries: the next start removes
  // them, and nothing else.
  void leftoversOfAKilledSaveGoAtStart() {
    CVkWorkSpace* ws = CVkWorkSpace::GetInstance();
    const auto settingsFolder = platform::settings::SettingsFile().parent_path();
    std::filesystem::create_directories(settingsFolder);
    const std::filesystem::path gone[] = {ws->GetWorkSpaceFolder() / "WorkSpace.xml.tmp-1a2b-3c-0",
                                          ws->GetWorkSpaceFolder() / "Subnet.xml.tmp-4d-5e-1",
                                          settingsFolder / "Vorlign.ini.tmp-6f-70-2"};
    const std::filesystem::path kept = ws->GetWorkSpaceFolder() / "notes.tmp-mine.txt";
    for (const auto& file : gone) shelltest::WriteFile(file, "");
    shelltest::WriteFile(kept, "x");
    vkui::ModalRecorder boxes;
    CHarnwellApp app;
    shelltest::FrameRig rig;
    QVERIFY(app.InitInstance(std::move(rig.options)));
    for (const auto& file : gone) QVERIFY2(!std::filesystem::exists(file), file.c_str());
    QVERIFY(std::filesystem::exists(kept));
    std::filesystem::remove(kept);
    QVERIFY(app.GetMainFrame()->close());
    app.ExitInstance();
  }

  // A settings file that cannot be read (a folder in its place: root cannot
  // read it either) is told once, kept, and the run starts with the defaults.
  void unreadableSettingsFileIsKeptAndToldOnce() {
    const auto file = platform::settings::SettingsFile();
    std::filesystem::create_directories(file / "kept");
    struct Cleanup {
      std::filesystem::path file;
      ~Cleanup() { std::filesystem::remove_all(file); }
    } cleanup{file};
    vkui::ModalRecorder boxes;
    {
      CHarnwellApp app;
      shelltest::FrameRig rig;
      QVERIFY(app.InitInstance(std::move(rig.options)));
      QVERIFY(app.GetMainFrame());
      app.GetMainFrame()->show();
      QVERIFY(vktest::WaitForWindowExposed(app.GetMainFrame()));
      QVERIFY(app.GetMainFrame()->close());  // saves the placement: refused
      app.ExitInstance();
    }
    const QString expected = QString::fromStdString(
        "The settings file [" + file.string() +
        "] could not be read: Is a directory.\n\nVorlign starts with the default window layout and settings and "
        "leaves the file as it is. Make it readable and start Vorlign again to use it.");
    QCOMPARE(int(boxes.Boxes().size()), 1);
    QCOMPARE(boxes.Boxes()[0].text, expected);
    QVERIFY(std::filesystem::is_directory(file / "kept"));
    QCOMPARE(vktest::CountOccurrences(shelltest::LogText(),
                                      "Settings file [" + file.string() + "] could not be read (Is a directory)"),
             size_t(1));
  }

  // Ctrl-C or SIGTERM while a box of the start waits for its answer: the box
  // takes its default answer, a box that would follow is not shown, and the
  // window closes as soon as it is made, saving as Exit does.
  void aSignalDuringAStartUpBoxEndsTheProgram_data() {
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("unreadableSettings");
    QTest::addColumn<QString>("signalledBox");
    QTest::newRow("SIGTERM, damaged workspace") << int(SIGTERM) << false << "The workspace file ";
    QTest::newRow("SIGINT, damaged workspace") << int(SIGINT) << false << "The workspace file ";
    QTest::newRow("SIGTERM, unreadable settings before the damaged workspace")
        << int(SIGTERM) << true << "The settings file [";
  }
  void aSignalDuringAStartUpBoxEndsTheProgram() {
    QFETCH(int, signal);
    QFETCH(bool, unreadableSettings);
    QFETCH(QString, signalledBox);
    const auto settings = platform::settings::SettingsFile();
    if (unreadableSettings) std::filesystem::create_directories(settings / "kept");
    const std::string damaged = "<?xml version=\"1.0\"?>\n<workspace>\n<Configure WorkMode=\"0\"/>\n<Devi";
    shelltest::WriteFile(shelltest::WorkspaceFile(), damaged);
    const char* const told[] = {"Vorlign was asked to exit while it started: its boxes take their default answers.",
                                "Vorlign was asked to exit while it started: it closes.", "End: CMainFrame::OnClose()"};
    std::vector<size_t> before;
    for (const char* line : told) before.push_back(vktest::CountOccurrences(shelltest::LogText(), line));
    SignalOnBox boxes(signalledBox, signal);
    qApp->installEventFilter(&boxes);
    shelltest::FrameRig rig;
    bool started = false;
    bool exitAsked = false;
    bool closed = false;
    {
      CHarnwellApp app;
      QVERIFY(CExitSignals::Catch([&app] { app.RequestExit(); }));
      started = app.InitInstance(std::move(rig.options));
      exitAsked = app.IsExitAsked();
      closed = app.GetMainFrame() && app.GetMainFrame()->IsClosed();
      CExitSignals::Release();
      app.ExitInstance();
    }
    qApp->removeEventFilter(&boxes);
    const bool endedBoxes = vkui::ModalsEnded();
    vkui::ResumeModals();
    std::filesystem::remove_all(settings);

    QVERIFY(boxes.raised);
    QVERIFY(started);
    QVERIFY(exitAsked);
    QVERIFY(closed);
    QVERIFY(endedBoxes);
    QVERIFY(!AnyBoxOpen());
    QCOMPARE(boxes.shown.size(), 1);  // the one signalled; none after it
    QVERIFY(boxes.shown[0].startsWith(signalledBox));
    CVkWorkSpace* ws = CVkWorkSpace::GetInstance();
    QVERIFY(ws->IsWorkSpaceFileDamaged());
    const std::filesystem::path copy = ws->GetDamagedWorkSpaceCopy();
    QCOMPARE(shelltest::ReadFile(copy), damaged);
    // The close saved the defaults over the damaged file, its copy kept.
    const std::string saved = shelltest::ReadFile(shelltest::WorkspaceFile());
    QVERIFY(saved.find("<workspace>") != std::string::npos);
    QVERIFY(saved.find("<Devi\n") == std::string::npos && saved != damaged);
    // Each told once, in this order.
    const std::string log = shelltest::LogText();
    size_t at = 0;
    for (size_t i = 0; i < std::size(told); ++i) {
      QCOMPARE(vktest::CountOccurrences(log, told[i]), before[i] + 1);
      const size_t found = log.rfind(told[i]);
      QVERIFY2(found >= at, told[i]);
      at = found;
    }
    std::filesystem::remove(copy);
  }
};

VK_SHELL_TEST_MAIN(TestStartup)
#include "test_startup.moc"
