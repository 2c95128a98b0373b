// The firmware download selection, its finish report, the flash progress
// dialog and the revert dialogs, driven like a user would with recording
// devices, the modal recorder and scripted boxes.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <set>

#include "../../devices/FakeDeviceServices.h"
#include "../../devices/SystemControllerTestSupport.h"
#include "../FlashImageTestSupport.h"
#include "QtTestMain.h"
#include "QtWait.h"
#include "ScriptedUiServices.h"
#include "TestPictures.h"
#include "TestSupport.h"
#include "WindowRecorder.h"
#include "vkdialog/ModalRecorder.h"
#include "vkdialog/VkListCtrlEx.h"
#include "vkshared/messages.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/VkSSSC.h"
#include "vorlign/devices/VkSSSCSubBoard.h"
#include "vorlign/maintenance/ui/DlgDownloadFinish.h"
#include "vorlign/maintenance/ui/DlgDownloadKBNProgress.h"
#include "vorlign/maintenance/ui/DlgRevertDownload.h"
#include "vorlign/maintenance/ui/DlgRevertToLastUpdate.h"
#include "vorlign/maintenance/ui/DlgSelDownloadDev.h"

using namespace VkSetting;

namespace {

// A device that records its downloads and answers as told.
class RecordingDevice : public flashtest::VersionedDevice {
 public:
  using VersionedDevice::VersionedDevice;
  bool IsDownloadable() override { return true; }
  // Runs no transfer and opens no file: it notes the call and answers from `succeeds`. The note is
  // taken before the answer, so a refused download counts as an attempt too, which the
  // three-device test relies on for Card B. The image path therefore need not exist.
  int DoDownload(const std::filesystem::path& file, const FLASH_IMAGE_INFO& header, bool last) override {
    downloads.push_back({file.string(), header.boardType, last});
    return succeeds ? 1 : 0;
  }
  // Keeps just the path and reports success. An entry here shows that the dialog went on to write
  // a record after the download; a device whose download failed must have none.
  int WriteDownloadRecord(const std::filesystem::path& file, const FLASH_IMAGE_INFO&) override {
    records.push_back(file.string());
    return 1;
  }
  // What one DoDownload call was given. `last` is the caller's word that no further device follows
  // in the run: with three devices it is false, false, true.
  struct Download {
    std::string path;
    uint32_t boardType;
    bool last;
  };
  std::vector<Download> downloads;
  std::vector<std::string> records;
  // The answer for later DoDownload calls. Tests may change it after the dialog is filled, as long
  // as it is before the Download click.
  bool succeeds = true;
};

// Two members offered as separate rows.
class RecordingPair : public CVkDevice {
 public:
  RecordingPair() { SetActive(true); }
  // The roles follow the order in which the children were added: the first is the active member,
  // the second the standby one. Swapping the two Device() calls in a test swaps the roles.
  CVkDevicePtr GetActiveMember() override { return Child(0); }
  CVkDevicePtr GetStandbyMember() override { return Child(1); }

