// "System Alarm Types" on the offscreen platform: one row per event of the
// catalogue, Apply and OK setting the types and saving SystemAlarm.xml,
// Cancel dropping what was not applied, an empty catalogue, and an event
// set to "No Alarm" while the alarm pane runs.
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>
#include <filesystem>
#include <string>
#include <vector>

#include "../../uiinterfaces/FakeUIInterface.h"
#include "AlarmDialogTestSupport.h"
#include "ScriptedUiServices.h"
#include "TestSupport.h"
#include "platform/Paths.h"
#include "vkdialog/ModalRecorder.h"
#include "vkdialog/ReportColumn.h"
#include "vkdialog/ReportControl.h"
#include "vorlign/alarms/VkAlarmLogDataManager.h"
#include "vorlign/alarms/VkSystemAlarmDataManager.h"
#include "vorlign/alarms/ui/DlgSysAlarmDefine.h"
#include "vorlign/alarms/ui/VkAlarmPane.h"
#include "vorlign/alarms/ui/VkSysAlarmRecord.h"
#include "vorlign/core/VkWorkSpace.h"
#include "QtTestMain.h"
#include "QtWait.h"

namespace fs = std::filesystem;
using alarmdialogtest::Card;
using alarmdialogtest::Cell;
using alarmdialogtest::IsolateFolders;
using VkAlarm::CDlgSysAlarmDefine;
using VkAlarm::CVkSysAlarmRecord;

namespace {

constexpr int kSysAlarmDeviceType = 7;  // the device type the fake UI interface serves

// Three events of the table and a code the table lacks.
const char* const kCatalogue =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<SystemAlarms>\n"
    "<Alarm ID=\"200001\" Name=\"IP conflict\" Type=\"1\" Scope=\"All\"/>\n"
    "<Alarm ID=\"200006\" Name=\"Description failed\" Type=\"2\" Scope=\"All\"/>\n"
    "<Alarm ID=\"999999\" Name=\"Not in the table\" Type=\"3\" Scope=\"Card\"/>\n"
    "<Alarm ID=\"400003\" Name=\"Power\" Type=\"2\" Scope=\"Frame\"/>\n"
    "</SystemAlarms>\n";

// The catalogue is one instance for the whole process, so what a test changes in it lasts until
// LoadCatalogue clears and reloads it.
VkAlarm::CVkSystemAlarmDataManager* Catalogue() { return VkAlarm::CVkSystemAlarmDataManager::GetInstance(); }

// Picks a type as the drop-down list would. The position in the list equals the type's number: 0
// No Alarm, 1 Minor, 2 Major, 3 Event; at() throws for a number outside the list. Only the row
// changes here, and the catalogue follows on Apply or OK.
void ChooseType(vkreport::ReportRecord* row, int type) {
  vkreport::ReportRecordItem* item = row->GetItem(CVkSysAlarmRecord::kType);
  item->OnConstraintChanged(item->EditOptions().Constraints().at(static_cast<size_t>(type)));
}

}  // namespace

// The tests compare three places that can differ: the dialog's rows, the catalogue in memory and
// the file on disk. Before each test init puts the same four events back in the last two.
class TestSysAlarmDefineDialog : public QObject {
  Q_OBJECT

 private:
  QString base_;
  fs::path file_;

  // Writes the file first, then empties the catalogue before loading, so that no event or changed
  // type of an earlier test is left in it.
  void LoadCatalogue(const std::string& text) {
    vktest::WriteAll(file_, text);
    Catalogue()->GetContainer().ClearAlarmData();
    QVERIFY(Catalogue()->LoadSysAlarmDefine());
  }
  std::string FileText() const { return vktest::ReadAll(file_); }

 private slots:
  void initTestCase() {
    base_ = IsolateFolders();
    file_ = fs::path(base_.toStdString()) / "SystemAlarm.xml";
    Catalogue()->SetFilePath(file_);
  }

  void init() { LoadCatalogue(kCatalogue); }

