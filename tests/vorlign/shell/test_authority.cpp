// Password mode: the users' stored texts, the hash forms and the workspace
// exchange.
#include <QApplication>
#include <QtTest>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "ScriptedUiServices.h"
#include "ShellTestSupport.h"
#include "Unprivileged.h"
#include "platform/Settings.h"
#include "vorlign/core/VkAuthorityInterface.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/shell/VkAuthority.h"

namespace {

// A workspace of the child's own folders (the program has only the singleton).
class ChildWorkSpace : public CVkWorkSpace {
 public:
  // A public constructor lets a test build workspaces as plain local objects beside the singleton,
  // so that each one can stand for a separate start of the program.
  ChildWorkSpace() = default;
};

// The password mode is stored as the hash of its digit. The hash of "0", in either letter case,
// turns the mode off; an empty or other text leaves it on, as passwordModeTexts checks.
const char* kMd5Zero = "cfcd208495d565ef66e7dff9f98764da";
const char* kMd5One = "c4ca4238a0b923820dcc509a6f75849b";
// The built-in default passwords of Engineering and Factory in the old, unsalted form. Given as
// stored texts, they make both users usable, which keeps the password mode a test asks for.
const char* kMd5Eng = "2d52c22124aa5b0ac12f7db8a127e6dd";
const char* kMd5Fac = "a4bac0ea97d08ac04bd4589c9e88e02c";

// The workspace's authority texts for one case.
void SetTexts(const std::string& mode, const std::string& engineering, const std::string& factory, int timeOut = 0,
              int minutes = 0) {
  // An authority built without an argument takes its texts from this singleton when it is
  // constructed, so SetTexts has to run before the CVkAuthority of the case is declared.
  CVkWorkSpace* ws = CVkWorkSpace::GetInstance();
  ws->SetPasswordMode(mode);
  ws->SetEngineering(engineering);
  ws->SetFactory(factory);
  ws->SetTimeOut(timeOut);
  ws->SetAutoLogout(minutes);
}

}  // namespace

