// Template labels: a text wider than its rectangle in dialog units stays
// readable in the font the dialogs use here.
#include <QLabel>
#include <QtTest>
#include <cstdlib>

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
    QTest::addColumn<int>("align");
    QTest::addColumn<bool>("grows");
    const int left = static_cast<int>(LabelAlign::Left), right = static_cast<int>(LabelAlign::Right),
              centre = static_cast<int>(LabelAlign::Centre);
    QTest::newRow("right-aligned, too long") << QStringLiteral("Engineering Name  *") << right << true;
    QTest::newRow("left-aligned, too long") << QStringLiteral("Output Level Name  *") << left << true;
    QTest::newRow("centred, too long") << QStringLiteral("Output Level Name  *") << centre << true;
    QTest::newRow("fits") << QStringLiteral("ID") << left << false;
    QTest::newRow("centred, fits") << QStringLiteral("ID") << centre << false;
    QTest::newRow("two lines keep their rectangle") << QStringLiteral("Output Level\nName  *") << left << false;
  }
  void aLongLabelGrowsAwayFromItsAlignedSide() {
    QFETCH(QString, text);
    QFETCH(int, align);
    QFETCH(bool, grows);
    vkui::DialogBase dialog(0);
    // Narrow on purpose: 40 dialog units, as a template gives a label.
    const QRect dlu(100, 20, 40, 11);
    QLabel* label = TemplateLabel(dialog, 1093, text, dlu, static_cast<LabelAlign>(align));
    const QRect placed = dialog.MapDialogRect(dlu);
    const QRect got = label->geometry();
    QCOMPARE(got.top(), placed.top());
    QCOMPARE(got.height(), placed.height());
    if (!grows) {
      QCOMPARE(got, placed);
      return;
    }
    QVERIFY(got.width() >= label->fontMetrics().horizontalAdvance(text));
    switch (static_cast<LabelAlign>(align)) {
      case LabelAlign::Right:
        QCOMPARE(got.right(), placed.right());
        QVERIFY(got.left() < placed.left());
        break;
      case LabelAlign::Left:
        QCOMPARE(got.left(), placed.left());
        break;
      case LabelAlign::Centre:
        // Grown to both sides: the middle stays where the template put it.
        QVERIFY(got.left() < placed.left());
        QVERIFY(got.right() > placed.right());
        QVERIFY(std::abs(got.center().x() - placed.center().x()) <= 1);
        break;
    }
  }

  void aLabelNeverGrowsPastTheDialogsLeftEdge() {
    vkui::DialogBase dialog(0);
    QLabel* label =
        TemplateLabel(dialog, 1, QStringLiteral("Engineering Name  *"), QRect(2, 2, 10, 11), LabelAlign::Right);
    QCOMPARE(label->geometry().left(), 0);
  }
};

VK_QTEST_MAIN(TestTemplateControls)
#include "test_template_controls.moc"
