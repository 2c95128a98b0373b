// "Alarm Configure" on the offscreen platform: the frames and cards it lists,
// the parameter rows a card gets when it is first opened, the stored
// definitions they show, the check of missing messages, what OK and Apply
// store and save, and Apply while another thread judges a card's reports.
#include <QPushButton>
#include <QtTest>
#include <atomic>
#include <filesystem>
#include <thread>

#include "../../uiinterfaces/FakeUIInterface.h"
#include "AlarmDialogTestSupport.h"
#include "TestSupport.h"
#include "vkdialog/MessageRecordItemCombo.h"
#include "vkdialog/ModalRecorder.h"
#include "vkdialog/ReportColumn.h"
#include "vkdialog/ReportControl.h"
#include "vorlign/alarms/VkAlarmDataManager.h"
#include "vorlign/alarms/VkBDXAlarmData.h"
#include "vorlign/alarms/ui/DlgAlarmDefine.h"
#include "vorlign/alarms/ui/VkAlarmBDXRecord.h"
#include "vorlign/alarms/ui/VkAlarmFieldRecord.h"
#include "vorlign/alarms/ui/VkAlarmRootRecord.h"
#include "vorlign/bdx/VkBDXControlContent.h"
#include "vorlign/bdx/VkBDXSwitcheContent.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/uiinterfaces/VkDeviceUIInterfaceManager.h"
#include "vorlign/uiinterfaces/VkSlotUIInterface.h"
#include "QtTestMain.h"
#include "QtWait.h"

namespace fs = std::filesystem;
using alarmdialogtest::AddFrame;
using alarmdialogtest::Card;
using alarmdialogtest::CardOf;
using alarmdialogtest::Cell;
using alarmdialogtest::IsolateFolders;
using VkAlarm::CDlgAlarmDefine;
using VkAlarm::CVkAlarmConfigureRecord;
using VkAlarm::CVkAlarmFieldRecord;
using VkAlarm::CVkAlarmRootRecord;

