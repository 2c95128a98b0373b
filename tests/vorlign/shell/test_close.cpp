// The orderly close: its order, texts and files; a refusal that leaves the
// program running; workers that talk to the frame while it waits for them.
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "../registry/ScriptedInstallation.h"
#include "../uiinterfaces/FakeUIInterface.h"
#include "ScriptedUiServices.h"
#include "ShellTestSupport.h"
#include "corvane/model/OrvikMatrixCfgData.h"
#include "platform/Settings.h"
#include "vkdialog/ModalRecorder.h"
#include "vkdialog/ModalSeam.h"
#include "vkshared/messages.h"
#include "vorlign/alarms/ui/VkAlarmPane.h"
#include "vorlign/core/UiServices.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/DeviceServices.h"
#include "vorlign/devices/VkFrame.h"
#include "vorlign/devices/VkSlot.h"
#include "vorlign/maintenance/SettingOperation.h"
#include "vorlign/maintenance/ui/DlgOperateSetting.h"
#include "vorlign/shell/ExitSignals.h"
#include "vorlign/shell/RibbonBar.h"
#include "vorlign/shell/VkAuthority.h"
#include "QtWait.h"

namespace {

const char* kInfoLines[] = {
    "Start: CMainFrame::OnClose()",
    "Kill Timer",
    "Ready to close all console dialog",
    "Ready to stop discovery thread",
    "Ready to save layout",
    "Ready to save device tree",
    "Ready to save authority",
    "Ready to save workspace",
    "Ready to save position",
    "Ready to close alarm pane",
    "Ready to stop ping thread",
    "Ready to disconnect all devices.",
    "Ready to close MDIFrameWnd",
    "End: CMainFrame::OnClose()",
};

// The lines of the close that carry one of the texts, in log order.
std::vector<std::string> CloseLines() {
  std::vector<std::string> seen;
  for (const std::string& line : shelltest::LogLinesFrom("Start: CMainFrame::OnClose()")) {
    for (const char* text : kInfoLines)
      if (line.size() >= std::strlen(text) &&
          line.compare(line.size() - std::strlen(text), std::string::npos, text) == 0)
        seen.push_back(text);
  }
  return seen;
}

// A UI interface whose answer to the close is set by the test, or asked in
// a box as a changed configuration's is ("Yes" saves, "No" drops, "Cancel"
// stops the close); the signal's close asks nothing and keeps.
class ClosingUI : public vktest::FakeUIInterface {
 public:
  bool CheckForChangedConfiguration(const CVkDevicePtr& device) override {
    asked.push_back(device);
    if (question.empty()) return answer;
    answers.push_back(UiServices().MessageBox(question, "Vorlign", MB_YESNOCANCEL | MB_ICONWARNING));
    return answers.back() != IDCANCEL;
  }
  void KeepChangedConfiguration(const CVkDevicePtr& device) override { kept.push_back(device); }
  std::vector<CVkDevicePtr> asked;
  std::vector<CVkDevicePtr> kept;
  std::string question;
  std::vector<int> answers;
};

// SIGINT and SIGTERM reach the frame as in the program (its main), for one
// test; the quit that ends the program's loop then closes every window, as
// Qt's quit does, without ending this test program's loops.
class SignalsAsInTheProgram {
 public:
  explicit SignalsAsInTheProgram(CMainFrame& frame) {
    CExitSignals::Catch([&frame] { frame.CloseOnSignal(); });
    QObject::connect(&frame, &CMainFrame::frameClosed, &frame, [] { QApplication::closeAllWindows(); });
  }
  ~SignalsAsInTheProgram() {
    CExitSignals::Release();
    vkui::ResumeModals();
  }
  static void Send(int signal) { QCOMPARE(::kill(::getpid(), signal), 0); }
};

// Calls `act` once, from a timer of the window thread (which runs in every
// box's and dialog's loop), as soon as `ready` holds.
class WhenReady : public QObject {
 public:
  WhenReady(std::function<bool()> ready, std::function<void()> act) : ready_(std::move(ready)), act_(std::move(act)) {
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this, timer] {
      if (!ready_()) return;
      timer->stop();
      act_();
    });
    timer->start(5);
  }

 private:
  std::function<bool()> ready_;
  std::function<void()> act_;
};

// The visible box with that text, or null.
QMessageBox* OpenBox(const QString& text) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible() && box->text() == text) return box;
  return nullptr;
}

// A device whose description is asked for on its connect thread, which then
// waits until the test lets it go and notes which device services it sees.
class HeldDevice : public vktest::FakeDevice {
 public:
  using vktest::FakeDevice::FakeDevice;
  std::shared_ptr<VkBDXData::CVkBDXPane> GetBDXPane() override {
    std::unique_lock<std::mutex> lock(mutex);
    entered = true;
    changed.notify_all();
    changed.wait(lock, [this] { return released; });
    seen = &DeviceServices();
    return nullptr;
  }
  void Release() {
    std::lock_guard<std::mutex> lock(mutex);
    released = true;
    changed.notify_all();
  }
  bool WaitEntered() {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [this] { return entered; });
    return true;
  }

  std::mutex mutex;
  std::condition_variable changed;
  bool entered = false;
  bool released = false;
  IDeviceServices* seen = nullptr;
};

