// The tieline-source and sync-reference dialogs: their lists, start values
// and what OK hands back.
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QRadioButton>
#include <QtTest>

#include "SourceEditorFixtures.h"
#include "corvane/editors/SyncRefDlg.h"
#include "corvane/editors/TielineSrcDlg.h"
#include "QtTestMain.h"

using srctest::kAud;
using srctest::kVid;
using srctest::MakeModel;
using srctest::Put;
using srctest::SaveShot;

namespace {

// Levels VID, VIDEO2, AUD and TC: VID is a prefix of VIDEO2.
std::unique_ptr<CSCCommonCfg> FourLevels() {
  // The base model brings VID, AUD and TC; the level added below takes the highest id, so it comes
  // last in the dialog's ascending list.
  auto cfg = MakeModel(SC_CONFIGURE_V2);
  p2_com_level_data level{};
  level.id = 4;
  level.levelNumber = 4;
  Put(level.nickName, "VIDEO2");
  Put(level.name, "Second video");
  // Eight inputs here, where the first test counts 16 for the level it starts on, so a list left
  // unfilled after a level change shows up as a wrong count.
  level.numInputs = 8;
  // Zero means success for this setter, while Config_Set_DestData and Config_Set_SyncRefData below
  // return nonzero when they accept the record.
  if (cfg->Config_Set_LevelData(&level) != 0) qFatal("level refused");
  return cfg;
}

QStringList Items(QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
  return items;
}

}  // namespace

// Each test presets a dialog's public members, then calls DoModal. The function given to
// AnswerModal runs while the dialog is up, copies control states into captured locals and returns
// the result; the comparisons follow once DoModal is back.
class TestTielineSyncDialogs : public QObject {
  Q_OBJECT

 private slots:
  void theTielineDialogOffersEveryLevelButTheSourcesOwn() {
    vkui::ModalRecorder recorder;
    auto cfg = FourLevels();
    CTielineSrcDlg dlg;
    dlg.SetConfiguration(cfg.get());
    dlg.m_strSourceName = QStringLiteral("CAM1");
    dlg.m_strSourceLevel = QStringLiteral("AUD");
    QStringList levels;
    QStringList inputs;
    QString label;
    recorder.AnswerModal([&](QDialog&) {
      levels = Items(dlg.m_cbLevel);
      inputs = Items(dlg.m_cbInput);
      label = dlg.findControl<QLabel>(1130)->text();
      return IDCANCEL;
    });
    QCOMPARE(dlg.DoModal(), int(IDCANCEL));
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Tieline Source Definition For Source Group: CAM1"));
    QCOMPARE(levels, QStringList({"VID", "TC", "VIDEO2"}));  // ascending id
    QCOMPARE(inputs.size(), 16);
    QCOMPARE(inputs.front(), QStringLiteral("1"));
    QCOMPARE(label, QStringLiteral("Level: AUD"));
    // Cancel writes nothing back, so the tieline level stays as empty as it was before DoModal.
    QCOMPARE(dlg.m_strTielineLevel, QString());
    for (int id : {1, 2, 1125, 1126, 1127, 1128, 1130}) QVERIFY(dlg.findControl(id));
    dlg.show();
    SaveShot(&dlg, QStringLiteral("tieline_source_dialog"));
    // The picture's black lines over the white background.
    const QImage shot = dlg.grab().toImage();
    bool black = false;
    // One row at half height is enough: the scan stops at the first pixel with lightness below 40
    // on Qt's 0 to 255 scale.
    for (int x = 0; x < shot.width() && !black; ++x) black = shot.pixelColor(x, shot.height() / 2).lightness() < 40;
    QVERIFY(black);
  }

  void aPresetLevelSelectsTheFirstMatchAfterTheFirstItem() {
    auto cfg = FourLevels();
    struct Case {
      const char* preset;
      // Without AUD the list is VID 0, TC 1, VIDEO2 2. The search ignores case, accepts a prefix
      // and begins after item 0, so "vid" meets VIDEO2 at 2 before it could come round to VID.
      // "VIDEO" also gives 2, and "XYZ" matches nothing and gives -1.
      int index;
    } cases[] = {{"vid", 2}, {"TC", 1}, {"VIDEO", 2}, {"XYZ", -1}};
    for (const Case& c : cases) {
      vkui::ModalRecorder recorder;
      CTielineSrcDlg dlg;
      dlg.SetConfiguration(cfg.get());
      dlg.m_strSourceLevel = QStringLiteral("AUD");
      dlg.m_strTielineLevel = QString::fromLatin1(c.preset);
      dlg.m_nInputIndex = 2;
      // Starts at -2 because -1 is a genuine "no selection" result; a callback that never ran
      // would then fail the comparison.
      int selected = -2;
      int input = -2;
      recorder.AnswerModal([&](QDialog&) {
        selected = dlg.m_cbLevel->currentIndex();
        input = dlg.m_cbInput->currentIndex();
        return IDCANCEL;
      });
      dlg.DoModal();
      QCOMPARE(dlg.m_nLevelIndex, c.index);
      QCOMPARE(selected, c.index);
      // The preset input 2 survives only when a level was matched; without a level the input box
      // has no selection either.
      QCOMPARE(input, c.index < 0 ? -1 : 2);
    }
  }