namespace {

// A card's description: a text, one numeric code in three contents, a
// switch, a numeric with one decimal, and a local and an empty code.
std::shared_ptr<VkBDXData::CVkBDXPane> CardDescription() {
  // The contents are mixed on purpose: B001 comes three times with other codes between, so the
  // dialog has to merge contents that are not neighbours and still keep the order in which codes
  // first appear.
  auto pane = std::make_shared<VkBDXData::CVkBDXPane>("SDI-IN");
  auto text = [&pane](const char* code, const char* label) {
    auto c = std::make_unique<VkBDXData::CVkBDXContent>();
    c->SetWenName(code);
    c->SetLabel(label);
    pane->AddContent(std::move(c));
  };
  auto number = [&pane](const char* code, const char* label, const char* format) {
    auto c = std::make_unique<VkBDXData::CVkBDXControlContent>();
    c->SetWenName(code);
    c->SetLabel(label);
    c->SetFormat(format);
    pane->AddContent(std::move(c));
  };
  text("A001", "Card name");
  number("B001", "Temp A", "%.3lf");
  text("LOCAL.ALIAS", "Alias");
  number("B001", "Temp B", "%.3lf");
  auto mode = std::make_unique<VkBDXData::CVkBDXSwitcheContent>();
  mode->SetWenName("3001");
  mode->SetLabel("Mode");
  // The first item matters: it is what a row shows when the stored value matches none of the
  // items.
  mode->AddSwitchItem("0", "Off");
  mode->AddSwitchItem("1", "On");
  mode->AddSwitchItem("2", "Auto");
  pane->AddContent(std::move(mode));
  number("B001", "Temp C", "%.3lf");
  text("", "Nothing");
  number("5001", "Gain", "%.1lf");
  return pane;
}

// Stored definitions of card 1 and card 3 of frame A.
const char* const kStored =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Alarm>\n<Frame ID=\"{FRAME-A}\">\n"
    "<Board ID=\"{FRAME-A}_1\">\n"
    "<AlarmDefine WenName=\"B001\" Type=\"2\" Operator=\"GreaterOrEqual\" Value=\"12.5\" Message=\"Too hot\"/>\n"
    "<AlarmDefine WenName=\"3001\" Type=\"3\" Operator=\"Equal\" Value=\"7\" Message=\"Mode changed\"/>\n"
    "<AlarmDefine WenName=\"A001\" Type=\"1\" Operator=\"Bogus\" Value=\"x\" Message=\"Named\"/>\n"
    "</Board>\n<Board ID=\"{FRAME-A}_3\">\n"
    "<AlarmDefine WenName=\"B001\" Type=\"1\" Operator=\"Less\" Value=\"2\" Message=\"Cold\"/>\n"
    "</Board>\n</Frame>\n</Alarm>\n";

// One set of definitions serves the whole process, so whatever a test loads or applies stays until
// ClearData.
VkAlarm::CVkAlarmDataManager* Definitions() { return VkAlarm::CVkAlarmDataManager::GetInstance(); }

// Kinds met in these tests: 0 a frame, 1 a card, 2 a parameter, 3 the BDX group, 4 a BDX alarm. A
// null row or one of another class gives -1, so a comparison fails instead of crashing.
int32_t KindOf(vkreport::ReportRecord* row) {
  auto* r = dynamic_cast<CVkAlarmConfigureRecord*>(row);
  return r ? r->GetRecordType() : -1;
}

// The parameter row of a code under a slot row.
CVkAlarmFieldRecord* RowOfCode(vkreport::ReportRecord* slotRow, const char* code) {
  // A null card row skips the loop and gives null. Children that are no parameter rows, such as
  // the group row, fail the cast and are passed over.
  for (int i = 0; slotRow && i < slotRow->GetChildCount(); ++i) {
    auto* row = dynamic_cast<CVkAlarmFieldRecord*>(slotRow->GetChild(i));
    if (row && row->GetPara() == code) return row;
  }
  return nullptr;
}

// Picks a choice of a drop-down cell as the kit does when the user picks it.
void Choose(vkreport::ReportRecord* row, int column, int position) {
  // A failing QVERIFY leaves only this helper, not the test that called it. The position counts
  // from 0 in the list the cell offers: for a numeric condition 0 is the empty choice and 4 is
  // "<".
  vkreport::ReportRecordItem* item = row->GetItem(column);
  QVERIFY(item != nullptr);
  const auto& choices = item->EditOptions().Constraints();
  QVERIFY(position < static_cast<int>(choices.size()));
  item->OnConstraintChanged(choices[static_cast<size_t>(position)]);
}

// The definition stored for a card and code; null when none.
const VkAlarm::CVkAlarmData* Stored(const std::string& frame, const std::string& card, const std::string& code) {
  // Goes down from frame to card to code and stops at the first level that is missing, so null can
  // mean any of the three.
  VkAlarm::CVkFrameAlarm* f = Definitions()->GetFrameAlarm(frame);
  VkAlarm::CVkBoardAlarm* b = f ? f->GetBoardAlarm(card) : nullptr;
  return b ? b->GetAlarmData(code) : nullptr;
}

}  // namespace

// Each test runs between init and cleanup, which give it a registry of its own, no definitions and
// no file. A typical test adds frames, stores the fixture and only then builds the dialog, because
// the rows are made from what exists at that moment. Q_OBJECT in a .cpp file is why the .moc file
// is included at the end.
class TestAlarmDefineDialog : public QObject {
  Q_OBJECT

 private:
  QString base_;
  fs::path file_;
  std::unique_ptr<vktest::RegistryScope> registry_;
  std::shared_ptr<CVkFrame> frameA_;

  // Frame A: cards 1 and 3 online, 2 offline; its slots are not ready.
  void AddFrameA() {
    frameA_ = AddFrame("{FRAME-A}", "10.4.0.1", {{1, "SDI-IN"}, {2, "SDI-IN", false}, {3, "SDI-IN"}}, 3);
    // Each card gets its own description object, so a test can take one card's away without
    // touching the others.
    for (int n : {1, 2, 3}) CardOf(frameA_, n)->pane = CardDescription();
    CardOf(frameA_, 1)->SetAlias("In 1");
    CardOf(frameA_, 3)->SetAlias("In 3");
  }
  void StoreFixture() {
    // File first, then an empty memory, then the load: afterwards the definitions in memory are
    // those of the file and nothing left from before.
    vktest::WriteAll(file_, kStored);
    Definitions()->ClearData();
    QVERIFY(Definitions()->LoadAlarmDefine());
  }
  std::string FileText() const { return vktest::ReadAll(file_); }

