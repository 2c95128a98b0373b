// The add-range dialog: its item grid, the name checks, the capacity and
// count checks of OK, and the start numbers it hands back.
#include <QLineEdit>
#include <QtTest>

#include "SourceEditorFixtures.h"
#include "corvane/editors/DlgAddItemRange.h"
#include "vkdialog/MyCug.h"
#include "QtTestMain.h"
#include "QtWait.h"

using srctest::kAud;
using srctest::kTc;
using srctest::kVid;
using srctest::MakeModel;
using srctest::SaveShot;
using VkControl::CDlgAddItemRange;

namespace test_add_item_range {

// The dialog's warning text with %1 for the item count. The tests fill it with arg(2) and compare
// the whole string, so it has to match the shown text letter for letter.
const QString kRangeWarning = QStringLiteral(
    "Add %1 sources, the length of the name will over 8. Chick OK, Vorlign will create sources that the length is "
    "within 8.");

}  // namespace test_add_item_range

using namespace test_add_item_range;

// Qt Test runs each private slot as a test with its own dialogs and models. Where a dialog is
// opened, the callback given to ModalRecorder acts as the user during DoModal, and the callback's
// return value becomes DoModal's result. Message boxes are collected by the recorder and compared
// afterwards.
class TestAddItemRange : public QObject {
  Q_OBJECT

 private slots:
  // The limit is checked against the base number plus the count, one past the last name made.
  // CAMERA91 with 9 items would end at CAMERA99, yet it fails because 91 + 9 gives CAMERA100, nine
  // characters; CAMERA98 passes with 1 (99) and fails with 2 (100). A name without a number at its
  // end, or with the number 0, fails. An empty name passes as long as the count itself fits:
  // 123456789 has nine digits.
  void theNameLengthRule() {
    const struct {
      const char* base;
      uint32_t count;
      bool passes;
    } cases[] = {{"CAM1", 9, true},     {"CAMERA91", 9, false}, {"CAM", 1, false}, {"CAM0", 1, false},
                 {"0", 1, false},       {"65535", 1, true},     {"", 5, true},     {"", 123456789, false},
                 {"CAMERA98", 1, true}, {"CAMERA98", 2, false}};
    for (const auto& c : cases) {
      CDlgAddItemRange dlg;
      dlg.m_strBaseName = QString::fromLatin1(c.base);
      dlg.m_nItemCount = c.count;
      QVERIFY2(dlg.CheckLastNameLength() == c.passes, c.base);
    }
  }

  void theGridListsTheLevelsByIdUnderTheName() {
    for (bool levels : {true, false}) {
      vkui::ModalRecorder recorder;
      // The bare configuration has no levels, and the grid then still shows one unnamed row with
      // parameter 0 under the name row.
      auto cfg = levels ? MakeModel(SC_CONFIGURE_V2) : CSCCommonCfg::CreateConfiguration(SC_CONFIGURE_V2, nullptr);
      CDlgAddItemRange dlg;
      dlg.m_strItemKind = QStringLiteral("Destinations");
      dlg.SetConfiguration(cfg.get());
      QString title;
      QStringList labels;
      recorder.AnswerModal([&](QDialog&) {
        title = dlg.windowTitle();
        MyCug* grid = dlg.GetGrid();
        // Column -1 is the side heading: its text is the level's name and its cell parameter the
        // level's id, with 0 for the name row.
        for (long r = 0; r < grid->RowCount(); ++r)
          labels << QStringLiteral("%1=%2").arg(grid->QuickGetText(-1, r)).arg(grid->GetCellParam(-1, r));
        if (levels) {
          dlg.show();
          vktest::WaitForWindowExposed(&dlg);  // the picture only; the checks read the grid
          SaveShot(&dlg, QStringLiteral("add_item_range"));
        }
        return int(IDCANCEL);
      });
      QCOMPARE(dlg.DoModal(), int(IDCANCEL));
      QCOMPARE(title, QStringLiteral("Add A Range Of Destinations"));
      QCOMPARE(labels, levels ? QStringList({"Name=0", "VID=1", "AUD=2", "TC=3"}) : QStringList({"Name=0", "=0"}));
      QCOMPARE(dlg.GetGrid()->ColCount(), 1);
      QCOMPARE(dlg.GetGrid()->CurrentCol(), 0);
      QCOMPARE(dlg.GetGrid()->CurrentRow(), 0L);
      QCOMPARE(dlg.GetGrid()->SideHeadingWidth(), 100);
      QCOMPARE(dlg.GetGrid()->ColWidth(0), 130);
      QCOMPARE(dlg.GetGrid()->TopHeadingHeight(), 0);
    }
  }

