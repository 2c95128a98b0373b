// The narrow-scale I/O board pages: bit and byte places in the board records,
// lock texts, rate edits and what is sent, the menu, "Apply", numbering,
// rails and the temperature gauge. Fixtures are written from the records'
// byte tables: board record (block at 20), parameter record (block at 9),
// sub-entity status record (rails from 84, temperature at 221).
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <cstring>
#include <vector>

#include "TestPictures.h"
#include "corvane/status/DlgSSSCIOBrd.h"
#include "vkdialog/MyCug.h"
#include "vkdialog/SliderCtrlEx.h"
#include "QtTestMain.h"

using VkControl::CDlgSSSCIOBrdConfig;
using VkControl::CDlgSSSCIOBrdStatus;

namespace test_sssc_ioboard {

constexpr int kBlock = 20;  // board record's data block
constexpr int kParam = 9;   // parameter record's data block

void Put16(uint8_t* p, int at, int v) {
  p[at] = static_cast<uint8_t>(v >> 8);
  p[at + 1] = static_cast<uint8_t>(v);
}
void Put32(uint8_t* p, int at, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

p2_present_board_data Board(int firstInput, int firstOutput, int inputs, int outputs) {
  p2_present_board_data b{};
  Put32(b.bytes, 2, 63);
  Put16(b.bytes, 6, firstInput);
  Put16(b.bytes, 8, firstOutput);
  Put16(b.bytes, 10, inputs);
  Put16(b.bytes, 12, outputs);
  return b;
}

// Two rail entries (rail bit 30 good, rail bit 27 high) and a temperature.
p2_present_subentity_status_data Status(int temperature) {
  p2_present_subentity_status_data s{};
  s.bytes[2] = 3;
  Put32(s.bytes, 84, 0x40000000);
  Put32(s.bytes, 88, 0x80000000);
  Put32(s.bytes, 92, 0x08000000);
  Put32(s.bytes, 96, 0x40000000);
  Put32(s.bytes, 100, 0x01000000);  // rail bit 24, low
  Put32(s.bytes, 104, 0x20000000);
  Put16(s.bytes, 221, temperature);
  return s;
}

class IOStatusHost : public CDlgSSSCIOBrdStatus {
 public:
  using CDlgSSSCIOBrdStatus::m_BoardData2;
  using CDlgSSSCIOBrdStatus::m_BoardParameterData;
  using CDlgSSSCIOBrdStatus::UpdateCtrlData;
  int sentBoard2 = 0, sentParameters = 0;
  p2_present_board_data lastBoard2{};
  p2_present_board_parameter_data lastParameters{};
  bool waitCursor = true;
  // Forged cell-type notifications while the grids are reset.
  bool forgeDuringFill = false;

  platform::LRESULT OnGridNotify(MyCugNotify& n) override {
    if (forgeDuringFill && n.hdr.code == MYCUG_SETCELL) {
      MyCugNotify forged = n;
      forged.hdr.code = MYCUG_CELLTYPE;
      forged.word1 = vkgrid::kCellTypeDropList;
      forged.word2 = 0;
      forged.word3 = n.word2;
      CDlgSSSCIOBrdStatus::OnGridNotify(forged);
    }
    return CDlgSSSCIOBrdStatus::OnGridNotify(n);
  }

 protected:
  void DoSendBoardData2() override {
    ++sentBoard2;
    lastBoard2 = m_BoardData2;
    CheckCursor();
  }
  void DoSendBoardParameterData() override {
    ++sentParameters;
    lastParameters = m_BoardParameterData;
    CheckCursor();
  }
  void CheckCursor() {
    waitCursor =
        waitCursor && QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
  }
};

class IOConfigHost : public CDlgSSSCIOBrdConfig {
 public:
  using CDlgSSSCIOBrdConfig::m_BoardData2;
  using CDlgSSSCIOBrdConfig::UpdateCtrlData;
  int sent = 0;
  p2_present_board_data last{};

 protected:
  void DoSendBoardData2() override {
    ++sent;
    last = m_BoardData2;
  }
};

QString EditText(const QWidget& dlg, int id) {
  auto* e = qobject_cast<QLineEdit*>(vkui::FindControl(&dlg, id));
  return e ? e->text() : QStringLiteral("<missing>");
}
QString Label(const QWidget& dlg, int id) {
  auto* l = qobject_cast<QLabel*>(vkui::FindControl(&dlg, id));
  return l ? l->text() : QStringLiteral("<missing>");
}
bool PageShows(const QWidget& dlg, int id) {
  QWidget* w = vkui::FindControl(&dlg, id);
  return w && !w->isHidden();
}

MyCugNotify Menu(int code, int col, long row, int section, int item = 0) {
  MyCugNotify n;
  n.hdr.idFrom = CDlgSSSCIOBrdStatus::IDC_OUTPUT_GRID;
  n.hdr.code = code;
  n.word1 = col;
  n.word2 = row;
  n.word3 = section;
  n.word4 = item;
  return n;
}

std::vector<int> MenuIds(const MyCug& g) {
  std::vector<int> ids;
  for (const auto& m : g.MenuItems()) ids.push_back(m.id);
  return ids;
}

// The bytes that differ between two records.
template <class R>
std::vector<int> Diff(const R& a, const R& b) {
  std::vector<int> at;
  for (size_t i = 0; i < sizeof a.bytes; ++i)
    if (a.bytes[i] != b.bytes[i]) at.push_back(static_cast<int>(i));
  return at;
}

}  // namespace test_sssc_ioboard

using namespace test_sssc_ioboard;

class TestSsscIOBoard : public QObject {
  Q_OBJECT

