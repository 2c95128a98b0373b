// The redundancy dialog: each unit's zone for the four modes, and its radio
// buttons clicked as a user does, as a table of (hook state, button, answer)
// -> the message sent or none and the radio button checked afterwards.
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

#include "QtTestMain.h"
#include "QtWait.h"
#include "SalvoPanelFixtures.h"
#include "TestPictures.h"
#include "corvane/status/DlgRedundancy.h"
#include "vkdialog/ModalRecorder.h"
#include "vkshared/messages.h"

namespace redundancydialogtest {

using Dlg = VkControl::CDlgRedundancy;
using statusfix::Sent;

// Replaces the two state hooks by plain flags and records the messages the dialog sends. The flags
// do not change when a message goes out, so a test sees how the dialog behaves against a fixed
// state.
class Recording : public Dlg {
 public:
  using Dlg::Dlg;
  bool primaryActive = false;
  bool redundantActive = false;
  std::vector<Sent> sent;

 protected:
  bool IsPrimatyActive() const override { return primaryActive; }
  bool IsRedauntActive() const override { return redundantActive; }
  platform::LRESULT OnMessage(platform::Message& m) override {
    // Every id from WM_SC_TAKE_SWITCH to WM_SC_POWER_OFF is recorded, not just the expected one,
    // so a wrong message in that range fails the comparison. All messages are answered with 0 and
    // none is passed to Dlg.
    if (m.msg >= vkmsg::WM_SC_TAKE_SWITCH && m.msg <= vkmsg::WM_SC_POWER_OFF) sent.push_back(statusfix::Capture(m));
    return 0;
  }
};

// isHidden() reports whether the control itself was hidden, so it works before the dialog is
// shown. isVisible() would be false for every control until then.
bool Shown(const Dlg& dlg, int id) { return !dlg.findControl(id)->isHidden(); }
QString Text(const Dlg& dlg, int id) { return dlg.findControl<QLineEdit>(id)->text(); }
bool Checked(const Dlg& dlg, int id) { return dlg.findControl<QRadioButton>(id)->isChecked(); }

class RedundancyDialogTest : public QObject {
  Q_OBJECT

 private slots:
  // One dialog is filled twice on purpose: the second InitData has to bring back the controls that
  // the first one hid.
  void zonesForEachMode() {
    Recording dlg;
    // The template's state: zones shown, "Controller Not Found" hidden.
    QVERIFY(Shown(dlg, Dlg::IDC_PRI_ACTIVE) && !Shown(dlg, Dlg::IDC_PRI_NOT_FOUND));
    // A single unit shows its mode but neither the radio buttons nor their label. For a unit that
    // was not found the address passed in is dropped, which is why "ignored" must not turn up in
    // its edit.
    dlg.InitData(Dlg::kSingle, "10.0.0.21", Dlg::kNotFound, "ignored");
    QCOMPARE(Text(dlg, Dlg::IDC_PRI_IP), QString("10.0.0.21"));
    QCOMPARE(Text(dlg, Dlg::IDC_PRI_MODE), QString("Single"));
    QVERIFY(Shown(dlg, Dlg::IDC_PRI_MODE) && !Shown(dlg, Dlg::IDC_PRI_SET_LABEL));
    QVERIFY(!Shown(dlg, Dlg::IDC_PRI_ACTIVE) && !Shown(dlg, Dlg::IDC_PRI_STANDBY));
    QVERIFY(Shown(dlg, Dlg::IDC_RED_NOT_FOUND));
    for (int id : {Dlg::IDC_RED_IP_LABEL, Dlg::IDC_RED_IP, Dlg::IDC_RED_MODE, Dlg::IDC_RED_ACTIVE})
      QVERIFY(!Shown(dlg, id));
    QCOMPARE(Text(dlg, Dlg::IDC_RED_IP), QString());

    dlg.InitData(Dlg::kActive, "10.0.0.21", Dlg::kStandby, "10.0.0.22");
    QCOMPARE(Text(dlg, Dlg::IDC_PRI_MODE), QString("Active"));
    QCOMPARE(Text(dlg, Dlg::IDC_RED_MODE), QString("Standby"));
    QVERIFY(Shown(dlg, Dlg::IDC_PRI_STANDBY) && !Shown(dlg, Dlg::IDC_RED_NOT_FOUND));
    QVERIFY(Checked(dlg, Dlg::IDC_PRI_ACTIVE) && !Checked(dlg, Dlg::IDC_PRI_STANDBY));
    QVERIFY(Checked(dlg, Dlg::IDC_RED_STANDBY) && !Checked(dlg, Dlg::IDC_RED_ACTIVE));
    // Disabling concerns the radio buttons; the address edit stays enabled, and EnableControl(1)
    // makes the buttons usable again.
    dlg.EnableControl(0);
    QVERIFY(!dlg.findControl(Dlg::IDC_RED_ACTIVE)->isEnabled());
    QVERIFY(dlg.findControl(Dlg::IDC_RED_IP)->isEnabled());
    dlg.EnableControl(1);
    QVERIFY(dlg.findControl(Dlg::IDC_RED_ACTIVE)->isEnabled());
    dlg.show();
    QVERIFY(vktest::WaitForWindowExposed(&dlg));
    vktest::SaveShot(&dlg, "redundancy_dialog");
  }

