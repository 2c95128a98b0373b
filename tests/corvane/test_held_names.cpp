// Every editor refuses a name typed or pasted into its edits that holds a
// character the stored form of its records (the code page) has no place
// for, with a message naming the character; the old name stays, in the
// model and on the page opened again. A name the code page holds is stored
// in it. A reentry sharing a source's name is refused until renamed.
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

#include "CatReentryTielineFixtures.h"
#include "DKListFixtures.h"
#include "HeldTextFixtures.h"
#include "IncludeListFixtures.h"
#include "LevelCompFixtures.h"
#include "SalvoBlockFixtures.h"
#include "SourceEditorFixtures.h"
#include "SysParamFixtures.h"
#include "corvane/listeditors/DlgLevelListEditor.h"
#include "corvane/listeditors/IncludeListFamily.h"
#include "QtTestMain.h"

namespace heldnames {

using namespace heldtext;

// A name field of an edit.
struct LineName {
  const char* editor;
  // A factory rather than a finished model, so each run of RunLineName starts from a fresh
  // configuration and no stored name leaks into the next case.
  std::function<std::unique_ptr<CSCCommonCfg>()> model;
  Opener open;
  int field;
  int elsewhere;  // where the focus goes when the edit is left
  // Runs on the opened page before the edit is used. The two list pages need it to select a list
  // row first; the other rows of the table leave it null.
  Prepare prepare = nullptr;
};

// Each entry pairs one name edit with the model it is tested on. RunLineName is run on each entry
// with each of kNameTexts, so a new name field needs only a new entry here.
std::vector<LineName> LineNames() {
  using VkControl::CDlgCompEditor;
  using VkControl::CDlgLevelEditor;
  using VkControl::CDlgReentryEditor;
  using VkControl::CDlgSalvoEditor;
  using VkControl::CDlgSysParamEditor;
  using VkControl::CDlgSysParamEditorSaltor3000;
  using VkControl::CDlgTielineEditor;
  // The lambda in the level list entry copies listCtrl by value, because it is kept in the
  // returned table and runs after this local reference has gone.
  const auto& lists = VkControl::kLevelListFamily;
  return {
      {"level nickname", [] { return levcomptest::MakeLevelModel(SC_CONFIGURE_V1); }, OpenWith<CDlgLevelEditor>(),
       CDlgLevelEditor::IDC_NICKNAME, CDlgLevelEditor::IDC_LEVELS},
      {"level name", [] { return levcomptest::MakeLevelModel(SC_CONFIGURE_V3); }, OpenWith<CDlgLevelEditor>(),
       CDlgLevelEditor::IDC_NAME, CDlgLevelEditor::IDC_LEVELS},
      {"component nickname", [] { return levcomptest::MakeLevelModel(SC_CONFIGURE_V2); }, OpenWith<CDlgCompEditor>(),
       CDlgCompEditor::IDC_NICKNAME, CDlgCompEditor::IDC_COMPONENTS},
      {"reentry name", [] { return crttest::MakeCrtModel(SC_CONFIGURE_V2); }, OpenWith<CDlgReentryEditor>(),
       CDlgReentryEditor::IDC_ENG_NAME, CDlgReentryEditor::IDC_REENTRIES},
      {"tieline name", [] { return crttest::MakeCrtModel(SC_CONFIGURE_V1); }, OpenWith<CDlgTielineEditor>(),
       CDlgTielineEditor::IDC_ENG_NAME, CDlgTielineEditor::IDC_TIELINES},
      {"salvo group name", [] { return salvotest::MakeSalvoModel(SC_CONFIGURE_V2); }, OpenWith<CDlgSalvoEditor>(),
       CDlgSalvoEditor::IDC_ENGNAME, CDlgSalvoEditor::IDC_GROUPS},
      {"Configuration Name", [] { return systest::MakeSysModel(SC_CONFIGURE_V1); },
       OpenWith<CDlgSysParamEditor>([](CDlgSysParamEditor& e, CSCCommonCfg* c) { e.InitData(c, true, true, true); }),
       CDlgSysParamEditor::IDC_NAME, CDlgSysParamEditor::IDC_CHOPRATE},
      {"Configuration Name, Saltor 3000", [] { return systest::MakeSysModel(SC_CONFIGURE_V3); },
       OpenWith<CDlgSysParamEditorSaltor3000>(
           [](CDlgSysParamEditorSaltor3000& e, CSCCommonCfg* c) { e.InitData(c, true, true); }),
       CDlgSysParamEditorSaltor3000::IDC_NAME, CDlgSysParamEditorSaltor3000::IDC_CHOPRATE},
      {"sync reference name, Saltor 3000", [] { return systest::MakeSysModel(SC_CONFIGURE_V3); },
       OpenWith<CDlgSysParamEditorSaltor3000>(
           [](CDlgSysParamEditorSaltor3000& e, CSCCommonCfg* c) { e.InitData(c, true, true); }),
       CDlgSysParamEditorSaltor3000::IDC_SYNC1_NAME, CDlgSysParamEditorSaltor3000::IDC_CHOPRATE},
      {"level list name", [] { return inclisttest::MakeListModel(SC_CONFIGURE_V2); },
       OpenWith<VkControl::CDlgLevelListEditor>(), lists.nameField, lists.listCtrl,
       [listCtrl = lists.listCtrl](vkui::DialogBase& d) { SelectFirstListRow(d, listCtrl); }},
      {"data key page name", [] { return dklisttest::MakeDKModel(SC_CONFIGURE_V3); },
       OpenWith<VkControl::CDlgDKListEditor>(), VkControl::CDlgDKListEditor::IDC_PAGE_NAME,
       VkControl::CDlgDKListEditor::IDC_LIST_DKLISTS,
       [](vkui::DialogBase& d) {
         SelectFirstListRow(d, VkControl::CDlgDKListEditor::IDC_LIST_DKLISTS, QStringLiteral("TOUCH3"));
       }},
  };
}

// Replaces the edit's text, typed or pasted, and leaves the edit.
void PutEditText(QLineEdit* edit, QWidget* elsewhere, const QString& text, bool pasted) {
  edit->setFocus();
  // Selecting everything makes the paste replace the old name instead of adding to it.
  edit->selectAll();
  if (pasted) {
    QGuiApplication::clipboard()->setText(text);
    edit->paste();
  } else {
    // Removes the selected old name, so the typed keys start from an empty edit.
    QTest::keyClick(edit, Qt::Key_Delete);
    TypeKeys(edit, text);
  }
  // Moving the focus away is what ends the edit here; no Enter is sent. The page takes or refuses
  // the name at this point, so callers read the model only after this function.
  elsewhere->setFocus();
  QCoreApplication::processEvents();
}

// Takes the store image before and after one edit, compares them, then hands the same
// configuration to a second page. A failing QVERIFY2 returns from this function only, so the
// caller has to ask whether the test failed.
void RunLineName(const LineName& e, const NameText& t) {
  // All cases run inside one test slot, so the tag is what tells which edit and which text failed.
  const QString tag = QStringLiteral("%1, %2").arg(e.editor, t.name);
  ShownEditor s(e.model(), e.open, e.prepare);
  QVERIFY2(s.active, qPrintable(tag));
  QLineEdit* edit = s.editor->findControl<QLineEdit>(e.field);
  QWidget* elsewhere = s.editor->findControl(e.elsewhere);
  QVERIFY2(edit && elsewhere && edit->isEnabled(), qPrintable(tag));
  const QString old = edit->text();
  const std::vector<uint8_t> before = s.cfg->StoreImage();
  PutEditText(edit, elsewhere, t.text, t.pasted);
  // A name text without code page bytes is one that must be refused; this one flag picks the
  // expectations below.
  const bool refused = t.bytes.isEmpty();
  // The whole list is compared, so a refusal must give exactly one message and a stored name none
  // at all.
  QVERIFY2(BoxTexts(s.boxes) == (refused ? QStringList{t.box} : QStringList()),
           qPrintable(tag + ": " + BoxTexts(s.boxes).join(" | ")));
  const std::vector<uint8_t> after = s.cfg->StoreImage();
  if (refused) {
    // Comparing the whole image also catches a change to some other record or field, not just to
    // this name.
    QVERIFY2(after == before, qPrintable(tag + ": something was stored"));
    QVERIFY2(edit->text() == old, qPrintable(tag + ": shows " + edit->text()));
    // PutEditText had moved the focus to the other control, so a refusal has to bring it back to
    // the edit.
    QVERIFY2(edit->hasFocus(), qPrintable(tag + ": the edit lost the focus"));
  } else {
    QVERIFY2(Contains(after, t.bytes), qPrintable(tag + ": not stored"));
    QVERIFY2(edit->text() == t.text, qPrintable(tag + ": shows " + edit->text()));
  }
  // The page opened again shows the name stored.
  s.editor.reset();
  // The first editor is destroyed before its configuration is moved on, so two pages never work on
  // one model. The second page reads the name from the model, not from what the old edit still
  // showed.
  ShownEditor again(std::move(s.cfg), e.open, e.prepare);
  const QString reopened = again.editor->findControl<QLineEdit>(e.field)->text();
  QVERIFY2(reopened == (refused ? old : t.text), qPrintable(tag + ": reopened " + reopened));
}

}  // namespace heldnames

