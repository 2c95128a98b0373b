// The user-accounts dialogs and the login sequence, offscreen, with the
// accounts' clock set by the test and every modal run answered by the
// recorder.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../AccountsTestSupport.h"
#include "LogText.h"
#include "QtTestMain.h"
#include "TestPictures.h"
#include "platform/Settings.h"
#include "vkdialog/ModalRecorder.h"
#include "vorlign/UserAccounts/UserAccount.h"
#include "vorlign/UserAccounts/ui/ChangePasswordDialog.h"
#include "vorlign/UserAccounts/ui/CreateAccountDialog.h"
#include "vorlign/UserAccounts/ui/DeleteAccountDialog.h"
#include "vorlign/UserAccounts/ui/DlgBannerText.h"
#include "vorlign/UserAccounts/ui/DlgTimeoutSetting.h"
#include "vorlign/UserAccounts/ui/LoginAlarmDlg.h"
#include "vorlign/UserAccounts/ui/LoginDialog.h"
#include "vorlign/UserAccounts/ui/UnlockAccountDialog.h"
#include "vorlign/UserAccounts/ui/UserAccountManager.h"
#include "vorlign/core/VkWorkSpace.h"

using accountstest::FixedClock;

// Settings written for one test, removed by init().
#define ASSERT_SETTING(section, name, value) QVERIFY(platform::settings::SetString(section, name, value))

namespace {

constexpr std::time_t kHour = 3600;

// Shown first: the dialogs lay themselves out when shown.
void SavePng(QWidget& w, const QString& name) {
  w.show();
  vktest::SaveShot(&w, name);
}

// findControl is used unchecked, so the id must name a line edit. setText moves no focus, so what
// a dialog does when a field loses focus has to be triggered by the caller through its OnKillFocus
// methods.
void Type(vkui::DialogBase& d, int id, const QString& text) { d.findControl<QLineEdit>(id)->setText(text); }

// Tries the three control kinds in turn. A control of another kind, such as the banner's plain
// text edit, gives a null QString, which compares equal to an empty one.
QString Text(vkui::DialogBase& d, int id) {
  QWidget* w = d.findControl(id);
  if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
  if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
  if (auto* button = qobject_cast<QPushButton*>(w)) return button->text();
  return QString();
}

// OK as the user presses it: the result, or 0 while the dialog stays open.
int PressOk(vkui::DialogBase& d) {
  // The dialog must be visible before the command, because the return value is judged by
  // visibility: a dialog that was never shown would look as if OK had closed it. Clearing the
  // result keeps the answer of an earlier press on the same dialog from being read again.
  d.show();
  d.setResult(0);
  d.FireCommand(IDOK);
  return d.isVisible() ? 0 : d.result();
}

// Reads the label's palette entry, so it sees a colour only when the dialog sets it there as
// WindowText, whatever the text is, even with an empty status.
QColor StatusColour(vkui::DialogBase& d, int id) {
  return d.findControl<QLabel>(id)->palette().color(QPalette::WindowText);
}

// Control 1212 is the user list in the change-password, delete and unlock dialogs alike, which is
// why one helper serves them. Items come back in displayed order, so comparisons check the sorting
// too.
QStringList ComboItems(vkui::DialogBase& d) {
  QStringList items;
  auto* combo = d.findControl<QComboBox>(1212);
  for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
  return items;
}

// Binary mode keeps the bytes as they are, so two reads can be compared exactly. A file that
// cannot be opened gives an empty string, not an error.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Accounts made at the clock's time, as the create dialog makes them.
CUserAccount NewAccount(const std::string& name, const std::string& password, bool admin) {
  CUserAccount account(name, password, admin, false);
  account.InitHistory(password);
  return account;
}

// Answers a login dialog with a name and password.
std::function<int(QDialog&)> LoginAs(const QString& name, const QString& password) {
  // Captures by value, because the answer runs only when the login sequence opens its dialog, long
  // after LoginAs has returned and its arguments are gone.
  return [=](QDialog& d) {
    // The cast to a reference throws std::bad_cast when another dialog turns up at this place in
    // the queue, so a changed order of dialogs cannot pass unnoticed.
    auto& login = dynamic_cast<CLoginDialog&>(d);
    Type(login, CLoginDialog::IDC_USER_NAME, name);
    Type(login, CLoginDialog::IDC_PASSWORD, password);
    // PressOk gives 0 when the dialog refuses the input, so a refused login reaches the recorder
    // as an answer other than IDOK.
    return PressOk(login);
  };
}

// Answers a change-password dialog of the logged-in user.
std::function<int(QDialog&)> ChangeOwn(const QString& current, const QString& next, QString* reason = nullptr) {
  return [=](QDialog& d) {
    auto& change = dynamic_cast<CChangePasswordDialog&>(d);
    // Only the pointer is copied into the answer, so the caller's string must live until the modal
    // run is over.
    if (reason) *reason = Text(change, CChangePasswordDialog::IDC_REASON);
    Type(change, CChangePasswordDialog::IDC_CURRENT, current);
    // Leaving the current-password field is what verifies it. Without this call the dialog stays
    // unverified and OK does nothing, so it has to come after the current password is typed and
    // before OK.
    change.OnKillFocusCurrent();
    Type(change, CChangePasswordDialog::IDC_NEW, next);
    Type(change, CChangePasswordDialog::IDC_RETYPE, next);
    change.OnKillFocusNew();
    return PressOk(change);
  };
}

// Accepts a dialog without touching its controls. It serves for the banner, which asks for nothing
// but OK.
const auto kOkAnswer = [](QDialog&) { return IDOK; };

}  // namespace

// Drives the account dialogs and the manager's login sequence as a user would: fields are filled,
// focus changes are called by hand, OK is sent as a command, and then texts, colours, accounts and
// the saved file are checked. Dialogs built directly in a test are pressed through PressOk, while
// those the manager opens itself are answered from the ModalRecorder's queue, in opening order, or
// cancelled when the queue is empty. Each test builds its own manager and accounts. The temporary
// folder and the settings file are shared, so init() clears both files before every test.
class TestAccountDialogs : public QObject {
  Q_OBJECT