  // The slot rows of the first frame row.
  static vkreport::ReportRecord* SlotRow(CDlgAlarmDefine& dialog, int frame, int slot) {
    vkreport::ReportRecord* frameRow = dialog.GetReportControl()->GetRecord(frame);
    return frameRow ? frameRow->GetChild(slot) : nullptr;
  }
  // Opens a row with the keyboard, as the user would.
  static void KeyOn(CDlgAlarmDefine& dialog, vkreport::ReportRecord* row, Qt::Key key) {
    vkreport::ReportControl* report = dialog.GetReportControl();
    // The key goes to the focused record, so the row has to have the focus before the click is
    // sent.
    report->SetFocusedRecord(row);
    report->setFocus();
    QTest::keyClick(report, key);
  }

 private slots:
  void initTestCase() {
    // Comes before the first use of the workspace and the definitions, because it decides where
    // their files lie.
    base_ = IsolateFolders();
    file_ = fs::path(base_.toStdString()) / "AlarmDefine.xml";
    Definitions()->SetFilePath(file_);
    CVkWorkSpace::GetInstance()->SetSortTreeType(0);  // frames shown by address
  }

  void init() {
    registry_ = std::make_unique<vktest::RegistryScope>();
    Definitions()->ClearData();
    // Removing a file that is not there is no error, so this also works for the first test.
    fs::remove(file_);
  }

  void cleanup() {
    frameA_.reset();
    registry_.reset();
    // The definitions outlive the test object's frames and would otherwise show up in the next
    // test.
    Definitions()->ClearData();
  }

  void listsOnlineFramesAndTheirOnlineCards() {
    AddFrameA();
    // Slots ready: only the controller's card (the second child) is listed.
    auto frameB = AddFrame("{FRAME-B}", "10.4.0.2", {{3, "SDI-IN"}, {21, "HFC-600"}, {5, "", false}}, 21);
    // The empty last card is what makes the slots ready, and with ready slots only the card in the
    // controller's slot is offered.
    QVERIFY(frameB->IsSlotsReady());
    auto deleted = AddFrame("{FRAME-C}", "10.4.0.3", {{1, "SDI-IN"}}, 1);
    CVkDBHarnwell::GetInstance()->DeleteDevice(deleted);
    AddFrame("{FRAME-D}", "10.4.0.4", {{1, "SDI-IN"}}, 1, false);
    // Together with the deleted frame and the one whose connection is down, this device, which is
    // no frame, must leave no row: of five devices only A and B are listed.
    CVkDBHarnwell::GetInstance()->AppendDevice(vktest::MakeDevice("{OTHER}", 7));

    vkui::ModalRecorder modal;
    CDlgAlarmDefine dialog(nullptr);
    QCOMPARE(dialog.windowTitle(), QString("Alarm Configure"));
    // 473 by 281 are dialog units, so they are mapped to pixels before the comparison.
    QCOMPARE(dialog.size(), dialog.MapDialogSize(QSize(473, 281)));
    QVERIFY(!dialog.windowIcon().isNull());
    const std::pair<int, const char*> buttons[] = {{1, "OK"}, {2, "Cancel"}, {1034, "Apply"}};
    for (const auto& [id, text] : buttons) QCOMPARE(dialog.findControl<QPushButton>(id)->text(), QString(text));
    vkreport::ReportControl* report = dialog.GetReportControl();
    QCOMPARE(dialog.findControl(154), static_cast<QWidget*>(report));
    // QRect::bottom() is the last row inside the rectangle, hence the 1. The list ends 40 pixels
    // above the dialog's lower edge.
    QCOMPARE(report->geometry().bottom() + 1, dialog.height() - 40);
    const std::pair<const char*, int> columns[] = {{"Device", 100},   {"ParaName", 80}, {"Para", 50},
                                                   {"Condition", 40}, {"Value", 50},    {"Type", 50},
                                                   {"Message", 150}};
    QCOMPARE(report->GetColumnCount(), 7);
    for (int i = 0; i < 7; ++i) {
      vkreport::ReportColumn* column = report->GetColumn(i);
      QCOMPARE(column->GetCaption(), QString(columns[i].first));
      QCOMPARE(column->GetWidth(), columns[i].second);
      QVERIFY(!column->IsSortable());
      QCOMPARE(column->GetHeaderAlignment(), Qt::Alignment(Qt::AlignCenter));
    }

    QCOMPARE(report->GetRecordCount(), 2);
    vkreport::ReportRecord* a = report->GetRecord(0);
    vkreport::ReportRecord* b = report->GetRecord(1);
    QCOMPARE(KindOf(a), 0);
    QVERIFY(a->IsExpanded());
    QCOMPARE(static_cast<CVkAlarmRootRecord*>(a)->GetDevice(), CVkDevicePtr(frameA_));
    QCOMPARE(Cell(a, 0), QString("10.4.0.1"));
    QCOMPARE(a->GetChildCount(), 2);  // cards 1 and 3
    for (int i = 0; i < 2; ++i) {
      auto* slot = static_cast<CVkAlarmRootRecord*>(a->GetChild(i));
      QCOMPARE(slot->GetRecordType(), 1);
      QVERIFY(!slot->IsLoaded());
      QCOMPARE(slot->GetDevice(), CVkDevicePtr(CardOf(frameA_, i == 0 ? 1 : 3)));
      QCOMPARE(Cell(slot, 0), QString::fromStdString(CVkDeviceUIInterfaceManager::GetInstance()
                                                         ->For(slot->GetDevice())
                                                         .Call(&CVkDeviceUIInterface::GetDeviceShowName)));
      // The single empty child gives the closed card a branch to open. The real rows replace it on
      // first opening, so a card nobody looks at costs no description.
      QCOMPARE(slot->GetChildCount(), 1);  // the placeholder
      QCOMPARE(Cell(slot->GetChild(0), 0), QString());
    }
    QCOMPARE(b->GetChildCount(), 1);
    QCOMPARE(static_cast<CVkAlarmRootRecord*>(b->GetChild(0))->GetDevice(), CVkDevicePtr(frameB->GetSlot(21)));
    // Two frame rows, two cards of A and one of B. The placeholders lie under closed cards and do
    // not count.
    QCOMPARE(report->GetRowCount(), 2 + 2 + 1);  // frames open, cards closed
  }

