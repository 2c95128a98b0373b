// The system information dialogs: a unit that is not found, the command
// controls of the active/standby page for paired and single controllers as
// the two tables of states, its radio buttons and power-off buttons clicked
// as a user does (state, button, answer -> message or none, check), and the
// pairing dialog run through the modal seam in both modes: "0.0.0.0"
// refused, an empty list refused, a full list of 5,000 candidates shown.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "QtTestMain.h"
#include "QtWait.h"
#include "SalvoPanelFixtures.h"
#include "TestPictures.h"
#include "corvane/status/DlgSystemInfo.h"
#include "corvane/status/DlgSystemInfoActiveStandby.h"
#include "corvane/status/DlgSystemInfoPairSetting.h"
#include "vkdialog/IPAddressCtrl.h"
#include "vkdialog/ListCtrl.h"
#include "vkdialog/ModalRecorder.h"
#include "vkshared/messages.h"

namespace systeminfotest {

using AS = VkControl::CDlgSystemInfoActiveStandby;
using Pairing = VkControl::CDlgSystemInfoPairSetting;
using statusfix::Sent;

// Checks the information, active/standby and pairing dialogs by calling their setters or clicking
// their buttons, then reading control states and what the page tried to send. Recording replaces
// the page's outward calls: messages land in sent, addresses in paired and unpaired, and
// candidates stands in for the device search. Questions and modal dialogs go to a ModalRecorder,
// whose answers must be queued before the click or command that opens them. Most state checks work
// on dialogs that are never shown; real clicks and pictures wait for an exposed window first.
class Recording : public AS {
 public:
  using AS::AS;
  std::vector<Sent> sent;
  std::vector<QString> candidates;  // written into the list by the hook
  size_t listSize = 0;
  std::vector<QString> paired, unpaired;

 protected:
  platform::LRESULT OnMessage(platform::Message& m) override {
    // The range test relies on the ids from WM_SC_TAKE_SWITCH to WM_SC_POWER_OFF lying together; a
    // command numbered outside it would go unrecorded. Every message is answered with 0 and none
    // is passed on to the base class.
    if (m.msg >= vkmsg::WM_SC_TAKE_SWITCH && m.msg <= vkmsg::WM_SC_POWER_OFF) sent.push_back(statusfix::Capture(m));
    return 0;
  }
  void GetUnpairDeviceList(std::vector<QString>& list) override {
    // The caller passes a list that already has its full size, so the hook notes that size and
    // overwrites entries from the front without growing it. Entries past the candidates stay as
    // they were.
    listSize = list.size();
    for (size_t i = 0; i < candidates.size() && i < list.size(); ++i) list[i] = candidates[i];
  }
  void DoPair(const QString& address) override { paired.push_back(address); }
  void DoUnPair(const QString& address) override { unpaired.push_back(address); }
};

// isHidden() is used because isVisible() is false for every child until the dialog itself is
// shown, and most of these dialogs never are.
bool Shown(const QWidget& dlg, int id) { return !vkui::FindControl(&dlg, id)->isHidden(); }
bool Enabled(const QWidget& dlg, int id) { return vkui::FindControl(&dlg, id)->isEnabled(); }
bool Checked(const QWidget& dlg, int id) {
  // The cast is not checked for null, so the id must belong to a radio button; Text() below
  // likewise needs a line edit.
  return qobject_cast<QRadioButton*>(vkui::FindControl(&dlg, id))->isChecked();
}
QString Text(const QWidget& dlg, int id) { return qobject_cast<QLineEdit*>(vkui::FindControl(&dlg, id))->text(); }

class SystemInfoTest : public QObject {
  Q_OBJECT

