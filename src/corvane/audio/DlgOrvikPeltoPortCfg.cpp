/*
 * Lets the user give each port a board type in a grid and derives the input and output channel
 * ranges from those choices. The grid itself holds the working state: port k owns rows 2k and 2k +
 * 1, with the start of a range on the upper row and its end on the lower. UpdateVarsData loads the
 * stored record into it, grid notifications vet and apply a choice, and sending reads it back into
 * a record. Detected records colour two columns and the rear panel. m_nPortCount must be set
 * before the first UpdateVarsData call, which builds the grid for that many ports.
 */
#include "corvane/audio/DlgOrvikPeltoPortCfg.h"

#include <QGroupBox>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

#include "corvane/audio/AudioPageKit.h"
#include "platform/ByteOrder.h"
#include "vkdialog/DialogLayout.h"
#include "vkdialog/GridCellTypes.h"
#include "vkdialog/MyCug.h"
#include "vkdialog/VkStaticTables.h"

namespace VkControl {

namespace dlgorvikpeltoportcfg {

// Channel numbers left free after a board of type 32 or 33, so the next board starts 64 higher.
constexpr int kTimeCodeExtra = 64;
using audiokit::kButtonFace;

// The board type of a drop-list option (0 for "Not In Use" and below).
const AudioBoardType* TypeOfOption(int option) {
  // Option 0 has no table entry, so option n maps to entry n - 1. The parameter -1 of an empty
  // cell also ends here as nullptr.
  if (option <= 0 || option > static_cast<int>(kAudioBoardTypes.size())) return nullptr;
  return &kAudioBoardTypes[static_cast<size_t>(option - 1)];
}

// Zero means either no board or a board without channels in that direction; callers treat both
// alike.
int CountOf(int option, bool inputs) {
  const AudioBoardType* t = TypeOfOption(option);
  return t ? (inputs ? t->inputs : t->outputs) : 0;
}

bool IsTimeCode(int option) {
  const AudioBoardType* t = TypeOfOption(option);
  return t && (t->type == 32 || t->type == 33);
}

size_t EntryAt(int k) { return P2BoardRecord::MatrixEntryAt(static_cast<size_t>(k)); }

// The picture control: paints what the page composes.
class RearPanel : public QWidget {
 public:
  RearPanel(CDlgOrvikPeltoPortCfg* page, QWidget* parent) : QWidget(parent), page_(page) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.drawImage(0, 0, page_->ComposeRearPanel());
  }

 private:
  // Borrowed; the page is also passed as the parent widget, so it owns the panel.
  CDlgOrvikPeltoPortCfg* page_;
};

}  // namespace dlgorvikpeltoportcfg

using namespace dlgorvikpeltoportcfg;

CDlgOrvikPeltoPortCfg::CDlgOrvikPeltoPortCfg(QWidget* parent) : CDialogEx(IDD, parent), m_header(this) {
  setFixedSize(MapDialogSize(QSize(769, 405)));
  QFont tahoma(QStringLiteral("Tahoma"));
  tahoma.setPointSize(8);
  setFont(tahoma);
  vkui::PlaceAt(*this, &m_header, IDC_HEADER, QRect(7, 4, 755, 16));
  m_header.setText(QStringLiteral("Hardware Configuration"));
  m_header.setAlignment(Qt::AlignCenter);
  m_header.PreSubclassWindow();
  vkui::AddGroup(*this, IDC_FRAME, QString(), QRect(7, 22, 755, 378));
  vkui::PlaceAt(*this, new RearPanel(this, this), IDC_PICTURE, QRect(14, 30, 500, 60));
  vkui::AddLabel(*this, IDC_GRID, QStringLiteral("Pelto Port Configuration"), QRect(14, 96, 741, 278));
  const struct {
    int id;
    const char* caption;
    QRect dlu;
  } buttons[3] = {{IDC_REFRESH, "Refresh Port Config Data", QRect(14, 380, 110, 14)},
                  {IDC_SEND, "Send Port Config Data To Pelto", QRect(130, 380, 120, 14)},
                  {IDC_COPY, "Copy Board Type", QRect(256, 380, 80, 14)}};
  for (const auto& b : buttons)
    vkui::PlaceAt(*this, new QPushButton(QString::fromLatin1(b.caption), this), b.id, b.dlu);
  OnInitDialog();
}