 private:
  // Reads the children afresh on each call, so members added after construction are found. An
  // index past the end gives null, so a pair with one child has no standby member.
  CVkDevicePtr Child(size_t i) const {
    CVkDeviceList children;
    GetChildren(children);
    return i < children.size() ? children[i] : nullptr;
  }
};

// Makes a device with the given name, version and address and, when a parent is passed, hangs it
// below that parent. The returned pointer is what tests use to look at the recorded calls.
std::shared_ptr<RecordingDevice> Device(const std::string& d, const std::string& v, const std::string& ip,
                                        const CVkDevicePtr& parent = nullptr) {
  auto device = std::make_shared<RecordingDevice>(d, v, ip);
  if (parent) parent->AddChildDevice(device);
  return device;
}

// The image the selections compare against. Version 2.10 makes a device with 2.9 an upgrade, one
// with 2.10 a reload and one with 2.11 a back revision. Compared as text, 2.9 would wrongly rank
// above 2.10, so these numbers also check that the parts are compared as numbers.
FLASH_IMAGE_INFO Image(uint32_t boardType = 3) {
  FLASH_IMAGE_INFO info;
  info.boardType = boardType;
  info.imageType = 5;
  info.year = 2024;
  info.month = 3;
  info.day = 15;
  info.hour = 10;
  info.minute = 45;
  info.version = "2.10";
  return info;
}

// Device services that also keep the board type of each firmware download.
class DownloadServices : public vktest::FakeDeviceServices {
 public:
  std::vector<uint32_t> boardTypes;
  // Notes the board type before handing on to the base class, which decides the result. The types
  // thus stand in call order, whatever each download returns.
  bool RunFirmwareDownload(const std::shared_ptr<CVkP2Device>& device, const std::filesystem::path& file,
                           const FLASH_IMAGE_INFO& header, bool last) override {
    boardTypes.push_back(header.boardType);
    return FakeDeviceServices::RunFirmwareDownload(device, file, header, last);
  }
};

// Everything a selection needs: boxes, services with an alarm pane, a main frame.
struct Rig {
  // Members are built in this order and destroyed in reverse. Each scope object is built from the
  // services declared just before it, so the services must come first and go last; keep that order
  // when adding members.
  vkui::ModalRecorder recorder;
  vktest::ScriptedUiServices ui;
  vktest::ScopedUiServices uiScope{ui};
  DownloadServices services;
  vktest::ScopedDeviceServices servicesScope{services};
  vktest::MainFrameRecorder frame;
  vktest::WindowRecorder alarmPane;
  // The alarm pane is the last member, so its handle is passed on here, once it exists. The
  // workspace is a singleton and its flag outlives the rig: setting it to 1 here undoes what an
  // earlier test stored.
  Rig() {
    services.alarmPane = alarmPane.Hwnd();
    CVkWorkSpace::GetInstance()->SetDownloadNextWithoutAsking(1);
  }
  // The event ids of the alarms the pane received, in order. Alarms arrive as posted messages, so
  // the pane is pumped first; other messages are dropped.
  std::vector<int32_t> Events() {
    alarmPane.PumpAll();
    std::vector<int32_t> events;
    for (const auto& p : alarmPane.Posted_())
      if (p.msg == vkmsg::UM_INSERT_ALARM) events.push_back(p.eventId);
    return events;
  }
};

// Fills a selection and shows it, with everything set before show(). The lambdas capture by value
// because the dialog calls them after this function has returned. `fit` decides by device identity
// alone and holds plain pointers, so the test must keep its devices alive.
void Prepare(CDlgSelDownloadDev& d, CVkDeviceList roots, std::set<const CVkDevice*> fit,
             const CVkDevicePtr& pair = nullptr, const FLASH_IMAGE_INFO& image = Image()) {
  d.SetImage(image, "/tmp/firmware.kbn");
  DownloadRowRules rules;
  rules.fits = [fit](const CVkDevicePtr& device, int, int) { return fit.count(device.get()) > 0; };
  // The test for a pair comes first so that, with no pair given, a null device does not compare
  // equal to the null pair.
  rules.hasRedundantControllers = [pair](const CVkDevicePtr& device) { return pair && device == pair; };
  d.SetRowRules(rules);
  d.SetRootDevices([roots] { return roots; });
  d.show();
}

// Finds a row by the text of its first column, since sorting by address makes the row differ from
// the order of creation. Gives the first match, or -1 when there is none.
int RowOf(CVkListCtrlEx* list, const QString& type) {
  for (int i = 0; i < list->GetItemCount(); ++i)
    if (list->GetItemText(i, 0) == type) return i;
  return -1;
}

// The names of the checked rows, sorted so that a comparison does not depend on the order in the
// list. Expected lists must be written in that order too: "Card U" comes before "[Active]
// Controller" because '[' sorts after the capital letters.
QStringList Checked(CVkListCtrlEx* list) {
  QStringList out;
  for (int i = 0; i < list->GetItemCount(); ++i)
    if (list->GetItemCheck(i, CDlgSelDownloadDev::kCheckColumn)) out << list->GetItemText(i, 0);
  out.sort();
  return out;
}

// Clicks the check box itself instead of setting the state, so the list's own mouse handling runs.
// The cell's rectangle is in viewport coordinates, hence the click on the viewport, 14 pixels in
// from the cell's left edge.
void ClickCheck(CVkListCtrlEx* list, int row) {
  QRect cell;
  QVERIFY(list->GetCellRect(row, CDlgSelDownloadDev::kCheckColumn, vkui::LVIR_BOUNDS, cell));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 14, cell.center().y()));
}

