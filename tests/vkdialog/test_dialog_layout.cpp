// The dialog kit: controls land at their dialog-unit rectangles with their
// ids, inside a group box when given one; a group box lies behind the
// controls it holds; aligned labels grow away from their side; texts are
// found again by id; the temperature unit is the ring above, then C.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "vkdialog/DialogBase.h"
#include "vkdialog/DialogLayout.h"
#include "QtTestMain.h"

namespace test_dialog_layout {

class LayoutDialog : public vkui::DialogBase {
 public:
  LayoutDialog() : vkui::DialogBase(200) {}
  ~LayoutDialog() override { DetachHandle(); }
};

}  // namespace test_dialog_layout

using test_dialog_layout::LayoutDialog;

class TestDialogLayout : public QObject {
  Q_OBJECT

 private slots:
  void theTemperatureUnitIsTheRingAboveThenC() {
    const QByteArray utf8(vkui::kDegreesCelsiusUtf8);
    // The letter C is written as \x43 because a plain C after \x9A would be read as a further hex
    // digit of that escape. The bytes CB 9A are the UTF-8 form of U+02DA, the character the next
    // line builds from its code point.
    QCOMPARE(utf8, QByteArray("\xCB\x9A\x43"));
    QCOMPARE(vkui::DegreesCelsius(), QString(QChar(0x02DA)) + QLatin1Char('C'));
  }

  void controlsLandAtTheirRectanglesWithTheirIds() {
    LayoutDialog dialog;
    QGroupBox* group = vkui::AddGroup(dialog, 10, QStringLiteral("Group"), QRect(7, 7, 200, 100));
    // One row per kind of control: the control made, the id and dialog-unit rectangle it was
    // given, and the parent it should have.
    struct Case {
      const char* kind;
      QWidget* control;
      int id;
      QRect dlu;
      QWidget* parent;
    };
    // Filling the table creates the controls, so all of them are on the dialog before the first
    // check runs. An id of -1 means the control has none.
    const Case cases[] = {
        {"label", vkui::AddLabel(dialog, 11, QStringLiteral("Name"), QRect(10, 12, 40, 8)), 11, QRect(10, 12, 40, 8),
         &dialog},
        {"label without id", vkui::AddLabel(dialog, -1, QStringLiteral("Note"), QRect(10, 30, 40, 8)), -1,
         QRect(10, 30, 40, 8), &dialog},
        {"label in group", vkui::AddLabel(dialog, 12, QStringLiteral("In"), QRect(4, 12, 30, 8), group), 12,
         QRect(4, 12, 30, 8), group},
        {"edit", vkui::AddEdit(dialog, 13, QRect(60, 10, 80, 12)), 13, QRect(60, 10, 80, 12), &dialog},
        {"edit in group", vkui::AddReadOnlyEdit(dialog, 14, QRect(40, 10, 80, 12), group), 14, QRect(40, 10, 80, 12),
         group},
        {"digits", vkui::AddDigitsEdit(dialog, 15, QRect(60, 30, 40, 12)), 15, QRect(60, 30, 40, 12), &dialog},
        {"password", vkui::AddPasswordEdit(dialog, 16, QRect(60, 50, 40, 12)), 16, QRect(60, 50, 40, 12), &dialog},
        {"button", vkui::AddButton(dialog, 17, QStringLiteral("Go"), QRect(150, 10, 50, 14)), 17,
         QRect(150, 10, 50, 14), &dialog},
        {"radio in group", vkui::AddRadio(dialog, 18, QStringLiteral("On"), QRect(4, 30, 40, 10), group), 18,
         QRect(4, 30, 40, 10), group},
        {"check", vkui::AddCheck(dialog, 19, QStringLiteral("Yes"), QRect(150, 30, 50, 10)), 19, QRect(150, 30, 50, 10),
         &dialog},
    };
    for (const Case& c : cases) {
      QVERIFY2(c.control, c.kind);
      QCOMPARE(vkui::CtrlId(c.control), c.id);
      // geometry() is relative to the parent, so a control in the group is compared without adding
      // the group's origin. The label with id 12 sits at units (4, 12) inside the frame, which
      // itself starts at (7, 7).
      QCOMPARE(c.control->geometry(), dialog.MapDialogRect(c.dlu));
      QCOMPARE(c.control->parentWidget(), c.parent);
      // A control without an id cannot be looked up, so the row with -1 skips this check.
      if (c.id >= 0) QCOMPARE(dialog.findControl(c.id), c.control);
    }
    QVERIFY(vkui::IsDigitsOnly(dialog.findControl(15)));
    QCOMPARE(dialog.findControl<QLineEdit>(16)->echoMode(), QLineEdit::Password);
    QVERIFY(dialog.findControl<QLineEdit>(14)->isReadOnly());
    QVERIFY(!dialog.findControl<QLineEdit>(13)->isReadOnly());
    // Qt makes push buttons in a dialog auto-default unless told otherwise, and Return could then
    // press whichever has the focus. The kit's buttons must have this switched off.
    QVERIFY(!dialog.findControl<QPushButton>(17)->autoDefault());
  }

