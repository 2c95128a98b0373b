#pragma once
// The system-parameter page of the third controller model: the
// configuration's name, chop rate and sync reference names, eight serial
// ports whose protocol decides which settings can be edited (and presets
// them), and, read-only, the address the controller's serial interface
// takes. Every edit goes into a working copy handed whole to the model;
// refusals are silent. Changes of the name, chop rate and sync names are
// reported through hooks a control host overrides.
#include <QString>
#include <cstdint>

#include "corvane/listeditors/SysParamEditorBase.h"

class QLineEdit;

namespace VkControl {

class CDlgSysParamEditorSaltor3000 : public CSysParamEditorBase {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 858;
  static constexpr int IDC_NAME_GROUP = 2198, IDC_NAME = 1042, IDC_SYNC1_NAME = 2076, IDC_SYNC2_NAME = 2077,
                       IDC_CHOPRATE = 1046, IDC_FRAME = 2080, IDC_NET_GROUP = 2079, IDC_NETGRID = 1122,
                       IDC_PORTGRID = 1120;
  static constexpr int kColFilter = 7;
  static constexpr COLORREF kLocked = RGB(0xE6, 0xE6, 0xE6);
  static constexpr COLORREF kOpen = RGB(0xFF, 0xFF, 0xFF);
  static constexpr COLORREF kGreyedModify = RGB(0xBC, 0xB1, 0xC6);

  explicit CDlgSysParamEditorSaltor3000(QWidget* parent = nullptr);
  ~CDlgSysParamEditorSaltor3000() override;

  // Binds the configuration (not owned) and fills the page with the KRL
  // (ports) and sync capability flags. A null configuration, or a second
  // call, changes nothing.
  void InitData(CSCCommonCfg* config, bool showPorts, bool showSync);
  // The serial interface's address (the controller's address + 2), mask
  // and gateway, read-only; the grid is hidden without the network flag.
  void InitNetInfo(bool showNetwork, QString address, QString netmask, QString gateway);
  void CheckForChangedData() override;

  // The text of a value in a port grid column (0 to 6); empty otherwise.
  static QString LoadColumnString(int col, int value);
  // Locks, opens and fills the row's settings as its protocol asks.
  void UpdateSerialPortStatus(int protocol, long row, const p2_com_serial_port_info& port);

 protected:
  virtual void DoUpdateCfgName(const QString& oldName, const QString& newName);
  virtual void DoUpdateChopRate(uint16_t oldValue, uint16_t newValue);
  virtual void DoUpdateSync1Name(const QString& oldName, const QString& newName);
  virtual void DoUpdateSync2Name(const QString& oldName, const QString& newName);

  platform::LRESULT OnGridNotify(MyCugNotify& notify) override;
  void OnCtrlNotify(int id, int code) override;
  long PortRecordRows() const override { return 8; }
  bool ChangePortColumnData(p2_com_serial_port_info& port, int col, long row) override;

  void OnSize() override;
  void OnKillfocusName();
  void OnKillfocusChopRate();
  void OnKillfocusSyncName(int which);

 private:
  void InitPortsGrid();
  void InitNetInfoGrid();
  void UpdateSerialPortData(long row);
  void OnPortsGridDeleteKey();
  void OnNetGridDeleteKey();

  QLineEdit* m_edChopRate = nullptr;
  QLineEdit* m_edName = nullptr;
  QLineEdit* m_edSync1 = nullptr;
  QLineEdit* m_edSync2 = nullptr;
  bool m_bSyncShown = false;
};

}  // namespace VkControl
