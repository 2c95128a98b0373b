/*
 * Shows and edits a system controller's general settings: name, chop rate, KRL delay, sync
 * references, serial ports and network addresses. The constructor builds the fields and the sync
 * grid; InitData binds the configuration, adds the grids this controller variant has and copies
 * the stored record into m_SysParam. Edits arrive as focus losses or grid notifications, are
 * compared with that working copy, written into it and stored through StoreSysParam. Hooks for the
 * name, the numbers and the sync cells run only once the store succeeded. Until InitData has run,
 * the handlers do nothing.
 */
#include "corvane/listeditors/DlgSysParamEditor.h"

#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "corvane/controls/RecordEditorFields.h"
#include "corvane/controls/TemplateControls.h"
#include "corvane/model/CfgFieldText.h"
#include "corvane/model/SCCommonCfg.h"
#include "vkdialog/DialogLayout.h"
#include "vkdialog/MySourceCug.h"
#include "vkdialog/StatusDisplay.h"

namespace VkControl {

namespace dlgsysparameditor {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreyedModify = RGB(0xBC, 0xB1, 0xC6);
constexpr int kMargin = 30, kSpacing = 20;
const char* const kRefused = "Required data missing, unable to add system parameters data.";
// The largest KRL delay the configuration takes.
constexpr uint16_t kMaxKrlDelay = 100;

// What each port grid column shows.
constexpr PortField kColumns[10] = {
    PortField::Protocol, PortField::Checksum, PortField::Terminator, PortField::RequestorCode, PortField::LockPriority,
    PortField::PortType, PortField::Speed,    PortField::StopBits,   PortField::FlowControl,   PortField::Filter};
// Same order as kColumns: an entry added or moved in one must be added or moved in the other. The
// leading newline puts a one-word heading on the second line, level with the lower word of the
// two-line headings.
const char* const kPortHeadings[10] = {"\nProtocol",     "\nChecksum",        "\nTerminator",  "Requestor\nCode",
                                       "Lock\nPriority", "\nPort Type",       "\nSpeed (bps)", "\nStop Bits",
                                       "Flow\nControl",  "YSM Status\nFilter"};

// Grids report heading cells as column -1, so a column outside 0 to 9 gives None instead of
// reading past the table.
PortField FieldOfColumn(int col) { return col >= 0 && col < 10 ? kColumns[col] : PortField::None; }

// True for columns 0 to 2 and 5 to 8. The requestor code and lock priority are typed as numbers
// and the filter is a button, so none of those three has an option list.
bool IsDropListColumn(int col) {
  const PortField f = FieldOfColumn(col);
  return f != PortField::RequestorCode && f != PortField::LockPriority && f != PortField::Filter &&
         f != PortField::None;
}

bool IsNumberColumn(int col) { return col == CDlgSysParamEditor::kColRequestor || col == CDlgSysParamEditor::kColLock; }

// Both values mean that no code was set. ChangePortColumnData refuses the same two as input, so a
// user cannot type a port back to unset.
bool IsUnsetRequestor(uint16_t code) { return code == 0 || code == 65535; }

// What a port without a requestor code of its own shows.
int DefaultRequestor(long row) { return 1024 + static_cast<int>(row); }

// The requestor code a port's cell shows for its stored code.
int ShownRequestor(uint16_t code, long row) { return IsUnsetRequestor(code) ? DefaultRequestor(row) : code; }

void CentredDefault(MyCug& grid) {
  vkgrid::GridCell def;
  def.SetAlignment(vkgrid::kAlignCenter | vkgrid::kAlignVCenter);
  grid.SetGridDefault(def);
}

}  // namespace dlgsysparameditor

using namespace dlgsysparameditor;

// Lays out the controls in dialog units and leaves placeholders where the three grids attach later
// by id. Only the sync grid is made now; the other two depend on the controller variant and wait
// for InitData.
CDlgSysParamEditor::CDlgSysParamEditor(QWidget* parent) : CSysParamEditorBase(IDD, parent) {
  // Given a parent, the page is embedded in it as a plain child widget instead of opening as a
  // window of its own.
  if (parent) setWindowFlags(Qt::Widget);
  resize(MapDialogSize(QSize(507, 314)));
  CDialogEx& d = *this;
  m_pStatus = vkui::PlaceAt(d, new CStatusDisplay(this), IDC_STATUS, QRect(7, 4, 490, 10));
  m_pStatus->setText(QStringLiteral("Static"));
  vkui::AddLabel(d, IDC_NAME_LABEL, QStringLiteral("Configuration Name  *"), QRect(7, 20, 80, 10),
                 vkui::LabelAlign::Left);
  m_edName = vkui::AddEdit(d, IDC_NAME, QRect(90, 18, 140, 12));
  vkui::AddLabel(d, IDC_CHOPRATE_LABEL, QStringLiteral("Chop Rate  *"), QRect(7, 36, 80, 10), vkui::LabelAlign::Left);
  m_edChopRate = vkui::AddDigitsEdit(d, IDC_CHOPRATE, QRect(90, 34, 50, 12));
  vkui::AddLabel(d, IDC_KRLDELAY_LABEL, QStringLiteral("KRL Delay  *"), QRect(7, 52, 80, 10), vkui::LabelAlign::Left);
  m_edKRLDelay = vkui::AddDigitsEdit(d, IDC_KRLDELAY, QRect(90, 50, 50, 12));
  TemplateGridPlaceholder(d, IDC_SYNCGRID, QStringLiteral("Sync Ref Definition"), QRect(15, 80, 170, 40));
  TemplateGridPlaceholder(d, IDC_PORTGRID, QStringLiteral("Serial Ports"), QRect(15, 135, 480, 80));
  TemplateGridPlaceholder(d, IDC_NETGRID, QStringLiteral("Network Info"), QRect(15, 230, 170, 60));
  vkui::AddLabel(d, IDC_REQUIRED, QStringLiteral("*=Required"), QRect(420, 300, 80, 8), vkui::LabelAlign::Right);
  // Has to come last: it uses the status line, the name field and the sync grid's placeholder made
  // above.
  OnInitDialog();
}

CDlgSysParamEditor::~CDlgSysParamEditor() = default;

void CDlgSysParamEditor::OnInitDialog() {
  m_pStatus->setText(QString());
  m_pStatus->SetBold(true, true);
  vkui::LimitText(m_edName, 31);
  InitSyncGrid();
}

// True for the two variants that have neither a network grid nor a KRL delay field. They differ in
// ports: the first has no port grid at all, the second has a single port.
bool CDlgSysParamEditor::IsSmallScale() const { return IsVariant(SC_CONFIGURE_TARVO) || IsVariant(SC_CONFIGURE_MELKO); }

std::vector<int> CDlgSysParamEditor::ProtocolOptions() const {
  // Never SMS7000 or LightHouse; the small controller knows two protocols.
  if (IsVariant(SC_CONFIGURE_MELKO)) return {0, 1};
  // A position in this list is not a protocol code: position 5 holds code 7. That is why
  // ChangePortColumnData turns the chosen option back into a code with this same list.
  return {0, 1, 2, 3, 4, 7};
}

void CDlgSysParamEditor::ShowStatus(const QString& text) {
  m_pStatus->SetTextColor(kRed, true);
  m_pStatus->setText(text);
}

void CDlgSysParamEditor::OnModelRefused() {
  ShowStatus(QString());
  ShowStatus(QString::fromLatin1(kRefused));
}

// --- grids ------------------------------------------------------------------------------

void CDlgSysParamEditor::InitSyncGrid() {
  m_pSyncGrid = new MyCug;
  MyCug& grid = *m_pSyncGrid;
  grid.AttachGrid(this, IDC_SYNCGRID);
  CentredDefault(grid);
  grid.SetDefColWidth(80);
  grid.SetColCount(2);
  grid.SetRowCount(2);
  grid.SetColWidth(1, 120);
  grid.SetSideHeadingCols(1);
  grid.SetSideHeadingWidth(70);
  grid.QuickSetText(-1, 0, QStringLiteral("Sync 1"));
  grid.QuickSetText(-1, 1, QStringLiteral("Sync 2"));
  grid.SetTopHeadingRows(1);
  grid.SetTopHeadingHeight(20);
  grid.QuickSetText(0, -1, QStringLiteral("Status"));
  grid.QuickSetText(1, -1, QStringLiteral("Name"));
  AddHeadingBand(&grid, QStringLiteral("Sync Reference Definition"), 20);
  // Column 0 is a check box, reported through a cell-type notification, and column 1 is free text,
  // reported when its edit finishes. OnGridNotify treats the two differently for that reason.
  for (long row = 0; row < 2; ++row) {
    grid.QuickSetCellType(0, row, vkgrid::kCellTypeCheckBox);
    grid.QuickSetLabelText(0, row, QStringLiteral("Defined"));
    grid.QuickSetAlignment(0, row, vkgrid::kAlignLeft | vkgrid::kAlignVCenter);
  }
  grid.resize(grid.GetTotalColsWidth(), grid.GetTotalRowsHeight());
}

void CDlgSysParamEditor::InitPortsGrid() {
  m_pPortsGrid = new MySourceCug;
  MySourceCug& grid = *m_pPortsGrid;
  grid.AttachGrid(this, IDC_PORTGRID);
  CentredDefault(grid);
  grid.SetDefColWidth(80);
  grid.SetColCount(10);
  // The row count decides what else applies: with one port there is no third row to lock, and
  // UpdateSerialPortData and SetSerialPort3Data check it before they touch a row.
  const long rows = IsVariant(SC_CONFIGURE_MELKO) ? 1 : 4;
  grid.SetRowCount(rows);
  if (rows == 1) grid.SetRowHeight(0, 50);
  grid.SetSideHeadingCols(1);
  grid.SetSideHeadingWidth(70);
  for (long row = 0; row < rows; ++row) grid.QuickSetText(-1, row, QStringLiteral("Port %1").arg(row + 1));
  grid.SetTopHeadingRows(1);
  grid.SetTopHeadingHeight(30);
  for (int col = 0; col < 10; ++col) grid.QuickSetText(col, -1, QString::fromLatin1(kPortHeadings[col]));
  AddHeadingBand(&grid, QStringLiteral("Serial Port Configuration"), 20);
  // The button type must be registered before the rows are built, because the filter cells below
  // use the index it returns.
  grid.m_nButtonIndex = grid.AddCellType(&grid.m_buttonType);
  const COLORREF buttonFace = vkui::FromQColor(palette().color(QPalette::Button));
  for (long row = 0; row < rows; ++row) {
    for (int col = 0; col < 10; ++col) {
      if (!IsDropListColumn(col)) continue;
      const PortField field = FieldOfColumn(col);
      // Protocols depend on the controller variant, while the other drop lists offer the same
      // values everywhere.
      const std::vector<int> options = field == PortField::Protocol ? ProtocolOptions() : PortOptionValues(field);
      grid.QuickSetCellType(col, row, vkgrid::kCellTypeDropList);
      grid.QuickSetLabelText(col, row, PortOptionList(field, options));
      // The param carries the chosen option and -1 stands for none; ChangePortColumnData reads
      // this param and not the cell's text.
      grid.QuickSetParam(col, row, -1);
    }
    grid.QuickSetCellType(kColFilter, row, grid.m_nButtonIndex);
    grid.QuickSetReadOnly(kColFilter, row, true);
    grid.QuickSetBackColor(kColFilter, row, buttonFace);
    grid.QuickSetText(kColFilter, row, QStringLiteral("Modify"));
  }
  // The third port belongs to the controller's KRL link: shown, never edited.
  if (rows > 2)
    for (int col = 0; col < 10; ++col) grid.QuickSetReadOnly(col, 2, true);
  grid.resize(grid.width(), grid.GetTotalRowsHeight());
}

void CDlgSysParamEditor::InitNetInfoGrid() {
  m_pNetGrid = new MyCug;
  MyCug& grid = *m_pNetGrid;
  grid.AttachGrid(this, IDC_NETGRID);
  CentredDefault(grid);
  grid.SetDefColWidth(120);
  grid.SetColCount(1);
  grid.SetRowCount(4);
  grid.SetSideHeadingCols(1);
  grid.SetSideHeadingWidth(120);
  const char* const rows[4] = {"IP Address", "Subnet Mask", "Default Gateway", "Telnet Port"};
  for (long row = 0; row < 4; ++row) grid.QuickSetText(-1, row, QString::fromLatin1(rows[row]));
  grid.SetTopHeadingRows(1);
  grid.QuickSetText(0, -1, QStringLiteral("Network Info"));
  grid.resize(grid.GetTotalColsWidth(), grid.GetTotalRowsHeight());
}

// Makes only the grids this variant has and hides the controls of those it lacks. A grid that was
// not made leaves its pointer null, which is why later methods test the pointer or the variant
// first.
void CDlgSysParamEditor::InitDialogControl() {
  const bool tarvo = IsVariant(SC_CONFIGURE_TARVO);
  if (!tarvo) {
    InitPortsGrid();
  } else if (QWidget* place = findControl(IDC_PORTGRID)) {
    place->hide();
  }
  if (!IsSmallScale()) {
    InitNetInfoGrid();
  } else {
    for (int id : {IDC_KRLDELAY_LABEL, IDC_KRLDELAY, IDC_NETGRID})
      if (QWidget* w = findControl(id)) w->hide();
  }
}

// --- filling ----------------------------------------------------------------------------

void CDlgSysParamEditor::InitData(CSCCommonCfg* config, bool showPorts, bool showSync, bool showNetwork) {
  // The page is filled once; the hosts never fill it again.
  if (!config || m_pConfig) return;
  m_pConfig = config;
  InitDialogControl();
  m_pStatus->setText(QString());
  m_pStatus->SetTextColor(kRed, true);
  // A copy of the whole record. Edits change this copy and compare against it, so it must be
  // filled before any field or cell is set from it.
  m_SysParam = *m_pConfig->GetSystemParamData();
  m_edName->setText(QString::fromStdString(corvane::cfgtext::Text(m_SysParam.name)));
  m_edChopRate->setText(QString::number(m_SysParam.chopRate));
  // While the configuration updates a controller online, the port and network grids are shown but
  // disabled; name, chop rate, KRL delay and sync references stay open to editing.
  const bool online = m_pConfig->IsOnlineUpdating() != 0;
  if (!IsVariant(SC_CONFIGURE_TARVO)) {
    if (showPorts) {
      UpdateSerialPortData(0);
      if (!IsVariant(SC_CONFIGURE_MELKO)) {
        for (int id : {IDC_KRLDELAY_LABEL, IDC_KRLDELAY})
          if (QWidget* w = findControl(id)) w->show();
        m_edKRLDelay->setText(QString::number(m_SysParam.krlDelay));
        // OnKillfocusKRLDelay commits only when this is set, so a field that was never filled
        // cannot overwrite the stored delay.
        m_bKrlShown = true;
        UpdateSerialPortData(1);
        // Row 2 is filled with fixed texts and not from the record, so it is left out of the
        // UpdateSerialPortData calls around it.
        SetSerialPort3Data();
        UpdateSerialPortData(3);
      }
      m_pPortsGrid->RedrawAll();
      if (online) m_pPortsGrid->setEnabled(false);
    } else {
      for (int id : {IDC_KRLDELAY_LABEL, IDC_KRLDELAY})
        if (QWidget* w = findControl(id)) w->hide();
    }
  }
  if (showSync) {
    m_pSyncGrid->QuickSetNumber(0, 0, m_SysParam.syncRef1Valid);
    m_pSyncGrid->QuickSetNumber(0, 1, m_SysParam.syncRef2Valid);
    m_pSyncGrid->QuickSetText(1, 0, QString::fromStdString(corvane::cfgtext::Text(m_SysParam.syncRef1Name)));
    m_pSyncGrid->QuickSetText(1, 1, QString::fromStdString(corvane::cfgtext::Text(m_SysParam.syncRef2Name)));
    m_pSyncGrid->RedrawAll();
  } else {
    m_pSyncGrid->hide();
  }
  if (!IsSmallScale()) {
    if (showNetwork) {
      m_pNetGrid->QuickSetText(0, 0, AddressText(m_SysParam.ctrlAddress));
      m_pNetGrid->QuickSetText(0, 1, AddressText(m_SysParam.subnetMask));
      m_pNetGrid->QuickSetText(0, 2, AddressText(m_SysParam.defaultGateway));
      m_pNetGrid->QuickSetNumber(0, 3, m_SysParam.telnetPort);
      m_pNetGrid->RedrawAll();
      if (online) m_pNetGrid->setEnabled(false);
      // Set only after the cells are filled. CheckForChangedData relies on it, since an unfilled
      // grid would offer empty text as an address or Telnet port.
      m_bNetworkShown = true;
    } else {
      m_pNetGrid->hide();
    }
  }
  // The resize handler gives up while no configuration or grid exists, so the layout has to be
  // done here once they do.
  OnSize();
}

void CDlgSysParamEditor::UpdateSerialPortData(long row) {
  if (!m_pPortsGrid || row < 0 || row >= m_pPortsGrid->RowCount()) return;
  MySourceCug& grid = *m_pPortsGrid;
  // A grid row beyond the ports the record holds shows a default-built port instead of reading
  // past the array.
  const p2_com_serial_port_info port = row < PortRecordRows() ? m_SysParam.serialPorts[row] : p2_com_serial_port_info{};
  // Indexed by grid column, so it must follow kColumns. The zeros fill the places of the number
  // and button columns, which the loop skips.
  const int settings[10] = {port.protocol, port.checksum, port.terminator,  0, 0, port.portType,
                            port.baudRate, port.stopBits, port.flowControl, 0};
  for (int col = 0; col < 10; ++col) {
    if (!IsDropListColumn(col)) continue;
    const PortField field = FieldOfColumn(col);
    grid.QuickSetText(col, row, PortValueText(field, settings[col]));
    grid.QuickSetParam(col, row, PortParamOf(field, settings[col]));
  }
  // Priorities run from 0 to 255; a stored 300 is shown as 0, and the record itself is left alone.
  grid.QuickSetNumber(kColLock, row, port.lockPriority > 255 ? 0 : port.lockPriority);
  // An unset code shows the port's default; it reaches the model only when
  // the user edits the cell, so opening the page changes nothing.
  grid.QuickSetNumber(kColRequestor, row, ShownRequestor(port.requestorCode, row));
}

bool CDlgSysParamEditor::ShowsUnsetDefault(int col, long row) const {
  if (col != kColRequestor || row < 0 || row >= PortRecordRows()) return false;
  const uint16_t code = m_SysParam.serialPorts[row].requestorCode;
  return IsUnsetRequestor(code) && m_pPortsGrid->GetCellNumber(col, row) == DefaultRequestor(row);
}

void CDlgSysParamEditor::SetSerialPort3Data() {
  if (!m_pPortsGrid || m_pPortsGrid->RowCount() < 3) return;
  MySourceCug& grid = *m_pPortsGrid;
  const char* const texts[9] = {"KRL", "None", "None", nullptr, nullptr, "RS422", "38400", "1", "None"};
  for (int col = 0; col < 9; ++col)
    if (texts[col]) grid.QuickSetText(col, 2, QString::fromLatin1(texts[col]));
  // The same number DefaultRequestor gives for row 2: 1024 + 2.
  grid.QuickSetNumber(kColRequestor, 2, 1026);
  grid.QuickSetNumber(kColLock, 2, 0);
  grid.QuickSetTextColor(kColFilter, 2, kGreyedModify);
  for (int col = 0; col < 10; ++col) grid.QuickSetReadOnly(col, 2, true);
}

// --- edits ------------------------------------------------------------------------------

void CDlgSysParamEditor::OnKillfocusName() {
  if (!m_pConfig) return;
  const QString text = m_edName->text();
  const QString old = QString::fromStdString(corvane::cfgtext::Text(m_SysParam.name));
  // Losing focus without an edit ends here, so merely tabbing through the field neither stores nor
  // reports anything.
  if (text == old) return;
  if (!EditCharactersHeld(m_edName, old)) return;
  corvane::cfgtext::PutField(m_SysParam.name, sizeof m_SysParam.name, text.toStdString());
  // A refused name stays in the working copy as typed.
  if (StoreSysParam()) DoUpdateCfgName(old, text);
}

// Shared by chop rate and KRL delay. The field is a reference into m_SysParam, so the new value is
// in the record when StoreSysParam runs, and the flag picks which hook hears of it.
void CDlgSysParamEditor::CommitNumber(QLineEdit* edit, uint16_t& field, bool chopRate) {
  if (!m_pConfig) return;
  const uint16_t value = EditValue16(edit->text());
  if (value == field) return;
  const uint16_t old = field;
  field = value;
  if (!StoreSysParam()) {
    // A refused number is undone in both the record and the edit. Otherwise the next focus loss
    // would find them equal and take the refused value as stored.
    field = old;
    edit->setText(QString::number(old));
    return;
  }
  if (chopRate)
    DoUpdateChopRate(old, value);
  else
    DoUpdateKRLDelay(old, value);
}

void CDlgSysParamEditor::OnKillfocusChopRate() { CommitNumber(m_edChopRate, m_SysParam.chopRate, true); }

void CDlgSysParamEditor::OnKillfocusKRLDelay() {
  // A KRL delay the page does not show is not the user's to commit.
  if (!m_bKrlShown || !m_pConfig) return;
  const uint16_t value = EditValue16(m_edKRLDelay->text());
  // The files keep no delay below the least one: the next load would change it.
  if (value != m_SysParam.krlDelay && (value < CSCCommonCfg::kMinKrlDelay || value > kMaxKrlDelay)) {
    ShowStatus(
        QStringLiteral("The KRL delay must be from %1 to %2.").arg(CSCCommonCfg::kMinKrlDelay).arg(kMaxKrlDelay));
    m_edKRLDelay->setText(QString::number(m_SysParam.krlDelay));
    return;
  }
  CommitNumber(m_edKRLDelay, m_SysParam.krlDelay, false);
}

// Commits whatever is still pending by running the focus-loss handlers and re-checking the current
// cell of each grid, since an edit may not have been reported yet. Unchanged values fall out in
// the comparisons, so calling it again is harmless.
void CDlgSysParamEditor::CheckForChangedData() {
  if (!m_pConfig) return;
  OnKillfocusName();
  OnKillfocusChopRate();
  if (!IsSmallScale()) OnKillfocusKRLDelay();
  if (m_pSyncGrid->CurrentCol() == 1) CheckSyncGridForCellUpdate(1, m_pSyncGrid->CurrentRow());
  // Without the default test, a requestor cell that is merely current would store its shown 1024
  // over an unset code. Typing 1024 on purpose still counts, because the finished edit goes
  // straight to the check.
  if (m_pPortsGrid && IsNumberColumn(m_pPortsGrid->CurrentCol()) &&
      !ShowsUnsetDefault(m_pPortsGrid->CurrentCol(), m_pPortsGrid->CurrentRow()))
    CheckPortsGridForCellUpdate(m_pPortsGrid->CurrentCol(), m_pPortsGrid->CurrentRow());
  if (!IsSmallScale() && m_bNetworkShown && m_pNetGrid->CurrentRow() >= 0)
    CheckNetInfoGridForCellUpdate(m_pNetGrid->CurrentCol(), m_pNetGrid->CurrentRow());
}

// --- grid cells -------------------------------------------------------------------------

void CDlgSysParamEditor::CheckSyncGridForCellUpdate(int col, long row) {
  if (row < 0 || row > 1) return;
  MyCug& grid = *m_pSyncGrid;
  if (col == 0) {
    const int number = grid.GetCellNumber(0, row);
    uint8_t& defined = row == 0 ? m_SysParam.syncRef1Valid : m_SysParam.syncRef2Valid;
    // Only the low byte is compared and stored, because the record keeps the flag in one byte.
    if ((number & 0xFF) == defined) return;
    const int old = defined;
    defined = static_cast<uint8_t>(number & 0xFF);
    if (!StoreSysParam()) return;
    if (row == 0)
      DoUpdateSyncValid1(old, number);
    else
      DoUpdateSyncValid2(old, number);
  } else if (col == 1) {
    // The record's name field has 8 bytes, so longer text is cut and the cell rewritten to show
    // what is kept: "Reference1" becomes "Referenc".
    const QString text = grid.QuickGetText(1, row).left(8);
    grid.QuickSetText(1, row, text);
    grid.RedrawCell(1, row);
    char(&field)[8] = row == 0 ? m_SysParam.syncRef1Name : m_SysParam.syncRef2Name;
    const QString old = QString::fromStdString(corvane::cfgtext::Text(field));
    if (text == old) return;
    // Characters the record cannot hold are refused before the field is written, so the working
    // copy keeps the old name that the cell gets back.
    if (const QString unheld = UnheldCharacterMessage(text); !unheld.isEmpty()) {
      grid.RefuseEdit(1, row, unheld, old);
      return;
    }
    corvane::cfgtext::PutField(field, sizeof field, text.toStdString());
    if (!StoreSysParam()) return;
    if (row == 0)
      DoUpdateSync1Name(old, text);
    else
      DoUpdateSync2Name(old, text);
  }
}

// Shows the message, puts the stored value back in the cell and returns to that cell so the user
// can try again. The caller has not changed the port yet at this point.
void CDlgSysParamEditor::RefuseNumberCell(const QString& text, int col, long row, int stored) {
  MessageBox(text);
  m_pPortsGrid->QuickSetNumber(col, row, stored);
  m_pPortsGrid->RedrawCell(col, row);
  m_pPortsGrid->GotoCell(col, row);
}

// Moves one cell into the given port and returns false when the value is unchanged or refused. The
// caller's port is altered only after the value has passed its checks.
bool CDlgSysParamEditor::ChangePortColumnData(p2_com_serial_port_info& port, int col, long row) {
  MySourceCug& grid = *m_pPortsGrid;
  const long param = grid.GetCellParam(col, row);
  const PortField field = FieldOfColumn(col);
  switch (field) {
    case PortField::Protocol: {
      const int protocol = ProtocolOfOption(ProtocolOptions(), param);
      if (protocol == port.protocol) return false;
      port.protocol = protocol;
      return true;
    }
    case PortField::RequestorCode: {
      const auto code = static_cast<uint16_t>(grid.GetCellNumber(col, row) & 0xFFFF);
      if (code == 0 || code == 65535) {
        // The cell gets back what it showed before, which for a port without its own code is the
        // default: typing 0 in row 3 of such a port brings back 1027.
        RefuseNumberCell(QStringLiteral("Invalid requestor code value."), col, row,
                         ShownRequestor(port.requestorCode, row));
        return false;
      }
      if (code == port.requestorCode) return false;
      port.requestorCode = code;
      return true;
    }
    case PortField::LockPriority: {
      const auto priority = static_cast<uint16_t>(grid.GetCellNumber(col, row) & 0xFFFF);
      if (priority >= 256) {
        RefuseNumberCell(QStringLiteral("Invalid lock priority value."), col, row,
                         port.lockPriority > 255 ? 0 : port.lockPriority);
        return false;
      }
      if (priority == port.lockPriority) return false;
      port.lockPriority = priority;
      return true;
    }
    case PortField::Filter:
    case PortField::None:
      return true;
    default:
      return ApplyPortSetting(port, field, param);
  }
}

// Rows 0 to 2 are addresses and go through ApplyAddressCell; row 3 is the Telnet port. The column
// is ignored because the grid has just one.
void CDlgSysParamEditor::CheckNetInfoGridForCellUpdate(int, long row) {
  if (!m_pNetGrid) return;
  bool changed = false;
  if (row >= 0 && row <= 2) {
    changed = ApplyAddressCell(row);
  } else if (row == 3) {
    // A port the field cannot hold is refused, not cut to its low 16 bits.
    const QString text = m_pNetGrid->QuickGetText(0, 3).trimmed();
    // At most five digits keeps the conversion from overflowing. "70000" passes this test and is
    // caught by the range check below, while empty text becomes -1 and is refused too.
    bool digits = !text.isEmpty() && text.size() <= 5;
    for (const QChar c : text) digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    const int port = digits ? text.toInt() : -1;
    if (port < 0 || port > 0xFFFF) {
      MessageBox(QStringLiteral("The Telnet port must be a number from 0 to 65535."));
      m_pNetGrid->QuickSetNumber(0, 3, m_SysParam.telnetPort);
      m_pNetGrid->RedrawCell(0, 3);
      m_pNetGrid->GotoCell(0, 3);
      return;
    }
    changed = port != m_SysParam.telnetPort;
    m_SysParam.telnetPort = static_cast<uint16_t>(port);
  }
  if (changed) StoreSysParam();
}

void CDlgSysParamEditor::OnSyncGridDeleteKey() {
  MyCug& grid = *m_pSyncGrid;
  const int col = grid.CurrentCol();
  const long row = grid.CurrentRow();
  if (row < 0 || IsReadOnlyCell(grid, col, row)) return;
  if (col == 0) grid.QuickSetNumber(0, row, 0);
  if (col == 1) grid.QuickSetText(1, row, QString());
  grid.RedrawCell(col, row);
  // Delete does not start an edit, so no finished-edit notification can be counted on; the cleared
  // cell is checked directly.
  CheckSyncGridForCellUpdate(col, row);
}

void CDlgSysParamEditor::OnPortsGridDeleteKey() {
  MySourceCug& grid = *m_pPortsGrid;
  const int col = grid.CurrentCol();
  const long row = grid.CurrentRow();
  // A read-only cell (the third port, "Modify") keeps what it shows.
  if (row < 0 || col < 0 || IsReadOnlyCell(grid, col, row)) return;
  if (IsNumberColumn(col)) {
    // Zero is a valid lock priority but not a valid requestor code, so on a requestor cell
    // ChangePortColumnData refuses it and restores the shown code.
    grid.QuickSetNumber(col, row, 0);
  } else if (IsDropListColumn(col)) {
    grid.QuickSetText(col, row, QString());
    // Text and param are cleared together: the text is what the user sees, the param is what gets
    // evaluated.
    grid.QuickSetParam(col, row, -1);
  }
  grid.RedrawCell(col, row);
  CheckPortsGridForCellUpdate(col, row);
}

void CDlgSysParamEditor::OnNetGridDeleteKey() {
  MyCug& grid = *m_pNetGrid;
  const long row = grid.CurrentRow();
  if (row < 0 || IsReadOnlyCell(grid, 0, row)) return;
  if (row == 3)
    grid.QuickSetNumber(0, 3, 0);
  else
    grid.QuickSetText(0, row, QStringLiteral("0.0.0.0"));
  grid.RedrawCell(0, row);
  CheckNetInfoGridForCellUpdate(0, row);
}

platform::LRESULT CDlgSysParamEditor::OnGridNotify(MyCugNotify& n) {
  if (!m_pConfig) return 0;
  // Answers 0 for a digit or character code 127 and 1 for anything else, as the verdict on a typed
  // character.
  const auto digitsOnly = [&n] {
    const int32_t ch = *n.CharCode();
    return (ch >= '0' && ch <= '9') || ch == 127 ? 0 : 1;
  };
  switch (n.hdr.idFrom) {
    case IDC_SYNCGRID:
      if (n.hdr.code == MYCUG_DELETEKEY) OnSyncGridDeleteKey();
      if (n.hdr.code == MYCUG_EDITFINISH && n.word1 == 1) CheckSyncGridForCellUpdate(1, static_cast<long>(n.word2));
      // Cell-type notifications carry the type in word1 and the cell in word2 and word3, whereas
      // edit notifications carry the cell in word1 and word2. Mixing them up would check the wrong
      // cell.
      if (n.hdr.code == MYCUG_CELLTYPE && n.word1 == vkgrid::kCellTypeCheckBox && n.word4 == vkgrid::kCheckBoxSet)
        CheckSyncGridForCellUpdate(static_cast<int>(n.word2), static_cast<long>(n.word3));
      break;
    case IDC_PORTGRID:
      if (!m_pPortsGrid) break;
      if (n.hdr.code == MYCUG_DELETEKEY) OnPortsGridDeleteKey();
      if (n.hdr.code == MYCUG_EDITVERIFY && IsNumberColumn(static_cast<int>(n.word1))) return digitsOnly();
      if (n.hdr.code == MYCUG_EDITFINISH && IsNumberColumn(static_cast<int>(n.word1)))
        CheckPortsGridForCellUpdate(static_cast<int>(n.word1), static_cast<long>(n.word2));
      if (n.hdr.code == MYCUG_CELLTYPE && n.word1 == vkgrid::kCellTypeDropList && n.word4 == vkgrid::kDropListDone)
        CheckPortsGridForCellUpdate(static_cast<int>(n.word2), static_cast<long>(n.word3));
      break;
    case IDC_NETGRID:
      if (!m_pNetGrid) break;
      if (n.hdr.code == MYCUG_DELETEKEY) OnNetGridDeleteKey();
      // Only the Telnet row is limited to digits; the address rows need dots as well.
      if (n.hdr.code == MYCUG_EDITVERIFY && n.word2 == 3) return digitsOnly();
      if (n.hdr.code == MYCUG_EDITFINISH)
        CheckNetInfoGridForCellUpdate(static_cast<int>(n.word1), static_cast<long>(n.word2));
      break;
    default:
      break;
  }
  return 0;
}

void CDlgSysParamEditor::OnCtrlNotify(int id, int code) {
  // Focus can also leave a field while the page is being destroyed, and that must not commit
  // anything.
  if (code != vkui::EN_KILLFOCUS || m_bDestroyed) return;
  if (id == IDC_NAME) OnKillfocusName();
  if (id == IDC_CHOPRATE) OnKillfocusChopRate();
  if (id == IDC_KRLDELAY) OnKillfocusKRLDelay();
}

void CDlgSysParamEditor::OnSize() {
  const bool tarvo = IsVariant(SC_CONFIGURE_TARVO);
  const bool small = IsSmallScale();
  // Resizes can arrive before InitData has made the grids. Only the grids this variant has are
  // required, or small controllers would never be laid out.
  if (!m_pSyncGrid || !m_pConfig || (!tarvo && !m_pPortsGrid) || (!small && !m_pNetGrid)) return;
  QWidget* note = findControl(IDC_REQUIRED);
  const int W = width(), H = height();
  // The sync grid goes below the lowest field in use; small controllers hide the KRL delay, so the
  // chop rate is last there.
  const QLineEdit* above = small ? m_edChopRate : m_edKRLDelay;
  MyCug& sync = *m_pSyncGrid;
  // Qt's bottom() is one less than y plus height, hence the + 1. The band height leaves room for
  // the heading above the grid.
  sync.setGeometry(kMargin, above->geometry().bottom() + 1 + kSpacing + BandHeight(&sync), sync.GetTotalColsWidth(),
                   sync.GetTotalRowsHeight());
  if (!small) {
    const int h = m_pNetGrid->GetTotalRowsHeight();
    m_pNetGrid->setGeometry(kMargin, H - kMargin - h, m_pNetGrid->GetTotalColsWidth(), h);
  }
  if (note) note->move(note->x(), H - kSpacing - note->height());
  if (!tarvo) {
    MySourceCug& ports = *m_pPortsGrid;
    const int top = sync.geometry().bottom() + 1 + kSpacing + BandHeight(&ports);
    // The ports fill the space between the sync grid and the network grid, or end 40 above the
    // lower edge on a small controller: at height 600 that is 560.
    const int bottom = small ? H - 2 * kSpacing : m_pNetGrid->y() - kSpacing;
    const int w = std::min(ports.GetTotalColsWidth(), W - 2 * kMargin);
    // In a window too small for the layout the width stops at 0 and the height at the heading row,
    // so neither turns negative.
    ports.setGeometry(kMargin, top, std::max(w, 0), std::max(bottom - top, ports.TopHeadingHeight()));
    if (note) note->move(ports.geometry().right() + 1 - note->width(), note->y());
  } else if (note) {
    note->move(W - kMargin - note->width(), note->y());
  }
}

// --- hooks ------------------------------------------------------------------------------

void CDlgSysParamEditor::DoUpdateCfgName(const QString&, const QString&) {}
// Like the name hook above, these get the old value first and run after the record was stored.
// Port and network edits have no hook among them.
void CDlgSysParamEditor::DoUpdateKRLDelay(uint16_t, uint16_t) {}
void CDlgSysParamEditor::DoUpdateChopRate(uint16_t, uint16_t) {}
void CDlgSysParamEditor::DoUpdateSyncValid1(int, int) {}
void CDlgSysParamEditor::DoUpdateSyncValid2(int, int) {}
void CDlgSysParamEditor::DoUpdateSync1Name(const QString&, const QString&) {}
void CDlgSysParamEditor::DoUpdateSync2Name(const QString&, const QString&) {}

}  // namespace VkControl
