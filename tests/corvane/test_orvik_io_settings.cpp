// The I/O board settings pages and their channel grid. Records are written
// byte by byte from the board records' layout: board record {board id at 0,
// type (32-bit) at 2, first input at 6, first output at 8, block from 20
// with the header at 0x500 (first mux/demux I/O / 16 at +4, samples per delay
// unit at +0x1A) and the per-channel status at 0x400 (MADI slot count at
// 0x84 + p(k), CDR bits at 0x86 + p(k), frame rate at 0x88 + p(k))};
// parameter record {board id at 0, type at 2, length at 7, block from 9:
// flags p(c) (phase bit 7, stereo bits 4-5, scale or rate bits 0-1), delay
// on 0x80 + p(c), gain 0x100 + p(c), delay amounts 0x180 + 2k, MADI port
// byte 0x280 + p(k), group mutes 0x288 + i, time codes 0x2A0 + i, embedder
// groups 0x2C0 + i}; p(c) = (c - 1) XOR 1. All big-endian.
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QtTest>
#include <memory>

#include "AudioPageTestSupport.h"
#include "QtTestMain.h"
#include "QtWait.h"
#include "TestPictures.h"
#include "corvane/audio/DlgOrvikAESIOSettings.h"
#include "corvane/audio/DlgOrvikAnalogIOSettings.h"
#include "corvane/audio/DlgOrvikIOParam.h"
#include "corvane/audio/DlgOrvikInputSettings.h"
#include "corvane/audio/DlgOrvikOutputSettings.h"
#include "corvane/model/OrvikMatrixCfgData.h"
#include "platform/Settings.h"
#include "vkdialog/GridCellTypes.h"
#include "vkdialog/ModalRecorder.h"
#include "vkdialog/MyCug.h"

namespace test_orvik_io_settings {

using namespace VkControl;
using Param = CDlgOrvikIOParam;

constexpr size_t kBlock = 20;  // board record's block
constexpr size_t kParams = 9;  // parameter record's block
int P(int c) { return (c - 1) ^ 1; }

struct Records {
  p2_present_board_data board{};
  p2_present_board_parameter_data params{};
  uint8_t& Flags(int c) { return params.bytes[kParams + P(c)]; }
  uint8_t& Gain(int c) { return params.bytes[kParams + 0x100 + P(c)]; }
  uint8_t& DelayOn(int c) { return params.bytes[kParams + 0x80 + P(c)]; }
  uint8_t& MadiPort(int k) { return params.bytes[kParams + 0x280 + P(k)]; }
  uint8_t& ParamByte(int at) { return params.bytes[kParams + at]; }
  uint8_t& BoardByte(int at) { return board.bytes[kBlock + at]; }
};

// The records of a board: every gain 60 (unity), flags 0.
Records Make(uint32_t type, uint16_t inStart = 0, uint16_t outStart = 0, uint16_t board = 2) {
  Records r;
  for (auto* b : {r.board.bytes, r.params.bytes}) {
    b[0] = static_cast<uint8_t>(board >> 8);
    b[1] = static_cast<uint8_t>(board);
    for (int i = 0; i < 4; ++i) b[2 + i] = static_cast<uint8_t>(type >> (24 - 8 * i));
  }
  r.board.bytes[6] = static_cast<uint8_t>(inStart >> 8);
  r.board.bytes[7] = static_cast<uint8_t>(inStart);
  r.board.bytes[8] = static_cast<uint8_t>(outStart >> 8);
  r.board.bytes[9] = static_cast<uint8_t>(outStart);
  r.params.bytes[7] = 0x08;  // 2,048 bytes
  r.params.bytes[8] = 0x00;
  for (int c = 1; c <= 256; ++c) r.Gain(c) = 60;
  return r;
}

// A page class with its hooks answered and its calls recorded.
template <class Page>
class Recording : public Page {
 public:
  using Page::EnableControl;
  using Page::IsChangedParameter;
  using Page::SetUnitSel;
  using Page::UpdateCtrlData;
  unsigned offset = 0;
  QString ip;
  COrvikMatrixCfgData* config = nullptr;
  int applied = 0;
  Records sent;

  Recording() { this->resize(900, 600); }
  void Load(Records& r, int enhanced = 0) { UpdateCtrlData(&r.board, &r.params, enhanced); }
  Param* Grid() { return this->GetParamDialog(); }
  MyCug* Cells() { return this->GetParamDialog()->GetGrid(); }
  int Col(Param::ColumnKind kind) { return Grid()->ColumnOf(kind); }
  QPushButton* Button(int id) { return this->template findControl<QPushButton>(id); }

 protected:
  unsigned GetMtxOffset() override { return offset; }
  QString GetOrvikBaseIP() override { return ip; }
  COrvikMatrixCfgData* GetOrvikMatrixCfgDataPtr() override { return config; }
  void DoAudioDataChange(p2_present_board_data* board, p2_present_board_parameter_data* params) override {
    ++applied;
    sent.board = *board;
    sent.params = *params;
  }
};

using InputPage = Recording<CDlgOrvikInputSettings>;
using OutputPage = Recording<CDlgOrvikOutputSettings>;

using audiotest::Option;
bool ReadOnly(MyCug* g, int col, long row) {
  vkgrid::GridCell cell;
  g->GetCellIndirect(col, row, &cell);
  return cell.GetReadOnly();
}
COLORREF Back(MyCug* g, int col, long row) {
  vkgrid::GridCell cell;
  g->GetCellIndirect(col, row, &cell);
  return cell.GetBackColor();
}
constexpr COLORREF kButtonFace = RGB(240, 240, 240);

class OrvikIOSettingsTest : public QObject {
  Q_OBJECT