QStringList Headers(vkui::ListCtrl* list) {
  QStringList out;
  for (int i = 0; i < list->GetColumnCount(); ++i) out << list->headerItem()->text(i);
  return out;
}

}  // namespace

// Each test builds its own Rig before its dialogs, so that boxes, services and the main frame are
// in place when a dialog first needs them. Static settings such as timer intervals outlive a test
// and have to be put back, by init() or by the test itself.
class TestFirmwareDialogs : public QObject {
  Q_OBJECT

 private slots:
  // QtTest calls this before each test function. The interval is static, so without this a test
  // that shortens it to 50 or 20 would also shorten it for those that follow.
  void init() { CDlgDownloadFinish::SetTimerInterval(5000); }

  // Walks through the selection buttons with one device of each kind and a redundant pair, of
  // which no more than one member may be checked at a time.
  void selectionButtonsAndPairMembers() {
    Rig rig;
    auto up = Device("Card U", "2.9", "10.0.0.3");
    auto same = Device("Card R", "2.10", "10.0.0.10");
    auto back = Device("Card B", "2.11", "10.0.0.2");
    auto pair = std::make_shared<RecordingPair>();
    auto active = Device("Controller", "2.9", "10.0.0.21", pair);
    auto standby = Device("Controller", "2.9", "10.0.0.22", pair);
    CDlgSelDownloadDev d;
    // The fit set names the pair and not its members, yet both members get a row: three cards and
    // two members make the five rows checked below. The pair has no row of its own.
    Prepare(d, {up, same, back, pair}, {up.get(), same.get(), back.get(), pair.get()}, pair);
    CVkListCtrlEx* list = d.GetList();
    QCOMPARE(list->GetItemCount(), 5);
    QCOMPARE(d.findControl<QLabel>(CDlgSelDownloadDev::IDC_DATE)->text(), QString("03/15/2024 10:45"));
    QCOMPARE(d.findControl<QLabel>(CDlgSelDownloadDev::IDC_VERSION)->text(), QString("2.10"));
    QVERIFY(d.findControl<QRadioButton>(CDlgSelDownloadDev::IDC_MANUAL_SELECT)->isChecked());
    // Sorted by address, as numbers.
    QCOMPARE(list->GetItemText(0, 2), QString("10.0.0.2"));
    QCOMPARE(list->GetItemText(1, 2), QString("10.0.0.3"));
    QCOMPARE(list->GetItemText(2, 2), QString("10.0.0.10"));
    vktest::SaveShot(&d, "firmware_selection");

    QTest::mouseClick(d.findControl<QRadioButton>(CDlgSelDownloadDev::IDC_SELECT_UPGRADES), Qt::LeftButton);
    // The pair's members are both upgrades: only one of them stays checked.
    QCOMPARE(Checked(list), (QStringList{"Card U", "[Active] Controller"}));
    QTest::mouseClick(d.findControl<QRadioButton>(CDlgSelDownloadDev::IDC_SELECT_RELOADS), Qt::LeftButton);
    QCOMPARE(Checked(list), QStringList{"Card R"});
    QTest::mouseClick(d.findControl<QRadioButton>(CDlgSelDownloadDev::IDC_SELECT_BACKREV), Qt::LeftButton);
    QCOMPARE(Checked(list), QStringList{"Card B"});
    QTest::mouseClick(d.findControl<QRadioButton>(CDlgSelDownloadDev::IDC_SELECT_ALL), Qt::LeftButton);
    // Four of the five rows: "all" still leaves one member of the pair unchecked.
    QCOMPARE(Checked(list).size(), 4);
    QTest::mouseClick(d.findControl<QRadioButton>(CDlgSelDownloadDev::IDC_MANUAL_SELECT), Qt::LeftButton);
    QVERIFY(Checked(list).isEmpty());

    // Checking the standby member's row unchecks the active member's.
    QTest::mouseClick(d.findControl<QRadioButton>(CDlgSelDownloadDev::IDC_SELECT_UPGRADES), Qt::LeftButton);
    QCOMPARE(Checked(list), (QStringList{"Card U", "[Active] Controller"}));
    const int standbyRow = RowOf(list, "[Standby] Controller");
    QVERIFY(standbyRow >= 0);
    ClickCheck(list, standbyRow);
    VK_TRY_COMPARE(Checked(list), (QStringList{"Card U", "[Standby] Controller"}));
    // Manual selection clears all checks, so the next click shows the standby row being checked
    // with no active row to replace.
    QTest::mouseClick(d.findControl<QRadioButton>(CDlgSelDownloadDev::IDC_MANUAL_SELECT), Qt::LeftButton);
    ClickCheck(list, standbyRow);
    VK_TRY_COMPARE(Checked(list), QStringList{"[Standby] Controller"});
    QCOMPARE(d.GetRowDevice(RowOf(list, "[Standby] Controller")), CVkDevicePtr(standby));

    // Nothing checked: said, nothing downloaded.
    QTest::mouseClick(d.findControl<QRadioButton>(CDlgSelDownloadDev::IDC_MANUAL_SELECT), Qt::LeftButton);
    QTest::mouseClick(d.findControl<QPushButton>(CDlgSelDownloadDev::IDC_DOWNLOAD), Qt::LeftButton);
    QCOMPARE(rig.recorder.Boxes().back().text, QString("A device has not been selected."));
    // A run stops and restarts the pinging, so an empty list shows that no run was begun.
    QVERIFY(rig.services.pingCalls.empty());
  }