 private:
  // Created with the test object and deleted with it, so all tests use the same accounts path.
  // Whatever one test saves there would be found by the next if init() did not remove it.
  QTemporaryDir files_;
  std::filesystem::path AccountsPath() const {
    return std::filesystem::path(files_.path().toStdString()) / "accounts.csv";
  }

 private slots:
  // Qt Test calls this before every test function and before every data row. One test sets a
  // default administrator password in the settings and a later one logs in with the built-in one,
  // and the unlock test expects no accounts file at first. Both rely on this cleanup. Removing a
  // file that does not exist is no error.
  void init() {
    std::filesystem::remove(AccountsPath());
    std::filesystem::remove(platform::settings::SettingsFile());
  }

  void bannerShowsTheConsentText() {
    CDlgBannerText banner;
    QCOMPARE(banner.windowTitle(), QString());
    // Text() does not read plain text edits, so the control is fetched and cast here.
    auto* text = qobject_cast<QPlainTextEdit*>(banner.findControl(CDlgBannerText::IDC_BANNER));
    QVERIFY(text);
    // The exact length, together with the start and the end, catches a change anywhere in the text
    // that adds or drops characters, without repeating the whole text here.
    QCOMPARE(text->toPlainText().size(), 1299);
    QVERIFY(text->toPlainText().startsWith("You are accessing a U.S. Government (USG) Information System (IS) that"));
    QVERIFY(text->toPlainText().endsWith("are private and confidential. See User Agreement for details."));
    QVERIFY(text->isReadOnly());
    SavePng(banner, "accounts_banner");
    QCOMPARE(PressOk(banner), IDOK);
  }

  void summaryShowsNeverAndCloseOnly() {
    FixedClock clock;
    const CUserAccount fresh = NewAccount("anna", "pw", false);
    // Zero days means no reminder: the reminder text is empty, OK is hidden and Cancel reads
    // "Close". With 5 days, further down, the same two buttons become "Now" and "Later".
    CLoginAlarmDlg summary(fresh, 0);
    QCOMPARE(summary.windowTitle(), QString("Successful Login"));
    QCOMPARE(Text(summary, CLoginAlarmDlg::IDC_LAST_SUCCESS), QString("Never"));
    QCOMPARE(Text(summary, CLoginAlarmDlg::IDC_LAST_FAILURE), QString("Never"));
    QCOMPARE(Text(summary, CLoginAlarmDlg::IDC_CURRENT), QString("12:00  December 14, 2026"));
    QCOMPARE(Text(summary, CLoginAlarmDlg::IDC_REMINDER), QString());
    QCOMPARE(Text(summary, IDCANCEL), QString("Close"));
    // isHidden() tells whether the button itself was hidden. isVisible() would be false for every
    // control here, because the dialog has not been shown yet.
    QVERIFY(summary.findControl(IDOK)->isHidden());
    SavePng(summary, "accounts_login_summary");

    CUserAccount seen = fresh;
    // The clock starts at noon. Going back 26 hours gives 10:00 the day before, where a success
    // (1) is recorded; 2 hours on, at 12:00, comes a failure (0). The last 24 hours bring the
    // clock back to the start, since -26 + 2 + 24 = 0, so both attempts lie in the past when the
    // summary is built.
    clock.Advance(-kHour * 26);
    seen.AddLoginAttempt(1);
    clock.Advance(kHour * 2);
    seen.AddLoginAttempt(0);
    clock.Advance(kHour * 24);
    CLoginAlarmDlg reminder(seen, 5);
    QCOMPARE(Text(reminder, CLoginAlarmDlg::IDC_LAST_SUCCESS), QString("10:00  December 13, 2026"));
    QCOMPARE(Text(reminder, CLoginAlarmDlg::IDC_LAST_FAILURE), QString("12:00  December 13, 2026"));
    QCOMPARE(Text(reminder, CLoginAlarmDlg::IDC_REMINDER),
             QString("Your password will expire in 5 days.  Would you like to change it now?"));
    QCOMPARE(Text(reminder, IDCANCEL), QString("Later"));
    QCOMPARE(Text(reminder, IDOK), QString("Now"));
    QVERIFY(!reminder.findControl(IDOK)->isHidden());
  }

  void changeIsRefusedWithin24HoursForOthersThanAdministrators() {
    FixedClock clock;
    CUserAccountManager manager;
    manager.AddAccount(NewAccount("anna", "pw", false));
    manager.AddAccount(NewAccount("root", "pw", true));
    manager.SetCurrentUserName("anna");
    // The password is 23 hours old, one hour short of the limit. The refusal is a box and no
    // dialog opens.
    clock.Advance(23 * kHour);
    vkui::ModalRecorder modal;
    QVERIFY(!manager.ChangePassword());
    QCOMPARE(modal.Boxes().size(), size_t(1));
    QCOMPARE(modal.Boxes()[0].text, QString("The password can only be changed once every 24 hours.  The password was "
                                            "last changed at 12:00 on Dec 14, 2026."));
    QCOMPARE(modal.Boxes()[0].type, MB_OK | MB_ICONINFORMATION);
    QVERIFY(modal.Modals().empty());

    // Now exactly 24 hours have passed, and that is already enough. ChangePassword still returns
    // false, but only because the dialog has no queued answer, so the check that matters is the
    // count of modal runs.
    clock.Advance(kHour);
    QVERIFY(!manager.ChangePassword());  // the dialog opens and is cancelled
    QCOMPARE(modal.Modals().size(), size_t(1));
    QCOMPARE(modal.Modals()[0].className, QString("CChangePasswordDialog"));

    modal.Clear();
    // Takes the clock back to the moment the accounts were made (23 + 1 - 24 = 0). The
    // administrator's password is as new as it can be, and the dialog opens all the same.
    clock.Advance(-24 * kHour);
    manager.SetCurrentUserName("root");
    manager.ChangePassword();
    QVERIFY(modal.Boxes().empty());
    QCOMPARE(modal.Modals().size(), size_t(1));
  }