 private slots:
  // Each family's size, first headings and side numbers, one row per board type and page.
  void familiesAndLayouts() {
    struct Case {
      uint32_t type;
      bool input;  // which page
      int rows, cols;
      const char* col0;
      const char* side0;
    };
    const Case cases[] = {
        {28, true, 128, 5, "Level Adjust\nValue", "1  |  17"},
        {29, false, 128, 6, "Sample Rate", "1  |  33"},
        {30, true, 128, 6, "Full Scale\nLevel", "17"},
        {31, false, 128, 6, "Full Scale\nLevel", "33"},
        {37, true, 128, 11, "Time Slot Count", "1  |  17"},
        {38, false, 128, 8, "Time Slot Count", "1  |  33"},
        {39, true, 64, 11, "Time Slot Count", "1  |  17"},
        {39, false, 64, 8, "Time Slot Count", "1  |  33"},
        {40, false, 64, 6, "Sample Rate", "1  |  33"},
        {43, true, 64, 5, "Level Adjust\nValue", "1  |  17"},
        {43, false, 64, 6, "Full Scale\nLevel", "33"},
        {47, true, 128, 6, "Input Label", "17"},
        {64, false, 128, 6, "Output Label", "33"},
        {59, true, 256, 6, "Input Label", "17"},
        {66, false, 256, 6, "Output Label", "33"},
        {32, true, 0, 0, nullptr, nullptr},
        {33, false, 0, 0, nullptr, nullptr},
    };
    for (const Case& c : cases) {
      const QByteArray what = QByteArray::number(c.type) + (c.input ? " input" : " output");
      Records r = Make(c.type, 16, 32);
      std::unique_ptr<CDlgOrvikIOBoardSettings> page;
      Param* grid = nullptr;
      if (c.input) {
        auto* p = new InputPage;
        p->Load(r);
        grid = p->Grid();
        page.reset(p);
      } else {
        auto* p = new OutputPage;
        p->Load(r);
        grid = p->Grid();
        page.reset(p);
      }
      QVERIFY2(grid && grid->IsCreated(), what);
      QCOMPARE(grid->GetGrid()->RowCount(), long{c.rows});
      QCOMPARE(grid->GetGrid()->ColCount(), c.cols);
      QVERIFY2(!page->findControl(CDlgOrvikIOBoardSettings::IDC_APPLY)->isHidden(), what);
      if (!c.col0) continue;
      QCOMPARE(grid->GetGrid()->QuickGetText(0, -1), QString::fromLatin1(c.col0));
      QCOMPARE(grid->GetGrid()->QuickGetText(-1, 0), QString::fromLatin1(c.side0));
    }
    // Page 1 of the analog and AES boards: the AES half numbers its rows 64 on.
    Records r = Make(44, 16, 0);
    Recording<CDlgOrvikAESIOSettings> aes;
    aes.Load(r);
    QCOMPARE(aes.Cells()->QuickGetText(-1, 0), QStringLiteral("1  |  81"));
    QCOMPARE(aes.Cells()->QuickGetText(0, -1), QStringLiteral("Sample Rate"));
    QCOMPARE(aes.Cells()->QuickGetText(0, 0), QStringLiteral("Auto Convert"));
    QVERIFY(ReadOnly(aes.Cells(), 0, 0));
  }

  // Every heading of every family shows its whole text in each delay unit
  // ("(29.97 Hz Frames)" keeps its brackets), and no column is narrower than
  // the template made it.
  void headingsShowWhole() {
    const struct {
      uint32_t type;
      bool input;
    } cases[] = {{28, true},  {29, false}, {30, true}, {31, false}, {37, true}, {38, false}, {39, true},
                 {39, false}, {40, false}, {43, true}, {43, false}, {47, true}, {66, false}};
    for (int units : {0, 1, 2}) {
      QVERIFY(platform::settings::SetInt("Settings", "LastUsedDelayUnits", units));
      for (const auto& c : cases) {
        const QByteArray what =
            QByteArray::number(c.type) + (c.input ? " input" : " output") + " units " + QByteArray::number(units);
        Records r = Make(c.type, 16, 32);
        std::unique_ptr<CDlgOrvikIOBoardSettings> page;
        Param* grid = nullptr;
        if (c.input) {
          auto* p = new InputPage;
          p->Load(r);
          grid = p->Grid();
          page.reset(p);
        } else {
          auto* p = new OutputPage;
          p->Load(r);
          grid = p->Grid();
          page.reset(p);
        }
        page->show();
        MyCug* g = grid->GetGrid();
        QHeaderView* header = g->horizontalHeader();
        const QFontMetrics metrics(header->font());
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int col = 0; col < g->ColCount(); ++col) {
          const QString text = g->QuickGetText(col, -1);
          const QByteArray where = what + " " + text.toUtf8();
          QVERIFY2(g->ColWidth(col) >= metrics.size(0, text).width() + 2 * margin, where);
          QVERIFY2(header->sectionSize(col) == g->ColWidth(col), where);
        }
        const int delay = grid->ColumnOf(Param::kAudioDelay);
        if (delay >= 0) {
          QVERIFY2(g->QuickGetText(delay, -1).endsWith(QLatin1Char(')')), what);
          QVERIFY2(g->ColWidth(delay) >= 110, what);
        }
        if (c.type == 28 && units == 0) vktest::SaveShot(page.get(), "orvik_io_settings_headings");
      }
    }
  }