  void changingTheLevelResetsTheInputAndOkHandsBackTheChoice() {
    vkui::ModalRecorder recorder;
    auto cfg = FourLevels();
    CTielineSrcDlg dlg;
    dlg.SetConfiguration(cfg.get());
    // With VID as the source level the list is AUD 0, TC 1, VIDEO2 2, so the End key lands on
    // index 2.
    dlg.m_strSourceLevel = QStringLiteral("VID");
    dlg.m_nInputIndex = 5;
    int afterChange = -2;
    int inputs = 0;
    int start = -2;
    recorder.AnswerModal([&](QDialog&) {
      start = dlg.m_cbInput->currentIndex();
      // A user's choice of another level, with the keyboard.
      dlg.m_cbLevel->setFocus();
      // A key press makes the combo box emit its user-activation signal, which a plain
      // setCurrentIndex would not do.
      QTest::keyClick(dlg.m_cbLevel, Qt::Key_End);
      afterChange = dlg.m_cbInput->currentIndex();
      inputs = dlg.m_cbInput->count();
      // Moves from the reset index 0 to 1, so the value OK hands back differs from both the preset
      // 5 and the reset 0.
      QTest::keyClick(dlg.m_cbInput, Qt::Key_Down);
      dlg.FireCommand(IDOK);
      return IDOK;
    });
    QCOMPARE(dlg.DoModal(), int(IDOK));
    QCOMPARE(start, 5);
    QCOMPARE(afterChange, 0);
    QCOMPARE(inputs, 8);
    QCOMPARE(dlg.m_strTielineLevel, QStringLiteral("VIDEO2"));
    QCOMPARE(dlg.m_nLevelIndex, 2);
    QCOMPARE(dlg.m_nInputIndex, 1);
  }

  void withoutAConfigurationOkGivesNoInput() {
    vkui::ModalRecorder recorder;
    CTielineSrcDlg dlg;
    dlg.m_strSourceLevel = QStringLiteral("VID");
    recorder.AnswerModal([&](QDialog&) {
      dlg.FireCommand(IDOK);
      return IDOK;
    });
    dlg.DoModal();
    // No source name is set here either, and the title comes without its "For Source Group" part.
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Tieline Source Definition"));
    QCOMPARE(dlg.m_nInputIndex, -1);
    QCOMPARE(dlg.m_strTielineLevel, QString());
  }

  void syncReferenceItems_data() {
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<QStringList>("items");
    // The first reference carries the "- Default" suffix, or is plain "Default" when unnamed; an
    // unnamed second reference gets no item at all.
    QTest::newRow("both") << QByteArray("REF1") << QByteArray("REF2") << QStringList({"REF1- Default", "REF2"});
    QTest::newRow("no first") << QByteArray() << QByteArray("REF2") << QStringList({"Default", "REF2"});
    QTest::newRow("no second") << QByteArray("REF1") << QByteArray() << QStringList({"REF1- Default"});
    // Eight letters fill the whole field and leave no terminating zero, so the reader must stop at
    // the field's length.
    QTest::newRow("eight letters") << QByteArray("SYNCREF1") << QByteArray("SYNCREF2")
                                   << QStringList({"SYNCREF1- Default", "SYNCREF2"});
  }

  void syncReferenceItems() {
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    QFETCH(QStringList, items);
    vkui::ModalRecorder recorder;
    auto cfg = MakeModel(SC_CONFIGURE_V2);
    p2_com_system_parms_data* params = cfg->GetSystemParamData();
    // Clearing all eight bytes removes the model's own names and zero-pads shorter ones, as the
    // copies below bring no terminator. A test name must not exceed eight bytes.
    std::memset(params->syncRef1Name, 0, 8);
    std::memset(params->syncRef2Name, 0, 8);
    std::memcpy(params->syncRef1Name, first.constData(), first.size());
    std::memcpy(params->syncRef2Name, second.constData(), second.size());
    CSyncRefDlg dlg;
    dlg.SetConfiguration(cfg.get());
    QStringList shown;
    recorder.AnswerModal([&](QDialog&) {
      shown = Items(dlg.m_cbSyncRef);
      return IDCANCEL;
    });
    QCOMPARE(dlg.DoModal(), int(IDCANCEL));
    QCOMPARE(shown, items);
  }

