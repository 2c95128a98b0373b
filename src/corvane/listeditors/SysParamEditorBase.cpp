/*
 * Turns the stored serial-port settings and address fields into cell texts and back, on a working
 * copy that goes to the model as a whole. A port cell edit changes a copy of the port's record
 * through the derived editor's hook, and only a reported change is written back and stored. The
 * value texts, the option lists and the index conversion share one table, so they stay in step.
 * Closing the window commits what is pending, once.
 */
#include "corvane/listeditors/SysParamEditorBase.h"

#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QResizeEvent>
#include <cwctype>
#include <limits>

#include "corvane/controls/CorvaneStrings.h"
#include "corvane/controls/KovaSockAddr.h"
#include "corvane/listeditors/StatusFilterDlg.h"
#include "corvane/model/SCCommonCfg.h"
#include "vkdialog/MySourceCug.h"
#include "vkdialog/VkRegisteredMessages.h"

namespace VkControl {

namespace sysparameditorbase {

struct FieldInfo {
  PortField field;
  unsigned base;    // string id of value 0; 0: no texts
  int first, last;  // values a drop list offers
  int paramOffset;  // value = parameter + offset
};

// In each row the offset equals the first value, so option index 0 stands for that first value:
// checksums 1 to 3 are options 0 to 2. Settings without a row get no text and no options, and
// ApplyPortSetting leaves them alone.
constexpr FieldInfo kFields[] = {
    {PortField::Protocol, IDS_PROTOCOL_BASE, 0, 7, 0},
    {PortField::Checksum, IDS_CHECKSUM_BASE, 1, 3, 1},
    {PortField::Terminator, IDS_TERMINATOR_BASE, 0, 3, 0},
    {PortField::PortType, IDS_PORTTYPE_BASE, 1, 2, 1},
    {PortField::Speed, IDS_SPEED_BASE, 1, 2, 1},
    {PortField::StopBits, IDS_STOPBITS_BASE, 1, 2, 1},
    {PortField::FlowControl, IDS_FLOWCONTROL_BASE, 1, 3, 1},
};

const FieldInfo* InfoOf(PortField field) {
  for (const FieldInfo& f : kFields)
    if (f.field == field) return &f;
  return nullptr;
}

// The pointer leads into the caller's record, so writing through it changes that record. Fields
// that are not drop-list settings give null.
int32_t* SettingOf(p2_com_serial_port_info& port, PortField field) {
  switch (field) {
    case PortField::Protocol:
      return &port.protocol;
    case PortField::Checksum:
      return &port.checksum;
    case PortField::Terminator:
      return &port.terminator;
    case PortField::PortType:
      return &port.portType;
    case PortField::Speed:
      // Holds the list value, 1 or 2, not a rate in bits per second.
      return &port.baudRate;
    case PortField::StopBits:
      return &port.stopBits;
    case PortField::FlowControl:
      return &port.flowControl;
    default:
      return nullptr;
  }
}

// Keeps a band right above its grid, as wide as the grid, visible with it.
class HeadingBand : public QLabel {
 public:
  // The band is a sibling of the grid, not its child, so that it can lie outside the grid's area.
  // The height is fixed before Follow, which places the band by it, and is left on the grid as a
  // property for BandHeight.
  HeadingBand(MyCug* grid, const QString& text, int height) : QLabel(text, grid->parentWidget()), grid_(grid) {
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    setFixedHeight(height);
    grid->setProperty("headingBand", height);
    grid->installEventFilter(this);
    Follow();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == grid_ && (e->type() == QEvent::Move || e->type() == QEvent::Resize || e->type() == QEvent::Show ||
                             e->type() == QEvent::Hide))
      Follow();
    // The event is only watched: returning true would keep the grid from getting its own move,
    // resize, show and hide events.
    return false;
  }

 private:
  void Follow() {
    setGeometry(grid_->x(), grid_->y() - height(), grid_->width(), height());
    // isHidden asks for the grid's own state, so a grid that is off screen only because its parent
    // is does not count as hidden.
    setVisible(!grid_->isHidden());
  }
  MyCug* grid_;
};

}  // namespace sysparameditorbase

using namespace sysparameditorbase;

