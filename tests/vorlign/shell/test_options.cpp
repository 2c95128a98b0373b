// "General Settings": the settings it shows and writes, the log level, the
// password mode switched at once, the auto-logout controls and the minutes
// edit, and what the main frame does after it.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "CommandTestSupport.h"
#include "ShellTestSupport.h"
#include "vkdialog/ModalRecorder.h"
#include "vkdialog/UpDownCtrl.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/shell/VkDlgInit.h"
#include "QtWait.h"

namespace {

QCheckBox* Box(CVkDlgInit& d, int id) { return d.findControl<QCheckBox>(id); }
QLineEdit* Minutes(CVkDlgInit& d) { return d.findControl<QLineEdit>(CVkDlgInit::IDC_MINUTES); }

// The workspace settings the dialog edits, all off but one.
void SetSettings(int workMode, int ignoreDeviceXml, int red, int redDevice, int blinking, int oldStyle) {
  // The workspace is a single object shared by all tests of the program, so these values last
  // until they are set again. init sets them all to 0 before each test, and a test that needs
  // others calls this once more.
  CVkWorkSpace* ws = CVkWorkSpace::GetInstance();
  ws->SetWorkMode(workMode);
  ws->SetIgnoreDeviceXML(ignoreDeviceXml);
  ws->SetShowAlarmInRed(red);
  ws->SetShowAlarmedDeviceInRed(redDevice);
  ws->SetShowAlarmedBlinkingLight(blinking);
  ws->SetInterfaceUseOldStyle(oldStyle);
}

// True as soon as one of the four controls around the minutes is enabled. It suits a quick check
// after a click; securityControls also checks each of them singly.
bool SecurityControlsEnabled(CVkDlgInit& d) {
  bool any = false;
  for (int id : {1023, 1031, 1032, 1033}) any = any || d.findControl(id)->isEnabled();
  return any;
}

}  // namespace

// Workspace, authority and log file are single objects that outlive each dialog. The tests set
// them up, run a dialog and read them back, and init brings them to a known state so that no test
// leans on the one before it.
class TestOptions : public QObject {
  Q_OBJECT

 private slots:
  // Starts each test, and each row of a data table, in normal work mode, without password mode,
  // with the settings off and the log at level 2. Removing a layout file that is not there is no
  // error.
  void init() {
    shelltest::WriteWorkspace("<Configure WorkMode=\"0\"/>");
    std::filesystem::remove(CVkWorkSpace::GetInstance()->GetWorkspaceLayoutPath());
    shelltest::ResetAuthority(0);
    SetSettings(0, 0, 0, 0, 0, 0);
    CLogFile::GetInstance()->SetLogLevel(2);
  }
  // Qt Test calls this after a failed test as well, so a level changed halfway does not stay for
  // whatever runs later.
  void cleanup() { CLogFile::GetInstance()->SetLogLevel(2); }

