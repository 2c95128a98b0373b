#pragma once
// The page on which an engineer edits a system controller's system
// parameters: the configuration's name, chop rate and KRL delay, the two
// sync references, the serial ports and the controller's network settings.
// Every edit goes into a working copy that is handed whole to the model;
// the model's refusal shows in a red status line. Changes of the name,
// chop rate, KRL delay and sync references are reported through hooks a
// control host overrides; port and network changes are only stored. The
// small-scale variants (Tarvo and Melko) get a reduced page.
#include <QString>
#include <cstdint>

#include "corvane/listeditors/SysParamEditorBase.h"

class QLineEdit;

namespace VkControl {

class CStatusDisplay;

class CDlgSysParamEditor : public CSysParamEditorBase {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 819;
  static constexpr int IDC_STATUS = 1123, IDC_NAME_LABEL = 1052, IDC_NAME = 1042, IDC_CHOPRATE_LABEL = 1055,
                       IDC_CHOPRATE = 1046, IDC_KRLDELAY_LABEL = 1057, IDC_KRLDELAY = 1049, IDC_SYNCGRID = 1121,
                       IDC_PORTGRID = 1120, IDC_NETGRID = 1122, IDC_REQUIRED = 1305;
  // Port grid columns.
  static constexpr int kColProtocol = 0, kColChecksum = 1, kColTerminator = 2, kColRequestor = 3, kColLock = 4,
                       kColPortType = 5, kColSpeed = 6, kColStopBits = 7, kColFlow = 8, kColFilter = 9;

  explicit CDlgSysParamEditor(QWidget* parent = nullptr);
  ~CDlgSysParamEditor() override;

  // Binds the configuration (not owned) and fills the page; the flags are
  // the configuration's KRL, sync and network capabilities. A null
  // configuration, or a second call, changes nothing.
  void InitData(CSCCommonCfg* config, bool showPorts, bool showSync, bool showNetwork);
  // Commits the edits and the grid cells still pending.
  void CheckForChangedData() override;

  CStatusDisplay* GetStatusLine() const { return m_pStatus; }
  MyCug* GetSyncGrid() const { return m_pSyncGrid; }
  // The protocols the port grid offers, by option index.
  std::vector<int> ProtocolOptions() const;

 protected:
  // Hooks, called after the model holds the change; empty here.
  virtual void DoUpdateCfgName(const QString& oldName, const QString& newName);
  virtual void DoUpdateKRLDelay(uint16_t oldValue, uint16_t newValue);
  virtual void DoUpdateChopRate(uint16_t oldValue, uint16_t newValue);
  virtual void DoUpdateSyncValid1(int oldValue, int newValue);
  virtual void DoUpdateSyncValid2(int oldValue, int newValue);
  virtual void DoUpdateSync1Name(const QString& oldName, const QString& newName);
  virtual void DoUpdateSync2Name(const QString& oldName, const QString& newName);

  platform::LRESULT OnGridNotify(MyCugNotify& notify) override;
  void OnCtrlNotify(int id, int code) override;
  void OnModelRefused() override;
  long PortRecordRows() const override { return 4; }
  bool ChangePortColumnData(p2_com_serial_port_info& port, int col, long row) override;

  void OnSize() override;
  void OnKillfocusName();
  void OnKillfocusChopRate();
  void OnKillfocusKRLDelay();

 private:
  void OnInitDialog();
  void InitDialogControl();
  void InitSyncGrid();
  void InitPortsGrid();
  void InitNetInfoGrid();
  void UpdateSerialPortData(long row);
  void SetSerialPort3Data();
  // The requestor cell of a port without a code of its own still shows the
  // default, which the user has not made theirs.
  bool ShowsUnsetDefault(int col, long row) const;
  void CheckSyncGridForCellUpdate(int col, long row);
  void CheckNetInfoGridForCellUpdate(int col, long row);
  void OnSyncGridDeleteKey();
  void OnPortsGridDeleteKey();
  void OnNetGridDeleteKey();
  // The chop rate or the KRL delay from its edit.
  void CommitNumber(QLineEdit* edit, uint16_t& field, bool chopRate);
  // A refused requestor code or lock priority: the box, then the stored value.
  void RefuseNumberCell(const QString& text, int col, long row, int stored);
  void ShowStatus(const QString& text);
  bool IsSmallScale() const;

  MyCug* m_pSyncGrid = nullptr;
  CStatusDisplay* m_pStatus = nullptr;
  QLineEdit* m_edChopRate = nullptr;
  QLineEdit* m_edName = nullptr;
  QLineEdit* m_edKRLDelay = nullptr;
  bool m_bNetworkShown = false;
  bool m_bKrlShown = false;
};

}  // namespace VkControl
