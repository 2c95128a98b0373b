// The level editor driven like a user: the model's refusals as status texts
// by variant, the count and number limits, new levels from the empty form
// and from Add, nickname and description commits, chop mode over port
// level, the component lists, deleting (after a question naming what goes
// with the level), the controls of each variant, and
// every hook finding the current record already changed.
#include <QCheckBox>
#include <QClipboard>
#include <QSet>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "LevelCompFixtures.h"
#include "vkdialog/ListCtrlEx.h"
#include "platform/DialogResults.h"
#include "vkdialog/StatusDisplay.h"
#include "QtTestMain.h"

namespace levcomptest {
using LevelDlg = VkControl::CDlgLevelEditor;

namespace leveltest {

// Runs a recording level editor on a model and drives it as a user would: Type and Click act on
// the controls, Stored reads the model back, and editor->calls holds the hooks that fired, in
// order. Commits hang on a field losing focus, so the tests check p.active before they touch
// anything. Control ids are those of LevelDlg; kVid, kAud and kTc are the ids of the three levels
// a model from MakeLevelModel starts with, listed in that order.
struct LevelPage : EditorPage<RecordingLevelEditor> {
  explicit LevelPage(SC_CONFIGURE_VERSION version) : LevelPage(MakeLevelModel(version)) {}
  // Takes the model over. A test that wants to change the model first does so before the move, and
  // afterwards reaches it through cfg or a raw pointer it kept.
  explicit LevelPage(std::unique_ptr<CSCCommonCfg> model) : EditorPage(std::move(model)) {}
  vkui::ListCtrl* Levels() const { return Control<vkui::ListCtrl>(LevelDlg::IDC_LEVELS); }
  // Where the focus goes when a field is left. The list serves because focusing it commits the
  // edit without selecting another level.
  QWidget* Elsewhere() const { return Levels(); }
  // Ends by moving the focus away, since that is what makes the editor commit. A test that needs
  // an edit still pending calls setText on the field instead.
  void Type(int id, const QString& text) { TypeAndLeave(Edit(id), text, Elsewhere()); }
  // Events are processed before returning, so work the click has queued is done when the test
  // looks at the result.
  void Click(int id) {
    QTest::mouseClick(Control<QAbstractButton>(id), Qt::LeftButton);
    QCoreApplication::processEvents();
  }
  // Returns a copy, so changing it leaves the model alone until it is handed to
  // Config_Set_LevelData. The lookup's result is dropped; to ask whether a level exists at all,
  // the tests use Config_Get_Level.
  p2_com_level_data Stored(uint16_t id) const {
    p2_com_level_data l{};
    cfg->Config_Get_Level_ByID(id, &l);
    return l;
  }
  // Rows count from 0 in list order, so with the usual model row 0 is VID, 1 is AUD and 2 is TC.
  void Select(int row) { ClickRow(Levels(), row); }
};

}  // namespace leveltest

// QtTest runs each private slot as a test, and a slot named with _data fills the table for the
// slot of the same name. The class has no fields: a test builds the page it needs, and so starts
// from a fresh model.
class LevelEditorTest : public QObject {
  Q_OBJECT

 private slots:
  // QtTest runs this once, before the first test.
  void initTestCase() { QApplication::setActiveWindow(nullptr); }

  // Ten codes for five variants give 50 rows. The same code can mean different things: -9 is a
  // taken name in variants 4 and 5, but missing data in 1 to 3.
  void theModelsRefusalsBecomeStatusTexts_data() {
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    struct Row {
      int code;
      const char* smallScale;
      const char* others;
    } rows[] = {
        {-9, "The level Name is already used. Please change the Name.",
         "Required data missing, unable to add/update Level."},
        {-8, "The level Nickname is already used. Please change the Nickname.",
         "The Level Number is invalid, unable to add/update Level."},
        {-7, "The Chop Mode and Port Level must be exclusive, unable to add/update Level.", nullptr},
        {-6, "The Level Output Number value must be 1 to 1200, unable to add/update Level.", nullptr},
        {-5, "The Level Input Number value must be 1 to 2400, unable to add/update Level.", nullptr},
        {-4, "The Level Name is invalid, unable to add/update Level.", nullptr},
        {-3, "The Level Nickname is invalid, unable to add/update Level.", nullptr},
        {-2, "The Level ID is invalid, unable to add/update Level.", nullptr},
        {-1, "Required data missing, unable to add/update Level.", nullptr},
        {-12, "Required data missing, unable to add/update Level.", nullptr},
    };
    for (const Row& r : rows) {
      for (int version : {1, 2, 3, 4, 5}) {
        const bool small = version == 4 || version == 5;
        // A null second text means that all variants share the first. So -8 reads as a taken
        // nickname in V4 and as an invalid number in V2, while -7 reads the same in both.
        const char* text = small || !r.others ? r.smallScale : r.others;
        QTest::addRow("%d V%d", r.code, version) << version << r.code << QString::fromLatin1(text);
      }
    }
  }
  // The model is made to answer a store with the given code. A refusal must show its text in red,
  // add no row and call no hook, yet keep what was typed, so that a later commit can still add the
  // level.
  void theModelsRefusalsBecomeStatusTexts() {
    QFETCH(int, version);
    QFETCH(int, code);
    QFETCH(QString, text);
    auto model = std::make_unique<RefusingCfg>(static_cast<SC_CONFIGURE_VERSION>(version));
    model->levelCode = code;
    // The page takes the unique_ptr, so this raw pointer is how the test changes the answer later.
    // It is good for as long as p lives.
    RefusingCfg* refusing = model.get();
    leveltest::LevelPage p(std::move(model));
    QVERIFY(p.active);
    p.Type(LevelDlg::IDC_NICKNAME, "NEW");
    QCOMPARE(p.Status(), text);
    QCOMPARE(p.editor->GetStatusLine()->GetTextColor(), COLORREF(RGB(255, 0, 0)));
    QCOMPARE(p.Levels()->GetItemCount(), 0);
    QVERIFY(p.editor->calls.empty());
    // The pending record keeps id 0; the next accepted store adds it.
    QCOMPARE(int(p.editor->GetCurrentLevel().id), int(uint16_t(0)));
    refusing->levelCode = 0;
    // The retry comes from a field other than the nickname, to show that any accepted commit
    // stores the whole pending record. V1 and V4 hide the number edit, so they have to use the
    // name.
    if (version == 2 || version == 3) {
      p.Type(LevelDlg::IDC_NUMBER, "4");
    } else {
      p.Type(LevelDlg::IDC_NAME, "NEW LEVEL");
    }
    QCOMPARE(p.Status(), QString());
    // The row reads NEW, the nickname typed while the model was still refusing, so the refusal
    // lost nothing.
    QCOMPARE(Rows(p.Levels()), QStringList{"NEW"});
    // The commit that creates the level reports AddLevel alone; the Order or Name hook of the
    // field just typed does not fire as well.
    QCOMPARE(p.editor->Hooks(), QStringList{"AddLevel"});
  }

