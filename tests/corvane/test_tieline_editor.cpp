// The tieline page driven like a user: its list with the fit and misfit
// icons (our own two drawings, checked by pixel), the refusal texts of the
// model's store, each brought about by a tieline built for it, the commit of
// each field in its order, Add (stored only once levels and numbers are
// set), Delete in and out of online update.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidgetItem>
#include <QtTest>

#include "CatReentryTielineFixtures.h"
#include "vkdialog/StatusDisplay.h"
#include "QtTestMain.h"

namespace crttest {
namespace tielinetest {

using TlDlg = VkControl::CDlgTielineEditor;

// Drives one tieline page the way a user does and reads back what it shows. Type and Choose both
// end with the list, so the edited field has been left before a test looks at the status line, the
// model or the recorded hooks.
struct TlPage : EditorPage<RecordingTielineEditor> {
  // Without a model of its own a test gets a fresh fixture model. A test that needs special
  // records prepares a model first and moves it in, so the page opens on data already in place.
  explicit TlPage(SC_CONFIGURE_VERSION version = SC_CONFIGURE_V2) : TlPage(MakeCrtModel(version)) {}
  explicit TlPage(std::unique_ptr<CSCCommonCfg> model) : EditorPage(std::move(model)) {}
  vkui::ListCtrl* List() const { return Control<vkui::ListCtrl>(TlDlg::IDC_TIELINES); }
  QComboBox* Combo(int id) const { return Control<QComboBox>(id); }
  void Type(int id, const QString& text) { TypeAndLeave(Edit(id), text, List()); }
  // Walks to the entry with arrow keys instead of setting the index, so the box changes as it does
  // under a user's hands. QVERIFY returns from this helper only, so after an unknown text the
  // calling test runs on.
  void Choose(int id, const QString& text) {
    QComboBox* box = Combo(id);
    box->setFocus();
    const int index = box->findText(text, Qt::MatchExactly);
    QVERIFY(index >= 0);
    // With nothing selected, one key press first puts the box on an entry; the loops then step
    // from wherever that is to the wanted index.
    if (box->currentIndex() < 0) QTest::keyClick(box, Qt::Key_Down);
    while (box->currentIndex() < index) QTest::keyClick(box, Qt::Key_Down);
    while (box->currentIndex() > index) QTest::keyClick(box, Qt::Key_Up);
    // Moving the focus to the list leaves the box, and the event loop is run so that posted work
    // is done before the caller checks results.
    List()->setFocus();
    QCoreApplication::processEvents();
  }
  QString Status() const { return editor->GetStatusLine()->text(); }
  // Image indexes in row order, to be compared with kValidIcon and kInvalidIcon.
  QList<int> Icons() const {
    QList<int> out;
    for (int r = 0; r < List()->GetItemCount(); ++r) out << List()->GetItemImage(r);
    return out;
  }
  // Turns each recorded hook into one comparable line: its name, the old and new text if either is
  // set, then the two values if there are exactly two. A level change from VID to AUD reads
  // "OutputLev:VID>AUD:1>2".
  QStringList Calls() const {
    QStringList out;
    for (const auto& c : editor->calls) {
      QString line = c.hook;
      if (!c.oldText.isEmpty() || !c.newText.isEmpty()) line += ":" + c.oldText + ">" + c.newText;
      if (c.values.size() == 2) line += QStringLiteral(":%1>%2").arg(c.values[0]).arg(c.values[1]);
      out << line;
    }
    return out;
  }
};

// The icon is asked for at 16 by 16, so x and y run from 0 to 15.
QRgb IconPixel(const QIcon& icon, int x, int y) { return icon.pixmap(16, 16).toImage().pixel(x, y); }

}  // namespace tielinetest

using namespace tielinetest;

// The expected values rest on the fixture model: tielines TL1, TL2 and BAD with ids 1 to 3, TL1
// leading from VID output 1 to AUD input 1. A change to those records changes what many of these
// tests must expect. Each test builds its own page and model, so none depends on what another has
// stored.
class TielineEditorTest : public QObject {
  Q_OBJECT