#ifdef VK_VORLIGN_PROGRAM
// The program (or `path`, the program driven through its windows) started
// with its data, settings and runtime folders below base, on the given Qt
// platform, with the environment's additions.
void StartVorlignIn(QProcess& program, const std::filesystem::path& base, const char* platform,
                    const char* path = VK_VORLIGN_PROGRAM, const std::map<QString, QString>& more = {}) {
  std::filesystem::create_directories(base / "config");
  std::filesystem::create_directories(base / "run");
  std::filesystem::permissions(base / "run", std::filesystem::perms::owner_all);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", platform);
  env.insert("XDG_DATA_HOME", QString::fromStdString((base / "data").string()));
  env.insert("XDG_CONFIG_HOME", QString::fromStdString((base / "config").string()));
  env.insert("XDG_RUNTIME_DIR", QString::fromStdString((base / "run").string()));
  for (const auto& [name, value] : more) env.insert(name, value);
  program.setProcessEnvironment(env);
  program.setProcessChannelMode(QProcess::MergedChannels);
  program.start(path, {});
}

// The log files of the program's data folder, as one text.
std::string VorlignLogIn(const std::filesystem::path& data) {
  std::string text;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(data / "VlgLog", ec))
    if (entry.path().extension() == ".txt") text += shelltest::ReadFile(entry.path());
  return text;
}
#endif

}  // namespace