  // An empty box means no message is expected, and an empty hook means nothing is reported. The
  // stored column is the model's value after the field is left once, which for a refused count is
  // still the old 64.
  void countsAndNumbersKeepTheirLimits_data() {
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("hook");
    const QString in256 = "The Level Input Number value must be 1 to 256.";
    const QString out256 = "The Level Output Number value must be 1 to 256.";
    const QString in65535 = "The Level Input Number value must be 1 to 65535.";
    const QString out65535 = "The Level Output Number value must be 1 to 65535.";
    // Variants 4 and 5 take counts up to 256, the others in this table up to 65535. Over the
    // limit, the field changes to the limit but the model does not: 300 in variant 4 shows 256
    // while 64 stays stored.
    QTest::newRow("inputs 300 in variant 4") << 4 << LevelDlg::IDC_INPUTS << "300" << in256 << "256" << 64 << "";
    QTest::newRow("outputs 300 in variant 5") << 5 << LevelDlg::IDC_OUTPUTS << "300" << out256 << "256" << 64 << "";
    QTest::newRow("inputs 256 in variant 4") << 4 << LevelDlg::IDC_INPUTS << "256"
                                             << ""
                                             << "256" << 256 << "Input";
    QTest::newRow("inputs 300 in V2") << 2 << LevelDlg::IDC_INPUTS << "300"
                                      << ""
                                      << "300" << 300 << "Input";
    QTest::newRow("inputs 70000 in V2") << 2 << LevelDlg::IDC_INPUTS << "70000" << in65535 << "65535" << 64 << "";
    QTest::newRow("outputs 70000 in V1") << 1 << LevelDlg::IDC_OUTPUTS << "70000" << out65535 << "65535" << 64 << "";
    // Too long for a 64-bit integer. It must count as over the limit like 70000, and not wrap
    // round or read as 0.
    QTest::newRow("a huge count") << 2 << LevelDlg::IDC_INPUTS << "99999999999999999999999" << in65535 << "65535" << 64
                                  << "";
    // Unlike a count, a number over its limit of 32768 is lowered without a message and stored at
    // once, so the Order hook fires the first time the field is left.
    QTest::newRow("number 40000") << 2 << LevelDlg::IDC_NUMBER << "40000"
                                  << ""
                                  << "32768" << 32768 << "Order";
    QTest::newRow("number 32768") << 3 << LevelDlg::IDC_NUMBER << "32768"
                                  << ""
                                  << "32768" << 32768 << "Order";
  }
  void countsAndNumbersKeepTheirLimits() {
    QFETCH(int, version);
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(QString, box);
    QFETCH(QString, shown);
    QFETCH(int, stored);
    QFETCH(QString, hook);
    leveltest::LevelPage p(static_cast<SC_CONFIGURE_VERSION>(version));
    QVERIFY(p.active);
    p.Type(field, typed);
    QCOMPARE(p.boxes.Boxes().size(), size_t(box.isEmpty() ? 0 : 1));
    if (!box.isEmpty()) QCOMPARE(p.boxes.Boxes()[0].text, box);
    QCOMPARE(p.Edit(field)->text(), shown);
    const p2_com_level_data vid = p.Stored(kVid);
    // Picks the record's member that belongs to the edit under test; whatever is neither inputs
    // nor outputs is the level number.
    const int value = field == LevelDlg::IDC_INPUTS    ? vid.numInputs
                      : field == LevelDlg::IDC_OUTPUTS ? vid.numOutputs
                                                       : vid.levelNumber;
    QCOMPARE(value, stored);
    QCOMPARE(p.editor->Hooks(), hook.isEmpty() ? QStringList() : QStringList{hook});
    // The first leave gave the message and stored nothing, so the hook list was empty until now.
    // The second finds a value within the limit and reports old and new: {64, 256} for 300 in
    // variant 4, {64, 65535} for 70000 in V2.
    if (!box.isEmpty()) {
      // Leaving the field again stores the limit it now shows.
      p.Edit(field)->setFocus();
      p.Elsewhere()->setFocus();
      QCoreApplication::processEvents();
      QCOMPARE(p.editor->Hooks().size(), 1);
      QCOMPARE(p.editor->calls[0].values, (std::vector<int>{64, shown.toInt()}));
    }
  }

  void anEmptyListMakesALevelOfATypedNickname_data() {
    QTest::addColumn<int>("version");
    for (int v : {1, 2, 3, 4, 5}) QTest::addRow("V%d", v) << v;
  }
  // With no level in the model the form edits a pending record with id 0. Leaving the nickname is
  // enough to store it: the name is filled from the nickname, and the number from the id, here 1.
  void anEmptyListMakesALevelOfATypedNickname() {
    QFETCH(int, version);
    leveltest::LevelPage p(CSCCommonCfg::CreateConfiguration(static_cast<SC_CONFIGURE_VERSION>(version), nullptr));
    QVERIFY(p.active);
    QCOMPARE(p.Levels()->GetItemCount(), 0);
    QCOMPARE(p.Edit(LevelDlg::IDC_NICKNAME)->text(), QString());
    p.Type(LevelDlg::IDC_NICKNAME, "STUDIO");
    // Every variant adds it at once: it takes a number of its own (its id).
    QCOMPARE(p.Status(), QString());
    QCOMPARE(Rows(p.Levels()), QStringList{"STUDIO"});
    QCOMPARE(SelectedRow(p.Levels()), 0);
    const p2_com_level_data stored = p.Stored(1);
    QCOMPARE(TextOf(stored.nickName), QString("STUDIO"));
    QCOMPARE(TextOf(stored.name), QString("STUDIO"));
    QCOMPARE(int(stored.levelNumber), 1);
    QCOMPARE(p.Edit(LevelDlg::IDC_NUMBER)->text(), QString("1"));
    QCOMPARE(p.Edit(LevelDlg::IDC_NAME)->text(), QString("STUDIO"));
    // One hook for the whole new record, though name and number were filled in along with the
    // nickname. It already carries the id the level was given.
    QCOMPARE(p.editor->Hooks(), QStringList{"AddLevel"});
    QCOMPARE(p.editor->calls[0].id, uint16_t(1));
  }