  void showsAndWritesTheSettings() {
    // The values differ between neighbouring boxes, red 1, alarmed device 0, blinking 1, old style
    // 0, so two controls mixed up with each other would be noticed.
    SetSettings(1, 1, 1, 0, 1, 0);
    CLogFile::GetInstance()->SetLogLevel(3);
    vkui::ModalRecorder modal;
    int reloads = 0;
    CVkDlgInit dialog(nullptr);
    dialog.SetDeviceTreeReload([&reloads] { ++reloads; });
    QCOMPARE(dialog.windowTitle(), QString("General Settings"));
    QCOMPARE(dialog.size(), dialog.MapDialogSize(QSize(211, 310)));
    auto* level = dialog.findControl<QComboBox>(1020);
    QStringList items;
    for (int i = 0; i < level->count(); ++i) items << level->itemText(i);
    QCOMPARE(items, QStringList({"Network", "Debug", "Information", "Warning", "Error"}));
    // The list begins at level 1, so the index is the level less one: level 3 is index 2,
    // "Information".
    QCOMPARE(level->currentIndex(), 2);
    QVERIFY(Box(dialog, 1029)->isChecked());   // work mode 1
    // This box stands for the opposite of its setting: it is clear while the device XML is
    // ignored, and ticking it writes 0.
    QVERIFY(!Box(dialog, 1036)->isChecked());  // IgnoreDeviceXML 1
    QVERIFY(Box(dialog, 1034)->isChecked());
    QVERIFY(!Box(dialog, 1035)->isChecked());
    QVERIFY(Box(dialog, 1037)->isChecked());
    QVERIFY(!Box(dialog, 1040)->isChecked());
    QVERIFY(dialog.findControl(1028)->isEnabled());
    dialog.show();
    QVERIFY(vktest::WaitForWindowExposed(&dialog));
    shelltest::SaveShot(&dialog, "shell_dialog_options");
    // Every box the other way round; "Error" is level 5.
    for (int id : {1036, 1034, 1035, 1037, 1040}) shelltest::Click(dialog, id);
    // Index 4 is written as level 5, both to the running log and to the workspace, as the checks
    // after OK show. The demo mode box, 1029, was left out of the clicks, so no restart message
    // may appear.
    level->setCurrentIndex(4);
    QVERIFY(modal.Boxes().empty());
    shelltest::Click(dialog, IDOK);
    QCOMPARE(dialog.result(), IDOK);
    CVkWorkSpace* ws = CVkWorkSpace::GetInstance();
    QCOMPARE(CLogFile::GetInstance()->GetLogLevel(), 5);
    QCOMPARE(ws->GetLogLevel(), 5);
    QCOMPARE(ws->GetWorkMode(), 1);
    QCOMPARE(ws->GetIgnoreDeviceXML(), 0);
    QCOMPARE(ws->GetShowAlarmInRed(), 0);
    QCOMPARE(ws->GetShowAlarmedDeviceInRed(), 1);
    QCOMPARE(ws->GetShowAlarmedBlinkingLight(), 0);
    QCOMPARE(ws->GetInterfaceUseOldStyle(), 1);
    QCOMPARE(reloads, 1);            // the tree follows the red colouring at once
    QVERIFY(modal.Boxes().empty());  // the work mode did not change
  }

  // Level 0, a workspace that never had one set, has no entry of its own and shows the first one,
  // index 0. It is replaced only if the choice at OK differs from the one shown: choosing index 3
  // writes 4, but going away and back to 0 writes 0 and not 1.
  void logLevelShowsTheStoredLevelAndKeepsIt_data() {
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("chosen");  // -1: left as shown
    QTest::addColumn<int>("written");
    QTest::newRow("fresh workspace, untouched") << 0 << 0 << -1 << 0;
    QTest::newRow("fresh workspace, Warning chosen") << 0 << 0 << 3 << 4;
    QTest::newRow("fresh workspace, changed and changed back") << 0 << 0 << 0 << 0;
    QTest::newRow("Debug, untouched") << 2 << 1 << -1 << 2;
    QTest::newRow("Information, Error chosen") << 3 << 2 << 4 << 5;
    QTest::newRow("Error, untouched") << 5 << 4 << -1 << 5;
  }

  void logLevelShowsTheStoredLevelAndKeepsIt() {
    QFETCH(int, stored);
    QFETCH(int, shown);
    QFETCH(int, chosen);
    QFETCH(int, written);
    CVkWorkSpace* ws = CVkWorkSpace::GetInstance();
    // Set after init, which put the log at level 2: the value under test has to be the last one
    // written before the dialog reads it.
    ws->SetLogLevel(stored);
    vkui::ModalRecorder modal;
    CVkDlgInit dialog(nullptr);
    dialog.show();
    auto* level = dialog.findControl<QComboBox>(1020);
    QCOMPARE(level->currentIndex(), shown);
    QVERIFY(!level->currentText().isEmpty());
    if (chosen >= 0) {
      // Picked by the user, away and back where the row says so.
      level->setCurrentIndex(chosen == shown ? (shown + 1) % 5 : chosen);
      // Going back needs a detour, since setting the index already shown would change nothing. The
      // detour is the next entry, with % 5 turning the last back to the first: for a shown 0 it
      // goes to 1 and then to 0.
      if (chosen == shown) level->setCurrentIndex(chosen);
    }
    shelltest::Click(dialog, IDOK);
    QCOMPARE(ws->GetLogLevel(), written);
  }

