// The mux/demux page of the embedder and de-embedder boards. Records are
// written byte by byte from the board records' layout: board record {board
// id at 0, type (32-bit) at 2, first input at 6, first output at 8, input
// count at 10, output count at 12, block from 20 with the header at 0x500
// (first mux/demux I/O / 16 at +4)}; parameter record {board id at 0, type at
// 2, length at 7, block from 9: group mutes 0x288 + q(v), time codes 0x2A0 +
// p(v) (256-channel boards: words at 0x2A0 + 2i), group table 0x2C0 + p(n)};
// p(n) = (n - 1) XOR 1, q(v) = ((v - 1) / 2) XOR 1. All big-endian.
#include <QGroupBox>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "AudioPageTestSupport.h"
#include "QtTestMain.h"
#include "TestPictures.h"
#include "corvane/audio/DlgOrvikMuxDelay.h"
#include "corvane/model/OrvikMatrixCfgData.h"
#include "vkdialog/GridCellTypes.h"
#include "vkdialog/ModalRecorder.h"
#include "vkdialog/MyCug.h"

namespace test_orvik_mux_delay {

using namespace VkControl;
using Dlg = CDlgOrvikMuxDelay;

constexpr size_t kBlock = 20;
constexpr size_t kParams = 9;
int P(int n) { return (n - 1) ^ 1; }

struct Records {
  p2_present_board_data board{};
  p2_present_board_parameter_data params{};
  uint8_t& Param(int at) { return params.bytes[kParams + at]; }
};

void Put16(uint8_t* at, unsigned v) {
  at[0] = static_cast<uint8_t>(v >> 8);
  at[1] = static_cast<uint8_t>(v);
}

// A board's records: board id 2, counts by kind, first video 0.
Records Make(uint32_t type, uint16_t inStart = 0, uint16_t outStart = 0, uint16_t count = 0) {
  Records r;
  const bool demux = type == 47 || type == 59 || type == 63 || type == 65;
  const bool wide = type == 59 || type == 60 || type == 65 || type == 66;
  if (count == 0) count = wide ? 256 : 128;
  for (auto* b : {r.board.bytes, r.params.bytes}) {
    b[1] = 2;
    for (int i = 0; i < 4; ++i) b[2 + i] = static_cast<uint8_t>(type >> (24 - 8 * i));
  }
  Put16(r.board.bytes + 6, inStart);
  Put16(r.board.bytes + 8, outStart);
  Put16(r.board.bytes + (demux ? 10 : 12), count);
  r.params.bytes[7] = 0x08;  // 2,048 bytes
  return r;
}

// The page with its hooks answered and its calls recorded.
class Page : public Dlg {
 public:
  using Dlg::IsChangedParameter;
  unsigned offset = 0;
  QString ip;
  COrvikMatrixCfgData* config = nullptr;
  bool haveBoard = true;
  p2_present_board_parameter_data current{};  // the board's parameters as the host has them
  int applied = 0;
  Records sent;

  explicit Page(int property) {
    SetPropertyType(static_cast<uint16_t>(property));
    resize(1000, 900);
  }
  void Load(Records& r) {
    current = r.params;
    UpdateCtrlData(&r.board, &r.params, 0);
  }
  MyCug* G() { return GetGrid(); }
  int Col(ColumnKind kind) { return ColumnOf(kind); }
  QPushButton* Button(int id) { return findControl<QPushButton>(id); }
  // A click on a check box as the kit reports it.
  void Toggle(ColumnKind kind, long row) {
    vkgrid::CheckBoxType::Toggle(*G(), vkgrid::kCellTypeCheckBox, Col(kind), row);
  }
  void Choose(ColumnKind kind, long row, int option) { G()->ChooseDropListItem(Col(kind), row, option); }
  int Option(ColumnKind kind, long row) { return audiotest::Option(G(), Col(kind), row); }
  uint8_t Edited(int at) const { return GetEditedParameters().bytes[kParams + at]; }

