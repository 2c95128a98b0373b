// The small-scale controller's display-only pages: which fields each unit
// zone shows, the chassis variant and its pictures, and the identity setters.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>
#include <functional>

#include "TestPictures.h"
#include "corvane/status/DlgSSSCIOBrd.h"
#include "corvane/status/DlgSSSCInfo.h"
#include "QtTestMain.h"
#include "QtWait.h"

using VkControl::CDlgSSSCInfo;
using VkControl::CDlgSSSCIOBrdInfo;
using VkControl::CDlgSSSCStatus;
using VkControl::CDlgSSSCSystemInfo;

namespace test_sssc_info {

// The hosts derive to reach the protected setters.
class StatusHost : public CDlgSSSCStatus {
 public:
  using CDlgSSSCStatus::InitDialogControl;
  using CDlgSSSCStatus::UpdateCtrlData;
  using CDlgSSSCStatus::UpdatePrimaryData;
  using CDlgSSSCStatus::UpdateRedundantData;
};
class IOBrdInfoHost : public CDlgSSSCIOBrdInfo {
 public:
  using CDlgSSSCIOBrdInfo::InitData;
};

// A null control fails all three casts, so an id the page lacks reads as "<missing 1873>", and a
// failed comparison names the id instead of crashing. A control of some other widget kind ends the
// same way.
QString Text(const QWidget& dlg, int id) {
  auto* e = vkui::FindControl(&dlg, id);
  if (auto* edit = qobject_cast<QLineEdit*>(e)) return edit->text();
  if (auto* group = qobject_cast<QGroupBox*>(e)) return group->title();
  if (auto* label = qobject_cast<QLabel*>(e)) return label->text();
  return QStringLiteral("<missing %1>").arg(id);
}
// Most pages here are never shown on screen, and isVisible() stays false for children of an
// unshown window; isHidden() reports the page's own show and hide choices. A missing control
// counts as not shown, so a negated check passes for a wrong id too.
bool Shown(const QWidget& dlg, int id) {
  QWidget* w = vkui::FindControl(&dlg, id);
  return w && !w->isHidden();
}

// Label and edit ids of a zone's rows: eight identity rows, then the three
// extended version rows.
const int kPriRows[11][2] = {{1872, 1873}, {1874, 1875}, {1876, 1877}, {1878, 1879}, {1880, 1881}, {1904, 1902},
                             {1883, 1882}, {1896, 1897}, {2066, 2060}, {2067, 2061}, {2068, 2062}};
// Both tables must keep the same row order, because the tests pick one by zone and index it alike.
// Row 5 is the fan, row 6 the power supply, and the edit in row 7 (1897 or 1898) is filled by the
// version setters, not with the other identity texts.
const int kRedRows[11][2] = {{1884, 1885}, {1886, 1887}, {1888, 1889}, {1890, 1891}, {1892, 1893}, {1908, 1906},
                             {1895, 1894}, {1899, 1898}, {2069, 2063}, {2070, 2064}, {2071, 2065}};

}  // namespace test_sssc_info

using namespace test_sssc_info;

// Every slot builds its own pages, so the slots share no state and can run alone or in another
// order.
class TestSsscInfo : public QObject {
  Q_OBJECT