  void editSystemAlarmTypesRunsItsDialog() {
    vkui::ModalRecorder modal;
    CVkDlgInit dialog(nullptr);
    dialog.show();
    // No answer is queued, so the recorder just notes the dialog and lets the command return. Its
    // class and title show which dialog was run.
    shelltest::Click(dialog, CVkDlgInit::IDC_EDIT_SYSTEM_ALARMS);
    QCOMPARE(modal.Modals().size(), size_t(1));
    QCOMPARE(modal.Modals()[0].className, QString("VkAlarm::CDlgSysAlarmDefine"));
    QCOMPARE(modal.Modals()[0].title, QString("System Alarm Types"));
    QVERIFY(dialog.isVisible());  // General Settings stays open
  }

  // Changes the demo mode, three display boxes and the log level, then cancels. All of them are
  // written on OK only, and the message about the work mode belongs to OK too, so no box may
  // appear.
  void cancelWritesNothing() {
    vkui::ModalRecorder modal;
    CVkDlgInit dialog(nullptr);
    dialog.show();
    for (int id : {1029, 1034, 1035, 1040}) shelltest::Click(dialog, id);
    dialog.findControl<QComboBox>(1020)->setCurrentIndex(4);
    shelltest::Click(dialog, IDCANCEL);
    QCOMPARE(dialog.result(), IDCANCEL);
    CVkWorkSpace* ws = CVkWorkSpace::GetInstance();
    QCOMPARE(ws->GetWorkMode(), 0);
    QCOMPARE(ws->GetShowAlarmInRed(), 0);
    QCOMPARE(ws->GetInterfaceUseOldStyle(), 0);
    QCOMPARE(CLogFile::GetInstance()->GetLogLevel(), 2);
    QVERIFY(modal.Boxes().empty());
  }

  // What counts is the state at OK against the state at opening, not the number of clicks: two
  // clicks end where they began and ask for no restart.
  void demoModeRestartMessage_data() {
    QTest::addColumn<int>("clicks");
    QTest::addColumn<int>("boxes");
    QTest::newRow("on") << 1 << 1;
    QTest::newRow("on and off again") << 2 << 0;
  }
  void demoModeRestartMessage() {
    QFETCH(int, clicks);
    QFETCH(int, boxes);
    vkui::ModalRecorder modal;
    CVkDlgInit dialog(nullptr);
    dialog.show();
    for (int i = 0; i < clicks; ++i) shelltest::Click(dialog, 1029);
    // The clicks alone say nothing; the message comes with OK.
    QVERIFY(modal.Boxes().empty());
    shelltest::Click(dialog, IDOK);
    QCOMPARE(int(modal.Boxes().size()), boxes);
    if (boxes) {
      QCOMPARE(modal.Boxes()[0].text, QString("The work mode changed. Please restart Vorlign."));
      QCOMPARE(modal.Boxes()[0].type, MB_OK);
    }
    // An odd number of clicks leaves the box ticked, so one click stores mode 1 for the next start
    // and two store 0. The running mode is 0 in both cases.
    QCOMPARE(CVkWorkSpace::GetInstance()->GetNextWorkMode(), clicks % 2);
    QCOMPARE(CVkWorkSpace::GetInstance()->GetWorkMode(), 0);  // at the next start
  }