  // Ids 1 to 3 are in use, so the new level gets id 4 and takes 4 as its number if no level has
  // it. Otherwise it takes the lowest free one: with VID at 2, AUD at 1 and TC moved to 4, that is
  // 3.
  void addTakesTheFirstFreeDefaultName_data() {
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("tcNumber");  // the number TC holds before the Add
    QTest::addColumn<int>("number");    // the new level's (id 4)
    QTest::newRow("V1: its id") << 1 << 3 << 4;
    QTest::newRow("V2: its id") << 2 << 3 << 4;
    QTest::newRow("V2: id taken as a number, the lowest free") << 2 << 4 << 3;
    QTest::newRow("V3: id taken as a number, the lowest free") << 3 << 4 << 3;
    QTest::newRow("Melko: id taken as a number, the lowest free") << 5 << 4 << 3;
    QTest::newRow("Tarvo: its id, as loading gives it") << 4 << 3 << 4;
  }
  void addTakesTheFirstFreeDefaultName() {
    QFETCH(int, version);
    QFETCH(int, tcNumber);
    QFETCH(int, number);
    leveltest::LevelPage p(static_cast<SC_CONFIGURE_VERSION>(version));
    QVERIFY(p.active);
    // LEVEL1 is taken; the pending rename of VID is committed by the Add.
    p2_com_level_data tc = p.Stored(kTc);
    Fill(tc.nickName, "LEVEL1");
    tc.levelNumber = static_cast<uint16_t>(tcNumber);
    // Goes straight to the model, so the page is not told. Add must therefore look for free names
    // and numbers in the model, not in its own list, which still reads TC.
    QCOMPARE(p.cfg->Config_Set_LevelData(&tc), 0);
    // The text is set without leaving the field, so the rename is still pending when Add is fired.
    p.Edit(LevelDlg::IDC_NAME)->setText("VIDEO");
    p.editor->FireCommand(LevelDlg::IDC_ADD);
    QCOMPARE(p.Status(), QString());
    QCOMPARE(p.Edit(LevelDlg::IDC_NICKNAME)->text(), QString("LEVEL2"));
    QCOMPARE(p.Edit(LevelDlg::IDC_NAME)->text(), QString("LEVEL2"));
    // The default nickname is focused and selected, so that the user's first keystroke replaces
    // it.
    QVERIFY(p.Edit(LevelDlg::IDC_NICKNAME)->hasFocus());
    QCOMPARE(p.Edit(LevelDlg::IDC_NICKNAME)->selectedText(), QString("LEVEL2"));
    QCOMPARE(TextOf(p.Stored(kVid).name), QString("VIDEO"));
    // The order matters: the pending rename has to be stored while VID is still the current
    // record. Were the new level made current first, VIDEO would be lost or land on the wrong
    // level.
    QCOMPARE(p.editor->Hooks(), (QStringList{"Name", "AddLevel"}));
    QCOMPARE(p.editor->calls[0].id, kVid);
    // TC was renamed behind the page's back; its row keeps the text it had.
    QCOMPARE(Rows(p.Levels()), (QStringList{"VID", "AUD", "TC", "LEVEL2"}));
    QCOMPARE(SelectedRow(p.Levels()), 3);
    QCOMPARE(TextOf(p.Stored(4).nickName), QString("LEVEL2"));
    QCOMPARE(int(p.Stored(4).levelNumber), number);
    QCOMPARE(int(p.editor->GetCurrentLevel().levelNumber), number);
    // A second Add: again a number no level has.
    p.editor->FireCommand(LevelDlg::IDC_ADD);
    QCOMPARE(p.Status(), QString());
    QCOMPARE(p.Levels()->GetItemCount(), 5);
    QSet<int> numbers;
    // The new levels have ids 4 and 5. A set drops duplicates, so a size of 5 proves all five
    // numbers differ; with TC at 4 they are 2, 1, 4, 3 and 5.
    for (uint16_t id = 1; id <= 5; ++id) numbers.insert(p.Stored(id).levelNumber);
    QCOMPARE(numbers.size(), 5);
    QVERIFY(!numbers.contains(0));
  }

  // A typed or pasted number: 0 and a number another level has are refused
  // with a message, the field shows the stored number again, nothing is
  // stored or reported; a free number is stored.
  void aTypedNumberMustBeFreeAndNotZero_data() {
    QTest::addColumn<int>("version");
    QTest::addColumn<bool>("paste");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("stored");  // VID's number afterwards (2 before)
    const QString zero = "The Level Number value must be 1 to 32768, unable to add/update Level.";
    const QString aud = "This level number has already been assigned to level [AUD], unable to add/update Level.";
    const QString tc = "This level number has already been assigned to level [TC], unable to add/update Level.";
    // These are the variants that show the number field. Three variants, two ways of entry and
    // five texts give 30 rows.
    for (int version : {2, 3, 5}) {
      for (bool paste : {false, true}) {
        const char* how = paste ? "pasted" : "typed";
        QTest::addRow("V%d %s 0", version, how) << version << paste << "0" << zero << 2;
        // An emptied field counts as 0, and so gets the range message and not one of its own.
        QTest::addRow("V%d %s empty", version, how) << version << paste << "" << zero << 2;
        QTest::addRow("V%d %s AUD's 1", version, how) << version << paste << "1" << aud << 2;
        QTest::addRow("V%d %s TC's 3", version, how) << version << paste << "3" << tc << 2;
        QTest::addRow("V%d %s 7", version, how) << version << paste << "7"
                                                << "" << 7;
      }
    }
  }
  // Typing and pasting must end alike, since a check made only on key presses would let a pasted
  // number through.
  void aTypedNumberMustBeFreeAndNotZero() {
    QFETCH(int, version);
    QFETCH(bool, paste);
    QFETCH(QString, typed);
    QFETCH(QString, status);
    QFETCH(int, stored);
    leveltest::LevelPage p(static_cast<SC_CONFIGURE_VERSION>(version));
    QVERIFY(p.active);
    QLineEdit* number = p.Edit(LevelDlg::IDC_NUMBER);
    QCOMPARE(number->text(), QString("2"));
    if (paste) {
      // This replaces the contents of the clipboard, which is shared by the whole application.
      QApplication::clipboard()->setText(typed);
      number->setFocus();
      number->selectAll();
      QTest::keySequence(number, QKeySequence::Paste);
      // Pasting an empty text may leave the selected 2 in place, so the Delete key makes sure that
      // the field really is empty.
      if (typed.isEmpty()) QTest::keyClick(number, Qt::Key_Delete);
      p.Elsewhere()->setFocus();
      QCoreApplication::processEvents();
    } else {
      p.Type(LevelDlg::IDC_NUMBER, typed);
    }
    QCOMPARE(p.Status(), status);
    QCOMPARE(int(p.Stored(kVid).levelNumber), stored);
    // After a refusal the field is back at 2. Were the refused text left there, choosing another
    // level below would commit it again.
    QCOMPARE(number->text(), QString::number(stored));
    // A status text and the Order hook exclude each other: either the number was refused and
    // nothing is reported, or it was stored and reported once.
    QCOMPARE(p.editor->Hooks(), status.isEmpty() ? QStringList{"Order"} : QStringList());
    QCOMPARE(p.boxes.Boxes().size(), size_t(0));
    // Choosing another level leaves nothing pending: no second refusal.
    p.Select(1);
    QCOMPARE(p.Edit(LevelDlg::IDC_NICKNAME)->text(), QString("AUD"));
    QCOMPARE(int(p.Stored(kVid).levelNumber), stored);
  }

