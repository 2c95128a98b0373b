// The reentry page driven like a user: the number edits of the first
// variant, each field's checks and hooks, refused numbers explained in a box,
// Add (the names, ids and numbers it takes, and its failure at each step),
// Delete in and out of online update, and the commit when the page closes.
#include <QLineEdit>
#include <QtTest>

#include "CatReentryTielineFixtures.h"
#include "QtTestMain.h"

namespace crttest {
namespace reentrytest {

using ReDlg = VkControl::CDlgReentryEditor;

// An open reentry page with shorthands for typing and for reading back the model, the hook calls
// and the boxes. The second constructor takes a finished model, for tests that must change it
// before the page opens.
struct RePage : EditorPage<RecordingReentryEditor> {
  explicit RePage(SC_CONFIGURE_VERSION version) : RePage(MakeCrtModel(version)) {}
  explicit RePage(std::unique_ptr<CSCCommonCfg> model) : EditorPage(std::move(model)) {}
  vkui::ListCtrl* List() const { return Control<vkui::ListCtrl>(ReDlg::IDC_REENTRIES); }
  // Moves the focus to the list after typing, because a field is checked and stored when it loses
  // the focus.
  void Type(int id, const QString& text) { TypeAndLeave(Edit(id), text, List()); }
  // Reads the record from the configuration and not from the page, so it shows what was really
  // stored. It starts out zeroed, as the result of the lookup is not looked at.
  p2_com_reentry_data Stored(uint16_t id) const {
    p2_com_reentry_data r{};
    cfg->Config_GetReentryData_ByID(id, &r);
    return r;
  }
  // One line per hook call: the hook and the reentry id, then old>new if there is a text or if two
  // values were passed. Examples are "AddReentry:1", "Name:1:REENTRY 1>STUDIO A" and
  // "SrcNumber:1:31>317".
  QStringList Calls() const {
    QStringList out;
    for (const auto& c : editor->calls) {
      QString line = c.hook + ":" + QString::number(c.id);
      if (!c.oldText.isEmpty() || !c.newText.isEmpty()) line += ":" + c.oldText + ">" + c.newText;
      if (c.values.size() == 2) line += QStringLiteral(":%1>%2").arg(c.values[0]).arg(c.values[1]);
      out << line;
    }
    return out;
  }
  QStringList BoxTexts() const {
    QStringList out;
    for (const auto& b : boxes.Boxes()) out << b.text;
    return out;
  }
};

// Sources (or destinations) numbered 3 to limit - 1, so that no number is
// left below the limit while an id still is.
void UseUpNumbers(CSCCommonCfg& cfg, bool sources, int limit) {
  // Starts at 3 because the model's own two entries hold 1 and 2. With limit 14 it adds 3 to 13:
  // every number below 14 is then taken, while the next id, 14, is still within a maximum of 14.
  for (uint16_t n = 3; n < limit; ++n) {
    if (sources) {
      auto& s = Append(cfg.GetSourcesInfo(), n);
      s.number = n;
      Fill(s.engName, "S" + std::to_string(n));
    } else {
      auto& d = Append(cfg.GetDestinationsInfo(), n);
      d.number = n;
      Fill(d.engName, "D" + std::to_string(n));
    }
  }
}

}  // namespace reentrytest

using namespace reentrytest;

// Each slot opens a page on a fresh model. A slot ending in _data supplies the rows for the slot
// of the same name without that ending, which then runs once per row.
class ReentryEditorTest : public QObject {
  Q_OBJECT

