#pragma once
// The port configuration of an audio frame's Pelto: one board type per port
// from the audio board-type list, a reserved mark per port and the input and
// output ranges that follow from them; beside them the board types the
// primary and redundant modules detect, green where they match, red where
// they do not, yellow where the port is reserved; for a 24-port module a
// rear-panel picture in the same colours. The host fills the members, sends
// what the grid builds and handles "Refresh Port Config Data".
#include <QImage>

#include "vkdialog/DialogEx.h"
#include "vkdialog/StatusDisplay.h"
#include "vkshared/P2BoardRecords.h"

class MyCug;

namespace VkControl {

class CDlgOrvikPeltoPortCfg : public CDialogEx {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 841;
  static constexpr int IDB_REAR_PANEL = 931;
  static constexpr int IDC_HEADER = 1159;
  static constexpr int IDC_PICTURE = 2042;
  static constexpr int IDC_GRID = 1160;
  static constexpr int IDC_REFRESH = 1157;
  static constexpr int IDC_SEND = 1158;
  static constexpr int IDC_COPY = 1161;
  static constexpr int IDC_FRAME = 2041;
  static constexpr int kMoveUp = 122;
  static constexpr int kPanelPorts = 24;

  // Grid columns.
  enum Column { kTypeCol, kInputCol, kOutputCol, kReservedCol, kPrimaryCol, kRedundantCol, kColumns };

  explicit CDlgOrvikPeltoPortCfg(QWidget* parent = nullptr);
  ~CDlgOrvikPeltoPortCfg() override;

  // The brush colour of a port on the rear panel (side does not matter).
  COLORREF GetEPeltoRearBrush(int side, int port) const;
  // Fills the port's three areas of the picture's image.
  void FillPortArea(QImage& image, int port, COLORREF colour) const;
  // Moves the grid and buttons up for a module without the picture (once).
  void MoveControls();
  // The picture as painted: the port colours ANDed with the panel drawing.
  QImage ComposeRearPanel() const;

  MyCug* GetGrid() const { return m_pGrid; }
  CStatusDisplay& GetHeader() { return m_header; }
  int GetPortCount() const { return m_nPortCount; }
  // The configured option of port k (0 "Not In Use").
  int GetConfiguredOption(int port) const;
  bool IsReserved(int port) const;

  platform::LRESULT OnGridNotify(MyCugNotify& notify) override;

 protected:
  void UpdateVarsData(int ioOffset, const QString& title, bool rebuild, int channelLimit);
  void UpdateActualPeltoData(int side, p2_present_orvik_matrix_configuration* detected);
  void LoadImageW();
  void CollectPortConfigureData(p2_present_orvik_matrix_configuration& record);
  void EnableControl(int enable);

  void OnCmdSavePortCfg();
  void OnCmdCopyPortCfg();
  bool OnCommand(int id) override;

  // For the host.
  virtual void RefreshGrid() {}
  virtual uint16_t GetIOOffset() { return 0; }
  virtual void SetOrvikMatrixConfiguration(p2_present_orvik_matrix_configuration*) {}

  CStatusDisplay m_header;
  int m_nPortCount = kPanelPorts;
  QImage m_picture;
  MyCug* m_pGrid = nullptr;
  int m_nConfigReceived = 0;
  p2_present_orvik_matrix_configuration m_StoredConfig{};
  p2_present_orvik_matrix_configuration* m_pPriDetected = nullptr;
  p2_present_orvik_matrix_configuration* m_pRedDetected = nullptr;
  int m_bGridBuilt = 0;
  int m_bControlsMoved = 0;
  int m_nChannelLimit = 0;

 private:
  bool OnInitDialog();
  void InitPortCfgGrid();
  static QString BuildBoardTypeLabel();
  static int SubEntityTypeToDropListIndex(int type);
  void UpdateIODataByRow(long row, bool inputs, int ioOffset, int option);
  // Refusal of a drop-list choice; true refuses.
  bool RefuseChoice(long row, int option);
  bool ExceedsLimit(long row, int column, int count);
  void RecomputeFrom(long row);
  // Entries of a configuration the page reads: its count cut to the record and the ports.
  int EntriesOf(const p2_present_orvik_matrix_configuration& record) const;
  int OptionOfEntry(const p2_present_orvik_matrix_configuration* record, int port) const;
};

}  // namespace VkControl
