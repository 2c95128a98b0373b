// The controller pair's Status and Information pages. Status records are
// written from the sub-entity status table: power-supply count at 3, 5-byte
// entries from 4 (status word at entry + 1), fan count at 148, 6-byte entries
// from 149 (status word at entry + 2); bit 31 set = active / good.
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include "AudioPageTestSupport.h"
#include "QtTestMain.h"
#include "TestPictures.h"
#include "corvane/audio/DlgOrvikZarnInfo.h"
#include "corvane/audio/DlgOrvikZarnStatus.h"
#include "vkdialog/MyCug.h"

namespace test_orvik_zarn_pages {

using VkControl::CDlgOrvikZarnStatus;

using VkControl::CDlgOrvikZarnInfo;

// Writes big-endian: 0x80000000 becomes the bytes 80 00 00 00, so bit 31 is the top bit of the
// first byte. There is no bounds check; p must hold four bytes from at.
void Put32(uint8_t* p, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

// Builds a zeroed record and sets only the counts and the status words. The second supply's word
// goes to 5 + 5 = 10 and the second fan's to 151 + 6 = 157. The index starts again for the fans,
// since their offsets count from their own table.
p2_present_subentity_status_data Status(std::initializer_list<uint32_t> supplies,
                                        std::initializer_list<uint32_t> fans) {
  p2_present_subentity_status_data s{};
  s.bytes[3] = static_cast<uint8_t>(supplies.size());
  size_t i = 0;
  for (uint32_t w : supplies) Put32(s.bytes, 5 + 5 * i++, w);
  s.bytes[148] = static_cast<uint8_t>(fans.size());
  i = 0;
  for (uint32_t w : fans) Put32(s.bytes, 151 + 6 * i++, w);
  return s;
}

// Stands in for the host's answer about each controller's subtype. The fields can be changed
// between updates, and the page must take the new value at the next update.
class StatusPage : public CDlgOrvikZarnStatus {
 public:
  int priType = 0, redType = 0;

 protected:
  int GetPriSubEntityType() override { return priType; }
  int GetRedSubEntityType() override { return redType; }
};

using audiotest::EditColour;
using audiotest::IsFault;

class TestOrvikZarnPages : public QObject {
  Q_OBJECT

 private slots:
  void statusGridsFollowTheRecord() {
    StatusPage page;
    page.redType = 37;
    page.resize(page.size());
    page.show();
    // The words differ in more than bit 31 on purpose: 0x7FFFFFFF has every other bit set and is
    // still an error, so only the top bit may count.
    auto pri = Status({0x80000000u, 0u, 0xFFFFFFFFu}, {0x80000000u, 0x7FFFFFFFu});
    page.SetPriZoneStatus(true);
    page.UpdatePrimaryData(&pri);
    MyCug* power = page.GetGrid(CDlgOrvikZarnStatus::IDC_PRI_POWER);
    QCOMPARE(power->ColCount(), 3);
    const char* const texts[3] = {"Active", "Error", "Active"};
    for (int c = 0; c < 3; ++c) {
      // QuickGetText takes the column first. Row -1 is the heading above a column and column -1
      // the heading beside a row.
      QCOMPARE(power->QuickGetText(c, -1), QStringLiteral("PS #%1").arg(c + 1));
      QCOMPARE(power->QuickGetText(c, 0), QString::fromLatin1(texts[c]));
      QCOMPARE(IsFault(power, c, 0), c == 1);
    }
    QCOMPARE(power->QuickGetText(-1, -1), QStringLiteral("Power Supply"));
    QCOMPARE(power->QuickGetText(-1, 0), QStringLiteral("Status"));
    MyCug* fans = page.GetGrid(CDlgOrvikZarnStatus::IDC_PRI_FAN);
    QCOMPARE(fans->ColCount(), 2);
    QCOMPARE(fans->QuickGetText(1, -1), QStringLiteral("Fan #2"));
    QCOMPARE(fans->QuickGetText(0, 0), QStringLiteral("Good"));
    QCOMPARE(fans->QuickGetText(1, 0), QStringLiteral("Error"));
    QVERIFY(IsFault(fans, 1, 0));

    // No fans, and the redundant controller of subtype 37: its fan grid goes,
    // its supplies are still shown.
    auto red = Status({0x80000000u}, {});
    page.UpdateRedundantData(&red);
    QVERIFY(page.GetGrid(CDlgOrvikZarnStatus::IDC_RED_FAN)->isHidden());
    QCOMPARE(page.GetGrid(CDlgOrvikZarnStatus::IDC_RED_POWER)->ColCount(), 1);
    QCOMPARE(page.GetGrid(CDlgOrvikZarnStatus::IDC_RED_POWER)->QuickGetText(0, 0), QStringLiteral("Active"));
    // The same record again with subtype 0: the fan grid returns, with no columns. So it is the
    // subtype that hides the grid, not a fan count of zero.
    page.redType = 0;
    page.UpdateRedundantData(&red);
    QVERIFY(!page.GetGrid(CDlgOrvikZarnStatus::IDC_RED_FAN)->isHidden());
    QCOMPARE(page.GetGrid(CDlgOrvikZarnStatus::IDC_RED_FAN)->ColCount(), 0);
    page.redType = 38;
    page.UpdateRedundantData(&red);
    QVERIFY(page.GetGrid(CDlgOrvikZarnStatus::IDC_RED_FAN)->isHidden());
    vktest::SaveShot(&page, QStringLiteral("orvik_zarn_status"));

    // A controller that is gone: its grids give way to the not-found text.
    page.SetRedZoneStatus(false);
    QVERIFY(page.GetGrid(CDlgOrvikZarnStatus::IDC_RED_POWER)->isHidden());
    QVERIFY(!page.findControl(CDlgOrvikZarnStatus::IDC_RED_NOT_FOUND)->isHidden());
    QVERIFY(page.findControl(CDlgOrvikZarnStatus::IDC_PRI_NOT_FOUND)->isHidden());
    // When the controller returns, the not-found text must go again.
    page.SetRedZoneStatus(true);
    QVERIFY(page.findControl(CDlgOrvikZarnStatus::IDC_RED_NOT_FOUND)->isHidden());
  }

  // The counts come from the record and may claim more than it holds; the grids must stop at the
  // last entry that fits completely.
  void countsBeyondTheRecordReadOnlyWholeEntries() {
    StatusPage page;
    p2_present_subentity_status_data s{};
    s.bytes[3] = 255;
    s.bytes[148] = 255;
    // Filled from the fan table to the end, so each fan that is read has bit 31 set and must say
    // "Good".
    std::fill(std::begin(s.bytes) + 149, std::end(s.bytes), uint8_t{0xFF});
    page.UpdatePrimaryData(&s);
    // (259 - 4) / 5 power supplies and (259 - 149) / 6 fans fit.
    QCOMPARE(page.GetGrid(CDlgOrvikZarnStatus::IDC_PRI_POWER)->ColCount(), 51);
    MyCug* fans = page.GetGrid(CDlgOrvikZarnStatus::IDC_PRI_FAN);
    // 110 bytes hold 18 entries of 6 and leave 2 over. The last entry, index 17, starts at 251
    // with its status word at 253 to 256, still inside the record.
    QCOMPARE(fans->ColCount(), 18);
    QCOMPARE(fans->QuickGetText(17, 0), QStringLiteral("Good"));
    // Nothing is compared afterwards; the test only needs the call to return without touching a
    // record.
    page.UpdatePrimaryData(nullptr);  // ignored
  }

  void informationZonesVersionsAndColours() {
    CDlgOrvikZarnInfo page;
    page.show();
    // The six texts go to the edits in order, so index 4 holds "Error" and index 5 "FAN = ERROR".
    // The final flag says that the controller was found.
    page.InitPrimaryData("Zarn Controller", "SN-1", "10.1.1.10", "00-11-22-33-44-55", "Error", "FAN = ERROR", true);
    const auto& p = CDlgOrvikZarnInfo::kPrimary;
    auto edit = [&page](int id) { return page.findControl<QLineEdit>(id); };
    QCOMPARE(edit(p.edits[0])->text(), QStringLiteral("Zarn Controller"));
    QCOMPARE(edit(p.edits[3])->text(), QStringLiteral("00-11-22-33-44-55"));
    // "Error" paints its edit red; the test is case-sensitive.
    QCOMPARE(EditColour(edit(p.edits[4])), QColor(255, 0, 0));
    QVERIFY(EditColour(edit(p.edits[5])) != QColor(255, 0, 0));
    QVERIFY(EditColour(edit(p.edits[0])) != QColor(255, 0, 0));
    // The colour follows the text now in the edit, not the one given at the start: changing the
    // text alone has to clear the red.
    edit(p.edits[4])->setText(QStringLiteral("Active"));
    QVERIFY(EditColour(edit(p.edits[4])) != QColor(255, 0, 0));

    // Older layout: Boot, APP, CPLD, no redboot.
    page.InitPriVersionData("1.2", "2.3", "3.4", "", true, false);
    QCOMPARE(edit(1746)->text(), QStringLiteral("1.2"));
    QCOMPARE(edit(1742)->text(), QStringLiteral("2.3"));
    QCOMPARE(edit(1744)->text(), QStringLiteral("3.4"));
    QVERIFY(edit(1970)->isHidden());
    QVERIFY(page.findControl(1968)->isHidden());
    QCOMPARE(page.findControl<QLabel>(1741)->text(), QStringLiteral("Boot"));
    // Not present: the versions stay.
    page.InitPriVersionData("9", "9", "9", "9", false, true);
    QCOMPARE(edit(1746)->text(), QStringLiteral("1.2"));
    // The refused call also asked for the new layout, so the old label shows that neither versions
    // nor captions were touched.
    QCOMPARE(page.findControl<QLabel>(1745)->text(), QStringLiteral("CPLD"));

    // The new layout relabels the rows and shows the redboot version.
    page.InitRedundantData("Saltor1500", "SN-2", "10.1.1.11", "mac", "Active", "Good", true);
    // The redundant zone has ids of its own, and its fourth version goes to 1974, which must now
    // be visible.
    page.InitRedVersionData("5.1", "5.2", "5.3", "5.4", true, true);
    QCOMPARE(edit(1974)->text(), QStringLiteral("5.4"));
    QVERIFY(!edit(1974)->isHidden());
    QCOMPARE(page.findControl<QLabel>(1760)->text(), QStringLiteral("Factory APP"));
    QCOMPARE(page.findControl<QLabel>(1759)->text(), QStringLiteral("Main APP"));
    QCOMPARE(page.findControl<QLabel>(1758)->text(), QStringLiteral("Bootstrap"));
    vktest::SaveShot(&page, QStringLiteral("orvik_zarn_info"));

    // A controller not found hides its zone, texts kept.
    page.InitRedundantData("", "", "", "", "", "", false);
    for (int id : CDlgOrvikZarnInfo::kRedundant.edits) QVERIFY(page.findControl(id)->isHidden());
    for (int id : CDlgOrvikZarnInfo::kRedundant.labels) QVERIFY(page.findControl(id)->isHidden());
    QVERIFY(!page.findControl(CDlgOrvikZarnInfo::IDC_RED_NOT_FOUND)->isHidden());
    QCOMPARE(edit(1748)->text(), QStringLiteral("SN-2"));
    // The zones are independent: losing the redundant controller leaves the primary one as it was.
    QVERIFY(page.findControl(CDlgOrvikZarnInfo::IDC_PRI_NOT_FOUND)->isHidden());
  }
};

}  // namespace test_orvik_zarn_pages

VK_QTEST_MAIN(test_orvik_zarn_pages::TestOrvikZarnPages)
#include "test_orvik_zarn_pages.moc"