  // A file or import may hold a number twice (or 0): both levels are listed
  // and each stays editable.
  void levelsSharingANumberStayEditable() {
    // Only the variants with a visible number field are tried, since the last step types a new
    // number.
    for (int version : {2, 3, 5}) {
      auto model = MakeLevelModel(static_cast<SC_CONFIGURE_VERSION>(version));
      // Config_Get_Level gives the model's own record, so these writes get past the checks a store
      // would make, as a loaded file might.
      model->Config_Get_Level(kAud)->levelNumber = 2;  // VID's number
      model->Config_Get_Level(kTc)->levelNumber = 0;
      leveltest::LevelPage p(std::move(model));
      QVERIFY(p.active);
      QCOMPARE(Rows(p.Levels()), (QStringList{"VID", "AUD", "TC"}));
      p.Select(1);
      // The nickname is committed while AUD still shares number 2 with VID. A clash must be
      // refused only when the number itself is edited; checked on every store, it would lock both
      // levels.
      p.Type(LevelDlg::IDC_NICKNAME, "AUDIO");
      QCOMPARE(p.Status(), QString());
      QCOMPARE(TextOf(p.Stored(kAud).nickName), QString("AUDIO"));
      QCOMPARE(int(p.Stored(kAud).levelNumber), 2);
      p.Select(2);
      p.Type(LevelDlg::IDC_INPUTS, "20");
      QCOMPARE(int(p.Stored(kTc).numInputs), 20);
      // Storing the input count must not repair the number on the side: it stays 0 until the user
      // types another.
      QCOMPARE(int(p.Stored(kTc).levelNumber), 0);
      // Its number made free: taken.
      p.Type(LevelDlg::IDC_NUMBER, "5");
      QCOMPARE(p.Status(), QString());
      QCOMPARE(int(p.Stored(kTc).levelNumber), 5);
    }
  }

  // Three levels from the fixture and ids 4 to 8 make the eight this variant allows. Add then
  // finds no id and has to leave the list and the hooks untouched.
  void addWithEveryIdTakenSaysSo() {
    auto model = MakeLevelModel(SC_CONFIGURE_TARVO);  // at most 8 levels
    for (uint16_t id = 4; id <= 8; ++id) {
      p2_com_level_data l{};
      l.id = id;
      Fill(l.nickName, "L" + std::to_string(id));
      Fill(l.name, "L" + std::to_string(id));
      // The records leave levelNumber at 0, which the model accepts here.
      QCOMPARE(model->Config_Set_LevelData(&l), 0);
    }
    leveltest::LevelPage full(std::move(model));
    QVERIFY(full.active);
    QCOMPARE(full.Levels()->GetItemCount(), 8);
    full.editor->FireCommand(LevelDlg::IDC_ADD);
    QCOMPARE(full.Status(),
             QString("Failed get new Level ID (Maybe you have added 8 Level items), unable to add/update Level."));
    QCOMPARE(full.Levels()->GetItemCount(), 8);
    QVERIFY(full.editor->calls.empty());
  }

  // One page goes through all the steps, so each builds on the one before: the refused edits come
  // first and must leave no hook behind, as the list of two further down proves.
  void nicknamesNamesAndDescriptions() {
    leveltest::LevelPage p(SC_CONFIGURE_V2);
    QVERIFY(p.active);
    QCOMPARE(p.Edit(LevelDlg::IDC_NICKNAME)->text(), QString("VID"));
    // Cleared nickname: the old one comes back and keeps the focus.
    p.Edit(LevelDlg::IDC_NICKNAME)->setFocus();
    p.Edit(LevelDlg::IDC_NICKNAME)->clear();
    p.Elsewhere()->setFocus();
    QCoreApplication::processEvents();
    QCOMPARE(p.Edit(LevelDlg::IDC_NICKNAME)->text(), QString("VID"));
    QVERIFY(p.Edit(LevelDlg::IDC_NICKNAME)->hasFocus());
    // A nickname another level has: refused the same way.
    p.Type(LevelDlg::IDC_NICKNAME, "AUD");
    QCOMPARE(p.Edit(LevelDlg::IDC_NICKNAME)->text(), QString("VID"));
    QVERIFY(p.editor->calls.empty());
    // A taken name too.
    p.Type(LevelDlg::IDC_NAME, "TC level");
    QCOMPARE(p.Edit(LevelDlg::IDC_NAME)->text(), QString("VID level"));
    // Accepted: stored, shown in the list, reported.
    p.Type(LevelDlg::IDC_NICKNAME, "VIDEO");
    QCOMPARE(Rows(p.Levels()), (QStringList{"VIDEO", "AUD", "TC"}));
    QCOMPARE(TextOf(p.Stored(kVid).nickName), QString("VIDEO"));
    // A cleared description is stored.
    TypeAndLeave(p.Control<QPlainTextEdit>(LevelDlg::IDC_DESCRIPTION), "", p.Elsewhere());
    QCOMPARE(TextOf(p.Stored(kVid).description), QString());
    // Four edits before this were refused or accepted in turn, yet only the accepted two are
    // listed, each with its old and new text.
    QCOMPARE(p.editor->Hooks(), (QStringList{"NickName", "Description"}));
    QCOMPARE(p.editor->calls[0].oldText, QString("VID"));
    QCOMPARE(p.editor->calls[0].newText, QString("VIDEO"));
    QCOMPARE(p.editor->calls[1].oldText, QString("VID description"));
    QCOMPARE(p.editor->calls[1].newText, QString());
    QCOMPARE(p.cfg->IsModified(), 1);
    // A name is cut to its field, in the code page.
    p.Edit(LevelDlg::IDC_NAME)->setFocus();
    // Five characters and 40 x make 45, cut to the 32 the field holds. The accented letter is one
    // byte, 0xE9, in the code page; in UTF-8 it would take two and shift the cut.
    p.Edit(LevelDlg::IDC_NAME)->setText(QString::fromUtf8("Caf\u00e9 ") + QString(40, 'x'));
    p.Elsewhere()->setFocus();
    QCoreApplication::processEvents();
    // Both sides go through char, because 0xE9 is negative where char is signed and would not
    // equal 233.
    QCOMPARE(int(p.Stored(kVid).name[3]), int(char(0xE9)));
    QCOMPARE(TextOf(p.Stored(kVid).name).size(), 32);
  }