  void defaultAdministratorLogsInAndMustChangeFirst() {
    FixedClock clock;
    // Has to be written before MakeDefaultAdmin runs, so that the built-in account is made with
    // this setting in place.
    ASSERT_SETTING("UserAccounts", "DefaultAdminPassword", "Set-by-1ni");
    CUserAccountManager manager;
    manager.SetFilePath(AccountsPath());
    CUserAccount builtIn;
    builtIn.MakeDefaultAdmin();
    manager.AddAccount(builtIn);
    // Moves the clock away from the time the account was made, so the login time compared at the
    // end cannot be mistaken for the creation time.
    clock.Advance(60);

    vkui::ModalRecorder modal;
    QString reason;
    // Answers are used in the order they are queued, so this list is also the expected order of
    // the sequence: banner, login, forced change, summary.
    modal.AnswerModal(kOkAnswer);                       // banner
    modal.AnswerModal(LoginAs("admin", "Set-by-1ni"));  // login
    modal.AnswerModal(ChangeOwn("Set-by-1ni", "Brand-new-9", &reason));
    modal.AnswerModal([](QDialog& d) {  // summary
      auto& summary = dynamic_cast<CLoginAlarmDlg&>(d);
      // The summary must show the state before this login, so the last success still reads "Never"
      // although the login has just been accepted. Otherwise the answer is -1, and the comparison
      // with IDCANCEL below fails.
      return Text(summary, CLoginAlarmDlg::IDC_LAST_SUCCESS) == "Never" ? IDCANCEL : -1;
    });
    QVERIFY(manager.Login(false));
    QCOMPARE(modal.Modals().size(), size_t(4));
    QCOMPARE(modal.Modals()[1].answer, IDOK);
    QCOMPARE(modal.Modals()[2].answer, IDOK);
    QCOMPARE(modal.Modals()[3].answer, IDCANCEL);
    QCOMPARE(reason, QString("Your password must be changed before proceeding."));
    QCOMPARE(QString::fromStdString(manager.GetCurrentUserName()), QString("admin"));
    QVERIFY(manager.IsCurrentUserAdmin());
    // Looked up after the sequence, so the new password, the login flag and the login time are
    // read from the manager's account and not from the local builtIn.
    CUserAccount* admin = manager.FindAccount("admin");
    QVERIFY(admin->CheckPassword("Brand-new-9"));
    QVERIFY(!admin->HasNeverLoggedIn());
    QCOMPARE(admin->GetLastLoginTime(1), COleDateTime::GetCurrentTime());
    // The change was saved; the login itself is recorded in memory only.
    QVERIFY(ReadAll(AccountsPath()).rfind("+admin,", 0) == 0);

    // The log must name the account but contain neither the password that was set, nor the new
    // one, nor the one the built-in account has without the setting.
    const std::string log = vktest::LogText();
    QVERIFY(log.find("admin log-in success") != std::string::npos);
    QVERIFY(log.find("Set-by-1ni") == std::string::npos);
    QVERIFY(log.find("Brand-new-9") == std::string::npos);
    QVERIFY(log.find("mirkpol") == std::string::npos);
  }

  void cancelledForcedChangeLeavesNobodyLoggedIn() {
    FixedClock clock;
    CUserAccountManager manager;
    CUserAccount builtIn;
    builtIn.MakeDefaultAdmin();
    manager.AddAccount(builtIn);
    vkui::ModalRecorder modal;
    modal.AnswerModal(kOkAnswer);
    modal.AnswerModal(LoginAs("admin", "mirkpol"));
    // The forced change is cancelled (no answer: IDCANCEL).
    QVERIFY(!manager.Login(false));
    // Three runs mean banner, login and change: once the change is cancelled the summary no longer
    // opens. The login itself had been accepted, so the manager has to drop the user name again.
    QCOMPARE(modal.Modals().size(), size_t(3));
    QVERIFY(manager.GetCurrentUserName().empty());
    QVERIFY(!manager.IsCurrentUserAdmin());

    // The same for the change of an expired password at a later login.
    manager.FindAccount("admin")->AddLoginAttempt(1);
    modal.Clear();
    modal.AnswerModal(kOkAnswer);
    modal.AnswerModal(LoginAs("admin", "mirkpol"));
    QString reason;
    modal.AnswerModal([&](QDialog& d) {
      reason = Text(dynamic_cast<CChangePasswordDialog&>(d), CChangePasswordDialog::IDC_REASON);
      return IDCANCEL;
    });
    QVERIFY(!manager.Login(false));
    QCOMPARE(reason, QString("Your password has expired. It must be changed to continue."));
    QVERIFY(manager.GetCurrentUserName().empty());

    // A cancelled banner or login ends the sequence at once.
    modal.Clear();
    // Nothing is queued, so the banner counts as cancelled and the login dialog is never reached.
    QVERIFY(!manager.Login(false));
    QCOMPARE(modal.Modals().size(), size_t(1));
  }

