// Password mode at work: the login popup, the login and change-password
// dialogs and their refusals, the idle logout and the device views told of
// the new user level.
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QtTest>

#include "vorlign/shell/ChildFrame.h"
#include "CommandTestSupport.h"
#include "ShellTestSupport.h"
#include "platform/Settings.h"
#include "vkdialog/ModalRecorder.h"
#include "vorlign/shell/VkDlgChangePwd.h"
#include "vorlign/shell/VkDlgLogin.h"
#include "QtWait.h"

namespace {

// A device view that follows the user level.
class LevelAwareFrame : public CChildFrame {
  Q_OBJECT
 public:
  // Keeps each level in the order it arrives, so a test can tell a view that was never told from
  // one told twice.
  void RefreshWndForAuth(int level) override { levels.push_back(level); }
  std::vector<int> levels;
};

// Separators appear as a dash, so a stray one in the menu fails the comparison too.
QStringList MenuTexts(QMenu* menu) {
  QStringList texts;
  for (QAction* a : menu->actions()) texts << (a->isSeparator() ? QString("-") : a->text());
  return texts;
}

// Asks the dialog for its own focus child, which Qt remembers even while the window is not active;
// QApplication's focus widget would depend on the desktop.
QWidget* Focused(QDialog& dialog) { return dialog.focusWidget(); }

}  // namespace