 private slots:
  void bitAndBytePlaces() {
    const struct {
      bool enhanced;
      int detectAt;  // block offset of the first detect word
      int lockAt;    // block offset of the lock bytes
    } layouts[] = {{false, 1024, 1040}, {true, 0, 16}};
    for (const auto& l : layouts) {
      // Inputs: 15 is bit 15 of the first word, 16 bit 0 of the second.
      for (const auto& in : {std::pair{15, std::pair{0, 0x80}}, std::pair{16, std::pair{3, 0x01}}}) {
        IOStatusHost dlg;
        auto b1 = Board(0, 0, 32, 32), b2 = Board(0, 0, 32, 32);
        b2.bytes[kBlock + l.detectAt + in.second.first] = static_cast<uint8_t>(in.second.second);
        auto s = Status(30);
        p2_present_board_parameter_data p{};
        dlg.UpdateCtrlData(&s, &b1, &b2, &p, 0, l.enhanced);
        for (int r = 0; r < 32; ++r) QCOMPARE(dlg.GetInputGrid()->GetCellNumber(0, r), r == in.first ? 1 : 0);
      }
      // Outputs 0, 1, 2 read lock bytes 1, 0, 3 past the lock base.
      for (const auto& out : {std::pair{0, 1}, std::pair{1, 0}, std::pair{2, 3}}) {
        IOStatusHost dlg;
        auto b1 = Board(0, 0, 4, 4), b2 = Board(0, 0, 4, 4);
        b2.bytes[kBlock + l.lockAt + out.second] = 0xC0;
        auto s = Status(30);
        p2_present_board_parameter_data p{};
        dlg.UpdateCtrlData(&s, &b1, &b2, &p, 0, l.enhanced);
        for (int r = 0; r < 4; ++r)
          QCOMPARE(dlg.GetOutputGrid()->QuickGetText(1, r),
                   r == out.first ? QStringLiteral("LOCKED") : QStringLiteral("BYPASS"));
      }
      // Output 5's rate is the high nibble of block byte 3 (13: HD), in the
      // parameter record with the enhanced layout.
      IOStatusHost dlg;
      auto b1 = Board(0, 0, 8, 8), b2 = Board(0, 0, 8, 8);
      p2_present_board_parameter_data p{};
      (l.enhanced ? p.bytes + kParam : b2.bytes + kBlock)[3] = 0xD0;
      auto s = Status(30);
      dlg.UpdateCtrlData(&s, &b1, &b2, &p, 0, l.enhanced);
      for (int r = 0; r < 8; ++r) QCOMPARE(dlg.GetOutputGrid()->QuickGetText(0, r), r == 5 ? "HD" : "");
      QCOMPARE(dlg.GetOutputGrid()->GetCellParam(0, 5), 3L);
      QCOMPARE(dlg.GetOutputGrid()->GetCellParam(0, 4), -1L);
    }
  }

