// The crosspoint scratchpad under a subclass that reads the take list
// during each message as the host does: the generated lists, Inc and Dec,
// the parameter check, the scratch cells, the context menu, the take lists
// and the scratchpad files through the file dialog seam.
#include <QCheckBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include "TellanTestSupport.h"
#include "TestPictures.h"
#include "platform/Paths.h"
#include "tellan/DlgFrameControllerSwitch.h"
#include "tellan/ScratchRecord.h"
#include "tellan/XTPReportRecordItemScratch.h"
#include "vkdialog/ModalRecorder.h"
#include "vkdialog/ReportControl.h"
#include "vkshared/FcDialogMessages.h"
#include "QtTestMain.h"

using VkControl::CDlgFrameControllerSwitch;
using VkControl::CScratchRecord;

namespace fc_switch_dialog {

using List = std::vector<FcTakeSwitchData>;

// One message from the dialog together with the switch list the dialog offered while that message
// was being handled. Equality covers both parts, so a right list sent under the wrong message
// still fails a comparison.
struct Take {
  uint32_t msg = 0;
  List list;
  bool operator==(const Take& o) const { return msg == o.msg && list == o.list; }
};

// Stands in for the host: the base class raises a message, OnMessage asks it for the list that
// belongs to that message, and the pair lands in takes for the test to compare. The helpers work
// on controls by id and on rows by position, so tests go through the dialog's own widgets.
class SwitchDialog : public CDlgFrameControllerSwitch {
 public:
  SwitchDialog(bool fixed, bool sync2Column) {
    // Both flags are set in the constructor, so they are in place before Pad calls InitMatrixPara.
    m_bFixedInputRange = fixed;
    m_bShowSync2Column = sync2Column;
  }
  // Detaching here happens while takes and this class's OnMessage still exist. Once this
  // destructor has finished, virtual calls no longer reach the override.
  ~SwitchDialog() override { DetachHandle(); }

  std::vector<Take> takes;

  void Enable(bool enable) { EnableControl(enable); }
  // The lookup result is used without a null check, so the id must belong to a line edit.
  void Set(int id, const QString& text) { findControl<QLineEdit>(id)->setText(text); }
  QString Text(int id) const { return findControl<QLineEdit>(id)->text(); }
  void Tick(int id, bool on) { findControl<QCheckBox>(id)->setChecked(on); }
  // Goes through QAbstractButton::click(), which does nothing on a disabled button, so a disabled
  // control leaves takes unchanged.
  void Click(int id) {
    if (!isVisible()) show();
    findControl<QAbstractButton>(id)->click();
  }
  // The index is the row's position, not its output number: in a range from 17, row 1 is output
  // 18. The cast gives null for a record of another type, and callers use the result unchecked.
  CScratchRecord* Row(int index) { return dynamic_cast<CScratchRecord*>(GetReport()->GetRecord(index)); }
  // Clears first, so each call replaces the earlier selection instead of adding to it.
  void Select(std::initializer_list<int> rows) {
    GetReport()->ClearSelection();
    for (int r : rows) GetReport()->SelectRecord(GetReport()->GetRecord(r), true);
  }
  // Gives one value per row in row order, so a single comparison also proves that the other rows
  // were left alone.
  QList<int> Scratches() {
    QList<int> s;
    for (int i = 0; i < GetReport()->GetRecordCount(); ++i) s << Row(i)->GetScratch();
    return s;
  }
  // Right click on a selected row's cell, the menu answered with the command.
  void Menu(vkui::ModalRecorder& modal, int row, int command) {
    if (!isVisible()) show();
    // The answer has to be queued before the click, because the menu opens and is answered while
    // the click is being handled.
    modal.AnswerMenus({command});
    vkreport::ReportControl* r = GetReport();
    QTest::mouseClick(r->viewport(), Qt::RightButton, {}, r->GetCellRect(r->GetRecord(row), 0).center());
  }

