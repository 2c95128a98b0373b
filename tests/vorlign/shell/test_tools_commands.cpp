// The Tools commands of the main frame: the firmware file dialog's columns,
// Update Firmware up to the firmware update dialog, the virtual controller
// table, and the card auto-restore thread as the frame runs it.
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <fstream>
#include <zlib.h>

#include "../../support/ScriptedUiServices.h"
#include "ShellTestSupport.h"
#include "vkdialog/ModalRecorder.h"
#include "vkshared/messages.h"
#include "vorlign/core/VkTool.h"
#include "vorlign/maintenance/MaintenanceDialogs.h"
#include "vorlign/maintenance/VkSettingData.h"
#include "vorlign/bdx/ui/P2ChildFrame.h"
#include "vorlign/bdx/ui/WenPChildFrame.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/shell/MainFrame.h"
#include "vorlign/shell/VkDlgSelectCfgDevType.h"
#include "vorlign/shell/VkDownloadFileDialog.h"
#include "QtTestMain.h"
#include "QtWait.h"

namespace {

// A .kbn file written byte by byte: big-endian header fields, zlib's CRC.
void WriteImage(const QString& path, uint32_t board, uint32_t type, std::array<uint16_t, 4> version,
                const std::string& body = "firmware", const char* magic = "REVIVIR", size_t keep = 0) {
  // The header is 1024 zero bytes, so a field not written below reads as zero. The body follows
  // it: the default "firmware" makes a file of 1032 bytes.
  std::string bytes(1024, '\0');
  // The terminating zero is copied too, so "REVIVIR" fills bytes 0 to 7 and ends where the board
  // number starts. A longer magic would be partly overwritten by it.
  std::memcpy(bytes.data(), magic, std::strlen(magic) + 1);
  // Stores the lowest width bytes of v, most significant first: be(290, 3, 2) puts 0 at 290 and 3
  // at 291.
  auto be = [&bytes](size_t at, uint64_t v, int width) {
    for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<char>(v >> (8 * (width - 1 - i)));
  };
  be(8, board, 4);
  be(12, type, 4);
  // Length and CRC are taken from the whole body, before any cut by keep, so a shortened file
  // disagrees with its own header.
  be(26, body.size(), 4);
  be(30, crc32(0L, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())), 4);
  for (int i = 0; i < 4; ++i) be(290 + 2 * i, version[i], 2);
  bytes += body;
  // Zero keeps the whole file. A keep below 1024 cuts into the header itself, one above it cuts
  // the body.
  if (keep) bytes.resize(keep);
  // The stream is a temporary, closed at the end of this statement, so the file is complete on
  // disk when the caller goes on.
  std::ofstream(path.toStdString(), std::ios::binary) << bytes;
}

// Stands in for the maintenance dialogs while it lives: the constructor registers the object and
// the destructor clears the registration, so no pointer to it is left behind. Clearing sets null
// rather than a previous object, so two of these must not overlap.
class Recorder : public VkSetting::HeadlessMaintenanceDialogs {
 public:
  Recorder() { VkSetting::SetMaintenanceDialogs(this); }
  ~Recorder() override { VkSetting::SetMaintenanceDialogs(nullptr); }
  // Notes what the firmware command hands over and answers IDOK at once, so the command runs on
  // without a window.
  int SelDownloadDev(const FLASH_IMAGE_INFO& info, const std::string& path) override {
    firmware.push_back({info, path});
    return IDOK;
  }
  // One entry for each call, in order; an unchanged size shows that a command stopped before the
  // update dialog.
  std::vector<std::pair<FLASH_IMAGE_INFO, std::string>> firmware;
};

// A device with just the two answers the restore needs. Both strings must match those in the load
// hook of autoRestoreThroughTheFrame, which accepts only this path and sets this type on the
// board.
class Card : public CVkDevice {
 public:
  std::string GetBDXType() const override { return "Card_1.0"; }
  std::string GetAutoSaveFilePath() override { return "/auto/card.xml"; }
};

}  // namespace