  // One row for each field with a hook of its own. Each typed value differs from VID's stored one
  // and breaks no rule, so exactly one hook must fire.
  void everyHookFindsTheCurrentRecordChanged_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("hook");
    QTest::newRow("nickname") << LevelDlg::IDC_NICKNAME << "VIDEO"
                              << "NickName";
    QTest::newRow("name") << LevelDlg::IDC_NAME << "VIDEO LEVEL"
                          << "Name";
    QTest::newRow("inputs") << LevelDlg::IDC_INPUTS << "100"
                            << "Input";
    QTest::newRow("outputs") << LevelDlg::IDC_OUTPUTS << "120"
                             << "Output";
    QTest::newRow("number") << LevelDlg::IDC_NUMBER << "12"
                            << "Order";
    QTest::newRow("description") << LevelDlg::IDC_DESCRIPTION << "new text"
                                 << "Description";
  }
  // A hook may read the editor's current record, so that record has to be updated before the hook
  // is called. The recorder keeps the bytes it saw at that moment, and they are compared with the
  // model afterwards.
  void everyHookFindsTheCurrentRecordChanged() {
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(QString, hook);
    leveltest::LevelPage p(SC_CONFIGURE_V2);
    QVERIFY(p.active);
    // The description is a QPlainTextEdit, which the line edit lookup in Type does not cover.
    if (field == LevelDlg::IDC_DESCRIPTION) {
      TypeAndLeave(p.Control<QPlainTextEdit>(field), typed, p.Elsewhere());
    } else {
      p.Type(field, typed);
    }
    QCOMPARE(p.editor->Hooks(), QStringList{hook});
    const HookCall& call = p.editor->calls[0];
    QCOMPARE(call.id, kVid);
    // The record the hook saw is the model's record after the change.
    QCOMPARE(call.record, BytesOf(p.Stored(kVid)));
    p2_com_level_data seen{};
    // The snapshot is plain bytes, so it is copied into a real record before its members are read.
    std::memcpy(static_cast<void*>(&seen), call.record.data(), sizeof seen);
    if (hook == "NickName") QCOMPARE(TextOf(seen.nickName), typed);
    if (hook == "Name") QCOMPARE(TextOf(seen.name), typed);
    // For counts and numbers the values are old, then new: {64, 100} here and {2, 12} for the
    // number.
    if (hook == "Input") QCOMPARE(call.values, (std::vector<int>{64, 100}));
    if (hook == "Input") QCOMPARE(int(seen.numInputs), 100);
    if (hook == "Output") QCOMPARE(int(seen.numOutputs), 120);
    if (hook == "Order") QCOMPARE(call.values, (std::vector<int>{2, 12}));
    if (hook == "Description") QCOMPARE(TextOf(seen.description), typed);
  }

  // Setting either box clears the other within the same store, since a record with both would be
  // refused by the model (code -7). That single change is reported by one ChopMode hook, whichever
  // box was clicked.
  void chopModeAndPortLevelExcludeEachOther() {
    leveltest::LevelPage p(SC_CONFIGURE_V2);
    QVERIFY(p.active);
    auto* chop = p.Control<QCheckBox>(LevelDlg::IDC_CHOPMODE);
    auto* port = p.Control<QCheckBox>(LevelDlg::IDC_PORTLEVEL);
    p.Click(LevelDlg::IDC_PORTLEVEL);
    QVERIFY(port->isChecked());
    p.Click(LevelDlg::IDC_CHOPMODE);
    QVERIFY(chop->isChecked());
    QVERIFY(!port->isChecked());
    QCOMPARE(p.editor->Hooks(), (QStringList{"ChopMode", "ChopMode"}));
    // The four values are old chop, new chop, old port, new port. Port level alone gives {0, 0, 0,
    // 1}; chop mode over it gives {0, 1, 1, 0}, so chop goes on as port goes off.
    QCOMPARE(p.editor->calls[0].values, (std::vector<int>{0, 0, 0, 1}));
    QCOMPARE(p.editor->calls[1].values, (std::vector<int>{0, 1, 1, 0}));
    QCOMPARE(int(p.Stored(kVid).chopMode), int(uint8_t(1)));
    QCOMPARE(int(p.Stored(kVid).portLevel), int(uint8_t(0)));
    // Port level over chop mode.
    p.Click(LevelDlg::IDC_PORTLEVEL);
    QVERIFY(!chop->isChecked());
    QCOMPARE(p.editor->calls[2].values, (std::vector<int>{1, 0, 0, 1}));
  }

  void chopModeInTheSmallScaleVariantsKeepsThePortFlag_data() {
    QTest::addColumn<int>("version");
    QTest::newRow("Tarvo") << 4;
    QTest::newRow("Melko") << 5;
  }
  // The port level box is hidden in these variants, so the hook's port values must come from the
  // stored record and not from the control.
  void chopModeInTheSmallScaleVariantsKeepsThePortFlag() {
    QFETCH(int, version);
    leveltest::LevelPage p(static_cast<SC_CONFIGURE_VERSION>(version));
    QVERIFY(p.active);
    p.Click(LevelDlg::IDC_CHOPMODE);
    QCOMPARE(p.editor->Hooks(), QStringList{"ChopMode"});
    // The stored port flag travels as both the old and the new port value.
    QCOMPARE(p.editor->calls[0].values, (std::vector<int>{0, 1, 0, 0}));
    QCOMPARE(int(p.Stored(kVid).chopMode), int(uint8_t(1)));
  }