  void lockTexts() {
    const struct {
      uint8_t status;
      const char* text;
    } statusCases[] = {{0x80, "UNLOCKED"}, {0xC0, "LOCKED"}, {0xA0, "BYPASS"}, {0x0D, "HD"},
                       {0x0A, "270Mb"},    {0x0F, "3G"},     {0x20, "BYPASS"}, {0x03, "BYPASS"}};
    for (const auto& c : statusCases) {
      IOStatusHost dlg;
      auto b1 = Board(0, 0, 2, 2), b2 = Board(0, 0, 2, 2);
      b2.bytes[kBlock + 1041] = c.status;
      auto s = Status(30);
      p2_present_board_parameter_data p{};
      dlg.UpdateCtrlData(&s, &b1, &b2, &p, 0, false);
      QCOMPARE(dlg.GetOutputGrid()->QuickGetText(1, 0), QString::fromLatin1(c.text));
    }
    // Configuration page: output 0's rate nibble 7 is Auto, 14 Bypass.
    const struct {
      uint8_t status;
      int nibble;
      const char* text;
    } configCases[] = {{0x05, 14, "HD"}, {0x25, 7, "Bypass"}, {0x25, 14, "HD"},     {0x45, 14, "Bypass"},
                       {0x45, 7, "HD"},  {0x00, 0, "143Mb"},  {0x07, 10, "Bypass"}, {0x06, 15, "3G"}};
    for (const auto& c : configCases) {
      IOConfigHost dlg;
      auto b1 = Board(0, 0, 2, 2), b2 = Board(0, 0, 2, 2);
      b2.bytes[kBlock + 1041] = c.status;
      b2.bytes[kBlock + 1] = static_cast<uint8_t>(c.nibble);
      dlg.UpdateCtrlData(&b1, &b2, 0);
      QCOMPARE(dlg.GetOutputGrid()->QuickGetText(1, 0), QString::fromLatin1(c.text));
    }
  }

  void aChosenRateIsSentOnceKeepingEveryOtherNibble() {
    for (bool enhanced : {false, true}) {
      IOStatusHost dlg;
      auto b1 = Board(0, 0, 4, 4), b2 = Board(0, 0, 4, 4);
      p2_present_board_parameter_data p{};
      uint8_t* rates = enhanced ? p.bytes + kParam : b2.bytes + kBlock;
      // Outputs 0..3: AUTO (7), unlisted 143Mb (8), unlisted 540Mb (12), 3G (15);
      // output 31 beyond the count: unlisted 177Mb (9).
      rates[0] = 0xFC;  // word 0: output 3 in bits 12-15, output 0 in bits 0-3
      rates[1] = 0x87;
      rates[14] = 0x90;
      b2.bytes[kBlock + 1500] = 0x5A;  // some other byte of the record
      auto s = Status(30);
      dlg.UpdateCtrlData(&s, &b1, &b2, &p, 0, enhanced);
      QCOMPARE(dlg.GetOutputGrid()->QuickGetText(0, 0), QStringLiteral("AUTO"));
      QCOMPARE(dlg.GetOutputGrid()->QuickGetText(0, 1), QString());
      QCOMPARE(dlg.GetOutputGrid()->QuickGetText(0, 3), QStringLiteral("3G"));
      dlg.GetOutputGrid()->ChooseDropListItem(0, 0, 3);  // HD
      QCOMPARE(dlg.sentBoard2, enhanced ? 0 : 1);
      QCOMPARE(dlg.sentParameters, enhanced ? 1 : 0);
      QVERIFY(dlg.waitCursor);
      QVERIFY(!QApplication::overrideCursor());
      if (enhanced) {
        QCOMPARE(Diff(dlg.lastParameters, p), std::vector<int>{kParam + 1});
        QCOMPARE(dlg.lastParameters.bytes[kParam + 1], uint8_t{0x8D});
        QVERIFY(Diff(dlg.m_BoardData2, b2).empty());
      } else {
        QCOMPARE(Diff(dlg.lastBoard2, b2), std::vector<int>{kBlock + 1});
        QCOMPARE(dlg.lastBoard2.bytes[kBlock + 1], uint8_t{0x8D});
      }
      // Choosing the same rate again sends nothing.
      dlg.GetOutputGrid()->ChooseDropListItem(0, 0, 3);
      QCOMPARE(dlg.sentBoard2 + dlg.sentParameters, 1);
    }
  }