 private slots:
  // Checks the list as the page opens, then the fields of the selected row, and last that a later
  // edit leaves the icons alone.
  void theListMarksTheTielinesThatDoNotFit() {
    auto model = MakeCrtModel(SC_CONFIGURE_V2);
    // An input number above its level's inputs does not fit either.
    auto& over = Append(model->GetTielinesInfo(), 4);
    Fill(over.engName, "OVER");
    over.destLevel = kAud;
    over.outputNumber = 9;
    over.srcLevel = kAud;
    over.inputNumber = 17;
    TlPage p(std::move(model));
    QVERIFY(p.active);
    QCOMPARE(Rows(p.List()), (QStringList{"TL1", "TL2", "BAD", "OVER"}));
    QCOMPARE(p.Icons(), (QList<int>{TlDlg::kValidIcon, TlDlg::kValidIcon, TlDlg::kInvalidIcon, TlDlg::kInvalidIcon}));
    QCOMPARE(p.List()->GetSmallImageList().size(), size_t(2));
    QVERIFY(!p.List()->topLevelItem(2)->icon(0).isNull());
    // The row carries the tieline's id, not its position: row 2 holds id 3.
    QCOMPARE(p.List()->GetItemData(2), intptr_t(3));
    // Row 0 is shown.
    QCOMPARE(SelectedRow(p.List()), 0);
    QCOMPARE(p.Edit(TlDlg::IDC_ENG_NAME)->text(), QString("TL1"));
    QCOMPARE(p.Edit(TlDlg::IDC_NICKNAME)->text(), QString("TL1N"));
    QCOMPARE(p.Edit(TlDlg::IDC_NAME)->text(), QString("TIELINE TL1"));
    QCOMPARE(p.Combo(TlDlg::IDC_OUTPUT_LEVEL)->currentText(), QString("VID"));
    QCOMPARE(p.Combo(TlDlg::IDC_INPUT_LEVEL)->currentText(), QString("AUD"));
    QCOMPARE(p.Edit(TlDlg::IDC_OUTPUT_NUMBER)->text(), QString("1"));
    // Only the two existing levels are offered, which is why a missing level can only be shown as
    // no selection.
    QCOMPARE(p.Combo(TlDlg::IDC_OUTPUT_LEVEL)->count(), 2);
    // A tieline whose level is gone shows no level.
    ClickRow(p.List(), 2);
    QCOMPARE(p.Combo(TlDlg::IDC_OUTPUT_LEVEL)->currentIndex(), -1);
    QCOMPARE(p.Combo(TlDlg::IDC_INPUT_LEVEL)->currentText(), QString("VID"));
    // Icons are not judged again when a tieline changes.
    ClickRow(p.List(), 0);
    p.Type(TlDlg::IDC_OUTPUT_NUMBER, "16");
    QCOMPARE(p.Icons()[0], TlDlg::kValidIcon);
    SaveShot(p.editor.get(), "tieline_editor");
  }

  // Three points identify each drawing: a corner outside the shape, a point on its coloured ground
  // and a point on its white mark. For the corner only the alpha is compared, as the colour of a
  // fully transparent pixel has no visible meaning.
  void theTwoIconsAreOurDrawings() {
    const QIcon fits(QStringLiteral(":/corvane/icons/5.png"));
    const QIcon misfits(QStringLiteral(":/corvane/icons/6.png"));
    QCOMPARE(fits.pixmap(16, 16).size(), QSize(16, 16));
    QCOMPARE(qAlpha(IconPixel(fits, 0, 0)), 0);
    QCOMPARE(IconPixel(fits, 8, 3), qRgba(0, 160, 0, 255));
    QCOMPARE(IconPixel(fits, 5, 10), qRgba(255, 255, 255, 255));
    QCOMPARE(qAlpha(IconPixel(misfits, 15, 15)), 0);
    QCOMPARE(IconPixel(misfits, 8, 3), qRgba(210, 0, 0, 255));
    QCOMPARE(IconPixel(misfits, 7, 7), qRgba(255, 255, 255, 255));
    // The legend shows the misfit icon.
    TlPage p;
    QVERIFY(p.active);
    auto* legend = p.Control<QLabel>(TlDlg::IDC_LEGEND);
    QVERIFY(legend);
    const QImage shown = legend->pixmap().toImage();
    // At this point one drawing is green and the other red, so a single pixel is enough to tell
    // which of them the legend holds.
    QCOMPARE(shown.pixel(8, 3), qRgba(210, 0, 0, 255));
    QCOMPARE(p.Control<QLabel>(1307)->text(), QString("=Invalid"));
  }