class TestToolsCommands : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { shelltest::IsolateFolders(); }

  // Offline Configuration in the running frame, with the program's own
  // device views: a missing description stops it with its message; the same
  // model chosen twice gives one virtual controller and one tab.
  void offlineConfigurationEndToEnd() {
    shelltest::WriteWorkspace("<Configure WorkMode=\"0\" IgnoreDeviceXML=\"1\"/>");
    CP2ChildFrame::RegisterTemplate();
    CWenPChildFrame::RegisterTemplate();
    shelltest::FrameRig rig;
    QCOMPARE(rig.Create(), 0);
    CMainFrame& frame = *rig.frame;
    frame.resize(1200, 800);
    frame.show();
    QVERIFY(vktest::WaitForWindowExposed(&frame));
    CVkWorkSpace* ws = CVkWorkSpace::GetInstance();
    // Kept because the folder is changed on the shared workspace object, and the second half of
    // the test needs the full set of descriptions again.
    const std::filesystem::path shipped = ws->GetBDXFilesPath();

    // A description folder without "SCMelkoVT_1.0.0": the message, no dialog.
    QTemporaryDir partial;
    for (const char* name : {"SystemcontrollerVT_1.0.0.xml", "SystemcontrollerVT_1.0.1.xml", "SCinSSSCVT_1.0.0.xml"})
      std::filesystem::copy_file(shipped / name, std::filesystem::path(partial.path().toStdString()) / name);
    ws->SetBDXFilesPath(partial.path().toStdString());
    {
      vkui::ModalRecorder modal;
      // True here means that the command was handled, not that it succeeded: it is also returned
      // when the description cannot be loaded.
      QVERIFY(frame.OnCommand(108));
      QVERIFY(modal.Modals().empty());
      QCOMPARE(modal.Boxes().size(), size_t(1));
      QCOMPARE(modal.Boxes()[0].text, QString("Failed to load BDX file of system controller"));
      QCOMPARE(modal.Boxes()[0].caption, QString("Vorlign"));
    }
    ws->SetBDXFilesPath(shipped);

    // Reads the device list afresh on each call and skips null entries and devices marked as
    // deleted, so it counts only live virtual pairs.
    auto virtualControllers = [] {
      int n = 0;
      for (const CVkDevicePtr& d : CVkDBHarnwell::GetInstance()->GetDeviceList())
        if (d && d->GetDeviceType() == DeviceType::HASystemControllerVT && !d->IsDeleted()) ++n;
      return n;
    };
    // The second round makes the same choice again, and the expected counts stay at 1 instead of
    // growing to 2.
    for (int round = 1; round <= 2; ++round) {
      vkui::ModalRecorder modal;
      // Plays the user: picks a model in the combo box and fires the OK command, so the dialog's
      // own handler decides the result. The cast relies on the command opening a DialogBase.
      modal.AnswerModal([](QDialog& d) {
        auto& dialog = static_cast<vkui::DialogBase&>(d);
        dialog.show();
        auto* models = dialog.findControl<QComboBox>(CVkDlgSelectCfgDevType::IDC_TYPE);
        models->setCurrentIndex(models->findText("Saltor2000_V1"));
        dialog.FireCommand(CVkDlgSelectCfgDevType::IDC_OK);
        return dialog.result();
      });
      QVERIFY(frame.OnCommand(108));
      QCOMPARE(modal.Modals().size(), size_t(1));
      // The message argument can be evaluated even when the check passes, so the empty case is
      // tested before Boxes()[0] is touched.
      QVERIFY2(modal.Boxes().empty(), modal.Boxes().empty() ? "" : qPrintable(modal.Boxes()[0].text));
      QCOMPARE(virtualControllers(), 1);
      QCOMPARE(frame.GetMdiArea()->subWindowList().size(), 1);
    }
    QMdiSubWindow* tab = frame.GetMdiArea()->subWindowList().first();
    QCOMPARE(tab->windowTitle().contains("SC V1 Offline Configuration"), true);
    shelltest::SaveShot(&frame, "shell_offline_configuration");
    // Teardown runs from the outside in: first the tabs, then the frame, and the device registry
    // last, when no window of this frame remains.
    frame.GetMdiArea()->closeAllSubWindows();
    rig.frame.reset();
    CVkDBHarnwell::GetInstance()->Release();
  }

  void fileDialogColumns() {
    QTemporaryDir dir;
    const QString d = dir.path();
    WriteImage(d + "/rx.kbn", 50, 26, {3, 1, 0, 0});
    WriteImage(d + "/card.KBN", 7, 0, {3, 1, 0, 0});
    // Cut to 500 bytes, the file still holds its magic and its version at 290 to 297, but not a
    // whole header. Blank columns are expected for it.
    WriteImage(d + "/short.kbn", 7, 3, {1, 0, 0, 0}, "x", "REVIVIR", 500);
    WriteImage(d + "/other.kbn", 7, 3, {1, 0, 0, 0}, "x", "OTHER");
    // The content is the same valid image as rx.kbn, so only the extension can explain its blank
    // columns.
    WriteImage(d + "/notes.txt", 50, 26, {3, 1, 0, 0});
    CVkDownloadColumnsModel model;
    model.RefreshFolder(d);
    struct Case {
      const char* name;
      QString version;
      QString type;
    };
    // Built with the program's own name functions, so the test checks how the two names are joined
    // and not their wording.
    const QString rxType = QString::fromStdString(GetBoardTypeName(50) + " : " + GetImageTypeName(26));
    // Both valid images carry 3, 1, 0, 0, yet rx.kbn shows four parts and card.KBN two. With image
    // type 0 the type text is the board name alone, without " : ".
    const Case cases[] = {
        {"rx.kbn", "3.1.0.0", rxType}, {"card.KBN", "3.1", QString::fromStdString(GetBoardTypeName(7))},
        {"short.kbn", "", ""},         {"other.kbn", "", ""},
        {"notes.txt", "", ""},
    };
    for (const Case& c : cases) {
      QCOMPARE(model.VersionText(c.name), c.version);
      QCOMPARE(model.TypeText(c.name), c.type);
    }

    CVkDownloadFileDialog dialog(true, "kbn", d + "/rx.kbn", "Flash Update Files (*.kbn)");
    dialog.setWindowTitle("Open Flash Update File...");
    dialog.resize(900, 420);
    dialog.show();
    QVERIFY(vktest::WaitForWindowExposed(&dialog));
    // "treeView" is the object name that Qt's own file dialog gives its detail list, so this also
    // needs the dialog not to be a native one.
    auto* view = dialog.findChild<QTreeView*>("treeView");
    QVERIFY(view);
    QAbstractItemModel* shown = view->model();
    // The stock file model has the size in column 1; here the two added columns come first and
    // push it to column 3.
    QCOMPARE(shown->headerData(1, Qt::Horizontal).toString(), QString("Version"));
    QCOMPARE(shown->headerData(2, Qt::Horizontal).toString(), QString("Device Type"));
    QCOMPARE(shown->headerData(3, Qt::Horizontal).toString(), QString("Size"));
    // Rows appear once the file model has read the folder.
    VK_TRY_VERIFY(shown->rowCount(view->rootIndex()) >= 4);
    // Without this flag the loop would pass silently if rx.kbn were not among the rows.
    bool seen = false;
    for (int r = 0; r < shown->rowCount(view->rootIndex()); ++r) {
      const QModelIndex name = shown->index(r, 0, view->rootIndex());
      if (name.data().toString() != "rx.kbn") continue;
      QCOMPARE(shown->index(r, 1, view->rootIndex()).data().toString(), QString("3.1.0.0"));
      QCOMPARE(shown->index(r, 2, view->rootIndex()).data().toString(), rxType);
      seen = true;
    }
    QVERIFY(seen);
    shelltest::SaveShot(&dialog, "shell_firmware_file_dialog");
  }

  // "Version" keeps at least 70 pixels and "Device Type" 250, with its longest
  // text whole, after the folder is read, after a selection change and in
  // another folder.
  void fileDialogKeepsItsColumnWidths() {
    QTemporaryDir dir;
    const QString d = dir.path();
    QVERIFY(QDir(d).mkdir("more"));
    QVERIFY(QDir(d).mkdir("empty"));
    WriteImage(d + "/rx.kbn", 50, 26, {3, 1, 0, 0});
    WriteImage(d + "/card.kbn", 7, 0, {3, 1, 0, 0});
    WriteImage(d + "/more/tx.kbn", 49, 28, {1, 2, 3, 4});
    // Opened on a folder without images, as with no firmware chosen yet.
    CVkDownloadFileDialog dialog(true, "kbn", d + "/empty", "Flash Update Files (*.kbn)");
    dialog.show();
    QVERIFY(vktest::WaitForWindowExposed(&dialog));
    // Selecting a file by its full path also moves the dialog from the empty folder to the one
    // that holds it.
    dialog.selectFile(d + "/rx.kbn");
    auto* view = dialog.findChild<QTreeView*>("treeView");
    QVERIFY(view);
    QHeaderView* header = view->header();
    const QFontMetrics metrics(view->font());
    // Returns false while the folder is still loading, so it can be polled. It measures the type
    // texts in the view's own font and asks for 8 pixels beyond the longest one.
    auto widthsHold = [&](const QString& folderName) {
      // Rows appear once the file model has read the folder.
      QAbstractItemModel* shown = view->model();
      if (shown->rowCount(view->rootIndex()) < 1) return false;
      // Keeps the rows of the folder just left from satisfying the check after a change of folder.
      if (!QFileInfo(dialog.directory().absolutePath()).fileName().endsWith(folderName)) return false;
      int longest = 0;
      for (int r = 0; r < shown->rowCount(view->rootIndex()); ++r)
        longest = std::max(longest, metrics.horizontalAdvance(shown->index(r, 2, view->rootIndex()).data().toString()));
      return longest > 0 && header->sectionSize(1) >= 70 && header->sectionSize(2) >= 250 &&
             header->sectionSize(2) >= longest + 8;
    };
    const QString folder = QFileInfo(d).fileName();
    VK_TRY_VERIFY(widthsHold(folder));
    dialog.selectFile(d + "/card.kbn");
    // Checked once without polling: the folder is already loaded, so widths lost through the
    // selection change would show here.
    QVERIFY(widthsHold(folder));
    shelltest::SaveShot(&dialog, "shell_firmware_file_dialog_widths");
    dialog.selectFile(d + "/more/tx.kbn");
    VK_TRY_VERIFY(widthsHold("more"));
  }

  void virtualControllerTable() {
    struct Case {
      const char* model;
      int32_t type;
      int version;
    };
    // The last two rows are unknown models and give 0, 0. The lower-case "saltor3000" is one of
    // them, so the match depends on case.
    const Case cases[] = {{"Saltor2000_V1", 4, 1},
                          {"Saltor2000_V2", 4, 2},
                          {"Saltor3000", 4, 3},
                          {"Tarvo-Lunet", 9, 4},
                          {"Melko", 13, 5},
                          {"saltor3000", 0, 0},
                          {"", 0, 0}};
    for (const Case& c : cases) {
      // Starting at -1 proves that both outputs are written for unknown models too, since 0 must
      // then come from the call.
      int32_t type = -1;
      int version = -1;
      CMainFrame::GetVirtualControllerType(c.model, type, version);
      QCOMPARE(type, c.type);
      QCOMPARE(version, c.version);
    }
  }

  void updateFirmware() {
    shelltest::FrameRig rig;
    QCOMPARE(rig.Create(), 0);
    CMainFrame& frame = *rig.frame;
    QTemporaryDir dir;
    const QString good = dir.path() + "/good.kbn";
    const QString bad = dir.path() + "/bad.kbn";
    WriteImage(good, 7, 3, {2, 5, 0, 0});
    // 1030 bytes leave the full header and 6 of the 8 body bytes, while the header still states 8;
    // this leads to "Incorrect file size."
    WriteImage(bad, 7, 3, {2, 5, 0, 0}, "firmware", "REVIVIR", 1030);
    vkui::ModalRecorder modal;
    vktest::ScriptedUiServices ui;
    vktest::ScopedUiServices scope(ui);
    Recorder dialogs;
    // Makes an answer for the file dialog: it selects the path and returns IDOK without running
    // the dialog's event loop.
    auto choose = [](const QString& path) {
      return [path](QDialog& d) {
        auto& fd = static_cast<QFileDialog&>(d);
        fd.selectFile(path);
        return IDOK;
      };
    };
    modal.AnswerModal(choose(good));
    QVERIFY(frame.OnCommand(107));
    QCOMPARE(modal.Modals().back().className, QString("CVkDownloadFileDialog"));
    QCOMPARE(modal.Modals().back().title, QString("Open Flash Update File..."));
    QCOMPARE(dialogs.firmware.size(), size_t(1));
    QCOMPARE(dialogs.firmware[0].first.version, std::string("2.5"));
    QCOMPARE(dialogs.firmware[0].second, good.toStdString());
    QCOMPARE(frame.GetFirmwarePath(), good.toStdString());
    QVERIFY(ui.BoxTexts().empty());

    modal.AnswerModal(choose(bad));
    QVERIFY(frame.OnCommand(107));
    // Still 1 from the good image: the bad one was refused before SelDownloadDev was called.
    QCOMPARE(dialogs.firmware.size(), size_t(1));
    QCOMPARE(ui.BoxTexts(), std::vector<std::string>{"Incorrect file size."});

    // Cancel keeps the path and opens nothing.
    QVERIFY(frame.OnCommand(107));
    // The bad file's path was stored although its image was refused, so that is the path a
    // cancelled dialog must leave in place.
    QCOMPARE(frame.GetFirmwarePath(), bad.toStdString());
    QCOMPARE(ui.BoxTexts().size(), size_t(1));
  }

  void autoRestoreThroughTheFrame() {
    shelltest::FrameRig rig;
    QCOMPARE(rig.Create(), 0);
    CMainFrame& frame = *rig.frame;
    std::atomic<int> set{0};
    frame.SetAutoRestoreHooks(
        [](const std::string& path, VkSetting::CVkBoardSetting& board) {
          // Any other path fails the load, so progress can reach 50 only if the frame asked the
          // card for its path.
          if (path != "/auto/card.xml") return false;
          board.SetBDXType("Card_1.0");
          // The 50 settings p0 to p49 are what the progress maximum of 50 below is derived from.
          for (int i = 0; i < 50; ++i) board.AddSetting("p" + std::to_string(i), "v");
          return true;
        },
        [](std::chrono::milliseconds) {});
    auto card = std::make_shared<Card>();
    frame.StartAutoRestore(card);
    // The worker is joined first, then the event loop runs, so that updates it queued for the GUI
    // thread are delivered before the progress bar is read.
    frame.JoinAutoRestoreThreads();
    QCoreApplication::processEvents();
    VK_TRY_COMPARE(frame.GetProgressControl()->maximum(), 50);
    VK_TRY_COMPARE(frame.GetProgressControl()->value(), 50);
    QVERIFY(frame.GetProgressControl()->isHidden());
    (void)set;
  }
};

VK_QTEST_MAIN(TestToolsCommands)
#include "test_tools_commands.moc"