// Covers the login state from the dialogs up to the frame: popup text, menu and command states,
// refusals, password changes, idle logout and the views. CVkAuthority is shared by the whole
// process, so each test relies on init to start with nobody logged in.
class TestLogin : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this before every test and every data row. It drops the saved layout, writes a
  // plain workspace, turns tiling off and resets the authority with password mode on, so that a
  // password changed by one row doesn't reach the next.
  void init() {
    std::filesystem::remove(CVkWorkSpace::GetInstance()->GetWorkspaceLayoutPath());
    shelltest::WriteWorkspace("<Configure WorkMode=\"0\"/>");
    CVkWorkSpace::GetInstance()->SetTiledViews(0);
    shelltest::ResetAuthority(1);
  }

  // Follows one session through the popup: refused, logged in, logged out, then a cancelled
  // attempt. After each step the popup's text and menu are checked, and around login and logout
  // the states of commands 112 and 113 as well.
  void popupLogsInAndOut() {
    shelltest::FrameRig rig;
    QCOMPARE(rig.Create(), 0);
    CMainFrame& frame = *rig.frame;
    QToolButton* popup = frame.GetLoginPopup();
    QVERIFY(popup);
    QCOMPARE(popup->text(), QString("Please login from here."));
    QCOMPARE(MenuTexts(popup->menu()), QStringList{"Login"});
    // The menu action carries the command id as its data; idleLogoutUpdatesThePopup sends the same
    // 181 straight to the frame.
    QCOMPARE(popup->menu()->actions()[0]->data().toInt(), 181);
    QCOMPARE(frame.GetCommandUI(112).text, QString("Login"));
    QVERIFY(!frame.GetCommandUI(113).enabled);
    frame.resize(1100, 600);
    frame.show();
    QVERIFY(vktest::WaitForWindowExposed(&frame));
    shelltest::SaveShot(frame.GetRibbonBar(), "shell_ribbon_login");

    // A wrong password first, then the right one in the same dialog.
    vkui::ModalRecorder modal;
    modal.AnswerModal([](QDialog& d) {
      // TypeAndOk gives 0 while the dialog stays open after a refusal. Any other result returns
      // -1, which the check for IDOK below would catch.
      if (shelltest::TypeAndOk(d, {{1021, "Engineering"}, {1024, "75"}}) != 0) return -1;
      // Only the password is typed again; the name is still in its box from the first attempt.
      return shelltest::TypeAndOk(d, {{1024, shelltest::kEngineeringPassword}});
    });
    popup->menu()->actions()[0]->trigger();
    QCOMPARE(modal.Modals().size(), size_t(1));
    QCOMPARE(modal.Modals()[0].className, QString("CVkDlgLogin"));
    QCOMPARE(modal.Modals()[0].title, QString("Login"));
    QCOMPARE(modal.Modals()[0].answer, IDOK);
    // One box for the refusal and one for the greeting, while the dialog itself was opened just
    // once.
    QCOMPARE(modal.Boxes().size(), size_t(2));
    QCOMPARE(modal.Boxes()[0].text, QString("Invalid username or password. Please enter again."));
    QCOMPARE(modal.Boxes()[1].text, QString("Welcome: Engineering."));
    QCOMPARE(modal.Boxes()[1].caption, QString("Vorlign"));
    QCOMPARE(CVkAuthority::GetInstance()->GetCurrentUserLevel(), 1);
    QCOMPARE(popup->text(), QString("Welcome: Engineering"));
    QCOMPARE(MenuTexts(popup->menu()), QStringList{"Logout"});  // never "Change Password"
    QCOMPARE(frame.GetCommandUI(112).text, QString("Logout"));
    QVERIFY(frame.GetCommandUI(113).enabled);
    shelltest::SaveShot(frame.GetRibbonBar(), "shell_ribbon_logged_in");

    modal.Clear();
    // The action is fetched anew because the menu now holds Logout in first place. Logging out
    // asks nothing, so no dialog may appear.
    popup->menu()->actions()[0]->trigger();
    QVERIFY(modal.Modals().empty());
    QCOMPARE(modal.Boxes().size(), size_t(1));
    QCOMPARE(modal.Boxes()[0].text, QString("Logout Successful."));
    QCOMPARE(modal.Boxes()[0].caption, QString("Vorlign"));
    QVERIFY(CVkAuthority::GetInstance()->IsLoggedOut());
    QCOMPARE(popup->text(), QString("Please login from here."));
    QCOMPARE(MenuTexts(popup->menu()), QStringList{"Login"});

    // A cancelled login changes nothing and greets nobody.
    modal.Clear();
    // No answer is queued for this dialog, so it ends as cancelled.
    QVERIFY(frame.OnCommand(112));
    QCOMPARE(modal.Modals().size(), size_t(1));
    QVERIFY(modal.Boxes().empty());
    QCOMPARE(popup->text(), QString("Please login from here."));
    // Nobody calls for a change-password button, and there is no group for it.
    frame.AddChangePwdMenu();
    QVERIFY(frame.GetRibbonBar()->FindControls(113).isEmpty());
    // Nothing was added above, so this also runs the removal with no button to remove.
    frame.RemoveChangePwdMenu();
  }

  // Apart from the first row, each password belongs to a built-in user, so the refusal must come
  // from the name: names are compared with case and blanks intact, and an empty name doesn't fall
  // back to a default user.
  void loginRefusals_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::newRow("wrong password") << "Engineering"
                                    << "753";
    QTest::newRow("built-in name in lower case") << "engineering" << shelltest::kEngineeringPassword;
    QTest::newRow("Factory in upper case") << "FACTORY" << shelltest::kFactoryPassword;
    QTest::newRow("empty name") << "" << shelltest::kEngineeringPassword;
    QTest::newRow("unknown name") << "Operator" << shelltest::kEngineeringPassword;
    QTest::newRow("name with a blank") << "Engineering " << shelltest::kEngineeringPassword;
  }
  void loginRefusals() {
    QFETCH(QString, user);
    QFETCH(QString, password);
    vkui::ModalRecorder modal;
    CVkDlgLogin dialog(nullptr);
    // 0 means that OK was refused and the dialog is still open.
    QCOMPARE(shelltest::TypeAndOk(dialog, {{1021, user}, {1024, password}}), 0);
    QVERIFY(dialog.isVisible());
    QCOMPARE(modal.Boxes().size(), size_t(1));
    QCOMPARE(modal.Boxes()[0].text, QString("Invalid username or password. Please enter again."));
    QCOMPARE(modal.Boxes()[0].caption, QString("Vorlign"));
    QCOMPARE(modal.Boxes()[0].type, MB_OK);
    // The focus returns to the name box even when just the password was wrong.
    QCOMPARE(Focused(dialog), dialog.findControl(1021));
    QCOMPARE(dialog.findControl<QLineEdit>(1021)->text(), user);  // the typed texts stay
    QCOMPARE(dialog.findControl<QLineEdit>(1024)->text(), password);
    QVERIFY(CVkAuthority::GetInstance()->IsLoggedOut());
    shelltest::Click(dialog, IDCANCEL);
    QCOMPARE(dialog.result(), IDCANCEL);
    QVERIFY(CVkAuthority::GetInstance()->IsLoggedOut());
  }

  // Drives the dialog by keyboard, without the frame, to check its first focus, the hidden
  // password, its size and the Escape and Enter keys.
  void loginDialogLooksAndKeys() {
    vkui::ModalRecorder modal;
    CVkDlgLogin dialog(nullptr);
    dialog.show();
    QVERIFY(vktest::WaitForWindowExposed(&dialog));
    QCOMPARE(Focused(dialog), dialog.findControl(1021));
    QCOMPARE(dialog.findControl<QLineEdit>(1024)->echoMode(), QLineEdit::Password);
    // The size is given in dialog units, which MapDialogSize turns into pixels for the dialog's
    // font, so no pixel count is fixed here.
    QCOMPARE(dialog.size(), dialog.MapDialogSize(QSize(167, 73)));
    QTest::keyClicks(dialog.findControl(1021), "Factory");
    QTest::keyClicks(dialog.findControl(1024), shelltest::kFactoryPassword);
    shelltest::SaveShot(&dialog, "shell_dialog_login");
    // Escape cancels; Enter is OK.
    QTest::keyClick(dialog.findControl(1024), Qt::Key_Escape);
    QCOMPARE(dialog.result(), IDCANCEL);
    QVERIFY(CVkAuthority::GetInstance()->IsLoggedOut());
    // The same dialog is shown again and still holds the typed name and password, so Enter alone
    // is enough to log in.
    dialog.show();
    QTest::keyClick(dialog.findControl(1024), Qt::Key_Return);
    QCOMPARE(dialog.result(), IDOK);
    QCOMPARE(CVkAuthority::GetInstance()->GetCurrentUserLevel(), 0);
    // The dialog by itself greets nobody; the welcome box in popupLogsInAndOut appears when the
    // login runs through the frame.
    QVERIFY(modal.Boxes().empty());
  }

  // Each row gives the mode, the three typed texts and the expected outcome. An empty message
  // means the change is accepted, and the focus column is then unused.
  void changePassword_data() {
    QTest::addColumn<int>("passwordMode");
    QTest::addColumn<QString>("oldPassword");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<QString>("message");  // empty: accepted
    QTest::addColumn<int>("focus");
    QTest::newRow("wrong old password") << 1 << "7520"
                                        << "abc"
                                        << "abc"
                                        << "Wrong old password. Please enter again." << 1022;
    QTest::newRow("confirmation differs") << 1 << "752"
                                          << "abc"
                                          << "abd"
                                          << "Please confirm the new password." << 1027;
    // The confirmation is compared without regard to case, but the password that gets stored is
    // case-sensitive; changePassword checks both halves with this row.
    QTest::newRow("confirmation differs in case only") << 1 << "752"
                                                       << "NewPass"
                                                       << "newpass"
                                                       << "" << 0;
    // An empty new password is accepted as long as the confirmation is empty too.
    QTest::newRow("empty new password") << 1 << "752"
                                        << ""
                                        << ""
                                        << "" << 0;
    // With the mode off nobody logs in first, and the dialog changes Engineering's entry.
    QTest::newRow("password mode off: Engineering's entry") << 0 << "752"
                                                            << "Other1"
                                                            << "OTHER1"
                                                            << "" << 0;
    // The old password typed here is the one accepted for Factory in
    // changePasswordDialogThroughTheFrame. Its refusal shows that the dialog checks Engineering's
    // entry and not just any known user's.
    QTest::newRow("password mode off, wrong old password") << 0 << "5148670"
                                                           << "x"
                                                           << "x"
                                                           << "Wrong old password. Please enter again." << 1022;
  }
  // Runs one row on the dialog directly. Accepted rows must change both the running authority and
  // the workspace; refused rows must leave the old password working and the dialog open.
  void changePassword() {
    QFETCH(int, passwordMode);
    QFETCH(QString, oldPassword);
    QFETCH(QString, newPassword);
    QFETCH(QString, confirm);
    QFETCH(QString, message);
    QFETCH(int, focus);
    // Repeats the reset from init, this time with the row's mode.
    shelltest::ResetAuthority(passwordMode);
    CVkAuthority* authority = CVkAuthority::GetInstance();
    // With the mode on, the dialog works for the user who is logged in, so Engineering logs in
    // first; the returned 1 is that user's level.
    if (passwordMode != 0) QCOMPARE(authority->Login("Engineering", shelltest::kEngineeringPassword), 1);
    vkui::ModalRecorder modal;
    CVkDlgChangePwd dialog(nullptr);
    const int result = shelltest::TypeAndOk(dialog, {{1022, oldPassword}, {1025, newPassword}, {1027, confirm}});
    if (message.isEmpty()) {
      QCOMPARE(result, IDOK);
      QVERIFY(modal.Boxes().empty());  // no message confirms the change
      // The hash is made from the new-password box, not the confirmation.
      QCOMPARE(authority->IsValidUser("Engineering", newPassword.toStdString()), 1);
      // IsValidUser gives the user's level, or 999 for a refusal. The guard skips rows where both
      // texts are equal, since the confirmation is then the valid password itself.
      if (newPassword != confirm) QCOMPARE(authority->IsValidUser("Engineering", confirm.toStdString()), 999);
      QCOMPARE(authority->IsValidUser("Engineering", shelltest::kEngineeringPassword), 999);
      // The workspace holds the new hash, so it outlives the run.
      CVkAuthority reread;
      QCOMPARE(reread.IsValidUser("Engineering", newPassword.toStdString()), 1);
      // The mode is stored as the MD5 of its number written as text, and changing a password must
      // leave it as it was.
      QCOMPARE(CVkWorkSpace::GetInstance()->GetPasswordMode(), CVkAuthority::GetMD5(std::to_string(passwordMode)));
    } else {
      QCOMPARE(result, 0);
      QCOMPARE(modal.Boxes().size(), size_t(1));
      QCOMPARE(modal.Boxes()[0].text, message);
      QCOMPARE(modal.Boxes()[0].caption, QString("Vorlign"));
      // The focus goes to the box to correct: 1022 for a wrong old password, 1027 for a
      // confirmation that differs.
      QCOMPARE(Focused(dialog), dialog.findControl(focus));
      QCOMPARE(authority->IsValidUser("Engineering", shelltest::kEngineeringPassword), 1);
      shelltest::Click(dialog, IDCANCEL);
      QCOMPARE(dialog.result(), IDCANCEL);
    }
  }

  // Checks when the frame lets the change-password command run and that the change then applies to
  // the user logged in, here Factory rather than Engineering.
  void changePasswordDialogThroughTheFrame() {
    shelltest::FrameRig rig;
    QCOMPARE(rig.Create(), 0);
    CMainFrame& frame = *rig.frame;
    vkui::ModalRecorder modal;
    // OnCommand returns false for a disabled command and opens nothing.
    QVERIFY(!frame.OnCommand(113));  // disabled while nobody is logged in
    QVERIFY(frame.OnCommand(182));   // runs, but does nothing
    QVERIFY(modal.Modals().empty());
    CVkAuthority::GetInstance()->Login("Factory", shelltest::kFactoryPassword);
    // The login above went straight to the authority, past the frame, so the command states are
    // refreshed by hand before 113 is sent again.
    frame.UpdateCommandUI();
    QWidget* shown = nullptr;
    modal.AnswerModal([&shown](QDialog& d) {
      d.show();
      shown = &d;
      shelltest::TypeInto(d, 1022, "5148670");
      shelltest::TypeInto(d, 1025, "secret");
      shelltest::TypeInto(d, 1027, "secret");
      shelltest::SaveShot(&d, "shell_dialog_change_password");
      shelltest::Click(d, IDOK);
      return d.result();
    });
    QVERIFY(frame.OnCommand(113));
    // Tested only for being set, as proof that the answer ran; the dialog it points to may be gone
    // by now.
    QVERIFY(shown);
    QCOMPARE(modal.Modals().size(), size_t(1));
    QCOMPARE(modal.Modals()[0].title, QString("Change Password"));
    QCOMPARE(modal.Modals()[0].answer, IDOK);
    // 0 is Factory's level, so here it means success, not failure.
    QCOMPARE(CVkAuthority::GetInstance()->IsValidUser("Factory", "secret"), 0);
  }

  // A logout that no user asked for must leave the popup and commands just as a manual one does.
  void idleLogoutUpdatesThePopup() {
    shelltest::FrameRig rig;
    QCOMPARE(rig.Create(), 0);
    CMainFrame& frame = *rig.frame;
    CVkAuthority* authority = CVkAuthority::GetInstance();
    vkui::ModalRecorder modal;
    modal.AnswerModal([](QDialog& d) {
      return shelltest::TypeAndOk(d, {{1021, "Engineering"}, {1024, shelltest::kEngineeringPassword}});
    });
    QVERIFY(frame.OnCommand(181));
    QCOMPARE(frame.GetLoginPopup()->text(), QString("Welcome: Engineering"));
    authority->m_bAutoLogout = 1;
    authority->SetAutoLogoutTime(1);
    // Moves the rig's clock 61 seconds, just over a minute, past the idle limit of 1 set above, so
    // the test doesn't really wait.
    rig.Advance(std::chrono::seconds(61));
    // Calls the timer handler directly instead of waiting for a timer event; the idle check
    // happens in it.
    frame.OnTimer(1);
    QVERIFY(authority->IsLoggedOut());
    QCOMPARE(frame.GetLoginPopup()->text(), QString("Please login from here."));
    QCOMPARE(MenuTexts(frame.GetLoginPopup()->menu()), QStringList{"Login"});
    QCOMPARE(frame.GetCommandUI(112).text, QString("Login"));
    QVERIFY(!frame.GetCommandUI(113).enabled);
  }

  // Logs in with tiling off and out with tiling on, using two views to see who is told of each
  // change.
  void deviceViewsFollowTheUserLevel() {
    shelltest::FrameRig rig;
    QCOMPARE(rig.Create(), 0);
    CMainFrame& frame = *rig.frame;
    frame.show();
    QVERIFY(vktest::WaitForWindowExposed(&frame));
    // Neither view is deleted here, because addSubWindow hands each one to its subwindow.
    auto* a = new LevelAwareFrame;
    auto* b = new LevelAwareFrame;
    QMdiSubWindow* tabA = frame.GetMdiArea()->addSubWindow(a);
    tabA->show();
    QMdiSubWindow* tabB = frame.GetMdiArea()->addSubWindow(b);
    tabB->show();
    // Makes the selected tab explicit, since the first half depends on which one is active.
    frame.GetMdiArea()->setActiveSubWindow(tabB);
    vkui::ModalRecorder modal;
    modal.AnswerModal([](QDialog& d) {
      return shelltest::TypeAndOk(d, {{1021, "Factory"}, {1024, shelltest::kFactoryPassword}});
    });
    // Not tiled: only the selected tab's view.
    QVERIFY(frame.OnCommand(112));
    QCOMPARE(a->levels, std::vector<int>{});
    QCOMPARE(b->levels, std::vector<int>{0});
    // Tiled: every tab's view.
    CVkWorkSpace::GetInstance()->SetTiledViews(1);
    // The same command now logs out, because Factory is logged in; 999 is the level reported when
    // nobody is.
    QVERIFY(frame.OnCommand(112));
    // This view missed the 0 of the login while its tab was not selected, and it isn't sent later,
    // so 999 is its first entry.
    QCOMPARE(a->levels, std::vector<int>{999});
    QCOMPARE(b->levels, (std::vector<int>{0, 999}));
    // The workspace object is shared by the process, so tiling is switched off again.
    CVkWorkSpace::GetInstance()->SetTiledViews(0);
  }
};

VK_SHELL_TEST_MAIN(TestLogin)
#include "test_login.moc"