  void theMenuAndSetAll() {
    IOStatusHost dlg;
    auto b1 = Board(0, 0, 3, 3), b2 = Board(0, 0, 3, 3);
    b2.bytes[kBlock + 1] = 0x77;  // outputs 0, 1 AUTO
    b2.bytes[kBlock + 0] = 0x0D;  // output 2 HD
    auto s = Status(30);
    p2_present_board_parameter_data p{};
    dlg.UpdateCtrlData(&s, &b1, &b2, &p, 0, false);
    MyCug& g = *dlg.GetOutputGrid();
    const struct {
      int col;
      long row;
      int section;
      std::vector<int> ids;
    } cases[] = {{0, 0, vkgrid::kSectionGrid, {1301}},
                 {0, 2, vkgrid::kSectionGrid, {1301, 1302}},
                 {1, 2, vkgrid::kSectionGrid, {}},
                 {0, 2, vkgrid::kSectionSideHeading, {}}};
    for (const auto& c : cases) {
      g.AddMenuItem(9999, QStringLiteral("stale"));
      auto n = Menu(MYCUG_MENUSTART, c.col, c.row, c.section);
      QCOMPARE(dlg.OnGridNotify(n), platform::LRESULT{0});
      QCOMPARE(MenuIds(g), c.ids);
    }
    auto start = Menu(MYCUG_MENUSTART, 0, 2, vkgrid::kSectionGrid);
    dlg.OnGridNotify(start);
    QCOMPARE(g.MenuItems()[0].text, QStringLiteral("Set All Outputs to \"AUTO\""));
    QCOMPARE(g.MenuItems()[1].text, QStringLiteral("Set All Outputs to \"HD\""));
    // An empty cell offers only the first item.
    g.QuickSetText(0, 1, QString());
    auto empty = Menu(MYCUG_MENUSTART, 0, 1, vkgrid::kSectionGrid);
    dlg.OnGridNotify(empty);
    QCOMPARE(MenuIds(g), std::vector<int>{1301});
    g.QuickSetText(0, 1, QStringLiteral("AUTO"));
    // "AUTO" for all when output 2 is HD: one send.
    auto all = Menu(MYCUG_MENUCOMMAND, 0, 0, vkgrid::kSectionGrid, 1301);
    dlg.OnGridNotify(all);
    QCOMPARE(dlg.sentBoard2, 1);
    QCOMPARE(dlg.lastBoard2.bytes[kBlock + 0], uint8_t{0x07});
    QCOMPARE(dlg.lastBoard2.bytes[kBlock + 1], uint8_t{0x77});
    // Again: every output already has it, nothing is sent; nor for another item
    // or another section.
    dlg.OnGridNotify(all);
    auto other = Menu(MYCUG_MENUCOMMAND, 0, 0, vkgrid::kSectionGrid, 1234);
    dlg.OnGridNotify(other);
    auto side = Menu(MYCUG_MENUCOMMAND, 0, 0, vkgrid::kSectionSideHeading, 1301);
    dlg.OnGridNotify(side);
    QCOMPARE(dlg.sentBoard2, 1);
    // The clicked row's option for all.
    g.SelectDropListItem(0, 1, 4);  // 3G
    auto clicked = Menu(MYCUG_MENUCOMMAND, 0, 1, vkgrid::kSectionGrid, 1302);
    dlg.OnGridNotify(clicked);
    QCOMPARE(dlg.sentBoard2, 2);
    for (int r = 0; r < 3; ++r) QCOMPARE(g.QuickGetText(0, r), QStringLiteral("3G"));
    QCOMPARE(dlg.lastBoard2.bytes[kBlock + 0], uint8_t{0x0F});
    QCOMPARE(dlg.lastBoard2.bytes[kBlock + 1], uint8_t{0xFF});
  }

