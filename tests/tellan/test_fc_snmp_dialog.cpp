// The SNMP settings dialog: change tracking and the buttons it enables, the
// Apply question and what Apply reads, the over-long text sent as shown, Cancel
// and Reset as messages, and the masked write community.
#include <QtTest>

#include "TellanTestSupport.h"
#include "tellan/DlgFrameControllerSNMPConfig.h"
#include "vkdialog/IPAddressCtrl.h"
#include "vkdialog/ModalRecorder.h"
#include "vkshared/FcDialogMessages.h"
#include "QtTestMain.h"

using tellantest::Received;
using VkControl::CDlgFrameControllerSNMPConfig;

namespace {

// Makes EnableControl callable from the tests and adds a reader for a control's enabled state.
// Enabled does not check the lookup, so the id must belong to an existing control.
class SnmpDialog : public tellantest::Recorded<CDlgFrameControllerSNMPConfig> {
 public:
  using CDlgFrameControllerSNMPConfig::EnableControl;
  bool Enabled(int id) const { return findControl(id)->isEnabled(); }
};

// The common starting point: read, write and trap community, traps on, authentication traps off,
// target address. The three texts differ, so a mix-up between fields would show.
void Init(SnmpDialog& d) { d.InitData("public", "private", "traps", true, false, "192.168.1.20"); }

}  // namespace