  void aGroupLiesBehindTheControlsMadeBeforeIt() {
    LayoutDialog dialog;
    // The label at (10, 10) lies wholly inside the frame added next. Both are children of the
    // dialog, so a frame stacked in the order of creation would end up above the label.
    QLabel* before = vkui::AddLabel(dialog, 1, QStringLiteral("Before"), QRect(10, 10, 40, 8));
    QGroupBox* group = vkui::AddGroup(dialog, 2, QStringLiteral("Frame"), QRect(5, 5, 100, 40));
    // Stacking order is the order of the children: the first is drawn first.
    QCOMPARE(dialog.children().indexOf(group) < dialog.children().indexOf(before), true);
  }

  // Frames inside frames, added outer first or inner first: a click on a
  // control held by an inner frame, or lying on the dialog inside both,
  // reaches the control.
  void aFrameInsideAnotherLiesAboveIt_data() {
    QTest::addColumn<bool>("outerFirst");
    QTest::newRow("outer first") << true;
    QTest::newRow("inner first") << false;
  }

  void aFrameInsideAnotherLiesAboveIt() {
    QFETCH(bool, outerFirst);
    LayoutDialog dialog;
    dialog.resize(dialog.MapDialogSize(QSize(220, 120)));
    // In dialog units the outer frame spans y 5 to 105 and holds the other two. Inner covers 18 to
    // 58 and lower 62 to 98, so these two do not overlap and only their order against the outer
    // frame matters.
    const QRect outerRect(5, 5, 200, 100), innerRect(10, 18, 180, 40), lowerRect(10, 62, 180, 36);
    QGroupBox* outer = nullptr;
    QGroupBox* inner = nullptr;
    QGroupBox* lower = nullptr;
    // The outer frame is made either here or after everything else; the rest is created in the
    // same order in both runs.
    if (outerFirst) outer = vkui::AddGroup(dialog, 1, QStringLiteral("Outer"), outerRect);
    inner = vkui::AddGroup(dialog, 2, QStringLiteral("Inner"), innerRect);
    // This edit is a child of the inner frame and its rectangle counts from there. The button
    // below is a child of the dialog that merely lies in the area of the lower frame, which is
    // added after it and so has to go behind it.
    QLineEdit* held = vkui::AddEdit(dialog, 3, QRect(10, 14, 80, 14), inner);
    QPushButton* loose = vkui::AddButton(dialog, 4, QStringLiteral("Loose"), QRect(20, 70, 60, 14));
    lower = vkui::AddGroup(dialog, 5, QStringLiteral("Lower"), lowerRect);
    if (!outerFirst) outer = vkui::AddGroup(dialog, 1, QStringLiteral("Outer"), outerRect);
    // childAt() finds visible children only, so the dialog must be shown before the hits are
    // tested.
    dialog.show();
    for (QWidget* control : {static_cast<QWidget*>(held), static_cast<QWidget*>(loose)}) {
      // The centre is mapped to the dialog because the two controls have different parents. A hit
      // on a child widget of the control counts as well.
      QWidget* hit = dialog.childAt(control->mapTo(&dialog, control->rect().center()));
      QVERIFY2(hit == control || control->isAncestorOf(hit), qPrintable(hit ? hit->objectName() : "nothing"));
    }
    // The outer frame still shows where nothing lies over it.
    QCOMPARE(dialog.childAt(outer->geometry().topLeft() + QPoint(2, outer->height() / 2)), outer);
    // Two pixels inside a corner there is no control, only the frame. If the outer frame lay above
    // the inner or the lower one, childAt() would return the outer one for these points.
    QCOMPARE(dialog.childAt(inner->geometry().topLeft() + QPoint(2, 2)), inner);
    QCOMPARE(dialog.childAt(lower->geometry().bottomRight() - QPoint(2, 2)), lower);
  }