  // Unticking "Demo mode" in the demonstration stores normal work for the next
  // start; the running program, its devices included, stays in the
  // demonstration.
  void untickingDemoModeKeepsTheRunningMode() {
    CVkWorkSpace* ws = CVkWorkSpace::GetInstance();
    SetSettings(1, 0, 0, 0, 0, 0);
    vkui::ModalRecorder modal;
    {
      // The inner block ends this dialog before the second one is made, so what the second shows
      // comes from the workspace and not from controls left over.
      CVkDlgInit dialog(nullptr);
      dialog.show();
      QVERIFY(Box(dialog, 1029)->isChecked());
      shelltest::Click(dialog, 1029);
      shelltest::Click(dialog, IDOK);
    }
    QCOMPARE(int(modal.Boxes().size()), 1);
    QCOMPARE(modal.Boxes()[0].text, QString("The work mode changed. Please restart Vorlign."));
    QCOMPARE(ws->GetWorkMode(), 1);
    QVERIFY(ws->IsDemonstrationMode());
    QVERIFY(!ws->IsNormalWorkMode());
    QCOMPARE(ws->GetNextWorkMode(), 0);
    {
      // The box follows the stored next mode, 0, and not the running mode, 1. OK compares with
      // that too, which is why the count of messages stays at 1.
      CVkDlgInit again(nullptr);  // shows the choice made, and asks nothing more
      again.show();
      QVERIFY(!Box(again, 1029)->isChecked());
      shelltest::Click(again, IDOK);
    }
    QCOMPARE(int(modal.Boxes().size()), 1);
    QCOMPARE(ws->GetWorkMode(), 1);
    // Saving and loading again plays the restart within one process. The file gets the next mode,
    // and only the load turns it into the running one.
    QCOMPARE(ws->SaveWorkSpace(), S_OK);
    QVERIFY(shelltest::ReadFile(shelltest::WorkspaceFile()).find("WorkMode=\"0\"") != std::string::npos);
    QCOMPARE(ws->LoadWorkSpace(), S_OK);  // the next start
    QCOMPARE(ws->GetWorkMode(), 0);
    QVERIFY(ws->IsNormalWorkMode());
  }

  // The edit corrects itself at once. Whatever gives no number of at least 1 becomes "1", digits
  // before a letter are kept, and the length limit cuts before that, so "1234" ends as "123".
  void minutesEdit_data() {
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown");
    QTest::newRow("0") << "0"
                       << "1";
    QTest::newRow("negative") << "-5"
                              << "1";
    QTest::newRow("no digits") << "abc"
                               << "1";
    QTest::newRow("all deleted") << ""
                                 << "1";
    QTest::newRow("999 stays") << "999"
                               << "999";
    QTest::newRow("at most three characters") << "1234"
                                              << "123";
    QTest::newRow("trailing letter") << "12a"
                                     << "12";
    QTest::newRow("plain") << "30"
                           << "30";
  }
  void minutesEdit() {
    QFETCH(QString, pasted);
    QFETCH(QString, shown);
    CVkDlgInit dialog(nullptr);
    QLineEdit* edit = Minutes(dialog);
    QCOMPARE(edit->maxLength(), 3);
    // With everything selected, insert replaces the whole text in one step, as a paste does. The
    // empty row therefore deletes all there was.
    edit->selectAll();
    edit->insert(pasted);
    QCOMPARE(edit->text(), shown);
    // The number the dialog reports has to agree with the corrected text, not with what was put
    // in.
    QCOMPARE(dialog.GetMinutes(), shown.toInt());
  }

