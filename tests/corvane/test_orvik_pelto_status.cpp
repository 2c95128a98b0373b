// The Pelto pair's Status page. Board records are written from the record
// tables: board type at 2, flags at 14 (bit 30: the record holds board data),
// block from 20; in the block the header at 0x500 (enhanced 0x100): rail word
// at +6 (VIO2 bits 0-1, VIO1 2-3, 1.2 V 4-5, 3.3 V 6-7, 24 V 8-9, 2.5 V bit 10),
// temperature byte at +5, port byte at +0x0D; standard links in bits 4-6 of
// byte 0x509, enhanced link bits 0-3 and presence bits 4-7 of byte 0x10A,
// enhanced rails in bits 0-4 of byte 0x107. SFP records: count at 2, 8-byte
// entries from 4 {RX, TX, temperature / 256, wavelength}.
#include <QGroupBox>
#include <QtTest>
#include <algorithm>
#include <map>
#include <vector>

#include "QtTestMain.h"
#include "QtWait.h"
#include "TestPictures.h"
#include "corvane/audio/DlgOrvikPeltoStatus.h"
#include "vkdialog/MyCug.h"

namespace test_orvik_pelto_status {

using VkControl::CDlgOrvikPeltoStatus;

constexpr int kBlock = 20;

void Put16(uint8_t* p, size_t at, uint16_t v) {
  p[at] = static_cast<uint8_t>(v >> 8);
  p[at + 1] = static_cast<uint8_t>(v);
}
void Put32(uint8_t* p, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

p2_present_board_data Record(uint32_t type, uint32_t flags = 0x40000000) {
  p2_present_board_data r{};
  Put32(r.bytes, 2, type);
  Put32(r.bytes, 14, flags);
  return r;
}

// An I/O board whose port byte says where it is connected.
p2_present_board_data Board(bool enhanced, uint8_t portByte, uint32_t flags = 0x40000000) {
  p2_present_board_data r = Record(28, flags);
  r.bytes[kBlock + (enhanced ? 0x100 : 0x500) + 0x0D] = portByte;
  return r;
}

struct Sfp {
  uint16_t rx, tx;
  int16_t temperature;
  uint16_t wavelength;
};
p2_present_sfp_data SfpRecord(uint16_t count, std::initializer_list<Sfp> entries) {
  p2_present_sfp_data s{};
  Put16(s.bytes, 2, count);
  size_t i = 0;
  for (const Sfp& e : entries) {
    const size_t at = 4 + 8 * i++;
    Put16(s.bytes, at, e.rx);
    Put16(s.bytes, at + 2, e.tx);
    Put16(s.bytes, at + 4, static_cast<uint16_t>(e.temperature));
    Put16(s.bytes, at + 6, e.wavelength);
  }
  return s;
}

class StatusPage : public CDlgOrvikPeltoStatus {
 public:
  using CDlgOrvikPeltoStatus::OnTimer;
  std::map<uint16_t, p2_present_board_data> boards;
  p2_present_sfp_data sfp{};
  bool hasSfp = false;
  int requests = 0;
  std::vector<uint16_t> asked;

 protected:
  int GetPriBoardData(uint16_t board, p2_present_board_data* out) override {
    asked.push_back(board);
    auto it = boards.find(board);
    if (it == boards.end()) return -1;
    *out = it->second;
    return 0;
  }
  int GetPriBoardSfpData(p2_present_sfp_data* out) override {
    if (!hasSfp) return 0;
    *out = sfp;
    return 1;
  }
  void RequestBoardSfpData() override { ++requests; }
};

bool HasBack(MyCug* g, int col, long row, COLORREF colour) {
  vkgrid::GridCell cell;
  g->GetCellIndirect(col, row, &cell);
  return cell.HasBackColor() && cell.GetBackColor() == colour;
}

const QString kDeg = QStringLiteral(" \u02DAC");

class TestOrvikPeltoStatus : public QObject {
  Q_OBJECT

 private slots:
  // Each side's grids stand inside its box and apart from each other, and the
  // mouse reaches the middle of every grid.
  void gridsStayInsideTheirBoxes_data() {
    QTest::addColumn<int>("enhanced");
    QTest::newRow("standard") << 0;
    QTest::newRow("enhanced") << 1;
  }
  void gridsStayInsideTheirBoxes() {
    QFETCH(int, enhanced);
    StatusPage page;
    page.InitGrids(enhanced);
    page.show();
    QVERIFY(vktest::WaitForWindowExposed(&page));
    QList<QGroupBox*> boxes = page.findChildren<QGroupBox*>();
    QCOMPARE(boxes.size(), 2);
    std::sort(boxes.begin(), boxes.end(), [](QGroupBox* a, QGroupBox* b) { return a->y() < b->y(); });
    for (int side = 0; side < 2; ++side) {
      const QRect box = boxes[side]->geometry();
      QVERIFY(page.rect().contains(box));
      std::vector<QRect> placed;
      for (int g = 0; g < CDlgOrvikPeltoStatus::kGridsPerSide; ++g) {
        MyCug* grid = page.GetGrid(side == 0, static_cast<CDlgOrvikPeltoStatus::Grid>(g));
        const QString what = QStringLiteral("side %1 grid %2").arg(side).arg(g);
        QVERIFY2(box.contains(grid->geometry()), qPrintable(what));
        for (const QRect& other : placed) QVERIFY2(!other.intersects(grid->geometry()), qPrintable(what));
        placed.push_back(grid->geometry());
        QWidget* hit = page.childAt(grid->geometry().center());
        QVERIFY2(hit == grid || grid->isAncestorOf(hit), qPrintable(what));
      }
    }
    vktest::SaveShot(&page, QStringLiteral("orvik_pelto_status_boxes_%1").arg(enhanced));
  }

  void standardModuleTable() {
    StatusPage page;
    page.InitGrids(0);
    page.show();
    // Rails: VIO1 good, VIO2 low, 1.2 V high, 2.5 V clear, 3.3 V state 1, 24 V good.
    p2_present_board_data own = Record(27);
    const size_t h = kBlock + 0x500;
    Put16(own.bytes, h + 6, (3 << 2) | 0 | (2 << 4) | (1 << 6) | (3 << 8));
    own.bytes[h + 5] = 100;
    own.bytes[kBlock + 0x509] = 0x50;        // links 1 and 3 up, 2 down
    page.boards[2] = Board(false, 0x04);     // port by the redundant module, control by the primary
    page.boards[3] = Board(false, 0x0C, 0);  // no board data
    page.boards[4] = Board(false, 0x08);
    page.hasSfp = true;
    page.sfp = SfpRecord(6, {{10000, 0, 0x1980, 1310}, {5000, 5000, 0, 850}, {1000, 100, -0x0180, 1550}});
    page.UpdatePrimaryData(&own);

    MyCug* rails = page.GetGrid(true, CDlgOrvikPeltoStatus::kRails);
    const char* const heads[6] = {"VIO1", "VIO2", "1.2V", "2.5V", "3.3V", "24V"};
    const char* const texts[6] = {"Good", "Low", "High", "Error", "", "Good"};
    const bool faults[6] = {false, true, true, true, false, false};
    for (int c = 0; c < 6; ++c) {
      QCOMPARE(rails->QuickGetText(c, -1), QString::fromLatin1(heads[c]));
      QCOMPARE(rails->QuickGetText(c, 0), QString::fromLatin1(texts[c]));
      QCOMPARE(HasBack(rails, c, 0, RGB(255, 80, 80)), faults[c]);
    }
    MyCug* temperature = page.GetGrid(true, CDlgOrvikPeltoStatus::kTemperature);
    QCOMPARE(temperature->QuickGetText(0, 0), QStringLiteral("100") + kDeg);
    QCOMPARE(temperature->QuickGetText(1, 0), QStringLiteral("Error"));

    MyCug* links = page.GetGrid(true, CDlgOrvikPeltoStatus::kLinks);
    QCOMPARE(links->RowCount(), 3L);  // a count of 6 fills three rows
    QCOMPARE(links->QuickGetText(0, 0), QStringLiteral("Up"));
    QVERIFY(HasBack(links, 0, 0, RGB(0, 254, 0)));
    QCOMPARE(links->QuickGetText(1, 0), QStringLiteral("0.00 dBm"));
    QCOMPARE(links->QuickGetText(2, 0), QStringLiteral("N/A"));
    QCOMPARE(links->QuickGetText(3, 0), QStringLiteral("25") + kDeg);
    QCOMPARE(links->QuickGetText(4, 0), QStringLiteral("1310 nm"));
    // "Down" with temperature 0: blanked on yellow.
    QCOMPARE(links->QuickGetText(0, 1), QStringLiteral("N/A"));
    QVERIFY(HasBack(links, 0, 1, RGB(254, 254, 0)));
    for (int c = 1; c <= 4; ++c) QCOMPARE(links->QuickGetText(c, 1), QStringLiteral(" "));
    // "Up" keeps its values, 1550 nm is not a known wavelength, -1.5 degrees reads -1.
    QCOMPARE(links->QuickGetText(0, 2), QStringLiteral("Up"));
    QCOMPARE(links->QuickGetText(1, 2), QString::asprintf("%.2f dBm", -10.0));
    QCOMPARE(links->QuickGetText(3, 2), QStringLiteral("-1") + kDeg);
    QCOMPARE(links->QuickGetText(4, 2), QStringLiteral("N/A"));

    MyCug* ports = page.GetGrid(true, CDlgOrvikPeltoStatus::kPortConnections);
    MyCug* control = page.GetGrid(true, CDlgOrvikPeltoStatus::kDataControl);
    QCOMPARE(ports->ColCount(), 8);
    QCOMPARE(ports->ColWidth(0), 70);
    QCOMPARE(ports->QuickGetText(7, -1), QStringLiteral("8"));
    QCOMPARE(page.asked, (std::vector<uint16_t>{2, 3, 4, 5, 6, 7, 8, 9}));
    QCOMPARE(ports->QuickGetText(0, 0), QStringLiteral("Redundant"));
    QCOMPARE(control->QuickGetText(0, 0), QStringLiteral("Primary"));
    QCOMPARE(ports->QuickGetText(1, 0), QString());  // bit 30 clear
    QVERIFY(HasBack(ports, 1, 0, RGB(255, 255, 255)));
    QCOMPARE(ports->QuickGetText(2, 0), QStringLiteral("Primary"));
    QCOMPARE(control->QuickGetText(2, 0), QStringLiteral("Redundant"));
    QCOMPARE(ports->QuickGetText(3, 0), QString());  // no record
    vktest::SaveShot(&page, QStringLiteral("orvik_pelto_status_standard"));

    // Only the links again, from a new SFP record.
    page.sfp = SfpRecord(1, {{0, 0, 0x0A00, 1280}});
    page.UpdateLinkSfpData(1);
    QCOMPARE(links->QuickGetText(4, 0), QStringLiteral("1280 nm"));
    QCOMPARE(links->QuickGetText(1, 0), QStringLiteral("N/A"));
    page.ClearGridInfo();
    QCOMPARE(rails->QuickGetText(0, 0), QString());
    QVERIFY(!HasBack(rails, 1, 0, RGB(255, 80, 80)));
  }

  void enhancedModuleTable() {
    StatusPage page;
    page.InitGrids(1);
    page.InitGrids(0);  // later calls do nothing
    page.show();
    p2_present_board_data own = Record(27);
    own.bytes[kBlock + 0x107] = 0x1B;  // all rails good but 3.3 V
    own.bytes[kBlock + 0x10A] = 0x71;  // links 1-3 installed, 1 up; link 4 not installed
    for (uint16_t b = 2; b <= 25; ++b) page.boards[b] = Board(true, b % 2 ? 0x0C : 0x00);
    page.UpdatePrimaryData(&own);
    MyCug* rails = page.GetGrid(true, CDlgOrvikPeltoStatus::kRails);
    QCOMPARE(rails->ColCount(), 5);
    const char* const heads[5] = {"1.0V", "2.5V", "3.3V", "SERDES 1.0V", "SERDES 1.2V"};
    for (int c = 0; c < 5; ++c) QCOMPARE(rails->QuickGetText(c, -1), QString::fromLatin1(heads[c]));
    QCOMPARE(rails->QuickGetText(2, 0), QStringLiteral("Error"));
    QCOMPARE(rails->QuickGetText(3, 0), QStringLiteral("Good"));
    MyCug* links = page.GetGrid(true, CDlgOrvikPeltoStatus::kLinks);
    QCOMPARE(links->RowCount(), 4L);
    QCOMPARE(links->QuickGetText(-1, 3), QStringLiteral("4"));
    QCOMPARE(links->QuickGetText(0, 0), QStringLiteral("Up"));
    QCOMPARE(links->QuickGetText(0, 1), QStringLiteral("Down"));
    QCOMPARE(links->QuickGetText(0, 3), QStringLiteral("Not installed"));
    QVERIFY(HasBack(links, 0, 3, RGB(254, 254, 0)));
    MyCug* ports = page.GetGrid(true, CDlgOrvikPeltoStatus::kPortConnections);
    QCOMPARE(ports->ColCount(), 24);
    QCOMPARE(ports->ColWidth(23), 25);
    QCOMPARE(ports->QuickGetText(0, 0), QStringLiteral("P"));
    QCOMPARE(ports->QuickGetText(1, 0), QStringLiteral("R"));
    QCOMPARE(page.GetGrid(true, CDlgOrvikPeltoStatus::kDataControl)->QuickGetText(23, 0), QStringLiteral("R"));
    // The redundant side's hooks were never overridden: empty white ports.
    page.UpdateRedundantData(&own);
    MyCug* redPorts = page.GetGrid(false, CDlgOrvikPeltoStatus::kPortConnections);
    for (int c = 0; c < 24; ++c) {
      QCOMPARE(redPorts->QuickGetText(c, 0), QString());
      QVERIFY(HasBack(redPorts, c, 0, RGB(255, 255, 255)));
    }
    page.SetRedZoneStatus(false);
    QVERIFY(redPorts->isHidden());
    QVERIFY(!page.findControl(CDlgOrvikPeltoStatus::IDC_RED_NOT_FOUND)->isHidden());
    vktest::SaveShot(&page, QStringLiteral("orvik_pelto_status_enhanced"));
  }

  void timerAsksTheHostForSfpData() {
    StatusPage page;
    page.OnTimer(CDlgOrvikPeltoStatus::kSfpTimer);
    QCOMPARE(page.requests, 1);
    page.OnTimer(3014);
    QCOMPARE(page.requests, 1);
    page.UpdatePrimaryData(nullptr);  // before the grids: nothing
    page.InitGrids(0);
    QVERIFY(page.IsInitialised());
    QCOMPARE(CDlgOrvikPeltoStatus::GetPowerValue(10000), 0.0);
    QCOMPARE(CDlgOrvikPeltoStatus::GetPowerValue(1000), -10.0);
  }
};

}  // namespace test_orvik_pelto_status

VK_QTEST_MAIN(test_orvik_pelto_status::TestOrvikPeltoStatus)
#include "test_orvik_pelto_status.moc"