 private slots:
  void theInformationPageShowsOrHidesEachUnit() {
    using Info = VkControl::CDlgSystemInfo;
    Info dlg;
    // The thirteen texts go to both units, and only the flag after them differs. The redundant
    // zone must therefore blank itself because of the flag, not for want of data.
    Info::UnitTexts t{
        "Saltor 1500", "Active", "10.0.0.21", "SN-1", "00-11-22-33-44-55", "1.2", "3.4", "5.6", "7.8", "", "", "",
        "9.10"};
    dlg.InitPrimaryData(t, true);
    dlg.InitRedundantData(t, false);
    const Info::Zone& p = Info::kPrimaryZone;
    const Info::Zone& r = Info::kRedundantZone;
    QCOMPARE(Text(dlg, 1251), QString("Saltor 1500"));
    // Edit ids do not follow the order of the texts: the second text is in 1254, the third in 1252
    // and the fifth in 1253.
    QCOMPARE(Text(dlg, 1254), QString("Active"));
    QCOMPARE(Text(dlg, 1252), QString("10.0.0.21"));
    QCOMPARE(Text(dlg, 1253), QString("00-11-22-33-44-55"));
    QCOMPARE(Text(dlg, 1257), QString("3.4"));
    QCOMPARE(Text(dlg, 1263), QString("9.10"));
    QVERIFY(Shown(dlg, p.labels[0]) && !Shown(dlg, p.notFound));
    // Every label and edit of the missing unit is hidden and only its not-found text is shown,
    // while the group box around them stays.
    for (int i = 0; i < 13; ++i) QVERIFY(!Shown(dlg, r.labels[i]) && !Shown(dlg, r.edits[i]));
    QVERIFY(Shown(dlg, r.notFound));
    QCOMPARE(Text(dlg, 1264), QString());  // the texts of a missing unit are not shown
    QVERIFY(Shown(dlg, Info::IDC_REDUNDANT_GROUP));
    dlg.show();
    QVERIFY(vktest::WaitForWindowExposed(&dlg));
    vktest::SaveShot(&dlg, "system_info");
  }

  void pairedControlsAsTheTable() {
    // control -> shown and enabled for units 0, 1, 2.
    const struct {
      int id;
      bool shown[3];
      bool enabled[3];
    } rows[] = {
        {AS::IDC_UNPAIR, {true, true, true}, {true, true, true}},
        {AS::IDC_CHANGE_OVER, {true, true, true}, {false, false, true}},
        {AS::IDC_MANUAL, {true, true, true}, {false, false, true}},
        {AS::IDC_PRI_SET_MODE, {true, false, true}, {false, false, true}},
        {AS::IDC_PRI_STANDBY, {true, false, true}, {false, false, true}},
        {AS::IDC_RED_SET_MODE, {false, true, true}, {false, false, true}},
        {AS::IDC_RED_ACTIVE, {false, true, true}, {false, false, true}},
        {AS::IDC_PRI_POWER_OFF, {true, false, true}, {true, false, true}},
        {AS::IDC_RED_POWER_OFF, {false, true, true}, {false, true, true}},
    };
    for (int units = 0; units < 3; ++units) {
      // A new dialog for each units value keeps the controls hidden or disabled by one state from
      // leaking into the next.
      AS dlg;
      dlg.SetPairContorlsStatus(true, units);
      QVERIFY(!Shown(dlg, AS::IDC_ADD_REDUNDANT));
      for (const auto& row : rows) {
        // The text names the control and the state of a failing entry, for example the id followed
        // by "units 1", since all entries share the same two checks.
        const std::string what = std::to_string(row.id) + " units " + std::to_string(units);
        QVERIFY2(Shown(dlg, row.id) == row.shown[units], what.c_str());
        QVERIFY2(Enabled(dlg, row.id) == row.enabled[units], what.c_str());
      }
    }
  }

  void singleControlsAsTheTable() {
    for (int units = 0; units < 3; ++units) {
      // The new dialog matters here: units 2 does not touch the power-off buttons, so on a reused
      // dialog they would still show what units 1 had set.
      AS dlg;
      dlg.SetPairContorlsStatus(false, units);
      QVERIFY(Shown(dlg, AS::IDC_ADD_REDUNDANT));
      for (int id :
           {AS::IDC_UNPAIR, AS::IDC_CHANGE_OVER, AS::IDC_AUTOMATIC, AS::IDC_MANUAL, AS::IDC_PRI_SET_MODE,
            AS::IDC_PRI_ACTIVE, AS::IDC_PRI_STANDBY, AS::IDC_RED_SET_MODE, AS::IDC_RED_ACTIVE, AS::IDC_RED_STANDBY})
        QVERIFY(!Shown(dlg, id));
      // Units 2 leaves the power-off buttons as they were (shown, enabled).
      QCOMPARE(Shown(dlg, AS::IDC_PRI_POWER_OFF), units != 1);
      QCOMPARE(Enabled(dlg, AS::IDC_PRI_POWER_OFF), units != 1);
      QCOMPARE(Shown(dlg, AS::IDC_RED_POWER_OFF), units != 0);
      QCOMPARE(Enabled(dlg, AS::IDC_RED_POWER_OFF), units != 0);
    }
  }