  // The finish dialog comes between two downloads and not after the last one, so three devices
  // give two dialogs. The second device fails, which must not keep the third from its turn.
  void threeDevicesShowTheFinishDialogTwice() {
    Rig rig;
    CDlgDownloadFinish::SetTimerInterval(50);
    auto a = Device("Card A", "2.9", "10.0.0.1");
    auto b = Device("Card B", "2.9", "10.0.0.2");
    auto c = Device("Card C", "2.9", "10.0.0.3");
    // Each finish dialog runs and closes itself with the box ticked.
    QStringList results;
    // One answer is queued for each expected dialog. They run later, inside the Download click,
    // and add to `results` by reference.
    for (int i = 0; i < 2; ++i)
      rig.recorder.AnswerModal([&results](QDialog& dialog) {
        auto& finish = dynamic_cast<CDlgDownloadFinish&>(dialog);
        results << finish.findControl<QLabel>(CDlgDownloadFinish::IDC_RESULT)->text();
        finish.show();
        // An unticked box returns before exec(), so a lost flag ends in a failed comparison and
        // not in a wait inside the modal loop. With the box ticked, the short interval lets exec()
        // return by itself.
        if (!finish.GetAutoNext()->isChecked()) return int(IDCANCEL);  // the workspace flag is shown
        if (results.size() == 1) vktest::SavePng(finish, "firmware_finish");
        return finish.exec();
      });
    CDlgSelDownloadDev d;
    Prepare(d, {a, b, c}, {a.get(), b.get(), c.get()});
    b->succeeds = false;
    QTest::mouseClick(d.findControl<QRadioButton>(CDlgSelDownloadDev::IDC_SELECT_ALL), Qt::LeftButton);
    QTest::mouseClick(d.findControl<QPushButton>(CDlgSelDownloadDev::IDC_DOWNLOAD), Qt::LeftButton);

    QCOMPARE(rig.recorder.Modals().size(), size_t(2));
    QCOMPARE(rig.recorder.Modals()[0].className, QString("VkSetting::CDlgDownloadFinish"));
    // Each dialog reports the device just handled, here Card A and then Card B. Card C's result
    // shows only in its recorded call and its event.
    QCOMPARE(results, (QStringList{"One device download finished.", "One device download failed."}));
    for (auto* dev : {a.get(), b.get(), c.get()}) QCOMPARE(dev->downloads.size(), size_t(1));
    QVERIFY(!a->downloads[0].last && !b->downloads[0].last && c->downloads[0].last);
    QCOMPARE(a->downloads[0].path, std::string("/tmp/firmware.kbn"));
    QCOMPARE(a->records.size(), size_t(1));
    QVERIFY(b->records.empty());
    // The pinging is stopped once before the first device and started once after the last, not
    // around each download.
    QCOMPARE(rig.services.pingCalls, (std::vector<std::string>{"stop", "start"}));
    // One event for each device, in order: the failed Card B gives 201002, the two that succeeded
    // 201003.
    QCOMPARE(rig.Events(), (std::vector<int32_t>{201003, 201002, 201003}));
    QVERIFY(Checked(d.GetList()).isEmpty());  // the list was built again
  }