  // Covers two separate checks: each typed character, verified by row, and the finished name,
  // verified when the edit ends.
  void lettersAreRefusedInLevelRowsAndTheNameMustIncrement() {
    vkui::ModalRecorder recorder;
    auto cfg = MakeModel(SC_CONFIGURE_V2);
    CDlgAddItemRange dlg;
    dlg.m_strItemKind = QStringLiteral("Sources");
    dlg.SetConfiguration(cfg.get());
    QStringList boxes;
    recorder.AnswerModal([&](QDialog&) {
      dlg.show();
      vktest::WaitForWindowExposed(&dlg);  // shown as a user sees it
      MyCug* grid = dlg.GetGrid();
      // Letters in a level row are refused, digits taken.
      int32_t letter = 'x';
      MyCugNotify n;
      n.hdr.idFrom = CDlgAddItemRange::IDC_ITEM_GRID;
      n.hdr.code = MYCUG_EDITVERIFY;
      // word2 carries the row and word4 the address of the typed character, so the variable must
      // live until the call returns. The answer 1 refuses the letter in level row 2; 0 lets it
      // into name row 0.
      n.word2 = 2;
      n.word4 = reinterpret_cast<intptr_t>(&letter);
      boxes << QString::number(dlg.OnGridNotify(n));
      n.word2 = 0;
      boxes << QString::number(dlg.OnGridNotify(n));
      grid->GotoCell(0, 2);
      grid->setFocus();
      // The first key goes to the grid, which opens the cell's edit control; Return must then be
      // sent to that control, as it holds the input by now.
      QTest::keyClicks(grid, QStringLiteral("7"));
      QTest::keyClick(grid->EditCtrl(), Qt::Key_Return);
      QCoreApplication::processEvents();
      QCoreApplication::processEvents();
      const QString level = grid->QuickGetText(0, 2);
      // Any character in the name row; CAM has no number to raise.
      grid->GotoCell(0, 0);
      QTest::keyClicks(grid, QStringLiteral("C"));
      QTest::keyClicks(grid->EditCtrl(), QStringLiteral("AM"));
      QTest::keyClick(grid->EditCtrl(), Qt::Key_Return);
      QCoreApplication::processEvents();
      QCoreApplication::processEvents();
      for (const auto& b : recorder.Boxes()) boxes << b.text;
      // After the warning the text CAM stays in its cell and the current row is still 0, so the
      // user can correct the name.
      boxes << level << grid->QuickGetText(0, 0) << QString::number(grid->CurrentRow());
      return int(IDCANCEL);
    });
    dlg.DoModal();
    QCOMPARE(boxes, QStringList({"1", "0", "The name entered is not valid for incrementing.", "7", "CAM", "0"}));
  }

  // Each case sets off at most one message. With 8 sources allowed and 3 held, 5 items pass and 6
  // are refused, and a range of destinations is measured against the same free source count. The
  // length warning is the one box that leaves a choice: CAMERA98 with 2 items reaches CAMERA100,
  // and OK accepts the range all the same.
  void okChecksCountCapacityAndLengthInOrder() {
    struct Case {
      const char* name;
      QString kind, count, base;
      int answer;  // to the length warning
      QStringList boxes;
      bool accepted;
    } cases[] = {
        {"above the free capacity", "Sources", "6", "CAM1", IDOK, {"Only 5 source items may be added now."}, false},
        {"destinations count sources",
         "Destinations",
         "6",
         "MON1",
         IDOK,
         {"Only 5 source items may be added now."},
         false},
        {"nothing to add", "Sources", "0", "CAM1", IDOK, {"The source item count must be more than 0."}, false},
        {"a long name, cancelled", "Sources", "2", "CAMERA98", IDCANCEL, {kRangeWarning.arg(2)}, false},
        {"a long name, accepted", "Destinations", "2", "CAMERA98", IDOK, {kRangeWarning.arg(2)}, true},
        {"all well", "Sources", "5", "CAM1", IDOK, {}, true},
    };
    for (const Case& c : cases) {
      vkui::ModalRecorder recorder;
      auto cfg = MakeModel(SC_CONFIGURE_V2);
      cfg->SetMaxSrcCount(8);  // three sources held: five free
      CDlgAddItemRange dlg;
      dlg.m_strItemKind = c.kind;
      dlg.SetConfiguration(cfg.get());
      // The answer is set before DoModal because the box opens inside FireCommand, while the
      // callback is still running. Cases without a box leave it unused.
      recorder.AnswerBoxes({c.answer});
      recorder.AnswerModal([&](QDialog&) {
        dlg.GetCountEdit()->setText(c.count);
        dlg.GetGrid()->QuickSetText(0, 0, c.base);
        dlg.GetGrid()->QuickSetNumber(0, 1, 7);  // VID
        dlg.GetGrid()->QuickSetNumber(0, 3, 0);  // TC
        dlg.FireCommand(IDOK);
        // A refused OK leaves the result unset to IDOK, so the callback ends the dialog with
        // IDCANCEL and the loop can go on.
        return dlg.result() == IDOK ? int(IDOK) : int(IDCANCEL);
      });
      const int result = dlg.DoModal();
      QStringList boxes;
      for (const auto& b : recorder.Boxes()) boxes << b.text;
      QVERIFY2(boxes == c.boxes, qPrintable(QString::fromLatin1(c.name) + ": " + boxes.join('|')));
      QVERIFY2((result == IDOK) == c.accepted, c.name);
      if (!boxes.isEmpty() && boxes[0] == kRangeWarning.arg(2))
        QVERIFY2(recorder.Boxes()[0].type == (MB_OKCANCEL | MB_ICONWARNING), c.name);
      if (c.accepted) {
        QCOMPARE(dlg.m_strBaseName, c.base);
        QCOMPARE(dlg.m_nItemCount, c.count.toUInt());
        // Start numbers are stored at level id minus one: VID, row 1 of the grid, lands at index
        // 0. A level left blank (AUD) and one set to 0 (TC) both come back as 0.
        QCOMPARE(dlg.m_nStartNumber[kVid - 1], uint16_t(7));
        QCOMPARE(dlg.m_nStartNumber[kAud - 1], uint16_t(0));
        QCOMPARE(dlg.m_nStartNumber[kTc - 1], uint16_t(0));
      }
    }
  }
};

VK_QTEST_MAIN(TestAddItemRange)
#include "test_add_item_range.moc"
