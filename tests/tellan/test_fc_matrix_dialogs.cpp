// The matrix-card dialogs: information zones and the one-card layout; the
// status zones, rails in alarm on red, the power questions and RefreshDialog
// after every power button; the state texts and colours of the control
// dialog and its picture, whose card slots take the state colours.
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QtTest>

#include "TellanTestSupport.h"
#include "tellan/DlgMatrixControl.h"
#include "tellan/DlgMatrixInfo.h"
#include "tellan/DlgFCMatrixStatus.h"
#include "vkdialog/ModalRecorder.h"
#include "vkdialog/SliderCtrlEx.h"
#include "vkshared/FcDialogMessages.h"
#include "QtTestMain.h"

using VkControl::CDlgMatrixControl;
using VkControl::CDlgMatrixInfo;
using VkControl::CFCDlgMatrixStatus;

namespace fc_matrix_dialogs {

// The using declarations make these members public here, so the tests can call them directly on
// the dialog.
class MatrixInfoDlg : public tellantest::Recorded<CDlgMatrixInfo> {
 public:
  using CDlgMatrixInfo::InitPrimaryData;
  using CDlgMatrixInfo::InitRedundantData;
  using CDlgMatrixInfo::SetSingleStatus;
};

class MatrixStatusDlg : public tellantest::Recorded<CFCDlgMatrixStatus> {
 public:
  using CFCDlgMatrixStatus::SetSingleStatus;
  // Counts the calls of the override below, which is how the power test sees that a refresh was
  // requested.
  int refreshes = 0;

 protected:
  // Replaces the base behaviour with counting, so a click in the test has no further effect
  // through the refresh.
  void RefreshDialog() override { ++refreshes; }
};

class MatrixControlDlg : public tellantest::Recorded<CDlgMatrixControl> {
 public:
  using CDlgMatrixControl::LoadImageW;
};

// What disappears when the primary card is not found, power button 6248 included. The group 6082
// and the label 6057 are left out because they stay or appear then, and 6101 because it only marks
// the gauge's place and is hidden even when the card is found.
constexpr int kPrimaryZone[] = {6100, 6102, 6103, 6104, 6105, 6106, 6107, 6108, 6109, 6110, 6111,
                                6112, 6113, 6083, 6084, 6085, 6086, 6087, 6088, 6089, 6090, 6248};
// The redundant counterpart, leaving out the group 6091, the label 6058 and the gauge's place 6115
// in the same way.
constexpr int kRedundantZone[] = {6114, 6116, 6117, 6118, 6119, 6120, 6121, 6122, 6123, 6124, 6125,
                                  6126, 6127, 6092, 6093, 6094, 6095, 6096, 6097, 6098, 6099, 6249};

// Fills one side with fixed values. Only the flag of the 5.0 V rail can be varied, so a test can
// put a single rail in alarm and expect the others to stay normal.
void FillMatrixStatus(MatrixStatusDlg& d, int side, bool found, uint16_t card, bool v2Valid = true) {
  // Picks the side through a member pointer, which works only while both functions keep the same
  // signature. The argument list is then written once for both.
  auto init = side == 0 ? &CFCDlgMatrixStatus::InitPrimaryData : &CFCDlgMatrixStatus::InitRedundantData;
  (d.*init)(45, "3.3 V", true, "5.0 V", v2Valid, "12 V", true, "-12 V", true, "4", "MX-64", "Active", "A", "2.0", found,
            card);
}

// The colour of an edit's background as drawn.
QColor EditBackColour(QWidget* dlg, int id) {
  // The cast is not checked at run time, so callers must pass a widget that really is a
  // DialogBase.
  QWidget* edit = static_cast<vkui::DialogBase*>(dlg)->findControl(id);
  // Reads a point near the top left corner, inside the edit's border, to get the background and
  // not the text.
  return edit->grab().toImage().pixelColor(3, 3);
}

// The picture as the frame draws it.
QImage PaintedFrame(MatrixControlDlg& d) { return d.findControl(CDlgMatrixControl::kFrameId)->grab().toImage(); }

}  // namespace fc_matrix_dialogs

using namespace fc_matrix_dialogs;

class FcMatrixDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  // Covers both directions of the found flag for one card, then the one-card layout, which hides
  // everything of the redundant side including its group and its not-found label.
  void infoZonesAndTheOneCardLayout() {
    MatrixInfoDlg d;
    d.InitPrimaryData("MX-64", "Active", "A", "2.0", true);
    d.InitRedundantData("MX-64", "Standby", "B", "2.0", false);
    QCOMPARE(d.Text(6087), QString("MX-64"));
    QCOMPARE(d.Text(6088), QString("Active"));
    QVERIFY(!d.Shown(6057) && d.Shown(6090) && d.Shown(6086));
    // A card that is not found loses its fields and labels, but its group box stays as the frame
    // around the not-found label.
    QVERIFY(d.Shown(6058) && !d.Shown(6096) && !d.Shown(6092) && d.Shown(6091));
    d.InitPrimaryData("X", "Standby", "B", "1.0", false);
    QVERIFY(d.Shown(6057) && !d.Shown(6087) && !d.Shown(6083) && d.Shown(6082));
    QCOMPARE(d.Text(6087), QString("MX-64"));  // kept while hidden
    d.InitPrimaryData("MX-64", "Single", "A", "2.0", true);
    QVERIFY(!d.Shown(6057) && d.Shown(6087));
    vktest::SaveShot(&d, "tellan_matrix_info");
    // After this call the primary group stands for the only card, so its title is expected to
    // change to the general one.
    d.SetSingleStatus();
    QCOMPARE(d.findControl<QGroupBox>(6082)->title(), QString("Information"));
    for (int id : {6091, 6058, 6092, 6093, 6094, 6095, 6096, 6097, 6098, 6099}) QVERIFY(!d.Shown(id));
  }

  void statusZonesRailsAndTheOneCardLayout() {
    MatrixStatusDlg d;
    // The false flag puts only the primary's 5.0 V rail in alarm. The redundant side is filled
    // with good flags and serves as the comparison.
    FillMatrixStatus(d, 0, true, 1, false);
    FillMatrixStatus(d, 1, true, 2);
    QCOMPARE(d.GetPrimaryGauge()->GetValue(), 45.0f);
    // The gauges are created in code and take the rectangle of a control in the dialog layout, so
    // moving 6101 or 6115 there moves the gauge too.
    QCOMPARE(d.GetPrimaryGauge()->geometry(), d.findControl(6101)->geometry());
    QCOMPARE(d.GetRedundantGauge()->geometry(), d.findControl(6115)->geometry());
    QCOMPARE(d.Text(6089), QString("A"));
    QCOMPARE(d.Text(6113), QString("4"));
    // One false rail flag: that rail reads "Alarm" on red, the others not.
    QCOMPARE(d.Text(6108), QString("Alarm"));
    QCOMPARE(d.Text(6107), QString("3.3 V"));
    QCOMPARE(EditBackColour(&d, 6108), QColor(255, 0, 0));
    // The list takes in rails of both sides, so an alarm that coloured a neighbour or the other
    // card would be caught.
    for (int id : {6107, 6109, 6110, 6121, 6122}) QVERIFY(EditBackColour(&d, id) != QColor(255, 0, 0));
    vktest::SaveShot(&d, "tellan_matrix_status");
    // Found false hides the whole zone but its group, keeps the card number.
    FillMatrixStatus(d, 0, false, 9);
    for (int id : kPrimaryZone) QVERIFY2(!d.Shown(id), qPrintable(QString::number(id)));
    QVERIFY(d.GetPrimaryGauge()->isHidden());
    QVERIFY(d.Shown(6082) && d.Shown(6057));
    // The call with found false passed card 9, yet the number stays 1. The power question and its
    // message use this number, so a missing card must not replace it.
    QCOMPARE(d.GetPrimaryCard(), uint16_t(1));
    FillMatrixStatus(d, 0, true, 1);
    for (int id : kPrimaryZone) QVERIFY(d.Shown(id));
    // Showing the zone again must not bring up the control that marks the gauge's place, or it
    // would lie over or under the gauge.
    QVERIFY(!d.Shown(6057) && !d.Shown(6101));
    d.SetSingleStatus();
    QCOMPARE(d.findControl<QGroupBox>(6082)->title(), QString("Staus"));
    for (int id : kRedundantZone) QVERIFY(!d.Shown(id));
    QVERIFY(!d.Shown(6091) && !d.Shown(6058) && d.GetRedundantGauge()->isHidden());
  }

  // Switching a card takes two confirmations. A No at either one sends nothing, but the dialog is
  // refreshed in every case, so its display is brought up to date after a refusal too.
  void powerQuestionsSendOnlyAfterTwoYesAndAlwaysRefresh() {
    const QString onFirst = "Matrix card %1 is currently ON. Do you want to turn it OFF?";
    const QString offFirst = "Matrix card %1 is currently OFF. Do you want to turn it ON?";
    const QString onSecond = "YOU ARE ABOUT TO TURN THIS CARD OFF! ARE YOU SURE?";
    const QString offSecond = "YOU ARE ABOUT TO TURN THIS CARD ON! ARE YOU SURE?";
    const struct {
      int button;
      const char* state;  // the power state given to the dialog
      // Given in the order of the questions; a single No means that the second question must not
      // come up.
      std::initializer_list<int> answers;
      int boxes;
      bool sent;
      platform::WPARAM card;
      // The state asked for, which is the opposite of the present one: "ON" leads to request 0 and
      // "OFF" to 1.
      platform::LPARAM request;
    } cases[] = {
        {6248, "ON", {IDYES, IDYES}, 2, true, 3, 0}, {6248, "OFF", {IDYES, IDYES}, 2, true, 3, 1},
        {6248, "ON", {IDYES, IDNO}, 2, false, 3, 0}, {6248, "OFF", {IDNO}, 1, false, 3, 1},
        {6249, "ON", {IDYES, IDYES}, 2, true, 4, 0}, {6249, "OFF", {IDYES, IDYES}, 2, true, 4, 1},
        {6249, "ON", {IDNO}, 1, false, 4, 0},        {6249, "OFF", {IDYES, IDNO}, 2, false, 4, 1},
    };
    for (const auto& c : cases) {
      MatrixStatusDlg d;
      FillMatrixStatus(d, 0, true, 3);
      // The two sides get different card numbers, 3 and 4, so a question or message that took the
      // number from the wrong side would fail.
      FillMatrixStatus(d, 1, true, 4);
      if (c.button == 6248) {
        d.SetPriPowerStatusData(c.state);
      } else {
        d.SetRedPowerStatusData(c.state);
      }
      const bool on = QString(c.state) != "OFF";
      // The button names the action and not the state, so a card that is on offers "Turn OFF".
      QCOMPARE(d.findControl<QAbstractButton>(c.button)->text(), on ? QString("Turn OFF") : QString("Turn ON"));
      vkui::ModalRecorder boxes;
      boxes.AnswerBoxes(c.answers);
      d.Click(c.button);
      QCOMPARE(int(boxes.Boxes().size()), c.boxes);
      QCOMPARE(boxes.Boxes()[0].text, (on ? onFirst : offFirst).arg(c.card));
      QCOMPARE(boxes.Boxes()[0].caption, QString("Power"));
      QCOMPARE(boxes.Boxes()[0].type, unsigned(MB_YESNO | MB_ICONQUESTION));
      if (c.boxes == 2) QCOMPARE(boxes.Boxes()[1].text, on ? onSecond : offSecond);
      std::vector<tellantest::Received> expected;
      if (c.sent) expected.push_back({vkmsg::WM_FCDLG_CARD_POWER, c.card, c.request});
      // For 6248 with "ON" and two Yes answers this expects one message with card 3 and request 0;
      // with any No it expects an empty list.
      QCOMPARE(d.messages, expected);
      // Exactly one refresh per click, whether the message was sent or not.
      QCOMPARE(d.refreshes, 1);
    }
  }

  void controlStateTextsColoursAndSlots() {
    const QColor green(0, 255, 0), yellow(255, 255, 0), red(255, 0, 0);
    // Text follows the mode, with " - Alarm" added when the flag is false. Colour is green for
    // active and yellow for standby, but red once the flag is false. Not found is red even with a
    // true flag and gets no alarm suffix.
    const struct {
      CDlgMatrixControl::enumMode pm;
      bool pv;
      CDlgMatrixControl::enumMode rm;
      bool rv;
      const char* primaryText;
      const char* redundantText;
      QColor primary, redundant;
    } cases[] = {
        {CDlgMatrixControl::kActive, true, CDlgMatrixControl::kStandby, false, " Active", " Standby - Alarm", green,
         red},
        {CDlgMatrixControl::kNotFound, true, CDlgMatrixControl::kNotFound, true, " Not Found", " Not Found", red, red},
        {CDlgMatrixControl::kStandby, true, CDlgMatrixControl::kActive, false, " Standby", " Active - Alarm", yellow,
         red},
    };
    // A point inside each card's first and second slot rectangle, per picture.
    const QPoint slotPoints[2][2][2] = {{{{300, 18}, {300, 28}}, {{300, 46}, {300, 56}}},
                                        {{{425, 100}, {435, 30}}, {{473, 100}, {483, 30}}}};
    // The picture types 1 and 2 place the card slots differently, so the points are looked up with
    // picture - 1, then by card, then by slot.
    for (int picture = 1; picture <= 2; ++picture) {
      MatrixControlDlg d;
      // Must come before the visibility check, since Qt reports a child as visible only when its
      // parent window is shown.
      d.show();
      d.LoadImageW(static_cast<CDlgMatrixControl::enumImageType>(picture));
      QWidget* frame = d.findControl(CDlgMatrixControl::kFrameId);
      QVERIFY(frame->isVisible());
      // The frame takes the size of the loaded picture, which keeps the slot coordinates valid
      // without scaling.
      QCOMPARE(frame->size(), picture == 1 ? QSize(550, 203) : QSize(546, 205));
      for (const auto& c : cases) {
        // The cases run on one dialog in turn, so each call also has to replace the slot colours
        // left by the one before.
        d.InitData(c.pm, c.pv, c.rm, c.rv);
        QCOMPARE(d.Text(6227), QString(c.primaryText));
        QCOMPARE(d.Text(6228), QString(c.redundantText));
        QCOMPARE(EditBackColour(&d, 6227), c.primary);
        QCOMPARE(EditBackColour(&d, 6228), c.redundant);
        const QImage painted = PaintedFrame(d);
        for (int k = 0; k < 2; ++k) {
          // Both slots of a card carry the same colour as its state edit, so the picture and the
          // text cannot disagree.
          QCOMPARE(painted.pixelColor(slotPoints[picture - 1][0][k]), c.primary);
          QCOMPARE(painted.pixelColor(slotPoints[picture - 1][1][k]), c.redundant);
        }
        // Outside the slots the picture is as drawn.
        QCOMPARE(painted.pixelColor(5, 5), d.GetPicture().pixelColor(5, 5));
        // Compared with the source picture at the same point, which shows that colouring is
        // confined to the slots and does not alter the rest.
        QCOMPARE(painted.pixelColor(100, 120), d.GetPicture().pixelColor(100, 120));
      }
      // Puts both cards in a good state first, so the saved shot shows green and yellow instead of
      // the alarm colours of the last case.
      d.InitData(CDlgMatrixControl::kActive, true, CDlgMatrixControl::kStandby, true);
      vktest::SaveShot(&d, QString("tellan_matrix_control_%1").arg(picture));
    }
  }

  void controlWithoutPictureAndTheChangeQuestion() {
    MatrixControlDlg d;
    d.show();
    d.LoadImageW(CDlgMatrixControl::kImage1821);
    // A picture is loaded first on purpose: choosing none has to remove one already on display,
    // not merely leave an empty frame empty.
    d.LoadImageW(CDlgMatrixControl::kImageNone);
    // Lets pending events run, so that the frame's state is settled before it is checked.
    QCoreApplication::processEvents();
    QVERIFY(!d.Shown(CDlgMatrixControl::kFrameId));
    // A mode the dialog does not know leaves the text as it was.
    d.InitData(CDlgMatrixControl::kActive, true, CDlgMatrixControl::kActive, true);
    // The value 5 is outside the known modes. The call before it set " Active", which is what
    // makes an unchanged text recognisable here.
    d.InitData(static_cast<CDlgMatrixControl::enumMode>(5), true, CDlgMatrixControl::kStandby, true);
    QCOMPARE(d.Text(6227), QString(" Active"));
    vkui::ModalRecorder boxes;
    boxes.AnswerBoxes({IDNO, IDYES});
    d.Click(6226);
    QCOMPARE(boxes.Boxes().size(), size_t(1));
    QCOMPARE(boxes.Boxes()[0].text, QString("Do you want to change the mode?"));
    QCOMPARE(boxes.Boxes()[0].caption, QString("Change Mode"));
    QVERIFY(d.messages.empty());
    d.Click(6226);
    // Both parameters are 0: this dialog has a single change button and names no side, unlike the
    // controller dialog, which sends the side in lParam.
    QCOMPARE(d.messages, (std::vector<tellantest::Received>{{vkmsg::WM_FCDLG_CHANGE_MODE, 0, 0}}));
    d.EnableControl(0);
    QVERIFY(!d.findControl(6226)->isEnabled());
    d.EnableControl(1);
    QVERIFY(d.findControl(6226)->isEnabled());
  }
};

VK_QTEST_MAIN(FcMatrixDialogsTest)
#include "test_fc_matrix_dialogs.moc"