  // Each row is one attempt against the four accounts built in loginChecksInOrder. A result of 0
  // means the dialog stays open, and "locked" is the account's state after the attempt. An empty
  // logLine means the log is not checked for that row.
  void loginChecksInOrder_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("logLine");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<bool>("mustChange");
    QTest::addColumn<bool>("expired");
    const QString wrong = "The username or password is not correct.";
    QTest::newRow("blank name") << ""
                                << "pw" << 0 << "The username is blank."
                                << "" << false << false << false;
    QTest::newRow("blank password") << "seen"
                                    << "" << 0 << "The password is blank."
                                    << "" << false << false << false;
    // Account names are case-sensitive. The user sees the same text as for a wrong password, and
    // only the log says that the account does not exist.
    QTest::newRow("other letter case") << "SEEN"
                                       << "pw" << 0 << wrong << "SEEN log-in failed, user does not exist." << false
                                       << false << false;
    // The password is right, so the lock alone is what refuses this login.
    QTest::newRow("locked") << "locked"
                            << "pw" << 0 << "The account is locked.  Contact the administrator."
                            << "locked log-in failed, the account was locked" << true << false << false;
    QTest::newRow("first login") << "fresh"
                                 << "pw" << IDOK << ""
                                 << "fresh log-in success" << false << true << false;
    // No settings exist, so a user with an earlier login is locked at the next one even though the
    // clock has not moved. The administrator "boss" has the same history and gets in, but with an
    // expired password.
    QTest::newRow("logged in before")
        << "seen"
        << "pw" << 0
        << "The account has been locked because of the time since the last login. Contact the administrator."
        << "" << true << false << false;
    // A single wrong password is enough to lock a user here, while the same mistake by "boss"
    // below leaves that account unlocked. The box text names the lock, but the log names the wrong
    // password.
    QTest::newRow("first wrong password")
        << "fresh"
        << "nope" << 0
        << "The account has been locked because of too many failed login attempts.  Contact the administrator."
        << "fresh log-in failed, user name or password is not correct" << true << false << false;
    QTest::newRow("administrator later") << "boss"
                                         << "pw" << IDOK << ""
                                         << "boss log-in success" << false << false << true;
    QTest::newRow("administrator wrong password")
        << "boss"
        << "nope" << 0 << wrong << "boss log-in failed, user name or password is not correct" << false << false
        << false;
  }

  void loginChecksInOrder() {
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(int, result);
    QFETCH(QString, status);
    QFETCH(QString, logLine);
    QFETCH(bool, locked);
    QFETCH(bool, mustChange);
    QFETCH(bool, expired);
    FixedClock clock;
    CUserAccountManager manager;
    manager.AddAccount(NewAccount("fresh", "pw", false));
    CUserAccount seen = NewAccount("seen", "pw", false);
    seen.AddLoginAttempt(1);
    manager.AddAccount(seen);
    CUserAccount boss = NewAccount("boss", "pw", true);
    boss.AddLoginAttempt(1);
    manager.AddAccount(boss);
    CUserAccount lockedOne = NewAccount("locked", "pw", false);
    lockedOne.SetLocked(true);
    manager.AddAccount(lockedOne);
    const std::string target = name.toStdString();
    // Measured on "fresh" in every row, but it matters for the row with its wrong password: that
    // failure is recorded and the length of the list must still not change.
    const size_t failuresBefore = manager.FindAccount("fresh")->Failures().size();

    CLoginDialog login(&manager, false);
    QCOMPARE(login.windowTitle(), QString("Login"));
    Type(login, CLoginDialog::IDC_USER_NAME, name);
    Type(login, CLoginDialog::IDC_PASSWORD, password);
    QCOMPARE(PressOk(login), result);
    QCOMPARE(Text(login, CLoginDialog::IDC_STATUS), status);
    // Checked for successful rows too, where the status is empty: the label is red whether or not
    // it has text.
    QCOMPARE(StatusColour(login, CLoginDialog::IDC_STATUS), QColor(255, 0, 0));
    if (!logLine.isEmpty())
      QVERIFY2(vktest::LogText().find(logLine.toStdString()) != std::string::npos, qPrintable(logLine));
    // The blank name and "SEEN" match no account, so rows using them have no lock state to
    // compare.
    if (CUserAccount* account = manager.FindAccount(target)) QCOMPARE(account->IsLocked(), locked);
    QCOMPARE(login.MustChange(), mustChange);
    QCOMPARE(login.Expired(), expired);
    // The dialog itself sets the manager's current user, and only when OK is accepted. Every
    // refusal leaves it empty.
    QCOMPARE(QString::fromStdString(manager.GetCurrentUserName()), result == IDOK ? name : QString());
    QCOMPARE(manager.FindAccount("fresh")->Failures().size(), failuresBefore);  // lists stay at 10
    if (QTest::currentDataTag() == QByteArray("first wrong password")) SavePng(login, "accounts_login");
  }

  void timedOutLoginAsksBeforeExit() {
    CUserAccountManager manager;
    CLoginDialog login(&manager, true);
    QCOMPARE(Text(login, CLoginDialog::IDC_STATUS), QString("The session has timed out.  Login again to continue."));
    QCOMPARE(Text(login, IDCANCEL), QString("Exit"));
    // The checks below judge by visibility, so the dialog has to be shown before the first Exit.
    login.show();
    vkui::ModalRecorder modal;
    // The first Exit is answered with No and must leave the dialog open; the second is answered
    // with Yes and closes it with IDCANCEL.
    modal.AnswerBoxes({IDNO, IDYES});
    login.FireCommand(IDCANCEL);
    QVERIFY(login.isVisible());
    login.FireCommand(IDCANCEL);
    QVERIFY(!login.isVisible());
    QCOMPARE(login.result(), IDCANCEL);
    QCOMPARE(modal.Boxes().size(), size_t(2));
    QCOMPARE(modal.Boxes()[0].text, QString("Click yes to exit Vorlign.  Click no to return to the login screen."));
    QCOMPARE(modal.Boxes()[0].type, MB_YESNO | MB_ICONWARNING);
  }

  void securitySettingsShowMinusOneAndKeepNothing() {
    CDlgTimeoutSetting settings;
    QCOMPARE(settings.windowTitle(), QString("Security Settings"));
    // With no settings written, every one of these number fields shows -1.
    for (int id : {1220, 1221, 1222, 1223, 1225, 1232, 1227}) QCOMPARE(Text(settings, id), QString("-1"));
    QCOMPARE(Text(settings, CDlgTimeoutSetting::IDC_WARNING), QString());
    SavePng(settings, "accounts_security_settings");
    vkui::ModalRecorder modal;
    Type(settings, 1223, "30");
    // OK accepts the typed 30, yet the workspace still reports -1 afterwards: the dialog closes
    // without passing the value on.
    QCOMPARE(PressOk(settings), IDOK);
    QVERIFY(modal.Boxes().empty());
    QCOMPARE(CVkWorkSpace::GetInstance()->GetPasswordExpiryDays(), -1);

    CDlgTimeoutSetting again;
    // Two fields hold text that is not a number, but only one box appears, and OK still closes the
    // dialog.
    Type(again, 1221, "three");
    Type(again, 1225, "x");
    QCOMPARE(PressOk(again), IDOK);
    QCOMPARE(modal.Boxes().size(), size_t(1));
    QCOMPARE(modal.Boxes()[0].text, QString("Please enter an integer."));
  }

  void administratorCommandsRefuseOthers() {
    FixedClock clock;
    CUserAccountManager manager;
    manager.AddAccount(NewAccount("anna", "pw", false));
    manager.AddAccount(NewAccount("root", "pw", true));
    manager.SetCurrentUserName("anna");
    vkui::ModalRecorder modal;
    QVERIFY(!manager.CreateAccount());
    QVERIFY(!manager.DeleteAccount());
    QVERIFY(!manager.UnlockAccount());
    QVERIFY(!manager.SecuritySettings());
    QVERIFY(modal.Modals().empty());
    const QStringList expected = {
        "Only administrator can create new account.", "Only the administrator can delete an account.",
        "Only administrator can unlock an account.", "Only administrator can set the timeout parameters."};
    // The count is compared before the loop, and QCOMPARE leaves the test on failure, so the
    // indexing below stays within the list.
    QCOMPARE(modal.Boxes().size(), size_t(4));
    for (int i = 0; i < 4; ++i) {
      QCOMPARE(modal.Boxes()[i].text, expected[i]);
      QCOMPARE(modal.Boxes()[i].caption, QString("Vorlign"));
      QCOMPARE(modal.Boxes()[i].type, MB_OK);
    }
    manager.SetCurrentUserName("root");
    modal.Clear();
    // The results are ignored: every dialog is cancelled for lack of an answer. What counts is
    // that the administrator gets each dialog, in this order, and no box.
    manager.CreateAccount();
    manager.DeleteAccount();
    manager.UnlockAccount();
    manager.SecuritySettings();
    QVERIFY(modal.Boxes().empty());
    QCOMPARE(modal.Modals().size(), size_t(4));
    QCOMPARE(modal.Modals()[0].className, QString("CCreateAccountDialog"));
    QCOMPARE(modal.Modals()[1].className, QString("CDeleteAccountDialog"));
    QCOMPARE(modal.Modals()[2].className, QString("CUnlockAccountDialog"));
    QCOMPARE(modal.Modals()[3].className, QString("CDlgTimeoutSetting"));
  }

  void changePasswordComboFollowsTheUser() {
    FixedClock clock;
    CUserAccountManager manager;
    manager.AddAccount(NewAccount("zed", "pw", false));
    manager.AddAccount(NewAccount("anna", "pw", false));
    manager.AddAccount(NewAccount("Root", "pw", true));
    manager.SetCurrentUserName("anna");
    CChangePasswordDialog own("anna", &manager, 0);
    QCOMPARE(own.windowTitle(), QString("Change password"));
    // Added as zed, anna, Root but listed alphabetically without regard to case. A plain byte
    // order would put "Root" first, because capital letters sort before small ones.
    QCOMPARE(ComboItems(own), (QStringList{"anna", "Root", "zed"}));
    QCOMPARE(own.findControl<QComboBox>(1212)->currentText(), QString("anna"));
    QVERIFY(!own.findControl(1212)->isEnabled());

    manager.SetCurrentUserName("Root");
    CChangePasswordDialog admin("Root", &manager, 0);
    QVERIFY(admin.findControl(1212)->isEnabled());
    // Same administrator, but with 1 instead of 0 as the last argument: the user list is then
    // disabled, so a forced change can only be for the logged-in user.
    CChangePasswordDialog forced("Root", &manager, 1);
    QVERIFY(!forced.findControl(1212)->isEnabled());
  }

  void administratorChangesAnotherUsersPassword() {
    FixedClock clock;
    CUserAccountManager manager;
    manager.SetFilePath(AccountsPath());
    manager.AddAccount(NewAccount("anna", "Old-pass1", false));
    manager.AddAccount(NewAccount("root", "pw", true));
    manager.SetCurrentUserName("root");
    CChangePasswordDialog change("root", &manager, 0);
    auto* combo = change.findControl<QComboBox>(1212);
    // Typed for the first user only to show that choosing another one clears the field.
    Type(change, CChangePasswordDialog::IDC_NEW, "typed before");
    combo->setCurrentIndex(combo->findText("anna"));
    QCOMPARE(QString::fromStdString(change.GetSelectedUser()), QString("anna"));
    QCOMPARE(Text(change, CChangePasswordDialog::IDC_NEW), QString());
    // An administrator changing someone else's password need not know the current one, so leaving
    // the field empty still verifies the dialog.
    change.OnKillFocusCurrent();  // left empty
    QVERIFY(change.IsVerified());
    Type(change, CChangePasswordDialog::IDC_NEW, "Old-pass2");  // differs by 1 only: allowed here
    Type(change, CChangePasswordDialog::IDC_RETYPE, "Old-pass2");
    change.OnKillFocusNew();
    QCOMPARE(Text(change, CChangePasswordDialog::IDC_STATUS), QString("Passwords match"));
    QCOMPARE(StatusColour(change, CChangePasswordDialog::IDC_STATUS), QColor(0, 0, 255));
    SavePng(change, "accounts_change_password");
    QCOMPARE(PressOk(change), IDOK);
    QVERIFY(manager.FindAccount("anna")->CheckPassword("Old-pass2"));
    // The dialog was opened for "root", so this makes sure the change went to the selected user
    // and not to the one logged in.
    QVERIFY(manager.FindAccount("root")->CheckPassword("pw"));
  }

  void changePasswordRefusals() {
    FixedClock clock;
    CUserAccountManager manager;
    manager.SetFilePath(AccountsPath());
    manager.AddAccount(NewAccount("anna", "abcdef", false));
    manager.SetCurrentUserName("anna");

    // Not verified: nothing but the focus.
    CChangePasswordDialog unverified("anna", &manager, 1);
    // OK without a verified current password gives no message at all: the dialog stays open and
    // the status stays empty.
    QCOMPARE(PressOk(unverified), 0);
    QCOMPARE(Text(unverified, CChangePasswordDialog::IDC_STATUS), QString());

    // A wrong current password.
    CChangePasswordDialog wrong("anna", &manager, 1);
    Type(wrong, CChangePasswordDialog::IDC_CURRENT, "abcdeX");
    // A failed check leaves the dialog unverified and also empties the field, so the password has
    // to be typed again from the start.
    wrong.OnKillFocusCurrent();
    QVERIFY(!wrong.IsVerified());
    QCOMPARE(Text(wrong, CChangePasswordDialog::IDC_STATUS),
             QString("The original password is not correct. Please input again."));
    QCOMPARE(Text(wrong, CChangePasswordDialog::IDC_CURRENT), QString());

    // The same password: refused by the history while it still holds it.
    vkui::ModalRecorder modal;
    // ChangeOwn presses OK, the dialog refuses and the answer becomes 0, so ChangePasswordForced
    // reports failure.
    modal.AnswerModal(ChangeOwn("abcdef", "abcdef"));
    QVERIFY(!manager.ChangePasswordForced(1));
    CChangePasswordDialog same("anna", &manager, 1);
    Type(same, CChangePasswordDialog::IDC_CURRENT, "abcdef");
    same.OnKillFocusCurrent();
    Type(same, CChangePasswordDialog::IDC_NEW, "abcdef");
    Type(same, CChangePasswordDialog::IDC_RETYPE, "abcdeg");
    same.OnKillFocusNew();
    QCOMPARE(Text(same, CChangePasswordDialog::IDC_STATUS), QString("Passwords don't match"));
    QCOMPARE(StatusColour(same, CChangePasswordDialog::IDC_STATUS), QColor(255, 0, 0));
    // OK compares the two fields again by itself. After the retype is corrected below, no focus
    // change is called, and the next refusal is already about the password, not the mismatch.
    QCOMPARE(PressOk(same), 0);
    Type(same, CChangePasswordDialog::IDC_RETYPE, "abcdef");
    QCOMPARE(PressOk(same), 0);
    QCOMPARE(Text(same, CChangePasswordDialog::IDC_STATUS),
             QString("The password is not valid.  The new password must not be the same as any of the last 10 "
                     "passwords used."));

    // Six characters plus four pass (difference 4).
    Type(same, CChangePasswordDialog::IDC_NEW, "abcdef1234");
    Type(same, CChangePasswordDialog::IDC_RETYPE, "abcdef1234");
    // The same dialog accepts after two refusals: the current password stays verified and need not
    // be entered again.
    QCOMPARE(PressOk(same), IDOK);
    CUserAccount& anna = *manager.FindAccount("anna");
    QVERIFY(anna.CheckPassword("abcdef1234"));

    // Later the same password is no longer in the history: the difference
    // rule refuses it; so does a change of three characters.
    for (const char* next : {"abcdef1234", "abcdef1xyz", "abcdef123"}) {
      CChangePasswordDialog again("anna", &manager, 2);
      Type(again, CChangePasswordDialog::IDC_CURRENT, "abcdef1234");
      again.OnKillFocusCurrent();
      Type(again, CChangePasswordDialog::IDC_NEW, next);
      Type(again, CChangePasswordDialog::IDC_RETYPE, next);
      QCOMPARE(PressOk(again), 0);
      QCOMPARE(Text(again, CChangePasswordDialog::IDC_STATUS),
               QString("The password is not valid.  The new password must differ from the current password by at "
                       "least 4 characters."));
    }

    // The length rule's text comes from the password checks.
    CChangePasswordDialog tooLong("anna", &manager, 2);
    Type(tooLong, CChangePasswordDialog::IDC_CURRENT, "abcdef1234");
    tooLong.OnKillFocusCurrent();
    // One character over the limit of 120. It differs from the current password in far more than 4
    // places, so the length rule alone can refuse it.
    Type(tooLong, CChangePasswordDialog::IDC_NEW, QString(121, 'q'));
    Type(tooLong, CChangePasswordDialog::IDC_RETYPE, QString(121, 'q'));
    QCOMPARE(PressOk(tooLong), 0);
    QCOMPARE(Text(tooLong, CChangePasswordDialog::IDC_STATUS),
             QString("The password is not valid. The password must be no more than 120 characters."));
  }

  void createAccount() {
    FixedClock clock;
    CUserAccountManager manager;
    manager.SetFilePath(AccountsPath());
    manager.AddAccount(NewAccount("root", "pw", true));
    manager.AddAccount(NewAccount("anna", "pw", false));

    manager.SetCurrentUserName("anna");
    CCreateAccountDialog notAdmin(&manager);
    Type(notAdmin, CCreateAccountDialog::IDC_USER_NAME, "bob");
    Type(notAdmin, CCreateAccountDialog::IDC_PASSWORD, "x");
    Type(notAdmin, CCreateAccountDialog::IDC_RETYPE, "x");
    vkui::ModalRecorder modal;
    // For a user who is not an administrator, OK is ignored without a box, although the three
    // fields are filled in correctly.
    QCOMPARE(PressOk(notAdmin), 0);
    QVERIFY(modal.Boxes().empty());
    QVERIFY(!manager.AccountExists("bob"));

    manager.SetCurrentUserName("root");
    struct Refusal {
      const char* name;
      const char* password;
      const char* retype;
      const char* text;
    };
    // The two rows with one blank password also have passwords that do not match, so they show
    // that the blank checks come before the match check.
    const Refusal refusals[] = {
        {"", "a", "a", "The username is blank."},
        {"bob", "", "a", "The password is blank."},
        {"bob", "a", "", "The confirmation password is blank."},
        {"bob", "a", "b", "The password and confirmation passwords do not match."},
        {"anna", "a", "a", "The username already exists."},
    };
    for (const Refusal& r : refusals) {
      // Cleared for each row so that the count of one box refers to this row alone.
      modal.Clear();
      CCreateAccountDialog create(&manager);
      Type(create, CCreateAccountDialog::IDC_USER_NAME, r.name);
      Type(create, CCreateAccountDialog::IDC_PASSWORD, r.password);
      Type(create, CCreateAccountDialog::IDC_RETYPE, r.retype);
      QCOMPARE(PressOk(create), 0);
      QCOMPARE(modal.Boxes().size(), size_t(1));
      QCOMPARE(modal.Boxes()[0].text, QString(r.text));
      QCOMPARE(modal.Boxes()[0].type, MB_OK | MB_ICONINFORMATION);
    }

    modal.Clear();
    CCreateAccountDialog create(&manager);
    QCOMPARE(create.windowTitle(), QString("Create Account"));
    // The comma and the quotes have a meaning in a CSV file, so this name comes back whole only if
    // saving and loading quote it correctly.
    Type(create, CCreateAccountDialog::IDC_USER_NAME, "Smith, \"Bob\"");
    Type(create, CCreateAccountDialog::IDC_PASSWORD, "Start-1");
    Type(create, CCreateAccountDialog::IDC_RETYPE, "Start-2");
    create.OnKillFocusPassword();
    QCOMPARE(Text(create, CCreateAccountDialog::IDC_STATUS), QString("Passwords don't match"));
    QCOMPARE(StatusColour(create, CCreateAccountDialog::IDC_STATUS), QColor(255, 0, 0));
    // Going back into the password field clears the old verdict, so no outdated message stays
    // while the user types.
    create.OnSetFocusPassword();
    QCOMPARE(Text(create, CCreateAccountDialog::IDC_STATUS), QString());
    Type(create, CCreateAccountDialog::IDC_RETYPE, "Start-1");
    create.OnKillFocusPassword();
    QCOMPARE(Text(create, CCreateAccountDialog::IDC_STATUS), QString("Passwords match"));
    QCOMPARE(StatusColour(create, CCreateAccountDialog::IDC_STATUS), QColor(0, 0, 255));
    create.findControl<QCheckBox>(CCreateAccountDialog::IDC_ADMIN)->setChecked(true);
    SavePng(create, "accounts_create_account");
    QCOMPARE(PressOk(create), IDOK);
    QVERIFY(modal.Boxes().empty());
    const CUserAccount* bob = manager.FindAccount("Smith, \"Bob\"");
    QVERIFY(bob);
    QVERIFY(bob->IsAdmin());
    QVERIFY(bob->HasNeverLoggedIn());
    QVERIFY(bob->CheckPassword("Start-1"));
    // A separate list reads the file, which proves that OK saved the accounts and did not just add
    // one in memory: root, anna and the new one make 3.
    CUserAccountList saved;
    QVERIFY(saved.Load(AccountsPath()));
    QCOMPARE(saved.Accounts().size(), size_t(3));
    QVERIFY(saved.Exists("Smith, \"Bob\""));
  }

  // A name with a line break or another control character, typed or
  // pasted, is refused in a box and by the manager itself: nothing is added
  // and the file stays as it was; accounts of that kind already in the file
  // still load, and the ones after them.
  void createAccountRefusesControlCharactersInTheName_data() {
    // The last three values show how far the rule goes. U+2028 and U+0085 are E2 80 A8 and C2 85
    // in UTF-8, so a check for bytes below 0x20 would let them through.
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("paste");
    QTest::newRow("line feed, pasted") << "eve\nmallory" << true;
    QTest::newRow("carriage return and line feed, pasted") << "eve\r\nmallory" << true;
    QTest::newRow("line separator, pasted") << QString("eve") + QChar(0x2028) + "mallory" << true;
    QTest::newRow("tab, typed") << "eve\tmallory" << false;
    QTest::newRow("escape, typed") << "eve\x1b" << false;
    QTest::newRow("next line U+0085, typed") << QString("eve") + QChar(0x85) << false;
  }
  void createAccountRefusesControlCharactersInTheName() {
    QFETCH(QString, name);
    QFETCH(bool, paste);
    FixedClock clock;
    CUserAccountManager manager;
    manager.SetFilePath(AccountsPath());
    manager.AddAccount(NewAccount("root", "pw", true));
    // Writes the file once before the attempt, so that the comparison with "before" has real
    // content to protect.
    QVERIFY(manager.SaveAccounts());
    const std::string before = ReadAll(AccountsPath());
    manager.SetCurrentUserName("root");

    vkui::ModalRecorder modal;
    CCreateAccountDialog create(&manager);
    auto* edit = create.findControl<QLineEdit>(CCreateAccountDialog::IDC_USER_NAME);
    if (paste) {
      // Goes through the clipboard because a line edit may treat pasted text differently from text
      // set by the program.
      QApplication::clipboard()->setText(name);
      edit->paste();
    } else {
      Type(create, CCreateAccountDialog::IDC_USER_NAME, name);
    }
    // Checks what the field really holds. If the edit had turned the name into an allowed one, the
    // refusal expected below would have no cause.
    QVERIFY2(!IsAccountNameAllowed(edit->text().toStdString()), qPrintable(edit->text()));
    Type(create, CCreateAccountDialog::IDC_PASSWORD, "Start-1");
    Type(create, CCreateAccountDialog::IDC_RETYPE, "Start-1");
    QCOMPARE(PressOk(create), 0);
    QCOMPARE(modal.Boxes().size(), size_t(1));
    QCOMPARE(modal.Boxes()[0].text,
             QString("The username must not contain a line break or another control character."));
    QCOMPARE(modal.Boxes()[0].type, MB_OK | MB_ICONINFORMATION);
    std::vector<std::string> names;
    manager.GetUserNames(names);
    QCOMPARE(names, std::vector<std::string>{"root"});
    QCOMPARE(ReadAll(AccountsPath()), before);

    // The manager refuses it too, whoever calls it.
    std::string refusal;
    QVERIFY(!manager.AddAccount(NewAccount(name.toStdString(), "pw", false), &refusal));
    QCOMPARE(refusal, std::string("The username must not contain a line break or another control character."));
    // The manager still takes a good name after a refusal, so the refused account leaves nothing
    // behind that blocks the next one.
    QVERIFY(manager.AddAccount(NewAccount("anna", "pw", false), &refusal));
    QVERIFY(manager.SaveAccounts());
    // A second manager loads the file from the start, so the names come from the disk. They are in
    // the order they were added, unlike the sorted lists in the dialogs.
    CUserAccountManager reread;
    reread.SetFilePath(AccountsPath());
    QVERIFY(reread.LoadAccounts());
    names.clear();
    reread.GetUserNames(names);
    QCOMPARE(names, (std::vector<std::string>{"root", "anna"}));
  }

  void deleteListLeavesTheLoggedInAdministratorOut() {
    FixedClock clock;
    CUserAccountManager manager;
    manager.SetFilePath(AccountsPath());
    manager.AddAccount(NewAccount("root", "pw", true));
    manager.AddAccount(NewAccount("zed", "pw", false));
    manager.AddAccount(NewAccount("anna", "pw", false));
    manager.SetCurrentUserName("root");
    CDeleteAccountDialog remove(&manager);
    QCOMPARE(remove.windowTitle(), QString("Delete Account"));
    QCOMPARE(ComboItems(remove), (QStringList{"anna", "zed"}));
    // The first entry is already chosen when the dialog opens, so OK deletes "anna" without any
    // selection by the test.
    QCOMPARE(remove.findControl<QComboBox>(1212)->currentText(), QString("anna"));
    SavePng(remove, "accounts_delete_account");
    QCOMPARE(PressOk(remove), IDOK);
    QVERIFY(!manager.AccountExists("anna"));
    CUserAccountList saved;
    QVERIFY(saved.Load(AccountsPath()));
    // Read back from the file: root and zed remain, so deleting also saves.
    QCOMPARE(saved.Accounts().size(), size_t(2));
  }

  void unlockListHoldsOnlyLockedAccounts() {
    FixedClock clock;
    CUserAccountManager manager;
    manager.SetFilePath(AccountsPath());
    manager.AddAccount(NewAccount("root", "pw", true));
    manager.AddAccount(NewAccount("anna", "pw", false));
    manager.SetCurrentUserName("root");
    vkui::ModalRecorder modal;
    {
      CUnlockAccountDialog none(&manager);
      QVERIFY(ComboItems(none).isEmpty());
      // With an empty list OK has no account to unlock: the dialog stays open, shows no box and
      // writes no file. The missing file can be checked because init() removed any earlier one.
      QCOMPARE(PressOk(none), 0);
      QVERIFY(modal.Boxes().empty());
      QVERIFY(!std::filesystem::exists(AccountsPath()));
    }
    // Has to come before the dialog is built: the list is already filled when it is read below,
    // before the dialog is ever shown.
    manager.LockAccount("anna");
    CUnlockAccountDialog unlock(&manager);
    QCOMPARE(unlock.windowTitle(), QString("Unlock Account"));
    QCOMPARE(ComboItems(unlock), QStringList{"anna"});
    SavePng(unlock, "accounts_unlock_account");
    QCOMPARE(PressOk(unlock), IDOK);
    QVERIFY(!manager.FindAccount("anna")->IsLocked());
    QVERIFY(std::filesystem::exists(AccountsPath()));
  }

  void aSaveThatFailsShowsOneBoxAndKeepsTheDialogOpen() {
    FixedClock clock;
    CUserAccountManager manager;
    manager.SetFilePath(AccountsPath());
    manager.AddAccount(NewAccount("root", "pw", true));
    manager.AddAccount(NewAccount("anna", "pw", false));
    QVERIFY(manager.SaveAccounts());
    const std::string before = ReadAll(AccountsPath());
    manager.SetCurrentUserName("root");
    // The lock is set after the file was saved and is not written to it: the file is compared with
    // "before" at the end and must still be the same.
    manager.LockAccount("anna");

    // The file's folder is gone: the save cannot write.
    const std::filesystem::path missing = AccountsPath().parent_path() / "missing" / "accounts.csv";
    // Only the path changes; the accounts in memory stay. The folder does not exist, so the file
    // cannot be created, and the first file is out of reach of the failed save.
    manager.SetFilePath(missing);
    vkui::ModalRecorder modal;
    CUnlockAccountDialog unlock(&manager);
    QCOMPARE(PressOk(unlock), 0);
    QCOMPARE(modal.Boxes().size(), size_t(1));
    // The second half is the system's own text for a missing path, so the box gives the real cause
    // along with the full file name.
    QCOMPARE(modal.Boxes()[0].text, QString("The accounts file \"%1\" could not be saved: No such file or directory.")
                                        .arg(QString::fromStdString(missing.string())));
    QVERIFY(unlock.isVisible());
    QVERIFY(!manager.FindAccount("anna")->IsLocked());  // the change in memory stays
    QCOMPARE(ReadAll(AccountsPath()), before);
    QVERIFY(!std::filesystem::exists(missing));
  }
};