 private slots:
  // The first variant shows the reentry's source and destination ids in the number edits and locks
  // them; the second shows the stored numbers and lets them be edited.
  void theFirstVariantShowsTheIdsReadOnly() {
    for (auto version : {SC_CONFIGURE_V1, SC_CONFIGURE_V2}) {
      auto model = MakeCrtModel(version);
      // The numbers are set apart from the id 11, and from each other, so that the text in each
      // edit tells which value it came from.
      model->Config_Get_Reentry(1)->srcNumber = 31;
      model->Config_Get_Reentry(1)->destNumber = 41;
      RePage p(std::move(model));
      QVERIFY(p.active);
      const bool v1 = version == SC_CONFIGURE_V1;
      QCOMPARE(Rows(p.List()), (QStringList{"RE1", "RE2"}));
      QCOMPARE(SelectedRow(p.List()), 0);
      QCOMPARE(p.Edit(ReDlg::IDC_ENG_NAME)->text(), QString("RE1"));
      QCOMPARE(p.Edit(ReDlg::IDC_NICKNAME)->text(), QString("REN1"));
      QCOMPARE(p.Edit(ReDlg::IDC_NAME)->text(), QString("REENTRY 1"));
      QCOMPARE(p.Edit(ReDlg::IDC_SRC_NUMBER)->text(), QString(v1 ? "11" : "31"));
      QCOMPARE(p.Edit(ReDlg::IDC_DEST_NUMBER)->text(), QString(v1 ? "11" : "41"));
      QCOMPARE(p.Edit(ReDlg::IDC_SRC_NUMBER)->isReadOnly(), v1);
      QCOMPARE(p.Edit(ReDlg::IDC_DEST_NUMBER)->isReadOnly(), v1);
      QCOMPARE(p.Edit(ReDlg::IDC_NAME)->isReadOnly(), false);
      // Typed at, the read-only edit keeps the id and nothing is stored.
      p.Edit(ReDlg::IDC_SRC_NUMBER)->setFocus();
      // Nothing is selected, so the 7 is added at the end: 31 becomes 317 in the second variant.
      QTest::keyClicks(p.Edit(ReDlg::IDC_SRC_NUMBER), "7");
      p.List()->setFocus();
      QCoreApplication::processEvents();
      if (v1) {
        QCOMPARE(p.Edit(ReDlg::IDC_SRC_NUMBER)->text(), QString("11"));
        // The stored number must still be 31. Had the page written back the id it displays, it
        // would now be 11.
        QCOMPARE(p.Stored(1).srcNumber, uint16_t(31));
        QVERIFY(p.editor->calls.empty());
        SaveShot(p.editor.get(), "reentry_editor_v1");
      } else {
        QCOMPARE(p.Stored(1).srcNumber, uint16_t(317));
        QCOMPARE(p.Calls(), (QStringList{"SrcNumber:1:31>317"}));
        SaveShot(p.editor.get(), "reentry_editor_v2");
      }
    }
  }

