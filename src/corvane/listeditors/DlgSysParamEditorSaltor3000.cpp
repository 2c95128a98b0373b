/*
 * Shows a controller's system parameters on one page (name, chop rate, sync names, eight serial
 * ports, an address panel) and turns edits into stored changes. InitData comes first: it builds
 * both grids and copies the configuration's parameters into m_SysParam; InitNetInfo then fills the
 * address panel. Edits are taken on focus loss or by CheckForChangedData, compared with
 * m_SysParam, written there and passed on by StoreSysParam, and a hook runs only if that succeeds.
 * Port cells take another path: grid notifications lead to CheckPortsGridForCellUpdate, while
 * ChangePortColumnData translates a cell's choice into the port record. The tables at the top
 * decide which cells each protocol locks and which settings it starts with.
 */
#include "corvane/listeditors/DlgSysParamEditorSaltor3000.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "corvane/controls/KovaSockAddr.h"
#include "corvane/controls/RecordEditorFields.h"
#include "corvane/controls/TemplateControls.h"
#include "corvane/model/CfgFieldText.h"
#include "corvane/model/SCCommonCfg.h"
#include "vkdialog/DialogLayout.h"
#include "vkdialog/MySourceCug.h"

namespace VkControl {

namespace dlgsysparamsaltor {

constexpr int kSaltorMargin = 10;
// Stands in the edit for an empty name. OnKillfocusName turns it back into an empty string, so the
// placeholder itself is not stored as a name.
const char* const kUntitled = "<Untitled>";
// Index is the grid column. kLastValue and the local settings arrays in UpdateSerialPortData and
// UpdateSerialPortStatus follow the same order, so moving a column means changing all of them
// together.
constexpr PortField kSaltorColumns[7] = {PortField::Protocol,   PortField::Checksum, PortField::Terminator,
                                         PortField::PortType,   PortField::Speed,    PortField::StopBits,
                                         PortField::FlowControl};
// The protocols offered, by option index: no P2-Serial, SMS7000 or LightHouse.
const std::vector<int> kProtocols = {0, 1, 3, 4, 7};
// Highest value with a text, per column; LoadColumnString blanks anything above it. The protocol
// limit is 7 although the list offers only five protocols, so a stored 2, 5 or 6 is not blanked by
// this check.
constexpr int kLastValue[7] = {7, 3, 3, 2, 2, 2, 3};

// The "Modify" button column has no stored field behind it and yields None, which callers use to
// tell it from the setting columns.
PortField SaltorFieldOf(int col) { return col >= 0 && col < 7 ? kSaltorColumns[col] : PortField::None; }

// What a protocol makes of columns 1 to 6 (true: locked) and of "Modify".
struct ProtocolState {
  int protocol;
  // Entry i belongs to grid column i + 1, since the protocol column itself is not locked through
  // this table. For protocol 3 only entry 4 is true, which is column 5, the stop bits.
  bool locked[6];
  bool modifyActive;
  // When false, UpdateSerialPortStatus leaves the setting cells empty instead of showing the
  // port's values.
  bool showStored;
};
constexpr ProtocolState kStates[] = {
    {0, {true, true, true, true, true, true}, false, false},
    {1, {false, true, false, false, false, false}, false, true},
    {3, {false, false, false, false, true, false}, true, true},
    {4, {true, true, true, true, true, true}, false, true},
};
// Serves protocols without an entry above, such as 7 from the offered list: everything open,
// "Modify" active, cells blanked.
constexpr ProtocolState kOtherProtocols = {-1, {false, false, false, false, false, false}, true, false};

// Never fails: an unknown protocol gets the open fallback state.
const ProtocolState& StateOf(int protocol) {
  for (const ProtocolState& s : kStates)
    if (s.protocol == protocol) return s;
  return kOtherProtocols;
}

// The settings a newly chosen protocol starts with.
struct Preset {
  int protocol, checksum, terminator, portType, flowControl;
};
// Baud rate and stop bits are the same for all three and are set in ChangePortColumnData.
// Protocols 0 and 7 have no preset, so choosing them leaves the port's other settings as they
// were.
constexpr Preset kPresets[] = {{1, 3, 3, 1, 3}, {3, 3, 1, 1, 2}, {4, 2, 0, 2, 1}};

}  // namespace dlgsysparamsaltor

using namespace dlgsysparamsaltor;

CDlgSysParamEditorSaltor3000::CDlgSysParamEditorSaltor3000(QWidget* parent) : CSysParamEditorBase(IDD, parent) {
  // A QDialog is a window of its own even with a parent; the plain widget flag embeds the page in
  // its host instead.
  if (parent) setWindowFlags(Qt::Widget);
  resize(MapDialogSize(QSize(534, 380)));
  CDialogEx& d = *this;
  vkui::AddGroup(d, IDC_FRAME, QStringLiteral("Configuration Name"), QRect(4, 4, 526, 372));
  vkui::AddGroup(d, IDC_NAME_GROUP, QStringLiteral("Configuration Name"), QRect(10, 14, 500, 30));
  m_edName = vkui::AddEdit(d, IDC_NAME, QRect(18, 26, 240, 12));
  vkui::AddGroup(d, -1, QStringLiteral("Sync Reference 1"), QRect(10, 50, 160, 30));
  vkui::AddLabel(d, -1, QStringLiteral("Name"), QRect(18, 63, 30, 10), vkui::LabelAlign::Left);
  m_edSync1 = vkui::AddEdit(d, IDC_SYNC1_NAME, QRect(50, 61, 100, 12));
  vkui::AddGroup(d, -1, QStringLiteral("Sync Reference 2"), QRect(180, 50, 160, 30));
  vkui::AddLabel(d, -1, QStringLiteral("Name"), QRect(188, 63, 30, 10), vkui::LabelAlign::Left);
  m_edSync2 = vkui::AddEdit(d, IDC_SYNC2_NAME, QRect(220, 61, 100, 12));
  vkui::AddGroup(d, -1, QStringLiteral("Panel Chop Rate"), QRect(350, 50, 160, 30));
  vkui::AddLabel(d, -1, QStringLiteral("Rate"), QRect(358, 63, 30, 10), vkui::LabelAlign::Left);
  m_edChopRate = vkui::AddEdit(d, IDC_CHOPRATE, QRect(390, 61, 50, 12));
  vkui::AddLabel(d, -1, QStringLiteral("Seconds"), QRect(446, 63, 40, 10), vkui::LabelAlign::Left);
  vkui::AddGroup(d, IDC_NET_GROUP, QStringLiteral("Serial Interface IP"), QRect(10, 86, 250, 84));
  TemplateGridPlaceholder(d, IDC_NETGRID, QStringLiteral("Network Info"), QRect(18, 98, 230, 50));
  vkui::AddLabel(d, -1, QStringLiteral("Set serial interface to this IP configuration"), QRect(18, 154, 230, 10),
                 vkui::LabelAlign::Left);
  // Only a placeholder that fixes the position: the real grid is attached under this id in
  // InitPortsGrid, so the two ids must match.
  TemplateGridPlaceholder(d, IDC_PORTGRID, QStringLiteral("Serial Ports"), QRect(10, 190, 510, 170));
  vkui::LimitText(m_edName, 31);
}

CDlgSysParamEditorSaltor3000::~CDlgSysParamEditorSaltor3000() = default;

// Returns an empty text for a column or value out of range, so an odd value in a stored
// configuration gives a blank cell. Column 1 with value 4 is blank, for example, because its limit
// is 3.
QString CDlgSysParamEditorSaltor3000::LoadColumnString(int col, int value) {
  if (col < 0 || col > 6 || value < 0 || value > kLastValue[col]) return {};
  return PortValueText(SaltorFieldOf(col), value);
}

// --- grids ------------------------------------------------------------------------------

void CDlgSysParamEditorSaltor3000::InitPortsGrid() {
  m_pPortsGrid = new MySourceCug;
  MySourceCug& grid = *m_pPortsGrid;
  grid.AttachGrid(this, IDC_PORTGRID);
  vkgrid::GridCell def;
  def.SetAlignment(vkgrid::kAlignCenter | vkgrid::kAlignVCenter);
  grid.SetGridDefault(def);
  grid.SetDefColWidth(80);
  grid.SetColCount(8);
  grid.SetRowCount(8);
  grid.SetSideHeadingCols(1);
  grid.SetSideHeadingWidth(70);
  for (long row = 0; row < 8; ++row) grid.QuickSetText(-1, row, QStringLiteral("Port %1").arg(row + 1));
  grid.SetTopHeadingRows(1);
  grid.SetTopHeadingHeight(30);
  // The leading line break puts one-line headings on the lower line, level with the second line of
  // the two-line ones.
  const char* const headings[8] = {"\nProtocol",  "\nChecksum",  "\nTerminator",  "\nPort Type",
                                   "\nBaud Rate", "\nStop Bits", "Flow\nControl", "YSM Status\nFilter"};
  for (int col = 0; col < 8; ++col) grid.QuickSetText(col, -1, QString::fromLatin1(headings[col]));
  AddHeadingBand(&grid, QStringLiteral("Serial Port Configuration"), 20);
  grid.m_nButtonIndex = grid.AddCellType(&grid.m_buttonType);
  const COLORREF buttonFace = vkui::FromQColor(palette().color(QPalette::Button));
  for (long row = 0; row < 8; ++row) {
    for (int col = 0; col < 7; ++col) {
      const PortField field = SaltorFieldOf(col);
      grid.QuickSetCellType(col, row, vkgrid::kCellTypeDropList);
      // Protocol cells get the shorter kProtocols list, so their option index is not the protocol
      // number; ChangePortColumnData has to map it back.
      grid.QuickSetLabelText(
          col, row, PortOptionList(field, field == PortField::Protocol ? kProtocols : PortOptionValues(field)));
      // -1 means that nothing is chosen yet; UpdateSerialPortData puts in the real value when the
      // ports are shown.
      grid.QuickSetParam(col, row, -1);
    }
    grid.QuickSetCellType(kColFilter, row, grid.m_nButtonIndex);
    // The button starts out inactive. UpdateSerialPortStatus opens it for the protocols whose
    // state allows "Modify".
    grid.QuickSetReadOnly(kColFilter, row, true);
    grid.QuickSetBackColor(kColFilter, row, buttonFace);
    grid.QuickSetText(kColFilter, row, QStringLiteral("Modify"));
  }
  grid.resize(grid.width(), grid.GetTotalRowsHeight());
}

void CDlgSysParamEditorSaltor3000::InitNetInfoGrid() {
  m_pNetGrid = new MyCug;
  MyCug& grid = *m_pNetGrid;
  grid.AttachGrid(this, IDC_NETGRID);
  vkgrid::GridCell def;
  def.SetAlignment(vkgrid::kAlignCenter | vkgrid::kAlignVCenter);
  grid.SetGridDefault(def);
  grid.SetDefColWidth(120);
  grid.SetColCount(1);
  grid.SetRowCount(3);
  grid.SetSideHeadingCols(1);
  grid.SetSideHeadingWidth(120);
  const char* const rows[3] = {"IP Address", "Subnet Mask", "Gateway"};
  for (long row = 0; row < 3; ++row) grid.QuickSetText(-1, row, QString::fromLatin1(rows[row]));
  grid.SetTopHeadingRows(1);
  grid.QuickSetText(0, -1, QStringLiteral("IP Address"));
  grid.resize(grid.GetTotalColsWidth(), grid.GetTotalRowsHeight());
}

// --- filling ----------------------------------------------------------------------------

void CDlgSysParamEditorSaltor3000::InitData(CSCCommonCfg* config, bool showPorts, bool showSync) {
  // The page binds once: a null configuration or a second call leaves everything as it is, so the
  // grids are not built twice.
  if (!config || m_pConfig) return;
  m_pConfig = config;
  InitPortsGrid();
  InitNetInfoGrid();
  // This is a copy by value, so edits stay on the page until StoreSysParam hands them over.
  m_SysParam = *m_pConfig->GetSystemParamData();
  const QString name = QString::fromStdString(corvane::cfgtext::Text(m_SysParam.name));
  m_edName->setText(name.isEmpty() ? QString::fromLatin1(kUntitled) : name);
  m_edChopRate->setText(QString::number(m_SysParam.chopRate));
  if (showPorts) {
    for (long row = 0; row < 8; ++row) UpdateSerialPortData(row);
    m_pPortsGrid->RedrawAll();
    if (m_pConfig->IsOnlineUpdating()) m_pPortsGrid->setEnabled(false);
  }
  // Remembered because the edits are emptied below when sync is not shown, and OnKillfocusSyncName
  // must be able to tell that from a user clearing them.
  m_bSyncShown = showSync;
  if (showSync) {
    m_edSync1->setText(QString::fromStdString(corvane::cfgtext::Text(m_SysParam.syncRef1Name)));
    m_edSync2->setText(QString::fromStdString(corvane::cfgtext::Text(m_SysParam.syncRef2Name)));
  } else {
    m_edSync1->clear();
    m_edSync2->clear();
  }
  // Earlier resizes did nothing because the port grid did not exist yet, so the layout is done
  // here for the first time.
  OnSize();
}

void CDlgSysParamEditorSaltor3000::InitNetInfo(bool showNetwork, QString address, QString netmask, QString gateway) {
  // The grid is created by InitData, so a call before that has no effect.
  if (!m_pNetGrid) return;
  if (!showNetwork) {
    m_pNetGrid->hide();
    return;
  }
  // The serial interface sits two addresses above the controller; a text
  // that is no address is shown as it is.
  if (const std::optional<uint32_t> a = ReadDottedIPv4(address.toStdString()))
    address = QString::fromStdString(DottedIPv4(*a + 2));
  const QString texts[3] = {address, netmask, gateway};
  for (long row = 0; row < 3; ++row) {
    m_pNetGrid->QuickSetText(0, row, texts[row]);
    m_pNetGrid->QuickSetReadOnly(0, row, true);
  }
  m_pNetGrid->RedrawAll();
  if (m_pConfig && m_pConfig->IsOnlineUpdating()) m_pNetGrid->setEnabled(false);
}

// Loads one port row from the working copy. Rows outside 0 to 7 are ignored, as they would index
// past the port array.
void CDlgSysParamEditorSaltor3000::UpdateSerialPortData(long row) {
  if (!m_pPortsGrid || row < 0 || row >= 8) return;
  MySourceCug& grid = *m_pPortsGrid;
  const p2_com_serial_port_info& port = m_SysParam.serialPorts[row];
  grid.QuickSetText(0, row, LoadColumnString(0, port.protocol));
  // Must run before the loop below: it sets locks and colours but also blanks the texts of some
  // protocols, and the loop then writes the stored values over them.
  if (port.protocol >= 0 && port.protocol <= 7) UpdateSerialPortStatus(port.protocol, row, port);
  grid.QuickSetParam(0, row, port.protocol);
  const int settings[7] = {port.protocol, port.checksum, port.terminator, port.portType,
                           port.baudRate, port.stopBits, port.flowControl};
  for (int col = 1; col < 7; ++col) {
    grid.QuickSetText(col, row, PortValueText(SaltorFieldOf(col), settings[col]));
    grid.QuickSetParam(col, row, PortParamOf(SaltorFieldOf(col), settings[col]));
  }
}

// Applies a protocol's state to columns 1 to 6 and to "Modify". It changes locks, colours and
// texts but not the cells' params, and it leaves the port record alone.
void CDlgSysParamEditorSaltor3000::UpdateSerialPortStatus(int protocol, long row, const p2_com_serial_port_info& port) {
  if (!m_pPortsGrid) return;
  MySourceCug& grid = *m_pPortsGrid;
  const ProtocolState& state = StateOf(protocol);
  const int settings[7] = {port.protocol, port.checksum, port.terminator, port.portType,
                           port.baudRate, port.stopBits, port.flowControl};
  for (int col = 1; col < 7; ++col) {
    const bool locked = state.locked[col - 1];
    grid.QuickSetReadOnly(col, row, locked);
    grid.QuickSetBackColor(col, row, locked ? kLocked : kOpen);
    // Stays empty unless the state shows stored values. The exception is protocol 0, whose
    // terminator cell shows the text of value 0 whatever the port holds.
    QString text;
    if (state.showStored)
      text = LoadColumnString(col, settings[col]);
    else if (protocol == 0 && col == 2)
      text = LoadColumnString(2, 0);
    grid.QuickSetText(col, row, text);
  }
  grid.QuickSetTextColor(kColFilter, row, state.modifyActive ? RGB(0, 0, 0) : kGreyedModify);
  grid.QuickSetReadOnly(kColFilter, row, !state.modifyActive);
  grid.RedrawAll();
}

// Writes one cell's choice into the port record. A protocol choice can replace the whole set of
// port settings and relock the row; other columns change just their own field. Re-choosing the
// current protocol returns false, which keeps the presets from overwriting settings the user has
// adjusted.
bool CDlgSysParamEditorSaltor3000::ChangePortColumnData(p2_com_serial_port_info& port, int col, long row) {
  const long param = m_pPortsGrid->GetCellParam(col, row);
  const PortField field = SaltorFieldOf(col);
  if (field == PortField::None) return true;
  if (field != PortField::Protocol) return ApplyPortSetting(port, field, param);
  // The param is a position in kProtocols, not a protocol number: option 2 stands for protocol 3.
  const int protocol = ProtocolOfOption(kProtocols, param);
  if (protocol == port.protocol) return false;
  port.protocol = protocol;
  for (const Preset& p : kPresets) {
    if (p.protocol != protocol) continue;
    // Choosing protocol 4, for example, gives checksum 2, terminator 0, port type 2, baud rate 2,
    // stop bits 1 and flow control 1.
    port.checksum = p.checksum;
    port.terminator = p.terminator;
    port.portType = p.portType;
    port.baudRate = 2;
    port.stopBits = 1;
    port.flowControl = p.flowControl;
  }
  // Comes after the presets because the cells are filled from the port record; earlier it would
  // show the previous protocol's settings.
  UpdateSerialPortStatus(protocol, row, port);
  return true;
}

// --- edits ------------------------------------------------------------------------------

void CDlgSysParamEditorSaltor3000::OnKillfocusName() {
  if (!m_pConfig) return;
  QString text = m_edName->text();
  if (text == QLatin1String(kUntitled)) text.clear();
  const QString old = QString::fromStdString(corvane::cfgtext::Text(m_SysParam.name));
  if (text == old) return;
  // When the check fails nothing is stored. The second argument is the text for the old name, with
  // the placeholder standing in for an empty one.
  if (!EditCharactersHeld(m_edName, old.isEmpty() ? QString::fromLatin1(kUntitled) : old)) return;
  corvane::cfgtext::PutField(m_SysParam.name, sizeof m_SysParam.name, text.toStdString());
  if (StoreSysParam()) DoUpdateCfgName(old, text);
}

void CDlgSysParamEditorSaltor3000::OnKillfocusChopRate() {
  if (!m_pConfig) return;
  const uint16_t value = EditValue16(m_edChopRate->text());
  const uint16_t old = m_SysParam.chopRate;
  // Focus loss without a change must not reach the model. A refused rate, kept below, also matches
  // here next time and is not submitted again until the text changes.
  if (value == old) return;
  // A refused rate stays, so later changes are refused until it is valid.
  m_SysParam.chopRate = value;
  if (StoreSysParam()) DoUpdateChopRate(old, value);
}

void CDlgSysParamEditorSaltor3000::OnKillfocusSyncName(int which) {
  // Emptied fields of a configuration without sync references are no edit:
  // taking them would erase the stored names.
  if (!m_pConfig || !m_bSyncShown) return;
  QLineEdit* edit = which == 1 ? m_edSync1 : m_edSync2;
  // A reference to the array, not a pointer, so the write lands in the working copy and sizeof
  // below gives the field's eight bytes.
  char(&field)[8] = which == 1 ? m_SysParam.syncRef1Name : m_SysParam.syncRef2Name;
  // The field holds eight characters: the edit shows what is kept.
  const QString text = edit->text().left(8);
  // Cutting comes before the comparison: if "ABCDEFGH" is stored, typing "ABCDEFGHIJ" resets the
  // edit and then counts as no change.
  if (text != edit->text()) edit->setText(text);
  const QString old = QString::fromStdString(corvane::cfgtext::Text(field));
  if (text == old) return;
  if (!EditCharactersHeld(edit, old)) return;
  corvane::cfgtext::PutField(field, sizeof field, text.toStdString());
  if (!StoreSysParam()) return;
  if (which == 1)
    DoUpdateSync1Name(old, text);
  else
    DoUpdateSync2Name(old, text);
}

// Takes edits whose field still has the focus. Calling it again is harmless, since each handler
// returns when its text matches the working copy. Grid cells are not touched here; they are
// handled as their notifications arrive.
void CDlgSysParamEditorSaltor3000::CheckForChangedData() {
  if (!m_pConfig) return;
  OnKillfocusName();
  OnKillfocusChopRate();
  OnKillfocusSyncName(1);
  OnKillfocusSyncName(2);
}

// --- grid cells -------------------------------------------------------------------------

void CDlgSysParamEditorSaltor3000::OnPortsGridDeleteKey() {
  MySourceCug& grid = *m_pPortsGrid;
  const int col = grid.CurrentCol();
  const long row = grid.CurrentRow();
  // A locked or greyed cell keeps what it shows.
  if (row < 0 || col < 0 || IsReadOnlyCell(grid, col, row)) return;
  // The cell is emptied before the update check because ChangePortColumnData reads the choice from
  // the cell's param. The "Modify" cell keeps its text and param.
  if (SaltorFieldOf(col) != PortField::None) {
    grid.QuickSetText(col, row, QString());
    grid.QuickSetParam(col, row, -1);
    grid.RedrawCell(col, row);
  }
  CheckPortsGridForCellUpdate(col, row);
}

void CDlgSysParamEditorSaltor3000::OnNetGridDeleteKey() {
  MyCug& grid = *m_pNetGrid;
  const long row = grid.CurrentRow();
  // The serial interface's address is shown, not edited.
  if (row < 0 || row > 2 || IsReadOnlyCell(grid, 0, row)) return;
  // Deleting an address writes the zero address rather than an empty text, and it is stored only
  // if ApplyAddressCell accepts it.
  grid.QuickSetText(0, row, QStringLiteral("0.0.0.0"));
  grid.RedrawCell(0, row);
  if (ApplyAddressCell(row)) StoreSysParam();
}

platform::LRESULT CDlgSysParamEditorSaltor3000::OnGridNotify(MyCugNotify& n) {
  if (!m_pConfig) return 0;
  if (n.hdr.idFrom == IDC_PORTGRID && m_pPortsGrid) {
    if (n.hdr.code == MYCUG_DELETEKEY) OnPortsGridDeleteKey();
    // Only a finished drop-list choice counts, other cell-type notices being ignored. Here word2
    // is the column and word3 the row, while the edit notice of the network grid below carries the
    // row in word2.
    if (n.hdr.code == MYCUG_CELLTYPE && n.word1 == vkgrid::kCellTypeDropList && n.word4 == vkgrid::kDropListDone)
      CheckPortsGridForCellUpdate(static_cast<int>(n.word2), static_cast<long>(n.word3));
  } else if (n.hdr.idFrom == IDC_NETGRID && m_pNetGrid) {
    if (n.hdr.code == MYCUG_DELETEKEY) OnNetGridDeleteKey();
    if (n.hdr.code == MYCUG_EDITFINISH && ApplyAddressCell(static_cast<long>(n.word2))) StoreSysParam();
  }
  return 0;
}

void CDlgSysParamEditorSaltor3000::OnCtrlNotify(int id, int code) {
  // Once m_bDestroyed is set, a late focus loss is ignored and no longer stores anything.
  if (code != vkui::EN_KILLFOCUS || m_bDestroyed) return;
  if (id == IDC_NAME) OnKillfocusName();
  if (id == IDC_CHOPRATE) OnKillfocusChopRate();
  if (id == IDC_SYNC1_NAME) OnKillfocusSyncName(1);
  if (id == IDC_SYNC2_NAME) OnKillfocusSyncName(2);
}

void CDlgSysParamEditorSaltor3000::OnSize() {
  // Resizes can arrive before InitData has created the grid, for instance from the constructor's
  // own resize.
  if (!m_pPortsGrid) return;
  QWidget* frame = findControl(IDC_FRAME);
  QWidget* nameGroup = findControl(IDC_NAME_GROUP);
  QWidget* netGroup = findControl(IDC_NET_GROUP);
  if (!frame || !nameGroup || !netGroup) return;
  // The corners are inclusive in QRect, hence the extra -1: at a height of 600 and a margin of 10
  // the bottom row is 589, which leaves ten rows free below.
  frame->setGeometry(QRect(QPoint(kSaltorMargin, kSaltorMargin),
                           QPoint(nameGroup->geometry().right() + 20, height() - kSaltorMargin - 1)));
  const QRect f = frame->geometry();
  MySourceCug& ports = *m_pPortsGrid;
  // The +1 steps past the network group's inclusive bottom edge. The band height is added because
  // the "Serial Port Configuration" band sits above the grid and needs its own room.
  const int top = netGroup->geometry().bottom() + 1 + kSaltorMargin + BandHeight(&ports);
  const int w = std::min(ports.GetTotalColsWidth(), f.width() - 2 * kSaltorMargin);
  // On a very small page the width is held at zero or more and the height at no less than the
  // column headings, so the grid never gets a negative size.
  ports.setGeometry(f.left() + kSaltorMargin, top, std::max(w, 0),
                    std::max(f.bottom() - kSaltorMargin - top, ports.TopHeadingHeight()));
}

// --- hooks ------------------------------------------------------------------------------

void CDlgSysParamEditorSaltor3000::DoUpdateCfgName(const QString&, const QString&) {}
// The hooks do nothing by default, so the page also works without a host that overrides them; the
// old and new values passed are those of the working copy.
void CDlgSysParamEditorSaltor3000::DoUpdateChopRate(uint16_t, uint16_t) {}
void CDlgSysParamEditorSaltor3000::DoUpdateSync1Name(const QString&, const QString&) {}
void CDlgSysParamEditorSaltor3000::DoUpdateSync2Name(const QString&, const QString&) {}

}  // namespace VkControl