  void zonesOfTheActiveStandbyPage() {
    AS dlg;
    const AS::UnitTexts t{"Saltor 3000",       "Active", "10.0.0.21", "SN-1",
                          "00-11-22-33-44-55", "2.1",    "4.1.9",     "00-11-22-33-44-66"};
    dlg.InitPrimaryData(t, true);
    dlg.InitRedundantData(t, false);
    QCOMPARE(Text(dlg, 2094), QString("Saltor 3000"));
    QCOMPARE(Text(dlg, 2109), QString("Active"));
    QCOMPARE(Text(dlg, 2133), QString("4.1.9"));
    // The eighth text goes to 2110, while the seventh, "4.1.9", is in 2133; the ids run in no
    // order here either.
    QCOMPARE(Text(dlg, 2110), QString("00-11-22-33-44-66"));
    QVERIFY(Shown(dlg, AS::IDC_PRI_PAIRING) && !Shown(dlg, AS::IDC_RED_PAIRING));
    QVERIFY(!Shown(dlg, 2099) && !Shown(dlg, 2114) && Shown(dlg, AS::IDC_RED_NOT_FOUND));
    // The command controls are not touched here.
    QVERIFY(Shown(dlg, AS::IDC_RED_POWER_OFF) && Shown(dlg, AS::IDC_RED_SET_MODE));
    // These two calls only prepare the picture; the checks on the zones are already done.
    dlg.SetPriMode(true);
    dlg.SetPairContorlsStatus(true, 0);
    dlg.show();
    QVERIFY(vktest::WaitForWindowExposed(&dlg));
    vktest::SaveShot(&dlg, "system_info_active_standby");
  }

  void radioAndPowerClicksAsATable() {
    const QString mode = "Do you want to change the mode?", over = "Do you want to change the over mode?";
    const QString power = "Are you sure you want to shutdown the device?";
    // Both radio pairs send the same message: its second number is 1 when the primary is to be
    // active, so "primary active" and "redundant standby" both send 1 and their opposites 0. For
    // the changeover mode 1 is manual and 0 automatic. Power-off uses the first number instead, 1
    // for the primary and 0 for the redundant unit.
    const struct {
      bool priActive, redActive, automatic;
      int button;
      // A 0 goes with a click on the radio button that is already checked, which must neither ask
      // nor send.
      int answer;  // 0: nothing asked
      QString question;
      std::vector<Sent> sent;
      // After a refusal this is the button that was checked before the click, so the table also
      // proves that the mark goes back.
      int checked;  // -1: a push button
    } cases[] = {
        {false,
         true,
         true,
         AS::IDC_PRI_ACTIVE,
         IDYES,
         mode,
         {{vkmsg::WM_SC_SET_ACTIVE_UNIT, 0, 1, {}}},
         AS::IDC_PRI_ACTIVE},
        {false, true, true, AS::IDC_PRI_ACTIVE, IDNO, mode, {}, AS::IDC_PRI_STANDBY},
        {true, false, true, AS::IDC_PRI_ACTIVE, 0, {}, {}, AS::IDC_PRI_ACTIVE},
        {true,
         false,
         true,
         AS::IDC_PRI_STANDBY,
         IDYES,
         mode,
         {{vkmsg::WM_SC_SET_ACTIVE_UNIT, 0, 0, {}}},
         AS::IDC_PRI_STANDBY},
        {true,
         false,
         true,
         AS::IDC_RED_ACTIVE,
         IDYES,
         mode,
         {{vkmsg::WM_SC_SET_ACTIVE_UNIT, 0, 0, {}}},
         AS::IDC_RED_ACTIVE},
        {false, true, true, AS::IDC_RED_STANDBY, IDNO, mode, {}, AS::IDC_RED_ACTIVE},
        {false,
         true,
         true,
         AS::IDC_RED_STANDBY,
         IDYES,
         mode,
         {{vkmsg::WM_SC_SET_ACTIVE_UNIT, 0, 1, {}}},
         AS::IDC_RED_STANDBY},
        {true,
         false,
         true,
         AS::IDC_MANUAL,
         IDYES,
         over,
         {{vkmsg::WM_SC_SET_CHANGEOVER_MODE, 0, 1, {}}},
         AS::IDC_MANUAL},
        {true, false, true, AS::IDC_MANUAL, IDNO, over, {}, AS::IDC_AUTOMATIC},
        {true, false, true, AS::IDC_AUTOMATIC, 0, {}, {}, AS::IDC_AUTOMATIC},
        {true,
         false,
         false,
         AS::IDC_AUTOMATIC,
         IDYES,
         over,
         {{vkmsg::WM_SC_SET_CHANGEOVER_MODE, 0, 0, {}}},
         AS::IDC_AUTOMATIC},
        {true, false, false, AS::IDC_AUTOMATIC, IDNO, over, {}, AS::IDC_MANUAL},
        {true, false, true, AS::IDC_PRI_POWER_OFF, IDYES, power, {{vkmsg::WM_SC_POWER_OFF, 1, 0, {}}}, -1},
        {true, false, true, AS::IDC_RED_POWER_OFF, IDYES, power, {{vkmsg::WM_SC_POWER_OFF, 0, 0, {}}}, -1},
        {true, false, true, AS::IDC_RED_POWER_OFF, IDNO, power, {}, -1},
    };
    for (const auto& c : cases) {
      Recording dlg;
      // The starting state is set before the window is shown and clicked; the empty question list
      // and sent list of the 0 rows show that these setters neither ask nor send.
      dlg.SetPriMode(c.priActive);
      dlg.SetRedMode(c.redActive);
      dlg.SetAutoSwitchOverMode(c.automatic);
      dlg.show();
      QVERIFY(vktest::WaitForWindowExposed(&dlg));
      vkui::ModalRecorder modal;
      // No answer is queued for a 0 row, and the count of boxes below would reveal a question that
      // was asked all the same.
      if (c.answer) modal.AnswerBoxes({c.answer});
      // On the button's left end, where a radio button's mark is.
      auto* button = qobject_cast<QAbstractButton*>(dlg.findControl(c.button));
      QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
      const std::string what = std::to_string(c.button) + "/" + std::to_string(c.answer);
      QVERIFY2(dlg.sent == c.sent, what.c_str());
      if (c.checked >= 0) QVERIFY2(Checked(dlg, c.checked), what.c_str());
      QCOMPARE(modal.Boxes().size(), size_t(c.answer ? 1 : 0));
      if (c.answer) {
        QCOMPARE(modal.Boxes()[0].text, c.question);
        QCOMPARE(modal.Boxes()[0].type, MB_YESNO | MB_ICONQUESTION);
      }
    }
  }