  void notificationsWhileFillingSendNothing() {
    IOStatusHost dlg;
    // Before any fill: the grids are not ready.
    auto early = Menu(MYCUG_CELLTYPE, vkgrid::kCellTypeDropList, 0, 0);
    dlg.OnGridNotify(early);
    auto b1 = Board(0, 0, 4, 4), b2 = Board(0, 0, 4, 4);
    b2.bytes[kBlock + 1] = 0x07;
    auto s = Status(30);
    p2_present_board_parameter_data p{};
    dlg.UpdateCtrlData(&s, &b1, &b2, &p, 0, false);
    // The next update clears the cells first: every cell-type notification
    // while it runs is ignored.
    b2.bytes[kBlock + 1] = 0x0D;
    dlg.forgeDuringFill = true;
    dlg.UpdateCtrlData(&s, &b1, &b2, &p, 0, false);
    dlg.forgeDuringFill = false;
    QCOMPARE(dlg.sentBoard2 + dlg.sentParameters, 0);
    QCOMPARE(dlg.GetOutputGrid()->QuickGetText(0, 0), QStringLiteral("HD"));
    // A negative row is ignored too.
    dlg.GetOutputGrid()->QuickSetText(0, 0, QStringLiteral("3G"));
    auto negative = Menu(MYCUG_CELLTYPE, vkgrid::kCellTypeDropList, 0, -1);
    dlg.OnGridNotify(negative);
    QCOMPARE(dlg.sentBoard2, 0);
  }

  void numberingCountsAndLaterUpdates() {
    IOStatusHost dlg;
    auto b1 = Board(0, 0, 1, 1), b2 = Board(16, 8, 40, 33);
    auto s = Status(30);
    p2_present_board_parameter_data p{};
    dlg.UpdateCtrlData(&s, &b1, &b2, &p, 0, false);
    MyCug& in = *dlg.GetInputGrid();
    MyCug& out = *dlg.GetOutputGrid();
    QCOMPARE(in.RowCount(), 32L);
    QCOMPARE(out.RowCount(), 32L);
    QCOMPARE(in.QuickGetText(-1, 0), QStringLiteral("17"));
    QCOMPARE(in.QuickGetText(-1, 1), QStringLiteral("18"));
    QCOMPARE(out.QuickGetText(-1, 0), QStringLiteral("9"));
    QCOMPARE(in.QuickGetText(-1, -1), QStringLiteral("Input #"));
    QCOMPARE(in.QuickGetText(0, -1), QStringLiteral("Input Detect"));
    QCOMPARE(out.QuickGetText(-1, -1), QStringLiteral("Output #"));
    QCOMPARE(out.QuickGetText(1, -1), QStringLiteral("Output Lock Status"));
    // A later update with a number offset and fewer outputs: the rows stay.
    auto b3 = Board(0, 0, 2, 2);
    dlg.UpdateCtrlData(&s, &b1, &b3, &p, 100, false);
    QCOMPARE(out.RowCount(), 32L);
    QCOMPARE(out.QuickGetText(-1, 0), QStringLiteral("101"));
    QCOMPARE(out.QuickGetText(1, 1), QStringLiteral("BYPASS"));
    QCOMPARE(out.QuickGetText(1, 2), QString());  // cleared, not filled
    // A grid first attached with fewer rows fills only those.
    IOStatusHost narrow;
    auto b4 = Board(0, 0, 2, 2);
    narrow.UpdateCtrlData(&s, &b1, &b4, &p, 0, false);
    narrow.UpdateCtrlData(&s, &b1, &b2, &p, 0, false);
    QCOMPARE(narrow.GetOutputGrid()->RowCount(), 2L);
  }