 private slots:
  // Covers all four combinations: identity rows follow present alone, version rows need present
  // and extended together, and the not-found line is the inverse of present whatever extended
  // says.
  void unitZonesFollowPresentAndExtended() {
    const struct {
      bool present, extended, identityShown, versionsShown, notFoundShown;
    } cases[] = {{true, true, true, true, false},
                 {true, false, true, false, false},
                 {false, true, false, false, true},
                 {false, false, false, false, true}};
    for (bool redundant : {false, true}) {
      const auto& rows = redundant ? kRedRows : kPriRows;
      const int notFound = redundant ? 1871 : 1870;
      for (const auto& c : cases) {
        // A fresh page for each case is what makes the empty expected texts valid. An absent
        // unit's texts are not written, so a page reused after a present case would still read "T"
        // in the first edit.
        CDlgSSSCSystemInfo dlg;
        QVERIFY(!Shown(dlg, notFound));  // hidden in the template
        const QString texts[7] = {"T", "M", "10.0.0.1", "S", "MAC", "PS", "FAN"};
        if (redundant)
          dlg.InitRedundantData(texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], texts[6], c.present,
                                c.extended);
        else
          dlg.InitPrimaryData(texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], texts[6], c.present,
                              c.extended);
        for (int i = 0; i < 11; ++i) {
          // Rows 0 to 7 are identity, 8 to 10 extended versions. For present without extended,
          // primary row 7 (1896, 1897) is shown while row 8 (2066, 2060) is hidden.
          const bool expected = i < 8 ? c.identityShown : c.versionsShown;
          QCOMPARE(Shown(dlg, rows[i][0]), expected);
          QCOMPARE(Shown(dlg, rows[i][1]), expected);
        }
        QCOMPARE(Shown(dlg, notFound), c.notFoundShown);
        // Type, mode, IP, serial, MAC to the first five; power supply and fan
        // to their own edits.
        const QString expect[7] = {c.present ? "T" : "",  c.present ? "M" : "",   c.present ? "10.0.0.1" : "",
                                   c.present ? "S" : "",  c.present ? "MAC" : "", c.present ? "PS" : "",
                                   c.present ? "FAN" : ""};
        // Listed in the setter's argument order, not row order: "PS" is sixth but lands in row 6
        // and "FAN" is seventh but lands in row 5, so the last two indexes are swapped.
        const int edits[7] = {rows[0][1], rows[1][1], rows[2][1], rows[3][1], rows[4][1], rows[6][1], rows[5][1]};
        for (int i = 0; i < 7; ++i) QCOMPARE(Text(dlg, edits[i]), expect[i]);
      }
    }
  }

  void versionsAreWrittenEvenWhenTheirRowsAreHidden() {
    CDlgSSSCSystemInfo dlg;
    // Present but not extended hides the three version rows, yet 2060 to 2062 must still take
    // their texts below.
    dlg.InitPrimaryData("T", "M", "I", "S", "A", "P", "F", true, false);
    dlg.InitPriVersionData("main", "boot", "factory", "red", true);
    QCOMPARE(Text(dlg, 1897), QStringLiteral("main"));
    QCOMPARE(Text(dlg, 2060), QStringLiteral("boot"));
    QCOMPARE(Text(dlg, 2061), QStringLiteral("factory"));
    QCOMPARE(Text(dlg, 2062), QStringLiteral("red"));
    QVERIFY(!Shown(dlg, 2060));
    dlg.InitPriVersionData("x", "x", "x", "x", false);  // absent: nothing changes
    QCOMPARE(Text(dlg, 1897), QStringLiteral("main"));
    // The redundant zone's own setter has not been called on this page, so its version texts must
    // not depend on it.
    dlg.InitRedVersionData("m2", "b2", "f2", "r2", true);
    QCOMPARE(Text(dlg, 1898), QStringLiteral("m2"));
    QCOMPARE(Text(dlg, 2065), QStringLiteral("r2"));
  }

  void anAbsentUnitKeepsItsHiddenTextsUntilPresentAgain() {
    CDlgSSSCSystemInfo dlg;
    dlg.InitRedundantData("old", "M", "I", "S", "A", "P", "F", true, true);
    // With present false the passed text is dropped: 1885 keeps "old" and only visibility changes.
    dlg.InitRedundantData("gone", "", "", "", "", "", "", false, true);
    QCOMPARE(Text(dlg, 1885), QStringLiteral("old"));
    QVERIFY(!Shown(dlg, 1885));
    QVERIFY(Shown(dlg, 1871));
    dlg.InitRedundantData("new", "", "", "", "", "", "", true, true);
    QCOMPARE(Text(dlg, 1885), QStringLiteral("new"));
    QCOMPARE(Text(dlg, 1887), QString());  // empty texts are shown as empty fields
    QVERIFY(Shown(dlg, 1885));
    QVERIFY(!Shown(dlg, 1871));
    // From here on the page is only filled for the saved picture: a complete primary zone beside a
    // redundant one that was not found.
    dlg.InitPrimaryData("P1", "Primary", "10.1.1.1", "0042", "00:11:22:33:44:55", "Good", "Good", true, true);
    dlg.InitPriVersionData("3.1.0", "1.0", "2.0", "1.2", true);
    dlg.InitRedundantData("", "", "", "", "", "", "", false, false);
    vktest::SaveShot(&dlg, QStringLiteral("sssc_system_info"));
  }

  void chassisVariantSwapsPicturesAndKeepsCaptions() {
    StatusHost dlg;
    QVERIFY(Shown(dlg, 2051));  // both before the first call
    QVERIFY(Shown(dlg, 2052));
    auto* standard = vkui::FindControl(&dlg, 2051);
    auto* saltor = vkui::FindControl(&dlg, 2052);
    // The checks above already end the test if either control is missing, so the pointers are not
    // null here. The sizes are read before InitDialogControl, so both pictures must come with the
    // page.
    QCOMPARE(qobject_cast<QLabel*>(standard)->pixmap().size(), QSize(566, 66));
    QCOMPARE(qobject_cast<QLabel*>(saltor)->pixmap().size(), QSize(566, 105));
    QCOMPARE(Text(dlg, 2049), QStringLiteral("LUNET PRIMARY"));
    dlg.InitDialogControl(false);
    QVERIFY(Shown(dlg, 2051));
    QVERIFY(!Shown(dlg, 2052));
    QCOMPARE(Text(dlg, 2050), QStringLiteral("LUNET REDUNDANT"));
    dlg.InitDialogControl(true);
    QVERIFY(!Shown(dlg, 2051));
    QVERIFY(Shown(dlg, 2052));
    QCOMPARE(Text(dlg, 2049), QStringLiteral("SALTOR1500 PRIMARY"));
    QCOMPARE(Text(dlg, 2050), QStringLiteral("SALTOR1500 REDUNDANT"));
    // Going back swaps the pictures but not the captions: true writes the SALTOR1500 texts and
    // false writes none. The order false, true, false shows both halves, since the first false
    // left the LUNET texts alone.
    dlg.InitDialogControl(false);
    QVERIFY(Shown(dlg, 2051));
    QVERIFY(!Shown(dlg, 2052));
    QCOMPARE(Text(dlg, 2049), QStringLiteral("SALTOR1500 PRIMARY"));
    QCOMPARE(Text(dlg, 2050), QStringLiteral("SALTOR1500 REDUNDANT"));
  }

  void chassisGroupAndUnitLines() {
    StatusHost dlg;
    // The first argument goes to the highest id, 1912; the other three fill 1909 to 1911 in order.
    dlg.UpdateCtrlData("SSSC-7", "32x32", "Good", "41");
    QCOMPARE(Text(dlg, 1912), QStringLiteral("SSSC-7"));
    QCOMPARE(Text(dlg, 1909), QStringLiteral("32x32"));
    QCOMPARE(Text(dlg, 1910), QStringLiteral("Good"));
    QCOMPARE(Text(dlg, 1911), QStringLiteral("41"));
    const struct {
      bool redundant;
      int lines[3];
      int notFound;
    } zones[] = {{false, {1898, 1900, 1901}, 1913}, {true, {1903, 1905, 1907}, 1914}};
    for (const auto& z : zones) {
      auto update = [&](const char* a, bool present) {
        if (z.redundant)
          dlg.UpdateRedundantData(a, "two", "", present);
        else
          dlg.UpdatePrimaryData(a, "two", "", present);
      };
      update("one", true);
      for (int id : z.lines) QVERIFY(Shown(dlg, id));
      QVERIFY(!Shown(dlg, z.notFound));
      QCOMPARE(Text(dlg, z.lines[0]), QStringLiteral("one"));
      QCOMPARE(Text(dlg, z.lines[2]), QString());
      // An absent unit hides its lines without rewriting them, so the first still reads "one"
      // rather than "lost".
      update("lost", false);
      for (int id : z.lines) QVERIFY(!Shown(dlg, id));
      QVERIFY(Shown(dlg, z.notFound));
      QCOMPARE(Text(dlg, z.lines[0]), QStringLiteral("one"));
    }
    QCOMPARE(Text(dlg, 1913), QStringLiteral("Primary Controller not found"));
    QCOMPARE(Text(dlg, 1914), QStringLiteral("Redundant Controller not found"));
    // The loop left both units absent; this brings the primary back so the pictures show one zone
    // of each kind.
    dlg.UpdatePrimaryData("Active", "Locked", "OK", true);
    // The standard chassis must come first: once InitDialogControl(true) has run, the captions
    // stay SALTOR1500 and the standard picture would carry the wrong ones.
    for (bool saltor : {false, true}) {
      dlg.InitDialogControl(saltor);
      vktest::SaveShot(&dlg, saltor ? QStringLiteral("sssc_status_saltor1500") : QStringLiteral("sssc_status"));
    }
  }

  void identityPages() {
    CDlgSSSCInfo info;
    info.InitData("SSSC", "A0012");
    info.InitVersionData("1.4");
    QCOMPARE(Text(info, 1806), QStringLiteral("SSSC"));
    QCOMPARE(Text(info, 1808), QStringLiteral("A0012"));
    QCOMPARE(Text(info, 1810), QStringLiteral("1.4"));
    // Empty texts clear the fields they belong to, while the version has its own setter and stays
    // "1.4".
    info.InitData("", "");
    QCOMPARE(Text(info, 1806), QString());
    QCOMPARE(Text(info, 1810), QStringLiteral("1.4"));
    IOBrdInfoHost board;
    board.InitData("32x32 HD I/O", "1-32", "2.07");
    QCOMPARE(Text(board, 1834), QStringLiteral("32x32 HD I/O"));
    QCOMPARE(Text(board, 1838), QStringLiteral("1-32"));
    QCOMPARE(Text(board, 1840), QStringLiteral("2.07"));
    vktest::SaveShot(&board, QStringLiteral("sssc_ioboard_info"));
    // Refills the fields cleared above so that the saved picture is not blank.
    info.InitData("SSSC", "A0012");
    vktest::SaveShot(&info, QStringLiteral("sssc_info"));
  }

  void pagesSitInAPlainViewAsAHostPlacesThem() {
    // Each page as a host places it: a child of a plain view, shown with it.
    const struct {
      const char* name;
      // Returning the base pointer lets one table hold makers of different page classes.
      std::function<VkControl::CDialogEx*()> make;
    } pages[] = {
        {"system_info", [] { return new CDlgSSSCSystemInfo; }},
        {"status",
         [] {
           // The status setters are protected, so this page is made through the host class and
           // filled before it is handed over.
           auto* page = new StatusHost;
           page->UpdateCtrlData("SSSC", "16x16", "Good", "38");
           page->InitDialogControl(false);
           return page;
         }},
        {"info", [] { return new CDlgSSSCInfo; }},
        {"ioboard_info", [] { return new CDlgSSSCIOBrdInfo; }},
        {"ioboard_status", [] { return new VkControl::CDlgSSSCIOBrdStatus; }},
        {"ioboard_config", [] { return new VkControl::CDlgSSSCIOBrdConfig; }},
    };
    for (const auto& p : pages) {
      // The view owns the page once it is reparented, so leaving each pass deletes both.
      QWidget view;
      auto* layout = new QVBoxLayout(&view);
      VkControl::CDialogEx* page = p.make();
      // Qt::Widget makes the page an ordinary child; with a dialog window flag it would remain a
      // window of its own, which the isWindow() check rules out.
      page->setParent(&view, Qt::Widget);
      layout->addWidget(page);
      view.resize(800, 620);
      view.show();
      QVERIFY(vktest::WaitForWindowExposed(&view));
      // isVisible() is usable here, unlike in Shown, because the parent really is on screen. The
      // name tells which page failed.
      QVERIFY2(page->isVisible(), p.name);
      QVERIFY2(!page->isWindow(), p.name);
      vktest::SaveShot(&view, QStringLiteral("sssc_in_view_%1").arg(QLatin1String(p.name)));
    }
  }
};

VK_QTEST_MAIN(TestSsscInfo)
#include "test_sssc_info.moc"