  void addRedundantRunsThePairingDialog() {
    Recording dlg;
    dlg.candidates = {"10.0.0.31", "10.0.0.41"};
    vkui::ModalRecorder modal;
    // Nothing chosen: refused, the dialog stays; then the second candidate.
    modal.AnswerModal([](QDialog& d) {
      auto& pairing = dynamic_cast<Pairing&>(d);
      if (pairing.windowTitle() != "Pair&Unpair" || pairing.GetMode() != 1) return int(IDCANCEL);
      if (pairing.GetList()->GetItemCount() != 2 || pairing.GetList()->GetItemText(1, 0) != "10.0.0.41")
        return int(IDCANCEL);
      if (pairing.GetList()->isHidden() || !pairing.GetAddressCtrl()->isHidden()) return int(IDCANCEL);
      if (pairing.findControl<QLabel>(Pairing::IDC_LABEL)->text() != "Choose the redundent controller")
        return int(IDCANCEL);
      if (pairing.GetList()->headerItem()->text(0) != "Redundent Controller") return int(IDCANCEL);
      pairing.FireCommand(IDOK);
      if (pairing.result() == IDOK) return int(IDCANCEL);
      // Items count from 0, so this selects the second candidate, and the address paired must be
      // 10.0.0.41. Choosing the first would not tell a real selection from a default.
      pairing.GetList()->SetItemState(1, vkui::LVIS_SELECTED, vkui::LVIS_SELECTED);
      pairing.FireCommand(IDOK);
      return pairing.result();
    });
    dlg.FireCommand(AS::IDC_ADD_REDUNDANT);
    // The page asks with 5,000 empty entries. The hook fills two of them, and the dialog above
    // listed exactly two.
    QCOMPARE(dlg.listSize, size_t(5000));
    QCOMPARE(dlg.paired, (std::vector<QString>{"10.0.0.41"}));
    QCOMPARE(modal.Boxes().size(), size_t(1));
    QCOMPARE(modal.Boxes()[0].text, QString("Please choose one redundent controller."));
    QCOMPARE(modal.Boxes()[0].type, MB_OK | MB_ICONINFORMATION);
    // Cancel: nothing.
    modal.AnswerModal([](QDialog& d) {
      dynamic_cast<Pairing&>(d).FireCommand(IDCANCEL);
      return d.result();
    });
    dlg.FireCommand(AS::IDC_ADD_REDUNDANT);
    // The size is still 1 from the first run, so cancelling added no address.
    QCOMPARE(dlg.paired.size(), size_t(1));
  }