// Controls by id: 6235, 6236 and 6237 are the read, write and trap texts; 6238 and 6239 switch
// traps on and off, 6240 and 6241 authentication traps; 6243 is Apply, 6244 Cancel and 6245 Reset.
class FcSnmpDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void initDataLeavesApplyAndCancelOff() {
    SnmpDialog d;
    Init(d);
    // Reset does not depend on a change, so it is available from the start.
    QVERIFY(!d.Enabled(6243) && !d.Enabled(6244) && d.Enabled(6245));
    // Filling the controls must not count as a change, although it writes to the same edits the
    // user types in.
    QVERIFY(!d.m_bChanged);
    QCOMPARE(d.Text(6235), QString("public"));
    QCOMPARE(d.Text(6236), QString("private"));
    QCOMPARE(d.Text(6237), QString("traps"));
    QVERIFY(d.Ticked(6238) && d.Ticked(6241));
    QCOMPARE(d.GetAddressControl()->AddressText(), QString("192.168.1.20"));
    d.show();
    vktest::SaveShot(&d, "fc_snmp_filled");
  }

  void typingEnablesAndEnableControlSwitchesAllThree() {
    SnmpDialog d;
    Init(d);
    d.show();
    auto* read = d.findControl<QLineEdit>(6235);
    read->setFocus();
    // Moves the cursor to the end without selecting, so the key is appended to "public" instead of
    // replacing it.
    read->end(false);
    QTest::keyClick(read, Qt::Key_X);
    QCOMPARE(d.Text(6235), QString("publicx"));
    QVERIFY(d.m_bChanged);
    QVERIFY(d.Enabled(6243) && d.Enabled(6244));
    // Unlike change tracking, this call switches Reset as well.
    d.EnableControl(false);
    QVERIFY(!d.Enabled(6243) && !d.Enabled(6244) && !d.Enabled(6245));
    d.EnableControl(true);
    QVERIFY(d.Enabled(6243) && d.Enabled(6244) && d.Enabled(6245));
  }

  void everyKindOfChangeCounts() {
    for (int what = 0; what < 3; ++what) {
      // A new dialog for each kind, because the flag stays set after the first change and would
      // hide a kind that does not count.
      SnmpDialog d;
      Init(d);
      d.show();
      // This click and the next pick the choice opposite to the one Init ticked.
      if (what == 0) d.Click(6239);
      if (what == 1) d.Click(6240);
      if (what == 2) {
        // The last part of the address; selecting it all makes "21" replace "20".
        QLineEdit* field = d.GetAddressControl()->Field(3);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, "21");
      }
      QVERIFY2(d.m_bChanged, qPrintable(QString::number(what)));
      QVERIFY(d.Enabled(6243));
    }
    SnmpDialog d;
    Init(d);
    d.InitStringsData("a", "b", "c");  // from outside InitData: a change
    QVERIFY(d.m_bChanged);
  }

  void theUserCannotTypeMoreThanSixteen() {
    SnmpDialog d;
    // Starts empty, so the whole limit is available: of the 19 letters typed, the 16 up to "p"
    // stay.
    d.InitData("", "", "", false, false, "0.0.0.0");
    d.show();
    auto* trap = d.findControl<QLineEdit>(6237);
    trap->setFocus();
    QTest::keyClicks(trap, "abcdefghijklmnopqrs");
    QCOMPARE(d.Text(6237), QString("abcdefghijklmnop"));
  }

  void applyAsksReadsTheControlsAndSends() {
    SnmpDialog d;
    Init(d);
    d.findControl<QLineEdit>(6235)->setText("reader");
    vkui::ModalRecorder boxes;
    // Used in order: the first Apply is refused, the second confirmed.
    boxes.AnswerBoxes({IDNO, IDYES});
    d.Click(6243);
    QVERIFY(d.messages.empty());
    // The members are read from the controls only after a "Yes". InitData filled the edit but not
    // this member, so it is still empty here.
    QVERIFY(d.m_strReadCommunity.isEmpty());
    QCOMPARE(boxes.Boxes()[0].text, QString("Do you want to change the SNMP setting?"));
    QCOMPARE(boxes.Boxes()[0].caption, QString("Change Setting"));
    QCOMPARE(boxes.Boxes()[0].type, unsigned(MB_YESNO | MB_ICONQUESTION));
    d.Click(6239);  // "Trap" "Disabled"
    d.Click(6240);  // "Authentication Traps" "Enabled"
    d.Click(6243);
    QVERIFY((d.messages == std::vector<Received>{{vkmsg::WM_FCDLG_SNMP_APPLY, 0, 0}}));
    QCOMPARE(d.m_strReadCommunity, QString("reader"));
    QCOMPARE(d.m_strWriteCommunity, QString("private"));
    QCOMPARE(d.m_strTrapCommunity, QString("traps"));
    QVERIFY(!d.m_bTrapEnabled);
    QVERIFY(d.m_bAuthTrapEnabled);
    QCOMPARE(d.m_dwTrapTargetIP, uint32_t(0xC0A80114));  // 192 high, 20 low
    QVERIFY(d.m_bChanged);                               // only InitData clears it
  }

  void anOverLongTextFromInitDataIsSentAsShown() {
    SnmpDialog d;
    d.InitData("abcdefghijklmnopqrst", "private", "traps", true, true, "10.0.0.1");
    QCOMPARE(d.Text(6235).size(), 20);  // text written by the program is kept whole
    // 21 and 36 characters, while "private" has 7: only the read and trap strings may be named in
    // the notice.
    d.InitStringsData("abcdefghijklmnopqrstu", "private", "trapsandmoretrapsandmoretrapsandmore");
    vkui::ModalRecorder boxes;
    // The first answer is for the question, the second for the notice about the length, which does
    // not stop the sending.
    boxes.AnswerBoxes({IDYES, IDOK});
    d.Click(6243);
    QCOMPARE(boxes.Boxes().size(), size_t(2));
    QCOMPARE(boxes.Boxes()[1].text, QString("More than 16 characters in Read String, Trap String. The text is sent as "
                                            "shown; a text longer than 31 characters is sent cut to its first 31."));
    // Every member from the edits as they are now, the later fields too.
    QVERIFY((d.messages == std::vector<Received>{{vkmsg::WM_FCDLG_SNMP_APPLY, 0, 0}}));
    QCOMPARE(d.m_strReadCommunity, QString("abcdefghijklmnopqrstu"));
    QCOMPARE(d.m_strWriteCommunity, QString("private"));
    // All 36 characters are kept in the member; the cut to 31 that the notice speaks of is not
    // made here.
    QCOMPARE(d.m_strTrapCommunity, QString("trapsandmoretrapsandmoretrapsandmore"));
    QVERIFY(d.m_bTrapEnabled && d.m_bAuthTrapEnabled);
    QCOMPARE(d.m_dwTrapTargetIP, uint32_t(0x0A000001));
  }

  void cancelAndResetSendWithoutAsking() {
    SnmpDialog d;
    Init(d);
    // Counts as a change and so enables Cancel, which is off after InitData.
    d.InitStringsData("x", "y", "z");
    // No answers are queued; it is here to catch a box that should not open.
    vkui::ModalRecorder boxes;
    d.Click(6244);
    d.Click(6245);
    QVERIFY(boxes.Boxes().empty());
    QVERIFY(
        (d.messages == std::vector<Received>{{vkmsg::WM_FCDLG_SNMP_CANCEL, 0, 0}, {vkmsg::WM_FCDLG_SNMP_RESET, 0, 0}}));
    QCOMPARE(d.Text(6235), QString("x"));  // neither changes the dialog
  }

  void theWriteCommunityIsMasked() {
    SnmpDialog d;
    Init(d);
    QCOMPARE(d.findControl<QLineEdit>(6236)->echoMode(), QLineEdit::Password);
    QCOMPARE(d.findControl<QLineEdit>(6235)->echoMode(), QLineEdit::Normal);
  }
};

VK_QTEST_MAIN(FcSnmpDialogTest)
#include "test_fc_snmp_dialog.moc"
