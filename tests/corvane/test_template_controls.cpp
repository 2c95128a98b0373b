// Template labels: a text wider than its rectangle in dialog units stays
// readable in the font the dialogs use here, also beside the fields of the
// configuration editors.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>
#include <cstdlib>
#include <functional>
#include <memory>

#include "corvane/editors/DlgSalvoEditor.h"
#include "corvane/editors/DlgTielineEditor.h"
#include "corvane/listeditors/DlgDestListEditor.h"
#include "corvane/listeditors/DlgLevelListEditor.h"
#include "corvane/listeditors/DlgSlvListEditor.h"
#include "corvane/listeditors/DlgSrcListEditor.h"
#include "vkdialog/DialogBase.h"
#include "vkdialog/DialogLayout.h"
#include "QtTestMain.h"

using EditorMaker = std::function<std::unique_ptr<QWidget>()>;
// Declares the maker to Qt's meta-type system, which a test data column and QFETCH need for a type
// Qt does not know by itself.
Q_DECLARE_METATYPE(EditorMaker)

using vkui::LabelAlign;

// Qt runs a slot named with _data first and then the slot without that ending once per row, so the
// columns added in one must match the QFETCH calls of the other in name and type.
class TestTemplateControls : public QObject {
  Q_OBJECT

 private slots:
  // The alignment travels as an int and is cast back in the test, so LabelAlign itself needs no
  // meta-type declaration.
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
    // A text with a line break is not widened, even though its text is too long for one line of
    // the rectangle.
    QTest::newRow("two lines keep their rectangle") << QStringLiteral("Output Level\nName  *") << left << false;
  }
  void aLongLabelGrowsAwayFromItsAlignedSide() {
    QFETCH(QString, text);
    QFETCH(int, align);
    QFETCH(bool, grows);
    vkui::DialogBase dialog(0);
    // Narrow on purpose: 40 dialog units, as a template gives a label.
    const QRect dlu(100, 20, 40, 11);
    QLabel* label = vkui::AddLabel(dialog, 1093, text, dlu, static_cast<LabelAlign>(align));
    // The expected rectangle is mapped by the dialog itself, so the comparison holds whatever
    // pixel size the font gives a dialog unit.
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
        // The right edge must stay put, because a field usually follows there; the added width may
        // only appear on the left.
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
        // One pixel is allowed because growth by an odd width cannot be split evenly: 100 to 139
        // has its middle at 119, and 11 pixels more, as 95 to 145, give 120.
        QVERIFY(std::abs(got.center().x() - placed.center().x()) <= 1);
        break;
    }
  }

  // Every one-line label of an editor shows its whole text, and no field
  // covers any of it (the "*" of a required field included).
  void editorLabelsShowWholeBesideTheirFields_data() {
    QTest::addColumn<EditorMaker>("make");
    // The rows hold makers, not widgets, so an editor is built only when its own row runs and is
    // freed when that run ends.
    QTest::newRow("salvo editor") << EditorMaker([] { return std::make_unique<VkControl::CDlgSalvoEditor>(); });
    QTest::newRow("tieline editor") << EditorMaker([] { return std::make_unique<VkControl::CDlgTielineEditor>(); });
    QTest::newRow("level lists") << EditorMaker([] { return std::make_unique<VkControl::CDlgLevelListEditor>(); });
    QTest::newRow("source lists") << EditorMaker([] { return std::make_unique<VkControl::CDlgSrcListEditor>(); });
    QTest::newRow("destination lists") << EditorMaker([] { return std::make_unique<VkControl::CDlgDestListEditor>(); });
    QTest::newRow("salvo lists") << EditorMaker([] { return std::make_unique<VkControl::CDlgSlvListEditor>(); });
  }
  void editorLabelsShowWholeBesideTheirFields() {
    QFETCH(EditorMaker, make);
    const std::unique_ptr<QWidget> editor = make();
    QList<QWidget*> fields;
    for (QLineEdit* edit : editor->findChildren<QLineEdit*>()) fields << edit;
    for (QComboBox* combo : editor->findChildren<QComboBox*>()) fields << combo;
    int checked = 0;
    for (QLabel* label : editor->findChildren<QLabel*>()) {
      const QString text = label->text();
      // Geometry is relative to the parent, so only direct children of the editor can be compared;
      // texts with breaks are left out because their advance is not the width of one drawn line.
      if (text.isEmpty() || text.contains('\n') || label->parentWidget() != editor.get()) continue;
      const int need = label->fontMetrics().horizontalAdvance(text);
      QVERIFY2(need <= label->contentsRect().width(), qPrintable(text));
      // Narrows the label to the part its text covers, since blank label space may lie under a
      // field. With a right edge at 139 and 50 pixels needed, a right-aligned text starts at 90; a
      // centred label keeps its whole rectangle.
      QRect drawn = label->geometry();
      if (label->alignment() & Qt::AlignRight)
        drawn.setLeft(drawn.right() + 1 - need);
      else if (!(label->alignment() & Qt::AlignHCenter))
        drawn.setWidth(need);
      // Fields with another parent, such as the line edit inside an editable combo box, are
      // skipped because their coordinates do not compare.
      for (QWidget* field : fields)
        if (field->parentWidget() == editor.get())
          QVERIFY2(!drawn.intersects(field->geometry()), qPrintable(text + " under " + field->objectName()));
      ++checked;
    }
    // Without this an editor that offers no suitable label would pass with nothing tested.
    QVERIFY(checked > 0);
  }

  // The rectangle ends 12 dialog units from the left, too little for the text, so growing
  // leftwards must stop at 0 and not go negative.
  void aLabelNeverGrowsPastTheDialogsLeftEdge() {
    vkui::DialogBase dialog(0);
    QLabel* label =
        vkui::AddLabel(dialog, 1, QStringLiteral("Engineering Name  *"), QRect(2, 2, 10, 11), LabelAlign::Right);
    QCOMPARE(label->geometry().left(), 0);
  }
};

VK_QTEST_MAIN(TestTemplateControls)
#include "test_template_controls.moc"