  void theStoredReferenceIsPreselectedAndOkReadsTheControls() {
    auto cfg = MakeModel(SC_CONFIGURE_V2);
    Put(cfg->GetSystemParamData()->syncRef1Name, "REF1");
    Put(cfg->GetSystemParamData()->syncRef2Name, "REF2");
    p2_com_destination_data dest{};
    dest.id = 7;
    dest.number = 7;
    Put(dest.engName, "MON1");
    Put(dest.nickName, "MON1");
    Put(dest.name, "MONITOR 1");
    QVERIFY(cfg->Config_Set_DestData(&dest));
    p2_com_sync_reference_def_data def{};
    def.destId = 7;
    // Level ids count from 1 and the array from 0. The value 1 is the list index of REF2, which is
    // why the dialog starts on item 1.
    def.reference[kAud - 1] = 1;
    QVERIFY(cfg->Config_Set_SyncRefData(&def));

    vkui::ModalRecorder recorder;
    CSyncRefDlg dlg;
    dlg.SetConfiguration(cfg.get());
    dlg.m_nDestKey = 7;
    dlg.m_nLevelId = kAud;
    dlg.m_strLevel = QStringLiteral("Level: AUD");
    dlg.m_strDestination = QStringLiteral("Current Destination: MON1");
    int start = -2;
    bool current = false;
    recorder.AnswerModal([&](QDialog&) {
      start = dlg.m_cbSyncRef->currentIndex();
      current = dlg.findControl<QRadioButton>(1138)->isChecked();
      dlg.show();
      SaveShot(&dlg, QStringLiteral("sync_reference_dialog"));
      QTest::mouseClick(dlg.findControl<QRadioButton>(1141), Qt::LeftButton);
      // Item 0 differs from the preselected 1, so the final m_nSyncRef of 0 shows that OK read the
      // control.
      dlg.m_cbSyncRef->setCurrentIndex(0);
      // Enter acts as in any modal dialog: the default button, OK.
      QTest::keyClick(&dlg, Qt::Key_Return);
      // Returns what the key press set, so the IDOK expected from DoModal depends on Enter having
      // worked.
      return dlg.result();
    });
    QCOMPARE(dlg.DoModal(), int(IDOK));
    QCOMPARE(start, 1);
    QVERIFY(current);
    QCOMPARE(dlg.m_nSyncRef, 0);
    QCOMPARE(dlg.m_nApplyTo, 2);
    QCOMPARE(dlg.findControl<QLabel>(1133)->text(), QStringLiteral("Level: AUD"));
    QCOMPARE(dlg.findControl<QLabel>(1134)->text(), QStringLiteral("Current Destination: MON1"));

    // A destination without a definition starts on the default reference;
    // Escape cancels.
    CSyncRefDlg other;
    other.SetConfiguration(cfg.get());
    other.m_nDestKey = 8;
    other.m_nLevelId = kAud;
    recorder.AnswerModal([&](QDialog&) {
      start = other.m_cbSyncRef->currentIndex();
      other.show();
      QTest::keyClick(&other, Qt::Key_Escape);
      return other.result();
    });
    QCOMPARE(other.DoModal(), int(IDCANCEL));
    // The variable still held 1 from the first dialog, so 0 must come from this one.
    QCOMPARE(start, 0);
  }

  void anIndexTheListDoesNotOfferLeavesNoSelection() {
    auto cfg = MakeModel(SC_CONFIGURE_V2);
    Put(cfg->GetSystemParamData()->syncRef1Name, "REF1");
    // Without a second name the list holds a single item, while the definition below stores index
    // 1, one past its end.
    std::memset(cfg->GetSystemParamData()->syncRef2Name, 0, 8);
    p2_com_destination_data dest{};
    dest.id = 7;
    Put(dest.engName, "MON1");
    Put(dest.nickName, "MON1");
    Put(dest.name, "MONITOR 1");
    QVERIFY(cfg->Config_Set_DestData(&dest));
    p2_com_sync_reference_def_data def{};
    def.destId = 7;
    def.reference[kVid - 1] = 1;
    QVERIFY(cfg->Config_Set_SyncRefData(&def));
    // Both rounds must end in -1: with the configuration the stored index is out of range, without
    // it the list is empty.
    for (bool withConfig : {true, false}) {
      vkui::ModalRecorder recorder;
      CSyncRefDlg dlg;
      if (withConfig) dlg.SetConfiguration(cfg.get());
      dlg.m_nDestKey = 7;
      dlg.m_nLevelId = kVid;
      recorder.AnswerModal([&](QDialog&) {
        dlg.FireCommand(IDOK);
        return IDOK;
      });
      dlg.DoModal();
      QCOMPARE(dlg.m_nSyncRef, -1);
      QCOMPARE(dlg.m_cbSyncRef->count(), withConfig ? 1 : 0);
    }
  }
};

VK_QTEST_MAIN(TestTielineSyncDialogs)
#include "test_tieline_sync_dialogs.moc"