 protected:
  int GetBoardParameterData(p2_present_board_parameter_data* out) override {
    if (!haveBoard) return 0;
    *out = current;
    return 1;
  }
  unsigned GetMtxOffset() override { return offset; }
  QString GetOrvikBaseIP() override { return ip; }
  COrvikMatrixCfgData* GetOrvikMatrixCfgDataPtr() override { return config; }
  void DoAudioDataChange(p2_present_board_data* board, p2_present_board_parameter_data* params) override {
    ++applied;
    sent.board = *board;
    sent.params = *params;
  }
};

class OrvikMuxDelayTest : public QObject {
  Q_OBJECT

 private slots:
  // Each board type's layout in both modes: columns, headings, widths, buttons.
  void layouts() {
    struct Case {
      uint32_t type;
      int property;
      int cols;
      const char* col1;
      int col2Width;
      bool default1, default2;
      const char* caption1;
      const char* side0;
    };
    const Case cases[] = {
        {47, 0, 3, "Orvik Group Assignment", 150, true, true, "Default Config 1/2", "Video 1 - Group 1"},
        {63, 0, 3, "Orvik Group Assignment", 0, true, true, "Default Config 1/2", "Video 1 - Group 1"},
        {59, 0, 4, "Orvik Input Mute", 100, false, false, "Default Config 1/2", "Video 1 - Group 1"},
        {65, 0, 4, "Orvik Input Mute", 0, false, false, "Default Config 1/2", "Video 1 - Group 1"},
        {48, 0, 4, "Pass-Through", 200, true, false, "Default Config", "Video 1 - Group 1"},
        {60, 0, 4, "Pass-Through", 100, false, false, "Default Config 1/2", "Video 1 - Group 1"},
        {47, 1, 3, "Enable", 200, true, false, "Default Config", "Video Input 1"},
        {64, 1, 3, "Enable", 200, true, false, "Default Config", "Video Output 1"},
        {66, 1, 3, "Enable", 200, false, false, "Default Config 1/2", "Video Output 1"},
    };
    for (const Case& c : cases) {
      const QByteArray what = QByteArray::number(c.type) + " mode " + QByteArray::number(c.property);
      Records r = Make(c.type);
      Page page(c.property);
      page.Load(r);
      MyCug* g = page.G();
      QCOMPARE(g->ColCount(), c.cols);
      QCOMPARE(g->RowCount(), c.property == 0 ? 64L : 16L);
      QCOMPARE(g->QuickGetText(1, -1), QString::fromLatin1(c.col1));
      QVERIFY2(g->ColWidth(2) == c.col2Width, what);
      QCOMPARE(g->ColWidth(0), 0);  // the label column carries the names unseen
      QVERIFY2(!page.Button(Dlg::IDC_DEFAULT1)->isHidden() == c.default1, what);
      QVERIFY2(!page.Button(Dlg::IDC_DEFAULT2)->isHidden() == c.default2, what);
      QCOMPARE(page.Button(Dlg::IDC_DEFAULT1)->text(), QString::fromLatin1(c.caption1));
      QCOMPARE(g->QuickGetText(-1, 0), QString::fromLatin1(c.side0));
    }
    // The mapping column of a 256-channel board and an unknown board type.
    Records r = Make(60, 0, 256);
    Page wide(0);
    wide.Load(r);
    QCOMPARE(wide.G()->QuickGetText(wide.Col(Dlg::kMapping), 1), QStringLiteral("Orvik Output 261 to 264"));
    Records other = Make(28);
    Page none(0);
    none.Load(other);
    QCOMPARE(none.findControl<QGroupBox>(Dlg::IDC_FRAME)->title(), QStringLiteral("Mux/Demux Setup"));
    QCOMPARE(none.G()->ColCount(), 0);
    QCOMPARE(none.GetGroupNumber(), 0);
    // The record of a served board arriving later fills the same page.
    Records late = Make(47);
    none.Load(late);
    QCOMPARE(none.G()->ColCount(), 3);
    QCOMPARE(none.G()->RowCount(), 64L);
  }