  // Cancelling in the finish dialog comes after Card A is done, so its download stands and Card B
  // is never tried. The pinging has to be started again on this way out too.
  void cancelDownloadStopsTheRun() {
    Rig rig;
    auto a = Device("Card A", "2.9", "10.0.0.1");
    auto b = Device("Card B", "2.9", "10.0.0.2");
    rig.recorder.AnswerModal([](QDialog& dialog) {
      auto& finish = dynamic_cast<CDlgDownloadFinish&>(dialog);
      finish.show();
      QTest::mouseClick(finish.findControl<QPushButton>(CDlgDownloadFinish::IDC_CANCEL_DOWNLOAD), Qt::LeftButton);
      // No exec() is needed: mouseClick delivers the press and release before it returns, so the
      // dialog's result is already set.
      return finish.result();
    });
    CDlgSelDownloadDev d;
    Prepare(d, {a, b}, {a.get(), b.get()});
    QTest::mouseClick(d.findControl<QRadioButton>(CDlgSelDownloadDev::IDC_SELECT_ALL), Qt::LeftButton);
    QTest::mouseClick(d.findControl<QPushButton>(CDlgSelDownloadDev::IDC_DOWNLOAD), Qt::LeftButton);
    QCOMPARE(a->downloads.size(), size_t(1));
    QVERIFY(b->downloads.empty());
    // Card A's own result comes first, then 201001 for the cancelled run in place of a result for
    // Card B.
    QCOMPARE(rig.Events(), (std::vector<int32_t>{201003, 201001}));
    QCOMPARE(rig.services.pingCalls, (std::vector<std::string>{"stop", "start"}));
  }