CDlgOrvikPeltoPortCfg::~CDlgOrvikPeltoPortCfg() {
  // An attached grid is a child of the page, which deletes it.
  if (m_pGrid && !m_pGrid->parent()) delete m_pGrid;
}

// Creates the grid without attaching it; InitPortCfgGrid does that on the first UpdateVarsData. A
// page that never gets that far has a grid without a parent, which the destructor must free.
bool CDlgOrvikPeltoPortCfg::OnInitDialog() {
  m_pGrid = new MyCug;
  m_header.SetBold(true, false);
  m_header.SetFont(QString(), 12, false);
  m_header.setText(QStringLiteral("No Pelto Selected for Configuration"));
  return true;
}

// The position of a name in this newline-separated text is its option number, so the order must
// stay the one TypeOfOption uses.
QString CDlgOrvikPeltoPortCfg::BuildBoardTypeLabel() {
  QString label = QStringLiteral("Not In Use\n");
  for (const AudioBoardType& t : kAudioBoardTypes) label += QString::fromLatin1(t.name) + QLatin1Char('\n');
  return label;
}

int CDlgOrvikPeltoPortCfg::SubEntityTypeToDropListIndex(int type) { return AudioBoardDropListIndex(type); }

// Builds the grid once. The row count is taken from m_nPortCount here, so a port count changed
// later does not resize the grid. Index -1 addresses the headings: row -1 the top one, column -1
// the side one.
void CDlgOrvikPeltoPortCfg::InitPortCfgGrid() {
  if (m_bGridBuilt) return;
  m_bGridBuilt = 1;
  MyCug* g = m_pGrid;
  g->AttachGrid(this, IDC_GRID);
  vkgrid::GridCell heading;
  heading.SetAlignment(vkgrid::kAlignCenter | vkgrid::kAlignVCenter);
  heading.SetReadOnly(true);
  g->SetHeadingDefault(heading);
  g->SetDefColWidth(80);
  g->SetColCount(kColumns);
  g->SetRowCount(2L * m_nPortCount);
  g->SetSideHeadingCols(1);
  g->SetSideHeadingWidth(40);
  g->SetTopHeadingRows(1);
  g->SetTopHeadingHeight(32);
  g->QuickSetText(-1, -1, QStringLiteral("Port"));
  g->QuickSetText(kTypeCol, -1, QStringLiteral("I/O Board Type"));
  g->QuickSetText(kInputCol, -1, QStringLiteral("Inputs\nStart/End"));
  g->QuickSetText(kOutputCol, -1, QStringLiteral("Outputs\nStart/End"));
  g->QuickSetText(kReservedCol, -1, QStringLiteral("Reserved"));
  g->QuickSetText(kPrimaryCol, -1, QStringLiteral("Detected Board Type\nPrimary Pelto"));
  g->QuickSetText(kRedundantCol, -1, QStringLiteral("Detected Board Type\nRedundant Pelto"));
  for (int c : {kTypeCol, kPrimaryCol, kRedundantCol}) g->SetColWidth(c, 190);
  const QString options = BuildBoardTypeLabel();
  for (int k = 0; k < m_nPortCount; ++k) {
    // Port index 3 gets rows 6 and 7. Joined cells are read and written through the upper row; the
    // input and output columns stay split to hold start and end.
    const long row = 2L * k;
    g->QuickSetText(-1, row, QString::number(k + 1));
    g->JoinCells(-1, row, -1, row + 1);
    for (int c : {kTypeCol, kReservedCol, kPrimaryCol, kRedundantCol}) g->JoinCells(c, row, c, row + 1);
    g->QuickSetCellType(kTypeCol, row, vkgrid::kCellTypeDropList);
    g->QuickSetCellTypeEx(kTypeCol, row, vkgrid::kDropListHideButton);
    g->QuickSetLabelText(kTypeCol, row, options);
    g->QuickSetReadOnly(kTypeCol, row, false);
    // -1 means nothing is selected; GetConfiguredOption turns it into 0.
    g->QuickSetParam(kTypeCol, row, -1);
    g->QuickSetCellType(kReservedCol, row, vkgrid::kCellTypeCheckBox);
    g->QuickSetCellTypeEx(kReservedCol, row, 0x900);
    g->QuickSetAlignment(kReservedCol, row, vkgrid::kAlignCenter | vkgrid::kAlignVCenter);
    g->QuickSetReadOnly(kReservedCol, row, false);
    g->QuickSetNumber(kReservedCol, row, 0);
    // The detected types are shown, not chosen.
    for (int c : {kPrimaryCol, kRedundantCol}) {
      g->QuickSetCellType(c, row, vkgrid::kCellTypeDropList);
      g->QuickSetLabelText(c, row, options);
      g->QuickSetParam(c, row, -1);
      g->QuickSetReadOnly(c, row, true);
    }
    for (int c : {kInputCol, kOutputCol}) {
      g->QuickSetNumber(c, row, 0);
      g->QuickSetNumber(c, row + 1, 0);
    }
  }
  g->RedrawAll();
  g->GotoCell(kTypeCol, 0);
}