  // The title's numbers and the group options of a de-embedder in a module at 512.
  void titleAndOptions() {
    Records r = Make(47, 128, 0, 128);
    Page page(0);
    page.offset = 512;
    page.Load(r);
    QCOMPARE(page.findControl<QGroupBox>(Dlg::IDC_FRAME)->title(),
             QStringLiteral("Input Demux - Orvik Inputs 641 - 768, Video Inputs 1 - 16"));
    const QStringList options = vkgrid::LabelOptions([&] {
      vkgrid::GridCell cell;
      page.G()->GetCellIndirect(page.Col(Dlg::kGroup), 0, &cell);
      return cell.GetLabelText();
    }());
    QCOMPARE(options.size(), 33);
    QCOMPARE(options[0], QStringLiteral("None"));
    QCOMPARE(options[1], QStringLiteral("Orvik Channel 641 - 644"));
    QCOMPARE(options[32], QStringLiteral("Orvik Channel 765 - 768"));
    QCOMPARE(page.Option(Dlg::kGroup, 0), 0);
    QCOMPARE(page.GetGroupNumber(), 32);
    QVERIFY(!page.G()->isHidden());
    vktest::SaveShot(&page, "orvik_mux_delay_demux_audio");
  }

  // The de-embedder's group choices: every refusal in its order, and "None".
  void demuxGroupChoices() {
    Records r = Make(47);
    r.Param(0x2A0 + P(1)) = 0x80 | 9;  // video 1's time code on channel index 9 (group 2)
    Page page(0);
    page.Load(r);
    QVERIFY(page.IsTimeCodeChannelUsed(9));
    vkui::ModalRecorder boxes;
    // Option 3 is Orvik group 2: channels 8..11, one of them the time code.
    page.Choose(Dlg::kGroup, 5, 3);
    QCOMPARE(boxes.Boxes().size(), size_t{1});
    QCOMPARE(boxes.Boxes()[0].text,
             QStringLiteral("The selected Orvik Group contains an input that has been used in a timecode embed."));
    QCOMPARE(page.Option(Dlg::kGroup, 5), 0);
    QCOMPARE(page.GetGroupOfRow(5), -1);
    QVERIFY(!page.IsGroupChannelUsed(8));

    // Another group on row 5, then the same group for row 0: refused, naming row 5.
    page.Choose(Dlg::kGroup, 5, 4);
    QCOMPARE(page.GetGroupOfRow(5), 3);
    for (int ch = 12; ch < 16; ++ch) QVERIFY(page.IsGroupChannelUsed(ch));
    page.Choose(Dlg::kGroup, 0, 4);
    QCOMPARE(boxes.Boxes().size(), size_t{2});
    QCOMPARE(boxes.Boxes()[1].text,
             QStringLiteral("The selected Orvik Group has already had Video 2 - Group 2 assigned to it."));
    QCOMPARE(page.Option(Dlg::kGroup, 0), 0);
    // "None" on option 4 releases group 3 at once.
    page.Choose(Dlg::kGroup, 5, 0);
    QCOMPARE(page.GetGroupOfRow(5), -1);
    for (int ch = 12; ch < 16; ++ch) QVERIFY(!page.IsGroupChannelUsed(ch));
    QCOMPARE(boxes.Boxes().size(), size_t{2});
    // A change from one group to another releases the first.
    page.Choose(Dlg::kGroup, 6, 1);
    page.Choose(Dlg::kGroup, 6, 5);
    QVERIFY(!page.IsGroupChannelUsed(0));
    QVERIFY(page.IsGroupChannelUsed(16));
    // The embedded mute of a row with a group releases and takes it back.
    page.Toggle(Dlg::kMute, 6);
    QCOMPARE(page.GetGroupOfRow(6), -1);
    QVERIFY(!page.IsGroupChannelUsed(16));
    page.Toggle(Dlg::kMute, 6);
    QCOMPARE(page.GetGroupOfRow(6), 4);
    QVERIFY(page.IsGroupChannelUsed(16));
  }