  // The last number of the message tells whether the primary unit is to be active, whichever
  // unit's button was clicked: "Active" of the primary and "Standby" of the redundant unit both
  // send 1, the other two send 0. A click that matches the present state asks nothing and sends
  // nothing. After a "No" the check goes back to the unit's other button.
  void radioClicksAsATable() {
    const struct {
      bool primaryActive, redundantActive;
      int button;
      int answer;  // 0: no question expected
      std::vector<Sent> sent;
      int checked;
    } cases[] = {
        {false, true, Dlg::IDC_PRI_ACTIVE, IDYES, {{vkmsg::WM_SC_SET_ACTIVE_UNIT, 0, 1, {}}}, Dlg::IDC_PRI_ACTIVE},
        {false, true, Dlg::IDC_PRI_ACTIVE, IDNO, {}, Dlg::IDC_PRI_STANDBY},
        {true, false, Dlg::IDC_PRI_ACTIVE, 0, {}, Dlg::IDC_PRI_ACTIVE},
        {true, false, Dlg::IDC_PRI_STANDBY, IDYES, {{vkmsg::WM_SC_SET_ACTIVE_UNIT, 0, 0, {}}}, Dlg::IDC_PRI_STANDBY},
        {true, false, Dlg::IDC_PRI_STANDBY, IDNO, {}, Dlg::IDC_PRI_ACTIVE},
        {false, true, Dlg::IDC_PRI_STANDBY, 0, {}, Dlg::IDC_PRI_STANDBY},
        {true, false, Dlg::IDC_RED_ACTIVE, IDYES, {{vkmsg::WM_SC_SET_ACTIVE_UNIT, 0, 0, {}}}, Dlg::IDC_RED_ACTIVE},
        {true, false, Dlg::IDC_RED_ACTIVE, IDNO, {}, Dlg::IDC_RED_STANDBY},
        {false, true, Dlg::IDC_RED_STANDBY, IDYES, {{vkmsg::WM_SC_SET_ACTIVE_UNIT, 0, 1, {}}}, Dlg::IDC_RED_STANDBY},
        {false, true, Dlg::IDC_RED_STANDBY, IDNO, {}, Dlg::IDC_RED_ACTIVE},
        {true, false, Dlg::IDC_RED_STANDBY, 0, {}, Dlg::IDC_RED_STANDBY},
        // The default hooks (both false): either "Standby" does nothing.
        {false, false, Dlg::IDC_RED_STANDBY, 0, {}, Dlg::IDC_RED_STANDBY},
    };
    for (const auto& c : cases) {
      Recording dlg;
      // The hooks and the modes given to InitData must describe the same state, or the buttons
      // would start out checked differently from what the dialog finds when one is clicked.
      dlg.primaryActive = c.primaryActive;
      dlg.redundantActive = c.redundantActive;
      dlg.InitData(c.primaryActive ? Dlg::kActive : Dlg::kStandby, "10.0.0.21",
                   c.redundantActive ? Dlg::kActive : Dlg::kStandby, "10.0.0.22");
      dlg.show();
      QVERIFY(vktest::WaitForWindowExposed(&dlg));
      // Must exist before the click, since the question box comes up while the click is handled.
      // An answer is queued for rows that expect a question; the box count below catches a
      // question that was missing or not expected.
      vkui::ModalRecorder modal;
      if (c.answer) modal.AnswerBoxes({c.answer});
      // On the button's mark, where a user clicks a radio button.
      QRadioButton* radio = dlg.findControl<QRadioButton>(c.button);
      QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
      // Names the failing row by button id and answer. It is a named string because QVERIFY2 takes
      // a plain pointer, which has to stay valid during the check.
      const std::string what = std::to_string(c.button) + "/" + std::to_string(c.answer);
      QVERIFY2(dlg.sent == c.sent, what.c_str());
      QVERIFY2(Checked(dlg, c.checked), what.c_str());
      QCOMPARE(modal.Boxes().size(), size_t(c.answer ? 1 : 0));
      if (c.answer) {
        // The wording and the Yes/No type are the same for all four buttons.
        QCOMPARE(modal.Boxes()[0].text, QString("Do you want to change the mode?"));
        QCOMPARE(modal.Boxes()[0].caption, QString("Change Mode"));
        QCOMPARE(modal.Boxes()[0].type, MB_YESNO | MB_ICONQUESTION);
      }
    }
  }
};

}  // namespace redundancydialogtest

VK_QTEST_MAIN(redundancydialogtest::RedundancyDialogTest)
#include "test_redundancy_dialog.moc"