int CDlgOrvikPeltoPortCfg::GetConfiguredOption(int port) const {
  return std::max(0, static_cast<int>(m_pGrid->GetCellParam(kTypeCol, 2L * port)));
}

bool CDlgOrvikPeltoPortCfg::IsReserved(int port) const { return m_pGrid->GetCellNumber(kReservedCol, 2L * port) == 1; }

// The count comes from the record, so it is cut before it serves as an index: a count of 30 on a
// page with 16 ports gives 16.
int CDlgOrvikPeltoPortCfg::EntriesOf(const p2_present_orvik_matrix_configuration& record) const {
  const int count = platform::PayloadReader(record.bytes).BE16(P2BoardRecord::kMatrixCount);
  return std::min({count, static_cast<int>(P2BoardRecord::kMatrixEntries), m_nPortCount});
}

// Returns -1 when there is no record or it has no entry for the port. GetEPeltoRearBrush relies on
// this to tell a missing detection from a differing one.
int CDlgOrvikPeltoPortCfg::OptionOfEntry(const p2_present_orvik_matrix_configuration* record, int port) const {
  if (!record || port >= EntriesOf(*record)) return -1;
  return SubEntityTypeToDropListIndex(
      static_cast<int>(platform::PayloadReader(record->bytes).BE32(EntryAt(port) + P2BoardRecord::kMatrixEntryType)));
}

// With rebuild false only the title and the limit change, and the user's edits stay. ioOffset has
// to equal what GetIOOffset() returns, because CollectPortConfigureData subtracts that value from
// the starts computed here.
void CDlgOrvikPeltoPortCfg::UpdateVarsData(int ioOffset, const QString& title, bool rebuild, int channelLimit) {
  if (!m_bGridBuilt) InitPortCfgGrid();
  m_header.setText(title);
  m_header.update();
  if (rebuild) {
    MyCug* g = m_pGrid;
    for (long row = 0; row < g->RowCount(); ++row)
      for (int col = 0; col < g->ColCount(); ++col) {
        g->QuickSetText(col, row, QString());
        g->QuickSetParam(col, row, -1);
      }
    // The colours of the last comparison go too, so the detected columns get their plain face
    // colour back until UpdateActualPeltoData runs again.
    g->ClearCellBackColors();
    for (int c : {kPrimaryCol, kRedundantCol}) g->SetColumnBackColor(c, kButtonFace);
    for (int k = 0; k < m_nPortCount; ++k) g->QuickSetNumber(kReservedCol, 2L * k, 0);
    const int entries = EntriesOf(m_StoredConfig);
    const platform::PayloadReader stored(m_StoredConfig.bytes);
    // Ascending order matters: each range starts after the ends already written above it.
    for (int j = 0; j < entries; ++j) {
      const long row = 2L * j;
      const platform::PayloadReader e = stored.From(EntryAt(j));
      const int option = SubEntityTypeToDropListIndex(static_cast<int>(e.BE32(P2BoardRecord::kMatrixEntryType)));
      g->SelectDropListItem(kTypeCol, row, option);
      UpdateIODataByRow(row, true, ioOffset, option);
      UpdateIODataByRow(row, false, ioOffset, option);
      // Written last, because UpdateIODataByRow clears the mark when a board has no channels in
      // one direction and would wipe the stored flag.
      g->QuickSetNumber(kReservedCol, row, e.U8(P2BoardRecord::kMatrixEntryFlag) != 0 ? 1 : 0);
    }
    g->RedrawAll();
  }
  m_nChannelLimit = channelLimit;
}