  // Saving: row 6 on option 3 (a de-embedder), row 0 of an embedder, time codes.
  void savedBytes() {
    {
      Records r = Make(47);
      r.Param(0x2C0 + 40) = 0x55;  // past the 32 entries: kept
      Page page(0);
      page.Load(r);
      page.Choose(Dlg::kGroup, 6, 3);
      page.Toggle(Dlg::kMute, 9);  // video 3 group 2: byte 0x288 + 0, bit 1
      QVERIFY(page.IsChangedParameter());
      QCOMPARE(page.Edited(0x2C3), uint8_t{0x86});
      QCOMPARE(page.Edited(0x288), uint8_t{0x02});
      QCOMPARE(page.Edited(0x2C0 + 40), uint8_t{0x55});
      for (int i : {0, 1, 2}) QCOMPARE(page.Edited(0x2C0 + i), uint8_t{0});
    }
    {
      Records r = Make(48);
      Page page(0);
      page.Load(r);
      // Every group passed through (mute bits clear): mute and group cells blank.
      QCOMPARE(page.G()->GetCellNumber(page.Col(Dlg::kPassThrough), 0), 1);
      QCOMPARE(page.Option(Dlg::kGroup, 0), -1);
      page.Toggle(Dlg::kPassThrough, 0);
      QCOMPARE(page.G()->GetCellNumber(page.Col(Dlg::kMute), 0), 1);  // entry's bit 7 clear
      page.Toggle(Dlg::kMute, 0);
      QCOMPARE(page.GetGroupOfRow(0), 0);
      page.Choose(Dlg::kGroup, 0, 2);
      QVERIFY(page.IsChangedParameter());
      QCOMPARE(page.Edited(0x289), uint8_t{0x01});
      QCOMPARE(page.Edited(0x2C1), uint8_t{0x82});
      QCOMPARE(page.Edited(0x2C0), uint8_t{0x00});  // row 1 passed through: the board's value
    }
    struct TimeCode {
      uint32_t type;
      int at;
      uint8_t first, second;
    };
    for (const TimeCode& t : {TimeCode{47, 0x2A1, 0x85, 0x00}, TimeCode{59, 0x2A0, 0x80, 0x05},
                              TimeCode{64, 0x2A1, 0x85, 0x00}, TimeCode{66, 0x2A0, 0x80, 0x05}}) {
      Records r = Make(t.type);
      Page page(1);
      page.Load(r);
      page.Choose(Dlg::kTCChannel, 0, 5);
      page.Toggle(Dlg::kTCEnable, 0);
      QVERIFY(page.IsTimeCodeChannelUsed(5));
      QVERIFY(page.IsChangedParameter());
      QCOMPARE(page.Edited(t.at), t.first);
      QCOMPARE(page.Edited(t.at + 1), t.second);
    }
  }

