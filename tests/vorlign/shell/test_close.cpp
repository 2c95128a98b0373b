// The orderly close: its order, texts and files; a refusal that leaves the
// program running; workers that talk to the frame while it waits for them.
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <iterator>
#include <mutex>
#include <sstream>

#include "../registry/ScriptedInstallation.h"
#include "../uiinterfaces/FakeUIInterface.h"
#include "ScriptedUiServices.h"
#include "ShellTestSupport.h"
#include "corvane/model/OrvikMatrixCfgData.h"
#include "platform/Settings.h"
#include "vkdialog/ModalRecorder.h"
#include "vkshared/messages.h"
#include "vorlign/alarms/ui/VkAlarmPane.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/DeviceServices.h"
#include "vorlign/devices/VkFrame.h"
#include "vorlign/devices/VkSlot.h"
#include "vorlign/maintenance/SettingOperation.h"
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

// A UI interface whose answer to the close is set by the test.
class ClosingUI : public vktest::FakeUIInterface {
 public:
  bool CheckForChangedConfiguration(const CVkDevicePtr& device) override {
    asked.push_back(device);
    return answer;
  }
  std::vector<CVkDevicePtr> asked;
};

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

// Boxes that Ctrl-C interrupts: the close starts while the box with the
// given text is open, as the signal's close does in the box's own loop.
class BoxesClosedOnSignal : public vkui::ModalRecorder {
 public:
  BoxesClosedOnSignal(QWidget& frame, QString text) : frame_(frame), text_(std::move(text)) {}
  int MessageBox(QWidget* parent, const QString& text, const QString& caption, unsigned type) override {
    const int answer = vkui::ModalRecorder::MessageBox(parent, text, caption, type);
    if (text == text_) frame_.close();
    return answer;
  }

 private:
  QWidget& frame_;
  QString text_;
};

#ifdef VK_VORLIGN_PROGRAM
// The program started with its data, settings and runtime folders below base,
// on the given Qt platform.
void StartVorlignIn(QProcess& program, const std::filesystem::path& base, const char* platform) {
  std::filesystem::create_directories(base / "config");
  std::filesystem::create_directories(base / "run");
  std::filesystem::permissions(base / "run", std::filesystem::perms::owner_all);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", platform);
  env.insert("XDG_DATA_HOME", QString::fromStdString((base / "data").string()));
  env.insert("XDG_CONFIG_HOME", QString::fromStdString((base / "config").string()));
  env.insert("XDG_RUNTIME_DIR", QString::fromStdString((base / "run").string()));
  program.setProcessEnvironment(env);
  program.setProcessChannelMode(QProcess::MergedChannels);
  program.start(VK_VORLIGN_PROGRAM, {});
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

  void diagnosticArchiveHoldsTheSnapshot() {
    shelltest::FrameRig rig;
    QCOMPARE(rig.Create(), 0);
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

  // Ctrl-C while a restore's "The restore is complete." is open: the close
  // runs inside the box, and once the quit has ended the box's loop the window
  // thread waits for the restore without serving it. The restore's next box
  // ("Failed to restore [1] parameters.") is dropped and the restore ends.
  void aRestoreEndsWhenTheCloseComesWhileItsBoxIsOpen() {
    shelltest::FrameRig rig;
    QCOMPARE(rig.Create(), 0);
    CMainFrame& frame = *rig.frame;
    {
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
      VkSetting::SettingOperation restore(VkSetting::kSettingModeRestore, 1, {slot});
      restore.SetParameterPause(std::chrono::milliseconds(0));
      restore.SetRestoreSettings(&frames, nullptr);
      restore.AddRestoreDeviceInfo();
      BoxesClosedOnSignal boxes(frame, "The restore is complete.");
      QVERIFY(restore.StartRestore());
      VK_TRY_VERIFY(frame.IsClosed());
      restore.Join();  // what the dialog's end does once the quit has ended every loop
      QCOMPARE(boxes.Boxes().size(), size_t(1));
      QCOMPARE(boxes.Boxes()[0].text, QString("The restore is complete."));
      QVERIFY(!restore.IsRunning());
    }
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