// Gives a port its range by walking up the lower rows (row - 1, row - 3 and so on) to the nearest
// non-zero end in this direction. With offset 0 and 16 inputs on the first port, a board with 8
// inputs on the second gets 17 to 24; after a board of type 32 or 33 it would get 81 to 88. The
// ports above must already be up to date.
void CDlgOrvikPeltoPortCfg::UpdateIODataByRow(long row, bool inputs, int ioOffset, int option) {
  MyCug* g = m_pGrid;
  const int col = inputs ? kInputCol : kOutputCol;
  const int n = CountOf(option, inputs);
  if (n == 0) {
    g->QuickSetNumber(col, row, 0);
    g->QuickSetNumber(col, row + 1, 0);
    g->QuickSetNumber(kReservedCol, row, 0);
    return;
  }
  // With no range above, numbering begins right after the offset: an offset of 128 gives 129.
  int start = ioOffset + 1;
  for (long r = row - 1; r >= 1; r -= 2) {
    const int end = g->GetCellNumber(col, r);
    if (end <= 0) continue;
    start = end + (IsTimeCode(static_cast<int>(g->GetCellParam(kTypeCol, r - 1))) ? kTimeCodeExtra : 0) + 1;
    break;
  }
  g->QuickSetNumber(col, row, start);
  g->QuickSetNumber(col, row + 1, start + n - 1);
}

// Tests whether the new board and the boards configured below it fit. The base is the nearest end
// above, or the offset if there is none; the port's own old count is left out because the choice
// replaces it. With a limit of 128, an end of 112, 16 new channels and 8 below, the total of 136
// refuses.
bool CDlgOrvikPeltoPortCfg::ExceedsLimit(long row, int column, int count) {
  int end = GetIOOffset();
  for (long r = row - 1; r >= 1; r -= 2) {
    const int e = m_pGrid->GetCellNumber(column, r);
    if (e > 0) {
      end = e;
      break;
    }
  }
  if (end >= m_nChannelLimit) return true;
  long total = static_cast<long>(end) + count;
  for (int k = static_cast<int>(row / 2) + 1; k < m_nPortCount; ++k)
    total += CountOf(GetConfiguredOption(k), column == kInputCol);
  return total > m_nChannelLimit;
}

// Keeps the used ports contiguous from the first one: a port can be changed only if the one before
// it is in use, and freed only if no later one is. The limit is then tested per direction, and a
// direction without channels is skipped, so a full input range does not stop an output-only board.
bool CDlgOrvikPeltoPortCfg::RefuseChoice(long row, int option) {
  const int port = static_cast<int>(row / 2);
  if (port > 0 && GetConfiguredOption(port - 1) <= 0) return true;
  if (option <= 0) {
    for (int k = port + 1; k < m_nPortCount; ++k)
      if (GetConfiguredOption(k) > 0) return true;
    return false;
  }
  const int inputs = CountOf(option, true);
  const int outputs = CountOf(option, false);
  if (inputs > 0 && ExceedsLimit(2L * port, kInputCol, inputs)) return true;
  if (outputs > 0 && ExceedsLimit(2L * port, kOutputCol, outputs)) return true;
  return false;
}