  void openingACardBuildsItsRowsOnce() {
    AddFrameA();
    // Declared before the dialog, so it is destroyed after it: the card holds only a plain pointer
    // to it.
    VkAlarm::CVkBoardBDXAlarm bdx("SDI-IN");
    auto definition = std::make_unique<VkAlarm::CVkBDXAlarmData>("B001");
    definition->SetOperator("Greater");
    bdx.AppendAlarmData(std::move(definition));
    CardOf(frameA_, 1)->bdxAlarm = &bdx;
    StoreFixture();
    vkui::ModalRecorder modal;
    CDlgAlarmDefine dialog(nullptr);
    dialog.show();
    QVERIFY(vktest::WaitForWindowExposed(&dialog));
    auto* slot = static_cast<CVkAlarmRootRecord*>(SlotRow(dialog, 0, 0));
    // The count is taken after the dialog is built, so only requests caused by opening the card
    // are measured.
    const int before = CardOf(frameA_, 1)->paneCalls;

    KeyOn(dialog, slot, Qt::Key_Right);
    QVERIFY(slot->IsExpanded());
    QVERIFY(slot->IsLoaded());
    QCOMPARE(CardOf(frameA_, 1)->paneCalls - before, 1);
    // The group row, then A001, B001, 3001, 5001: local and empty codes get none.
    QCOMPARE(slot->GetChildCount(), 5);
    QCOMPARE(KindOf(slot->GetChild(0)), 3);
    QCOMPARE(Cell(slot->GetChild(0), 0), QString("BDX Alarm"));
    // The group row appears because the card has BDX alarms, even though no rows are listed under
    // it here.
    QCOMPARE(slot->GetChild(0)->GetChildCount(), 0);
    QStringList codes;
    for (int i = 1; i < slot->GetChildCount(); ++i) {
      QCOMPARE(KindOf(slot->GetChild(i)), 2);
      codes << Cell(slot->GetChild(i), 2);
    }
    QCOMPARE(codes, QStringList({"A001", "B001", "3001", "5001"}));
    // One frame, the open card, its five rows and the closed card 3: eight.
    QCOMPARE(dialog.GetReportControl()->GetRowCount(), 1 + 1 + 5 + 1);
    dialog.resize(dialog.size());
    vktest::SavePng(dialog, "alarm_define_dialog");

    KeyOn(dialog, slot, Qt::Key_Left);
    QVERIFY(!slot->IsExpanded());
    KeyOn(dialog, slot, Qt::Key_Right);
    QVERIFY(slot->IsExpanded());
    // Reopening adds no rows and asks for no description, as the next line shows: once the card is
    // marked as loaded, its rows are kept.
    QCOMPARE(slot->GetChildCount(), 5);
    QCOMPARE(CardOf(frameA_, 1)->paneCalls - before, 1);

    // A card without a description loses its placeholder and stays not loaded.
    CardOf(frameA_, 3)->pane.reset();
    auto* other = static_cast<CVkAlarmRootRecord*>(SlotRow(dialog, 0, 1));
    // This one is opened by a click on its branch sign.
    vkreport::ReportControl* report = dialog.GetReportControl();
    // The cell of the first column begins right of the branch sign, so half an indentation to the
    // left of its edge hits the middle of the sign.
    const QRect cell = report->visualRect(report->IndexOf(other, 0));
    QTest::mouseClick(report->viewport(), Qt::LeftButton, {},
                      QPoint(cell.left() - report->indentation() / 2, cell.center().y()));
    QVERIFY(other->IsExpanded());
    QCOMPARE(other->GetChildCount(), 0);
    QVERIFY(!other->IsLoaded());
    QVERIFY(modal.Boxes().empty());
  }