  void okIsTheDefaultAndCancelCloses() {
    LayoutDialog dialog;
    // The first rectangle is for OK, the second for Cancel. The buttons get IDOK and IDCANCEL, by
    // which they are found below.
    vkui::AddOkCancel(dialog, QRect(10, 50, 50, 14), QRect(70, 50, 50, 14));
    auto* ok = dialog.findControl<QPushButton>(IDOK);
    auto* cancel = dialog.findControl<QPushButton>(IDCANCEL);
    QVERIFY(ok && cancel);
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
    QVERIFY(ok->isDefault());
    QVERIFY(!cancel->isDefault());
    QCOMPARE(cancel->geometry(), dialog.MapDialogRect(QRect(70, 50, 50, 14)));
    // The size is given in dialog units, so the result must equal the same units passed through
    // MapDialogSize, not 130 by 70 pixels.
    vkui::SetTemplateSize(dialog, 130, 70);
    QCOMPARE(dialog.size(), dialog.MapDialogSize(QSize(130, 70)));
  }

  void anAlignedLabelGrowsAwayFromItsSide_data() {
    QTest::addColumn<int>("align");
    QTest::addColumn<bool>("keepsLeft");
    QTest::addColumn<bool>("keepsRight");
    QTest::newRow("left") << static_cast<int>(vkui::LabelAlign::Left) << true << false;
    QTest::newRow("right") << static_cast<int>(vkui::LabelAlign::Right) << false << true;
    // A centred label grows to both sides, so neither edge stays where it was given.
    QTest::newRow("centre") << static_cast<int>(vkui::LabelAlign::Centre) << false << false;
  }
  void anAlignedLabelGrowsAwayFromItsSide() {
    QFETCH(int, align);
    QFETCH(bool, keepsLeft);
    QFETCH(bool, keepsRight);
    LayoutDialog dialog;
    // Ten units are about two and a half average characters, far too little for the 31 characters
    // of the text, so the label has to grow whatever the font.
    const QRect given = dialog.MapDialogRect(QRect(100, 10, 10, 8));
    QLabel* label = vkui::AddLabel(dialog, 5, QStringLiteral("A text far wider than ten units"), QRect(100, 10, 10, 8),
                                   static_cast<vkui::LabelAlign>(align));
    // Growth is checked first, because the edge checks below mean something only if the width has
    // changed.
    QVERIFY(label->width() > given.width());
    // Comparing the equality with the flag tests both directions: the edge must stay put where the
    // flag is true and must move where it is false.
    QCOMPARE(label->geometry().left() == given.left(), keepsLeft);
    QCOMPARE(label->geometry().right() == given.right(), keepsRight);
    QVERIFY(label->alignment() & Qt::AlignTop);
    // A plain label keeps its rectangle whatever its text.
    QLabel* plain = vkui::AddLabel(dialog, 6, QStringLiteral("A text far wider than ten units"), QRect(100, 30, 10, 8));
    QCOMPARE(plain->geometry(), dialog.MapDialogRect(QRect(100, 30, 10, 8)));
  }

  void textsAreFoundAgainById() {
    LayoutDialog dialog;
    vkui::AddEdit(dialog, 1, QRect(0, 0, 40, 12));
    vkui::AddLabel(dialog, 2, QString(), QRect(0, 20, 40, 8));
    vkui::AddButton(dialog, 3, QStringLiteral("Press"), QRect(0, 40, 40, 14));
    vkui::SetControlText(dialog, 1, QStringLiteral("edit"));
    vkui::SetControlText(dialog, 2, QStringLiteral("label"));
    // Setting a text works for edits and labels. For a button it changes nothing, and for an id
    // that no control has, such as 99, it does nothing. Reading also works for the button, and
    // gives an empty string for the unknown id.
    vkui::SetControlText(dialog, 3, QStringLiteral("ignored"));
    vkui::SetControlText(dialog, 99, QStringLiteral("nowhere"));
    QCOMPARE(vkui::ControlText(dialog, 1), QStringLiteral("edit"));
    QCOMPARE(vkui::ControlText(dialog, 2), QStringLiteral("label"));
    QCOMPARE(vkui::ControlText(dialog, 3), QStringLiteral("Press"));
    QCOMPARE(vkui::ControlText(dialog, 99), QString());
    // Children of a hidden dialog count as not visible. Without this call the checks on 1 and 3
    // would prove nothing and the one on 2 would fail.
    dialog.show();
    // The unknown id 99 is passed over, and control 2, which is not in the list, keeps its state.
    vkui::ShowControls(dialog, {1, 3, 99}, false);
    QVERIFY(!dialog.findControl(1)->isVisible());
    QVERIFY(dialog.findControl(2)->isVisible());
    QVERIFY(!dialog.findControl(3)->isVisible());
  }
};

VK_QTEST_MAIN(TestDialogLayout)
#include "test_dialog_layout.moc"
