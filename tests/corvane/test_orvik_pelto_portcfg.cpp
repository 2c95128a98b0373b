// The Pelto's port configuration page. Configurations are written from the
// record table: port count (16-bit) at 0, then 24 entries of 15 bytes from
// 2 {port id 16-bit, board type 32-bit, first input 16-bit, first output
// 16-bit, flag byte, 4 reserved}, all big-endian. Board types: 28 AES input
// (128 inputs), 29 AES output (128 outputs), 30 analog input (128), 32 time
// code input (64), 40 AES I/O (64 + 64); drop-list options count from 1 in
// the board-type table's order (28 = 1, 29 = 2, 30 = 3, 32 = 5, 40 = 10).
#include <QPushButton>
#include <QtTest>
#include <algorithm>

#include "QtTestMain.h"
#include "QtWait.h"
#include "TestPictures.h"
#include "corvane/audio/DlgOrvikPeltoPortCfg.h"
#include "vkdialog/ModalRecorder.h"
#include "vkdialog/MyCug.h"
#include "vkdialog/StatusDisplay.h"

namespace test_orvik_pelto_portcfg {

using VkControl::CDlgOrvikPeltoPortCfg;

constexpr int kAesIn = 1, kAesOut = 2, kAnalogIn = 3, kTimeCodeIn = 5, kAesIO = 10;

void Put16(uint8_t* p, size_t at, uint16_t v) {
  p[at] = static_cast<uint8_t>(v >> 8);
  p[at + 1] = static_cast<uint8_t>(v);
}
void Put32(uint8_t* p, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

// A configuration of the given board types (0: none), port k with id k + 2.
p2_present_orvik_matrix_configuration Config(std::initializer_list<uint32_t> types, uint16_t count = 24) {
  p2_present_orvik_matrix_configuration c{};
  Put16(c.bytes, 0, count);
  size_t k = 0;
  for (uint32_t t : types) {
    Put16(c.bytes, 2 + 15 * k, static_cast<uint16_t>(k + 2));
    Put32(c.bytes, 2 + 15 * k + 2, t);
    ++k;
  }
  return c;
}

class PortPage : public CDlgOrvikPeltoPortCfg {
 public:
  using CDlgOrvikPeltoPortCfg::CollectPortConfigureData;
  using CDlgOrvikPeltoPortCfg::EnableControl;
  using CDlgOrvikPeltoPortCfg::LoadImageW;
  using CDlgOrvikPeltoPortCfg::m_nPortCount;
  using CDlgOrvikPeltoPortCfg::m_pPriDetected;
  using CDlgOrvikPeltoPortCfg::m_pRedDetected;
  using CDlgOrvikPeltoPortCfg::m_StoredConfig;
  using CDlgOrvikPeltoPortCfg::UpdateActualPeltoData;
  using CDlgOrvikPeltoPortCfg::UpdateVarsData;
  uint16_t offset = 0;
  std::vector<p2_present_orvik_matrix_configuration> sent;

  // An empty page of 24 ports with the channel limit.
  explicit PortPage(int limit = 512, int ports = 24) {
    m_nPortCount = ports;
    UpdateVarsData(offset, QStringLiteral("Configuring 10.1.1.12 [Frame 1]"), true, limit);
  }
  MyCug& Grid() { return *GetGrid(); }
  void Choose(int port, int option) { Grid().ChooseDropListItem(0, 2L * port, option); }
  int Option(int port) { return GetConfiguredOption(port); }
  std::pair<int, int> Range(int port, int col) {
    return {Grid().GetCellNumber(col, 2L * port), Grid().GetCellNumber(col, 2L * port + 1)};
  }

 protected:
  uint16_t GetIOOffset() override { return offset; }
  void SetOrvikMatrixConfiguration(p2_present_orvik_matrix_configuration* c) override { sent.push_back(*c); }
};

COLORREF BackOf(MyCug& g, int col, long row) {
  vkgrid::GridCell cell;
  g.GetCellIndirect(col, row, &cell);
  return cell.HasBackColor() ? cell.GetBackColor() : 0xFFFFFFFF;
}

// A pixel inside port p's large area of the rear panel.
QColor PanelPixel(const PortPage& page, int port) {
  static const int xs[12] = {181, 227, 272, 318, 362, 409, 621, 667, 712, 758, 803, 849};
  const int x = xs[port / 2] + 15;
  const int y = port % 2 == 0 ? 34 : 66;
  return page.ComposeRearPanel().pixelColor(x, y);
}

class TestOrvikPeltoPortCfg : public QObject {
  Q_OBJECT

 private slots:
  void layoutAndHeader() {
    PortPage page;
    MyCug& g = page.Grid();
    QCOMPARE(g.RowCount(), 48L);
    QCOMPARE(g.ColCount(), 6);
    QCOMPARE(g.QuickGetText(1, -1), QStringLiteral("Inputs\nStart/End"));
    QCOMPARE(g.QuickGetText(4, -1), QStringLiteral("Detected Board Type\nPrimary Pelto"));
    QCOMPARE(g.ColWidth(0), 190);
    QCOMPARE(g.ColWidth(1), 80);
    QCOMPARE(g.QuickGetText(-1, 2), QStringLiteral("2"));
    QCOMPARE(page.GetHeader().text(), QStringLiteral("Configuring 10.1.1.12 [Frame 1]"));
    QVERIFY(page.GetHeader().IsBold());
    CDlgOrvikPeltoPortCfg fresh;
    QCOMPARE(fresh.GetHeader().text(), QStringLiteral("No Pelto Selected for Configuration"));
  }

  // The title shows whole above the frame with and without the rear panel:
  // the moved grid stops below it.
  void theTitleStaysWhole_data() {
    QTest::addColumn<int>("ports");
    QTest::newRow("8 ports, no panel") << 8;
    QTest::newRow("24 ports, panel") << 24;
  }
  void theTitleStaysWhole() {
    QFETCH(int, ports);
    PortPage page(512, ports);
    page.LoadImageW();
    page.show();
    QVERIFY(vktest::WaitForWindowExposed(&page));
    const VkControl::CStatusDisplay& header = page.GetHeader();
    const QFontMetrics metrics(header.GetDrawFont());
    QVERIFY(metrics.height() <= header.height());
    QVERIFY(metrics.horizontalAdvance(header.text()) <= header.width());
    QVERIFY(header.y() >= 0);
    const QRect frame = page.findControl(CDlgOrvikPeltoPortCfg::IDC_FRAME)->geometry();
    QVERIFY(frame.top() > header.geometry().bottom());
    const QRect grid = page.Grid().geometry();
    QVERIFY(grid.top() > frame.top());
    QVERIFY(frame.contains(grid));
    QCOMPARE(page.childAt(header.geometry().center()), static_cast<const QWidget*>(&header));
    vktest::SaveShot(&page, QStringLiteral("orvik_pelto_portcfg_title_%1").arg(ports));
  }

  void rangesRunOnFromPortToPort() {
    PortPage page;
    page.Choose(0, kAesIn);
    page.Choose(1, kTimeCodeIn);
    page.Choose(2, kAnalogIn);
    QCOMPARE(page.Range(0, 1), std::make_pair(1, 128));
    QCOMPARE(page.Range(1, 1), std::make_pair(129, 192));
    QCOMPARE(page.Range(2, 1), std::make_pair(257, 384));  // the time code leaves 64 free
    for (int p = 0; p < 3; ++p) QCOMPARE(page.Range(p, 2), std::make_pair(0, 0));
    // Port 1's entry: id 2, type 28, input field 0.
    p2_present_orvik_matrix_configuration c{};
    page.CollectPortConfigureData(c);
    QCOMPARE(c.bytes[0] * 256 + c.bytes[1], 24);
    const std::vector<uint8_t> entry(c.bytes + 2, c.bytes + 17);
    QCOMPARE(entry, (std::vector<uint8_t>{0, 2, 0, 0, 0, 28, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    QCOMPARE(c.bytes[2 + 15 + 6] * 256 + c.bytes[2 + 15 + 7], 128);  // 129 - 0 - 1
    QCOMPARE(c.bytes[2 + 15 * 3 + 1], uint8_t{5});                   // port ids run on unused ports

    // With an I/O offset the ranges start after it, the fields stay relative.
    PortPage framed(1024);
    framed.offset = 512;
    framed.Choose(0, kAesIO);
    QCOMPARE(framed.Range(0, 1), std::make_pair(513, 576));
    QCOMPARE(framed.Range(0, 2), std::make_pair(513, 576));
    framed.CollectPortConfigureData(c);
    QCOMPARE(c.bytes[2 + 6] * 256 + c.bytes[2 + 7], 0);
  }

  void refusals() {
    PortPage page;
    for (int p = 0; p < 3; ++p) page.Choose(p, kAesIn);  // 1-384
    page.Choose(3, kTimeCodeIn);                         // 385-448
    QCOMPARE(page.Range(3, 1), std::make_pair(385, 448));
    page.Choose(4, kAesIn);  // 448 + 128 > 512
    QCOMPARE(page.Option(4), 0);
    QCOMPARE(page.Range(4, 1), std::make_pair(0, 0));
    page.Choose(4, kAesOut);  // outputs are free
    QCOMPARE(page.Option(4), kAesOut);
    // No gaps: port 7 after an empty port 6; "Not In Use" above a used port.
    page.Choose(6, kAesOut);
    QCOMPARE(page.Option(6), 0);
    page.Choose(2, 0);
    QCOMPARE(page.Option(2), kAesIn);
    QCOMPARE(page.Grid().QuickGetText(0, 4), QStringLiteral("Orvik AES Input Board"));
    page.Choose(4, 0);  // the last used port may go
    QCOMPARE(page.Option(4), 0);
    // Changing an earlier port moves the later ranges.
    page.Choose(0, kTimeCodeIn);
    QCOMPARE(page.Range(0, 1), std::make_pair(1, 64));
    QCOMPARE(page.Range(1, 1), std::make_pair(129, 256));
    QCOMPARE(page.Range(3, 1), std::make_pair(385, 448));
  }

  // Every field of an entry lands where the table puts it.
  void collectedEntriesFollowTheTable() {
    PortPage page;
    page.Choose(0, kAesOut);              // outputs 1-128
    page.Choose(1, kAesIO);               // inputs 1-64, outputs 129-192
    page.Grid().QuickSetNumber(3, 2, 1);  // port 2 reserved
    p2_present_orvik_matrix_configuration c{};
    page.CollectPortConfigureData(c);
    // {port id, board type, first input, first output, flag, reserved}
    QCOMPARE(std::vector<uint8_t>(c.bytes + 2, c.bytes + 2 + 30),
             (std::vector<uint8_t>{0, 2, 0, 0, 0, 29, 0, 0, 0, 0,    0, 0, 0, 0, 0,  //
                                   0, 3, 0, 0, 0, 40, 0, 0, 0, 0x80, 1, 0, 0, 0, 0}));
  }

  void rebuildFromTheStoredConfiguration() {
    PortPage page;
    page.m_StoredConfig = Config({28, 40, 0});
    page.m_StoredConfig.bytes[2 + 15 + 10] = 1;  // port 2 reserved
    page.UpdateVarsData(0, QStringLiteral("t"), true, 512);
    QCOMPARE(page.Option(0), kAesIn);
    QCOMPARE(page.Option(1), kAesIO);
    QCOMPARE(page.Range(1, 1), std::make_pair(129, 192));
    QCOMPARE(page.Range(1, 2), std::make_pair(1, 64));
    QVERIFY(page.IsReserved(1));
    QCOMPARE(page.Option(2), 0);
    QCOMPARE(page.Grid().QuickGetText(0, 4), QStringLiteral("Not In Use"));
    // Without rebuild the grid keeps its edits.
    page.Choose(2, kAesOut);
    page.UpdateVarsData(0, QStringLiteral("t"), false, 512);
    QCOMPARE(page.Option(2), kAesOut);
  }

  void detectedTypesColourGridAndPanel() {
    PortPage page;
    page.Choose(0, kAesIO);
    page.Choose(1, kAesIn);
    auto primary = Config({29, 28}, 2);
    page.m_pPriDetected = &primary;
    page.UpdateActualPeltoData(0, &primary);
    page.LoadImageW();
    MyCug& g = page.Grid();
    QCOMPARE(g.QuickGetText(4, 0), QStringLiteral("Orvik AES Output Board"));
    QCOMPARE(BackOf(g, 4, 0), RGB(255, 80, 80));
    QCOMPARE(BackOf(g, 4, 2), RGB(80, 255, 80));
    QCOMPARE(PanelPixel(page, 0), QColor(255, 0, 0));
    QCOMPARE(PanelPixel(page, 1), QColor(0, 255, 0));
    QCOMPARE(PanelPixel(page, 5), QColor(0, 255, 0));  // nothing detected, nothing reserved
    // The panel's drawing stays: a connector line is black.
    QCOMPARE(page.ComposeRearPanel().pixelColor(181 - 1, 30), QColor(0, 0, 0));
    page.resize(1400, 800);
    page.show();
    vktest::SaveShot(&page, QStringLiteral("orvik_pelto_portcfg_mismatch"));

    // Reserved: the mark alone recolours nothing; the next update does.
    g.QuickSetNumber(3, 0, 1);
    QCOMPARE(BackOf(g, 4, 0), RGB(255, 80, 80));
    page.UpdateActualPeltoData(0, &primary);
    QCOMPARE(BackOf(g, 4, 0), RGB(255, 255, 80));
    QCOMPARE(PanelPixel(page, 0), QColor(255, 255, 0));
    // A redundant module that detects another type turns the port red.
    auto redundant = Config({0, 30}, 2);
    page.m_pRedDetected = &redundant;
    QCOMPARE(PanelPixel(page, 1), QColor(255, 0, 0));
    vktest::SaveShot(&page, QStringLiteral("orvik_pelto_portcfg_reserved"));
  }

  void copyBoardType() {
    PortPage page;
    vkui::ModalRecorder boxes;
    auto holes = Config({28, 0, 29}, 3);
    page.UpdateActualPeltoData(0, &holes);
    page.FireCommand(CDlgOrvikPeltoPortCfg::IDC_COPY);
    QCOMPARE(boxes.Boxes().size(), size_t{1});
    QCOMPARE(boxes.Boxes()[0].text, QStringLiteral("The Pelto structure has holes, can't copy board type."));
    QCOMPARE(page.Option(0), 0);

    // Too many inputs for the limit.
    PortPage small(256);
    auto many = Config({28, 28, 30}, 3);
    small.UpdateActualPeltoData(0, &many);
    small.FireCommand(CDlgOrvikPeltoPortCfg::IDC_COPY);
    QCOMPARE(boxes.Boxes().back().text,
             QStringLiteral("More than 256 input ports found in the configuration, can't copy board type."));
    auto outputs = Config({29, 29, 31}, 3);
    small.UpdateActualPeltoData(1, &outputs);
    auto none = Config({}, 3);
    small.UpdateActualPeltoData(0, &none);
    small.FireCommand(CDlgOrvikPeltoPortCfg::IDC_COPY);
    QCOMPARE(boxes.Boxes().back().text,
             QStringLiteral("More than 256 output ports found in the configuration, can't copy board type."));
    QCOMPARE(small.Option(0), 0);

    // The primary's types first, else the redundant's; marks cleared.
    auto primary = Config({28, 0}, 2);
    auto redundant = Config({30, 29}, 2);
    page.UpdateActualPeltoData(0, &primary);
    page.UpdateActualPeltoData(1, &redundant);
    page.Grid().QuickSetNumber(3, 2, 1);
    page.FireCommand(CDlgOrvikPeltoPortCfg::IDC_COPY);
    QCOMPARE(page.Option(0), kAesIn);
    QCOMPARE(page.Option(1), kAesOut);
    QVERIFY(!page.IsReserved(1));
    QCOMPARE(page.Range(1, 2), std::make_pair(1, 128));
    QCOMPARE(boxes.Boxes().size(), size_t{3});
  }

  void sendBuildsTheConfiguration() {
    PortPage page;
    page.Choose(0, kAesIn);
    page.FireCommand(CDlgOrvikPeltoPortCfg::IDC_SEND);
    QCOMPARE(page.sent.size(), size_t{1});
    QCOMPARE(page.sent[0].bytes[7], uint8_t{28});
    QCOMPARE(std::vector<uint8_t>(page.m_StoredConfig.bytes, page.m_StoredConfig.bytes + 362),
             std::vector<uint8_t>(page.sent[0].bytes, page.sent[0].bytes + 362));
    page.EnableControl(0);
    QVERIFY(!page.findControl(CDlgOrvikPeltoPortCfg::IDC_SEND)->isEnabled());
    QVERIFY(!page.findControl(CDlgOrvikPeltoPortCfg::IDC_COPY)->isEnabled());
    QVERIFY(page.findControl(CDlgOrvikPeltoPortCfg::IDC_REFRESH)->isEnabled());
  }

  void modulesWithoutThePanel() {
    PortPage page(512, 12);
    QWidget* grid = page.findControl(CDlgOrvikPeltoPortCfg::IDC_GRID);
    QWidget* send = page.findControl(CDlgOrvikPeltoPortCfg::IDC_SEND);
    const int gridTop = grid->y(), sendTop = send->y();
    const int frameHeight = page.findControl(CDlgOrvikPeltoPortCfg::IDC_FRAME)->height();
    // 122 pixels, but never above the picture's place.
    const int up = std::min(122, gridTop - page.findControl(CDlgOrvikPeltoPortCfg::IDC_PICTURE)->y());
    QVERIFY(up > 0);
    page.LoadImageW();
    page.LoadImageW();  // once in the page's life
    QCOMPARE(grid->y(), gridTop - up);
    QCOMPARE(send->y(), sendTop - up);
    QCOMPARE(page.findControl(CDlgOrvikPeltoPortCfg::IDC_FRAME)->height(), frameHeight - up);
    QVERIFY(page.findControl(CDlgOrvikPeltoPortCfg::IDC_PICTURE)->isHidden());
    QCOMPARE(page.Grid().RowCount(), 24L);

    // A module claiming 1,000 ports: the grid has its rows, the record 24 entries.
    PortPage huge(512, 1000);
    QCOMPARE(huge.Grid().RowCount(), 2000L);
    huge.m_StoredConfig = Config({28}, 1000);
    huge.UpdateVarsData(0, QStringLiteral("t"), true, 512);
    auto detected = Config({28}, 1000);
    huge.UpdateActualPeltoData(0, &detected);
    p2_present_orvik_matrix_configuration c{};
    huge.CollectPortConfigureData(c);
    QCOMPARE(c.bytes[0] * 256 + c.bytes[1], 24);
    QCOMPARE(c.bytes[2 + 15 * 23 + 1], uint8_t{25});
  }
};

}  // namespace test_orvik_pelto_portcfg

VK_QTEST_MAIN(test_orvik_pelto_portcfg::TestOrvikPeltoPortCfg)
#include "test_orvik_pelto_portcfg.moc"
