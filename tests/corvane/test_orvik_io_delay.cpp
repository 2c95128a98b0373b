// The delay page of the audio I/O boards. Records are written byte by byte
// from the board records' layout: board record {board id at 0, type (32-bit)
// at 2, first input at 6, first output at 8, input count at 10, output count
// at 12, block from 20 with the header at 0x500 (total delay units at +0x18,
// samples per delay unit at +0x1A)}; parameter record {board id at 0, type at
// 2, length at 7, block from 9: delay on and element 0x80 + p(c), amounts
// 0x180 + 2(c - 1), delay mode 0x282, time codes 0x2A0 + i; 256-channel
// boards: words 0x400 + 2(c - 1) and 0x600 + 2(c - 1)}; p(c) = (c - 1) XOR 1.
// All big-endian.
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QtTest>

#include "AudioPageTestSupport.h"
#include "QtTestMain.h"
#include "QtWait.h"
#include "TestPictures.h"
#include "corvane/audio/DlgOrvikIOBrdDelay.h"
#include "platform/Settings.h"
#include "vkdialog/GridCellTypes.h"
#include "vkdialog/ModalRecorder.h"
#include "vkdialog/MyCug.h"
#include "vkdialog/StatusDisplay.h"

namespace test_orvik_io_delay {

using namespace VkControl;
using Dlg = CDlgOrvikIOBrdDelay;

constexpr size_t kBlock = 20;
constexpr size_t kParams = 9;
int P(int c) { return (c - 1) ^ 1; }

void Put16(uint8_t* at, unsigned v) {
  at[0] = static_cast<uint8_t>(v >> 8);
  at[1] = static_cast<uint8_t>(v);
}

struct Records {
  p2_present_board_data board{};
  p2_present_board_parameter_data params{};
  uint8_t& Param(int at) { return params.bytes[kParams + at]; }
  // A channel's delay on an element with an amount, as the byte layout keeps it.
  void Delay(int c, int element, int amount) {
    Param(0x80 + P(c)) = static_cast<uint8_t>(0x80 | element);
    Put16(params.bytes + kParams + 0x180 + 2 * (c - 1), static_cast<unsigned>(amount));
  }
};

Records Make(uint32_t type, uint16_t inCount, uint16_t outCount, uint16_t units = 8192, uint16_t samples = 48,
             uint16_t inStart = 0, uint16_t outStart = 0) {
  Records r;
  for (auto* b : {r.board.bytes, r.params.bytes}) {
    b[1] = 2;
    for (int i = 0; i < 4; ++i) b[2 + i] = static_cast<uint8_t>(type >> (24 - 8 * i));
  }
  Put16(r.board.bytes + 6, inStart);
  Put16(r.board.bytes + 8, outStart);
  Put16(r.board.bytes + 10, inCount);
  Put16(r.board.bytes + 12, outCount);
  Put16(r.board.bytes + kBlock + 0x500 + 0x18, units);
  Put16(r.board.bytes + kBlock + 0x500 + 0x1A, samples);
  r.params.bytes[7] = 0x08;  // 2,048 bytes
  return r;
}

class Page : public Dlg {
 public:
  using Dlg::IsChangedParameter;
  using Dlg::SetUnitsSel;
  unsigned offset = 0;
  int applied = 0;
  Records sent;

  Page() { resize(900, 700); }
  void Load(Records& r, int useDefaults = 0) { UpdateCtrlData(&r.board, &r.params, 0, useDefaults); }
  MyCug* G() { return GetGrid(); }
  int Option(int col, long row) { return audiotest::Option(G(), col, row); }
  QStringList Options(int col) {
    vkgrid::GridCell cell;
    G()->GetCellIndirect(col, 0, &cell);
    return vkgrid::LabelOptions(cell.GetLabelText());
  }
  void Choose(int col, long row, int option) { G()->ChooseDropListItem(col, row, option); }
  void ChooseMode(int mode) {
    GetModeCombo()->setCurrentIndex(mode);
    emit GetModeCombo()->activated(mode);
  }
  void ChooseUnits(int units) {
    GetUnitsCombo()->setCurrentIndex(units);
    emit GetUnitsCombo()->activated(units);
  }
  uint8_t Edited(int at) const { return GetEditedParameters().bytes[kParams + at]; }
  QString Title() { return findControl<CStatusDisplay>(IDC_FRAME)->text(); }