  void finishDialogAsksOnEscapeAndKeepsTheWorkspaceFlag() {
    Rig rig;
    // Replaces the 1 that Rig has just stored, so that the box starts unticked.
    CVkWorkSpace::GetInstance()->SetDownloadNextWithoutAsking(0);
    CDlgDownloadFinish f("One device download finished.");
    f.show();
    QVERIFY(!f.GetAutoNext()->isChecked());
    // The answers are used in order: the first Escape gets No and leaves the dialog open, the
    // second gets Yes and ends it.
    rig.recorder.AnswerBoxes({IDNO, IDYES});
    QTest::keyClick(&f, Qt::Key_Escape);
    QCOMPARE(rig.recorder.Boxes().back().text, QString("Exit downloading process?"));
    QVERIFY(f.isVisible() && !f.cancelRequested);
    QTest::keyClick(&f, Qt::Key_Escape);
    QVERIFY(f.cancelRequested);
    QCOMPARE(f.result(), int(IDCANCEL));
    // Ticking the box stores it and goes on at once.
    CDlgDownloadFinish g("One device download finished.");
    g.show();
    QTest::mouseClick(g.GetAutoNext(), Qt::LeftButton);
    QCOMPARE(CVkWorkSpace::GetInstance()->GetDownloadNextWithoutAsking(), 1);
    QCOMPARE(g.result(), int(IDOK));
    // Going on and cancelling both close the dialog; this flag stays false when the user goes on.
    QVERIFY(!g.cancelRequested);
  }

  void melkoBoardsTakeTheirOwnBoardTypeForOneDownloadOnly() {
    Rig rig;
    rig.services.downloadSucceeds = true;
    CDlgDownloadFinish::SetTimerInterval(20);
    // Two boards need one finish dialog, between them. Rig has the box ticked, so exec() ends
    // after the short interval.
    rig.recorder.AnswerModal([](QDialog& dialog) { return dialog.exec(); });
    // A Saltor1500 chassis: board 7 has a parameter record (under 8) of type 57, board 9 none.
    auto chassis = std::make_shared<CVkSSSC>();
    sctest::UnitPair unit(13);
    chassis->AddChildDevice(unit.pair);
    chassis->SetActive(true);
    std::vector<std::shared_ptr<CVkSSSCSubBoard>> boards;
    // Both boards report type 56, the image's type. They differ in their keys, and so in whether a
    // parameter record is found for them.
    for (int key : {7, 9}) {
      auto board = std::make_shared<CVkSSSCSubBoard>();
      board->SetBoardKey(key);
      board->SetBoardType(56);
      board->SetActive(true);
      chassis->AddChildDevice(board);
      boards.push_back(board);
    }
    // Byte 1 repeats the key 8 under which the record is stored, and byte 5 carries the type 57
    // that the first download must use.
    p2_present_board_parameter_data params{};
    params.bytes[0] = 0;
    params.bytes[1] = 8;
    params.bytes[4] = 0;
    params.bytes[5] = 57;
    unit.pair->GetBoardParameterMap().SetData(8, &params);
    CDlgSelDownloadDev d;
    Prepare(d, {chassis}, {boards[0].get(), boards[1].get()}, nullptr, Image(56));
    // The controllers are not in the fit set, so the two boards are the only rows.
    QCOMPARE(d.GetList()->GetItemCount(), 2);
    QTest::mouseClick(d.findControl<QRadioButton>(CDlgSelDownloadDev::IDC_SELECT_ALL), Qt::LeftButton);
    QTest::mouseClick(d.findControl<QPushButton>(CDlgSelDownloadDev::IDC_DOWNLOAD), Qt::LeftButton);
    QCOMPARE(rig.services.downloads.size(), size_t(2));
    // The first board as its own type, the second (no record) as the image's.
    QCOMPARE(rig.services.boardTypes, (std::vector<uint32_t>{57, 56}));
    // The type 57 applied to the first download alone: had it stayed in the dialog's image, the
    // second board would have been sent 57 instead of 56.
    QCOMPARE(d.GetImage().boardType, 56u);
    QCOMPARE(rig.Events(), (std::vector<int32_t>{201003, 201003}));
    // The chassis's controller was asked for the first board's data again.
    bool asked = false;
    // Looks through all that the primary controller was sent, as other messages may stand around
    // the request. The length is checked before the fourth byte, which holds the board type, is
    // read.
    for (const auto& [type, payload] : unit.primary.protocol->sent)
      asked = asked || (type == SCMsg::RequestBoardData && payload.size() >= 4 && payload[3] == 57);
    QVERIFY(asked);
  }