  // VID has components C1 to C8, which is as many as a level can hold; C9 and C10 are free. Each
  // move is stored at once, and both lists stay in id order whatever order the moves are made in.
  void componentListsKeepIdOrderAndEightAtMost() {
    leveltest::LevelPage p(SC_CONFIGURE_V2);
    QVERIFY(p.active);
    auto* selected = p.Control<vkui::ListCtrl>(LevelDlg::IDC_SELECTED);
    auto* available = p.Control<vkui::ListCtrl>(LevelDlg::IDC_AVAILABLE);
    QCOMPARE(Rows(selected), (QStringList{"C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8"}));
    QCOMPARE(Rows(available), (QStringList{"C9", "C10"}));
    QCOMPARE(SelectedRow(selected), 0);
    QCOMPARE(SelectedRow(available), 0);
    // Eight already: "<<" does nothing.
    p.Click(LevelDlg::IDC_INSERT);
    QCOMPARE(selected->GetItemCount(), 8);
    QCOMPARE(int(p.Stored(kVid).compCount), int(uint16_t(8)));
    // ">>" takes C1 out; it goes before C9.
    p.Click(LevelDlg::IDC_REMOVE);
    QCOMPARE(Rows(available), (QStringList{"C1", "C9", "C10"}));
    QCOMPARE(SelectedRow(selected), 0);
    p2_com_level_data vid = p.Stored(kVid);
    QCOMPARE(int(vid.compCount), int(uint16_t(7)));
    std::vector<uint16_t> ids(8);
    // The ids are copied out as bytes: eight slots of two bytes are 16. After C1 leaves, the rest
    // close up and the freed last slot is 0, giving 2 to 8 and then 0.
    std::memcpy(ids.data(), reinterpret_cast<const char*>(&vid) + offsetof(p2_com_level_data, compIds), 16);
    QCOMPARE(ids, (std::vector<uint16_t>{2, 3, 4, 5, 6, 7, 8, 0}));
    // The last row of the selected list moves, then the selection is the new last.
    ClickRow(selected, 6);
    p.Click(LevelDlg::IDC_REMOVE);
    QCOMPARE(SelectedRow(selected), 5);
    QCOMPARE(Rows(available), (QStringList{"C1", "C8", "C9", "C10"}));
    // Row 2 is now C9. Once it moves, C10 slides into row 2, so the selection keeps its index and
    // not its component.
    ClickRow(available, 2);
    p.Click(LevelDlg::IDC_INSERT);
    QCOMPARE(Rows(selected), (QStringList{"C2", "C3", "C4", "C5", "C6", "C7", "C9"}));
    QCOMPARE(SelectedRow(available), 2);
    vid = p.Stored(kVid);
    QCOMPARE(int(vid.compCount), int(uint16_t(7)));
    QCOMPARE(int(vid.compIds[6]), int(uint16_t(9)));
    // Component moves reach the model without any of the recorded hooks being called.
    QVERIFY(p.editor->calls.empty());
  }

  // Covers what the page shows after a deletion: the row that took the deleted one's place, the
  // new last row, or an empty form. No answer is queued for the question, so the test relies on
  // the box recorder's default letting the deletion go ahead.
  void deletingLevels() {
    leveltest::LevelPage p(SC_CONFIGURE_V1);
    QVERIFY(p.active);
    // Online: refused with a box.
    p.cfg->SetOnlineUpdating(1);
    p.Select(2);
    p.Click(LevelDlg::IDC_DELETE);
    QCOMPARE(p.boxes.Boxes().size(), size_t(1));
    QCOMPARE(p.boxes.Boxes()[0].text, QString("Cannot delete level in online mode."));
    QCOMPARE(p.Levels()->GetItemCount(), 3);
    // TC is still selected after the refusal, so the next click deletes it without choosing it
    // again.
    p.cfg->SetOnlineUpdating(0);
    // The last row: the new last row is shown.
    p.Click(LevelDlg::IDC_DELETE);
    QCOMPARE(Rows(p.Levels()), (QStringList{"VID", "AUD"}));
    QCOMPARE(SelectedRow(p.Levels()), 1);
    QCOMPARE(p.Edit(LevelDlg::IDC_NICKNAME)->text(), QString("AUD"));
    QVERIFY(!p.cfg->Config_Get_Level(kTc));
    // The Delete key in the list; the level's components go with it.
    p.Select(0);
    p.Levels()->setFocus();
    QTest::keyClick(p.Levels(), Qt::Key_Delete);
    QCOMPARE(Rows(p.Levels()), QStringList{"AUD"});
    QCOMPARE(p.Edit(LevelDlg::IDC_NICKNAME)->text(), QString("AUD"));
    // Component 1 belonged to VID; a component must not outlive the level that holds it.
    QVERIFY(!p.cfg->Config_Get_Component(1));
    // The only level: every field empties.
    p.Click(LevelDlg::IDC_DELETE);
    QCOMPARE(p.Levels()->GetItemCount(), 0);
    for (int id : {LevelDlg::IDC_NICKNAME, LevelDlg::IDC_NAME}) QCOMPARE(p.Edit(id)->text(), QString());
    // The cleared form shows a zeroed record, so the counts read 0 while the texts are empty.
    QCOMPARE(p.Edit(LevelDlg::IDC_INPUTS)->text(), QString("0"));
    QCOMPARE(p.Control<QPlainTextEdit>(LevelDlg::IDC_DESCRIPTION)->toPlainText(), QString());
    // Id 0 marks the pending record again, so a nickname typed now would make a new level.
    QCOMPARE(int(p.editor->GetCurrentLevel().id), int(uint16_t(0)));
    QVERIFY(p.editor->calls.empty());
    SaveShot(p.editor.get(), "level_editor_v1_empty");
  }

