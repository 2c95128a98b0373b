#pragma once
// The crosspoint scratchpad: one row per output with the input routed to
// it, an input to take and a Sync2 flag; All Call and Diagonal lists built
// from the range fields; takes of every, the selected or a generated list
// handed to the host through a message to the dialog's own window, which
// the host answers by reading the list through a getter; scratchpad files.
#include <cstdint>
#include <vector>

#include "vkdialog/DialogEx.h"
#include "vkdialog/ReportNotify.h"
#include "vkshared/FcTakeSwitchData.h"

namespace vkreport {
class ReportControl;
}

namespace VkControl {

class CScratchRecord;

class CDlgFrameControllerSwitch : public CDialogEx, public vkreport::ReportNotifyReceiver {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 1805;
  static constexpr int kReportId = 6191;
  static constexpr int kMenuId = 1818;
  // Context-menu commands.
  static constexpr int ID_LOAD_DIAGONAL = 33771;
  static constexpr int ID_FILL_UP = 33772;
  static constexpr int ID_FILL_DOWN = 33773;
  static constexpr int ID_REVERSE = 33774;
  static constexpr int ID_DELETE = 33775;
  static constexpr int ID_TAKE = 33776;

  explicit CDlgFrameControllerSwitch(QWidget* parent = nullptr);
  ~CDlgFrameControllerSwitch() override;

  void InitMatrixPara(uint16_t firstInput, uint16_t lastInput, uint16_t firstOutput, uint16_t lastOutput);
  // Rows are added in output order, one per output from the first on.
  void AddRecord(uint16_t output, uint16_t status);
  // The row of output o is the row at o - first output; none: nothing.
  void RefreshRecord(uint16_t output, uint16_t status);

  vkreport::ReportControl* GetReport();
  platform::LRESULT OnReportNotify(vkreport::ReportNotify& notify) override;

  // Set by a deriving class before the dialog is first used.
  bool m_bShowSync2Column = true;
  bool m_bFixedInputRange = false;

 protected:
  void EnableControl(bool enable);
  void GetCallAllSwitchData(std::vector<FcTakeSwitchData>& list);
  void GetDiangonalSwitchData(std::vector<FcTakeSwitchData>& list);
  void GetTakeAllSwitchData(std::vector<FcTakeSwitchData>& list);
  void GetTakeSelSwitchData(std::vector<FcTakeSwitchData>& list);

  int GetInputStart() const;
  int GetOutputStart() const;
  int GetBlockSize() const;
  int GetStepSize() const;
  bool IsSync2() const;
  bool CheckParameter();
  void SetInputInc();
  void SetInputDec();
  void SetWndNum(int id, uint16_t value);
  CScratchRecord* FindRecord(uint16_t output) const;
  // The input limit: the last input with a fixed range, else 65535.
  int InputLimit() const;

  bool OnCommand(int id) override;
  void showEvent(QShowEvent* e) override;

  void SaveScratch(const QString& path, bool statusColumn);
  void OnBnClickedButtonSave();
  void OnBnClickedButtonSaveStatus();
  void OnBnClickedButtonLoad();

 private:
  // The dialog's initialisation: the report over the hidden group, with or
  // without the Sync2 column. Runs once, at the first use.
  void Initialize();
  int ReadNumber(int id) const;
  uint16_t EntryOutput(int i) const;
  std::vector<CScratchRecord*> Rows() const;
  std::vector<CScratchRecord*> SelectedRows() const;
  void ClearAll();
  void ClearSelected();
  void MoveStatus();
  void ShowContextMenu(const QPoint& globalPos);
  void RunMenuCommand(int id);
  void SendTake(uint32_t msg, bool checked, int step);

  vkreport::ReportControl* m_pReport = nullptr;
  uint16_t m_nFirstInput = 0;
  uint16_t m_nLastInput = 0;
  uint16_t m_nFirstOutput = 0;
  uint16_t m_nLastOutput = 0;
  bool m_bControlsEnabled = true;
};

}  // namespace VkControl
