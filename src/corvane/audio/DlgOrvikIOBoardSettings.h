#pragma once
// The settings page of an audio I/O board: the board's status record, the
// parameter record as received and as edited, the channel grid for the part
// of the board the page stands for, "Apply" and "Default". A host derives
// from one of the four page classes, feeds the records and sends what the
// page hands to DoAudioDataChange.
#include <QString>
#include <cstdint>

#include "vkdialog/DialogEx.h"
#include "vkshared/P2BoardRecords.h"

class COrvikMatrixCfgData;
class QPushButton;

namespace VkControl {

class CDlgOrvikIOParam;

class CDlgOrvikIOBoardSettings : public CDialogEx {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 853;
  static constexpr int IDC_PARAMETERS = 1928;
  static constexpr int IDC_PLACEHOLDER = 1929;
  static constexpr int IDC_APPLY = 1930;
  static constexpr int IDC_DEFAULT = 1931;
  static constexpr int kMargin = 40;
  static constexpr int kDefaultShift = 150;

  // The page kinds and the board types each serves, with the grid page.
  enum PageKind { kInputPage, kOutputPage, kAnalogIOPage, kAESIOPage };
  // The grid page of the type on that kind of page; -1 when the page refuses it.
  static int GridPageOf(PageKind kind, uint32_t boardType);

  CDlgOrvikIOBoardSettings(unsigned templateId, QWidget* parent);
  ~CDlgOrvikIOBoardSettings() override;

  CDlgOrvikIOParam* GetParamDialog() const { return m_pIOParam; }
  uint32_t GetBoardType() const { return m_nBoardType; }
  const p2_present_board_data& GetBoardRecord() const { return m_BoardData; }
  const p2_present_board_parameter_data& GetEditedParameters() const { return m_EditedParams; }
  const p2_present_board_parameter_data& GetReceivedParameters() const { return m_ReceivedParams; }
  int GetUnitSel() const { return m_nUnitSel; }

 protected:
  void UpdateCtrlData(const p2_present_board_data* board, const p2_present_board_parameter_data* params, int enhanced);
  void EnableControl(bool enable);
  bool IsChangedParameter();
  void SetUnitSel(int units) { m_nUnitSel = units; }
  void ShowAllWnd(bool show);
  void OnCmdApplyParaChg();
  void OnCmdSetDefaultPara();
  bool OnCommand(int id) override;
  void resizeEvent(QResizeEvent* e) override;
  void OnSize(int cx, int cy);
  // Destroys the grid dialog's window and object.
  void DestroyParamDialog();

  // The page class's acceptance; FALSE by default.
  virtual bool InitParameters() { return false; }
  // Hooks of the host.
  virtual unsigned GetMtxOffset() { return 0; }
  virtual void DoAudioDataChange(p2_present_board_data* /*board*/, p2_present_board_parameter_data* /*params*/) {}
  virtual QString GetOrvikBaseIP() { return QString(); }
  virtual COrvikMatrixCfgData* GetOrvikMatrixCfgDataPtr() { return nullptr; }

  // What the page classes' InitParameters share: the board type of the
  // record copy, and when the kind serves it, the grid handed everything and
  // created or refreshed. True when served.
  bool AcceptBoard(PageKind kind);

  CDlgOrvikIOParam* m_pIOParam = nullptr;
  uint32_t m_nBoardType = 0;
  QPushButton* m_pApply = nullptr;
  QPushButton* m_pDefault = nullptr;
  int m_nEnhanced = 0;
  p2_present_board_data m_BoardData{};
  p2_present_board_parameter_data m_EditedParams{};
  p2_present_board_parameter_data m_ReceivedParams{};
  int m_bGridCreated = 0;
  int m_nUnitSel = 0;
};

}  // namespace VkControl