  void railsGaugeAndNullRecords() {
    IOStatusHost dlg;
    auto* gauge = dlg.GetGauge();
    QCOMPARE(vkui::CtrlId(gauge), 1927);
    QCOMPARE(gauge->GetUnit(), QString::fromUtf8("\u02DAC"));
    QCOMPARE(gauge->GetCaption(), QStringLiteral("Temperature"));
    QCOMPARE(gauge->geometry(), vkui::FindControl(&dlg, 1920)->geometry());
    QVERIFY(!PageShows(dlg, 1920));
    auto s = Status(95);
    dlg.UpdateCtrlData(&s, nullptr, nullptr, nullptr, 0, false);
    QCOMPARE(gauge->GetValue(), 80.0f);
    QCOMPARE(EditText(dlg, 1915), QStringLiteral("Good"));
    QCOMPARE(EditText(dlg, 1916), QStringLiteral("High"));
    QCOMPARE(EditText(dlg, 1919), QStringLiteral("Low"));
    QCOMPARE(EditText(dlg, 1917), QString());
    QVERIFY(!dlg.GetOutputGrid()->parent());                          // no board records: no grids yet
    dlg.UpdateCtrlData(nullptr, nullptr, nullptr, nullptr, 0, true);  // ignored
    QCOMPARE(Label(dlg, 2044), QStringLiteral("+24V"));
    // Enhanced: the rails of board1's header word at block 0x106 (24 V bits
    // 8-9, VIO1 bits 2-3, VIO2 bits 0-1).
    auto b1 = Board(0, 0, 2, 2), b2 = Board(0, 0, 2, 2);
    b1.bytes[kBlock + 0x106] = 0x02;  // 24 V high
    b1.bytes[kBlock + 0x107] = 0x03;  // VIO1 low, VIO2 good
    p2_present_board_parameter_data p{};
    auto cool = Status(25);
    dlg.UpdateCtrlData(&cool, &b1, &b2, &p, 0, true);
    QCOMPARE(gauge->GetValue(), 25.0f);
    QCOMPARE(EditText(dlg, 1915), QStringLiteral("Good"));
    QCOMPARE(EditText(dlg, 1916), QStringLiteral("Low"));
    QCOMPARE(EditText(dlg, 1917), QStringLiteral("High"));
    QCOMPARE(Label(dlg, 2044), QStringLiteral("2.5V"));
    QCOMPARE(Label(dlg, 2045), QStringLiteral("3.3V"));
    QCOMPARE(Label(dlg, 2046), QStringLiteral("1.2V"));
    for (int id : {2047, 2048, 1918, 1919}) QVERIFY(!PageShows(dlg, id));
    vktest::SaveShot(&dlg, QStringLiteral("sssc_ioboard_status_enhanced"));
    // A later standard update keeps the new labels.
    dlg.UpdateCtrlData(&s, &b1, &b2, &p, 0, false);
    QCOMPARE(Label(dlg, 2044), QStringLiteral("2.5V"));
    QCOMPARE(EditText(dlg, 1916), QStringLiteral("High"));
    // Enhanced without board1: the rails stay, nothing breaks.
    dlg.UpdateCtrlData(&s, nullptr, nullptr, nullptr, 0, true);
    QCOMPARE(EditText(dlg, 1915), QStringLiteral("Good"));
    // A rail count of 255 reads only the 21 entries inside the record.
    auto claims = Status(30);
    claims.bytes[2] = 255;
    Put32(claims.bytes, 84 + 8 * 20, 0x02000000);  // the last whole entry: rail bit 25
    Put32(claims.bytes, 88 + 8 * 20, 0x80000000);
    dlg.UpdateCtrlData(&claims, nullptr, nullptr, nullptr, 0, false);
    QCOMPARE(EditText(dlg, 1918), QStringLiteral("Good"));
  }