  // The texts are compared letter for letter, so any change of wording in the editor must be made
  // here too.
  void eachRefusalCodeShowsItsText_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("-2") << -2 << "The Tieline ID is invalid, unable to add/update tieline.";
    QTest::newRow("-3") << -3 << "The Tieline Engineering Name is invalid, unable to add/update tieline.";
    QTest::newRow("-4") << -4 << "The Tieline Nick Name is invalid, unable to add/update tieline.";
    QTest::newRow("-5") << -5 << "The Tieline Name is invalid, unable to add/update tieline.";
    QTest::newRow("-6") << -6 << "The Tieline Output Level Name is invalid, unable to add/update tieline.";
    QTest::newRow("-7") << -7
                        << "The Tieline Output Number is unable to beyond the output range of the Output Level, "
                           "unable to add/update tieline.";
    // Codes -8 and -12 both mean an output that is taken: -8 by a destination, -12 by another
    // tieline. Codes -11 and -13 split the inputs in the same way between sources and other
    // tielines.
    QTest::newRow("-8") << -8
                        << "The Tieline Output Number must be not already in use for the Output level from the "
                           "Destination menu, unable to add/update tieline.";
    QTest::newRow("-9") << -9 << "The Tieline Input Level Name is invalid, unable to add/update tieline.";
    QTest::newRow("-10") << -10
                         << "The Tieline Input Number is unable to beyond the input range of the Input Level, "
                            "unable to add/update tieline.";
    QTest::newRow("-11") << -11
                         << "The Tieline Input Number must be not already in use for the Input level from the "
                            "Source menu, unable to add/update tieline.";
    QTest::newRow("-12") << -12
                         << "The Tieline Output Number must be not already in use for the Output level from the "
                            "other Tieline items, unable to add/update tieline.";
    QTest::newRow("-13") << -13
                         << "The Tieline Input Number must be not already in use for the Input level from the "
                            "other Tieline items, unable to add/update tieline.";
  }
  // The record starts out with its own names and numbers, and the switch then spoils a single
  // aspect of it, so that the store meets the fault belonging to the row's code and no other one
  // first.
  void eachRefusalCodeShowsItsText() {
    QFETCH(int, code);
    QFETCH(QString, text);
    // Tieline 4 (AUD output 5 into AUD input 5) with one fault per code,
    // held as it is; a commit of its name (its nickname for -5) meets it.
    auto model = MakeCrtModel(SC_CONFIGURE_V2);
    auto& t = Append(model->GetTielinesInfo(), 4);
    Fill(t.engName, "T4");
    Fill(t.nickName, "T4N");
    Fill(t.name, "TIELINE T4");
    t.destLevel = kAud;
    t.outputNumber = 5;
    t.srcLevel = kAud;
    t.inputNumber = 5;
    switch (code) {
      case -2:
        // The limit drops below the record's id of 4, which makes the id itself the fault.
        model->SetMaxTielineCount(3);
        break;
      case -3:
        // This is the engineering name tieline 1 already has; the next two cases repeat its
        // nickname and its name.
        Fill(t.engName, "TL1");
        break;
      case -4:
        Fill(t.nickName, "TL1N");
        break;
      case -5:
        Fill(t.name, "TIELINE TL1");
        break;
      case -6:
        t.destLevel = kMissingLevel;
        break;
      case -7:
        t.outputNumber = 17;
        break;
      case -8:
        // The array is indexed by level id minus one. The first destination now uses AUD output 5,
        // the same one as tieline 4.
        model->GetDestinationsInfo()[0]->output[kAud - 1] = 5;
        break;
      case -9:
        t.srcLevel = kMissingLevel;
        break;
      case -10:
        t.inputNumber = 17;
        break;
      case -11:
        // The first source takes AUD input 5 and so collides with the input of tieline 4.
        model->GetSourcesInfo()[0]->input[kAud - 1] = 5;
        break;
      case -12:
        // TL1 goes out on VID output 1, so both the level and the number have to change to hit it.
        t.destLevel = kVid;
        t.outputNumber = 1;
        break;
      case -13:
        // TL1 comes in on AUD input 1 and this record is on AUD already, so the number alone makes
        // the clash.
        t.inputNumber = 1;
        break;
      default:
        break;
    }
    TlPage p(std::move(model));
    QVERIFY(p.active);
    ClickRow(p.List(), 3);
    // Confirms that the click loaded the appended tieline into the edit record; otherwise the
    // commit below would test another one.
    QCOMPARE(p.editor->GetCurrentTieline().id, uint16_t(4));
    // For -5 the name is the fault, and typing a new name would remove it. The nickname is changed
    // instead, so the bad name is still there when the record is stored.
    const int field = code == -5 ? TlDlg::IDC_NICKNAME : TlDlg::IDC_NAME;
    p.Type(field, "CHANGED");
    QCOMPARE(p.Status(), text);
    QCOMPARE(p.editor->GetStatusLine()->GetTextColor(), COLORREF(RGB(255, 0, 0)));
    // A refused commit must not reach a hook, since the model has not changed.
    QVERIFY(p.editor->calls.empty());
    // The model keeps its tieline; the edit record keeps the refused value.
    QVERIFY(TextOf(p.cfg->Config_Get_Tieline(4)->name) != "CHANGED");
    QCOMPARE(p.Edit(field)->text(), QString("CHANGED"));
    if (code == -7) SaveShot(p.editor.get(), "tieline_editor_refused");
  }