  void emptyAndFullCandidateLists() {
    // Empty: an empty list, and OK refused.
    {
      Pairing pairing;
      pairing.SetMode(1);
      // All 5,000 texts are empty, so the copy stops at once and the list has no items.
      pairing.SetList(std::vector<QString>(5000));
      // OnInitDialog is called by hand because the dialog is not run modally here; it is the call
      // after which the list holds its items.
      pairing.OnInitDialog();
      QCOMPARE(pairing.GetList()->GetItemCount(), 0);
      vkui::ModalRecorder modal;
      pairing.FireCommand(IDOK);
      QCOMPARE(modal.Boxes().size(), size_t(1));
      QCOMPARE(modal.Boxes()[0].text, QString("Please choose one redundent controller."));
    }
    // Full: 5,000 items; the copy stops at the first empty text.
    {
      std::vector<QString> list(5000);
      for (size_t i = 0; i < list.size(); ++i) list[i] = QStringLiteral("10.1.%1.%2").arg(i / 256).arg(i % 256);
      Pairing pairing;
      pairing.SetList(list);
      pairing.OnInitDialog();
      QCOMPARE(pairing.GetList()->GetItemCount(), 5000);
      // The last index is 4999: 4999 / 256 = 19 and 4999 - 19 * 256 = 135, which gives
      // 10.1.19.135.
      QCOMPARE(pairing.GetList()->GetItemText(4999, 0), QString("10.1.19.135"));
      // Emptying entry 3 leaves entries 0 to 2, although 4,996 filled ones follow. The count of 3
      // also shows that a second OnInitDialog replaces the earlier items and does not add to them.
      list[3] = QString();
      pairing.SetList(list);
      pairing.OnInitDialog();
      QCOMPARE(pairing.GetList()->GetItemCount(), 3);
      pairing.resize(pairing.MapDialogSize(QSize(167, 180)));
      pairing.show();
      QVERIFY(vktest::WaitForWindowExposed(&pairing));
      vktest::SaveShot(&pairing, "pair_setting_list");
    }
  }

  void unpairAsksForANewAddress() {
    Recording dlg;
    vkui::ModalRecorder modal;
    modal.AnswerModal([](QDialog& d) {
      auto& pairing = dynamic_cast<Pairing&>(d);
      // Mode 0 is the reverse of the pairing run: the address control is visible and the list
      // hidden.
      if (pairing.GetMode() != 0 || !pairing.GetList()->isHidden() || pairing.GetAddressCtrl()->isHidden())
        return int(IDCANCEL);
      if (pairing.findControl<QLabel>(Pairing::IDC_LABEL)->text() != "New IP Address") return int(IDCANCEL);
      pairing.FireCommand(IDOK);  // blank: 0.0.0.0
      // The result must not be IDOK after the refusal, which shows that the dialog stayed open for
      // the second try.
      if (pairing.result() == IDOK) return int(IDCANCEL);
      pairing.GetAddressCtrl()->SetAddress(10, 0, 0, 99);
      pairing.FireCommand(IDOK);
      return pairing.result();
    });
    dlg.FireCommand(AS::IDC_UNPAIR);
    QCOMPARE(dlg.unpaired, (std::vector<QString>{"10.0.0.99"}));
    // The single box comes from the blank address; the valid one is accepted without a message.
    QCOMPARE(modal.Boxes().size(), size_t(1));
    QCOMPARE(modal.Boxes()[0].text, QString("Please set a new IP address."));
    QCOMPARE(modal.Boxes()[0].type, MB_OK | MB_ICONINFORMATION);
    QCOMPARE(modal.Modals().size(), size_t(1));
    QCOMPARE(modal.Modals()[0].title, QString("Pair&Unpair"));

    // The dialog opened by the command has already ended, so a separate one is set up by hand for
    // the picture.
    Pairing pairing;
    pairing.SetMode(0);
    pairing.OnInitDialog();
    pairing.GetAddressCtrl()->SetAddress(10, 0, 0, 99);
    pairing.resize(pairing.MapDialogSize(QSize(167, 180)));
    pairing.show();
    QVERIFY(vktest::WaitForWindowExposed(&pairing));
    vktest::SaveShot(&pairing, "pair_setting_address");
  }
};

}  // namespace systeminfotest

VK_QTEST_MAIN(systeminfotest::SystemInfoTest)
#include "test_system_info.moc"