  void oneRowPerEventInCatalogueOrder() {
    vkui::ModalRecorder modal;
    CDlgSysAlarmDefine dialog(nullptr);
    QCOMPARE(dialog.windowTitle(), QString("System Alarm Types"));
    // The expected size goes through the dialog's own mapping, so 506 by 302 is not taken as a
    // plain pixel size.
    QCOMPARE(dialog.size(), dialog.MapDialogSize(QSize(506, 302)));
    QVERIFY(!dialog.windowIcon().isNull());
    // 1 and 2 are the values of IDOK and IDCANCEL; 1034 is the command the other tests fire for
    // Apply.
    const std::pair<int, const char*> buttons[] = {{1, "OK"}, {2, "Cancel"}, {1034, "Apply"}};
    for (const auto& [id, text] : buttons) QCOMPARE(dialog.findControl<QPushButton>(id)->text(), QString(text));
    vkreport::ReportControl* report = dialog.GetReportControl();
    // QCOMPARE wants the same type on both sides, hence the cast to QWidget*.
    QCOMPARE(dialog.findControl(154), static_cast<QWidget*>(report));
    QVERIFY(!report->IsAutoColumnSizing());
    QCOMPARE(report->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    const std::pair<const char*, int> columns[] = {{"ID", 60}, {"Name", 200}, {"Type", 60}, {"Message", 450}};
    QCOMPARE(report->GetColumnCount(), 4);
    for (int i = 0; i < 4; ++i) {
      QCOMPARE(report->GetColumn(i)->GetCaption(), QString(columns[i].first));
      QCOMPARE(report->GetColumn(i)->GetWidth(), columns[i].second);
      QVERIFY(report->GetColumn(i)->IsSortable());
      QCOMPARE(report->GetColumn(i)->GetHeaderAlignment(), Qt::Alignment(Qt::AlignCenter));
    }
    QCOMPARE(report->GetRecordCount(), 4);
    struct Row {
      const char* id;
      const char* name;
      const char* type;
      // Whether the Message column has text. The code 999999 is not in the table, so its row stays
      // without a message but is still listed.
      bool described;
    };
    // The rows follow the file and are not sorted by ID: 999999 stands before 400003. Types 1, 2
    // and 3 of the file show as Minor, Major and Event.
    const Row rows[] = {{"200001", "IP conflict", "Minor", true},
                        {"200006", "Description failed", "Major", true},
                        {"999999", "Not in the table", "Event", false},
                        {"400003", "Power", "Major", true}};
    for (int i = 0; i < 4; ++i) {
      vkreport::ReportRecord* row = report->GetRecord(i);
      QCOMPARE(Cell(row, 0), QString(rows[i].id));
      QCOMPARE(Cell(row, 1), QString(rows[i].name));
      QCOMPARE(Cell(row, 2), QString(rows[i].type));
      QCOMPARE(!Cell(row, 3).isEmpty(), rows[i].described);
    }
    QCOMPARE(Cell(report->GetRecord(0), 3), QString::fromStdString(Catalogue()->GetAlarmDescription(200001)));
    QStringList choices;
    // Item 2 is the Type column. The order of the choices matters as well as their texts, since
    // ChooseType uses the type's number as the position.
    for (const auto& c : report->GetRecord(0)->GetItem(2)->EditOptions().Constraints()) choices << c.caption;
    QCOMPARE(choices, QStringList({"No Alarm", "Minor", "Major", "Event"}));
    QVERIFY(report->GetRecord(0)->GetItem(2)->EditOptions().constraintEdit);
    dialog.show();
    QVERIFY(vktest::WaitForWindowExposed(&dialog));
    vktest::SavePng(dialog, "sys_alarm_define_dialog");
  }

  void applyWritesAndCancelDropsTheRest() {
    const std::string before = FileText();
    vkui::ModalRecorder modal;
    {
      CDlgSysAlarmDefine dialog(nullptr);
      // Record 1 is 200006, which the file gives as type 2 (Major). The choice of 0 lives only in
      // the row, so Cancel must leave both the catalogue and the file as they were.
      ChooseType(dialog.GetReportControl()->GetRecord(1), 0);
      dialog.FireCommand(IDCANCEL);
      QCOMPARE(dialog.result(), IDCANCEL);
    }
    QCOMPARE(Catalogue()->GetAlarmType(200006), 2);
    QCOMPARE(FileText(), before);

    {
      CDlgSysAlarmDefine dialog(nullptr);
      ChooseType(dialog.GetReportControl()->GetRecord(1), 0);
      // Apply sets the catalogue and writes the file while the dialog stays open, so a further
      // change and a Cancel can follow in the same dialog.
      dialog.FireCommand(1034);
      QCOMPARE(Catalogue()->GetAlarmType(200006), 0);
      QVERIFY(FileText().find("ID=\"200006\" Name=\"Description failed\" Type=\"0\" Scope=\"All\"") !=
              std::string::npos);
      // Taken after Apply, so the comparison below shows two things at once: Cancel neither takes
      // back the applied type of 200006 nor writes the later choice for 200001.
      const std::string applied = FileText();
      ChooseType(dialog.GetReportControl()->GetRecord(0), 3);
      dialog.FireCommand(IDCANCEL);
      QCOMPARE(Catalogue()->GetAlarmType(200006), 0);
      QCOMPARE(Catalogue()->GetAlarmType(200001), 1);
      QCOMPARE(FileText(), applied);
    }

    // A new dialog fills its rows from the catalogue, so the type applied before shows up here as
    // "No Alarm".
    CDlgSysAlarmDefine dialog(nullptr);
    QCOMPARE(Cell(dialog.GetReportControl()->GetRecord(1), 2), QString("No Alarm"));
    ChooseType(dialog.GetReportControl()->GetRecord(3), 3);
    dialog.FireCommand(IDOK);
    QCOMPARE(dialog.result(), IDOK);
    QCOMPARE(Catalogue()->GetAlarmType(400003), 3);
    QVERIFY(FileText().find("ID=\"400003\" Name=\"Power\" Type=\"3\"") != std::string::npos);
    // None of the saves above may have raised a message box.
    QVERIFY(modal.Boxes().empty());
  }

  void typedTextIsNotApplied() {
    vkui::ModalRecorder modal;
    CDlgSysAlarmDefine dialog(nullptr);
    vkreport::ReportRecord* row = dialog.GetReportControl()->GetRecord(0);
    // The edit is sent straight to the items of the three columns other than Type. Apply must
    // still write the ID and name the catalogue had.
    for (int column : {CVkSysAlarmRecord::kId, CVkSysAlarmRecord::kName, CVkSysAlarmRecord::kMessage})
      row->GetItem(column)->OnEditChanged("typed");
    dialog.FireCommand(1034);
    const VkAlarm::CVkSystemAlarmData* first = Catalogue()->GetContainer().GetAlarmDataFromIndex(0);
    QCOMPARE(first->GetAlarmNumber(), 200001);
    QCOMPARE(first->GetAlarmName(), std::string("IP conflict"));
    QCOMPARE(first->GetAlarmType(), 1);
    QVERIFY(FileText().find("typed") == std::string::npos);
    QVERIFY(FileText().find("ID=\"200001\" Name=\"IP conflict\" Type=\"1\"") != std::string::npos);
  }

  // An empty catalogue (nothing could be read, nothing shipped) shows no
  // rows, and Apply never writes it over the file: a box names the file and
  // why, and the file stays as it was.
  void anEmptyCatalogueIsNeverWrittenOverTheFile() {
    const std::string before = FileText();
    // Only the memory is emptied; the file still holds the four events, so an overwrite would show
    // as a difference from before.
    Catalogue()->GetContainer().ClearAlarmData();
    vktest::ScriptedUiServices ui;
    vktest::ScopedUiServices shown(ui);
    vkui::ModalRecorder modal;
    CDlgSysAlarmDefine dialog(nullptr);
    QCOMPARE(dialog.GetReportControl()->GetRecordCount(), 0);
    dialog.FireCommand(1034);
    QCOMPARE(FileText(), before);
    // Comparing the whole list also proves that exactly one box came up.
    QCOMPARE(ui.BoxTexts(), std::vector<std::string>{"The system alarm file " + file_.string() +
                                                     " could not be saved (there are no event types to save).\nThe "
                                                     "event types chosen here count until Vorlign closes."});
  }

  // A damaged SystemAlarm.xml at start: kept aside, and the run takes the
  // shipped types, so the events still reach the pane and the alarm log; the
  // dialog lists them, and Apply writes them (with the change) where the
  // damaged file was, whose copy stays.
  void aDamagedCatalogueStillRecordsEventsAndItsEditorSavesTheShippedTypes() {
    // The cut falls inside the second event, after Name="Descriptio, so the XML ends in an open
    // tag and cannot be parsed.
    const std::string damaged = std::string(kCatalogue).substr(0, 150);
    vktest::WriteAll(file_, damaged);
    Catalogue()->GetContainer().ClearAlarmData();
    // The shipped file is a fallback for this one load. The path is cleared right after it, so
    // that the loads of other tests do not get it.
    Catalogue()->SetShippedFilePath(platform::ProgramFolder() / "SystemAlarm.xml");
    vktest::ScriptedUiServices ui;
    vktest::ScopedUiServices shown(ui);
    // The result is false because the user's file failed, even though the shipped types are now in
    // the catalogue, as the count below shows.
    QVERIFY(!Catalogue()->LoadSysAlarmDefine());
    Catalogue()->SetShippedFilePath({});
    QCOMPARE(ui.Boxes().size(), size_t(1));
    fs::path copy;
    // rfind with position 0 matches only at the start of the name, so this finds the copy whatever
    // follows the prefix.
    for (const auto& e : fs::directory_iterator(file_.parent_path()))
      if (e.path().filename().string().rfind("SystemAlarm.xml.damaged-", 0) == 0) copy = e.path();
    QVERIFY(!copy.empty());
    QCOMPARE(vktest::ReadAll(copy), damaged);
    const int32_t shipped = Catalogue()->GetContainer().GetAlarmDataCount();
    QVERIFY(shipped > 100);
    // Type 0 would keep the event from the pane, and the row and log checks below depend on it
    // getting there.
    QVERIFY(Catalogue()->GetAlarmType(200006) != 0);

    std::vector<CVkDeviceUIInterfaceManager::UIInterfaceRow> rows;
    rows.push_back(
        {kSysAlarmDeviceType, [] { return std::unique_ptr<CVkDeviceUIInterface>(new vktest::FakeUIInterface); }});
    CVkDeviceUIInterfaceManager manager(rows);
    // Declared after the manager it refers to, so it is destroyed before it.
    vktest::ScopedManager scope(manager);
    CVkWorkSpace::GetInstance()->SetAlarmFilter(0);
    VkAlarm::CVkAlarmPane::Hooks hooks;
    const fs::path logPath = fs::path(base_.toStdString()) / "DamagedCatalogueAlarmLog.log";
    hooks.alarmLogPath = logPath;
    VkAlarm::CVkAlarmPane pane(nullptr, std::move(hooks));
    QCOMPARE(pane.OnCreate(), 0);
    // This call raises event 200006, which must give one row in the pane and one entry in the log
    // file.
    pane.LoadBDXFileFailed(vktest::MakeDevice("{DEV}", kSysAlarmDeviceType));
    QCOMPARE(pane.GetReportControl()->GetRowCount(), 1);
    QVERIFY(vktest::ReadAll(logPath).find("|200006|") != std::string::npos);
    pane.Close();

    vkui::ModalRecorder modal;
    CDlgSysAlarmDefine dialog(nullptr);
    QCOMPARE(dialog.GetReportControl()->GetRecordCount(), shipped);
    ChooseType(dialog.GetReportControl()->GetRecord(0), 0);
    dialog.FireCommand(1034);
    // Still the single box from the load: saving the shipped types raised none.
    QCOMPARE(ui.Boxes().size(), size_t(1));
    const std::string written = FileText();
    QVERIFY(written.find("<Alarm ID=\"100001\"") != std::string::npos);
    QVERIFY(written.find("Type=\"0\"") != std::string::npos);
    QCOMPARE(vktest::ReadAll(copy), damaged);
    // Removed so that the damaged copy does not stay in the folder the other tests share.
    fs::remove(copy);
  }

  void noAlarmStopsLaterEventsAtThePane() {
    std::vector<CVkDeviceUIInterfaceManager::UIInterfaceRow> rows;
    rows.push_back(
        {kSysAlarmDeviceType, [] { return std::unique_ptr<CVkDeviceUIInterface>(new vktest::FakeUIInterface); }});
    CVkDeviceUIInterfaceManager manager(rows);
    vktest::ScopedManager scope(manager);
    CVkWorkSpace::GetInstance()->SetAlarmFilter(0);
    VkAlarm::CVkAlarmPane::Hooks hooks;
    const fs::path logPath = fs::path(base_.toStdString()) / "AlarmLog.log";
    hooks.alarmLogPath = logPath;
    VkAlarm::CVkAlarmPane pane(nullptr, std::move(hooks));
    QCOMPARE(pane.OnCreate(), 0);
    auto device = vktest::MakeDevice("{DEV}", kSysAlarmDeviceType);
    // The list of stored alarms belongs to the process and may already hold entries of earlier
    // tests, so the check below counts from this size.
    const size_t stored = VkAlarm::CVkAlarmLogDataManager::GetInstance()->GetAlarmLogList().size();

    pane.LoadBDXFileFailed(device);
    QCOMPARE(pane.GetReportControl()->GetRowCount(), 1);
    vkui::ModalRecorder modal;
    {
      CDlgSysAlarmDefine dialog(nullptr);
      ChooseType(dialog.GetReportControl()->GetRecord(1), 0);  // 200006
      dialog.FireCommand(IDOK);
    }
    // The same call as before the dialog, on the same pane: only the type in the catalogue has
    // changed, and it takes effect without creating the pane anew.
    pane.LoadBDXFileFailed(device);
    QCOMPARE(pane.GetReportControl()->GetRowCount(), 1);  // the first stays, no second
    QCOMPARE(VkAlarm::CVkAlarmLogDataManager::GetInstance()->GetAlarmLogList().size(), stored + 1);
    const std::string log = vktest::ReadAll(logPath);
    QVERIFY(log.find("|200006|") != std::string::npos);
    // The first and the last match are at the same place, so the log holds the event exactly once.
    QCOMPARE(log.find("|200006|"), log.rfind("|200006|"));
    pane.Close();
  }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// here, after the class.
VK_QTEST_MAIN(TestSysAlarmDefineDialog)
#include "test_sys_alarm_define_dialog.moc"