  // A refused name goes back to the old text without a box, while a refused number is explained in
  // one. The values of a row must follow the columns in order and type, hence the int() around the
  // control ids and the typed empty list.
  void eachFieldCommitsWithItsChecks_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QStringList>("boxes");
    const QStringList none;
    // Exactly 32 characters, the 26 letters and 6 digits, which fill the name field to its last
    // byte.
    const QString longName = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
    QTest::newRow("name") << int(ReDlg::IDC_NAME) << "STUDIO A"
                          << "STUDIO A" << QStringList{"Name:1:REENTRY 1>STUDIO A"} << none;
    QTest::newRow("name of a destination") << int(ReDlg::IDC_NAME) << "DESTINATION 2"
                                           << "REENTRY 1" << none << none;
    QTest::newRow("name of a source") << int(ReDlg::IDC_NAME) << "SOURCE 2"
                                      << "REENTRY 1" << none << none;
    // Source 1 and destination 1 share the reentry's id: their names are taken all the same.
    QTest::newRow("name of source 1") << int(ReDlg::IDC_NAME) << "SOURCE 1"
                                      << "REENTRY 1" << none << none;
    QTest::newRow("name of destination 1") << int(ReDlg::IDC_NAME) << "DESTINATION 1"
                                           << "REENTRY 1" << none << none;
    QTest::newRow("nickname of source 1") << int(ReDlg::IDC_NICKNAME) << "SRCN1"
                                          << "REN1" << none << none;
    QTest::newRow("engineering name of destination 1") << int(ReDlg::IDC_ENG_NAME) << "DST1"
                                                       << "RE1" << none << none;
    QTest::newRow("name of the other reentry") << int(ReDlg::IDC_NAME) << "REENTRY 2"
                                               << "REENTRY 1" << none << none;
    QTest::newRow("32-character name") << int(ReDlg::IDC_NAME) << longName << longName
                                       << QStringList{"Name:1:REENTRY 1>" + longName} << none;
    // A name cannot be emptied: the old text comes back, no hook is called and no box appears.
    QTest::newRow("name emptied") << int(ReDlg::IDC_NAME) << ""
                                  << "REENTRY 1" << none << none;
    QTest::newRow("nickname") << int(ReDlg::IDC_NICKNAME) << "PGM"
                              << "PGM" << QStringList{"NickName:1:REN1>PGM"} << none;
    QTest::newRow("nickname of a destination") << int(ReDlg::IDC_NICKNAME) << "DSTN2"
                                               << "REN1" << none << none;
    QTest::newRow("engineering name") << int(ReDlg::IDC_ENG_NAME) << "LOOP"
                                      << "LOOP" << QStringList{"EngName:1:RE1>LOOP"} << none;
    QTest::newRow("engineering name emptied") << int(ReDlg::IDC_ENG_NAME) << ""
                                              << "RE1" << none << none;
    QTest::newRow("engineering name of a source") << int(ReDlg::IDC_ENG_NAME) << "SRC2"
                                                  << "RE1" << none << none;
    // Reentry 1 starts with number 21 on both sides. 30 is free; 1 belongs to source 1 and 22 to
    // reentry 2, and the box for these names the holder by its long name.
    QTest::newRow("source number") << int(ReDlg::IDC_SRC_NUMBER) << "30"
                                   << "30" << QStringList{"SrcNumber:1:21>30"} << none;
    QTest::newRow("source number of a source")
        << int(ReDlg::IDC_SRC_NUMBER) << "1"
        << "21" << none << QStringList{"This source number has already been assigned to source [SOURCE 1]"};
    QTest::newRow("source number of the other reentry")
        << int(ReDlg::IDC_SRC_NUMBER) << "22"
        << "21" << none << QStringList{"This source number has already been assigned to reentry [REENTRY 2]"};
    QTest::newRow("source number 0") << int(ReDlg::IDC_SRC_NUMBER) << "0"
                                     << "21" << none << QStringList{""};
    QTest::newRow("destination number") << int(ReDlg::IDC_DEST_NUMBER) << "9"
                                        << "9" << QStringList{"DesNumber:1:21>9"} << none;
    // Destination numbers are checked against the destinations in the same way, with a wording of
    // their own.
    QTest::newRow("destination number of a destination")
        << int(ReDlg::IDC_DEST_NUMBER) << "2"
        << "21" << none
        << QStringList{"This destination number has already been assigned to destination [DESTINATION 2]"};
  }
  void eachFieldCommitsWithItsChecks() {
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QStringList, calls);
    QFETCH(QStringList, boxes);
    RePage p(SC_CONFIGURE_V2);
    QVERIFY(p.active);
    // Taken before typing, so that a refusal can be checked over the whole record and not just the
    // field typed in.
    const p2_com_reentry_data before = p.Stored(1);
    p.Type(field, typed);
    QCOMPARE(p.Edit(field)->text(), shown);
    QCOMPARE(p.Calls(), calls);
    QCOMPARE(p.BoxTexts(), boxes);
    const p2_com_reentry_data after = p.Stored(1);
    // No expected hook call means that the value was refused. The records are then compared byte
    // for byte. The focus check leaves out an emptied field unless it is the engineering name, so
    // the "name emptied" row does not test the focus.
    if (calls.isEmpty()) {
      QCOMPARE(QByteArray(reinterpret_cast<const char*>(&after), sizeof after),
               QByteArray(reinterpret_cast<const char*>(&before), sizeof before));
      // A refused value keeps the focus in its edit.
      if (!typed.isEmpty() || field == ReDlg::IDC_ENG_NAME) QVERIFY(p.Edit(field)->hasFocus());
    }
  }

  // Names are stored in fields of fixed size, which a full-length text fills without a terminating
  // zero. That is why the comparisons pass the length explicitly.
  void aShortenedNameClearsTheRestOfItsField() {
    RePage p(SC_CONFIGURE_V2);
    QVERIFY(p.active);
    p.Type(ReDlg::IDC_NAME, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
    QCOMPARE(QByteArray(p.Stored(1).name, 32), QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"));
    // Two characters over 32: the other 30 bytes must become zero, or the tail of the long name
    // would still be in the record.
    p.Type(ReDlg::IDC_NAME, "AB");
    QCOMPARE(QByteArray(p.Stored(1).name, 32), QByteArray("AB").leftJustified(32, '\0'));
    // A text whose code-page form is longer than the field is cut at a character.
    // (Typed through the input method: the key simulation has only ASCII.)
    QLineEdit* eng = p.Edit(ReDlg::IDC_ENG_NAME);
    eng->setFocus();
    eng->selectAll();
    // Nine characters, each a single byte in the Windows-1252 code page, for a field of eight
    // bytes: the Z is dropped.
    eng->insert(QString::fromUtf8("ÄÖÜ€ABCDZ"));
    p.List()->setFocus();
    QCoreApplication::processEvents();
    // The literal is split after \x80 because a hex escape takes in all hex digits that follow,
    // and A to D are hex digits.
    QCOMPARE(QByteArray(p.Stored(1).engName, 8), QByteArray("\xC4\xD6\xDC\x80"
                                                            "ABCD",
                                                            8));
  }

  void addingTheFirstReentry() {
    auto model = MakeCrtModel(SC_CONFIGURE_V2);
    // Emptied before the page opens, so that it starts with no row and no current reentry.
    model->GetReentriesInfo().clear();
    RePage p(std::move(model));
    QVERIFY(p.active);
    QCOMPARE(p.List()->GetItemCount(), 0);
    p.editor->FireCommand(ReDlg::IDC_ADD);
    QCoreApplication::processEvents();
    QCOMPARE(Rows(p.List()), (QStringList{"RENT1"}));
    QCOMPARE(SelectedRow(p.List()), 0);
    const p2_com_reentry_data r = p.Stored(1);
    QCOMPARE(TextOf(r.engName), QString("RENT1"));
    QCOMPARE(TextOf(r.nickName), QString("RENT1"));
    QCOMPARE(TextOf(r.name), QString("RENT1"));
    // One above the highest source and destination ids; the lowest free numbers.
    QCOMPARE(r.srcId, uint16_t(3));
    QCOMPARE(r.destId, uint16_t(3));
    QCOMPARE(r.srcNumber, uint16_t(3));
    QCOMPARE(r.destNumber, uint16_t(3));
    // A new reentry is reported once, as added, with no separate calls for the names and numbers
    // it was given.
    QCOMPARE(p.Calls(), (QStringList{"AddReentry:1"}));
    // The focus and the selected text let the user type over the proposed name straight away.
    QVERIFY(p.Edit(ReDlg::IDC_ENG_NAME)->hasFocus());
    QCOMPARE(p.Edit(ReDlg::IDC_ENG_NAME)->selectedText(), QString("RENT1"));
    // With RENT1 taken, the next Add takes RENT2; the numbers follow.
    p.editor->FireCommand(ReDlg::IDC_ADD);
    QCOMPARE(Rows(p.List()), (QStringList{"RENT1", "RENT2"}));
    QCOMPARE(p.Stored(2).srcNumber, uint16_t(4));
    // The first reentry's own source id 3 counts as well, so the next one is 4.
    QCOMPARE(p.Stored(2).srcId, uint16_t(4));
  }

  // Add's name is free as each of the three names, a source's ones too.
  void addSkipsANameASourceHolds() {
    auto model = MakeCrtModel(SC_CONFIGURE_V2);
    model->GetReentriesInfo().clear();
    // Just the nickname clashes, yet RENT1 is passed over for all three names, because Add gives
    // the same text to each of them.
    Fill(model->Config_Get_Source(1)->nickName, "RENT1");
    RePage p(std::move(model));
    QVERIFY(p.active);
    p.editor->FireCommand(ReDlg::IDC_ADD);
    QCoreApplication::processEvents();
    QCOMPARE(Rows(p.List()), (QStringList{"RENT2"}));
    QCOMPARE(TextOf(p.Stored(1).nickName), QString("RENT2"));
  }

  // Each row uses up one resource and leaves the others free, so the box must come from the step
  // that takes this one.
  void addStopsAtEachStepWithItsMessage_data() {
    QTest::addColumn<QString>("usedUp");
    QTest::addColumn<QString>("box");
    QTest::newRow("source id") << "srcId"
                               << "Unable to get next source id.";
    QTest::newRow("destination id") << "destId"
                                    << "Unable to get next destination id.";
    QTest::newRow("source number") << "srcNumber"
                                   << "Unable to get next source number.";
    QTest::newRow("destination number") << "destNumber"
                                        << "Unable to get next destination number.";
  }
  void addStopsAtEachStepWithItsMessage() {
    QFETCH(QString, usedUp);
    QFETCH(QString, box);
    auto model = MakeCrtModel(SC_CONFIGURE_V2);
    // The reentries' ids 11 and 12 are the highest of both sides.
    if (usedUp == "srcId") model->SetMaxSrcCount(12);
    // The next id would be 12 + 1 = 13, above the maximum of 12.
    if (usedUp == "destId") model->SetMaxDestCount(12);
    if (usedUp == "srcNumber") {
      // With 14 the id step can still succeed: the highest id after UseUpNumbers is 13, so 14 is
      // left. Add then gets as far as the number, where 1 to 13 are all taken.
      model->SetMaxSrcCount(14);
      UseUpNumbers(*model, true, 14);
    }
    if (usedUp == "destNumber") {
      model->SetMaxDestCount(14);
      UseUpNumbers(*model, false, 14);
    }
    RePage p(std::move(model));
    QVERIFY(p.active);
    p.editor->FireCommand(ReDlg::IDC_ADD);
    QCOMPARE(p.BoxTexts(), QStringList{box});
    // A failed step must leave nothing behind: no record in the model, no row in the list and no
    // hook call.
    QCOMPARE(p.cfg->GetReentriesInfo().size(), size_t(2));
    QCOMPARE(p.List()->GetItemCount(), 2);
    QVERIFY(p.editor->calls.empty());
  }

  // When the model takes no more reentries, Add still leaves the new one in the edits as a draft.
  // The next accepted edit stores it if there is room by then.
  void aRefusedAddIsStoredByTheNextAcceptedEdit() {
    auto model = MakeCrtModel(SC_CONFIGURE_V2);
    model->SetMaxReentryCount(2);
    RePage p(std::move(model));
    QVERIFY(p.active);
    p.editor->FireCommand(ReDlg::IDC_ADD);
    QCOMPARE(p.List()->GetItemCount(), 2);
    QCOMPARE(p.Edit(ReDlg::IDC_ENG_NAME)->text(), QString("RENT1"));
    // Id 0 marks the draft as not stored; it gets its real id, 3, when the model accepts it.
    QCOMPARE(p.editor->GetCurrentReentry().id, uint16_t(0));
    p.cfg->SetMaxReentryCount(3);
    p.Type(ReDlg::IDC_NICKNAME, "LOOP");
    QCOMPARE(Rows(p.List()), (QStringList{"RE1", "RE2", "RENT1"}));
    QCOMPARE(TextOf(p.Stored(3).nickName), QString("LOOP"));
    // The edit that stores the draft is reported as AddReentry and not as a nickname change,
    // although it was the nickname that was typed.
    QCOMPARE(p.Calls(), (QStringList{"AddReentry:3"}));
    // A number stored on a new reentry is reported too.
    p.Type(ReDlg::IDC_SRC_NUMBER, "40");
    // The old value 3 is the number that Add had picked for the draft, the lowest free one.
    QCOMPARE(p.Calls(), (QStringList{"AddReentry:3", "SrcNumber:3:3>40"}));
  }

  // Goes through a refused, a successful, a failed and a final deletion on one page, so each step
  // relies on the rows left by the one before.
  void deleting() {
    RePage p(SC_CONFIGURE_V2);
    QVERIFY(p.active);
    // Set after the page has opened, so the command reaches the check inside Delete itself. A page
    // opened in online mode has its "Delete" button disabled already.
    p.cfg->SetOnlineUpdating(1);
    p.editor->FireCommand(ReDlg::IDC_DELETE);
    QCOMPARE(p.BoxTexts(), QStringList{"Cannot delete reentry data in online mode."});
    QCOMPARE(p.List()->GetItemCount(), 2);
    p.cfg->SetOnlineUpdating(0);
    p.boxes.Clear();
    // The Delete key in the list deletes; the one left is selected.
    ClickRow(p.List(), 0);
    QTest::keyClick(p.List(), Qt::Key_Delete);
    QCOMPARE(Rows(p.List()), (QStringList{"RE2"}));
    QCOMPARE(SelectedRow(p.List()), 0);
    QCOMPARE(p.Edit(ReDlg::IDC_ENG_NAME)->text(), QString("RE2"));
    QVERIFY(p.boxes.Boxes().empty());
    // A reentry gone from the model behind the page's back.
    p.cfg->GetReentriesInfo().clear();
    p.editor->FireCommand(ReDlg::IDC_DELETE);
    QCOMPARE(p.boxes.Boxes().size(), size_t(1));
    QCOMPARE(p.boxes.Boxes()[0].text, QString("Failed to delete this reentry data from configuration."));
    QCOMPARE(p.boxes.Boxes()[0].caption, QString("Warning"));
    QCOMPARE(p.boxes.Boxes()[0].type & MB_ICONWARNING, MB_ICONWARNING);
    // The row stays when the model has no such reentry, so that list and model do not drift
    // further apart and the deletion can be tried again.
    QCOMPARE(p.List()->GetItemCount(), 1);
    p.boxes.Clear();
    // Back in the model, it is deleted and the fields are emptied.
    Fill(Append(p.cfg->GetReentriesInfo(), 2).engName, "RE2");
    p.editor->FireCommand(ReDlg::IDC_DELETE);
    QCOMPARE(p.List()->GetItemCount(), 0);
    QCOMPARE(p.Edit(ReDlg::IDC_ENG_NAME)->text(), QString());
    // With no reentry left the number edits show 0, while the name edits are empty.
    QCOMPARE(p.Edit(ReDlg::IDC_SRC_NUMBER)->text(), QString("0"));
    QVERIFY(p.boxes.Boxes().empty());
    // None of the deletions, done or refused, appears among the recorded hook calls.
    QVERIFY(p.editor->calls.empty());
  }

  // The mode is set before the page opens, since that is when the controls are locked. The edits
  // are made read-only and not disabled; the list and both buttons are disabled.
  void onlineThePageIsReadOnly() {
    auto model = MakeCrtModel(SC_CONFIGURE_V2);
    model->SetOnlineUpdating(1);
    RePage p(std::move(model));
    QVERIFY(p.active);
    for (int id :
         {ReDlg::IDC_ENG_NAME, ReDlg::IDC_NICKNAME, ReDlg::IDC_NAME, ReDlg::IDC_SRC_NUMBER, ReDlg::IDC_DEST_NUMBER})
      QVERIFY(p.Edit(id)->isReadOnly());
    for (int id : {ReDlg::IDC_REENTRIES, ReDlg::IDC_ADD, ReDlg::IDC_DELETE}) QVERIFY(!p.Control(id)->isEnabled());
  }

  void closingThePageCommitsThePendingField() {
    RePage p(SC_CONFIGURE_V2);
    QVERIFY(p.active);
    p.Edit(ReDlg::IDC_NICKNAME)->setFocus();
    p.Edit(ReDlg::IDC_NICKNAME)->selectAll();
    // Typed without leaving the edit, so the text is still pending and closing the page is the one
    // thing that can commit it.
    QTest::keyClicks(p.Edit(ReDlg::IDC_NICKNAME), "PGM");
    p.editor->close();
    // Closing must run the same commit as leaving the field: the value is stored and the hook is
    // called once.
    QCOMPARE(TextOf(p.Stored(1).nickName), QString("PGM"));
    QCOMPARE(p.Calls(), (QStringList{"NickName:1:REN1>PGM"}));
  }
};

}  // namespace crttest

using crttest::ReentryEditorTest;
VK_QTEST_MAIN(ReentryEditorTest)
#include "test_reentry_editor.moc"
