// The frame-controller control dialog: each side's zone by its mode, the
// mode radios asking and sending by the hooks' answers, and the take-over
// mode button.
#include <QtTest>

#include "TellanTestSupport.h"
#include "tellan/DlgFrameControllerControl.h"
#include "vkdialog/ModalRecorder.h"
#include "vkshared/FcDialogMessages.h"
#include "QtTestMain.h"

using tellantest::Received;
using VkControl::CDlgFrameControllerControl;

namespace {

// The hooks answer what the test says.
class ControlDialog : public tellantest::Recorded<CDlgFrameControllerControl> {
 public:
  // These flags are ignored until scripted is set, so a test that leaves it false runs against the
  // dialog's own hooks.
  bool primaryActive = false;
  bool redundantActive = false;
  bool scripted = false;

 protected:
  // Falls back to the base class while unscripted, which lets the same class serve both the
  // scripted table and the test of the default hooks.
  bool IsPrimatyActive() const override {
    return scripted ? primaryActive : CDlgFrameControllerControl::IsPrimatyActive();
  }
  bool IsRedauntActive() const override {
    return scripted ? redundantActive : CDlgFrameControllerControl::IsRedauntActive();
  }
};

// Each side's seven zone controls, label, radios and the not-found label.
struct Side {
  // The zone list also contains the ids repeated below as mode, setMode, active and standby. Loops
  // over it must therefore skip the set-mode controls wherever those follow a different rule from
  // the rest of the zone.
  int zone[7];
  int mode, setMode, active, standby, notFound;
};
// Index 0 is the primary side and 1 the redundant one, the same numbering as the side variable in
// the loops. For the primary, 6042 is the mode text, 6053 the label, 6045 and 6046 the radios and
// 6057 the not-found label.
constexpr Side kSides[2] = {{{6051, 6041, 6052, 6042, 6053, 6045, 6046}, 6042, 6053, 6045, 6046, 6057},
                            {{6054, 6043, 6055, 6044, 6056, 6047, 6048}, 6044, 6056, 6047, 6048, 6058}};

}  // namespace