  // The question before a deletion names each kind of record that goes with
  // the level and how many; one of a kind reads in the singular.
  void theDeletionQuestionNamesWhatGoesWithTheLevel_data() {
    QTest::addColumn<QList<int>>("counts");  // components, panels, tielines, tieline sources, entries, lists
    QTest::addColumn<QString>("text");
    const QString head = QStringLiteral("Delete the level VID?\n");
    QTest::newRow("nothing") << QList<int>{0, 0, 0, 0, 0, 0} << head + "No other record is deleted with it.";
    QTest::newRow("components only") << QList<int>{2, 0, 0, 0, 0, 0} << head + "Deleted with it: its 2 components.";
    // Every kind at one gives the singular forms and the full order of the kinds. The parts are
    // joined by commas, with "and" and no comma before the last.
    QTest::newRow("one of each")
        << QList<int>{1, 1, 1, 1, 1, 1}
        << head +
               "Deleted with it: its component, the panel whose status level it is, the tieline on it, the "
               "tieline source on it, the salvo entry it leaves empty and the data-key list it leaves empty.";
    QTest::newRow("several of each")
        << QList<int>{8, 2, 3, 4, 5, 6}
        << head +
               "Deleted with it: its 8 components, the 2 panels whose status level it is, the 3 tielines on it, "
               "the 4 tieline sources on it, the 5 salvo entries it leaves empty and the 6 data-key lists it "
               "leaves empty.";
    // Kinds with a count of 0 are left out, and two remaining parts are joined by "and" alone.
    QTest::newRow("panels and lists") << QList<int>{0, 1, 0, 0, 0, 2}
                                      << head +
                                             "Deleted with it: the panel whose status level it is and the 2 "
                                             "data-key lists it leaves empty.";
  }
  // The text is built from the name and the counts alone, so no page or model is needed. The
  // counts are assigned by position and must keep the order given in the data function.
  void theDeletionQuestionNamesWhatGoesWithTheLevel() {
    QFETCH(QList<int>, counts);
    QFETCH(QString, text);
    CSCCommonCfg::LevelDeletionReach reach;
    reach.components = static_cast<size_t>(counts[0]);
    reach.panels = static_cast<size_t>(counts[1]);
    reach.tielines = static_cast<size_t>(counts[2]);
    reach.tielineSources = static_cast<size_t>(counts[3]);
    reach.salvoEntries = static_cast<size_t>(counts[4]);
    reach.dataKeyLists = static_cast<size_t>(counts[5]);
    QCOMPARE(LevelDlg::LevelDeletionQuestion(QStringLiteral("VID"), reach), text);
  }

  // Delete asks first, in every variant: No deletes nothing, Yes deletes the
  // level with what the question named. VID has eight components, is the
  // status level of a panel, and is the only level of a tieline's, a salvo
  // entry's and a data-key list's.
  void deletingALevelAsksFirst_data() {
    QTest::addColumn<int>("version");
    for (int version : {1, 2, 3, 4, 5}) QTest::addRow("V%d", version) << version;
  }
  void deletingALevelAsksFirst() {
    QFETCH(int, version);
    // The records below are put straight into the model's lists, each tied to VID in a different
    // way, so that one deletion has to find them all.
    auto model = MakeLevelModel(static_cast<SC_CONFIGURE_VERSION>(version));
    auto panel = std::make_unique<p2_com_panel_data>();
    std::memset(static_cast<void*>(panel.get()), 0, sizeof *panel);
    panel->id = 700;
    panel->statusLevel = kVid;
    model->GetPanelsInfo().push_back(std::move(panel));
    auto tieline = std::make_unique<p2_tieline_data>();
    std::memset(static_cast<void*>(tieline.get()), 0, sizeof *tieline);
    tieline->id = 1;
    // VID is only one end of the tieline. Losing either end removes it, even though AUD stays.
    tieline->destLevel = kVid;
    tieline->srcLevel = kAud;
    model->GetTielinesInfo().push_back(std::move(tieline));
    auto entry = std::make_unique<p2_com_salvo_entry_data>();
    std::memset(static_cast<void*>(entry.get()), 0, sizeof *entry);
    entry->id = 1;
    entry->salvoGroupId = 1;
    entry->destId = 1;
    // Sources are indexed by level id minus 1. Only VID's slot is filled, so the entry is left
    // empty without it; with a second source it would not count as going with the level.
    entry->source[kVid - 1] = 1;
    model->GetSalvoEntriesInfo().push_back(std::move(entry));
    auto keys = std::make_unique<p2_com_data_key_list_data>();
    std::memset(static_cast<void*>(keys.get()), 0, sizeof *keys);
    keys->id = 1;
    // The list's only key is a level key with VID's id as its value, so removing that key empties
    // the list.
    keys->keyType[0] = P2_KEY_LEVEL;
    keys->value1[0] = kVid;
    model->GetDataKeyListsInfo().push_back(std::move(keys));
    // Building the model may have marked it as modified. It is cleared here so that the check
    // after No shows that neither opening the page nor asking has changed anything.
    model->SetModified(0);
    leveltest::LevelPage p(std::move(model));
    QVERIFY(p.active);
    const QString question = QStringLiteral(
        "Delete the level VID?\nDeleted with it: its 8 components, the panel whose status level it is, the tieline on "
        "it, the salvo entry it leaves empty and the data-key list it leaves empty.");

    p.Select(0);
    // The answer has to be queued before the click, because the question is asked while the click
    // is being handled.
    p.boxes.AnswerBoxes({IDNO});
    p.Click(LevelDlg::IDC_DELETE);
    QCOMPARE(p.boxes.Boxes().size(), size_t(1));
    QCOMPARE(p.boxes.Boxes()[0].text, question);
    QCOMPARE(p.boxes.Boxes()[0].type, unsigned(MB_YESNO | MB_ICONQUESTION));
    QCOMPARE(Rows(p.Levels()), (QStringList{"VID", "AUD", "TC"}));
    QVERIFY(p.cfg->Config_Get_Level(kVid));
    QVERIFY(p.cfg->Config_Get_Component(1));
    QVERIFY(p.cfg->Config_Get_Panel(700));
    // Every kind of record the question named is looked up after No, so a deletion that began
    // before asking would show.
    QCOMPARE(p.cfg->GetTielinesInfo().size(), size_t(1));
    QCOMPARE(p.cfg->GetSalvoEntriesInfo().size(), size_t(1));
    QCOMPARE(p.cfg->GetDataKeyListsInfo().size(), size_t(1));
    QCOMPARE(p.cfg->IsModified(), 0);

    // The Delete key asks the same; Yes deletes.
    p.boxes.AnswerBoxes({IDYES});
    p.Levels()->setFocus();
    QTest::keyClick(p.Levels(), Qt::Key_Delete);
    // The recorder keeps earlier boxes, so the second question is at index 1.
    QCOMPARE(p.boxes.Boxes().size(), size_t(2));
    QCOMPARE(p.boxes.Boxes()[1].text, question);
    QCOMPARE(Rows(p.Levels()), (QStringList{"AUD", "TC"}));
    QVERIFY(!p.cfg->Config_Get_Level(kVid));
    QVERIFY(!p.cfg->Config_Get_Component(1));
    QVERIFY(!p.cfg->Config_Get_Panel(700));
    QVERIFY(p.cfg->GetTielinesInfo().empty());
    QVERIFY(p.cfg->GetSalvoEntriesInfo().empty());
    QVERIFY(p.cfg->GetDataKeyListsInfo().empty());

    // A level nothing else goes with is asked about too.
    p.boxes.AnswerBoxes({IDNO});
    // With VID gone, row 1 is TC, to which nothing in the model refers.
    p.Select(1);
    p.Click(LevelDlg::IDC_DELETE);
    QCOMPARE(p.boxes.Boxes().back().text, QStringLiteral("Delete the level TC?\nNo other record is deleted with it."));
    QCOMPARE(Rows(p.Levels()), (QStringList{"AUD", "TC"}));
  }