  // Gain above 120, the slider's text before and after saving, both "Set All Levels" items.
  void levels() {
    Records r = Make(30);
    r.Gain(1) = 121;
    r.Gain(2) = 80;
    InputPage page;
    page.Load(r);
    MyCug* g = page.Cells();
    const int value = page.Col(Param::kLevelValue), adjust = page.Col(Param::kLevelAdjust);
    QCOMPARE(g->GetCellNumber(adjust, 0), 60);
    QCOMPARE(g->QuickGetText(value, 0), QStringLiteral("0.0"));
    QCOMPARE(g->QuickGetText(value, 1), QStringLiteral("2.0"));
    QVERIFY(ReadOnly(g, value, 0));

    // The slider moved by the mouse: its text at once, the record only when saved.
    page.show();
    QVERIFY(vktest::WaitForWindowExposed(&page));
    const QRect cell = g->CellRect(adjust, 2);
    QTest::mousePress(g->viewport(), Qt::LeftButton, {}, QPoint(cell.right() - 1, cell.center().y()));
    QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, QPoint(cell.right() - 1, cell.center().y()));
    QCOMPARE(g->GetCellNumber(adjust, 2), 120);
    QCOMPARE(g->QuickGetText(value, 2), QStringLiteral("6.0"));
    QCOMPARE(page.GetEditedParameters().bytes[kParams + 0x100 + P(3)], uint8_t{60});
    QVERIFY(page.IsChangedParameter());  // saves the grid first
    QCOMPARE(page.GetEditedParameters().bytes[kParams + 0x100 + P(3)], uint8_t{120});
    QCOMPARE(page.GetEditedParameters().bytes[kParams + 0x100 + P(1)], uint8_t{60});  // 121 saved as 60

