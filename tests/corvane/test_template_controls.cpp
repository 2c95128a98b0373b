// Template labels: a text wider than its rectangle in dialog units stays
// readable in the font the dialogs use here.
#include <QLabel>
#include <QtTest>

#include "corvane/controls/TemplateControls.h"
#include "vkdialog/DialogBase.h"
#include "QtTestMain.h"

using VkControl::LabelAlign;
using VkControl::TemplateLabel;

class TestTemplateControls : public QObject {
  Q_OBJECT

 private slots:
  void aLongLabelGrowsAwayFromItsAlignedSide_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("right");
    QTest::addColumn<bool>("grows");
    QTest::newRow("right-aligned, too long") << QStringLiteral("Engineering Name  *") << true << true;
    QTest::newRow("left-aligned, too long") << QStringLiteral("Output Level Name  *") << false << true;
    QTest::newRow("fits") << QStringLiteral("ID") << false << false;
    QTest::newRow("two lines keep their rectangle") << QStringLiteral("Output Level\nName  *") << false << false;
  }
  void aLongLabelGrowsAwayFromItsAlignedSide() {
    QFETCH(QString, text);
    QFETCH(bool, right);
    QFETCH(bool, grows);
    vkui::DialogBase dialog(0);
    // Narrow on purpose: 40 dialog units, as a template gives a label.
    const QRect dlu(100, 20, 40, 11);
    QLabel* label = TemplateLabel(dialog, 1093, text, dlu, right ? LabelAlign::Right : LabelAlign::Left);
    const QRect placed = dialog.MapDialogRect(dlu);
    const QRect got = label->geometry();
    QCOMPARE(got.top(), placed.top());
    QCOMPARE(got.height(), placed.height());
    if (!grows) {
      QCOMPARE(got, placed);
      return;
    }
    QVERIFY(got.width() >= label->fontMetrics().horizontalAdvance(text));
    if (right) {
      QCOMPARE(got.right(), placed.right());
      QVERIFY(got.left() < placed.left());
    } else {
      QCOMPARE(got.left(), placed.left());
    }
  }

  void aLabelNeverGrowsPastTheDialogsLeftEdge() {
    vkui::DialogBase dialog(0);
    QLabel* label = TemplateLabel(dialog, 1, QStringLiteral("Engineering Name  *"), QRect(2, 2, 10, 11),
                                  LabelAlign::Right);
    QCOMPARE(label->geometry().left(), 0);
  }
};

VK_QTEST_MAIN(TestTemplateControls)
#include "test_template_controls.moc"
