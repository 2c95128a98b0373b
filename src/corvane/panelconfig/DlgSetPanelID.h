#pragma once
// "Set Panel ID": the address of a panel about to be added. The panel
// editor proposes the lowest free address; the dialog closes with OK only
// for an address the configuration can take, and writes no configuration.
#include "vkdialog/DialogBase.h"

class CSCCommonCfg;
class QLabel;
class QPushButton;

namespace VkControl {

class CNumberEdit;

class CDlgSetPanelID : public vkui::DialogBase {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 857;
  static constexpr int IDC_PANEL_ID = 2060;
  // The most digits the edit takes: every 16-bit address fits.
  static constexpr int kMaxDigits = 5;

  explicit CDlgSetPanelID(QWidget* parent = nullptr);
  ~CDlgSetPanelID() override;

  void SetNewPanelID(uint16_t id) { m_nNewPanelID = id; }
  void SetCommConfig(CSCCommonCfg* config) { m_pConfig = config; }
  int GetNewPanelID() const { return m_nNewPanelID; }

  // Shows the proposed id, then runs the dialog modally through the seam.
  int DoModal();

  CNumberEdit* GetIdEdit() const { return m_edId; }

 protected:
  void OnOK() override;
  void OnBnClickedOk();

 private:
  bool IsUsableAddress(int id);

  int m_nNewPanelID = 0;
  CNumberEdit* m_edId = nullptr;
  CSCCommonCfg* m_pConfig = nullptr;
};

}  // namespace VkControl