// The row may be either of the port's pair, so it is rounded down: row 7 starts at 6. The changed
// port is recomputed even when it is now unused, which resets its old numbers to 0. Later ports
// follow in ascending order, since each reads the ends above it.
void CDlgOrvikPeltoPortCfg::RecomputeFrom(long row) {
  const int offset = GetIOOffset();
  const long first = row - row % 2;
  for (long r = first; r < 2L * m_nPortCount; r += 2) {
    const int option = static_cast<int>(m_pGrid->GetCellParam(kTypeCol, r));
    if (r != first && option <= 0) continue;
    UpdateIODataByRow(r, true, offset, option);
    UpdateIODataByRow(r, false, offset, option);
    m_pGrid->RedrawRow(r);
    m_pGrid->RedrawRow(r + 1);
  }
}

// A select message is a question, and returning 1 refuses the choice. RecomputeFrom runs on the
// done message because it reads the new option from the cell.
platform::LRESULT CDlgOrvikPeltoPortCfg::OnGridNotify(MyCugNotify& notify) {
  if (notify.hdr.code != MYCUG_CELLTYPE || notify.grid != m_pGrid) return CDialogEx::OnGridNotify(notify);
  const int type = static_cast<int>(notify.word1);
  const long row = static_cast<long>(notify.word3);
  const int msg = static_cast<int>(notify.word4);
  if (type != vkgrid::kCellTypeDropList) return 0;
  if (msg == vkgrid::kDropListSelect) return RefuseChoice(row, static_cast<int>(notify.word5)) ? 1 : 0;
  if (msg == vkgrid::kDropListDone) RecomputeFrom(row);
  return 0;
}

// A reserved port takes its own colour whether or not the types match. Rows past the record's
// entries keep their earlier content and colour. The picture is repainted as well, but it reads
// m_pPriDetected and m_pRedDetected instead of the argument, so those must be current too.
void CDlgOrvikPeltoPortCfg::UpdateActualPeltoData(int side, p2_present_orvik_matrix_configuration* detected) {
  if (!detected || !m_bGridBuilt) return;
  const int col = side == 0 ? kPrimaryCol : kRedundantCol;
  const int entries = EntriesOf(*detected);
  for (int i = 0; i < entries; ++i) {
    const long row = 2L * i;
    const int option = OptionOfEntry(detected, i);
    m_pGrid->SelectDropListItem(col, row, option);
    COLORREF colour = audiokit::kFaultCell;
    if (IsReserved(i))
      colour = audiokit::kDetectedReserved;
    else if (option == GetConfiguredOption(i))
      colour = audiokit::kDetectedMatch;
    m_pGrid->QuickSetBackColor(col, row, colour);
  }
  m_pGrid->RedrawAll();
  update();
  if (QWidget* picture = findControl(IDC_PICTURE)) picture->update();
}

// A detection of -1 never counts as a mismatch, so a port that neither module reports is green.
// With option 3 configured, primary 3 and redundant -1 give green, while primary -1 and redundant
// 2 give red.
COLORREF CDlgOrvikPeltoPortCfg::GetEPeltoRearBrush(int, int port) const {
  if (IsReserved(port)) return kBrushYellow;
  const int c = GetConfiguredOption(port);
  const int p = OptionOfEntry(m_pPriDetected, port);
  const int r = OptionOfEntry(m_pRedDetected, port);
  if (p >= 0 && p != c) return kBrushRed;
  if (r < 0 || r == c) return kBrushGreen;
  return kBrushRed;
}

void CDlgOrvikPeltoPortCfg::FillPortArea(QImage& image, int port, COLORREF colour) const {
  if (port < 0 || port >= kPanelPorts) return;
  QPainter p(&image);
  // The table holds three rectangles per port, so port index 2 uses entries 6 to 8. Their right
  // and bottom edges are exclusive, while this QRect constructor includes its corner, hence the -
  // 1.
  for (int i = 0; i < 3; ++i) {
    const PortRect& r = kPortAreaRects[static_cast<size_t>(3 * port + i)];
    p.fillRect(QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)), vkui::ToQColor(colour));
  }
}