 protected:
  unsigned GetMtxOffset() override { return offset; }
  void DoAudioDataChange(p2_present_board_data* board, p2_present_board_parameter_data* params) override {
    ++applied;
    sent.board = *board;
    sent.params = *params;
  }
};

class OrvikIODelayTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(config_.isValid());
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
  }

  // Rows and delay options by mode: 8,192 units over the elements of the mode.
  void modesAndOptions() {
    struct Case {
      uint32_t type;
      uint8_t storedMode;
      int rows, delayOptions, modeItems;
    };
    const Case cases[] = {
        {28, 0, 128, 64, 3},
        {28, 1, 64, 128, 3},
        {28, 2, 32, 256, 3},
        {59, 3, 256, 32, 4},
        {59, 0, 128, 64, 4},
        // A stored mode the board does not offer counts as 0.
        {40, 3, 128, 64, 3},
        {28, 9, 128, 64, 3},
    };
    for (const Case& c : cases) {
      Records r = Make(c.type, 64, 64);
      r.Param(0x282) = c.storedMode;
      Page page;
      page.Load(r);
      QCOMPARE(page.G()->RowCount(), long{c.rows});
      QCOMPARE(page.Options(Dlg::kDelayCol).size(), c.delayOptions + 1);
      QCOMPARE(page.GetModeCombo()->count(), c.modeItems);
      QCOMPARE(page.G()->QuickGetText(-1, c.rows - 1), QString::number(c.rows));
    }
    // The element step itself never comes out 0, whichever record's type asks.
    QCOMPARE(Dlg::ElementStep(40, 3), 1);
    QCOMPARE(Dlg::ElementStep(0, 3), 1);
    QCOMPARE(Dlg::ElementStep(59, 3), 1);
    QCOMPARE(Dlg::ElementStep(59, 1), 4);
    QCOMPARE(Dlg::ElementStep(28, 2), 4);
  }

  // Option texts in each unit: 48 samples per unit.
  void optionTexts() {
    struct Case {
      int units;
      const char* one;
    };
    for (const Case& c : {Case{0, "0.017 Frames"}, Case{1, "0.015 Frames"}, Case{2, "0.583 ms"}}) {
      Records r = Make(28, 128, 0);
      Page page;
      page.SetUnitsSel(c.units);
      page.Load(r);
      QCOMPARE(page.Options(Dlg::kDelayCol)[1], QString::fromLatin1(c.one));
      QCOMPARE(page.GetUnitsCombo()->currentIndex(), c.units);
    }
    Records r = Make(28, 128, 0);
    Page page;
    page.Load(r);
    QCOMPARE(page.GetUnitsCombo()->itemText(2), QStringLiteral("LOCK"));
    page.Choose(Dlg::kChannelCol, 4, 7);
    page.Choose(Dlg::kDelayCol, 4, 1);
    // Another unit keeps every row's delay and writes the profile.
    page.ChooseUnits(2);
    QCOMPARE(page.G()->QuickGetText(Dlg::kDelayCol, 4), QStringLiteral("0.583 ms"));
    QCOMPARE(platform::settings::GetInt("Settings", "LastUsedDelayUnits", -1), 2);
    page.ChooseUnits(1);
    QCOMPARE(page.G()->QuickGetText(Dlg::kDelayCol, 4), QStringLiteral("0.015 Frames"));
    QCOMPARE(platform::settings::GetInt("Settings", "LastUsedDelayUnits", -1), 1);
    QCOMPARE(page.GetUnitsSel(), 1);
  }

  // The drop lists of both columns show every entry whole ("0.017 Frames",
  // "Input 144"), whatever the column's width.
  void dropListsShowEntriesWhole() {
    Records r = Make(28, 128, 0, 8192, 48, 16);
    Page page;
    page.Load(r);
    page.show();
    QVERIFY(vktest::WaitForWindowExposed(&page));
    for (int col : {int(Dlg::kChannelCol), int(Dlg::kDelayCol)}) {
      page.G()->OpenDropList(col, 0);
      QListWidget* list = page.G()->DropList();
      QVERIFY(list && list->isVisible());
      QCOMPARE(list->count(), page.Options(col).size());
      const QFontMetrics metrics(list->font());
      const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
      for (int i = 0; i < list->count(); ++i) {
        const QString text = list->item(i)->text();
        const QRect item = list->visualItemRect(list->item(i));
        QVERIFY2(item.left() >= 0 && item.right() < list->viewport()->width(), qPrintable(text));
        QVERIFY2(item.width() >= metrics.horizontalAdvance(text) + 2 * margin, qPrintable(text));
      }
      if (col == Dlg::kDelayCol) vktest::SaveShot(list, "orvik_io_delay_amount_list");
      QTest::keyClick(list, Qt::Key_Escape);
    }
  }

  // Titles and I/O options by board type.
  void titles() {
    struct Case {
      uint32_t type;
      uint16_t in, out, inStart, outStart;
      const char* title;
      const char* first;
      const char* last;
    };
    const Case cases[] = {
        {40, 64, 64, 0, 0, "AES Input/Output Delay - Inputs 1 to 64 / Outputs 1 to 64", "Input 1", "Output 64"},
        {29, 0, 128, 0, 128, "AES Output Delay - Outputs 129 to 256", "Output 129", "Output 256"},
        {47, 128, 0, 16, 0, "Input Demux Delay - Inputs 17 to 144", "Input 17", "Input 144"},
        {66, 0, 256, 0, 0, "Output Mux Delay - Outputs 1 to 256", "Output 1", "Output 256"},
    };
    for (const Case& c : cases) {
      Records r = Make(c.type, c.in, c.out, 8192, 48, c.inStart, c.outStart);
      Page page;
      page.Load(r);
      QCOMPARE(page.Title(), QString::fromLatin1(c.title));
      const QStringList options = page.Options(Dlg::kChannelCol);
      QCOMPARE(options.size(), c.in + c.out + 1);
      QCOMPARE(options[1], QString::fromLatin1(c.first));
      QCOMPARE(options.back(), QString::fromLatin1(c.last));
    }
    // A module offset moves the numbers; a time-code board hides the page.
    Records r = Make(40, 64, 64);
    Page page;
    page.offset = 512;
    page.Load(r);
    QCOMPARE(page.Title(), QStringLiteral("AES Input/Output Delay - Inputs 513 to 576 / Outputs 513 to 576"));
    page.show();
    QVERIFY(vktest::WaitForWindowExposed(&page));
    vktest::SaveShot(&page, "orvik_io_delay_aes_io");
    Records tc = Make(32, 64, 0);
    page.Load(tc);
    QVERIFY(!page.GetModeCombo()->isVisible());
    QVERIFY(!page.G()->isVisible());
    QVERIFY(!page.findControl<QPushButton>(Dlg::IDC_APPLY)->isVisible());
  }

  // The saved fields: byte layout in mode 1, word layout in mode 3, and the fill back.
  void savedFields() {
    {
      Records r = Make(28, 128, 0);
      r.Param(0x282) = 1;
      r.Delay(9, 0x20, 5);  // saved before: cleared by the save
      Page page;
      page.Load(r);
      QCOMPARE(page.Option(Dlg::kChannelCol, 16), 9);  // element 0x20 / 2
      page.Choose(Dlg::kChannelCol, 16, 0);
      page.Choose(Dlg::kChannelCol, 5, 3);
      page.Choose(Dlg::kDelayCol, 5, 100);
      QVERIFY(page.IsChangedParameter());
      QCOMPARE(page.Edited(0x83), uint8_t{0x8A});
      QCOMPARE(page.Edited(0x184), uint8_t{0});
      QCOMPARE(page.Edited(0x185), uint8_t{100});
      QCOMPARE(page.Edited(0x80 + P(9)), uint8_t{0});
      QCOMPARE(page.Edited(0x282), uint8_t{1});
      page.FireCommand(Dlg::IDC_APPLY);
      QCOMPARE(page.applied, 1);
      QCOMPARE(page.sent.board.bytes[kBlock + 0x83], uint8_t{0x8A});
      QVERIFY(!page.IsChangedParameter());
    }
    {
      Records r = Make(59, 256, 0);
      r.Param(0x282) = 3;
      Page page;
      page.Load(r);
      page.Choose(Dlg::kChannelCol, 0, 1);
      page.Choose(Dlg::kDelayCol, 0, 2);
      page.Choose(Dlg::kChannelCol, 7, 256);
      QVERIFY(page.IsChangedParameter());
      QCOMPARE(page.Edited(0x400), uint8_t{0x80});
      QCOMPARE(page.Edited(0x401), uint8_t{0x00});
      QCOMPARE(page.Edited(0x601), uint8_t{2});
      QCOMPARE(page.Edited(0x400 + 2 * 255), uint8_t{0x80});
      QCOMPARE(page.Edited(0x401 + 2 * 255), uint8_t{7});
      // Reloaded, the words give the rows back.
      Records back = r;
      back.params = page.GetEditedParameters();
      Page again;
      again.Load(back);
      QCOMPARE(again.Option(Dlg::kChannelCol, 7), 256);
      QCOMPARE(again.Option(Dlg::kDelayCol, 0), 2);
    }
  }

  // The refusals of the I/O column and a delay without a channel.
  void cellRefusals() {
    vkui::ModalRecorder boxes;
    Records r = Make(47, 128, 0);
    r.Param(0x2A0 + 3) = 0x80 | 4;  // a time code on channel index 4 (channel 5)
    Page page;
    page.Load(r);
    page.Choose(Dlg::kChannelCol, 0, 2);
    page.Choose(Dlg::kChannelCol, 1, 2);
    QCOMPARE(boxes.Boxes().back().text, QStringLiteral("The selected I/O is currently assigned to a delay element."));
    QCOMPARE(page.Option(Dlg::kChannelCol, 1), 0);
    QCOMPARE(page.G()->GetCellParam(Dlg::kChannelCol, 1), 0L);
    page.Choose(Dlg::kChannelCol, 1, 3);
    page.Choose(Dlg::kChannelCol, 1, 5);
    QCOMPARE(boxes.Boxes().back().text,
             QStringLiteral("This channel [5] is assigned to a time code.  Select other channels."));
    QCOMPARE(page.Option(Dlg::kChannelCol, 1), 3);
    QCOMPARE(boxes.Boxes().size(), size_t{2});
    // A delay on a row without a channel goes back to "None".
    page.Choose(Dlg::kDelayCol, 9, 4);
    QCOMPARE(page.Option(Dlg::kDelayCol, 9), 0);
    // "None" on a row drops its delay.
    page.Choose(Dlg::kDelayCol, 1, 4);
    page.Choose(Dlg::kChannelCol, 1, 0);
    QCOMPARE(page.Option(Dlg::kDelayCol, 1), 0);
  }

  // Mode changes: refusals (the combo goes back) and the assignments kept.
  void modeChanges() {
    vkui::ModalRecorder boxes;
    {
      Records r = Make(28, 128, 0);
      for (int c = 1; c <= 40; ++c) r.Delay(c, c - 1, 1);
      Page page;
      page.Load(r);
      page.ChooseMode(2);
      QCOMPARE(boxes.Boxes().back().text,
               QStringLiteral("More channels have delay assigned than allowed by the attempted mode change."));
      QCOMPARE(page.GetModeCombo()->currentText(), QStringLiteral("128 Channels"));
      QCOMPARE(page.G()->RowCount(), 128L);
    }
    {
      Records r = Make(28, 128, 0);
      r.Param(0x282) = 2;
      r.Delay(3, 4 * 2, 65);  // 65 > 8,192 / 128
      Page page;
      page.Load(r);
      page.ChooseMode(0);
      QCOMPARE(
          boxes.Boxes().back().text,
          QStringLiteral("The total delay on one or more channels exceeds that allowed by the attempted mode change."));
      QCOMPARE(page.GetModeCombo()->currentIndex(), 2);
    }
    {
      // 256 elements to 64 with 200 channels assigned: the element counts decide.
      Records r = Make(59, 256, 0);
      r.Param(0x282) = 3;
      for (int c = 1; c <= 200; ++c) Put16(r.params.bytes + kParams + 0x400 + 2 * (c - 1), 0x8000u | (c - 1));
      Page page;
      page.Load(r);
      page.ChooseMode(1);
      QCOMPARE(boxes.Boxes().back().text,
               QStringLiteral("More channels have delay assigned than allowed by the attempted mode change."));
      QCOMPARE(page.GetModeCombo()->currentIndex(), 3);
    }
    {
      Records r = Make(28, 128, 0);
      r.Delay(7, 100, 3);
      r.Delay(2, 10, 9);
      Page page;
      page.Load(r);
      const size_t before = boxes.Boxes().size();
      page.ChooseMode(1);
      QCOMPARE(boxes.Boxes().size(), before);
      QCOMPARE(page.G()->RowCount(), 64L);
      // In channel order, each takes the next element with its amount.
      QCOMPARE(page.Option(Dlg::kChannelCol, 0), 2);
      QCOMPARE(page.Option(Dlg::kDelayCol, 0), 9);
      QCOMPARE(page.Option(Dlg::kChannelCol, 1), 7);
      QCOMPARE(page.Option(Dlg::kDelayCol, 1), 3);
      QCOMPARE(page.Option(Dlg::kChannelCol, 2), 0);
      QVERIFY(page.IsChangedParameter());
      QCOMPARE(page.Edited(0x80 + P(7)), uint8_t{0x82});
      QCOMPARE(page.Edited(0x282), uint8_t{1});
    }
  }

  // The menus and the commands on selected blocks.
  void menusAndFills() {
    vkui::ModalRecorder boxes;
    Records r = Make(28, 128, 0);
    Page page;
    page.Load(r);
    MyCug* g = page.G();
    page.OnDelayGridMenuStart(Dlg::kChannelCol, 0, vkgrid::kSectionGrid);
    QCOMPARE(g->MenuItems().size(), size_t{2});
    QCOMPARE(g->MenuItems()[1].text, QStringLiteral("Auto Increment I/O Channel Selections"));
    for (long row : {0L, 1L, 2L, 3L, 5L}) page.Choose(Dlg::kChannelCol, row, static_cast<int>(row) + 10);
    page.Choose(Dlg::kDelayCol, 1, 6);
    page.OnDelayGridMenuStart(Dlg::kDelayCol, 1, vkgrid::kSectionGrid);
    QCOMPARE(g->MenuItems().size(), size_t{4});
    QCOMPARE(g->MenuItems()[1].text, QStringLiteral("Set All Delay Values to ") + page.DelayOptionText(6));
    // Fill Down over rows 1..5: rows with a channel take row 1's delay; row 4 has none.
    g->SelectRange(Dlg::kDelayCol, 1, Dlg::kDelayCol, 5);
    page.OnDelayGridMenuCommand(Dlg::kDelayCol, 1, vkgrid::kSectionGrid, Dlg::ID_FILL_DOWN);
    for (long row : {2L, 3L, 5L}) QCOMPARE(page.Option(Dlg::kDelayCol, row), 6);
    QCOMPARE(page.Option(Dlg::kDelayCol, 4), 0);
    QCOMPARE(page.Option(Dlg::kDelayCol, 0), 0);
    // Fill Up from row 3 over rows 0..3.
    page.Choose(Dlg::kDelayCol, 3, 2);
    g->ClearSelections();
    g->SelectRange(Dlg::kDelayCol, 0, Dlg::kDelayCol, 3);
    page.OnDelayGridMenuCommand(Dlg::kDelayCol, 0, vkgrid::kSectionGrid, Dlg::ID_FILL_UP);
    for (long row : {0L, 1L, 2L}) QCOMPARE(page.Option(Dlg::kDelayCol, row), 2);
    QCOMPARE(page.Option(Dlg::kDelayCol, 5), 6);
    // A block in the wrong column stops the command.
    g->ClearSelections();
    g->SelectRange(Dlg::kChannelCol, 0, Dlg::kChannelCol, 3);
    page.OnDelayGridMenuCommand(Dlg::kDelayCol, 0, vkgrid::kSectionGrid, Dlg::ID_FILL_DOWN);
    QCOMPARE(page.Option(Dlg::kDelayCol, 1), 2);
    // Set all: every other row with a channel.
    page.OnDelayGridMenuCommand(Dlg::kDelayCol, 5, vkgrid::kSectionGrid, Dlg::ID_SET_ALL_DELAYS);
    for (long row : {0L, 1L, 2L, 3L}) QCOMPARE(page.Option(Dlg::kDelayCol, row), 6);
    QCOMPARE(page.Option(Dlg::kDelayCol, 4), 0);
    // Auto increment from row 3 (channel 13) over rows 3..8: row 5 keeps 15, the others skip it.
    g->ClearSelections();
    g->SelectRange(Dlg::kChannelCol, 3, Dlg::kChannelCol, 8);
    page.OnDelayGridMenuCommand(Dlg::kChannelCol, 3, vkgrid::kSectionGrid, Dlg::ID_AUTO_INCREMENT);
    QCOMPARE(page.Option(Dlg::kChannelCol, 4), 14);
    QCOMPARE(page.Option(Dlg::kChannelCol, 5), 15);
    QCOMPARE(page.Option(Dlg::kChannelCol, 6), 16);
    QCOMPARE(page.Option(Dlg::kChannelCol, 8), 18);
    QCOMPARE(page.G()->GetCellParam(-1, 8), 18L);
    // Without a channel on the block's first row: the message, nothing chosen.
    g->ClearSelections();
    g->SelectRange(Dlg::kChannelCol, 20, Dlg::kChannelCol, 22);
    page.OnDelayGridMenuCommand(Dlg::kChannelCol, 20, vkgrid::kSectionGrid, Dlg::ID_AUTO_INCREMENT);
    QCOMPARE(boxes.Boxes().back().text,
             QStringLiteral("The first row of the selected area must contain a valid I/O channel."));
    QCOMPARE(page.Option(Dlg::kChannelCol, 21), 0);
    // Clear all.
    page.OnDelayGridMenuCommand(Dlg::kChannelCol, 0, vkgrid::kSectionGrid, Dlg::ID_CLEAR_CHANNELS);
    QCOMPARE(page.Option(Dlg::kChannelCol, 4), 0);
    QCOMPARE(page.Option(Dlg::kDelayCol, 0), 0);
    page.show();
    QVERIFY(vktest::WaitForWindowExposed(&page));
    vktest::SaveShot(&page, "orvik_io_delay_input");
  }

  // A delay page in a background tab, refreshed by its board's data, leaves
  // the tab in front where it is; in front, its grid takes the focus.
  void aRefreshInABackgroundTabLeavesTheFrontTab() {
    auto* page = new Page;
    audiotest::BackgroundTab tabs(page, 750);
    QVERIFY(vktest::WaitForWindowActive(&tabs.area));
    Records r = Make(28, 128, 0);
    page->Load(r);
    QCOMPARE(tabs.area.currentSubWindow(), tabs.front);
    QVERIFY(!page->G()->hasFocus());

    tabs.area.setActiveSubWindow(tabs.pageTab);
    page->Load(r);
    QCOMPARE(tabs.area.currentSubWindow(), tabs.pageTab);
    VK_TRY_VERIFY(page->G()->hasFocus());
  }

  // "Default": No keeps the page; Yes reloads with use defaults: mode 0, no assignment.
  void defaults() {
    vkui::ModalRecorder boxes;
    Records r = Make(40, 64, 64);
    r.Param(0x282) = 2;
    r.Delay(3, 4, 7);
    Page page;
    page.Load(r);
    QCOMPARE(page.Option(Dlg::kChannelCol, 1), 3);
    boxes.AnswerBoxes({IDNO});
    page.FireCommand(Dlg::IDC_DEFAULT);
    QCOMPARE(boxes.Boxes().back().caption, QStringLiteral("Coniguration"));
    QCOMPARE(page.Option(Dlg::kChannelCol, 1), 3);
    boxes.AnswerBoxes({IDYES});
    page.FireCommand(Dlg::IDC_DEFAULT);
    QCOMPARE(page.GetModeCombo()->currentText(), QStringLiteral("128 Channels"));
    QCOMPARE(page.G()->RowCount(), 128L);
    for (long row = 0; row < 128; ++row) QCOMPARE(page.Option(Dlg::kChannelCol, row), 0);
    QVERIFY(page.IsChangedParameter());
    QCOMPARE(page.Edited(0x282), uint8_t{0});
    QCOMPARE(page.Edited(0x80 + P(3)), uint8_t{0});
  }

  // A save clears the delay byte of each of the board's channels, also with
  // an odd channel count, and no byte past them.
  void saveClearsEachChannelsByte() {
    struct Case {
      uint16_t inputs, outputs;
    };
    for (const Case c : {Case{3, 0}, Case{2, 3}, Case{4, 0}}) {
      const int count = c.inputs + c.outputs;
      Records r = Make(40, c.inputs, c.outputs);
      r.Delay(count, 6, 9);                 // the last channel on element 6
      r.Param(0x80 + P(count + 1)) = 0x5A;  // past the board's channels
      Page page;
      page.Load(r);
      QCOMPARE(page.Option(Dlg::kChannelCol, 6), count);
      page.Choose(Dlg::kChannelCol, 6, 0);
      QVERIFY(page.IsChangedParameter());
      QCOMPARE(page.Edited(0x80 + P(count)), uint8_t{0});
      QCOMPARE(page.Edited(0x180 + 2 * (count - 1) + 1), uint8_t{0});
      QCOMPARE(page.Edited(0x80 + P(count + 1)), uint8_t{0x5A});
    }
  }

  // Counts and lengths the board claims stay inside the record.
  void outsizedRecords() {
    Records r = Make(28, 65535, 65535);
    r.params.bytes[7] = 0xFF;
    r.params.bytes[8] = 0xFF;
    Page page;
    page.Load(r);
    QCOMPARE(page.GetChannelCount(), 128);
    QCOMPARE(page.Options(Dlg::kChannelCol).size(), 129);
    page.Choose(Dlg::kChannelCol, 127, 128);
    page.FireCommand(Dlg::IDC_APPLY);
    QCOMPARE(page.sent.board.bytes[kBlock + 0x80 + P(128)], uint8_t{0x80 | 127});
    Records wide = Make(60, 0, 65535);
    Page big;
    big.Load(wide);
    QCOMPARE(big.GetChannelCount(), 256);
    big.Choose(Dlg::kChannelCol, 5, 256);
    QVERIFY(big.IsChangedParameter());
    QCOMPARE(big.Edited(0x400 + 2 * 255 + 1), uint8_t{10});
  }

 private:
  QTemporaryDir config_;
};

}  // namespace test_orvik_io_delay

VK_QTEST_MAIN(test_orvik_io_delay::OrvikIODelayTest)
#include "test_orvik_io_delay.moc"