using namespace heldnames;

class TestHeldNames : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(configHome_.isValid());
    // Set before the test slots run, since Qt Test calls initTestCase first; configuration looked
    // up through this variable then lands in the temporary directory and not in the user's own.
    qputenv("XDG_CONFIG_HOME", configHome_.path().toLocal8Bit());
  }

  void everyEditorRefusesANameItsRecordCannotHold() {
    for (const LineName& e : LineNames())
      for (const NameText& t : kNameTexts) {
        RunLineName(e, t);
        // Stops at the first failure; without this the loop would go on after RunLineName had
        // returned early.
        if (QTest::currentTestFailed()) return;
      }
  }

  // A reentry whose Long Name a source holds (as an older file or a
  // controller may give it) is stored by no edit, nor is the source, until
  // one of them is renamed.
  void aReentrySharingASourcesNameIsRefusedUntilRenamed() {
    using VkControl::CDlgReentryEditor;
    // One model passes through all the steps: each block moves it into a page and, but for the
    // last, takes it back once the editor is gone.
    auto model = crttest::MakeCrtModel(SC_CONFIGURE_V2);
    // Written straight into the record, so the clash exists before any editor opens.
    recordpage::Fill(model->GetReentriesInfo()[0]->name, "SOURCE 1");
    // Returns a copy read at the time of the call, so each check sees the model as it is then.
    const auto reentry = [](CSCCommonCfg& c) { return *c.GetReentriesInfo()[0]; };
    const auto source = [](CSCCommonCfg& c) {
      p2_com_source_data s{};
      c.Config_GetSrcData_ById(1, &s);
      return s;
    };
    const int vid = VkControl::recordgrid::kFirstLevelCol;  // VID, the first level by number
    auto typeNickname = [](ShownEditor& s, const QString& text) {
      PutEditText(s.editor->findControl<QLineEdit>(CDlgReentryEditor::IDC_NICKNAME),
                  s.editor->findControl(CDlgReentryEditor::IDC_REENTRIES), text, false);
    };
    {
      ShownEditor s(std::move(model), OpenWith<CDlgReentryEditor>(), nullptr);
      typeNickname(s, QStringLiteral("RNEW"));
      // RNEW is a name the record could hold, as the last steps show; the nickname stays REN1
      // because the shared Long Name blocks the whole record.
      QCOMPARE(recordpage::TextOf(reentry(*s.cfg).nickName), QStringLiteral("REN1"));
      s.editor.reset();
      model = std::move(s.cfg);
    }
    {
      // Declared before the page, so it is there while the page opens and is destroyed after it.
      vkui::ModalRecorder recorder;
      srctest::SourceCommandPage p(std::move(model));
      p.Type(vid, 0, QStringLiteral("3"));
      QCOMPARE(BoxTexts(recorder), QStringList{"Unable to update source data."});
      // Levels count from 1 but the array from 0, so input[0] is VID. The typed 3 was refused and
      // the 0 stays.
      QCOMPARE(source(*p.cfg).input[0], uint16_t(0));
      p.editor.reset();
      model = std::move(p.cfg);
    }
    {
      // The shared name renamed, the reentry's edits are taken again.
      ShownEditor s(std::move(model), OpenWith<CDlgReentryEditor>(), nullptr);
      // The rename has to come first: a nickname typed while the names still clash would be
      // refused as above.
      PutEditText(s.editor->findControl<QLineEdit>(CDlgReentryEditor::IDC_NAME),
                  s.editor->findControl(CDlgReentryEditor::IDC_REENTRIES), QStringLiteral("LOOP 1"), false);
      typeNickname(s, QStringLiteral("RNEW"));
      QCOMPARE(recordpage::TextOf(reentry(*s.cfg).name), QStringLiteral("LOOP 1"));
      QCOMPARE(recordpage::TextOf(reentry(*s.cfg).nickName), QStringLiteral("RNEW"));
      QVERIFY(BoxTexts(s.boxes).isEmpty());
      s.editor.reset();
      model = std::move(s.cfg);
    }
    vkui::ModalRecorder recorder;
    srctest::SourceCommandPage p(std::move(model));
    p.Type(vid, 0, QStringLiteral("3"));
    // The same 3 in the same cell is now taken without a message, so the shared name alone had
    // held it back.
    QVERIFY(BoxTexts(recorder).isEmpty());
    QCOMPARE(source(*p.cfg).input[0], uint16_t(3));
  }

 private:
  // A member, so the directory lasts through all the slots and is removed with the test object.
  QTemporaryDir configHome_;
};

VK_QTEST_MAIN(TestHeldNames)
#include "test_held_names.moc"