  // Time-code choices of a de-embedder: a channel in use and one of an enabled group.
  void timeCodeRefusals() {
    Records r = Make(47);
    r.Param(0x2C0 + P(1)) = 0x80 | 0;  // Orvik group 0 (channels 0..3) on row 0
    r.Param(0x2A0 + P(2)) = 0x80 | 7;  // video 2's time code on channel 7
    Page page(1);
    page.Load(r);
    QCOMPARE(page.Option(Dlg::kTCChannel, 1), 7);
    QCOMPARE(page.G()->GetCellNumber(page.Col(Dlg::kTCEnable), 1), 1);
    vkui::ModalRecorder boxes;
    page.Choose(Dlg::kTCChannel, 0, 7);
    QCOMPARE(boxes.Boxes().back().text, QStringLiteral("The selected timecode input is already in use."));
    QCOMPARE(page.Option(Dlg::kTCChannel, 0), 0);
    page.Choose(Dlg::kTCChannel, 0, 2);
    page.Toggle(Dlg::kTCEnable, 0);
    QCOMPARE(boxes.Boxes().back().text,
             QStringLiteral("The selected timecode input is in use by an embedded Orvik Group."));
    QCOMPARE(page.G()->GetCellNumber(page.Col(Dlg::kTCEnable), 0), 0);
    page.Choose(Dlg::kTCChannel, 0, 9);
    page.Toggle(Dlg::kTCEnable, 0);
    QVERIFY(page.IsTimeCodeChannelUsed(9));
    page.Toggle(Dlg::kTCEnable, 0);
    QVERIFY(!page.IsTimeCodeChannelUsed(9));
    QCOMPARE(boxes.Boxes().size(), size_t{2});
    // Only "Default Config" on the time-code page of a 128-channel de-embedder.
    QVERIFY(!page.Button(Dlg::IDC_DEFAULT1)->isHidden());
    QVERIFY(page.Button(Dlg::IDC_DEFAULT2)->isHidden());
    QCOMPARE(page.Button(Dlg::IDC_DEFAULT1)->text(), QStringLiteral("Default Config"));
    vktest::SaveShot(&page, "orvik_mux_delay_demux_timecode");
  }

  // A check box changes the saved copy; "Apply" hands it on and the page is clean again.
  void changeAndApply() {
    Records r = Make(47);
    Page page(0);
    page.Load(r);
    QVERIFY(!page.IsChangedParameter());
    page.Toggle(Dlg::kMute, 3);
    QVERIFY(page.IsChangedParameter());
    page.FireCommand(Dlg::IDC_APPLY);
    QCOMPARE(page.applied, 1);
    QCOMPARE(page.sent.params.bytes[kParams + 0x289], uint8_t{0x08});
    QCOMPARE(page.sent.board.bytes[kBlock + 0x289], uint8_t{0x08});  // the board copy carries the block
    QVERIFY(!page.IsChangedParameter());
    // Without a board nothing is saved from the grid; "Apply" still hands on the copy.
    page.haveBoard = false;
    page.Toggle(Dlg::kMute, 4);
    QVERIFY(!page.IsChangedParameter());
    page.FireCommand(Dlg::IDC_APPLY);
    QCOMPARE(page.applied, 2);
    QCOMPARE(page.sent.params.bytes[kParams + 0x289], uint8_t{0x08});
    // A record claiming 65,535 bytes and a board claiming 65,535 channels stay inside their fields.
    Records big = Make(47, 0, 0, 65535);
    big.params.bytes[7] = 0xFF;
    big.params.bytes[8] = 0xFF;
    Page wide(1);
    wide.Load(big);
    vkgrid::GridCell cell;
    wide.G()->GetCellIndirect(wide.Col(Dlg::kTCChannel), 0, &cell);
    QCOMPARE(vkgrid::LabelOptions(cell.GetLabelText()).size(), 128);
    wide.Toggle(Dlg::kTCEnable, 3);
    QVERIFY(wide.IsChangedParameter());
    wide.FireCommand(Dlg::IDC_APPLY);
    QCOMPARE(wide.sent.board.bytes[kBlock + 0x2A0 + P(4)], uint8_t{0x80});
  }

