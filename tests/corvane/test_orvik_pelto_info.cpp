// The Pelto pair's Information page: the module zones with their pictures,
// the controller columns, the hidden CPLD field and the red "Error" fields.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include "QtTestMain.h"
#include "TestPictures.h"
#include "corvane/audio/DlgOrvikPeltoInfo.h"

namespace test_orvik_pelto_info {

using VkControl::CDlgOrvikPeltoInfo;

// Gives the tests lookup by control id. Both helpers use the result unchecked or hand it straight
// on, so an id must exist on the page.
class InfoPage : public CDlgOrvikPeltoInfo {
 public:
  QLineEdit* Edit(int id) const { return findControl<QLineEdit>(id); }
  bool Shown(int id) const { return !findControl(id)->isHidden(); }
};

// Samples the painted field 5 pixels from its right edge at mid height, where a short left-aligned
// text does not reach, so the pixel is background.
QColor RightEnd(QLineEdit* edit) {
  const QImage image = edit->grab().toImage();
  return image.pixelColor(image.width() - 5, image.height() / 2);
}

class TestOrvikPeltoInfo : public QObject {
  Q_OBJECT

 private slots:
  // One page runs through all steps, and the later checks rely on the texts that earlier calls
  // left behind.
  void zonesPicturesAndControllers() {
    InfoPage page;
    page.show();
    const auto& p = CDlgOrvikPeltoInfo::kPrimary;
    const auto& r = CDlgOrvikPeltoInfo::kRedundant;
    page.InitPriPeltoData(true, "Pelto", "1 - 512", "OK", "35 \u02DAC", 0);
    QCOMPARE(page.findControl<QGroupBox>(p.typeGroup)->title(), QStringLiteral("Primary Pelto"));
    QCOMPARE(page.Edit(2008)->text(), QStringLiteral("1 - 512"));
    QCOMPARE(page.Edit(2010)->text(), QStringLiteral("35 \u02DAC"));
    // The last argument, 0 here, picks the standard picture; the redundant half passes 1 below and
    // gets the enhanced one.
    QVERIFY(page.Shown(p.standardPicture));
    QVERIFY(!page.Shown(p.enhancedPicture));
    QVERIFY(!page.Shown(p.notFound));
    page.InitPriPeltoInfoData("SER-1", "Internal", "4", "1.2.0");
    QCOMPARE(page.Edit(1693)->text(), QStringLiteral("SER-1"));
    QCOMPARE(page.Edit(1689)->text(), QStringLiteral("Internal"));
    QCOMPARE(page.Edit(1697)->text(), QStringLiteral("4"));
    QCOMPARE(page.Edit(2036)->text(), QStringLiteral("1.2.0"));
    page.InitPriPeltoPriZarnData(true, "Active", "+24V = OK", "FAN = ERROR");
    page.InitPriPeltoRedZarnData(false, "", "", "");
    QCOMPARE(page.Edit(1999)->text(), QStringLiteral("Active"));
    // 2006 and 2007 run against the flags: hidden for the controller passed true, shown for the
    // one passed false, whose own fields disappear.
    QVERIFY(!page.Shown(2006));
    QVERIFY(page.Shown(2007));
    for (int id : {2002, 2004, 2005}) QVERIFY(!page.Shown(id));

    // The enhanced module: only its own picture; the CPLD field hidden, FPGA kept.
    page.InitRedPeltoData(true, "EPelto", "1 - 1536", "ERROR", "40 \u02DAC", 1);
    QCOMPARE(page.findControl<QGroupBox>(r.typeGroup)->title(), QStringLiteral("Redundant EPelto"));
    QVERIFY(!page.Shown(r.standardPicture));
    QVERIFY(page.Shown(r.enhancedPicture));
    page.InitRedPeltoInfoData("SER-2", "Video", "0", "7.0.0");
    page.InitRedPeltoPriZarnData(true, "Standby", "+24V = ERROR", "FAN = OK");
    page.InitRedPeltoRedZarnData(true, "Active", "+24V = OK", "FAN = OK");
    page.HideRedCPLD();
    QVERIFY(!page.Shown(1718));
    QVERIFY(!page.Shown(1704));
    QVERIFY(page.Shown(2037));
    QVERIFY(page.Shown(2039));
    // 1697 belongs to the primary half (filled with "4" above), so hiding the redundant CPLD must
    // leave it alone.
    QVERIFY(page.Shown(1697));
    vktest::SaveShot(&page, QStringLiteral("orvik_pelto_info"));

    // Not found: the whole half goes, its texts stay.
    page.InitPriPeltoData(false, "", "", "", "", 0);
    for (int id : p.Zone()) QVERIFY2(!page.Shown(id), qPrintable(QString::number(id)));
    QVERIFY(page.Shown(p.notFound));
    QCOMPARE(page.Edit(1693)->text(), QStringLiteral("SER-1"));
    // The type came in empty this time, yet the title must not shrink to "Primary".
    QCOMPARE(page.findControl<QGroupBox>(p.typeGroup)->title(), QStringLiteral("Primary Pelto"));
  }

  void errorTextsPaintTheirFieldRed() {
    InfoPage page;
    page.show();
    page.InitPriPeltoData(true, "Pelto", "1 - 512", "Error", "35 \u02DAC", 0);
    const struct {
      const char* text;
      bool red;
    } cases[] = {{"Error", true}, {"+24V Error", true}, {"", false}, {"ERROR", false}, {"OK", false}};
    // The match is case-sensitive and finds "Error" anywhere in the text. Red cases come first, so
    // the empty text also proves that the colour goes away again.
    for (const auto& c : cases) {
      page.Edit(2009)->setText(QString::fromLatin1(c.text));
      // A false case only demands some colour other than pure red.
      QCOMPARE(RightEnd(page.Edit(2009)) == QColor(255, 0, 0), c.red);
    }
  }
};

}  // namespace test_orvik_pelto_info

VK_QTEST_MAIN(test_orvik_pelto_info::TestOrvikPeltoInfo)
#include "test_orvik_pelto_info.moc"