class TestClose : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    shelltest::WriteWorkspace("<Configure WorkMode=\"0\"/>");
    std::filesystem::remove(CVkWorkSpace::GetInstance()->GetWorkspaceLayoutPath());
    CVkWorkSpace::GetInstance()->SetAppClosing(0);
  }

  void closeSavesTheStateInOrder_data() {
    QTest::addColumn<bool>("picture");
    QTest::newRow("with quit.jpg") << true;
    QTest::newRow("without quit.jpg") << false;
  }
  void closeSavesTheStateInOrder() {
    QFETCH(bool, picture);
    shelltest::FrameRig rig;
    if (!picture) rig.options.closingPicture = "/nonexistent/quit.jpg";
    QCOMPARE(rig.Create(), 0);
    CMainFrame& frame = *rig.frame;
    frame.show();
    // State changed while the program ran.
    CVkWorkSpace* ws = CVkWorkSpace::GetInstance();
    ws->SetTreeLevel(1);
    CVkAuthority* authority = CVkAuthority::GetInstance();
    authority->SetPasswordMode(1);
    authority->m_bAutoLogout = 1;
    authority->SetAutoLogoutTime(12);
    frame.GetSpecificPane(51)->close();
    CVkDBHarnwell::GetInstance()->Release();
    CVkDBHarnwell::GetInstance()->AppendDevice(shelltest::StoredPair("Found while running"));
    std::filesystem::remove(ws->GetDevicesXMLPath());
    QSignalSpy closed(&frame, &CMainFrame::frameClosed);

    QVERIFY(frame.close());
    QCOMPARE(closed.count(), 1);
    QVERIFY(frame.isHidden());
    QCOMPARE(ws->IsAppClosing(), 1);
    QVERIFY(!frame.HasTimer(1) && !frame.HasTimer(2) && !frame.HasTimer(3));
    for (int kind : {1, 2, 3, 4}) QCOMPARE(rig.kinds[kind]->stops, 1);
    QCOMPARE(rig.hotPlug->stops, 1);

    const std::string layout = shelltest::ReadFile(ws->GetWorkspaceLayoutPath());
    QVERIFY(layout.rfind("<?xml", 0) == 0);
    QVERIFY(layout.find("<WorkspaceLayout>") != std::string::npos);
    const std::string saved = shelltest::ReadFile(shelltest::WorkspaceFile());
    QVERIFY(saved.find("Level=\"1\"") != std::string::npos);
    QVERIFY(saved.find(std::string("PasswordMode=\"") + CVkAuthority::GetMD5("1") + "\"") != std::string::npos);
    QVERIFY(saved.find("TimeOut=\"1\"") != std::string::npos);
    QVERIFY(saved.find("AutoLogout=\"12\"") != std::string::npos);
    QVERIFY(!platform::settings::GetString("Settings", "WindowPos", "").empty());
    QVERIFY(shelltest::ReadFile(ws->GetDevicesXMLPath()).find("<Alias>Found while running</Alias>") !=
            std::string::npos);
    CVkDBHarnwell::GetInstance()->Release();

    std::vector<std::string> expected(std::begin(kInfoLines), std::end(kInfoLines));
    QCOMPARE(CloseLines(), expected);
    const auto tail = shelltest::LogLinesFrom("Start: CMainFrame::OnClose()");
    QVERIFY(tail.back().find("End: CMainFrame::OnClose()") != std::string::npos);

    // The layout comes back: pane 51 stays closed.
    shelltest::FrameRig again;
    QCOMPARE(again.Create(), 0);
    QVERIFY(again.frame->GetSpecificPane(51)->isHidden());
    authority->SetPasswordMode(0);
    authority->m_bAutoLogout = 0;
    ws->SetAppClosing(0);
  }

  // A file the close cannot save (a folder put in its place while the
  // program ran; for the settings file, a file in place of its folder) is
  // named with the reason, one box each, as the workspace's is; what is on
  // disk stays as it was and the other files are saved.
  void aFailedSaveAtTheCloseNamesTheFileAndTheReason_data() {
    QTest::addColumn<QStringList>("files");
    QTest::newRow("window layout") << QStringList{"layout"};
    QTest::newRow("device database") << QStringList{"devices"};
    QTest::newRow("workspace") << QStringList{"workspace"};
    QTest::newRow("audio matrix configuration") << QStringList{"audio"};
    QTest::newRow("settings") << QStringList{"settings"};
    QTest::newRow("all of them") << QStringList{"layout", "devices", "workspace", "audio", "settings"};
  }
  void aFailedSaveAtTheCloseNamesTheFileAndTheReason() {
    QFETCH(QStringList, files);
    namespace fs = std::filesystem;
    CVkWorkSpace* ws = CVkWorkSpace::GetInstance();
    struct Saved {
      QString key;
      fs::path path;     // the file the close saves
      fs::path blocked;  // what is put in the way: a folder at the file, or a file at its folder
      std::string box;   // the box's text when it cannot be saved
    };
    auto box = [](const std::string& what, const fs::path& path, const char* reason, const std::string& lost) {
      return what + " " + path.string() + " could not be saved (" + reason + ").\n" + lost;
    };
    const fs::path settings = platform::settings::SettingsFile();
    const fs::path settingsAside = settings.parent_path().string() + ".aside";
    std::vector<Saved> all;
    std::error_code ec;
    fs::remove(ws->GetAudioMatrixCfgPath(), ec);  // missing at start: written once changed
    {
      shelltest::FrameRig rig;
      QCOMPARE(rig.Create(), 0);
      // The files of the work mode the start read.
      all = {
          {"layout", ws->GetWorkspaceLayoutPath(), ws->GetWorkspaceLayoutPath(),
           box("The window layout file", ws->GetWorkspaceLayoutPath(), "it is a folder",
               "The panes open as they were at the last start.")},
          {"devices", ws->GetDevicesXMLPath(), ws->GetDevicesXMLPath(),
           box("The device database", ws->GetDevicesXMLPath(), "it is a folder",
               "The devices found or changed in this run are not kept.")},
          {"workspace", shelltest::WorkspaceFile(), shelltest::WorkspaceFile(),
           box("The workspace file", shelltest::WorkspaceFile(), "it is a folder",
               "The settings of this run are not kept.")},
          {"audio", ws->GetAudioMatrixCfgPath(), ws->GetAudioMatrixCfgPath(),
           box("The audio matrix configuration file", ws->GetAudioMatrixCfgPath(), "it is a folder",
               "The audio matrix names set in this run are not kept.")},
          {"settings", settings, settings.parent_path(),
           box("The settings file", settings, "Not a directory",
               "The window's place and the ribbon's state of this run are not kept.")},
      };
      CMainFrame& frame = *rig.frame;
      frame.show();
      frame.GetOrvikMatrixCfgData().GetBulkSystemOrvikMatrixConfigDataPtr()->bytes[1] = 1;  // changed in the run
      for (const Saved& f : all) {
        if (!files.contains(f.key)) continue;
        if (f.blocked == f.path) {
          fs::remove(f.path, ec);
          fs::create_directories(f.path / "kept");
        } else {
          fs::rename(f.blocked, settingsAside, ec);
          shelltest::WriteFile(f.blocked, "in the way");
        }
      }
      vkui::ModalRecorder boxes;
      QVERIFY(frame.close());
      std::vector<std::string> expected;
      for (const Saved& f : all)
        if (files.contains(f.key)) expected.push_back(f.box);
      std::vector<std::string> shown;
      for (const auto& b : boxes.Boxes()) shown.push_back(b.text.toStdString());
      QCOMPARE(shown, expected);
      for (const auto& b : boxes.Boxes()) QCOMPARE(b.type & 0xF0, unsigned(MB_ICONERROR));
    }
    for (const Saved& f : all) {
      const bool failed = files.contains(f.key);
      if (f.blocked == f.path) {
        QVERIFY2(fs::is_directory(f.path / "kept") == failed, f.path.c_str());
        QVERIFY2(fs::is_regular_file(f.path) == !failed, f.path.c_str());
        if (failed) fs::remove_all(f.path, ec);
      } else if (failed) {
        QCOMPARE(shelltest::ReadFile(f.blocked), std::string("in the way"));
        fs::remove(f.blocked, ec);
        fs::rename(settingsAside, f.blocked, ec);
      } else {
        QVERIFY2(fs::is_regular_file(f.path), f.path.c_str());
      }
    }
    fs::remove(ws->GetAudioMatrixCfgPath(), ec);
    ws->SetAppClosing(0);
  }

  // Diagnostic Information: snapshot.xml holds the device list as it was when
  // the command ran, packed with the log, workspace and template folders.
  // The program itself, on a fresh machine, told to stop while its window is
  // open: the same orderly close as Exit, its files written, the log ending
  // with the close.
  void sigtermClosesTheRunningProgramInOrder() {
#ifndef VK_VORLIGN_PROGRAM
    QSKIP("the program is not built");
#else
    QTemporaryDir home(QDir::tempPath() + "/vorlign-sigterm-XXXXXX");
    const std::filesystem::path base = home.path().toStdString();
    const std::filesystem::path data = base / "data" / "Kova" / "Vorlign";
    const std::filesystem::path workspace = data / "WorkSpace";
    shelltest::WriteFile(workspace / "WorkSpace.xml",
                         "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<workspace>\n<Configure WorkMode=\"1\"/>\n"
                         "</workspace>\n");
    QProcess program;
    StartVorlignIn(program, base, "offscreen");
    QVERIFY(program.waitForStarted(-1));
    // Up once the frame has started its discovery.
    auto log = [&data] { return VorlignLogIn(data); };
    VK_TRY_VERIFY(log().find("End: CMainFrame::OnCreate()") != std::string::npos);
    for (const char* name : {"VirtualDevices.xml", "WorkspaceLayout.xml"})
      QVERIFY2(!std::filesystem::exists(workspace / name), name);  // written by the close only
    program.terminate();                                           // SIGTERM
    QVERIFY2(program.waitForFinished(-1), program.readAll().constData());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    for (const char* name : {"WorkSpace.xml", "VirtualDevices.xml", "WorkspaceLayout.xml"})
      QVERIFY2(std::filesystem::exists(workspace / name), name);
    // Every step of the close in order, then nothing but the log's own last line.
    std::vector<std::string> lines;
    std::istringstream in(log());
    for (std::string line; std::getline(in, line);)
      if (!line.empty() && line != "\r") lines.push_back(line);
    size_t at = 0;
    for (const std::string& line : lines)
      if (at < std::size(kInfoLines) && line.find(kInfoLines[at]) != std::string::npos) ++at;
    QCOMPARE(at, std::size(kInfoLines));
    QVERIFY(lines.size() >= 2);
    QVERIFY2(lines[lines.size() - 2].find("End: CMainFrame::OnClose()") != std::string::npos,
             lines[lines.size() - 2].c_str());
    QVERIFY2(lines.back().find("Vorlign stop log") != std::string::npos, lines.back().c_str());
#endif
  }

  // The program itself, its WorkSpace.xml damaged, told to stop while it
  // starts, on a platform that shows its boxes (the box that names the
  // damaged file waits for its answer): it ends, its close saving as Exit
  // does over the damaged file, whose copy stays.
  void aSignalWhileTheProgramStartsEndsIt_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
  }
  void aSignalWhileTheProgramStartsEndsIt() {
#ifndef VK_VORLIGN_PROGRAM
    QSKIP("the program is not built");
#else
    QFETCH(int, signal);
    QTemporaryDir home(QDir::tempPath() + "/vorlign-startsignal-XXXXXX");
    const std::filesystem::path base = home.path().toStdString();
    const std::filesystem::path data = base / "data" / "Kova" / "Vorlign";
    const std::filesystem::path workspace = data / "WorkSpace";
    const std::string damaged = "<?xml version=\"1.0\"?>\n<workspace>\n<Configure WorkMode=\"1\"/>\n<Devi";
    shelltest::WriteFile(workspace / "WorkSpace.xml", damaged);
    QProcess program;
    // Not offscreen, whose boxes are answered on the console.
    StartVorlignIn(program, base, "minimal");
    QVERIFY(program.waitForStarted(-1));
    auto log = [&data] { return VorlignLogIn(data); };
    // Written as the damaged file is found, just before its box shows.
    VK_TRY_VERIFY(log().find("Failed to load xml file") != std::string::npos);
    QCOMPARE(::kill(static_cast<pid_t>(program.processId()), signal), 0);
    QVERIFY2(program.waitForFinished(-1), program.readAll().constData());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    const std::string text = log();
    QVERIFY(text.find("Vorlign was asked to exit while it started: it closes.") != std::string::npos);
    QVERIFY(text.find("End: CMainFrame::OnClose()") != std::string::npos);
    const std::string saved = shelltest::ReadFile(workspace / "WorkSpace.xml");
    QVERIFY(saved.find("<workspace>") != std::string::npos && saved != damaged);
    int copies = 0;
    for (const auto& entry : std::filesystem::directory_iterator(workspace))
      if (entry.path().filename().string().rfind("WorkSpace.xml.damaged-", 0) == 0) {
        ++copies;
        QCOMPARE(shelltest::ReadFile(entry.path()), damaged);
      }
    QCOMPARE(copies, 1);
#endif
  }

  // The program itself in demonstration mode, driven through its windows as
  // a user would, on a platform that shows its boxes, told to stop by a
  // signal where the row says: at Save System's last box, at Restore
  // System's last box (both shown for the operation's thread, which waits
  // for them), with an offline configuration changed and not saved. It ends
  // as Exit does, asking nothing; the changed configuration is kept in a file
  // of its own in the workspace folder, which the log names.
  void aSignalEndsTheDrivenProgramAndKeepsWhatChanged_data() {
    QTest::addColumn<QString>("drive");
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("at");
    QTest::newRow("Save System's last box") << "save" << int(SIGTERM) << "box The file has been saved.";
    QTest::newRow("Restore System's last box") << "restore" << int(SIGTERM) << "box The restore is complete.";
    QTest::newRow("changed offline configuration, SIGTERM") << "offline" << int(SIGTERM) << "changed ";
    QTest::newRow("changed offline configuration, SIGINT") << "offline" << int(SIGINT) << "changed ";
  }
  void aSignalEndsTheDrivenProgramAndKeepsWhatChanged() {
#ifndef VK_DRIVEN_PROGRAM
    QSKIP("the program is not built");
#else
    QFETCH(QString, drive);
    QFETCH(int, signal);
    QFETCH(QString, at);
    QTemporaryDir home(QDir::tempPath() + "/vorlign-driven-XXXXXX");
    const std::filesystem::path base = home.path().toStdString();
    const std::filesystem::path data = base / "data" / "Kova" / "Vorlign";
    const std::filesystem::path workspace = data / "WorkSpace";
    shelltest::WriteFile(workspace / "WorkSpace.xml",
                         "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<workspace>\n<Configure WorkMode=\"1\"/>\n"
                         "</workspace>\n");
    // The demonstration's devices, as the first start installs them.
    std::filesystem::create_directories(data / "Template");
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(VK_TEST_DATA_DIR) / ".." / ".." /
                                                                 "data" / "Template"))
      std::filesystem::copy_file(entry.path(), data / "Template" / entry.path().filename());
    const std::filesystem::path saved = base / "System.vws";
    QProcess program;
    StartVorlignIn(program, base, "minimal", VK_DRIVEN_PROGRAM,
                   {{"VK_DRIVE", drive},
                    {"VK_DRIVE_FILE", QString::fromStdString(saved.string())},
                    {"VK_DRIVE_NAME", "SIGNALLED"}});
    QVERIFY(program.waitForStarted(-1));
    // The driver says where it stopped once it is there.
    const QString mark = "vorlign-driver: at ";
    QString said;
    while (!said.contains(mark) && program.state() == QProcess::Running) {
      program.waitForReadyRead(-1);
      said += QString::fromUtf8(program.readAll());
    }
    const QString where = said.mid(said.indexOf(mark) + mark.size()).section('\n', 0, 0);
    QVERIFY2(said.contains(mark) && where.startsWith(at), qPrintable(said));
    QCOMPARE(::kill(static_cast<pid_t>(program.processId()), signal), 0);
    QVERIFY2(program.waitForFinished(-1), qPrintable(said));
    said += QString::fromUtf8(program.readAll());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(program.exitCode() == 0, qPrintable(said));
    const std::string log = VorlignLogIn(data);
    QVERIFY(log.find("Vorlign was asked to exit by a signal") != std::string::npos);
    QVERIFY(log.find("End: CMainFrame::OnClose()") != std::string::npos);
    for (const char* name : {"WorkSpace.xml", "VirtualDevices.xml", "WorkspaceLayout.xml"})
      QVERIFY2(std::filesystem::exists(workspace / name), name);
    std::vector<std::filesystem::path> kept;
    for (const auto& entry : std::filesystem::directory_iterator(workspace))
      if (entry.path().filename().string().rfind("Unsaved changes of ", 0) == 0) kept.push_back(entry.path());
    if (drive != "offline") {
      QVERIFY(std::filesystem::is_regular_file(saved));
      QVERIFY(kept.empty());
      return;
    }
    QCOMPARE(kept.size(), size_t(1));
    QCOMPARE(kept[0].extension().string(), std::string(".cfg"));
    QVERIFY(shelltest::ReadFile(kept[0]).find("SIGNALLED") != std::string::npos);
    QVERIFY2(log.find("is kept in " + kept[0].string()) != std::string::npos, log.c_str());