// A case puts texts into the workspace singleton or loads a workspace file, then builds a
// CVkAuthority, which takes over what the workspace holds. WriteINI copies the authority's state
// back to the workspace, and SaveWorkSpace then writes the file, so the two must run in that
// order. A second authority plays the next start. IsValidUser and Login return a level: 1 for
// Engineering, 0 for Factory and 999 for nobody, so 0 is a success here.
class TestAuthority : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this before every data row, not just once for each function. The workspace
  // singleton and the settings file outlive a row: without the reset, the passwords 9999 and 42
  // that a "keys" row puts into the settings would become the defaults of the next row, which
  // expects the built-in ones.
  void init() {
    SetTexts("", "", "");
    QFile::remove(QString::fromStdString(platform::settings::SettingsFile().string()));
  }

  // The old hash reads as many bytes as the text has characters, but from its two-byte form, so
  // just the first half of the text and its length count. The rows pin this down, because stored
  // hashes can be checked only if GetMD5 keeps doing exactly the same.
  void md5Texts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("hash");
    QTest::newRow("digit 0") << "0" << kMd5Zero;
    QTest::newRow("digit 1") << "1" << kMd5One;
    QTest::newRow("Engineering default") << "752" << kMd5Eng;
    QTest::newRow("Factory default") << "5148670" << kMd5Fac;
    QTest::newRow("empty: zero bytes") << ""
                                       << "d41d8cd98f00b204e9800998ecf8427e";
    // Three characters make the six bytes 61 00 62 00 63 00, of which the first three are hashed,
    // so the "c" has no influence.
    QTest::newRow("abc: the bytes 61 00 62") << "abc"
                                             << "70350f6027bce3713f6b76473084309b";
    // Six characters hash the six bytes 31 00 32 00 33 00, which is "123". The next row has the
    // same length and the same first half, hence the same hash.
    QTest::newRow("half-equal 1") << "123456"
                                  << "5fa285e1bebe0a6623e33afc04a1fbd5";
    QTest::newRow("half-equal 2") << "123xyz"
                                  << "5fa285e1bebe0a6623e33afc04a1fbd5";
    QTest::newRow("non-ASCII") << QString::fromUtf8("\xc3\xa9") << "3406877694691ddd1dfb0aca54681407";
  }
  void md5Texts() {
    QFETCH(QString, text);
    QFETCH(QString, hash);
    QCOMPARE(QString::fromStdString(CVkAuthority::GetMD5(text.toStdString())), hash);
  }

  // A level of 999 means that nobody is logged in and a login is needed. With the mode off,
  // Engineering is current at level 1 without any login.
  void passwordModeTexts_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("level");
    QTest::newRow("empty") << "" << 1 << 999;
    QTest::newRow("hash of 1") << kMd5One << 1 << 999;
    QTest::newRow("other text") << "off" << 1 << 999;
    QTest::newRow("hash of 0") << kMd5Zero << 0 << 1;
    QTest::newRow("hash of 0, upper case") << QString(kMd5Zero).toUpper() << 0 << 1;
  }
  void passwordModeTexts() {
    QFETCH(QString, stored);
    QFETCH(int, mode);
    QFETCH(int, level);
    // Both users get usable texts so that the mode depends on the stored mode text alone. With no
    // usable text for either user the authority would start with the mode off whatever that text
    // says.
    SetTexts(stored.toStdString(), kMd5Eng, kMd5Fac);
    CVkAuthority authority;
    QCOMPARE(authority.GetPasswordMode(), mode);
    QCOMPARE(authority.GetCurrentUserLevel(), level);
    CVkUser user;
    authority.GetCurrentUser(user);
    // The level also gives the expected name: Engineering when the mode is off, an empty name when
    // nobody is logged in.
    QCOMPARE(QString::fromStdString(user.GetName()), QString(level == 1 ? "Engineering" : ""));
  }

  // Each row names a stored text, the kind it is classified as, a password that must log in and
  // one that must not. A text that holds no password of its own falls back to the default
  // password.
  void storedTextKinds_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("accepted");  // empty: nobody logs in
    QTest::addColumn<QString>("refused");
    // An empty stored text means the default password, not an empty password, so typing nothing is
    // refused.
    QTest::newRow("empty: the default") << "" << int(CVkAuthority::StoredText::Empty) << "752"
                                        << "";
    QTest::newRow("legacy MD5") << kMd5Eng << int(CVkAuthority::StoredText::Legacy) << "752"
                                << "742";
    // Hex digits match in either case. "7520" is refused although it begins like the password: its
    // fourth character makes the hash cover four bytes, 37 00 35 00, instead of three.
    QTest::newRow("legacy MD5, upper case")
        << QString(kMd5Eng).toUpper() << int(CVkAuthority::StoredText::Legacy) << "752"
        << "7520";
    QTest::newRow("salted") << QString::fromStdString(CVkAuthority::HashPassword("s3cret"))
                            << int(CVkAuthority::StoredText::Salted) << "s3cret"
                            << "752";
    // After the prefix "md5:" comes a salted hash of the old MD5 text, not of the password. A
    // typed password therefore has to go through GetMD5 first and is then checked against the
    // salted hash.
    QTest::newRow("salted old text") << "md5:" + QString::fromStdString(CVkAuthority::HashPassword(kMd5Eng))
                                     << int(CVkAuthority::StoredText::SaltedLegacy) << "752"
                                     << "742";
    // The stored words are not a password themselves: typing them is refused.
    QTest::newRow("other text: the default")
        << "Error acquiring context" << int(CVkAuthority::StoredText::Other) << "752"
        << "Error acquiring context";
    // One digit short of the 32 of an MD5 text. Damaged and Other both lead to the default
    // password, but they differ at the start: a damaged text counts as unusable and can turn the
    // password mode off, while a word counts as usable.
    QTest::newRow("31 hex digits: damaged, the default")
        << QString(kMd5Eng).left(31) << int(CVkAuthority::StoredText::Damaged) << "752"
        << "742";
    // One hash is cut or lengthened for the three rows that follow, so their damage is the only
    // difference from a text that would accept "s3cret".
    const QString salted = QString::fromStdString(CVkAuthority::HashPassword("s3cret"));
    QTest::newRow("salted, cut inside its hash: damaged, the default")
        << salted.left(salted.size() - 3) << int(CVkAuthority::StoredText::Damaged) << "752"
        << "s3cret";
    QTest::newRow("salted, cut inside its parameters: damaged, the default")
        << salted.left(20) << int(CVkAuthority::StoredText::Damaged) << "752"
        << "s3cret";
    // A text that is too long is damaged as well; a valid beginning is not enough.
    QTest::newRow("salted, one character more: damaged, the default")
        << salted + "A" << int(CVkAuthority::StoredText::Damaged) << "752"
        << "s3cret";
    QTest::newRow("salted old text, cut short: damaged, the default")
        << "md5:" + QString::fromStdString(CVkAuthority::HashPassword(kMd5Eng)).left(60)
        << int(CVkAuthority::StoredText::Damaged) << "752"
        << "742";
  }
  void storedTextKinds() {
    QFETCH(QString, stored);
    QFETCH(int, kind);
    QFETCH(QString, accepted);
    QFETCH(QString, refused);
    QCOMPARE(int(CVkAuthority::ClassifyStoredText(stored.toStdString())), kind);
    // The mode is on and Factory is usable, so the mode stays on even in the rows where
    // Engineering's text is empty or damaged, and the login below is a real one.
    SetTexts(kMd5One, stored.toStdString(), kMd5Fac);
    CVkAuthority authority;
    // The refused password is tried before the login, while the user table still holds what the
    // constructor made of the stored text; a login can replace an old text by its salted form.
    QCOMPARE(authority.IsValidUser("Engineering", refused.toStdString()), 999);
    QCOMPARE(authority.Login("Engineering", accepted.toStdString()), 1);
    // The user keeps the hash text, never the password typed; it is salted
    // now (an old text inside its salted hash) and the workspace's text
    // follows for a legacy entry.
    CVkUser user;
    authority.GetCurrentUser(user);
    const int heldKind = int(CVkAuthority::ClassifyStoredText(user.GetPassword()));
    // An old text can only be wrapped, since wrapping keeps the set of passwords it accepts.
    // Empty, other and damaged texts give way to a salted hash of the default password, so for
    // them the held kind is Salted.
    QCOMPARE(heldKind,
             kind == int(CVkAuthority::StoredText::Legacy) || kind == int(CVkAuthority::StoredText::SaltedLegacy)
                 ? int(CVkAuthority::StoredText::SaltedLegacy)
                 : int(CVkAuthority::StoredText::Salted));
    QCOMPARE(user.GetPassword(), authority.GetUserTable()["Engineering"]);
    // The login itself changes the workspace just for a legacy text. For an empty, damaged or
    // other text the workspace still holds the stored text at this point; replacing it, where that
    // happens, is left to WriteINI.
    if (kind == int(CVkAuthority::StoredText::Legacy))
      QCOMPARE(CVkWorkSpace::GetInstance()->GetEngineering(), user.GetPassword());
    else
      QCOMPARE(CVkWorkSpace::GetInstance()->GetEngineering(), stored.toStdString());
    // The password must still be accepted by the text the login has put in place.
    QCOMPARE(authority.IsValidUser("Engineering", accepted.toStdString()), 1);
  }

  // A login never changes which passwords are the user's: with an old text a
  // near-miss of the password is accepted (the old form hashes only its first
  // half and its length), and after any logins, saves and reloads exactly the
  // same passwords work; a salted text accepts only the password.
  void loginNeverChangesThePassword_data() {
    QTest::addColumn<bool>("oldText");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("level");
    QTest::addColumn<QStringList>("accepted");
    QTest::addColumn<QStringList>("refused");
    // "751" and "75x" share the hashed bytes 37 00 35 with the password. "742" gives 37 00 34, and
    // "7520" hashes one byte more, so both are refused.
    const QStringList oldAccepts{"752", "751", "75x"};
    const QStringList oldRefuses{"742", "7520", "", "999"};
    QTest::newRow("old text, exact") << true << "752" << 1 << oldAccepts << oldRefuses;
    QTest::newRow("old text, near-miss") << true << "751" << 1 << oldAccepts << oldRefuses;
    // The wrong password must not cause the old text to be salted; the check of the saved file at
    // the end of the test relies on this level of 999.
    QTest::newRow("old text, wrong") << true << "742" << 999 << oldAccepts << oldRefuses;
    const QStringList saltedRefuses{"751", "75x", "742", "7520", "", "999"};
    QTest::newRow("salted, exact") << false << "752" << 1 << QStringList{"752"} << saltedRefuses;
    QTest::newRow("salted, near-miss") << false << "751" << 999 << QStringList{"752"} << saltedRefuses;
    QTest::newRow("salted, wrong") << false << "742" << 999 << QStringList{"752"} << saltedRefuses;
  }
  void loginNeverChangesThePassword() {
    QFETCH(bool, oldText);
    QFETCH(QString, typed);
    QFETCH(int, level);
    QFETCH(QStringList, accepted);
    QFETCH(QStringList, refused);
    // The salted text is made once and kept, because the end of the test compares the saved file
    // with exactly this text.
    const std::string stored = oldText ? kMd5Eng : CVkAuthority::HashPassword("752");
    shelltest::WriteWorkspace(std::string("<Authority PasswordMode=\"") + kMd5One + "\" Engineering=\"" + stored +
                              "\" Factory=\"" + kMd5Fac + "\"/>");
    CVkWorkSpace* ws = CVkWorkSpace::GetInstance();
    // A failed QVERIFY2 returns from this lambda only: the test is marked as failed, but its loops
    // carry on.
    auto check = [&](CVkAuthority& authority, const char* when) {
      for (const QString& password : accepted)
        QVERIFY2(authority.IsValidUser("Engineering", password.toStdString()) == 1,
                 qPrintable(when + QString(": accepts ") + password));
      for (const QString& password : refused)
        QVERIFY2(authority.IsValidUser("Engineering", password.toStdString()) == 999,
                 qPrintable(when + QString(": refuses ") + password));
    };
    for (int run = 0; run < 2; ++run) {  // the second run reads what the first saved
      QCOMPARE(ws->LoadWorkSpace(), S_OK);
      CVkAuthority authority;
      // The first login may replace an old text by the salted one. The next two then run against
      // the replaced text and must give the same level.
      for (int attempt = 0; attempt < 3; ++attempt) {
        QCOMPARE(authority.Login("Engineering", typed.toStdString()), level);
        authority.Logout();
        check(authority, "after the logins");
      }
      // WriteINI hands the authority's texts to the workspace, and only then can SaveWorkSpace put
      // them into the file.
      authority.WriteINI();
      QCOMPARE(ws->SaveWorkSpace(), S_OK);
      // Built from the workspace in memory as WriteINI left it. The file itself is read back by
      // LoadWorkSpace at the top of the second run.
      CVkAuthority reloaded;
      check(reloaded, "after the save");
    }
    const std::string saved = shelltest::ReadFile(shelltest::WorkspaceFile());
    QVERIFY(saved.find(kMd5Eng) == std::string::npos || level == 999);  // a proven old text is salted
    // After a successful login with an old text just the beginning can be compared, since the
    // salted part is not known beforehand. In the other rows the text must stand in the file
    // unchanged.
    QVERIFY(saved.find("Engineering=\"" + (oldText && level == 1 ? std::string("md5:$argon2id$") : stored)) !=
            std::string::npos);
  }

  // A workspace file that cannot be read locks nobody out: the password mode
  // is off, Engineering is current, and both built-in users have their
  // default passwords (the settings' keys, else the README's), which the save
  // keeps.
  void damagedWorkspaceGivesTheDefaults_data() {
    // With keys, the settings name the default passwords; without, the built-in ones apply. The
    // last two columns are what each user must be able to log in with.
    QTest::addColumn<bool>("keys");
    QTest::addColumn<QString>("engineering");
    QTest::addColumn<QString>("factory");
    QTest::newRow("no keys") << false << "752"
                             << "5148670";
    QTest::newRow("keys of the settings") << true << "9999"
                                          << "42";
  }
  void damagedWorkspaceGivesTheDefaults() {
    QFETCH(bool, keys);
    QFETCH(QString, engineering);
    QFETCH(QString, factory);
    if (keys) {
      platform::settings::SetString("Authority", "EngineeringPassword", "9999");
      platform::settings::SetString("Authority", "FactoryPassword", "42");
    }
    // Truncated inside the Authority element: password mode on, users' texts.
    const std::string whole = std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<workspace>\n") +
                              "<Authority PasswordMode=\"" + kMd5One + "\" Engineering=\"" + kMd5Eng + "\" Factory=\"" +
                              kMd5Fac + "\"/>\n</workspace>\n";
    // The cut leaves an open Authority tag that already says the mode is on, but no users. The
    // mode must come out off all the same, as nothing from a file that fails to parse may be used.
    shelltest::WriteFile(shelltest::WorkspaceFile(), whole.substr(0, whole.find("Engineering")));
    CVkWorkSpace* ws = CVkWorkSpace::GetInstance();
    QCOMPARE(ws->LoadWorkSpace(), E_FAIL);
    QVERIFY(ws->IsWorkSpaceFileDamaged());
    // The load keeps a copy of the damaged file and reports its path. The copy lies outside what
    // init resets, so the test removes it at its end.
    const std::filesystem::path copy = ws->GetDamagedWorkSpaceCopy();
    QVERIFY(!copy.empty());
    {
      CVkAuthority authority;
      QCOMPARE(authority.GetPasswordMode(), 0);
      QCOMPARE(authority.GetCurrentUserLevel(), 1);
      QCOMPARE(authority.IsValidUser("Engineering", engineering.toStdString()), 1);
      // Level 0 is Factory's own level, so this is an accepted password.
      QCOMPARE(authority.IsValidUser("Factory", factory.toStdString()), 0);
      QCOMPARE(authority.IsValidUser("Engineering", "751"), 999);  // salted: no near-miss
      // The save replaces the truncated file by a complete one, with the mode off and a text for
      // both users. The load below must then succeed and clear the damaged flag.
      authority.WriteINI();
      QCOMPARE(ws->SaveWorkSpace(), S_OK);
    }
    QCOMPARE(ws->LoadWorkSpace(), S_OK);
    QVERIFY(!ws->IsWorkSpaceFileDamaged());
    CVkAuthority reloaded;
    QCOMPARE(reloaded.GetPasswordMode(), 0);
    reloaded.SetPasswordMode(1);  // turned on later, the defaults are the passwords
    QCOMPARE(reloaded.Login("Engineering", engineering.toStdString()), 1);
    QCOMPARE(reloaded.Login("Factory", factory.toStdString()), 0);
    std::filesystem::remove(copy);
  }

  // Nobody is locked out by the users' texts: a missing file, or one
  // without a usable text for either user, starts with the password mode off
  // and the default passwords (the settings' keys, else the built-in ones),
  // and says so; a user with a usable text keeps it. The close writes a
  // password for each user, so the next start has the same passwords and
  // says nothing.
  void nobodyIsLockedOutByTheUsersTexts_data() {
    // The file has the password mode on in every row that has an Authority element. A mode of 0
    // therefore comes from the users' texts, not from the stored mode.
    QTest::addColumn<QString>("file");  // "-": no file
    QTest::addColumn<bool>("keys");     // the settings name 9999 and 42
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("engineering");  // accepted at this start and the next
    QTest::addColumn<QString>("factory");
    QTest::addColumn<QString>("notice");  // what the box says after the file's name; empty: no box
    // The two places take the state of Engineering and of Factory, so the box can tell an absent
    // password from a damaged one for each user.
    const QString both =
        " holds no usable password for the users Engineering and Factory (Engineering: %1; Factory: %2).";
    const QString none = "no password";
    const QString damaged = "a damaged password text";
    auto authority = [](const QString& attributes) {
      return "<workspace>\n<Configure WorkMode=\"0\"/>\n<Authority PasswordMode=\"" + QString(kMd5One) + "\"" +
             attributes + "/>\n</workspace>\n";
    };
    const QString salted = QString::fromStdString(CVkAuthority::HashPassword("s3cret"));
    QTest::newRow("missing") << "-" << false << 0 << "752"
                             << "5148670"
                             << " was not found.";
    QTest::newRow("missing, keys") << "-" << true << 0 << "9999"
                                   << "42"
                                   << " was not found.";
    // The mode text is absent too. An absent mode would count as on by itself; the absence of both
    // users' passwords is what turns it off.
    QTest::newRow("no Authority element") << "<workspace>\n<Configure WorkMode=\"0\"/>\n</workspace>\n"
                                          << false << 0 << "752"
                                          << "5148670" << both.arg(none, none);
    QTest::newRow("no users' attributes, keys") << authority("") << true << 0 << "9999"
                                                << "42" << both.arg(none, none);
    QTest::newRow("empty texts") << authority(" Engineering=\"\" Factory=\"\"") << false << 0 << "752"
                                 << "5148670" << both.arg(none, none);
    QTest::newRow("texts cut short") << authority(" Engineering=\"" + QString(kMd5Eng).left(20) + "\" Factory=\"" +
                                                  salted.left(50) + "\"")
                                     << false << 0 << "752"
                                     << "5148670" << both.arg(damaged, damaged);
    // The two users are in different states, which shows that the notice reports each of them
    // separately and in the right order.
    QTest::newRow("one empty, one cut short, keys")
        << authority(" Engineering=\"\" Factory=\"md5:" + salted.left(60) + "\"") << true << 0 << "9999"
        << "42" << both.arg(none, damaged);
    // One usable user is enough to keep the mode on and the box away. The other user, whose text
    // is damaged, still gets the default password.
    QTest::newRow("one cut short, one usable: password mode stays on")
        << authority(" Engineering=\"" + salted.left(60) + "\" Factory=\"" + kMd5Fac + "\"") << false << 1 << "752"
        << "5148670"
        << "";
    // A word counts as a usable text: the mode stays on, there is no notice, and the settings
    // supply the passwords.
    QTest::newRow("words in place of passwords: the settings' ones, mode on")
        << authority(" Engineering=\"default\" Factory=\"default\"") << true << 1 << "9999"
        << "42"
        << "";
  }
  void nobodyIsLockedOutByTheUsersTexts() {
    QFETCH(QString, file);
    QFETCH(bool, keys);
    QFETCH(int, mode);
    QFETCH(QString, engineering);
    QFETCH(QString, factory);
    QFETCH(QString, notice);
    if (keys) {
      platform::settings::SetString("Authority", "EngineeringPassword", "9999");
      platform::settings::SetString("Authority", "FactoryPassword", "42");
    }
    CVkWorkSpace* ws = CVkWorkSpace::GetInstance();
    const std::string path = shelltest::WorkspaceFile().string();
    if (file == "-") {
      std::filesystem::remove(shelltest::WorkspaceFile());
    } else {
      shelltest::WriteFile(shelltest::WorkspaceFile(), file.toStdString());
    }
    // A missing file fails to load just as a damaged one does; the damaged flag checked next tells
    // the two apart.
    QCOMPARE(ws->LoadWorkSpace(), file == "-" ? E_FAIL : S_OK);
    QVERIFY(!ws->IsWorkSpaceFileDamaged());
    // The notice is worked out from the workspace as loaded, so it has to be asked for before
    // WriteINI fills in the passwords. After that save it is empty, as the next start below
    // checks.
    QCOMPARE(QString::fromStdString(CVkAuthority::UnusableUsersNotice(*ws)),
             notice.isEmpty() ? QString()
                              : "The workspace file " + QString::fromStdString(path) + notice +
                                    "\nVorlign starts with the password mode off, and the users Engineering and "
                                    "Factory have their default passwords.");
    {
      CVkAuthority authority;
      QCOMPARE(authority.GetPasswordMode(), mode);
      // With the mode off Engineering is current at once; with the mode on nobody is until a
      // login.
      QCOMPARE(authority.GetCurrentUserLevel(), mode == 0 ? 1 : 999);
      QCOMPARE(authority.IsValidUser("Engineering", engineering.toStdString()), 1);
      QCOMPARE(authority.IsValidUser("Factory", factory.toStdString()), 0);
      // A user without a stored password must not be open to an empty one.
      QCOMPARE(authority.IsValidUser("Engineering", ""), 999);
      authority.WriteINI();
      QCOMPARE(ws->SaveWorkSpace(), S_OK);
    }
    // The file is parsed here directly, so the check does not depend on how the workspace reads
    // its own output.
    pugi::xml_document saved;
    QVERIFY(saved.load_file(path.c_str()));
    const pugi::xml_node users = saved.child("workspace").child("Authority");
    QCOMPARE(std::string(users.attribute("PasswordMode").value()), CVkAuthority::GetMD5(std::to_string(mode)));
    for (const char* name : {"Engineering", "Factory"})
      QVERIFY2(CVkAuthority::IsUsableStoredText(users.attribute(name).value()), name);
    // True for the row with words alone. The word itself must survive the save: a hash in its
    // place would fix the password and cut it off from the settings.
    if (file.contains("default")) QCOMPARE(std::string(users.attribute("Engineering").value()), std::string("default"));

    // The next start: the same passwords, nothing to say.
    QCOMPARE(ws->LoadWorkSpace(), S_OK);
    QCOMPARE(CVkAuthority::UnusableUsersNotice(*ws), std::string());
    CVkAuthority next;
    QCOMPARE(next.GetPasswordMode(), mode);
    // The rows that started with the mode off are switched on here, to show that the passwords
    // written at the close are the ones the first start accepted.
    next.SetPasswordMode(1);
    QCOMPARE(next.Login("Engineering", engineering.toStdString()), 1);
    QCOMPARE(next.Login("Factory", factory.toStdString()), 0);
    QCOMPARE(next.Login("Factory", "wrong"), 999);
  }

  // A workspace file without users that Vorlign may read but not write, or
  // not read at all: the run still starts with the defaults, the save that
  // fails leaves the file byte for byte, and the next start is the same.
  // Run as a user who is not root (root writes and reads it all the same).
  void aFileThatCannotBeWrittenOrReadLocksNobodyOut_data() {
    // The first value is octal: 0444 lets everybody read and nobody write, and 0 allows neither.
    QTest::addColumn<int>("permissions");
    QTest::addColumn<bool>("readable");
    QTest::newRow("read-only") << 0444 << true;
    QTest::newRow("unreadable") << 0 << false;
  }
  void aFileThatCannotBeWrittenOrReadLocksNobodyOut() {
    QFETCH(int, permissions);
    QFETCH(bool, readable);
    namespace fs = std::filesystem;
    vktest::TempDir root("vorlign-ro-workspace");
    // The folders below "data" follow the path the workspace builds from XDG_DATA_HOME. The child
    // returns 10 if its own path differs from this one.
    const fs::path folder = root.Path() / "data" / "Kova" / "Vorlign" / "WorkSpace";
    fs::create_directories(folder);
    fs::create_directories(root.Path() / "config");
    // Walks from the WorkSpace folder up to the temporary root and stops at the root's parent. The
    // other user needs to pass through each of these folders, and because they are writable, it is
    // the file's own permissions that make the save fail. "config" is not on this path and is
    // opened separately.
    for (fs::path p = folder; p != root.Path().parent_path(); p = p.parent_path()) fs::permissions(p, fs::perms::all);
    fs::permissions(root.Path() / "config", fs::perms::all);
    const fs::path file = folder / "WorkSpace.xml";
    const std::string bytes = std::string("<workspace>\n<Authority PasswordMode=\"") + kMd5One + "\"/>\n</workspace>\n";
    shelltest::WriteFile(file, bytes);
    fs::permissions(file, static_cast<fs::perms>(permissions));
    std::string why;
    // The body runs as another user and reports through its return value, so each check returns a
    // number of its own and 0 means that all held. An empty result means that it could not be run
    // that way; "why" then gives the reason for the skip.
    const auto failed = vktest::RunUnprivileged(
        [&]() -> int {
          ::setenv("XDG_DATA_HOME", (root.Path() / "data").c_str(), 1);
          ::setenv("XDG_CONFIG_HOME", (root.Path() / "config").c_str(), 1);
          // Declared outside the loop, so the boxes of both starts are collected in one list and
          // can be counted at the end.
          vktest::ScriptedUiServices ui;
          vktest::ScopedUiServices scope(ui);
          // Each pass has a new workspace and a new authority. The second pass shows that the
          // failed save of the first changed nothing for the next start.
          for (int start = 0; start < 2; ++start) {
            ChildWorkSpace ws;
            if (ws.GetWorkSpacePath() != file) return 10;
            ws.LoadWorkSpace();
            // The comparison fails if the two are equal: a readable file must not be flagged as
            // damaged, an unreadable one must be.
            if (ws.IsWorkSpaceFileDamaged() == readable) return 11;
            const std::string notice = readable ? CVkAuthority::UnusableUsersNotice(ws) : std::string();
            // rfind with position 0 can match at the beginning only, so this tests that the notice
            // starts with the text.
            if (readable && notice.rfind("The workspace file " + file.string() +
                                             " holds no usable password for the users Engineering and Factory "
                                             "(Engineering: no password; Factory: no password).\n",
                                         0) != 0)
              return 12;
            // The authority works on this workspace and not on the singleton, which belongs to the
            // test's own folders.
            CVkAuthority authority(&ws);
            if (authority.GetPasswordMode() != 0 || authority.GetCurrentUserLevel() != 1) return 13;
            if (authority.IsValidUser("Engineering", "752") != 1 || authority.IsValidUser("Factory", "5148670") != 0)
              return 14;
            authority.WriteINI();
            if (ws.SaveWorkSpace() != E_FAIL) return 15;
          }
          // Each start: the damaged file's box (unreadable), then the failed save's.
          const std::vector<std::string> texts = ui.BoxTexts();
          // Two starts with one box each for the failed save make 2. The unreadable file adds a
          // box at each load, which makes 4.
          if (texts.size() != (readable ? 2u : 4u)) return 16;
          const std::string saveBox = "The workspace file " + file.string() + " could not be saved (";
          if (texts.back().rfind(saveBox, 0) != 0) return 17;
          if (!readable && texts[0].find("could not be read (Permission denied)") == std::string::npos) return 18;
          return 0;
        },
        why);
    if (!failed) QSKIP(qPrintable("needs a user who is not root: " + QString::fromStdString(why)));
    QCOMPARE(*failed, 0);  // 1x: the start, 15: saved, 16-18: the boxes
    // The row with permissions 0 would otherwise leave the file unreadable for an owner who is not
    // root, and the comparison could not be made.
    fs::permissions(file, fs::perms::owner_read);
    QCOMPARE(shelltest::ReadFile(file), bytes);
    // The folder was writable, so a copy or a temporary file could have been left there; the
    // original must be the only entry.
    std::vector<fs::path> left;
    for (const auto& e : fs::directory_iterator(folder))
      if (e.path() != file) left.push_back(e.path());
    QVERIFY2(left.empty(), "no copy, no temporary file");
  }

  // A word in place of a stored password (README: "default") takes the
  // password the settings name at every start, whatever the auto-logout,
  // until the password is changed during a run, which is kept.
  void aWordInPlaceOfAPasswordTakesTheSettingsAtEveryStart_data() {
    QTest::addColumn<int>("timeOut");
    QTest::addColumn<bool>("changed");
    QTest::newRow("auto logout off") << 0 << false;
    QTest::newRow("auto logout on") << 1 << false;
    QTest::newRow("auto logout off, changed in the run") << 0 << true;
    QTest::newRow("auto logout on, changed in the run") << 1 << true;
  }
  void aWordInPlaceOfAPasswordTakesTheSettingsAtEveryStart() {
    QFETCH(int, timeOut);
    QFETCH(bool, changed);
    platform::settings::SetString("Authority", "EngineeringPassword", "9999");
    shelltest::WriteWorkspace(std::string("<Authority PasswordMode=\"") + kMd5One +
                              "\" Engineering=\"default\" Factory=\"" + kMd5Fac + "\" TimeOut=\"" +
                              std::to_string(timeOut) + "\" AutoLogout=\"5\"/>");
    CVkWorkSpace* ws = CVkWorkSpace::GetInstance();
    // The program's authority reads the time-out with the texts: in password mode.
    SetTexts(kMd5One, kMd5Eng, kMd5Fac);
    // Built while the workspace says that the mode is on, and installed before the load, so the
    // program's authority is in password mode when LoadWorkSpace runs.
    CVkAuthority before;
    SetVkAuthority(&before);
    QCOMPARE(ws->LoadWorkSpace(), S_OK);
    QCOMPARE(ws->GetTimeOut(), timeOut);
    {
      CVkAuthority run;
      SetVkAuthority(&run);
      // Takes the time-out and the minutes that the load has put into the workspace into the
      // authority.
      run.ApplyStoredAutoLogout();
      QCOMPARE(run.m_bAutoLogout, timeOut);
      QCOMPARE(run.Login("Engineering", "9999"), 1);
      if (changed) QCOMPARE(run.ModifyUser("Engineering", "n3w"), S_OK);
      run.WriteINI();
      QCOMPARE(ws->SaveWorkSpace(), S_OK);
      // "run" ends with this block, so the longer-lived authority is installed again before the
      // program's pointer would outlive its object.
      SetVkAuthority(&before);
    }
    const std::string saved = shelltest::ReadFile(shelltest::WorkspaceFile());
    QCOMPARE(saved.find("TimeOut=\"" + std::to_string(timeOut) + "\"") != std::string::npos, true);
    // An unchanged word stays in the file even after a login with the password it stands for; a
    // password changed in the run replaces it.
    QCOMPARE(saved.find("Engineering=\"default\"") != std::string::npos, !changed);
    QCOMPARE(saved.find(std::string("Factory=\"") + kMd5Fac + "\"") != std::string::npos, true);

    // The next start, with another password in the settings.
    platform::settings::SetString("Authority", "EngineeringPassword", "8888");
    QCOMPARE(ws->LoadWorkSpace(), S_OK);
    CVkAuthority next;
    // An unchanged word follows the settings to 8888, and 9999 stops working. After a change the
    // settings no longer matter for this user, and the new password alone works.
    QCOMPARE(next.Login("Engineering", "8888"), changed ? 999 : 1);
    QCOMPARE(next.Login("Engineering", "9999"), 999);
    QCOMPARE(next.Login("Engineering", "n3w"), changed ? 1 : 999);
    QCOMPARE(next.Login("Factory", "5148670"), 0);
    // "before" is a local object and still installed; it has to be taken out before the function
    // ends.
    SetVkAuthority(nullptr);
  }

  void defaultsComeFromTheSettings() {
    platform::settings::SetString("Authority", "EngineeringPassword", "9999");
    platform::settings::SetString("Authority", "FactoryPassword", "42");
    // Read after the two keys are set, so a difference at the end could only come from the
    // authority or the workspace save.
    const std::string before = shelltest::ReadFile(platform::settings::SettingsFile());
    SetTexts(kMd5One, "reset", "reset");
    CVkAuthority authority;
    QCOMPARE(authority.IsValidUser("Engineering", "9999"), 1);
    QCOMPARE(authority.IsValidUser("Engineering", "752"), 999);
    QCOMPARE(authority.IsValidUser("Factory", "42"), 0);
    QCOMPARE(authority.IsValidUser("Factory", "5148670"), 999);
    authority.WriteINI();
    QCOMPARE(CVkWorkSpace::GetInstance()->SaveWorkSpace(), S_OK);
    QCOMPARE(shelltest::ReadFile(platform::settings::SettingsFile()), before);  // never written by the program
  }

  void operationsOfThePart() {
    SetTexts(kMd5One, kMd5Eng, kMd5Fac);
    CVkAuthority authority;
    QCOMPARE(authority.GetPasswordMode(), 1);
    QVERIFY(authority.IsLoggedOut());
    QCOMPARE(authority.IsValidUser("engineering", "752"), 999);  // names are exact keys
    QCOMPARE(authority.IsValidUser("Nobody", "752"), 999);
    QCOMPARE(authority.Login("Engineering", "wrong"), 999);
    QVERIFY(authority.IsLoggedOut());
    QCOMPARE(authority.Login("Factory", "5148670"), 0);
    QCOMPARE(authority.GetCurrentUserLevel(), 0);
    authority.Logout();
    QVERIFY(authority.IsLoggedOut());
    QCOMPARE(authority.ModifyUser("Nobody", "x"), E_FAIL);
    // Checked with count, because looking the name up with [] would add it to the table.
    QVERIFY(authority.GetUserTable().count("Nobody") == 0);
    QCOMPARE(authority.ModifyUser("Engineering", ""), S_OK);  // an empty password is accepted
    // An empty password that was set on purpose works, unlike an empty stored text, which means
    // the default.
    QCOMPARE(authority.IsValidUser("Engineering", ""), 1);
    QCOMPARE(authority.IsValidUser("Engineering", "752"), 999);
    QCOMPARE(int(CVkAuthority::ClassifyStoredText(authority.GetUserTable()["Engineering"])),
             int(CVkAuthority::StoredText::Salted));
    QCOMPARE(authority.AddUser("", "x"), E_FAIL);
    QCOMPARE(authority.AddUser("Extra", ""), E_FAIL);
    // AddUser takes a finished stored text and keeps it as it is, whereas ModifyUser takes the
    // password and salts it.
    QCOMPARE(authority.AddUser("Extra", kMd5Zero), S_OK);
    QCOMPARE(authority.GetUserTable()["Extra"], std::string(kMd5Zero));  // as passed
    QCOMPARE(authority.IsValidUser("Extra", "0"), 999);                  // a valid pair of no level
    QCOMPARE(authority.SetAutoLogoutTime(10), 5);
    QCOMPARE(authority.GetAutoLogoutTime(), 10);
    QVERIFY(authority.IsCommandAllowed());
  }

  void writeIniFollowsTheMode() {
    SetTexts(kMd5Zero, kMd5Eng, kMd5Fac, 1, 9);
    CVkAuthority off;
    QCOMPARE(off.GetPasswordMode(), 0);
    QCOMPARE(off.m_bAutoLogout, 0);  // not read with the mode off
    off.m_bAutoLogout = 1;
    off.WriteINI();
    CVkWorkSpace* ws = CVkWorkSpace::GetInstance();
    QCOMPARE(ws->GetPasswordMode(), std::string(kMd5Zero));
    QCOMPARE(ws->GetTimeOut(), 1);
    QCOMPARE(ws->GetAutoLogout(), 9);

    // The auto-logout values are written in password mode only. There the flag is written each
    // time, but the minutes just while the flag is on: with the flag at 0 the 9 minutes stay, and
    // with the flag at 1 they become 3.
    off.SetPasswordMode(1);
    off.m_bAutoLogout = 0;
    off.WriteINI();
    QCOMPARE(ws->GetPasswordMode(), std::string(kMd5One));
    QCOMPARE(ws->GetTimeOut(), 0);
    QCOMPARE(ws->GetAutoLogout(), 9);  // left
    off.m_bAutoLogout = 1;
    off.SetAutoLogoutTime(3);
    off.WriteINI();
    QCOMPARE(ws->GetTimeOut(), 1);
    QCOMPARE(ws->GetAutoLogout(), 3);
  }

  // A workspace with old MD5 texts: the password works, and after a save the
  // file holds the salted form, which works again after a reload.
  void legacyWorkspaceIsUpgradedOnSave() {
    // The program asks VkAuthority() for its authority, and the factory makes that the
    // CVkAuthority singleton. It must be set before the load, which already needs the authority.
    SetVkAuthorityFactory([] { return static_cast<IVkAuthority*>(CVkAuthority::GetInstance()); });
    shelltest::WriteWorkspace(std::string("<Authority PasswordMode=\"") + kMd5One + "\" Engineering=\"" + kMd5Eng +
                              "\" Factory=\"" + kMd5Fac + "\" TimeOut=\"1\" AutoLogout=\"7\"/>");
    CVkWorkSpace* ws = CVkWorkSpace::GetInstance();
    QCOMPARE(ws->LoadWorkSpace(), S_OK);
    CVkAuthority* authority = CVkAuthority::GetInstance();
    QCOMPARE(VkAuthority(), static_cast<IVkAuthority*>(authority));
    QCOMPARE(authority->m_bAutoLogout, 0);  // built before the workspace read the values
    // A separate step after the load, because this authority was built first and still has the
    // flag at 0.
    authority->ApplyStoredAutoLogout();
    QCOMPARE(authority->m_bAutoLogout, 1);
    QCOMPARE(authority->GetAutoLogoutTime(), 7);

    QCOMPARE(authority->Login("Engineering", "752"), 1);
    authority->WriteINI();
    QCOMPARE(ws->SaveWorkSpace(), S_OK);
    const std::string saved = shelltest::ReadFile(shelltest::WorkspaceFile());
    // The login salted Engineering's text alone. Factory's old text waits for its own first login.
    QVERIFY(saved.find(kMd5Eng) == std::string::npos);
    QVERIFY(saved.find("Engineering=\"md5:$argon2id$") != std::string::npos);
    QVERIFY(saved.find(std::string("Factory=\"") + kMd5Fac) != std::string::npos);  // not logged in yet
    QVERIFY(saved.find("TimeOut=\"1\"") != std::string::npos);
    QVERIFY(saved.find("AutoLogout=\"7\"") != std::string::npos);

    QCOMPARE(ws->LoadWorkSpace(), S_OK);
    // A new object instead of the singleton, so the logins below depend on the texts read back
    // from the file and not on anything the first authority still holds.
    CVkAuthority reloaded;
    QCOMPARE(int(CVkAuthority::ClassifyStoredText(ws->GetEngineering())), int(CVkAuthority::StoredText::SaltedLegacy));
    QCOMPARE(reloaded.Login("Engineering", "752"), 1);
    QCOMPARE(reloaded.Login("Engineering", "753"), 1);  // the old text's near-miss, as before the upgrade
    QCOMPARE(reloaded.Login("Engineering", "742"), 999);
    // The factory is shared by the whole program; left in place, it would also apply to the tests
    // that run afterwards.
    SetVkAuthorityFactory(nullptr);
  }
};

VK_SHELL_TEST_MAIN(TestAuthority)
#include "test_authority.moc"