  // Lets the request time out after 30 ms and follows the dialog to its end: a failure box, then a
  // close with the Cancel result.
  void progressDialogShowsTheFailureAndEndsWithCancel() {
    Rig rig;
    // A device without a connection: the request goes nowhere.
    FlashTransferTiming timing;
    timing.requestWait = std::chrono::milliseconds(30);
    CDlgDownloadKBNProgress::SetTiming(timing, 20);
    auto device = std::make_shared<sctest::UnitPair>(4);
    CDlgDownloadKBNProgress d(device->primary.controller, "/tmp/none.kbn", Image());
    rig.recorder.AnswerBoxes({IDOK});
    d.show();
    vktest::SavePng(d, "firmware_progress");
    QVERIFY(d.findControl<QPushButton>(CDlgDownloadKBNProgress::IDC_CANCEL)->isHidden());
    QTest::keyClick(&d, Qt::Key_Escape);
    // Both outcomes are allowed because the short wait may already have run out: either Escape
    // left the dialog open, or the failure has closed it with Cancel.
    QVERIFY(d.isVisible() || d.result() == IDCANCEL);
    VK_TRY_VERIFY(d.isHidden());
    QCOMPARE(d.result(), int(IDCANCEL));
    QVERIFY(
        rig.recorder.Boxes().back().text.startsWith("Failed downloading flash file. Error cause: Time out during "
                                                    "downloading flash file to \""));
    // The bar stands at its end after a failure as well, so its value does not tell whether the
    // transfer succeeded.
    QCOMPARE(d.GetProgressBar()->value(), 100);
    // The timing is static; default values are put back so that later dialogs do not inherit the
    // 30 ms wait.
    CDlgDownloadKBNProgress::SetTiming(FlashTransferTiming{});
  }