  void standardStatusPagePicture() {
    IOStatusHost dlg;
    auto b1 = Board(0, 0, 16, 16), b2 = Board(0, 0, 16, 16);
    Put16(b2.bytes, kBlock + 1024, 0x0F0F);
    for (int w = 0; w < 4; ++w) Put16(b2.bytes, kBlock + 2 * w, 0x7DAE);
    for (int k = 0; k < 16; ++k) b2.bytes[kBlock + 1040 + k] = k % 3 ? 0xC0 : 0x80;
    auto s = Status(47);
    p2_present_board_parameter_data p{};
    dlg.UpdateCtrlData(&s, &b1, &b2, &p, 0, false);
    vktest::SaveShot(&dlg, QStringLiteral("sssc_ioboard_status"));
  }

  void configurationApply() {
    IOConfigHost dlg;
    auto* apply = qobject_cast<QPushButton*>(vkui::FindControl(&dlg, 1849));
    QVERIFY(apply);
    // Counts come from the first record, rates from the second.
    auto b1 = Board(16, 0, 3, 3), b2 = Board(0, 0, 1, 1);
    b2.bytes[kBlock + 1] = 0x98;  // output 0 143Mb, output 1 177Mb
    b2.bytes[kBlock + 0] = 0x0C;  // output 2 540Mb
    b2.bytes[kBlock + 2] = 0x30;  // output 7 beyond the count: unlisted 3
    dlg.UpdateCtrlData(&b1, &b2, 0);
    MyCug& g = *dlg.GetOutputGrid();
    QCOMPARE(g.RowCount(), 3L);
    QCOMPARE(dlg.GetInputGrid()->QuickGetText(-1, 0), QStringLiteral("17"));
    QCOMPARE(g.QuickGetText(0, 0), QStringLiteral("143Mb"));
    QCOMPARE(g.QuickGetText(0, 1), QStringLiteral("177Mb"));
    QCOMPARE(g.QuickGetText(0, 2), QStringLiteral("540Mb"));
    QVERIFY(!apply->isEnabled());
    g.GotoCell(0, 1);  // no difference
    QVERIFY(!apply->isEnabled());
    dlg.FireCommand(1849);
    QCOMPARE(dlg.sent, 0);
    g.ChooseDropListItem(0, 1, 7);  // HD
    QCOMPARE(dlg.sent, 0);          // nothing until "Apply"
    g.GotoCell(0, 2);
    QVERIFY(apply->isEnabled());
    dlg.FireCommand(1849);
    QCOMPARE(dlg.sent, 1);
    QVERIFY(apply->isEnabled());  // the button's state does not change
    QCOMPARE(Diff(dlg.last, b2), std::vector<int>{kBlock + 1});
    QCOMPARE(dlg.last.bytes[kBlock + 1], uint8_t{0xD8});
    dlg.FireCommand(1849);  // nothing differs any more
    QCOMPARE(dlg.sent, 1);
    g.GotoCell(0, 0);
    QVERIFY(!apply->isEnabled());
    g.ChooseDropListItem(0, 0, 1);  // Auto
    g.GotoCell(0, 1);
    QVERIFY(apply->isEnabled());
    dlg.UpdateCtrlData(&b1, &b2, 0);
    QVERIFY(!apply->isEnabled());
    QCOMPARE(g.QuickGetText(0, 0), QStringLiteral("143Mb"));
    dlg.UpdateCtrlData(nullptr, &b2, 0);  // ignored
    vktest::SaveShot(&dlg, QStringLiteral("sssc_ioboard_config"));
  }
};

VK_QTEST_MAIN(TestSsscIOBoard)
#include "test_sssc_ioboard.moc"