  // The menus: by column, audio mode only; commands leave the bookkeeping alone.
  void menus() {
    Records r = Make(48);
    Page page(0);
    page.Load(r);
    page.OnGridMenuStart(page.Col(Dlg::kPassThrough), 2, vkgrid::kSectionGrid);
    QCOMPARE(page.G()->MenuItems().size(), size_t{2});
    QCOMPARE(page.G()->MenuItems()[0].text, QStringLiteral("Clear All Passthrough Selections"));
    page.OnGridMenuCommand(page.Col(Dlg::kPassThrough), 2, vkgrid::kSectionGrid, Dlg::ID_CLEAR_PASS);
    for (long row : {0L, 63L}) {
      QCOMPARE(page.G()->GetCellNumber(page.Col(Dlg::kPassThrough), row), 0);
      QCOMPARE(page.G()->GetCellNumber(page.Col(Dlg::kMute), row), 1);  // restored from the board
    }
    page.OnGridMenuStart(page.Col(Dlg::kMute), 2, vkgrid::kSectionGrid);
    QCOMPARE(page.G()->MenuItems()[1].text, QStringLiteral("Set All Mute Selections"));
    page.OnGridMenuCommand(page.Col(Dlg::kMute), 2, vkgrid::kSectionGrid, Dlg::ID_CLEAR_MUTE);
    QCOMPARE(page.G()->GetCellNumber(page.Col(Dlg::kMute), 10), 0);
    QCOMPARE(page.GetGroupOfRow(10), -1);
    page.OnGridMenuCommand(page.Col(Dlg::kPassThrough), 2, vkgrid::kSectionGrid, Dlg::ID_SET_PASS);
    QCOMPARE(page.G()->GetCellNumber(page.Col(Dlg::kPassThrough), 10), 1);
    QCOMPARE(page.G()->QuickGetText(page.Col(Dlg::kMute), 10), QString());
    page.OnGridMenuStart(page.Col(Dlg::kGroup), 2, vkgrid::kSectionGrid);
    QVERIFY(page.G()->MenuItems().empty());
    Records d = Make(59);
    Page demux(0);
    demux.Load(d);
    QCOMPARE(demux.G()->GetCellNumber(demux.Col(Dlg::kInputMute), 5), 1);  // entry bit 7 clear
    demux.OnGridMenuStart(demux.Col(Dlg::kInputMute), 0, vkgrid::kSectionGrid);
    QCOMPARE(demux.G()->MenuItems()[0].text, QStringLiteral("Clear All Orvik Mute"));
    demux.OnGridMenuCommand(demux.Col(Dlg::kInputMute), 0, vkgrid::kSectionGrid, Dlg::ID_CLEAR_INPUT_MUTE);
    QVERIFY(demux.IsChangedParameter());
    QCOMPARE(demux.Edited(0x2C0 + P(6)), uint8_t{0x80});
    Page timecode(1);
    timecode.Load(d);
    timecode.OnGridMenuStart(1, 0, vkgrid::kSectionGrid);
    QVERIFY(timecode.G()->MenuItems().empty());
    vktest::SaveShot(&page, "orvik_mux_delay_mux_audio");
  }