#endif
  }

  void diagnosticArchiveHoldsTheSnapshot() {
    shelltest::FrameRig rig;
    QCOMPARE(rig.Create(), 0);
    // Where the box of an unexpected error says it is: Help -> Diagnostic Information.
    CRibbonBar* ribbon = rig.frame->GetRibbonBar();
    const QList<QToolButton*> command = ribbon->FindControls(109);
    QCOMPARE(command.size(), 1);
    QCOMPARE(command[0]->text(), QString("Diagnostic Information"));
    QWidget* page = command[0];
    while (page && ribbon->indexOf(page) < 0) page = page->parentWidget();
    QVERIFY(page);
    QCOMPARE(ribbon->tabText(ribbon->indexOf(page)), QString("&Help"));
    vktest::ScriptedUiServices ui;
    SetUiServices(&ui);
    CVkWorkSpace* ws = CVkWorkSpace::GetInstance();
    CVkDBHarnwell::GetInstance()->Release();
    CVkDBHarnwell::GetInstance()->AppendDevice(shelltest::StoredPair("In the snapshot"));
    QTemporaryDir out;
    const std::string typed = (out.path() + "/report").toStdString();
    ui.QueueFile("");  // cancelled: nothing written
    QVERIFY(!rig.frame->OnFileZip());
    ui.QueueFile(typed);
    QVERIFY(rig.frame->OnFileZip());
    CVkDBHarnwell::GetInstance()->Release();
    SetUiServices(nullptr);

    const auto dialogs = ui.FileDialogs();
    QCOMPARE(dialogs.size(), size_t(2));
    QVERIFY(dialogs[0].save);
    QCOMPARE(dialogs[0].filter, std::string("Zip Files(*.zip)|*.zip||"));
    const std::string initial = std::filesystem::path(dialogs[0].initialPath).filename().string();
    QVERIFY2(QRegularExpression("^Vorlign_\\d{8}_\\d{4}\\.zip$").match(QString::fromStdString(initial)).hasMatch(),
             initial.c_str());
    QVERIFY(shelltest::ReadFile(ws->GetSnapshotPath()).find("<Alias>In the snapshot</Alias>") != std::string::npos);
    QProcess unzip;
    unzip.start("unzip", {"-Z1", QString::fromStdString(typed + ".zip")});
    QVERIFY(unzip.waitForFinished(-1));
    const QStringList entries = QString(unzip.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QVERIFY2(entries.contains("WorkSpace/snapshot.xml"), qPrintable(entries.join(' ')));
    QVERIFY(entries.contains("WorkSpace/WorkSpace.xml"));

    // A folder that cannot be written: the user is told.
    ui.QueueFile("/nonexistent-folder/report.zip");
    SetUiServices(&ui);
    QVERIFY(!rig.frame->OnFileZip());
    SetUiServices(nullptr);
    QVERIFY(ui.BoxTexts().back().rfind("Failed to write the zip file", 0) == 0);
  }

  // The audio matrix configuration file of the workspace: read at start,
  // written at the close with the names set meanwhile; a short file gives
  // the defaults and is left as it is.
  void theAudioMatrixConfigurationIsKeptBetweenRuns() {
    CVkWorkSpace* ws = CVkWorkSpace::GetInstance();
    const std::filesystem::path path = ws->GetAudioMatrixCfgPath();
    // 105,194 bytes: system count 1, system 0's address 10.0.0.5 at 2 + 58.
    std::string record(105194, '\0');
    record[1] = 1;
    record.replace(60, 4, std::string{10, 0, 0, 5});
    shelltest::WriteFile(path, record);
    {
      shelltest::FrameRig rig;
      QCOMPARE(rig.Create(), 0);
      COrvikMatrixCfgData& config = rig.frame->GetOrvikMatrixCfgData();
      QVERIFY(config.GetOrvikMatrixConfigurationPtr("10.0.0.5", 0) != nullptr);
      config.SetMuxDemuxNamesArray("10.0.0.5", 0, 2, {"CAM", "VTR"});
      QVERIFY(rig.frame->close());
    }
    ws->SetAppClosing(0);
    // Port id 2: entry 0 of matrix 0's name table (2 + 1522), names at +2 + 2.
    std::string expected = record;
    expected.replace(2 + 1522 + 2 + 2, 7, "CAM,VTR");
    QVERIFY(shelltest::ReadFile(path) == expected);

    shelltest::WriteFile(path, "short");
    {
      shelltest::FrameRig rig;
      QCOMPARE(rig.Create(), 0);
      QVERIFY(rig.frame->GetOrvikMatrixCfgData().GetOrvikMatrixConfigurationPtr("10.0.0.5", 0) == nullptr);
      QVERIFY(rig.frame->close());
    }
    ws->SetAppClosing(0);
    QCOMPARE(shelltest::ReadFile(path), std::string("short"));
    QVERIFY(shelltest::LogText().find("Audio matrix configuration file " + path.string() + " is short (5 of") !=
            std::string::npos);
    std::filesystem::remove(path);
  }

  void aRefusingDeviceKeepsTheProgramRunning() {
    auto fake = new ClosingUI;
    fake->answer = false;
    CVkDeviceUIInterfaceManager manager({{7, [fake] { return std::unique_ptr<CVkDeviceUIInterface>(fake); }}});
    CVkDeviceUIInterfaceManager::Install(&manager);
    shelltest::FrameRig rig;
    QCOMPARE(rig.Create(), 0);
    CMainFrame& frame = *rig.frame;
    frame.show();
    QMdiSubWindow* tab = frame.GetMdiArea()->addSubWindow(new QWidget);
    auto device = vktest::MakeDevice("{SC}", 7);
    frame.SetTabDevice(tab, device);
    QVERIFY(!frame.close());
    QVERIFY(!frame.isHidden());
    QVERIFY(frame.HasTimer(1) && frame.HasTimer(2) && frame.HasTimer(3));
    for (int kind : {1, 2, 3, 4}) QCOMPARE(rig.kinds[kind]->stops, 0);
    QCOMPARE(CVkWorkSpace::GetInstance()->IsAppClosing(), 0);
    QCOMPARE(fake->asked, std::vector<CVkDevicePtr>{device});
    QVERIFY(shelltest::LogText().find("Kill Timer", shelltest::LogText().rfind("Start: CMainFrame::OnClose()")) ==
            std::string::npos);
    // Asked again, the device agrees: the close goes through.
    fake->answer = true;
    QVERIFY(frame.close());
    CVkDeviceUIInterfaceManager::Install(nullptr);
  }

  // A tab whose device no UI interface serves (an option card) has nothing
  // that could refuse: the program closes.
  void aTabOfADeviceWithoutAnInterfaceDoesNotStopTheClose() {
    auto fake = new ClosingUI;
    CVkDeviceUIInterfaceManager manager({{7, [fake] { return std::unique_ptr<CVkDeviceUIInterface>(fake); }}});
    CVkDeviceUIInterfaceManager::Install(&manager);
    shelltest::FrameRig rig;
    QCOMPARE(rig.Create(), 0);
    CMainFrame& frame = *rig.frame;
    frame.show();
    QMdiSubWindow* tab = frame.GetMdiArea()->addSubWindow(new QWidget);
    frame.SetTabDevice(tab, vktest::MakeDevice("{OPT}", 16));
    QVERIFY(frame.close());
    QVERIFY(fake->asked.empty());
    CVkDeviceUIInterfaceManager::Install(nullptr);
  }

  // A discovery thread that sends to the frame while the close waits for it
  // to stop is answered; the close does not hang.
  void workersSendingToTheFrameDuringTheCloseAreServed() {
    shelltest::FrameRig rig;
    QCOMPARE(rig.Create(), 0);
    CMainFrame& frame = *rig.frame;
    const platform::HWND hwnd = frame.GetSafeHwnd();
    platform::LRESULT answer = -1;
    rig.kinds[3]->onStop = [&] {
      answer = platform::SendMessage(hwnd, vkmsg::UM_SET_STATUS_TEXT, 0, 0,
                                     platform::MakePayload(std::string("Stopping P2 discovery")));
    };
    QVERIFY(frame.close());
    QCOMPARE(answer, platform::LRESULT(0));
    QCOMPARE(frame.GetStatusPaneText(), QString("Stopping P2 discovery"));
  }

  // SIGTERM while a restore's "The restore is complete." is open, the box
  // shown for the restore's thread inside the restore's own dialog: the
  // signal is read in the box's loop, where the restore waits for the box.
  // The box ends first and its loop returns; then the dialog ends (its
  // Cancel waits for the restore, whose next box, "Failed to restore [1]
  // parameters.", is answered without being shown); only then does the frame
  // close, and the quit's close of every window finds nothing that waits.
  void aSignalWhileAWorkersBoxIsOpenEndsTheBoxBeforeAnythingWaits() {
    shelltest::FrameRig rig;
    QCOMPARE(rig.Create(), 0);
    CMainFrame& frame = *rig.frame;
    frame.show();
    SignalsAsInTheProgram asInTheProgram(frame);
    // No connection is needed: the one parameter is refused before sending.
    auto site = std::make_shared<CVkFrame>();
    site->SetGUID("{FRAME-9}");
    auto slot = std::make_shared<CVkSlot>();
    slot->SetSlotNumber(3);
    slot->SetModel("SDI-IN");
    slot->SetVersion("1.0");
    slot->SetActive(true);
    site->AddChildDevice(slot);
    VkSetting::CVkFrameSettingVector frames;
    auto saved = std::make_unique<VkSetting::CVkFrameSetting>("{FRAME-9}");
    auto card = std::make_unique<VkSetting::CVkBoardSetting>("SDI-IN_1.0", 3);
    card->AddSetting("GAIN", "1\r\n");  // never sent: one failure to report
    saved->AddBoardSetting(std::move(card));
    frames.AddFrameSetting(std::move(saved));
    {
      VkSetting::CDlgOperateSetting dialog(1, {slot}, &frames, &frame);
      dialog.Operation().SetParameterPause(std::chrono::milliseconds(0));
      // What ended, in order.
      std::vector<QString> order;
      QObject::connect(&frame, &CMainFrame::frameClosed, &frame, [&order] { order.push_back("frame closed"); });
      QPointer<QMessageBox> box;
      WhenReady start(
          [&dialog] { return dialog.isVisible(); },
          [&dialog] { QMetaObject::invokeMethod(dialog.GetActionButton(), "click", Qt::QueuedConnection); });
      WhenReady signal([&box] { return (box = OpenBox("The restore is complete.")) != nullptr; },
                       [&box, &order] {
                         QObject::connect(box, &QObject::destroyed, [&order] { order.push_back("box returned"); });
                         SignalsAsInTheProgram::Send(SIGTERM);
                       });
      // (Its Cancel ends it once more after the wait, when the restore's own end ended it meanwhile.)
      QObject::connect(&dialog, &QDialog::finished, [&order] {
        if (std::find(order.begin(), order.end(), "dialog ended") == order.end()) order.push_back("dialog ended");
      });
      int result = 0;
      bool returned = false;
      QTimer::singleShot(0, &frame, [&] {
        result = dialog.DoModal();
        returned = true;
      });
      VK_TRY_VERIFY(returned && frame.IsClosed());
      QCOMPARE(result, int(IDCANCEL));
      QVERIFY(!dialog.Operation().IsRunning());
      QCOMPARE(order, std::vector<QString>({"box returned", "dialog ended", "frame closed"}));
      QVERIFY(OpenBox("Failed to restore [1] parameters.") == nullptr);
      QVERIFY(!vkui::ModalLoopRuns());
    }
    CVkWorkSpace::GetInstance()->SetAppClosing(0);
  }

  // SIGTERM while Exit asks "... has been Changed. Save it to a local
  // file?": the question takes its escape answer, Cancel (nothing is sent or
  // saved on the user's behalf), and the close goes on for the signal
  // without asking again: the changed configuration is kept. A second
  // signal changes nothing.
  void aSignalWhileTheCloseAsksKeepsTheChangesUnanswered() {
    auto fake = new ClosingUI;
    fake->question = "The Configuration for the System Controller 10.0.0.21 has been Changed. Save it to a local file?";
    CVkDeviceUIInterfaceManager manager({{7, [fake] { return std::unique_ptr<CVkDeviceUIInterface>(fake); }}});
    CVkDeviceUIInterfaceManager::Install(&manager);
    {
      shelltest::FrameRig rig;
      QCOMPARE(rig.Create(), 0);
      CMainFrame& frame = *rig.frame;
      frame.show();
      SignalsAsInTheProgram asInTheProgram(frame);
      QMdiSubWindow* tab = frame.GetMdiArea()->addSubWindow(new QWidget);
      auto device = vktest::MakeDevice("{SC}", 7);
      frame.SetTabDevice(tab, device);
      WhenReady signal([fake] { return OpenBox(QString::fromStdString(fake->question)) != nullptr; },
                       [] { SignalsAsInTheProgram::Send(SIGTERM); });
      QTimer::singleShot(0, &frame, [&frame] { frame.OnCommand(57665); });  // Exit
      VK_TRY_VERIFY(frame.IsClosed());
      QCOMPARE(fake->answers, std::vector<int>{IDCANCEL});
      QCOMPARE(fake->asked, std::vector<CVkDevicePtr>{device});
      QCOMPARE(fake->kept, std::vector<CVkDevicePtr>{device});
      SignalsAsInTheProgram::Send(SIGTERM);
      QTest::qWait(0);
      QCOMPARE(fake->kept.size(), size_t(1));
    }
    CVkDeviceUIInterfaceManager::Install(nullptr);
    CVkWorkSpace::GetInstance()->SetAppClosing(0);
  }

  // SIGTERM with a changed configuration and nothing open: nobody is asked,
  // the configuration is kept, the close goes through.
  void aSignalAsksNothingAndKeepsTheChanges() {
    auto fake = new ClosingUI;
    fake->answer = false;  // Exit would stop here
    CVkDeviceUIInterfaceManager manager({{7, [fake] { return std::unique_ptr<CVkDeviceUIInterface>(fake); }}});
    CVkDeviceUIInterfaceManager::Install(&manager);
    {
      shelltest::FrameRig rig;
      QCOMPARE(rig.Create(), 0);
      CMainFrame& frame = *rig.frame;
      frame.show();
      SignalsAsInTheProgram asInTheProgram(frame);
      QMdiSubWindow* tab = frame.GetMdiArea()->addSubWindow(new QWidget);
      auto device = vktest::MakeDevice("{SC}", 7);
      frame.SetTabDevice(tab, device);
      const size_t logMark = shelltest::LogText().size();
      SignalsAsInTheProgram::Send(SIGINT);
      VK_TRY_VERIFY(frame.IsClosed());
      QVERIFY(fake->asked.empty());
      QCOMPARE(fake->kept, std::vector<CVkDevicePtr>{device});
      const std::string written = shelltest::LogText().substr(logMark);
      QVERIFY(written.find("Vorlign was asked to exit by a signal") < written.find("End: CMainFrame::OnClose()"));
      QVERIFY(written.find("End: CMainFrame::OnClose()") != std::string::npos);
    }
    CVkDeviceUIInterfaceManager::Install(nullptr);
    CVkWorkSpace::GetInstance()->SetAppClosing(0);
  }

  // Exit with three P2 families online: every device's connection closes and
  // the completion pool ends within the close, before the program's statics
  // go; the devices stay listed, with nothing open, for the process's end.
  void exitClosesEveryConnectionAndEndsTheCompletionPool() {
    vktest::PoolWatch watch;
    shelltest::FrameRig rig;
    QCOMPARE(rig.Create(), 0);
    CMainFrame& frame = *rig.frame;
    CVkDBHarnwell* registry = CVkDBHarnwell::GetInstance();
    registry->Release();
    registry->StopPingThread();  // no pass takes a device offline meanwhile
    auto site = std::make_unique<vktest::ScriptedInstallation>();
    QVERIFY(site->ConnectAll());
    for (const auto& device : site->TopLevel()) registry->AppendDevice(device);
    QCOMPARE(watch.Pool()->RegisteredCount(), site->Peers().size());

    QVERIFY(frame.OnCommand(57665));  // Exit
    QVERIFY(frame.IsClosed());
    QVERIFY(site->AllClosed());
    QCOMPARE(watch.Running(), 0);
    QCOMPARE(watch.RegisteredAtEnd(), size_t(0));
    QCOMPARE(watch.Pool()->RegisteredCount(), size_t(0));
    QVERIFY(!watch.Pool()->IsInitialised());
    QCOMPARE(registry->GetDeviceList().size(), site->TopLevel().size());
    std::vector<std::string> expected(std::begin(kInfoLines), std::end(kInfoLines));
    QCOMPARE(CloseLines(), expected);
    CVkWorkSpace::GetInstance()->SetAppClosing(0);
  }

  // A window that goes without an orderly close waits for the alarm pane's
  // connect threads before it takes the device services away from them.
  void connectThreadsEndBeforeTheServicesGo() {
    shelltest::FrameRig rig;
    QCOMPARE(rig.Create(), 0);
    VkAlarm::CVkAlarmPane* pane = rig.frame->GetAlarmPaneWidget();
    QVERIFY(pane);
    IDeviceServices* shellServices = &DeviceServices();
    auto device = std::make_shared<HeldDevice>("{held}");
    pane->SetDeviceConnect(device);
    QVERIFY(device->WaitEntered());
    // Runs only while the window's end serves messages.
    QTimer::singleShot(0, [device] { device->Release(); });
    rig.frame.reset();
    QVERIFY(device->released);
    QCOMPARE(device->seen, shellServices);
  }
};

VK_SHELL_TEST_MAIN(TestClose)
#include "test_close.moc"