  // Qt Test finds this table by its name, the test's own name with _data added, and runs the test
  // once for each row.
  void rowsShowTheStoredDefinitions_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("choices");
    // The stored 12.5 appears as 12.500 because the content's own format, %.3lf, is applied for
    // display. The three labels of the code are joined in the order of the description.
    QTest::newRow("a code in three contents, >=, %.3lf")
        << "B001"
        << "Temp A,Temp B,Temp C"
        << ">="
        << "12.500"
        << "Major"
        << "Too hot" << QStringList({"", "==", "!=", ">", "<", ">=", "<="});
    // The stored 7 is none of the items 0, 1 and 2, so the first item, Off, is shown. Type 3 is
    // not among the choices either, and its cell stays blank.
    QTest::newRow("switch value of no item, type 3") << "3001"
                                                     << "Mode"
                                                     << "=="
                                                     << "Off"
                                                     << ""
                                                     << "Mode changed" << QStringList({"", "==", "!="});
    // A text's value is shown as stored, here x. A keyword that is not known gives the empty
    // condition, the same as no condition at all.
    QTest::newRow("unknown keyword") << "A001"
                                     << "Card name"
                                     << ""
                                     << "x"
                                     << "Minor"
                                     << "Named" << QStringList({"", "==", "!="});
    // The defaults of a row without a definition: no condition, zero in the content's format, and
    // Minor. A numeric code offers the four order comparisons too; text and switch offer only
    // equal and not equal.
    QTest::newRow("no definition") << "5001"
                                   << "Gain"
                                   << ""
                                   << "0.0"
                                   << "Minor"
                                   << "" << QStringList({"", "==", "!=", ">", "<", ">=", "<="});
  }

  void rowsShowTheStoredDefinitions() {
    QFETCH(QString, code);
    AddFrameA();
    StoreFixture();
    vkui::ModalRecorder modal;
    CDlgAlarmDefine dialog(nullptr);
    vkreport::ReportRecord* slot = SlotRow(dialog, 0, 0);
    dialog.OnReportRowExpandChanged(slot);  // still closed: nothing
    QCOMPARE(slot->GetChildCount(), 1);
    KeyOn(dialog, slot, Qt::Key_Right);
    QCOMPARE(KindOf(slot->GetChild(0)), 2);  // no BDX alarms: no group row
    // The temporary from toUtf8 lives until the end of the whole expression, so the pointer is
    // valid for the length of the call.
    CVkAlarmFieldRecord* row = RowOfCode(slot, code.toUtf8().constData());
    QVERIFY(row != nullptr);
    // QTEST compares with the column of that name in the current data row.
    QTEST(Cell(row, 1), "name");
    QTEST(Cell(row, 3), "condition");
    QTEST(Cell(row, 4), "value");
    QTEST(Cell(row, 5), "type");
    QTEST(Cell(row, 6), "message");
    QStringList choices;
    for (const auto& c : row->GetItem(3)->EditOptions().Constraints()) choices << c.caption;
    QTEST(choices, "choices");
    // Device, name and code identify the row and cannot be edited; editing starts at the
    // condition.
    QCOMPARE(row->GetItem(0)->IsEditable() || row->GetItem(1)->IsEditable() || row->GetItem(2)->IsEditable(), false);
    QVERIFY(row->GetItem(3)->EditOptions().constraintEdit);
    QVERIFY(row->GetItem(5)->EditOptions().constraintEdit);
  }

  void applyStoresWhatTheRowsShow() {
    AddFrameA();
    StoreFixture();
    vkui::ModalRecorder modal;
    CDlgAlarmDefine dialog(nullptr);
    KeyOn(dialog, SlotRow(dialog, 0, 0), Qt::Key_Right);
    // No cell was touched, yet Apply stores every row of the opened card as it is shown, so the
    // values are rewritten in their displayed form.
    dialog.FireCommand(1034);
    QVERIFY(modal.Boxes().empty());
    const std::string card = "{FRAME-A}_1";
    const VkAlarm::CVkAlarmData* hot = Stored("{FRAME-A}", card, "B001");
    QVERIFY(hot != nullptr);
    QCOMPARE(hot->GetOperator(), std::string("GreaterOrEqual"));
    // Stored as 12.5 in the fixture, now 12.500: the text in the cell is what is kept.
    QCOMPARE(hot->GetValue(), std::string("12.500"));
    QCOMPARE(hot->GetType(), 2);
    const VkAlarm::CVkAlarmData* mode = Stored("{FRAME-A}", card, "3001");
    QVERIFY(mode != nullptr);
    // The 7 from the fixture is gone: the row showed Off, so the value of that item is stored.
    QCOMPARE(mode->GetValue(), std::string("0"));  // the first item's value
    // The type cell was blank, but the 3 survives, since only a choice made in the cell changes
    // it.
    QCOMPARE(mode->GetType(), 3);
    QVERIFY(Stored("{FRAME-A}", card, "A001") == nullptr);  // its keyword was unknown
    QVERIFY(Stored("{FRAME-A}", card, "5001") == nullptr);  // no condition, no definition
    const std::string text = FileText();
    QVERIFY(text.find("WenName=\"B001\" Type=\"2\" Operator=\"GreaterOrEqual\" Value=\"12.500\" "
                      "Message=\"Too hot\"") != std::string::npos);
    QVERIFY(text.find("WenName=\"3001\" Type=\"3\" Operator=\"Equal\" Value=\"0\"") != std::string::npos);
    // The definition with the unknown keyword leaves the file as well, because its row showed no
    // condition.
    QVERIFY(text.find("Bogus") == std::string::npos);
    // Card 3 was never opened: its definition stays as it was.
    QVERIFY(text.find("<Board ID=\"{FRAME-A}_3\">") != std::string::npos);
    QVERIFY(text.find("WenName=\"B001\" Type=\"1\" Operator=\"Less\" Value=\"2\" Message=\"Cold\"") !=
            std::string::npos);
  }

  void editsAreStoredAndTheEmptyConditionRemoves() {
    AddFrameA();
    StoreFixture();
    vkui::ModalRecorder modal;
    CDlgAlarmDefine dialog(nullptr);
    vkreport::ReportRecord* slot = SlotRow(dialog, 0, 0);
    KeyOn(dialog, slot, Qt::Key_Right);
    // Position 0 is the empty condition, which takes the definition away instead of storing one
    // without an operator.
    Choose(RowOfCode(slot, "B001"), CVkAlarmFieldRecord::kCondition, 0);
    CVkAlarmFieldRecord* gain = RowOfCode(slot, "5001");
    Choose(gain, CVkAlarmFieldRecord::kCondition, 4);  // "<"
    gain->GetItem(CVkAlarmFieldRecord::kValue)->OnEditChanged(" -3.25 dB");
    Choose(gain, CVkAlarmFieldRecord::kType, 1);  // "Major"
    gain->GetItem(CVkAlarmFieldRecord::kMessage)->OnEditChanged("Low gain");
    CVkAlarmFieldRecord* name = RowOfCode(slot, "A001");
    Choose(name, CVkAlarmFieldRecord::kCondition, 2);  // "!="
    name->GetItem(CVkAlarmFieldRecord::kValue)->OnEditChanged("Spare");
    CVkAlarmFieldRecord* mode = RowOfCode(slot, "3001");
    // This drop-down lists the switch items, so position 2 is Auto and its value "2" is what gets
    // stored, not its label.
    Choose(mode, CVkAlarmFieldRecord::kValue, 2);  // "Auto"
    dialog.FireCommand(IDOK);
    QCOMPARE(dialog.result(), IDOK);
    const std::string card = "{FRAME-A}_1";
    QVERIFY(Stored("{FRAME-A}", card, "B001") == nullptr);
    const VkAlarm::CVkAlarmData* low = Stored("{FRAME-A}", card, "5001");
    QVERIFY(low != nullptr);
    QCOMPARE(low->GetOperator(), std::string("Less"));
    // The input " -3.25 dB" is read as the number -3.25, without the space and the unit. One
    // decimal then gives -3.2 and not -3.3: -3.25 is exact in binary, and a tie goes to the even
    // digit.
    QCOMPARE(low->GetValue(), std::string("-3.2"));  // as "%.1lf" shows it
    QCOMPARE(low->GetType(), 2);
    QCOMPARE(low->GetMessage(), std::string("Low gain"));
    const VkAlarm::CVkAlarmData* spare = Stored("{FRAME-A}", card, "A001");
    QVERIFY(spare != nullptr);
    QCOMPARE(spare->GetOperator(), std::string("NoEqual"));
    QCOMPARE(spare->GetValue(), std::string("Spare"));
    // The type was never touched in this row, so it keeps the Minor of the stored definition.
    QCOMPARE(spare->GetType(), 1);
    QCOMPARE(Stored("{FRAME-A}", card, "3001")->GetValue(), std::string("2"));
    const std::string text = FileText();
    QVERIFY(text.find("Too hot") == std::string::npos);
    QVERIFY(text.find("WenName=\"5001\" Type=\"2\" Operator=\"Less\" Value=\"-3.2\" Message=\"Low gain\"") !=
            std::string::npos);
    // Card 3 was not opened in this dialog, so saving carries its definition over unchanged.
    QVERIFY(text.find("Message=\"Cold\"") != std::string::npos);
  }

  void aConditionWithoutMessageStopsOk() {
    AddFrameA();
    StoreFixture();
    const std::string before = FileText();
    vkui::ModalRecorder modal;
    CDlgAlarmDefine dialog(nullptr);
    dialog.show();
    QVERIFY(vktest::WaitForWindowExposed(&dialog));
    vkreport::ReportRecord* frameRow = dialog.GetReportControl()->GetRecord(0);
    vkreport::ReportRecord* slot = SlotRow(dialog, 0, 1);  // card 3
    KeyOn(dialog, slot, Qt::Key_Right);
    CVkAlarmFieldRecord* name = RowOfCode(slot, "A001");
    // Card 3 has a stored definition only for B001, so A001 has no message, and the condition
    // chosen here makes one necessary.
    Choose(name, CVkAlarmFieldRecord::kCondition, 1);
    KeyOn(dialog, slot, Qt::Key_Left);
    KeyOn(dialog, frameRow, Qt::Key_Left);
    QVERIFY(!frameRow->IsExpanded());
    // Card and frame are closed and the focus is moved away, so the check has to open both again
    // and bring the focus to the row by itself.
    dialog.GetReportControl()->SetFocusedRecord(frameRow);

    for (int command : {IDOK, 1034}) {
      // The recorder is emptied for each command, so one box per command is what the count proves.
      modal.Clear();
      dialog.FireCommand(command);
      QCOMPARE(modal.Boxes().size(), size_t(1));
      QCOMPARE(modal.Boxes()[0].text, QString("The message field is empty."));
      QCOMPARE(modal.Boxes()[0].type, unsigned(MB_OK));
      // The first command shows that the closed rows are opened; for the second they are still
      // open from before.
      QVERIFY(frameRow->IsExpanded());
      QVERIFY(slot->IsExpanded());
      QCOMPARE(dialog.GetReportControl()->GetFocusedRecord(), static_cast<vkreport::ReportRecord*>(name));
      QVERIFY(dialog.isVisible());
      // The messages are checked before anything is stored, so one missing message keeps the whole
      // dialog from saving, and neither file nor memory changes.
      QCOMPARE(FileText(), before);
      QCOMPARE(Stored("{FRAME-A}", "{FRAME-A}_3", "A001"), nullptr);
    }
    vktest::SavePng(dialog, "alarm_define_dialog_message_missing");
  }

  void withoutOnlineFramesOkStillSaves() {
    AddFrame("{FRAME-D}", "10.4.0.4", {{1, "SDI-IN"}}, 1, false);
    StoreFixture();
    // The definitions are already in memory, so a file that exists after OK must have been written
    // by it.
    fs::remove(file_);
    vkui::ModalRecorder modal;
    CDlgAlarmDefine dialog(nullptr);
    QCOMPARE(dialog.GetReportControl()->GetRecordCount(), 0);
    dialog.FireCommand(IDOK);
    QCOMPARE(dialog.result(), IDOK);
    const std::string text = FileText();
    // Here the unknown keyword is saved again, unlike after Apply on an opened card: without a row
    // for it nothing decides about the definition, and it is written as it was loaded.
    QVERIFY(text.find("Operator=\"Bogus\"") != std::string::npos);
    QVERIFY(text.find("Message=\"Cold\"") != std::string::npos);
  }

  void cancelStoresNothing() {
    AddFrameA();
    StoreFixture();
    const std::string before = FileText();
    vkui::ModalRecorder modal;
    CDlgAlarmDefine dialog(nullptr);
    vkreport::ReportRecord* slot = SlotRow(dialog, 0, 0);
    KeyOn(dialog, slot, Qt::Key_Right);
    // The same edit that removes the definition under OK; here it has to end with the dialog.
    Choose(RowOfCode(slot, "B001"), CVkAlarmFieldRecord::kCondition, 0);
    dialog.FireCommand(IDCANCEL);
    QCOMPARE(dialog.result(), IDCANCEL);
    QCOMPARE(FileText(), before);
    // The memory is checked besides the file, since an edit stored but not saved would still
    // change how reports are judged.
    QVERIFY(Stored("{FRAME-A}", "{FRAME-A}_1", "B001") != nullptr);
  }

  void bdxAlarmRowShowsItsDefinitionReadOnly() {
    VkAlarm::CVkBDXAlarmData definition("B001");
    definition.SetOperator("LessOrEqual");
    // The list and the definition are handed over by address, so both are declared outside the
    // loop and outlive every row built in it.
    const VkAlarm::AlarmTypeChoices types = {{"0", "None"}, {"2", "Major"}, {"1", "Minor"}};
    struct Case {
      const char* typeText;
      const char* shown;
      const char* chosen;
    };
    // "7" is not in the list, so the row falls back to the first choice: it shows None and gives
    // back "0".
    for (Case c : {Case{"1", "Minor", "1"}, Case{"7", "None", "0"}}) {
      VkAlarm::CVkAlarmBDXRecord row("Temp A", "B001", "Too cold", "4.5", &definition, &types, c.typeText);
      QCOMPARE(row.GetRecordType(), 4);
      QCOMPARE(Cell(&row, CVkAlarmFieldRecord::kCondition), QString("<="));
      QCOMPARE(Cell(&row, CVkAlarmFieldRecord::kValue), QString("4.5"));
      QCOMPARE(Cell(&row, CVkAlarmFieldRecord::kType), QString(c.shown));
      QCOMPARE(row.GetAlarmType(), std::string(c.chosen));
      // The row shows the sign <= but gives back the keyword of the definition.
      QCOMPARE(row.GetCondition(), std::string("LessOrEqual"));
      for (int column : {CVkAlarmFieldRecord::kCondition, CVkAlarmFieldRecord::kValue, CVkAlarmFieldRecord::kMessage})
        QVERIFY(!row.GetItem(column)->IsEditable());
      QVERIFY(row.GetItem(CVkAlarmFieldRecord::kType)->IsEditable());
    }
  }

  void applyWhileACardJudgesReports() {
    AddFrameA();
    StoreFixture();
    vkui::ModalRecorder modal;
    CDlgAlarmDefine dialog(nullptr);
    // The card has to be opened first: without rows Apply would have nothing to store for it, and
    // the two threads would not meet on its definitions.
    KeyOn(dialog, SlotRow(dialog, 0, 0), Qt::Key_Right);
    std::shared_ptr<Card> card = CardOf(frameA_, 1);
    // The same interface object through which a card's reports are judged, so the second thread
    // takes the real path to the stored definitions.
    CVkDeviceUIInterface* cards = CVkDeviceUIInterfaceManager::GetInstance()->ForType(2).Get();
    QVERIFY(cards != nullptr);
    std::atomic<bool> stop{false};
    std::atomic<int> judged{0};
    std::thread reports([&] {
      // 99 meets the stored condition, at least 12.5, so every report finds a definition that
      // applies while Apply stores it anew.
      VK_PARA_PAIR report{"B001", "99"};
      while (!stop) {
        cards->AlarmRefreshUIHandle(card, &report);
        ++judged;
      }
    });
    // Fifty saves run against the reports, then the loop below waits until at least fifty reports
    // were judged, in case the thread started late. No check that could return early stands before
    // the join: destroying a std::thread that was not joined ends the process.
    for (int i = 0; i < 50; ++i) dialog.FireCommand(1034);
    while (judged < 50) std::this_thread::yield();
    stop = true;
    reports.join();
    QVERIFY(Stored("{FRAME-A}", "{FRAME-A}_1", "B001") != nullptr);
  }
};

VK_QTEST_MAIN(TestAlarmDefineDialog)
#include "test_alarm_define_dialog.moc"