  // Both revert dialogs work on the same two recording devices, so the download counts run on from
  // the first block into the second.
  void revertDialogs() {
    Rig rig;
    vktest::TempDir dir;
    flashtest::ImageLayout layout;
    layout.body = flashtest::Body(64);
    const std::string path = (dir / "board.kbn").string();
    flashtest::WriteFile(path, flashtest::FileBytes(layout));
    auto active = Device("Board", "2.10", "10.0.0.1");
    auto standby = Device("Board", "2.10", "10.0.0.2");
    // The last field tells the member: 1 for the active one, 0 for the standby one. Against the
    // installed 2.10 the three records are older, the same and newer, one for each path through
    // the Revert button.
    DownloadStatusArray records = {
        {5, "2.9", path, "2024-03-01", 1}, {5, "2.10", path, "2024-03-02", 1}, {5, "2.11", path, "2024-03-03", 0}};
    {
      // An audio I/O board: no additional type.
      CDlgRevertDownload d;
      d.SetRecords(records);
      d.SetMembers(active, standby);
      d.SetShowAdditionalType(false);
      d.show();
      QCOMPARE(Headers(d.GetList()),
               (QStringList{"Status", "File Version", "Current Version", "KBN File Path", "Download Date"}));
      QCOMPARE(d.GetList()->GetItemCount(), 3);
      QCOMPARE(d.GetList()->GetItemText(2, 0), QString("Standby"));
      QCOMPARE(d.GetList()->GetItemText(2, 2), QString("2.10"));  // the active member's version
      QCOMPARE(d.GetList()->GetItemText(0, 3), QString::fromStdString(path));
      vktest::SaveShot(&d, "firmware_revert_download");

      QTest::mouseClick(d.findControl<QPushButton>(CDlgRevertDownload::IDC_REVERT), Qt::LeftButton);
      QCOMPARE(rig.recorder.Boxes().back().text, QString("A version to download has not been selected."));
      // Older record: asked, No stops.
      rig.recorder.AnswerBoxes({IDNO});
      d.GetList()->SetItemState(0, vkui::LVIS_SELECTED, vkui::LVIS_SELECTED);
      QTest::mouseClick(d.findControl<QPushButton>(CDlgRevertDownload::IDC_REVERT), Qt::LeftButton);
      QVERIFY(rig.recorder.Boxes().back().text.startsWith("The current file's version is more recent"));
      QVERIFY(active->downloads.empty());
      // Same version: the other question, Yes downloads to the active member.
      rig.recorder.AnswerBoxes({IDYES});
      // The old row is deselected first, so that exactly one row is selected when Revert is
      // clicked.
      d.GetList()->SetItemState(0, 0, vkui::LVIS_SELECTED);
      d.GetList()->SetItemState(1, vkui::LVIS_SELECTED, vkui::LVIS_SELECTED);
      QTest::mouseClick(d.findControl<QPushButton>(CDlgRevertDownload::IDC_REVERT), Qt::LeftButton);
      QVERIFY(rig.recorder.Boxes().back().text.startsWith("The selected file's version is the same"));
      QCOMPARE(active->downloads.size(), size_t(1));
      QVERIFY(active->downloads[0].last);
      QCOMPARE(active->records.size(), size_t(1));
      // A newer record on the standby row: no question, the standby member downloads.
      const size_t boxes = rig.recorder.Boxes().size();
      d.GetList()->SetItemState(1, 0, vkui::LVIS_SELECTED);
      d.GetList()->SetItemState(2, vkui::LVIS_SELECTED, vkui::LVIS_SELECTED);
      QTest::mouseClick(d.findControl<QPushButton>(CDlgRevertDownload::IDC_REVERT), Qt::LeftButton);
      QCOMPARE(rig.recorder.Boxes().size(), boxes);
      QCOMPARE(standby->downloads.size(), size_t(1));
      QCOMPARE(active->downloads.size(), size_t(1));
      // The dialog stays open after a download, which lets the user revert one member after the
      // other.
      QVERIFY(d.isVisible());
    }
    {
      CDlgRevertToLastUpdate d;
      // The first list is the active member's, the second the standby's, and the rows follow in
      // that order. That makes row 1 the standby record, without a member field in the records.
      d.SetRecords({{5, "2.9", path, "2024-03-01"}}, {{5, "2.11", path, "2024-03-03"}});
      d.SetMembers(active, standby);
      d.show();
      QCOMPARE(Headers(d.GetList()),
               (QStringList{"Date", "Status", "Additional Type", "KBN File", "Update Version", "Current Version"}));
      QCOMPARE(d.GetList()->GetItemText(1, 1), QString("Standby"));
      QCOMPARE(d.GetList()->GetItemText(1, 3), QString::fromStdString(path));
      vktest::SaveShot(&d, "firmware_revert_last_update");
      QTest::mouseClick(d.findControl<QPushButton>(CDlgRevertToLastUpdate::IDC_REVERT), Qt::LeftButton);
      QCOMPARE(rig.recorder.Boxes().back().text, QString("An item to download has not been selected."));
      d.GetList()->SetItemState(1, vkui::LVIS_SELECTED, vkui::LVIS_SELECTED);
      QTest::mouseClick(d.findControl<QPushButton>(CDlgRevertToLastUpdate::IDC_REVERT), Qt::LeftButton);
      // Two in all: one from the dialog above and one from this click.
      QCOMPARE(standby->downloads.size(), size_t(2));
      QCOMPARE(standby->records.size(), size_t(2));
      QTest::mouseClick(d.findControl<QPushButton>(CDlgRevertToLastUpdate::IDC_CANCEL), Qt::LeftButton);
      QCOMPARE(d.result(), int(IDCANCEL));
    }
  }
};

// The test class with Q_OBJECT is defined in this .cpp, so its moc output is included below;
// without it the class's meta-object would be undefined at link time.
VK_QTEST_MAIN(TestFirmwareDialogs)
#include "test_firmware_dialogs.moc"