CSysParamEditorBase::CSysParamEditorBase(unsigned templateId, QWidget* parent) : CSCCfgDlg(templateId, parent) {}

CSysParamEditorBase::~CSysParamEditorBase() = default;

QString CSysParamEditorBase::PortValueText(PortField field, int value) {
  const FieldInfo* info = InfoOf(field);
  // Checked before the id is formed, since a negative value would wrap when cast to unsigned.
  if (!info || value < 0 || value > 7) return {};
  const std::string_view text = CorvaneString(info->base + static_cast<unsigned>(value));
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

std::vector<int> CSysParamEditorBase::PortOptionValues(PortField field) {
  std::vector<int> values;
  if (const FieldInfo* info = InfoOf(field))
    for (int v = info->first; v <= info->last; ++v) values.push_back(v);
  return values;
}

// The position in the list becomes the option index, so PortParamOf fits only a list that runs
// from the setting's first value without gaps.
QString CSysParamEditorBase::PortOptionList(PortField field, const std::vector<int>& values) {
  QString list;
  for (int v : values) list += PortValueText(field, v) + QLatin1Char('\n');
  return list;
}

// The reverse of ApplyPortSetting: checksum 3 shows as option 2, and option 2 stores 3. A field
// without a table row keeps its value.
long CSysParamEditorBase::PortParamOf(PortField field, int value) {
  const FieldInfo* info = InfoOf(field);
  return info ? value - info->paramOffset : value;
}

bool CSysParamEditorBase::ApplyPortSetting(p2_com_serial_port_info& port, PortField field, long param) {
  const FieldInfo* info = InfoOf(field);
  int32_t* setting = SettingOf(port, field);
  // The protocol is refused because its option index need not follow the values; ProtocolOfOption
  // translates it through the editor's own list.
  if (!info || !setting || field == PortField::Protocol) return false;
  const auto value = static_cast<int32_t>(param + info->paramOffset);
  if (*setting == value) return false;
  *setting = value;
  return true;
}

// With the options {0, 2, 5}, index 1 gives protocol 2.
int CSysParamEditorBase::ProtocolOfOption(const std::vector<int>& options, long index) {
  if (index >= 0 && index < static_cast<long>(options.size())) return options[static_cast<size_t>(index)];
  return static_cast<int>(index);
}

void CSysParamEditorBase::OnDestroy() {
  if (m_bDestroyed) return;
  CheckForChangedData();
  m_bDestroyed = true;
}

void CSysParamEditorBase::closeEvent(QCloseEvent* e) {
  // Commits first, before the base class handles the close.
  OnDestroy();
  CSCCfgDlg::closeEvent(e);
}

void CSysParamEditorBase::resizeEvent(QResizeEvent* e) {
  CSCCfgDlg::resizeEvent(e);
  OnSize();
}

bool CSysParamEditorBase::IsOnlineUpdate() { return m_pConfig && m_pConfig->IsOnlineUpdating(); }

QLabel* CSysParamEditorBase::AddHeadingBand(MyCug* grid, const QString& text, int height) {
  return new HeadingBand(grid, text, height);
}

// A grid without a band has no such property, and the empty variant converts to 0.
int CSysParamEditorBase::BandHeight(const MyCug* grid) { return grid->property("headingBand").toInt(); }

bool CSysParamEditorBase::IsVariant(SC_CONFIGURE_VERSION v) const {
  return m_pConfig && m_pConfig->GetConfigureVersion() == v;
}

// A missing configuration counts as a refusal too. The working copy is not rolled back here; that
// is up to OnModelRefused.
bool CSysParamEditorBase::StoreSysParam() {
  if (m_pConfig && m_pConfig->Config_Set_SysParamData(&m_SysParam)) return true;
  OnModelRefused();
  return false;
}

void CSysParamEditorBase::CheckPortsGridForCellUpdate(int col, long row) {
  if (!m_pPortsGrid) return;
  const bool held = row >= 0 && row < PortRecordRows();
  p2_com_serial_port_info port = held ? m_SysParam.serialPorts[row] : p2_com_serial_port_info{};
  // The hook runs even for a row without a record, on a blank port, so the editor still sees the
  // cell; its result is then dropped. Swapping the two tests would skip that call.
  if (!ChangePortColumnData(port, col, row) || !held) return;
  m_SysParam.serialPorts[row] = port;
  StoreSysParam();
}

platform::LRESULT CSysParamEditorBase::OnCellTypeButtonPressed(platform::WPARAM, platform::LPARAM) {
  if (!m_pPortsGrid) return 0;
  // The row comes from the grid's current cell; the message's parameters are not used.
  const long row = m_pPortsGrid->CurrentRow();
  // Tested before the row range, so 1 is returned only for a row that shows YSM but has no record.
  if (m_pPortsGrid->QuickGetText(kProtocolCol, row) != QLatin1String("YSM")) return 0;
  if (row < 0 || row >= PortRecordRows()) return 1;
  CStatusFilterDlg dlg;
  dlg.m_strProtocol = QStringLiteral("YSM");
  dlg.m_dwFilter = m_SysParam.serialPorts[row].filter;
  // OK without a change stores nothing, so the model is not updated needlessly.
  if (dlg.DoModal() != IDOK || dlg.m_dwFilter == m_SysParam.serialPorts[row].filter) return 0;
  m_SysParam.serialPorts[row].filter = dlg.m_dwFilter;
  StoreSysParam();
  return 0;
}

platform::LRESULT CSysParamEditorBase::OnMessage(platform::Message& m) {
  if (m.msg == UWM_KOVA_CELLTYPE_BUTTON_PRESSED) return OnCellTypeButtonPressed(m.wParam, m.lParam);
  return CSCCfgDlg::OnMessage(m);
}

// Despite its char type the field is read as a kova_sockaddr block, not as characters.
QString CSysParamEditorBase::AddressText(const char (&field)[17]) {
  return QString::fromStdString(DottedIPv4(kova_sockaddr::From(field).IPv4()));
}

bool CSysParamEditorBase::ApplyAddressCell(long row) {
  // The order matches the grid rows. Pointers to whole arrays keep the length 17 in the type,
  // which the reference below needs.
  char(*fields[3])[17] = {&m_SysParam.ctrlAddress, &m_SysParam.subnetMask, &m_SysParam.defaultGateway};
  if (!m_pNetGrid || row < 0 || row > 2) return false;
  char(&field)[17] = *fields[row];
  // Only an IPv4 block is ever written; another kind keeps the typed text.
  if (!kova_sockaddr::From(field).IsIPv4()) return false;
  const QString text = m_pNetGrid->QuickGetText(0, row);
  // Compares with the text the stored block would show, so an untouched cell reports no change.
  if (text == AddressText(field)) return false;
  const std::optional<uint32_t> address = ReadDottedIPv4(text.toStdString());
  if (!address) {
    m_pNetGrid->QuickSetText(0, row, AddressText(field));
    m_pNetGrid->RedrawCell(0, row);
    return false;
  }
  // Changes the working copy only; the caller has to store it after a true result.
  kova_sockaddr::OfIPv4(*address).CopyTo(field);
  return true;
}

// A cell that cannot be fetched counts as read-only.
bool CSysParamEditorBase::IsReadOnlyCell(const MyCug& grid, int col, long row) {
  vkgrid::GridCell cell;
  return grid.GetCellIndirect(col, row, &cell) != vkgrid::kSuccess || cell.GetReadOnly();
}

// Examples: "12ab" gives 12, "-1" gives 65535, and "70000" gives 4464, its low 16 bits.
uint16_t CSysParamEditorBase::EditValue16(const QString& text) {
  // Leading blanks, a sign, then digits up to the first other character.
  qsizetype i = 0;
  while (i < text.size() && std::iswspace(static_cast<wint_t>(text[i].unicode()))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
    negative = text[i++] == QLatin1Char('-');
  int64_t value = 0;
  // isDigit also accepts digits of other scripts, for which subtracting '0' would give nonsense;
  // the limit of 128 leaves ASCII digits.
  for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i) {
    value = value * 10 + (text[i].unicode() - '0');
    // Checked after each digit, so the 64-bit value cannot overflow however long the text is.
    if (value > std::numeric_limits<int32_t>::max()) {
      value = std::numeric_limits<int32_t>::max();
      break;
    }
  }
  return static_cast<uint16_t>(negative ? -value : value);
}

}  // namespace VkControl