  // The minutes can be used only in password mode, with somebody logged in and auto logout on, so
  // all three are set up before the dialog is made. 998 lies one step below the upper end of the
  // range.
  void minutesByKeysAndArrows() {
    shelltest::ResetAuthority(1);
    CVkAuthority::GetInstance()->LoginAsEngineering();
    CVkAuthority::GetInstance()->m_bAutoLogout = 1;
    CVkAuthority::GetInstance()->SetAutoLogoutTime(998);
    CVkDlgInit dialog(nullptr);
    dialog.show();
    QLineEdit* edit = Minutes(dialog);
    QCOMPARE(edit->text(), QString("998"));
    auto* spin = dialog.findControl<vkui::UpDownCtrl>(1031);
    QVERIFY(spin);
    QCOMPARE(spin->GetBuddy(), edit);
    // The first click goes from 998 to 999 and the second has to stay there.
    QTest::mouseClick(spin->findChild<QToolButton*>("Up"), Qt::LeftButton);
    QTest::mouseClick(spin->findChild<QToolButton*>("Up"), Qt::LeftButton);
    QCOMPARE(edit->text(), QString("999"));  // the range ends at 999
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_9);  // a fourth character does not go in
    QCOMPARE(edit->text(), QString("999"));
    // The arrow key in the edit does the same as the small button: one step down, from 999 to 998.
    QTest::keyClick(edit, Qt::Key_Down);
    QCOMPARE(edit->text(), QString("998"));
    edit->selectAll();
    // The 7 replaces the selected text, which leaves a single character for the Backspace below to
    // take away.
    QTest::keyClicks(edit, "7");
    QCOMPARE(edit->text(), QString("7"));
    QTest::keyClick(edit, Qt::Key_Backspace);  // nothing left: 1
    QCOMPARE(edit->text(), QString("1"));
    // At 1 the lower end is reached and a step down changes nothing, so OK stores 1.
    QTest::mouseClick(spin->findChild<QToolButton*>("Down"), Qt::LeftButton);
    QCOMPARE(edit->text(), QString("1"));
    shelltest::Click(dialog, IDOK);
    QCOMPARE(CVkAuthority::GetInstance()->GetAutoLogoutTime(), 1);
  }

  // The mode box is locked only when password mode is on and nobody is logged in. The auto-logout
  // box needs password mode and a login, and the minutes need the auto-logout flag on top of that.
  // The last row has the flag set, yet without password mode everything but the mode box is off.
  void securityControls_data() {
    QTest::addColumn<int>("passwordMode");
    QTest::addColumn<int>("loggedInLevel");  // 999: nobody
    QTest::addColumn<int>("autoLogout");
    QTest::addColumn<bool>("modeTicked");
    QTest::addColumn<bool>("modeEnabled");
    QTest::addColumn<bool>("autoLogoutEnabled");
    QTest::addColumn<bool>("minutesEnabled");
    QTest::newRow("password mode, nobody logged in") << 1 << 999 << 1 << true << false << false << false;
    QTest::newRow("password mode, Engineering, auto logout") << 1 << 1 << 1 << true << true << true << true;
    QTest::newRow("password mode, Factory, no auto logout") << 1 << 0 << 0 << true << true << true << false;
    QTest::newRow("no password mode") << 0 << 1 << 1 << false << true << false << false;
  }
  void securityControls() {
    QFETCH(int, passwordMode);
    QFETCH(int, loggedInLevel);
    QFETCH(int, autoLogout);
    QFETCH(bool, modeTicked);
    QFETCH(bool, modeEnabled);
    QFETCH(bool, autoLogoutEnabled);
    QFETCH(bool, minutesEnabled);
    shelltest::ResetAuthority(passwordMode);
    CVkAuthority* authority = CVkAuthority::GetInstance();
    // Logging in is done only in password mode, so the level in the row without it has no effect.
    // 999 matches neither line and leaves nobody logged in.
    if (passwordMode != 0 && loggedInLevel == 1) authority->Login("Engineering", shelltest::kEngineeringPassword);
    if (passwordMode != 0 && loggedInLevel == 0) authority->Login("Factory", shelltest::kFactoryPassword);
    authority->m_bAutoLogout = autoLogout;
    CVkDlgInit dialog(nullptr);
    QCOMPARE(Box(dialog, 1026)->isChecked(), modeTicked);
    QCOMPARE(Box(dialog, 1026)->isEnabled(), modeEnabled);
    // The box shows the stored flag even where it is disabled, as in the first and the last row.
    QCOMPARE(Box(dialog, 1030)->isChecked(), autoLogout != 0);
    QCOMPARE(Box(dialog, 1030)->isEnabled(), autoLogoutEnabled);
    for (int id : {1023, 1031, 1032, 1033}) QCOMPARE(dialog.findControl(id)->isEnabled(), minutesEnabled);
    if (autoLogoutEnabled) {
      // The auto-logout box alone switches the minutes.
      dialog.show();
      shelltest::Click(dialog, 1030);
      // The first click turns the flag over, so the minutes take the opposite state, and the
      // second brings them back. This holds whether the row began with auto logout on or off.
      QCOMPARE(SecurityControlsEnabled(dialog), !minutesEnabled);
      shelltest::Click(dialog, 1030);
      QCOMPARE(SecurityControlsEnabled(dialog), minutesEnabled);
    }
  }

  // Values below the range are shown as its lower end: both 0 and -3 appear as "1".
  void autoLogoutTimeZeroShowsOne() {
    shelltest::ResetAuthority(1);
    CVkAuthority::GetInstance()->SetAutoLogoutTime(0);
    CVkDlgInit dialog(nullptr);
    QCOMPARE(Minutes(dialog)->text(), QString("1"));
    CVkAuthority::GetInstance()->SetAutoLogoutTime(-3);
    CVkDlgInit other(nullptr);
    QCOMPARE(Minutes(other)->text(), QString("1"));
  }

  void okWritesTheAutoLogoutOnlyInPasswordMode() {
    shelltest::ResetAuthority(1);
    CVkAuthority* authority = CVkAuthority::GetInstance();
    authority->Login("Engineering", shelltest::kEngineeringPassword);
    {
      CVkDlgInit dialog(nullptr);
      dialog.show();
      // The engineer is logged in, so this box can be clicked. The click also switches on the
      // minutes, which is why it has to come before the typing.
      shelltest::Click(dialog, 1030);  // auto logout on
      shelltest::TypeInto(dialog, 1023, "42");
      shelltest::Click(dialog, IDOK);
    }
    QCOMPARE(authority->m_bAutoLogout, 1);
    QCOMPARE(authority->GetAutoLogoutTime(), 42);
    {
      // Off again: the flag goes, the minutes stay.
      CVkDlgInit dialog(nullptr);
      dialog.show();
      // Clearing the box switches the minutes off, so the 9 that follows must not reach the stored
      // time and 42 stays.
      shelltest::Click(dialog, 1030);
      shelltest::TypeInto(dialog, 1023, "9");
      shelltest::Click(dialog, IDOK);
    }
    QCOMPARE(authority->m_bAutoLogout, 0);
    QCOMPARE(authority->GetAutoLogoutTime(), 42);
    // Without the password mode neither changes.
    shelltest::ResetAuthority(0);
    // The flag and the 7 minutes are set directly, as the dialog keeps these controls off without
    // password mode. OK then has to leave both alone, whatever is typed.
    authority->m_bAutoLogout = 1;
    authority->SetAutoLogoutTime(7);
    CVkDlgInit dialog(nullptr);
    dialog.show();
    shelltest::TypeInto(dialog, 1023, "30");
    shelltest::Click(dialog, IDOK);
    QCOMPARE(authority->m_bAutoLogout, 1);
    QCOMPARE(authority->GetAutoLogoutTime(), 7);
  }

  // The end level tells who is logged in afterwards: 1 is Engineering, 0 is Factory and 999
  // nobody. Yes switches the mode and with it the user, and No leaves both as they were.
  void passwordModeSwitch_data() {
    QTest::addColumn<int>("startMode");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<int>("endMode");
    QTest::addColumn<int>("endLevel");
    QTest::newRow("off, Yes: Engineering at once")
        << 1 << IDYES << "Are you sure to change to No Password Mode?" << 0 << 1;
    QTest::newRow("off, No") << 1 << IDNO << "Are you sure to change to No Password Mode?" << 1 << 0;
    QTest::newRow("on, Yes: logged out at once")
        << 0 << IDYES << "Are you sure to change to Password Mode?" << 1 << 999;
    QTest::newRow("on, No") << 0 << IDNO << "Are you sure to change to Password Mode?" << 0 << 1;
  }
  void passwordModeSwitch() {
    QFETCH(int, startMode);
    QFETCH(int, answer);
    QFETCH(QString, question);
    QFETCH(int, endMode);
    QFETCH(int, endLevel);
    shelltest::ResetAuthority(startMode);
    CVkAuthority* authority = CVkAuthority::GetInstance();
    // In password mode the box can be clicked only by somebody logged in. Factory, level 0, is
    // used so that the change to Engineering, level 1, can be seen at the end.
    if (startMode != 0) authority->Login("Factory", shelltest::kFactoryPassword);
    vkui::ModalRecorder modal;
    // The answer has to be queued before the click, because the question appears during the click
    // and not at OK.
    modal.AnswerBoxes({answer});
    CVkDlgInit dialog(nullptr);
    dialog.show();
    shelltest::Click(dialog, 1026);
    QCOMPARE(modal.Boxes().size(), size_t(1));
    QCOMPARE(modal.Boxes()[0].text, question);
    QCOMPARE(modal.Boxes()[0].caption, QString("Warning"));
    QCOMPARE(modal.Boxes()[0].type, MB_YESNO);
    // After No the box has to go back to its old state, although the click had already turned it
    // over.
    QCOMPARE(Box(dialog, 1026)->isChecked(), endMode != 0);
    QCOMPARE(authority->GetPasswordMode(), endMode);
    QCOMPARE(authority->GetCurrentUserLevel(), endLevel);
    // Cancel does not undo it.
    shelltest::Click(dialog, IDCANCEL);
    QCOMPARE(authority->GetPasswordMode(), endMode);
    QCOMPARE(authority->GetCurrentUserLevel(), endLevel);
  }

  // Runs the settings command four times on one frame: mode on, off, on with Cancel, and no
  // change. Each step starts from the mode and the login the one before it left, so they cannot be
  // reordered.
  void framePopupFollowsThePasswordMode() {
    shelltest::FrameRig rig;
    QCOMPARE(rig.Create(), 0);
    CMainFrame& frame = *rig.frame;
    QVERIFY(!frame.GetLoginPopup());
    vkui::ModalRecorder modal;
    // On, with OK: the popup appears, nobody logged in.
    modal.AnswerModal([](QDialog& d) {
      d.show();
      shelltest::Click(d, 1026);
      shelltest::Click(d, IDOK);
      return d.result();
    });
    // Two answers are needed for one command: the one above works the settings dialog, and this
    // one answers the question which the click on the mode box brings up inside it.
    modal.AnswerBoxes({IDYES});
    QVERIFY(frame.OnCommand(73));
    QCOMPARE(modal.Modals()[0].className, QString("CVkDlgInit"));
    QVERIFY(frame.GetLoginPopup());
    QCOMPARE(frame.GetLoginPopup()->text(), QString("Please login from here."));
    QCOMPARE(frame.GetCommandUI(112).text, QString("Login"));
    // Log in, then off with OK: the popup goes.
    CVkAuthority::GetInstance()->Login("Engineering", shelltest::kEngineeringPassword);
    modal.AnswerModal([](QDialog& d) {
      d.show();
      shelltest::Click(d, 1026);
      shelltest::Click(d, IDOK);
      return d.result();
    });
    modal.AnswerBoxes({IDYES});
    QVERIFY(frame.OnCommand(73));
    QVERIFY(!frame.GetLoginPopup());
    QCOMPARE(CVkAuthority::GetInstance()->GetCurrentUserLevel(), 1);
    // On again, then the dialog cancelled: the mode changed all the same,
    // and the popup follows it.
    modal.AnswerModal([](QDialog& d) {
      d.show();
      shelltest::Click(d, 1026);
      // The mode was switched by the click already, so the frame has to look at the authority
      // after the dialog rather than at its end code.
      shelltest::Click(d, IDCANCEL);
      return d.result();
    });
    modal.AnswerBoxes({IDYES});
    QVERIFY(frame.OnCommand(73));
    QVERIFY(frame.GetLoginPopup());
    QVERIFY(CVkAuthority::GetInstance()->IsLoggedOut());
    // Nothing changed: nothing happens to the popup.
    QToolButton* popup = frame.GetLoginPopup();
    // No answer is queued, so no control is touched. The same pointer afterwards means that the
    // button was kept and not made anew.
    QVERIFY(frame.OnCommand(73));
    QCOMPARE(frame.GetLoginPopup(), popup);
  }
};

VK_SHELL_TEST_MAIN(TestOptions)
#include "test_options.moc"
