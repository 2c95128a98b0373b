// The status filter of a serial port: each box one bit of the word, the
// caption with and without the protocol name, OK rebuilding the word from
// the boxes alone (the bits without a box are dropped), Cancel leaving it.
#include <QCheckBox>
#include <QtTest>

#include "corvane/listeditors/StatusFilterDlg.h"
#include "vkdialog/ModalRecorder.h"
#include "TestPictures.h"
#include "QtTestMain.h"

namespace test_status_filter_dlg {

// Clicks a box on its indicator, as a user does.
void ClickBox(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2)); }

// Runs the dialog on a word; `act` clicks like the user, then OK or Cancel.
uint32_t Run(const QString& protocol, uint32_t word, const std::function<void(CStatusFilterDlg&)>& act, int end,
             QString* caption = nullptr, const char* shot = nullptr) {
  vkui::ModalRecorder modal;
  modal.AnswerModal([&](QDialog& d) {
    auto& dlg = dynamic_cast<CStatusFilterDlg&>(d);
    dlg.show();
    if (act) act(dlg);
    if (shot) vktest::SavePng(dlg, shot);
    QTest::mouseClick(dlg.findControl(end), Qt::LeftButton);
    return dlg.result();
  });
  CStatusFilterDlg dlg;
  dlg.m_strProtocol = protocol;
  dlg.m_dwFilter = word;
  const int answer = dlg.DoModal();
  if (caption) *caption = modal.Modals().at(0).title;
  return answer == IDOK ? dlg.m_dwFilter : word;
}

class StatusFilterDlgTest : public QObject {
  Q_OBJECT

 private slots:
  void bitsWithoutABoxAreDropped() {
    const uint32_t word = 0x80000000u | 0x7Fu;
    QCOMPARE(Run("YSM", word, nullptr, IDOK), 0x80000000u);
  }

  void eachBoxShowsItsBit() {
    // Bits 29 and 28 sit on boxes 1098 and 1097.
    const uint32_t word = (1u << 29) | (1u << 7);
    Run(
        QString(), word,
        [](CStatusFilterDlg& d) {
          QVERIFY(d.Box(1098)->isChecked());
          QVERIFY(!d.Box(1097)->isChecked());
          QCOMPARE(d.Box(1098)->text(), QString("Dual Transition Changes"));
          QCOMPARE(d.Box(1097)->text(), QString("Confidence Errors"));
          QVERIFY(d.Box(1119)->isChecked());
          QVERIFY(!d.Box(1095)->isChecked());
        },
        IDCANCEL);
    QCOMPARE(Run(
                 QString(), 0, [](CStatusFilterDlg& d) { ClickBox(d.Box(1097)); }, IDOK),
             1u << 28);
  }

  void theCaption_data() {
    QTest::addColumn<QString>("protocol");
    QTest::addColumn<QString>("caption");
    QTest::newRow("no protocol") << ""
                                 << "Status Filter Selection";
    QTest::newRow("YSM") << "YSM"
                         << "YSM Status Filter Selection";
  }
  void theCaption() {
    QFETCH(QString, protocol);
    QFETCH(QString, caption);
    QString shown;
    Run(protocol, 0, nullptr, IDCANCEL, &shown, protocol.isEmpty() ? nullptr : "status_filter_dialog");
    QCOMPARE(shown, caption);
  }

  void allUnsolicitedItemsIsABitLikeAnyOther() {
    const uint32_t word = 1u << 12;
    const uint32_t got = Run(
        "YSM", word,
        [](CStatusFilterDlg& d) {
          ClickBox(d.Box(1095));
          for (const auto& b : CStatusFilterDlg::kBoxes) QCOMPARE(d.Box(b.id)->isChecked(), b.bit == 31 || b.bit == 12);
        },
        IDOK);
    QCOMPARE(got, (1u << 31) | (1u << 12));
  }

  void cancelLeavesTheWord() {
    CStatusFilterDlg dlg;
    vkui::ModalRecorder modal;
    modal.AnswerModal([](QDialog& d) {
      auto& f = dynamic_cast<CStatusFilterDlg&>(d);
      f.Box(1100)->setChecked(true);
      f.reject();
      return f.result();
    });
    dlg.m_dwFilter = 0x8000007Fu;
    QCOMPARE(dlg.DoModal(), int(IDCANCEL));
    QCOMPARE(dlg.m_dwFilter, 0x8000007Fu);
  }

  void escapeCancels() {
    vkui::ModalRecorder modal;
    modal.AnswerModal([](QDialog& d) {
      d.show();
      QTest::keyClick(&d, Qt::Key_Escape);
      return d.result();
    });
    CStatusFilterDlg dlg;
    dlg.m_dwFilter = 5;
    QCOMPARE(dlg.DoModal(), int(IDCANCEL));
    QCOMPARE(dlg.m_dwFilter, 5u);
  }
};

}  // namespace test_status_filter_dlg

VK_QTEST_MAIN(test_status_filter_dlg::StatusFilterDlgTest)
#include "test_status_filter_dlg.moc"
