#pragma once
// What both system-parameter editors share: the working copy of the
// configuration's system parameters, the value texts of a serial port's
// settings, the applying of a port cell into the copy, the "Modify" button
// that opens a YSM port's status filter, and the applying of an address
// cell of the network grid. Each editor lays its own page out and decides
// how a refusal by the model is told.
#include <QString>
#include <cstdint>
#include <vector>

#include "corvane/controls/SCCfgDlg.h"
#include "corvane/model/P2ConfigRecords.h"

class CSCCommonCfg;
class MyCug;
class MySourceCug;
class QLabel;

namespace VkControl {

// The settings of a serial port that a grid column shows.
enum class PortField {
  Protocol,
  Checksum,
  Terminator,
  RequestorCode,
  LockPriority,
  PortType,
  Speed,
  StopBits,
  FlowControl,
  Filter,
  None
};

class CSysParamEditorBase : public CSCCfgDlg {
  Q_OBJECT

 public:
  CSysParamEditorBase(unsigned templateId, QWidget* parent);
  ~CSysParamEditorBase() override;

  // The text of a setting's value from the string table; empty for a value
  // without an entry (and for the number settings).
  static QString PortValueText(PortField field, int value);
  // The values a drop list offers for a setting (protocols: see the editors).
  static std::vector<int> PortOptionValues(PortField field);
  // The option list of a drop list: each value's text followed by a line feed.
  static QString PortOptionList(PortField field, const std::vector<int>& values);
  // The cell parameter that shows a stored value: the terminator and the
  // protocol their value, the other settings value - 1.
  static long PortParamOf(PortField field, int value);
  // A drop-list setting (not the protocol) from the chosen option's index:
  // the terminator takes the index, the others index + 1. True when it
  // changed.
  static bool ApplyPortSetting(p2_com_serial_port_info& port, PortField field, long param);

  const p2_com_system_parms_data& GetWorkingCopy() const { return m_SysParam; }
  CSCCommonCfg* GetConfiguration() const { return m_pConfig; }
  MySourceCug* GetPortsGrid() const { return m_pPortsGrid; }
  MyCug* GetNetGrid() const { return m_pNetGrid; }

 protected:
  bool IsOnlineUpdate() override;
  platform::LRESULT OnMessage(platform::Message& m) override;
  // The window goes: what is still pending is committed once, through the
  // virtual table, so a host's hooks still run.
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void OnDestroy();
  // The editor's layout.
  virtual void OnSize() = 0;

  // Hands the working copy to the model; true when it was stored.
  bool StoreSysParam();
  // What the editor does after the model has refused the working copy.
  virtual void OnModelRefused() {}
  // Rows of the port grid that show a port record (row n shows port n).
  virtual long PortRecordRows() const = 0;
  // Changes the port from the cell of the column; true when the record is
  // to be stored.
  virtual bool ChangePortColumnData(p2_com_serial_port_info& port, int col, long row) = 0;
  // The column of the protocol in the port grid.
  static constexpr int kProtocolCol = 0;

  // The protocol value an option of the editor's protocol list stands for;
  // an index outside the list (-1 after the Delete key) is taken as it is.
  static int ProtocolOfOption(const std::vector<int>& options, long index);

  // Copies the row's port, changes it from the cell and stores a change.
  void CheckPortsGridForCellUpdate(int col, long row);
  // "Modify": the status filter of a YSM port row; 1 for a row without a
  // port record.
  platform::LRESULT OnCellTypeButtonPressed(platform::WPARAM col, platform::LPARAM row);
  // An address row (0 to 2) of the network grid into its field; true when
  // the field changed. A text that is no address is not stored: the cell
  // shows the stored address again.
  bool ApplyAddressCell(long row);
  // The dotted text of an address field.
  static QString AddressText(const char (&field)[17]);
  // The Delete key leaves read-only cells alone.
  static bool IsReadOnlyCell(const MyCug& grid, int col, long row);
  // An edit's text as `_wtoi` reads it (0 when it holds no number), cut to
  // 16 bits.
  static uint16_t EditValue16(const QString& text);
  bool IsVariant(SC_CONFIGURE_VERSION v) const;
  // The upper heading row of a grid, joined over all its columns: a band of
  // the given height kept right above the grid, shown and hidden with it.
  QLabel* AddHeadingBand(MyCug* grid, const QString& text, int height);
  // A grid's full height with its band.
  static int BandHeight(const MyCug* grid);

  CSCCommonCfg* m_pConfig = nullptr;
  p2_com_system_parms_data m_SysParam{};
  MySourceCug* m_pPortsGrid = nullptr;
  MyCug* m_pNetGrid = nullptr;
  bool m_bDestroyed = false;
};

}  // namespace VkControl