  // Lists what each variant hides; whatever is not listed must be visible. Narrowed marks the two
  // variants without component lists, where the information box gives up 200 pixels of width.
  void eachVariantShowsItsControls_data() {
    QTest::addColumn<int>("version");
    QTest::addColumn<QList<int>>("hidden");
    QTest::addColumn<bool>("narrowed");
    const QList<int> noComponents = {
        LevelDlg::IDC_NUMBER,    LevelDlg::IDC_NUMBER_LABEL,   LevelDlg::IDC_SELECTED,
        LevelDlg::IDC_AVAILABLE, LevelDlg::IDC_SELECTED_LABEL, LevelDlg::IDC_AVAILABLE_LABEL,
        LevelDlg::IDC_REMOVE,    LevelDlg::IDC_INSERT,         LevelDlg::IDC_PORTLEVEL};
    QTest::newRow("V1") << 1 << noComponents << true;
    QTest::newRow("V2") << 2 << QList<int>{} << false;
    QTest::newRow("V3") << 3 << QList<int>{} << false;
    QTest::newRow("Tarvo") << 4 << noComponents << true;
    QTest::newRow("Melko") << 5 << QList<int>{LevelDlg::IDC_PORTLEVEL} << false;
  }
  void eachVariantShowsItsControls() {
    QFETCH(int, version);
    QFETCH(QList<int>, hidden);
    QFETCH(bool, narrowed);
    leveltest::LevelPage p(static_cast<SC_CONFIGURE_VERSION>(version));
    QVERIFY(p.active);
    // A control missing from this list is not checked at all, so one added to the page has to be
    // added here, and to the hidden lists where it applies.
    const QList<int> all = {LevelDlg::IDC_NICKNAME,  LevelDlg::IDC_NAME,           LevelDlg::IDC_INPUTS,
                            LevelDlg::IDC_OUTPUTS,   LevelDlg::IDC_CHOPMODE,       LevelDlg::IDC_DESCRIPTION,
                            LevelDlg::IDC_NUMBER,    LevelDlg::IDC_NUMBER_LABEL,   LevelDlg::IDC_SELECTED,
                            LevelDlg::IDC_AVAILABLE, LevelDlg::IDC_SELECTED_LABEL, LevelDlg::IDC_AVAILABLE_LABEL,
                            LevelDlg::IDC_REMOVE,    LevelDlg::IDC_INSERT,         LevelDlg::IDC_PORTLEVEL};
    for (int id : all) QCOMPARE(p.Control(id)->isVisible(), !hidden.contains(id));
    // V2 hides nothing and is not narrowed, so a second page in that variant gives the full width
    // to measure against.
    leveltest::LevelPage wide(SC_CONFIGURE_V2);
    const int shrink = wide.Control(LevelDlg::IDC_INFORMATION)->width() - p.Control(LevelDlg::IDC_INFORMATION)->width();
    QCOMPARE(shrink, narrowed ? 200 : 0);
    // Filled again: narrowed once only.
    p.editor->InitData(p.cfg.get());
    QCOMPARE(wide.Control(LevelDlg::IDC_INFORMATION)->width() - p.Control(LevelDlg::IDC_INFORMATION)->width(), shrink);
    if (version == 1 || version == 5) SaveShot(p.editor.get(), QString("level_editor_v%1").arg(version));
    if (version == 2) SaveShot(p.editor.get(), "level_editor_v2");
  }

  // Here the flag is set before the page opens, so the controls themselves are locked. Text fields
  // become read-only and still show VID, while buttons, the chop mode box and the level list are
  // disabled.
  void anOnlineUpdateLocksThePage() {
    auto model = MakeLevelModel(SC_CONFIGURE_V2);
    model->SetOnlineUpdating(1);
    leveltest::LevelPage p(std::move(model));
    QVERIFY(p.active);
    QVERIFY(p.Edit(LevelDlg::IDC_NICKNAME)->isReadOnly());
    QVERIFY(p.Control<QPlainTextEdit>(LevelDlg::IDC_DESCRIPTION)->isReadOnly());
    for (int id :
         {LevelDlg::IDC_ADD, LevelDlg::IDC_DELETE, LevelDlg::IDC_CHOPMODE, LevelDlg::IDC_LEVELS, LevelDlg::IDC_INSERT})
      QVERIFY(!p.Control(id)->isEnabled());
    QCOMPARE(p.Edit(LevelDlg::IDC_NICKNAME)->text(), QString("VID"));
    SaveShot(p.editor.get(), "level_editor_v2_online");
  }

  // The editor is built directly, since LevelPage always brings a model. Each entry point must
  // return early on a null model, with no hook and no row.
  void withoutAModelThePageIsInert() {
    RecordingLevelEditor editor;
    editor.InitData(nullptr);
    editor.CheckForChangedData();
    editor.FireCommand(LevelDlg::IDC_ADD);
    editor.FireCommand(LevelDlg::IDC_DELETE);
    QVERIFY(editor.calls.empty());
    QCOMPARE(editor.findControl<vkui::ListCtrl>(LevelDlg::IDC_LEVELS)->GetItemCount(), 0);
  }

  // The name is changed without leaving the field, so closing is the only thing that can commit
  // it. The model must still be there at that moment, and both it and the editor are read
  // afterwards.
  void closingThePageCommitsThePendingField() {
    leveltest::LevelPage p(SC_CONFIGURE_V2);
    QVERIFY(p.active);
    p.Edit(LevelDlg::IDC_NAME)->setText("CLOSED");
    p.editor->close();
    QCOMPARE(p.editor->Hooks(), QStringList{"Name"});
    QCOMPARE(TextOf(p.Stored(kVid).name), QString("CLOSED"));
  }
};

}  // namespace levcomptest

// The test class is declared in a .cpp file, so moc's output has to be included after it; without
// that the class's meta-object code would be missing at link time.
VK_QTEST_MAIN(levcomptest::LevelEditorTest)
#include "test_level_editor.moc"