// The port colours are read from grid cells, so the plain picture is returned until the grid is
// built.
QImage CDlgOrvikPeltoPortCfg::ComposeRearPanel() const {
  if (m_picture.isNull() || m_nPortCount != kPanelPorts || !m_bGridBuilt) return m_picture;
  QImage image(m_picture.size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  for (int port = 0; port < kPanelPorts; ++port) FillPortArea(image, port, GetEPeltoRearBrush(0, port));
  // Opened only after the loop, because FillPortArea uses its own painter and an image takes one
  // active painter at a time. The AND keeps a port's colour where the drawing is white and leaves
  // black lines black.
  QPainter p(&image);
  p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
  p.drawImage(0, 0, m_picture);
  return image;
}

// The flag matters because LoadImageW can run repeatedly, and each run would otherwise shift the
// controls further up.
void CDlgOrvikPeltoPortCfg::MoveControls() {
  if (m_bControlsMoved) return;
  m_bControlsMoved = 1;
  // The grid takes the picture's place at most: with a smaller font than the
  // template's a full move would put it over the title.
  int up = kMoveUp;
  QWidget* grid = findControl(IDC_GRID);
  QWidget* picture = findControl(IDC_PICTURE);
  if (grid && picture) up = std::clamp(grid->y() - picture->y(), 0, kMoveUp);
  for (int id : {IDC_GRID, IDC_REFRESH, IDC_SEND, IDC_COPY})
    if (QWidget* w = findControl(id)) w->move(w->x(), w->y() - up);
  if (QWidget* frame = findControl(IDC_FRAME)) frame->resize(frame->width(), frame->height() - up);
}

// Needs m_nPortCount to be set. If the picture resource fails to load, the control is only hidden
// and the grid stays where it is; the move is for modules with another port count.
void CDlgOrvikPeltoPortCfg::LoadImageW() {
  QWidget* picture = findControl(IDC_PICTURE);
  if (m_nPortCount != kPanelPorts) {
    m_picture = QImage();
    if (picture) picture->hide();
    MoveControls();
    return;
  }
  m_picture =
      QImage(QStringLiteral(":/corvane/bitmaps/%1.png").arg(IDB_REAR_PANEL)).convertToFormat(QImage::Format_RGB32);
  if (!picture) return;
  if (m_picture.isNull()) {
    picture->hide();
    return;
  }
  picture->resize(m_picture.size());
  picture->show();
  picture->update();
}

// Clearing the record first makes entries past the port count go out as zeros. Before the grid is
// built only the count is filled in.
void CDlgOrvikPeltoPortCfg::CollectPortConfigureData(p2_present_orvik_matrix_configuration& record) {
  using namespace P2BoardRecord;
  std::fill(std::begin(record.bytes), std::end(record.bytes), uint8_t{0});
  // The record holds 24 entries, whatever the module counts.
  const int ports = std::clamp(m_nPortCount, 0, static_cast<int>(kMatrixEntries));
  platform::PutBE16(record.bytes + kMatrixCount, static_cast<uint16_t>(ports));
  const int offset = GetIOOffset();
  for (int k = 0; k < ports && m_bGridBuilt; ++k) {
    uint8_t* e = record.bytes + EntryAt(k);
    const long row = 2L * k;
    const AudioBoardType* t = TypeOfOption(GetConfiguredOption(k));
    const int firstIn = m_pGrid->GetCellNumber(kInputCol, row);
    const int firstOut = m_pGrid->GetCellNumber(kOutputCol, row);
    platform::PutBE16(e + kMatrixEntryPort, static_cast<uint16_t>(kMatrixFirstPortId + k));
    platform::PutBE32(e + kMatrixEntryType, t ? static_cast<uint32_t>(t->type) : 0);
    // The grid numbers channels from offset + 1 and the record from 0: with an offset of 128,
    // start 145 is stored as 16. A start of 0 means no channels and is stored as 0, the same value
    // as the very first channel.
    platform::PutBE16(e + kMatrixEntryFirstInput, static_cast<uint16_t>(firstIn != 0 ? firstIn - offset - 1 : 0));
    platform::PutBE16(e + kMatrixEntryFirstOutput, static_cast<uint16_t>(firstOut != 0 ? firstOut - offset - 1 : 0));
    e[kMatrixEntryFlag] = IsReserved(k) ? 1 : 0;
  }
}

// The refresh button is not in the list, so it stays usable while sending and copying are
// disabled.
void CDlgOrvikPeltoPortCfg::EnableControl(int enable) {
  for (int id : {IDC_SEND, IDC_COPY})
    if (QWidget* w = findControl(id)) w->setEnabled(enable != 0);
}

bool CDlgOrvikPeltoPortCfg::OnCommand(int id) {
  switch (id) {
    case IDC_SEND:
      OnCmdSavePortCfg();
      return true;
    case IDC_COPY:
      OnCmdCopyPortCfg();
      return true;
    default:
      return CDialogEx::OnCommand(id);
  }
}

// The hook receives a pointer to a local record, valid only during the call. The record then
// becomes the stored one, so the next rebuild shows what was sent.
void CDlgOrvikPeltoPortCfg::OnCmdSavePortCfg() {
  p2_present_orvik_matrix_configuration record{};
  CollectPortConfigureData(record);
  SetOrvikMatrixConfiguration(&record);
  m_StoredConfig = record;
}

// Works in two passes: the first only collects and checks, so a refused copy leaves the grid
// untouched, and the second writes. The primary module's type wins; the redundant one fills in
// where the primary shows none.
void CDlgOrvikPeltoPortCfg::OnCmdCopyPortCfg() {
  if (!m_bGridBuilt) return;
  std::vector<int> chosen(static_cast<size_t>(m_nPortCount), 0);
  long inputs = 0, outputs = 0;
  bool gap = false;
  for (int k = 0; k < m_nPortCount; ++k) {
    const int p = static_cast<int>(m_pGrid->GetCellParam(kPrimaryCol, 2L * k));
    const int r = static_cast<int>(m_pGrid->GetCellParam(kRedundantCol, 2L * k));
    const int option = p > 0 ? p : (r > 0 ? r : 0);
    chosen[static_cast<size_t>(k)] = option;
    if (option <= 0) {
      gap = true;
      continue;
    }
    // A board after an empty port would break the contiguous order that RefuseChoice keeps. Empty
    // ports at the end are accepted: options 3, 3, 0 pass, but 3, 0, 3 do not.
    if (gap) {
      MessageBox(QStringLiteral("The Pelto structure has holes, can't copy board type."), QString(), MB_OK);
      return;
    }
    inputs += CountOf(option, true);
    outputs += CountOf(option, false);
    if (inputs > m_nChannelLimit) {
      MessageBox(QString::asprintf("More than %d input ports found in the configuration, can't copy board type.",
                                   m_nChannelLimit),
                 QString(), MB_OK);
      return;
    }
    if (outputs > m_nChannelLimit) {
      MessageBox(QString::asprintf("More than %d output ports found in the configuration, can't copy board type.",
                                   m_nChannelLimit),
                 QString(), MB_OK);
      return;
    }
  }
  const int offset = GetIOOffset();
  // Ports without a detected board are written too and become "Not In Use", and earlier reserved
  // marks are dropped.
  for (int k = 0; k < m_nPortCount; ++k) {
    const long row = 2L * k;
    const int option = chosen[static_cast<size_t>(k)];
    m_pGrid->SelectDropListItem(kTypeCol, row, option);
    m_pGrid->QuickSetNumber(kReservedCol, row, 0);
    UpdateIODataByRow(row, true, offset, option);
    UpdateIODataByRow(row, false, offset, option);
  }
  m_pGrid->RedrawAll();
}

}  // namespace VkControl