  // Both default buttons: No changes nothing; Yes writes the Part's group tables.
  void defaults() {
    vkui::ModalRecorder boxes;
    Records r = Make(47);
    Page page(0);
    page.Load(r);
    page.Choose(Dlg::kGroup, 10, 7);
    boxes.AnswerBoxes({IDNO});
    page.FireCommand(Dlg::IDC_DEFAULT1);
    QCOMPARE(boxes.Boxes().back().text, QStringLiteral("Are you sure setting to the default configurations?"));
    QCOMPARE(boxes.Boxes().back().caption, QStringLiteral("Coniguration"));
    QCOMPARE(page.Option(Dlg::kGroup, 10), 7);
    boxes.AnswerBoxes({IDYES});
    page.FireCommand(Dlg::IDC_DEFAULT1);
    // Orvik group 1 on video 1 group 1, group 2 on video 1 group 2, group 3 on video 2 group 1 ...
    QCOMPARE(page.Option(Dlg::kGroup, 0), 1);
    QCOMPARE(page.Option(Dlg::kGroup, 1), 2);
    QCOMPARE(page.Option(Dlg::kGroup, 4), 3);
    QCOMPARE(page.Option(Dlg::kGroup, 9), 6);
    QCOMPARE(page.Option(Dlg::kGroup, 10), 0);
    QCOMPARE(page.GetGroupOfRow(4), 2);
    QVERIFY(page.IsChangedParameter());
    QCOMPARE(page.Edited(0x2C0 + P(1)), uint8_t{0x80});
    QCOMPARE(page.Edited(0x2C0 + P(2)), uint8_t{0x81});
    QCOMPARE(page.Edited(0x2C0 + P(3)), uint8_t{0x84});
    QCOMPARE(page.Edited(0x2C0 + P(32)), uint8_t{0x80 | 61});
    boxes.AnswerBoxes({IDYES});
    page.FireCommand(Dlg::IDC_DEFAULT2);
    // Groups 3 and 4 of each video; the edited copy takes the block at once.
    QCOMPARE(page.Edited(0x2C0 + P(1)), uint8_t{0x82});
    QCOMPARE(page.Edited(0x2C0 + P(2)), uint8_t{0x83});
    QCOMPARE(page.Edited(0x2C0 + P(3)), uint8_t{0x86});
    QCOMPARE(page.Option(Dlg::kGroup, 2), 1);
    QCOMPARE(page.Option(Dlg::kGroup, 0), 0);

    Records m = Make(64);
    Page mux(0);
    mux.Load(m);
    boxes.AnswerBoxes({IDYES});
    mux.FireCommand(Dlg::IDC_DEFAULT1);
    QCOMPARE(mux.G()->GetCellNumber(mux.Col(Dlg::kPassThrough), 0), 0);
    QCOMPARE(mux.G()->GetCellNumber(mux.Col(Dlg::kPassThrough), 2), 1);
    QCOMPARE(mux.Option(Dlg::kGroup, 5), 3);
    QVERIFY(mux.IsChangedParameter());
    QCOMPARE(mux.Edited(0x289), uint8_t{0x33});
    QCOMPARE(mux.Edited(0x2C0 + P(1)), uint8_t{0x80});
    QCOMPARE(mux.Edited(0x2C0 + P(2)), uint8_t{0x81});
    QCOMPARE(mux.Edited(0x2C0 + P(5)), uint8_t{0x82});
    QCOMPARE(mux.Edited(0x2C0 + P(3)), uint8_t{0x00});  // passed through: the board's value
  }

  // The video names go through the matrix configuration (matrix = offset / 512, port = board id).
  void videoNames() {
    COrvikMatrixCfgData config;
    uint8_t* bytes = config.GetBulkSystemOrvikMatrixConfigDataPtr()->bytes;
    bytes[1] = 1;  // one system
    const uint8_t ip[4] = {10, 0, 0, 5};
    std::copy(ip, ip + 4, bytes + 2 + 58);
    config.SetMuxDemuxNamesArray("10.0.0.5", 1, 2, {"Cam A", "Cam B"});
    Records r = Make(47, 0, 0, 128);
    Page page(0);
    page.offset = 512;
    page.ip = QStringLiteral("10.0.0.5");
    page.config = &config;
    page.Load(r);
    const int label = page.Col(Dlg::kLabel);
    QCOMPARE(page.G()->QuickGetText(label, 0), QStringLiteral("Cam A"));
    QCOMPARE(page.G()->QuickGetText(label, 4), QStringLiteral("Cam B"));
    page.G()->QuickSetText(label, 8, QStringLiteral("Video Input 3\nStudio"));
    page.IsChangedParameter();
    std::vector<std::string> names;
    config.GetMuxDemuxNamesArray("10.0.0.5", 1, 2, names);
    QCOMPARE(names[0], std::string("Cam A"));
    QCOMPARE(names[2], std::string("Studio"));
    // Without a configuration the labels stay empty.
    Page bare(1);
    bare.Load(r);
    QCOMPARE(bare.G()->QuickGetText(bare.Col(Dlg::kLabel), 0), QString());
  }
};

}  // namespace test_orvik_mux_delay

VK_QTEST_MAIN(test_orvik_mux_delay::OrvikMuxDelayTest)
#include "test_orvik_mux_delay.moc"