namespace {

// Prepares a private environment and then runs the tests. The folders and variables have to be in
// place before QApplication and the first use of the settings, or the tests could read and write
// the user's own files. The folder is static, so it lasts until the process ends and outlives the
// application and the test object.
int RunAccountDialogs(int argc, char** argv) {
  static QTemporaryDir root(QDir::tempPath() + "/vorlign-accounts-XXXXXX");
  for (const char* sub : {"/data", "/config", "/run"}) QDir().mkpath(root.path() + sub);
  // The XDG runtime folder must belong to the user and be closed to everyone else. Qt checks this
  // and complains about wider permissions.
  QFile::setPermissions(root.path() + "/run", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  qputenv("XDG_DATA_HOME", (root.path() + "/data").toUtf8());
  qputenv("XDG_CONFIG_HOME", (root.path() + "/config").toUtf8());
  qputenv("XDG_RUNTIME_DIR", (root.path() + "/run").toUtf8());
  // The dialogs show local times, and the tests compare them as fixed texts such as 12:00. Setting
  // UTC and calling tzset makes them the same on every machine.
  qputenv("TZ", "UTC");
  ::tzset();
  // Created here, not by QTEST_MAIN, because the variables above must be set first. It has to
  // exist before the test object, whose tests create widgets.
  QApplication app(argc, argv);
  TestAccountDialogs tc;
  return QTest::qExec(&tc, argc, argv);
}

}  // namespace

VK_QTEST_REGISTER(RunAccountDialogs)

#include "test_account_dialogs.moc"
#undef ASSERT_SETTING