  // Takes the codes just outside the range -2 to -13, which have texts of their own, and a
  // positive one; they share one general text.
  void otherCodesSayDataIsMissing() {
    for (int code : {-1, -14, 1})
      QCOMPARE(TlDlg::RefusalText(code), QString("Required data missing, unable to add/update tieline."));
  }

  // The action picks the field, the value is what is entered, and the calls are lines as Calls()
  // builds them. An empty list means that nothing was stored.
  void eachFieldCommitsWithItsChecks_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("shown");  // the field afterwards
    const QStringList none;
    QTest::newRow("engineering name") << "eng"
                                      << "LINK" << QStringList{"EngName:TL1>LINK"} << "LINK";
    // An emptied or already used name puts the old text back and leaves the status line empty,
    // unlike a value refused by the store, which stays in the field with a message.
    QTest::newRow("engineering name emptied") << "eng"
                                              << "" << none << "TL1";
    QTest::newRow("engineering name taken") << "eng"
                                            << "TL2" << none << "TL1";
    QTest::newRow("nickname") << "nick"
                              << "LNK" << QStringList{"NickName:TL1N>LNK"} << "LNK";
    QTest::newRow("nickname taken") << "nick"
                                    << "TL2N" << none << "TL1N";
    QTest::newRow("name") << "name"
                          << "LINK ONE" << QStringList{"Name:TIELINE TL1>LINK ONE"} << "LINK ONE";
    QTest::newRow("name taken") << "name"
                                << "TIELINE TL2" << none << "TIELINE TL1";
    // The hook of a level change carries the two level names and also their ids, here 1 for VID
    // and 2 for AUD.
    QTest::newRow("output level") << "outlev"
                                  << "AUD" << QStringList{"OutputLev:VID>AUD:1>2"} << "AUD";
    QTest::newRow("output number") << "outnum"
                                   << "9" << QStringList{"OutputNum:1>9"} << "9";
    // The number passes the field and is refused by the store, so 17 stays visible although no
    // hook is recorded.
    QTest::newRow("output number above the level") << "outnum"
                                                   << "17" << none << "17";
    QTest::newRow("input level") << "inlev"
                                 << "VID" << QStringList{"InputLev:AUD>VID:2>1"} << "VID";
    QTest::newRow("input number") << "innum"
                                  << "4" << QStringList{"InputNum:1>4"} << "4";
  }
  void eachFieldCommitsWithItsChecks() {
    QFETCH(QString, action);
    QFETCH(QString, value);
    QFETCH(QStringList, calls);
    QFETCH(QString, shown);
    TlPage p;
    QVERIFY(p.active);
    if (action == "eng") p.Type(TlDlg::IDC_ENG_NAME, value);
    if (action == "nick") p.Type(TlDlg::IDC_NICKNAME, value);
    if (action == "name") p.Type(TlDlg::IDC_NAME, value);
    if (action == "outnum") p.Type(TlDlg::IDC_OUTPUT_NUMBER, value);
    if (action == "innum") p.Type(TlDlg::IDC_INPUT_NUMBER, value);
    if (action == "outlev") p.Choose(TlDlg::IDC_OUTPUT_LEVEL, value);
    if (action == "inlev") p.Choose(TlDlg::IDC_INPUT_LEVEL, value);
    QCOMPARE(p.Calls(), calls);
    // The level actions have no edit field and give -1, which skips the text check; their combo
    // boxes are compared just below it.
    const int id = action == "eng"      ? TlDlg::IDC_ENG_NAME
                   : action == "nick"   ? TlDlg::IDC_NICKNAME
                   : action == "name"   ? TlDlg::IDC_NAME
                   : action == "outnum" ? TlDlg::IDC_OUTPUT_NUMBER
                   : action == "innum"  ? TlDlg::IDC_INPUT_NUMBER
                                        : -1;
    if (id > 0) QCOMPARE(p.Edit(id)->text(), shown);
    if (action == "outlev") QCOMPARE(p.Combo(TlDlg::IDC_OUTPUT_LEVEL)->currentText(), shown);
    if (action == "inlev") QCOMPARE(p.Combo(TlDlg::IDC_INPUT_LEVEL)->currentText(), shown);
    // A stored engineering name must also show up in the list row, as the list is labelled by that
    // name.
    if (action == "eng" && !calls.isEmpty()) QCOMPARE(Rows(p.List())[0], value);
    // Only the output number row uses 17, so the value marks the refused case: the edit record
    // holds 17 while the model still has 1. In the other rows the status line must be empty.
    if (value == "17") {
      QCOMPARE(p.Status(), TlDlg::RefusalText(-7));
      QCOMPARE(p.editor->GetCurrentTieline().outputNumber, uint16_t(17));
      QCOMPARE(p.cfg->Config_Get_Tieline(1)->outputNumber, uint16_t(1));
    } else {
      QCOMPARE(p.Status(), QString());
    }
  }

  // The widgets are set from code without moving the focus, so the changes wait until
  // CheckForChangedData gathers them. They are filled in a different order from the one expected,
  // which shows that the commit order comes from the page and not from the order of entry.
  void pendingFieldsCommitInTheirOrder() {
    TlPage p;
    QVERIFY(p.active);
    p.Edit(TlDlg::IDC_ENG_NAME)->setText("X1");
    p.Edit(TlDlg::IDC_NAME)->setText("XNAME");
    p.Edit(TlDlg::IDC_NICKNAME)->setText("XN");
    p.Combo(TlDlg::IDC_OUTPUT_LEVEL)->setCurrentIndex(p.Combo(TlDlg::IDC_OUTPUT_LEVEL)->findText("AUD"));
    p.Combo(TlDlg::IDC_INPUT_LEVEL)->setCurrentIndex(p.Combo(TlDlg::IDC_INPUT_LEVEL)->findText("VID"));
    p.Edit(TlDlg::IDC_OUTPUT_NUMBER)->setText("7");
    p.Edit(TlDlg::IDC_INPUT_NUMBER)->setText("7");
    p.editor->CheckForChangedData();
    QCOMPARE(p.editor->Hooks(),
             (QStringList{"InputLev", "InputNum", "OutputLev", "OutputNum", "EngName", "Name", "NickName"}));
    // Closing the page commits what is pending.
    p.Edit(TlDlg::IDC_NICKNAME)->setText("LAST");
    // The result is read from the model, not the field, because closing has to store the nickname
    // and not just keep it on screen.
    p.editor->close();
    QCOMPARE(TextOf(p.cfg->Config_Get_Tieline(1)->nickName), QString("LAST"));
  }

  // Follows a new tieline from Add to its storing: it lives only in the edit record until levels
  // and numbers are complete, and the refusal texts on the way show what is still wanted.
  void addingTakesTheFirstFreeNameAndStoresOnceComplete() {
    auto model = MakeCrtModel(SC_CONFIGURE_V2);
    // With TIE1 and TIE2 taken the first free name is TIE3. The names are changed in the model
    // before the page opens.
    Fill(model->Config_Get_Tieline(1)->engName, "TIE1");
    Fill(model->Config_Get_Tieline(2)->engName, "TIE2");
    TlPage p(std::move(model));
    QVERIFY(p.active);
    p.editor->FireCommand(TlDlg::IDC_ADD);
    QCoreApplication::processEvents();
    // No row is selected because the new tieline is not in the list yet; below, the model still
    // counts three records and the edit record has id 0.
    QCOMPARE(SelectedRow(p.List()), -1);
    QCOMPARE(p.Edit(TlDlg::IDC_ENG_NAME)->text(), QString("TIE3"));
    QCOMPARE(p.Edit(TlDlg::IDC_NICKNAME)->text(), QString("TIE3"));
    QCOMPARE(p.Edit(TlDlg::IDC_NAME)->text(), QString("TIE3"));
    QVERIFY(p.Edit(TlDlg::IDC_ENG_NAME)->hasFocus());
    QCOMPARE(p.Edit(TlDlg::IDC_ENG_NAME)->selectedText(), QString("TIE3"));
    QCOMPARE(p.cfg->GetTielinesInfo().size(), size_t(3));
    QCOMPARE(p.editor->GetCurrentTieline().id, uint16_t(0));
    QCOMPARE(p.Status(), QString());
    p.Choose(TlDlg::IDC_OUTPUT_LEVEL, "VID");
    // The output level is accepted, but there is no usable number yet, so the message is about the
    // output number.
    QCOMPARE(p.Status(), TlDlg::RefusalText(-7));
    p.Type(TlDlg::IDC_OUTPUT_NUMBER, "5");
    // With the output side complete, the check moves on to the missing input level.
    QCOMPARE(p.Status(), TlDlg::RefusalText(-9));
    p.Choose(TlDlg::IDC_INPUT_LEVEL, "AUD");
    p.Type(TlDlg::IDC_INPUT_NUMBER, "5");
    QCOMPARE(p.Status(), QString());
    QCOMPARE(Rows(p.List()), (QStringList{"TIE1", "TIE2", "BAD", "TIE3"}));
    QCOMPARE(p.Icons().last(), TlDlg::kValidIcon);
    QCOMPARE(SelectedRow(p.List()), 3);
    // The whole sequence records one AddTieline and no hook for the single fields, since there was
    // no stored tieline they could have changed.
    QCOMPARE(p.editor->Hooks(), QStringList{"AddTieline"});
    // The id is given on storing: 4, the next after the three existing ones.
    QCOMPARE(p.editor->calls[0].id, uint16_t(4));
    const p2_tieline_data* stored = p.cfg->Config_Get_Tieline(4);
    QVERIFY(stored);
    QCOMPARE(TextOf(stored->name), QString("TIE3"));
    QCOMPARE(stored->destLevel, kVid);
    QCOMPARE(stored->inputNumber, uint16_t(5));
  }

  // Deletes from three rows down to none, by the button's command and by the Delete key, and then
  // types into the form that is left empty.
  void deleting() {
    TlPage p;
    QVERIFY(p.active);
    // The last row: the new last row is selected.
    ClickRow(p.List(), 2);
    p.editor->FireCommand(TlDlg::IDC_DELETE);
    QCOMPARE(Rows(p.List()), (QStringList{"TL1", "TL2"}));
    // Row 2 is gone, so the selection falls back to row 1 and the fields follow it to TL2.
    QCOMPARE(SelectedRow(p.List()), 1);
    QCOMPARE(p.Edit(TlDlg::IDC_ENG_NAME)->text(), QString("TL2"));
    QTest::keyClick(p.List(), Qt::Key_Delete);
    QCOMPARE(Rows(p.List()), QStringList{"TL1"});
    // The only row: every field is emptied.
    p.editor->FireCommand(TlDlg::IDC_DELETE);
    QCOMPARE(p.List()->GetItemCount(), 0);
    QCOMPARE(p.cfg->GetTielinesInfo().size(), size_t(0));
    QCOMPARE(p.Edit(TlDlg::IDC_ENG_NAME)->text(), QString());
    QCOMPARE(p.Combo(TlDlg::IDC_OUTPUT_LEVEL)->currentIndex(), -1);
    // An emptied form shows 0 in a number field, not a blank.
    QCOMPARE(p.Edit(TlDlg::IDC_OUTPUT_NUMBER)->text(), QString("0"));
    // Outside online update the deletions ask nothing and open no message box.
    QVERIFY(p.boxes.Boxes().empty());
    // An engineering name typed into the empty form names it whole; the
    // model wants an output level first.
    p.Type(TlDlg::IDC_ENG_NAME, "NEWT");
    // As no tieline is being edited, the typed name is also copied to the nickname and the name,
    // as Add does with its proposed name.
    QCOMPARE(TextOf(p.editor->GetCurrentTieline().nickName), QString("NEWT"));
    QCOMPARE(TextOf(p.editor->GetCurrentTieline().name), QString("NEWT"));
    QCOMPARE(p.Status(), TlDlg::RefusalText(-6));
    QVERIFY(p.editor->calls.empty());
  }

  // Covers two cases: a page opened during online update, which locks its controls, and a page
  // already open when it starts, where Delete has to check for itself.
  void onlineUpdateLocksThePage() {
    auto model = MakeCrtModel(SC_CONFIGURE_V2);
    model->SetOnlineUpdating(1);
    TlPage locked(std::move(model));
    QVERIFY(locked.active);
    // The edits are read-only and not disabled, so their text can still be selected, while the
    // list, the buttons and the level boxes are disabled.
    for (int id :
         {TlDlg::IDC_ENG_NAME, TlDlg::IDC_NICKNAME, TlDlg::IDC_NAME, TlDlg::IDC_OUTPUT_NUMBER, TlDlg::IDC_INPUT_NUMBER})
      QVERIFY(locked.Edit(id)->isReadOnly());
    for (int id :
         {TlDlg::IDC_TIELINES, TlDlg::IDC_ADD, TlDlg::IDC_DELETE, TlDlg::IDC_OUTPUT_LEVEL, TlDlg::IDC_INPUT_LEVEL})
      QVERIFY(!locked.Control(id)->isEnabled());
    SaveShot(locked.editor.get(), "tieline_editor_online");
    // Entering online update while the page is open: Delete refuses, also
    // with no row selected.
    TlPage p;
    QVERIFY(p.active);
    // Set after the page has opened, so its controls were set up for normal editing and the
    // command gets through to the handler's own check.
    p.cfg->SetOnlineUpdating(1);
    p.editor->FireCommand(TlDlg::IDC_DELETE);
    // A state of 0 under the selected mask clears the selection of row 0, so the second Delete
    // runs with no row selected.
    p.List()->SetItemState(0, 0, vkui::LVIS_SELECTED);
    p.editor->FireCommand(TlDlg::IDC_DELETE);
    // One box for each of the two attempts, and the model still holds its three tielines.
    QCOMPARE(p.boxes.Boxes().size(), size_t(2));
    for (const auto& b : p.boxes.Boxes()) QCOMPARE(b.text, QString("Cannot delete tieline data in online mode."));
    QCOMPARE(p.cfg->GetTielinesInfo().size(), size_t(3));
  }
};

}  // namespace crttest

using crttest::TielineEditorTest;
// The using line above brings the class out of its namespace for this macro. The moc file is
// included because a Q_OBJECT class defined in a .cpp file needs its generated code in the same
// unit.
VK_QTEST_MAIN(TielineEditorTest)
#include "test_tieline_editor.moc"