// QtTest runs each private slot as a test of its own. Every slot builds its own dialogs, so no
// ticks, texts or messages carry over from one test to the next.
class FcControlDialogTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs the same table for either side. Mode 0 hides the zone and shows the not-found label, 1
  // shows the zone without the set-mode label and radios, and 2 and 3 show it whole with the
  // matching radio ticked.
  void initDataShowsEachSideByItsMode() {
    const struct {
      int mode;
      bool zone, setMode, notFound;
      const char* text;
      // A fresh dialog has neither radio ticked and an empty mode text, so the row for mode 7
      // expects 0 and "" as the untouched starting state.
      int ticked;  // 0 none, 1 "Activce", 2 "Standby"
    } cases[] =
        {
            {0, false, false, true, "", 0},      {1, true, false, false, "Single", 0},
            {2, true, true, false, "Active", 1}, {3, true, true, false, "Standby", 2},
            {7, true, true, false, "", 0},  // another value leaves text and radios as they were
        };
    for (int side = 0; side < 2; ++side) {
      for (const auto& c : cases) {
        ControlDialog d;
        if (side == 0) {
          d.InitData(c.mode, "10.0.0.21", 2, "10.0.0.22");
        } else {
          // The other side is held at mode 2, so only the side under test varies and its controls
          // can be judged alone.
          d.InitData(2, "10.0.0.21", c.mode, "10.0.0.22");
        }
        const Side& s = kSides[side];
        const QString tag = QString("side %1 mode %2").arg(side).arg(c.mode);
        // The set-mode label and the two radios are left out because they do not always follow the
        // zone: in mode 1 the zone is shown while these three are hidden. They are checked against
        // c.setMode below.
        for (int id : s.zone)
          if (id != s.setMode && id != s.active && id != s.standby) QVERIFY2(d.Shown(id) == c.zone, qPrintable(tag));
        QVERIFY2(d.Shown(s.setMode) == c.setMode, qPrintable(tag));
        QVERIFY2(d.Shown(s.active) == c.setMode && d.Shown(s.standby) == c.setMode, qPrintable(tag));
        QVERIFY2(d.Shown(s.notFound) == c.notFound, qPrintable(tag));
        QCOMPARE(d.Text(s.mode), QString(c.text));
        QCOMPARE(d.Ticked(s.active), c.ticked == 1);
        QCOMPARE(d.Ticked(s.standby), c.ticked == 2);
        // The address is compared only where the zone is shown; the rows with a hidden zone make
        // no demand on its text.
        if (c.zone) QCOMPARE(d.Text(side == 0 ? 6041 : 6043), QString(side == 0 ? "10.0.0.21" : "10.0.0.22"));
      }
    }
  }

  // One side missing must not disturb the other: the primary zone gives way to 6057 while the
  // redundant side still fills in its text, radio and visibility.
  void primaryMissingAndRedundantStandby() {
    ControlDialog d;
    d.InitData(0, "", 3, "10.0.0.22");
    for (int id : kSides[0].zone) QVERIFY(!d.Shown(id));
    QVERIFY(d.Shown(6057));
    QCOMPARE(d.Text(6044), QString("Standby"));
    QVERIFY(d.Ticked(6048));
    QVERIFY(!d.Shown(6058));
    d.InitTakeOverData(true, true);
    vktest::SaveShot(&d, "fc_control_primary_missing");
  }

  // Covers a dialog that is filled twice. Mode 1 hides the set-mode label and the radios, and a
  // later mode 2 has to show them again explicitly, or the user could no longer change the mode.
  void singleThenActiveGetsItsRadiosBack() {
    ControlDialog d;
    d.InitData(1, "10.0.0.21", 0, "");
    QVERIFY(!d.Shown(6053) && !d.Shown(6045));
    d.InitData(2, "10.0.0.21", 3, "10.0.0.22");
    QVERIFY(d.Shown(6053) && d.Shown(6045) && d.Shown(6046));
    QVERIFY(d.Ticked(6045));
  }

  // A radio asks only when its click would change which side is active. For example, 6045 with the
  // primary already active stays silent, while 6045 with the redundant active asks, and a Yes
  // sends lParam 1.
  void modeRadiosAskAndSendByTheHooks() {
    const struct {
      int radio;
      bool primaryActive, redundantActive;
      int answer;  // 0: no question expected
      bool sends;
      // Names the side to make active: 1 for the primary and 0 for the redundant. Ticking standby
      // on one side thus sends the same value as ticking active on the other: 6045 and 6048 send
      // 1, 6046 and 6047 send 0.
      platform::LPARAM lParam;
      // The click itself moves the tick, so after a No the dialog has to move it back to the other
      // radio of that side, as from 6045 to 6046.
      int tickedAfter;
    } cases[] = {
        {6045, true, false, 0, false, 0, 6045},                                             // primary already active
        {6045, false, true, IDYES, true, 1, 6045},                                          // make the primary active
        {6045, false, true, IDNO, false, 0, 6046},                                          // No puts the tick back
        {6046, false, true, 0, false, 0, 6046},                                             // primary already standby
        {6046, true, false, IDYES, true, 0, 6046},                                          // make the redundant active
        {6046, true, false, IDNO, false, 0, 6045}, {6047, false, true, 0, false, 0, 6047},  // redundant already active
        {6047, true, false, IDYES, true, 0, 6047}, {6047, true, false, IDNO, false, 0, 6048},
        {6048, true, false, 0, false, 0, 6048},    {6048, false, true, IDYES, true, 1, 6048},
        {6048, false, true, IDNO, false, 0, 6047},
    };
    for (const auto& c : cases) {
      ControlDialog d;
      d.scripted = true;
      // The modes are derived from the same flags as the hooks, 2 for active and 3 for standby, so
      // the radios start out in agreement with what the hooks will answer at the click.
      d.InitData(c.primaryActive ? 2 : 3, "10.0.0.21", c.redundantActive ? 2 : 3, "10.0.0.22");
      d.primaryActive = c.primaryActive;
      d.redundantActive = c.redundantActive;
      // Has to exist before the click, since the question is raised and answered inside it.
      vkui::ModalRecorder boxes;
      if (c.answer) boxes.AnswerBoxes({c.answer});
      d.Click(c.radio);
      const QString tag = QString("radio %1 answer %2").arg(c.radio).arg(c.answer);
      if (c.answer) {
        QVERIFY2(boxes.Boxes().size() == 1, qPrintable(tag));
        QCOMPARE(boxes.Boxes()[0].text, QString("Do you want to change the mode?"));
        QCOMPARE(boxes.Boxes()[0].caption, QString("Change Mode"));
        QCOMPARE(boxes.Boxes()[0].type, unsigned(MB_YESNO | MB_ICONQUESTION));
      } else {
        QVERIFY2(boxes.Boxes().empty(), qPrintable(tag));
      }
      // Sent at once, during the click.
      const std::vector<Received> expected =
          c.sends ? std::vector<Received>{{vkmsg::WM_FCDLG_CHANGE_MODE, 0, c.lParam}} : std::vector<Received>{};
      // Compares the whole list, so a second or unexpected message fails as well as a missing one.
      QVERIFY2(d.messages == expected, qPrintable(tag));
      QVERIFY2(d.Ticked(c.tickedAfter), qPrintable(tag));
    }
  }

  // Without scripting, the outcome is the one the table above gives when neither side is active:
  // standby has nothing to change, while active asks and, after Yes, sends.
  void withTheDefaultHooksStandbyDoesNothingAndActivceAsks() {
    for (int radio : {6046, 6048}) {
      ControlDialog d;
      vkui::ModalRecorder boxes;
      d.Click(radio);
      QVERIFY(boxes.Boxes().empty());
      QVERIFY(d.messages.empty());
    }
    for (int radio : {6045, 6047}) {
      ControlDialog d;
      vkui::ModalRecorder boxes;
      boxes.AnswerBoxes({IDYES});
      d.Click(radio);
      QCOMPARE(boxes.Boxes().size(), size_t(1));
      QCOMPARE(d.messages.size(), size_t(1));
      QCOMPARE(d.messages[0].lParam, radio == 6045 ? platform::LPARAM(1) : platform::LPARAM(0));
    }
  }

  // The first argument of InitTakeOverData shows or hides the take-over controls, and the second
  // picks the text of 6225: false gives the manual text, true the automatic one.
  void takeOverModeButtonAsksAndSends() {
    ControlDialog d;
    d.InitTakeOverData(true, false);
    QCOMPARE(d.Text(6225), QString("Manual Change Over"));
    d.InitTakeOverData(true, true);
    QCOMPARE(d.Text(6225), QString("Auto Change Over"));
    vkui::ModalRecorder boxes;
    // The answers are used up in order, so the first click gets No and must send nothing, and the
    // second gets Yes.
    boxes.AnswerBoxes({IDNO, IDYES});
    d.Click(6224);
    QVERIFY(d.messages.empty());
    d.Click(6224);
    QCOMPARE(boxes.Boxes().size(), size_t(2));
    QCOMPARE(boxes.Boxes()[1].caption, QString("Change take over mode"));
    QVERIFY((d.messages == std::vector<Received>{{vkmsg::WM_FCDLG_TAKE_OVER, 0, 0}}));
    // Hiding covers the button and its text together with 6223 and 6024, whatever the second
    // argument says.
    d.InitTakeOverData(false, true);
    for (int id : {6223, 6024, 6224, 6225}) QVERIFY(!d.Shown(id));
  }

  void enableControlSwitchesTheRadiosAndTheButton() {
    ControlDialog d;
    d.EnableControl(false);
    for (int id : {6045, 6046, 6047, 6048, 6224}) QVERIFY(!d.findControl(id)->isEnabled());
    // A field that only displays a value stays enabled; the switch concerns the controls that can
    // send a change.
    QVERIFY(d.findControl(6041)->isEnabled());
    d.EnableControl(true);
    for (int id : {6045, 6046, 6047, 6048, 6224}) QVERIFY(d.findControl(id)->isEnabled());
  }

  void withoutAHostTheMessagesAreDropped() {
    // The plain dialog is used here instead of the recording wrapper, so there is no receiver for
    // the message. The question must still appear, and a Yes must end without a crash.
    CDlgFrameControllerControl d;
    d.show();
    vkui::ModalRecorder boxes;
    boxes.AnswerBoxes({IDYES});
    d.findControl<QAbstractButton>(6045)->click();
    QCOMPARE(boxes.Boxes().size(), size_t(1));  // asked, then nothing happens
  }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in this .cpp and
// not in a header.
VK_QTEST_MAIN(FcControlDialogTest)
#include "test_fc_control_dialog.moc"