    // The menu of a level cell and its two items.
    Param* grid = page.Grid();
    grid->OnGridMenuStart(value, 1, vkgrid::kSectionGrid);
    QCOMPARE(g->MenuItems().size(), size_t{2});
    QCOMPARE(g->MenuItems()[0].id, Param::ID_SET_UNITY);
    QCOMPARE(g->MenuItems()[0].text, QStringLiteral("Set All Levels To Unity"));
    QCOMPARE(g->MenuItems()[1].text, QStringLiteral("Set All Levels To 2.0"));
    grid->OnGridMenuCommand(value, 1, vkgrid::kSectionGrid, Param::ID_SET_LEVELS);
    for (long row : {0L, 64L, 127L}) {
      QCOMPARE(g->GetCellNumber(adjust, row), 80);
      QCOMPARE(g->QuickGetText(value, row), QStringLiteral("2.0"));
    }
    grid->OnGridMenuCommand(adjust, 5, vkgrid::kSectionGrid, Param::ID_SET_UNITY);
    for (long row = 0; row < 128; ++row) QCOMPARE(g->GetCellNumber(adjust, row), 60);
    QCOMPARE(g->QuickGetText(value, 127), QStringLiteral("0.0"));
    // The other columns' menus.
    grid->OnGridMenuStart(page.Col(Param::kStereo), 0, vkgrid::kSectionGrid);
    QCOMPARE(g->MenuItems()[0].text, QStringLiteral("Set All \"Stero Remedies\" Values To \"Normal\""));
    grid->OnGridMenuStart(page.Col(Param::kInvertPhase), 0, vkgrid::kSectionGrid);
    QCOMPARE(g->MenuItems()[0].text, QStringLiteral("Set All \"Invert Phase\" Values To uncheck mode"));
    grid->OnGridMenuStart(page.Col(Param::kRateOrScale), 0, vkgrid::kSectionGrid);
    QCOMPARE(g->MenuItems()[0].text, QStringLiteral("Set All \"Full Scale Level\" Values To 12 dBu"));
    grid->OnGridMenuStart(page.Col(Param::kAudioDelay), 0, vkgrid::kSectionGrid);
    QVERIFY(g->MenuItems().empty());
    vktest::SaveShot(&page, "orvik_io_settings_analog_input");
  }

  // The level value cells only show what the slider beside them sets: in
  // every layout they take no typed value and are drawn in grey text, the
  // slider cells in the grid's own.
  void levelValuesLookReadOnly() {
    const struct {
      uint32_t type;
      bool input;
    } cases[] = {{28, true}, {29, false}, {30, true}, {37, true}, {38, false}, {47, true}, {64, false}};
    for (const auto& c : cases) {
      const QByteArray what = QByteArray::number(c.type);
      Records r = Make(c.type, 16, 32);
      std::unique_ptr<CDlgOrvikIOBoardSettings> page;
      Param* grid = nullptr;
      if (c.input) {
        auto* p = new InputPage;
        p->Load(r);
        grid = p->Grid();
        page.reset(p);
      } else {
        auto* p = new OutputPage;
        p->Load(r);
        grid = p->Grid();
        page.reset(p);
      }
      MyCug* g = grid->GetGrid();
      const int value = grid->ColumnOf(Param::kLevelValue), adjust = grid->ColumnOf(Param::kLevelAdjust);
      for (long row = 0; row < g->RowCount(); ++row) {
        vkgrid::GridCell shown, slider;
        g->GetCellIndirect(value, row, &shown);
        g->GetCellIndirect(adjust, row, &slider);
        QVERIFY2(shown.GetReadOnly(), what);
        QVERIFY2(shown.HasTextColor() && shown.GetTextColor() == RGB(109, 109, 109), what);
        QVERIFY2(!slider.HasTextColor() || slider.GetTextColor() != RGB(109, 109, 109), what);
      }
      page->show();
      QVERIFY(vktest::WaitForWindowExposed(page.get()));
      g->GotoCell(value, 0);
      QVERIFY2(g->StartEdit('5') != 0 && (!g->EditCtrl() || !g->EditCtrl()->isVisible()), what);
      QCOMPARE(g->QuickGetText(value, 0), QStringLiteral("0.0"));
    }
  }

  // AES output: a rate on one pair keeps the other bits; "Set All"; stored 2 or 3.
  void aesSampleRates() {
    Records r = Make(29);
    r.Flags(1) = 0x80 | 0x20;  // phase, stereo 2, rate 0
    r.Flags(2) = 0x10;         // stereo 1
    r.Flags(5) = 0x13;         // pair 3: rate 3
    r.Flags(6) = 0x02;
    OutputPage page;
    page.Load(r);
    MyCug* g = page.Cells();
    const int rate = page.Col(Param::kRateOrScale);
    QCOMPARE(g->QuickGetText(rate, 0), QStringLiteral("48 kHz"));
    QCOMPARE(g->QuickGetText(rate, 4), QString());  // stored 3: no option
    QCOMPARE(Option(g, rate, 4), -1);
    g->ChooseDropListItem(rate, 0, 1);
    QCOMPARE(g->QuickGetText(rate, 0), QStringLiteral("96 kHz"));
    page.GetParamDialog()->SaveGridData();
    const auto& p = page.GetEditedParameters().bytes;
    QCOMPARE(p[kParams + P(1)], uint8_t{0xA1});
    QCOMPARE(p[kParams + P(2)], uint8_t{0x11});
    QCOMPARE(p[kParams + P(5)], uint8_t{0x13});  // kept
    QCOMPARE(p[kParams + P(6)], uint8_t{0x02});
    QCOMPARE(p[kParams + P(3)], uint8_t{0x00});  // pair 2: 48 kHz

    Param* grid = page.Grid();
    grid->OnGridMenuStart(rate, 1, vkgrid::kSectionGrid);
    QCOMPARE(g->MenuItems()[0].text, QStringLiteral("Set All \"Sample Rate\" Values To 96 kHz"));
    grid->OnGridMenuCommand(rate, 1, vkgrid::kSectionGrid, Param::ID_SET_SAMPLE_RATE);
    for (long row = 0; row < 128; row += 2) QCOMPARE(Option(g, rate, row), 1);
    grid->SaveGridData();
    QCOMPARE(p[kParams + P(5)], uint8_t{0x11});
    QCOMPARE(p[kParams + P(128)], uint8_t{0x01});
    vktest::SaveShot(&page, "orvik_io_settings_aes_output");
  }

  // A full-scale value of 3 shows as the third option of either list.
  void fullScale() {
    for (uint32_t type : {30u, 31u}) {
      Records r = Make(type);
      r.Flags(1) = 0x43;  // bit 6 is no field of the grid's
      InputPage in;
      OutputPage out;
      CDlgOrvikIOBoardSettings* page = type == 30 ? static_cast<CDlgOrvikIOBoardSettings*>(&in) : &out;
      if (type == 30)
        in.Load(r);
      else
        out.Load(r);
      MyCug* g = page->GetParamDialog()->GetGrid();
      const int scale = page->GetParamDialog()->ColumnOf(Param::kRateOrScale);
      QCOMPARE(g->QuickGetText(scale, 0), type == 30 ? QStringLiteral("24 dBu") : QStringLiteral("12 dBu"));
      QCOMPARE(g->QuickGetText(scale, 1), type == 30 ? QStringLiteral("12 dBu") : QStringLiteral("24 dBu"));
      g->ChooseDropListItem(scale, 0, 1);
      page->GetParamDialog()->SaveGridData();
      QCOMPARE(page->GetEditedParameters().bytes[kParams + P(1)], uint8_t{0x41});
    }
  }

  // MADI ports: slot bits giving 20, a port without lock, "32 Channels", the 96 kHz rule.
  void madiPorts() {
    Records r = Make(38);
    r.MadiPort(1) = 19 << 2;  // 20 slots: no valid count
    r.MadiPort(2) = 63 << 2;  // 64 slots
    OutputPage out;
    out.Load(r);
    MyCug* g = out.Cells();
    const int value = out.Col(Param::kLevelValue), adjust = out.Col(Param::kLevelAdjust);
    QCOMPARE(out.Grid()->GetSideGroup(63), 1);
    QCOMPARE(out.Grid()->GetSideGroup(64), 2);
    for (int col = 0; col < 8; ++col) {
      QVERIFY(ReadOnly(g, col, 0));
      QCOMPARE(Back(g, col, 0), kButtonFace);
    }
    for (long row : {0L, 63L}) {
      QVERIFY(ReadOnly(g, adjust, row) && ReadOnly(g, value, row));
      QCOMPARE(Back(g, adjust, row), kButtonFace);
    }
    QVERIFY(!ReadOnly(g, adjust, 64));
    QCOMPARE(g->GetCellNumber(0, 64), 3);  // "64 Channels"

    // "32 Channels" on the 48 kHz port 2 rejoins it over 32 rows at once.
    out.Grid()->OnGridCellTypeNotify(g->m_nRadioIndex, 0, 64, vkgrid::kRadioClicked, 1);
    QCOMPARE(out.GetEditedParameters().bytes[kParams + 0x280 + P(2)] >> 2, 31);
    QCOMPARE(g->rowSpan(64, 0), 32);
    QCOMPARE(g->GetCellNumber(0, 64), 1);
    QVERIFY(!ReadOnly(g, adjust, 95));
    QVERIFY(ReadOnly(g, adjust, 96));
    QCOMPARE(Back(g, adjust, 96), kButtonFace);
    QCOMPARE(out.Grid()->GetSideGroup(96), 0);
    vktest::SaveShot(&out, "orvik_io_settings_madi_output");

    // The 96 kHz port: the 48 kHz slot count stored, linear and read-only, as a round trip.
    r = Make(38);
    r.MadiPort(1) = (55 << 2) | 0x02 | 0x01;  // 56 slots, 96 kHz, SMUX bit left over
    r.MadiPort(2) = (31 << 2) | 0x01;         // 32 slots, 48 kHz, SMUX
    OutputPage rate;
    rate.Load(r);
    g = rate.Cells();
    QCOMPARE(g->QuickGetText(-1, -1), QStringLiteral("Port #  |   Ch. #"));
    vkgrid::GridCell cell;
    g->GetCell(0, 0, &cell);
    QCOMPARE(cell.GetLabelText(), QStringLiteral("28 Channels\n32 Channels\n"));
    QCOMPARE(g->GetCellNumber(0, 0), 0);  // 56 slots: "28 Channels"
    QCOMPARE(g->GetCellNumber(1, 0), 1);
    QCOMPARE(g->GetCellNumber(2, 0), 0);
    QVERIFY(ReadOnly(g, 2, 0));
    QCOMPARE(g->GetCellNumber(2, 64), 1);  // SMUX at 48 kHz
    rate.Grid()->SaveGridData();
    const auto& p = rate.GetEditedParameters().bytes;
    QCOMPARE(p[kParams + 0x280 + P(1)], uint8_t{(55 << 2) | 0x02});
    QCOMPARE(p[kParams + 0x280 + P(2)], uint8_t{(31 << 2) | 0x01});
    // "32 Channels" at 96 kHz stores 64 slots.
    rate.Grid()->OnGridCellTypeNotify(g->m_nRadioIndex, 0, 0, vkgrid::kRadioClicked, 1);
    QCOMPARE(p[kParams + 0x280 + P(1)], uint8_t{(63 << 2) | 0x02});
    QCOMPARE(g->rowSpan(0, 0), 64);
    // Back to 48 kHz keeps 64 slots, linear, with the four options.
    rate.Grid()->OnGridCellTypeNotify(g->m_nRadioIndex, 1, 0, vkgrid::kRadioClicked, 0);
    QCOMPARE(p[kParams + 0x280 + P(1)], uint8_t{63 << 2});
    g->GetCell(0, 0, &cell);
    QCOMPARE(cell.GetLabelText(), QStringLiteral("28 Channels\n32 Channels\n56 Channels\n64 Channels\n"));
    QCOMPARE(g->GetCellNumber(0, 0), 3);
    QVERIFY(!ReadOnly(g, 2, 0));
    // "32 Channels" at 48 kHz, then 96 kHz: 64 slots; "28 Channels" then 96 kHz: 56.
    rate.Grid()->OnGridCellTypeNotify(g->m_nRadioIndex, 0, 0, vkgrid::kRadioClicked, 1);
    rate.Grid()->OnGridCellTypeNotify(g->m_nRadioIndex, 1, 0, vkgrid::kRadioClicked, 1);
    QCOMPARE(p[kParams + 0x280 + P(1)], uint8_t{(63 << 2) | 0x02});
    QCOMPARE(g->GetCellNumber(0, 0), 1);
    rate.Grid()->OnGridCellTypeNotify(g->m_nRadioIndex, 1, 0, vkgrid::kRadioClicked, 0);
    rate.Grid()->OnGridCellTypeNotify(g->m_nRadioIndex, 0, 0, vkgrid::kRadioClicked, 0);
    rate.Grid()->OnGridCellTypeNotify(g->m_nRadioIndex, 1, 0, vkgrid::kRadioClicked, 1);
    QCOMPARE(p[kParams + 0x280 + P(1)], uint8_t{(55 << 2) | 0x02});
    rate.Grid()->SaveGridData();
    QCOMPARE(p[kParams + 0x280 + P(1)], uint8_t{(55 << 2) | 0x02});

    // A MADI input port without CDR lock is greyed; a locked one shows its state.
    Records in = Make(37);
    in.BoardByte(0x400 + 0x84 + P(1)) = 63;    // 64 slots, not locked
    in.BoardByte(0x400 + 0x84 + P(2)) = 55;    // 56 slots
    in.BoardByte(0x400 + 0x86 + P(2)) = 0x03;  // locked, no signal
    in.MadiPort(2) = 0x08 | 0x01;              // fibre, SMUX
    InputPage madiIn;
    madiIn.Load(in);
    g = madiIn.Cells();
    for (int col = 0; col < 11; ++col) QVERIFY(ReadOnly(g, col, 0));
    QCOMPARE(Back(g, 0, 0), kButtonFace);
    QVERIFY(ReadOnly(g, madiIn.Col(Param::kLevelAdjust), 10));
    QCOMPARE(g->GetCellNumber(0, 64), 2);  // 56
    QCOMPARE(g->GetCellNumber(1, 64), 1);
    QCOMPARE(g->GetCellNumber(2, 64), 1);  // "No Signal"
    QCOMPARE(g->GetCellNumber(4, 64), 1);
    QCOMPARE(g->GetCellNumber(5, 64), 2);  // "Fiber"
    QVERIFY(!ReadOnly(g, 4, 64) && !ReadOnly(g, 5, 64) && ReadOnly(g, 0, 64));
    vktest::SaveShot(&madiIn, "orvik_io_settings_madi_input");
  }

  // Time-code rows, de-embedder and embedder labels.
  void muxDemux() {
    COrvikMatrixCfgData config;
    uint8_t* b = config.GetBulkSystemOrvikMatrixConfigDataPtr()->bytes;
    b[1] = 1;
    const uint8_t address[4] = {10, 1, 1, 10};
    std::memcpy(b + 2 + 58, address, 4);
    config.SetMuxDemuxNamesArray("10.1.1.10", 1, 3, {"CAM 1", "CAM 2", "VTR"});

    Records r = Make(47, 0, 0, 3);
    r.BoardByte(0x504) = 1;                // first video 16
    r.ParamByte(0x2A0 + 0) = 0x80 | 5;     // time code on row 5
    r.ParamByte(0x2A0 + 1) = 0x05;         // not enabled
    r.ParamByte(0x2C0 + P(1)) = 0x80 | 8;  // group 0 from embedded group 8: video 3
    r.ParamByte(0x2C0 + P(2)) = 0x00 | 4;  // group 1 not enabled
    InputPage demux;
    demux.offset = 512;  // matrix 1
    demux.ip = QStringLiteral("10.1.1.10");
    demux.config = &config;
    demux.Load(r);
    MyCug* g = demux.Cells();
    QCOMPARE(g->QuickGetText(0, -1), QStringLiteral("Input Label"));
    QCOMPARE(g->QuickGetText(0, 0), QStringLiteral("\nVideo Input 19\nVTR"));
    QCOMPARE(g->QuickGetText(0, 4), QString());
    QVERIFY(demux.Grid()->IsTimeCodeRow(5));
    for (int col = 1; col <= 5; ++col) QVERIFY(ReadOnly(g, col, 5));
    QVERIFY(!ReadOnly(g, 2, 4));
    vkui::ModalRecorder boxes;
    demux.Grid()->OnGridLClicked(2, 5);
    demux.Grid()->OnGridLClicked(0, 5);
    demux.Grid()->OnGridLClicked(2, 4);
    QCOMPARE(boxes.Boxes().size(), size_t{1});
    QCOMPARE(boxes.Boxes()[0].text,
             QStringLiteral("This channel [6] is assigned to a time code. Select other channels."));
    vktest::SaveShot(&demux, "orvik_io_settings_deembedder");
    // Without a matrix configuration the labels carry no names.
    demux.config = nullptr;
    demux.Load(r);
    QCOMPARE(g->QuickGetText(0, 0), QStringLiteral("\nVideo Input 19\n"));

    Records m = Make(48);
    // Slots 0 and 9 carry group 0, slot 5 group 1, slot 6 group 2 without its mute bit.
    m.ParamByte(0x2C0 + P(1)) = 0;
    m.ParamByte(0x2C0 + P(10)) = 0;
    m.ParamByte(0x2C0 + P(6)) = 1;
    m.ParamByte(0x2C0 + P(7)) = 2;
    for (int s = 0; s < 64; ++s)
      if (s != 0 && s != 9 && s != 5 && s != 6) m.ParamByte(0x2C0 + P(s + 1)) = 31;
    m.ParamByte(0x288 + (0 ^ 1)) = 0x21;  // slots 0 and 5
    m.ParamByte(0x288 + (1 ^ 1)) = 0x02;  // slot 9
    OutputPage mux;
    mux.Load(m);
    g = mux.Cells();
    QCOMPARE(g->QuickGetText(0, -1), QStringLiteral("Output Label"));
    QCOMPARE(g->QuickGetText(0, 0), QStringLiteral("\nMultiple\nAssociations"));
    QCOMPARE(g->QuickGetText(0, 4), QStringLiteral("\nVideo Output 2\n"));
    QCOMPARE(g->QuickGetText(0, 8), QString());
  }

  // The delay texts and their heading name the same units.
  void delays() {
    Records r = Make(28);
    r.board.bytes[kBlock + 0x500 + 0x1A] = 0;
    r.board.bytes[kBlock + 0x500 + 0x1B] = 48;
    r.DelayOn(1) = 0x80;
    r.ParamByte(0x180) = 0x03;  // 1,000 units
    r.ParamByte(0x181) = 0xE8;
    r.DelayOn(2) = 0x00;
    // The window reads the profile's units when it is made; later updates take the page's.
    QVERIFY(platform::settings::SetInt("Settings", "LastUsedDelayUnits", 1));
    InputPage page;
    page.Load(r);
    MyCug* g = page.Cells();
    const int delay = page.Col(Param::kAudioDelay);
    QCOMPARE(g->QuickGetText(delay, 0), QStringLiteral("12.502 Frames"));
    QCOMPARE(g->QuickGetText(delay, -1), QStringLiteral("Audio Delay\n(25 Hz Frames)"));
    QCOMPARE(g->QuickGetText(delay, 1), QString());
    QVERIFY(ReadOnly(g, delay, 0));
    page.SetUnitSel(2);
    page.Load(r);
    QCOMPARE(g->QuickGetText(delay, 0), QStringLiteral("500.083 ms"));
    QCOMPARE(g->QuickGetText(delay, -1), QStringLiteral("Audio Delay\n(Milliseconds)"));
    page.SetUnitSel(7);  // counts as 0
    page.Load(r);
    QCOMPARE(g->QuickGetText(delay, -1), QStringLiteral("Audio Delay\n(29.97 Hz Frames)"));
    QCOMPARE(g->QuickGetText(delay, 0), QStringLiteral("14.987 Frames"));
    // A profile value outside 0 to 2 counts as 0.
    QVERIFY(platform::settings::SetInt("Settings", "LastUsedDelayUnits", 9));
    InputPage fresh;
    fresh.Load(r);
    QCOMPARE(fresh.Cells()->QuickGetText(delay, -1), QStringLiteral("Audio Delay\n(29.97 Hz Frames)"));
    QCOMPARE(fresh.Cells()->QuickGetText(delay, 0), QStringLiteral("14.987 Frames"));
    QCOMPARE(Param::GetGainText(0), QStringLiteral("-6.0"));
    QCOMPARE(Param::GetGainText(200), QStringLiteral("6.0"));
    QCOMPARE(Param::GetGainText(61), QStringLiteral("0.1"));
  }

  // The page: the same records twice, "Apply" once, "Default" No and Yes.
  void applyAndDefault() {
    Records r = Make(40, 0, 64);
    r.Gain(65) = 70;
    r.Flags(65) = 0x30;
    OutputPage page;
    page.Load(r);
    QVERIFY(!page.findControl(CDlgOrvikIOBoardSettings::IDC_PARAMETERS)->isVisible());
    QVERIFY(!page.IsChangedParameter());
    page.Load(r);
    QVERIFY(!page.IsChangedParameter());
    MyCug* g = page.Cells();
    QCOMPARE(g->QuickGetText(page.Col(Param::kStereo), 0), QStringLiteral("(L - R)/2"));
    g->QuickSetNumber(page.Col(Param::kInvertPhase), 3, 1);  // channel 68
    QVERIFY(page.IsChangedParameter());
    page.FireCommand(CDlgOrvikIOBoardSettings::IDC_APPLY);
    QCOMPARE(page.applied, 1);
    QCOMPARE(page.sent.params.bytes[kParams + P(68)], uint8_t{0x80});
    QVERIFY(std::memcmp(page.sent.board.bytes + kBlock, page.sent.params.bytes + kParams, 0x400) == 0);
    QVERIFY(!page.IsChangedParameter());

    vkui::ModalRecorder boxes;
    boxes.AnswerBoxes({IDNO, IDYES});
    page.FireCommand(CDlgOrvikIOBoardSettings::IDC_DEFAULT);
    QCOMPARE(boxes.Boxes().size(), size_t{1});
    QCOMPARE(boxes.Boxes()[0].text, QStringLiteral("Are you sure setting to the default configurations?"));
    QCOMPARE(boxes.Boxes()[0].caption, QStringLiteral("Coniguration"));
    QCOMPARE(boxes.Boxes()[0].type, unsigned{MB_YESNO | MB_ICONQUESTION});
    QCOMPARE(g->GetCellNumber(page.Col(Param::kLevelAdjust), 0), 70);
    QVERIFY(!page.IsChangedParameter());
    page.FireCommand(CDlgOrvikIOBoardSettings::IDC_DEFAULT);
    QCOMPARE(g->GetCellNumber(page.Col(Param::kLevelAdjust), 0), 60);
    QCOMPARE(g->QuickGetText(page.Col(Param::kStereo), 0), QStringLiteral("Normal"));
    QCOMPARE(g->GetCellNumber(page.Col(Param::kInvertPhase), 3), 0);
    QCOMPARE(page.Grid()->GetUseDefaults(), uint8_t{1});
    QVERIFY(page.IsChangedParameter());
    QCOMPARE(page.applied, 1);

    // A record claiming more than its block copies no more than the block.
    Records big = Make(29);
    big.params.bytes[7] = 0xFF;
    big.params.bytes[8] = 0xFF;
    OutputPage other;
    other.Load(big);
    other.FireCommand(CDlgOrvikIOBoardSettings::IDC_APPLY);
    QCOMPARE(other.applied, 1);
  }

  // "Apply" carries the edited block over the board record's block, but the
  // board record keeps what the board reported of itself: in the standard
  // layout the per-channel status (0x400), the header (0x500: rails at +6),
  // the module fields (0x53D) and the serial (0x780); in the enhanced layout
  // the per-channel status (0), the header and SFP cages (0x100 to 0x13F)
  // and the serial (0x380).
  void applyKeepsTheReportedStatus() {
    const struct {
      int enhanced;
      std::vector<int> kept, carried;
    } cases[] = {
        {0,
         {0x400, 0x489, 0x500, 0x506, 0x507, 0x51F, 0x53D, 0x53F, 0x780, 0x79F},
         {0x100, 0x3FF, 0x48A, 0x520, 0x600, 0x7A0, 0x7FF}},
        {1, {0x000, 0x089, 0x100, 0x106, 0x107, 0x13F, 0x380, 0x39F}, {0x08A, 0x140, 0x200, 0x500, 0x7FF}},
    };
    for (const auto& c : cases) {
      Records r = Make(29);
      for (int at = 0; at < 2048; ++at) {
        r.BoardByte(at) = 0xA5;  // as the board reported it
        r.ParamByte(at) = 0x5A;  // as the page edits it
      }
      OutputPage page;
      page.Load(r, c.enhanced);
      page.Cells()->QuickSetNumber(page.Col(Param::kInvertPhase), 40, 1);
      page.FireCommand(CDlgOrvikIOBoardSettings::IDC_APPLY);
      QCOMPARE(page.applied, 1);
      for (int at : c.kept) QCOMPARE(page.sent.board.bytes[kBlock + at], uint8_t{0xA5});
      for (int at : c.carried) QCOMPARE(page.sent.board.bytes[kBlock + at], page.sent.params.bytes[kParams + at]);
      // The record sent is the edited one, whole.
      QCOMPARE(page.sent.params.bytes[kParams + 0x400], uint8_t{0x5A});
      QCOMPARE(page.sent.params.bytes[kParams + P(41)] & 0x80, 0x80);
    }
  }

  // A page in a background tab, refreshed by its board's data, leaves the
  // tab in front where it is; in front, its grid takes the focus.
  void aRefreshInABackgroundTabLeavesTheFrontTab() {
    auto* page = new InputPage;
    audiotest::BackgroundTab tabs(page, 700);
    QVERIFY(vktest::WaitForWindowActive(&tabs.area));
    QCOMPARE(tabs.area.currentSubWindow(), tabs.front);
    Records r = Make(30);
    page->Load(r);
    page->Load(r);
    QCOMPARE(tabs.area.currentSubWindow(), tabs.front);
    QVERIFY(!page->Cells()->hasFocus());

    tabs.area.setActiveSubWindow(tabs.pageTab);
    page->Load(r);
    QCOMPARE(tabs.area.currentSubWindow(), tabs.pageTab);
    VK_TRY_VERIFY(page->Cells()->hasFocus());
  }

  // A type a page refuses hides "Apply" and leaves the grid; the layout on resize.
  void refusalAndLayout() {
    Records aes = Make(40);
    Recording<CDlgOrvikAESIOSettings> refused;
    refused.Load(aes);
    QVERIFY(refused.Button(CDlgOrvikIOBoardSettings::IDC_APPLY)->isHidden());
    QVERIFY(!refused.Grid()->IsCreated());
    QVERIFY(!refused.IsChangedParameter());  // nothing changed without a grid window
    refused.FireCommand(CDlgOrvikIOBoardSettings::IDC_APPLY);
    QCOMPARE(refused.applied, 0);

    Records r = Make(45);
    Recording<CDlgOrvikAnalogIOSettings> page;
    page.Load(r);
    QCOMPARE(page.Grid()->GetFamily(), Param::kAnalogOut);
    page.Load(aes);  // a later refused type keeps the grid as it was
    QVERIFY(page.Button(CDlgOrvikIOBoardSettings::IDC_APPLY)->isHidden());
    QCOMPARE(page.Grid()->GetFamily(), Param::kAnalogOut);
    page.Load(r);
    page.show();
    QVERIFY(vktest::WaitForWindowExposed(&page));
    for (QSize size : {QSize(900, 600), QSize(700, 450)}) {
      page.resize(size);
      QCoreApplication::processEvents();
      QPushButton* apply = page.Button(CDlgOrvikIOBoardSettings::IDC_APPLY);
      QPushButton* def = page.Button(CDlgOrvikIOBoardSettings::IDC_DEFAULT);
      const QRect c = page.rect();
      QCOMPARE(apply->geometry().top(), c.height() - 40 - apply->height());
      QCOMPARE(apply->geometry().left(), (c.width() - apply->width()) / 2);
      QCOMPARE(def->geometry().left(), apply->geometry().left() - 150);
      QCOMPARE(def->geometry().top(), apply->geometry().top());
      QCOMPARE(page.Grid()->geometry().height(), c.height() - apply->height() - 80);
      QVERIFY(page.Cells()->geometry().width() <= page.Grid()->width());
    }
  }
};

}  // namespace test_orvik_io_settings

VK_QTEST_MAIN(test_orvik_io_settings::OrvikIOSettingsTest)
#include "test_orvik_io_settings.moc"