 protected:
  // The list must be read inside the handler, as the host does, not after the click returns.
  // Messages outside the four cases are recorded with an empty list, so an unexpected message
  // shows up as an extra take.
  platform::LRESULT OnMessage(platform::Message& m) override {
    Take t{m.msg, {}};
    switch (m.msg) {
      case vkmsg::WM_FCDLG_ALL_CALL:
        GetCallAllSwitchData(t.list);
        break;
      case vkmsg::WM_FCDLG_DIAGONAL:
        GetDiangonalSwitchData(t.list);
        break;
      case vkmsg::WM_FCDLG_TAKE_ALL:
        GetTakeAllSwitchData(t.list);
        break;
      case vkmsg::WM_FCDLG_TAKE_SELECTED:
        GetTakeSelSwitchData(t.list);
        break;
      default:
        break;
    }
    takes.push_back(t);
    return 0;
  }
};

// A scratchpad of the range with one row per output, statuses given.
struct Pad {
  SwitchDialog d;
  Pad(bool fixed, uint16_t firstIn, uint16_t lastIn, uint16_t firstOut, uint16_t lastOut, bool sync2Column = true,
      std::vector<uint16_t> statuses = {})
      : d(fixed, sync2Column) {
    // The range is set before any row is added, so the rows come into a dialog that already knows
    // its limits.
    d.InitMatrixPara(firstIn, lastIn, firstOut, lastOut);
    // The counter is an int on purpose: a 16-bit counter could never exceed a last output of
    // 65535, and the loop would not end.
    for (int o = firstOut; o <= lastOut; ++o) {
      const size_t i = static_cast<size_t>(o - firstOut);
      // Statuses go by row position, and rows past the end of the list get 0. With outputs from 1
      // and statuses {3, 0xFFFF, 12, 0}, output 2 gets 0xFFFF.
      d.AddRecord(static_cast<uint16_t>(o), i < statuses.size() ? statuses[i] : 0);
    }
  }
};

// Builds an expected list. A single input is repeated for every output, as All Call does, while
// several inputs are paired off one by one, as Diagonal does. Outputs({3, 4}, {2}, 1) gives {3, 2,
// 1} and {4, 2, 1}.
List Outputs(std::initializer_list<int> outputs, std::initializer_list<int> inputs, uint8_t sync2 = 0) {
  List l;
  auto in = inputs.begin();
  for (int o : outputs) {
    l.push_back({static_cast<uint16_t>(o), static_cast<uint16_t>(*in), sync2});
    // With more than one input there must be at least as many inputs as outputs, or the iterator
    // is read past its end.
    if (inputs.size() > 1) ++in;
  }
  return l;
}

// The file is opened without text translation, so the \r\n pairs survive for Body and for the
// exact comparisons. A file that cannot be opened reads as an empty string.
QString ReadAll(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromLatin1(f.readAll());
}

// The file without its header line.
QString Body(const QString& text) { return text.mid(text.indexOf("\r\n") + 2); }

// One setup of the range fields with the lists both generating buttons must produce from it. The
// start and block values are strings because they are typed into line edits.
struct GeneratedCase {
  const char* name;
  bool fixed, sync2Column;
  uint16_t firstIn, lastIn, firstOut, lastOut;
  const char *inputStart, *outputStart, *block;
  bool wrap, sync2;
  List allCall, diagonal;
};

// In the first case a block of 10 from output 10 covers 10 to 16, seven outputs, and the other
// three start again at 1. In a range from 17 the outputs return to 17, not 1. For Diagonal the
// wrap flag decides what follows input 16: with it the list goes on at 1, without it the list ends
// after seven pairs. In the case of outputs 17 to 20, ten entries from 19 pass through the range
// more than twice, so outputs repeat.
const GeneratedCase kGenerated[] = {
    {"outputs past the last go on from 1", false, true, 1, 64, 1, 16, "5", "10", "10", true, false,
     Outputs({10, 11, 12, 13, 14, 15, 16, 1, 2, 3}, {5}),
     Outputs({10, 11, 12, 13, 14, 15, 16, 1, 2, 3}, {5, 6, 7, 8, 9, 10, 11, 12, 13, 14})},
    {"diagonal stops at the last input without wrap", true, true, 1, 16, 1, 16, "10", "1", "10", false, false,
     Outputs({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {10}), Outputs({1, 2, 3, 4, 5, 6, 7}, {10, 11, 12, 13, 14, 15, 16})},
    {"diagonal wraps to the first input", true, true, 1, 16, 1, 16, "10", "1", "10", true, false,
     Outputs({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {10}),
     Outputs({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {10, 11, 12, 13, 14, 15, 16, 1, 2, 3})},
    {"block size 0", true, true, 1, 16, 1, 16, "3", "1", "0", true, false, {}, {}},
    {"step size plays no part", true, true, 1, 16, 1, 4, "2", "3", "2", true, true, Outputs({3, 4}, {2}, 1),
     Outputs({3, 4}, {2, 3}, 1)},
    {"sync2 hidden with its column", false, false, 1, 16, 1, 4, "2", "3", "2", true, false, Outputs({3, 4}, {2}),
     Outputs({3, 4}, {2, 3})},
    {"outputs 17..32 wrap to 17", false, true, 1, 64, 17, 32, "1", "30", "6", true, false,
     Outputs({30, 31, 32, 17, 18, 19}, {1}), Outputs({30, 31, 32, 17, 18, 19}, {1, 2, 3, 4, 5, 6})},
    {"a block above the range's count stays inside", false, true, 1, 64, 17, 20, "7", "19", "10", true, false,
     Outputs({19, 20, 17, 18, 19, 20, 17, 18, 19, 20}, {7}),
     Outputs({19, 20, 17, 18, 19, 20, 17, 18, 19, 20}, {7, 8, 9, 10, 11, 12, 13, 14, 15, 16})},
};

// One press of an Inc or Dec button. The value in after is expected twice: as the new Input Start
// text and as the input in the list that is sent.
struct StepCase {
  bool fixed;
  uint16_t firstIn, lastIn;
  const char *start, *step;
  int button;
  uint32_t msg;
  uint16_t after;
};

// In the fixed range 1 to 16, Dec from 3 by 5 gives -2, and adding 16 makes 14; Inc from 16 by 1
// goes to 1. Without a fixed range the last input given plays no part: 100 less 30 is 70 even
// though that input is 16, and the ends are 1 and 65535, with 0 skipped in both directions.
const StepCase kSteps[] = {
    {false, 1, 16, "65535", "1", 6180, vkmsg::WM_FCDLG_ALL_CALL, 1},
    {false, 1, 16, "1", "1", 6182, vkmsg::WM_FCDLG_ALL_CALL, 65535},
    {false, 1, 16, "100", "30", 6182, vkmsg::WM_FCDLG_ALL_CALL, 70},
    {true, 1, 16, "1", "1", 6185, vkmsg::WM_FCDLG_DIAGONAL, 16},
    {true, 1, 16, "16", "1", 6183, vkmsg::WM_FCDLG_DIAGONAL, 1},
    {true, 1, 16, "10", "3", 6180, vkmsg::WM_FCDLG_ALL_CALL, 13},
    {true, 1, 16, "3", "5", 6185, vkmsg::WM_FCDLG_DIAGONAL, 14},
    // A first input above 1: Dec below it goes to the last input, Inc past
    // the last goes on at 1, which is not checked again.
    {true, 5, 16, "5", "1", 6182, vkmsg::WM_FCDLG_ALL_CALL, 16},
    {true, 5, 16, "16", "1", 6180, vkmsg::WM_FCDLG_ALL_CALL, 1},
};

// Field texts that must be refused, with the exact message and the id of the field that must
// receive the focus.
struct CheckCase {
  const char *inputStart, *outputStart, *block, *step;
  const char* message;
  int focus;
};

// These expect the range 1 to 16 for both inputs and outputs. The last two rows fix part of the
// order of checks: Input Start is reported ahead of everything else, and Block Size ahead of Step
// Size.
const CheckCase kChecks[] = {
    {"0", "1", "4", "1", "Input Start is less than 1", 6176},
    {"17", "1", "4", "1", "Input Start is bigger than the max input: 16", 6176},
    {"1", "17", "4", "1", "Output Start is bigger than the max output: 16", 6178},
    {"1", "0", "4", "1", "Output Start is less than the min output: 1", 6178},
    {"1", "1", "17", "1", "Block Size is bigger than the max output: 16", 6177},
    {"1", "1", "4", "17", "Step Size is bigger than the max input: 16", 6179},
    // The first failure only.
    {"0", "0", "17", "17", "Input Start is less than 1", 6176},
    {"1", "1", "17", "17", "Block Size is bigger than the max output: 16", 6177},
};

}  // namespace fc_switch_dialog

using namespace fc_switch_dialog;

// Each slot builds its own Pad, so no state passes between tests. The ids recur throughout: 6176
// is Input Start, 6177 Block Size, 6178 Output Start and 6179 Step Size. All Call sends with 6181,
// after Inc with 6180 and after Dec with 6182; for Diagonal the same three are 6184, 6183 and
// 6185. Where a click can open a box, menu or file dialog, a ModalRecorder is created beforehand
// to answer and record it.
class FcSwitchDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // Static, because the folder is removed when the object is destroyed, and the environment
    // variable set here must name an existing folder for the rest of the run.
    static QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
  }

  void initMatrixParaFillsTheFields() {
    // The last input and last output differ, so a mix-up of the two sets of fields would be
    // noticed.
    Pad p(true, 1, 16, 1, 12);
    QCOMPARE(p.d.Text(6172), QString("1"));
    QCOMPARE(p.d.Text(6174), QString("16"));
    QCOMPARE(p.d.Text(6173), QString("1"));
    QCOMPARE(p.d.Text(6175), QString("12"));
    QCOMPARE(p.d.Text(6176), QString("1"));
    QCOMPARE(p.d.Text(6178), QString("1"));
    QCOMPARE(p.d.Text(6177), QString("12"));
    QCOMPARE(p.d.Text(6179), QString("1"));
    QVERIFY(p.d.findControl<QCheckBox>(6187)->isChecked());
    QCOMPARE(p.d.GetReport()->GetColumnCount(), 4);
    QCOMPARE(p.d.GetReport()->GetRecordCount(), 12);
    // isVisible() is true only once the parent window is shown, so the dialog has to be shown
    // before the visibility checks.
    p.d.show();
    QVERIFY(p.d.findControl(6186)->isVisible());
    QVERIFY(p.d.findControl(6188)->isHidden());
    QVERIFY(p.d.findControl(6189)->isHidden());
    // Without the Sync2 column "Use Synch2" is hidden too.
    Pad hidden(false, 1, 16, 1, 4, false);
    hidden.d.show();
    QCOMPARE(hidden.d.GetReport()->GetColumnCount(), 3);
    QVERIFY(hidden.d.findControl(6186)->isHidden());
  }

  void generatedListsFollowTheRangeFields() {
    for (const GeneratedCase& c : kGenerated) {
      Pad p(c.fixed, c.firstIn, c.lastIn, c.firstOut, c.lastOut, c.sync2Column);
      p.d.Set(6176, c.inputStart);
      p.d.Set(6178, c.outputStart);
      p.d.Set(6177, c.block);
      // A step of 7 would change the lists if either button used it. It also stays below the
      // maximum input of 16 in the fixed cases, so the parameter check passes.
      p.d.Set(6179, "7");
      p.d.Tick(6187, c.wrap);
      if (c.sync2Column) p.d.Tick(6186, c.sync2);
      vkui::ModalRecorder boxes;
      p.d.Click(6181);
      p.d.Click(6184);
      QVERIFY2(boxes.Boxes().empty(), c.name);
      // Comparing the whole vector also checks the order and that nothing more was sent. A block
      // size of 0 still gives two messages, both with empty lists.
      QVERIFY2((p.d.takes ==
                std::vector<Take>{{vkmsg::WM_FCDLG_ALL_CALL, c.allCall}, {vkmsg::WM_FCDLG_DIAGONAL, c.diagonal}}),
               c.name);
    }
  }

  void incAndDecStepInputStartBeforeSending() {
    for (const StepCase& c : kSteps) {
      Pad p(c.fixed, c.firstIn, c.lastIn, 1, 4);
      p.d.Set(6176, c.start);
      p.d.Set(6179, c.step);
      // With a block of one, All Call and Diagonal produce the same single pair, so one expected
      // list serves both kinds of button.
      p.d.Set(6177, "1");
      vkui::ModalRecorder boxes;
      p.d.Click(c.button);
      const QString tag = QString("%1 %2 %3").arg(c.start, c.step).arg(c.button);
      QVERIFY2(boxes.Boxes().empty(), qPrintable(tag));
      QVERIFY2(p.d.Text(6176) == QString::number(c.after), qPrintable(tag + " -> " + p.d.Text(6176)));
      QCOMPARE(p.d.takes.size(), size_t(1));
      QCOMPARE(p.d.takes[0].msg, c.msg);
      QCOMPARE(p.d.takes[0].list, Outputs({1}, {c.after}));
    }
  }

  void aFailedCheckSaysWhyMovesTheFocusAndSendsNothing() {
    for (const CheckCase& c : kChecks) {
      // All six sending buttons must run the same check, and each gets a fresh Pad so that focus
      // and takes from the previous button cannot hide a failure.
      for (int button : {6181, 6180, 6182, 6184, 6183, 6185}) {
        Pad p(true, 1, 16, 1, 16);
        p.d.Set(6176, c.inputStart);
        p.d.Set(6178, c.outputStart);
        p.d.Set(6177, c.block);
        p.d.Set(6179, c.step);
        vkui::ModalRecorder boxes;
        p.d.Click(button);
        QVERIFY2(boxes.Boxes().size() == 1, c.message);
        QCOMPARE(boxes.Boxes()[0].text, QString(c.message));
        QCOMPARE(boxes.Boxes()[0].type, unsigned(MB_OK));
        // focusWidget() gives the child that last asked for the focus inside this window, so the
        // test does not depend on the window being active.
        QCOMPARE(p.d.focusWidget(), p.d.findControl(c.focus));
        QVERIFY(p.d.takes.empty());
        // Inc and Dec did not step.
        QCOMPARE(p.d.Text(6176), QString(c.inputStart));
      }
    }
    // Without a fixed range the limit is 65535.
    Pad open(false, 1, 16, 1, 16);
    // One more than 16 bits can hold. Cut to 16 bits before the check it would be 0 and give the
    // "less than 1" message, so the number must be checked at full width.
    open.d.Set(6176, "65536");
    vkui::ModalRecorder boxes;
    open.d.Click(6181);
    QCOMPARE(boxes.Boxes().at(0).text, QString("Input Start is bigger than the max input: 65535"));
  }

  void scratchCellsKeepAtMostTheLimit() {
    Pad p(true, 1, 16, 1, 4);
    auto* item = dynamic_cast<VkControl::CXTPReportRecordItemScratch*>(p.d.Row(0)->GetItem(2));
    QVERIFY(item);
    QCOMPARE(item->GetMaximum(), uint16_t(16));
    // The text is cut to 16 bits first and limited to 16 afterwards. 70000 becomes 4464 and then
    // 16, -1 becomes 65535 and then 16, but 65536 becomes 0, which shows as an empty cell. Reading
    // stops at the first character that is not part of the number, so " 3x" is 3 and "abc" is 0.
    const std::pair<const char*, const char*> typed[] = {{"7", "7"},  {"40", "16"}, {"70000", "16"}, {"65536", ""},
                                                         {"abc", ""}, {" 3x", "3"}, {"-1", "16"}};
    for (const auto& [text, shown] : typed) {
      item->OnEditChanged(text);
      QCOMPARE(item->GetCaption(nullptr), QString(shown));
    }
    // Typed by the user in place.
    p.d.show();
    vkreport::ReportControl* r = p.d.GetReport();
    QVERIFY(r->EditItem(p.d.Row(1), 2));
    auto* editor = r->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    // Selecting everything makes the typed digits replace the old cell text instead of joining it.
    editor->selectAll();
    QTest::keyClicks(editor, "99");
    QTest::keyClick(editor, Qt::Key_Return);
    // Lets work queued by the Return key run before the record is read.
    QCoreApplication::processEvents();
    QCOMPARE(p.d.Row(1)->GetScratch(), uint16_t(16));
    QCOMPARE(tellantest::Row(r, 1), (QStringList{"2", "0", "16", ""}));
    // Without a fixed range the limit is 65535 (70000 is 4464 in 16 bits).
    Pad open(false, 1, 16, 1, 4);
    open.d.Row(0)->GetItem(2)->OnEditChanged("70000");
    QCOMPARE(open.d.Row(0)->GetScratch(), uint16_t(4464));
  }

  void takeListsCarryTheRowsWithAScratch() {
    Pad p(true, 1, 16, 1, 6);
    // Take All with no scratch: an empty list, still sent.
    p.d.Click(6196);
    QCOMPARE(p.d.takes, (std::vector<Take>{{vkmsg::WM_FCDLG_TAKE_ALL, {}}}));
    // Row positions start at 0 and outputs at 1, so rows 1, 3 and 5 appear in the lists as outputs
    // 2, 4 and 6.
    p.d.Row(1)->SetScratch(4);
    p.d.Row(3)->SetScratch(9);
    p.d.Row(3)->SetSync2(true);
    p.d.Row(5)->SetScratch(2);
    // Given out of row order on purpose, to show that the order of selecting does not reach the
    // list.
    p.d.Select({5, 0, 3});
    p.d.Click(6196);
    p.d.Click(6195);
    QCOMPARE(p.d.takes[1].list, (List{{2, 4, 0}, {4, 9, 1}, {6, 2, 0}}));
    // The selected rows in the report's order; row 1 has no scratch.
    QCOMPARE(p.d.takes[2], (Take{vkmsg::WM_FCDLG_TAKE_SELECTED, {{4, 9, 1}, {6, 2, 0}}}));
    // Clear Selected empties the selected rows' Scratch and Sync2.
    p.d.Click(6193);
    // Only row 1 was outside the selection, so its 4 is the one value left.
    QCOMPARE(p.d.Scratches(), (QList<int>{0, 4, 0, 0, 0, 0}));
    QVERIFY(!p.d.Row(3)->IsSync2());
    // A row with Sync2 but no scratch shows that clearing all rows resets Sync2 on its own
    // account.
    p.d.Row(2)->SetSync2(true);
    p.d.Click(6194);
    QCOMPARE(p.d.Scratches(), (QList<int>{0, 0, 0, 0, 0, 0}));
    QVERIFY(!p.d.Row(2)->IsSync2());
  }

  void menuOperationsChangeTheSelectedScratches() {
    const struct {
      int command;
      QList<int> after;
    } cases[] = {
        {CDlgFrameControllerSwitch::ID_LOAD_DIAGONAL, {5, 0, 6, 7, 0, 8}},
        {CDlgFrameControllerSwitch::ID_FILL_UP, {3, 0, 3, 3, 0, 3}},
        {CDlgFrameControllerSwitch::ID_FILL_DOWN, {5, 0, 5, 5, 0, 5}},
        {CDlgFrameControllerSwitch::ID_REVERSE, {3, 0, 1, 9, 0, 5}},
        {CDlgFrameControllerSwitch::ID_DELETE, {0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
      Pad p(true, 1, 16, 1, 6);
      // The selected rows 0, 2, 3 and 5 hold 5, 9, 1 and 3. Load Diagonal counts up from the first
      // to 5, 6, 7, 8; Fill Up copies the last value, 3; Fill Down copies the first, 5; Reverse
      // gives 3, 1, 9, 5. Rows 1 and 4 lie between them unselected and must stay 0.
      const int start[6] = {5, 0, 9, 1, 0, 3};
      for (int i = 0; i < 6; ++i) p.d.Row(i)->SetScratch(static_cast<uint16_t>(start[i]));
      p.d.Row(2)->SetSync2(true);
      p.d.Select({0, 2, 3, 5});
      vkui::ModalRecorder modal;
      p.d.Menu(modal, 2, c.command);
      QCOMPARE(modal.Menus().size(), size_t(1));
      QCOMPARE(p.d.Scratches(), c.after);
      // Only Scratch changes.
      QVERIFY(p.d.Row(2)->IsSync2());
      QVERIFY(p.d.takes.empty());
    }
    // One selected row: only Delete acts.
    for (int command : {33771, 33772, 33773, 33774, 33775}) {
      Pad p(true, 1, 16, 1, 4);
      p.d.Row(1)->SetScratch(7);
      // An unselected neighbour with a value of its own, so that an operation spilling over to the
      // next row is caught.
      p.d.Row(2)->SetScratch(3);
      p.d.Select({1});
      vkui::ModalRecorder modal;
      p.d.Menu(modal, 1, command);
      QCOMPARE(p.d.Scratches(), (QList<int>{0, command == 33775 ? 0 : 7, 3, 0}));
    }
    // Load Diagonal is clamped to each row's maximum.
    Pad p(true, 1, 16, 1, 4);
    // Counting up from 15 gives 16, 17 and 18. The last two are held at 16 and do not start again
    // at 1.
    p.d.Row(0)->SetScratch(15);
    p.d.Select({0, 1, 2, 3});
    vkui::ModalRecorder modal;
    p.d.Menu(modal, 0, CDlgFrameControllerSwitch::ID_LOAD_DIAGONAL);
    QCOMPARE(p.d.Scratches(), (QList<int>{15, 16, 16, 16}));
  }

  void theMenusTakeIsGreyedWhileTheControlsAreDisabled() {
    Pad p(true, 1, 16, 1, 4);
    p.d.Row(0)->SetScratch(2);
    p.d.Select({0});
    vkui::ModalRecorder modal;
    p.d.Menu(modal, 0, CDlgFrameControllerSwitch::ID_TAKE);
    const std::vector<vkui::MenuItem>& items = modal.Menus()[0].items;
    QStringList texts;
    for (const auto& item : items) texts << (item.IsSeparator() ? QString("-") : item.text);
    QCOMPARE(texts, (QStringList{"Load Diagonal", "Fill Up", "Fill Down", "Reverse", "-", "Delete", "-", "Take"}));
    QVERIFY(items.back().enabled);
    QCOMPARE(p.d.takes, (std::vector<Take>{{vkmsg::WM_FCDLG_TAKE_SELECTED, {{1, 2, 0}}}}));
    p.d.Enable(false);
    // Disabling reaches the controls that send switches, while clearing, loading, saving and
    // copying statuses work on the scratchpad alone and stay usable.
    for (int id : {6181, 6180, 6182, 6184, 6183, 6185, 6192, 6195, 6196}) QVERIFY(!p.d.findControl(id)->isEnabled());
    for (int id : {6193, 6194, 6197, 6198, 6199, 6200}) QVERIFY(p.d.findControl(id)->isEnabled());
    p.d.Menu(modal, 0, CDlgFrameControllerSwitch::ID_TAKE);
    QVERIFY(!modal.Menus()[1].items.back().enabled);
    // The recorder answered with the Take command although the item was greyed, and still no
    // second message may be sent.
    QCOMPARE(p.d.takes.size(), size_t(1));
    p.d.Enable(true);
    QVERIFY(p.d.findControl(6196)->isEnabled());
  }

  void statusShowsDashForNothingAndMovesIntoScratch() {
    Pad p(true, 1, 16, 1, 4, true, {3, 0xFFFF, 12, 0});
    vkreport::ReportControl* r = p.d.GetReport();
    QCOMPARE(tellantest::Row(r, 1), (QStringList{"2", "-", "", ""}));
    p.d.Row(1)->SetScratch(5);
    // Row 1 loses its scratch of 5 because its status is "-", which is copied as no scratch.
    p.d.Click(6200);
    QCOMPARE(p.d.Scratches(), (QList<int>{3, 0, 12, 0}));
    // Refreshed by position; an output without a row changes nothing.
    p.d.RefreshRecord(3, 0xFFFF);
    // The first argument is the output number and the second its status. Output 1 is row 0;
    // outputs 5 and 0 fall just outside the range 1 to 4 on either side.
    p.d.RefreshRecord(1, 9);
    p.d.RefreshRecord(5, 1);
    p.d.RefreshRecord(0, 1);
    QCOMPARE(tellantest::Row(r, 2)[1], QString("-"));
    QCOMPARE(tellantest::Row(r, 0)[1], QString("9"));
    QCOMPARE(r->GetRecordCount(), 4);
    // Rows of a range from 17 are found by position too.
    Pad high(false, 1, 64, 17, 20);
    // Output 18 less the first output 17 gives row 1.
    high.d.RefreshRecord(18, 44);
    QCOMPARE(tellantest::Row(high.d.GetReport(), 1)[1], QString("44"));
  }

  void scratchpadFilesSaveAndLoadThroughTheFileDialog() {
    QTemporaryDir dir;
    const QString scratch = dir.filePath("scratch.spd");
    const QString status = dir.filePath("status.spd");
    Pad p(true, 1, 16, 1, 4, true, {3, 0xFFFF, 12, 0});
    p.d.Row(0)->SetScratch(7);
    p.d.Row(2)->SetScratch(16);
    p.d.Row(2)->SetSync2(true);
    p.d.Row(3)->SetSync2(true);
    vkui::ModalRecorder modal;
    // Answers are used in the order given, so the scratch save must be clicked before the status
    // save.
    modal.AnswerFiles({scratch, status});
    p.d.Click(6198);
    p.d.Click(6199);
    QCOMPARE(modal.Files().size(), size_t(2));
    for (const auto& f : modal.Files()) {
      QVERIFY(f.save);
      QCOMPARE(f.choice.filter, QString("Scratchpad Files(*spd)|*.spd|All Files(*.*)|*.*||"));
      QCOMPARE(f.choice.defaultExtension, QString("spd"));
      QCOMPARE(f.choice.fileName, QString());
      QVERIFY(f.choice.askOverwrite);
      QCOMPARE(f.choice.startFolder, QString::fromStdString(platform::SavedConfigsFolder().string()));
    }
    const QString saved = ReadAll(scratch);
    // The rest of the header depends on the time of the run, so only its fixed start is compared,
    // and Body drops the line.
    QVERIFY(saved.startsWith("#Scratchpad File for KRL utility,  created: 2"));
    // Every row writes a SYN line with its Sync2 flag, and a row whose value is not 0 adds a SWX
    // line with output and input.
    QCOMPARE(Body(saved), QString("SYN,1,0\r\nSWX,1,7,1\r\nSYN,2,0\r\nSYN,3,1\r\nSWX,3,16,1\r\nSYN,4,1\r\n"));
    // The "-" row writes only its SYN line.
    QCOMPARE(Body(ReadAll(status)), QString("SYN,1,0\r\nSWX,1,3,1\r\nSYN,2,0\r\nSYN,3,1\r\nSWX,3,12,1\r\nSYN,4,1\r\n"));
    QVERIFY(modal.Boxes().empty());

    // Load into another scratchpad: the same Scratch and Sync2, after a clear.
    Pad q(true, 1, 16, 1, 4);
    q.d.Row(1)->SetScratch(9);
    q.d.Row(1)->SetSync2(true);
    modal.AnswerFiles({scratch});
    q.d.Click(6197);
    QVERIFY(!modal.Files().back().save);
    QCOMPARE(q.d.Scratches(), (QList<int>{7, 0, 16, 0}));
    QCOMPARE((QList<bool>{q.d.Row(0)->IsSync2(), q.d.Row(1)->IsSync2(), q.d.Row(2)->IsSync2(), q.d.Row(3)->IsSync2()}),
             (QList<bool>{false, false, true, true}));
    vktest::SaveShot(&q.d, "fc_switch_scratchpad");

    // Cancelled: nothing changes.
    q.d.Click(6197);
    // The recorder has no file answer left, which counts as cancelling. Clearing must therefore
    // wait until a file has been chosen.
    QCOMPARE(q.d.Scratches(), (QList<int>{7, 0, 16, 0}));
    // A file that cannot be opened: cleared, then "Open file failed".
    modal.AnswerFiles({dir.filePath("missing.spd")});
    q.d.Click(6197);
    QCOMPARE(modal.Boxes().size(), size_t(1));
    QCOMPARE(modal.Boxes()[0].text, QString("Open file failed"));
    QCOMPARE(q.d.Scratches(), (QList<int>{0, 0, 0, 0}));
    QVERIFY(!q.d.Row(2)->IsSync2());
    // A folder exists but cannot be opened as a file, so it has to end in the same message as a
    // missing path.
    modal.AnswerFiles({dir.path()});
    q.d.Click(6197);
    QCOMPARE(modal.Boxes().size(), size_t(2));
    // A save that cannot be written says so too and leaves nothing.
    modal.AnswerFiles({dir.filePath("no/such/folder.spd")});
    p.d.Click(6198);
    QCOMPARE(modal.Boxes().size(), size_t(3));
    QCOMPARE(modal.Boxes()[2].text, QString("Open file failed"));
    // Saving must not create missing parent folders.
    QVERIFY(!QFile::exists(dir.filePath("no")));
  }

  void loadedLinesOutsideTheRangeOrTooLongAreIgnored() {
    QTemporaryDir dir;
    const QString path = dir.filePath("hand.spd");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Only outputs 1 to 4 exist, so the lines for 17 and 5 do nothing. "SWX,2,40" is accepted
    // without its last field and limited to 16, the line with five fields is dropped, and the
    // lower-case "swx" is not recognised. Plain \n line ends are accepted, and none of the skipped
    // lines raises a box.
    f.write("# by hand\nSWX,17,3,1\nSWX,2,40\nSWX,3,5,1,1\nswx,4,5,1\nSYN,1,1\nSYN,4,0\nSWX,5\n");
    // Closing writes out buffered data, so the dialog reads the complete file.
    f.close();
    Pad p(true, 1, 16, 1, 4);
    vkui::ModalRecorder modal;
    modal.AnswerFiles({path});
    p.d.Click(6197);
    QVERIFY(modal.Boxes().empty());
    QCOMPARE(p.d.Scratches(), (QList<int>{0, 16, 0, 0}));
    QVERIFY(p.d.Row(0)->IsSync2());
    QVERIFY(!p.d.Row(3)->IsSync2());
  }
};

VK_QTEST_MAIN(FcSwitchDialogTest)
#include "test_fc_switch_dialog.moc"
