#pragma once
// The page for the components of a system controller's router database:
// the routing units of a level, each with its names, type, IP address (and,
// in one variant, netmask and gateway), level, offsets within the level,
// strobe and description. One edit record is edited; each field is stored
// into the configuration when it loses the focus, and every change of a
// stored component (and every new one) is reported through a hook the
// control host overrides.
#include <QString>
#include <cstdint>

#include "corvane/controls/KovaSockAddr.h"
#include "corvane/controls/SCCfgDlg.h"
#include "corvane/model/P2ConfigRecords.h"

class CSCCommonCfg;
class CListCtrlEx;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace VkControl {

class CStatusDisplay;

class CDlgCompEditor : public CSCCfgDlg {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 806;
  static constexpr int IDC_STATUS = 1203, IDC_IPADDR = 1044, IDC_IPADDR_LABEL = 1047, IDC_NICKNAME = 1195,
                       IDC_NETMASK = 2054, IDC_NETMASK_LABEL = 2056, IDC_GATEWAY = 2055, IDC_GATEWAY_LABEL = 2057,
                       IDC_DESCRIPTION = 1188, IDC_OUTPUT_OFFSET = 1031, IDC_INPUT_OFFSET = 1025, IDC_NAME = 1015,
                       IDC_TYPE = 1032, IDC_STROBE = 1036, IDC_STROBE_LABEL = 1038, IDC_LEVEL = 1021,
                       IDC_LEVEL_LABEL = 1023, IDC_COMPONENTS = 1048, IDC_ADD = 1051, IDC_DELETE = 1054;

  explicit CDlgCompEditor(QWidget* parent = nullptr);
  ~CDlgCompEditor() override;

  // Binds the configuration (not owned) and fills the page; with none the
  // page stays empty and inert.
  void InitData(CSCCommonCfg* config);
  // Commits every field of the edit record.
  void CheckForChangedData() override;

  CStatusDisplay* GetStatusLine() const { return m_pStatus; }
  // The status text of a refusal code of the model's component store.
  static QString RefusalText(int code);

 protected:
  bool IsOnlineUpdate() override;

  // Hooks, called after the model holds the change; empty here. The edit
  // record already holds the new values.
  virtual void DoUpdateNickName(const QString& oldText, const QString& newText);
  virtual void DoUpdateName(const QString& oldText, const QString& newText);
  virtual void DoUpdateIpAddr(const kova_sockaddr& oldAddress, const kova_sockaddr& newAddress);
  virtual void DoUpdateNetmask(const kova_sockaddr& oldAddress, const kova_sockaddr& newAddress);
  virtual void DoUpdateGateway(const kova_sockaddr& oldAddress, const kova_sockaddr& newAddress);
  virtual void DoUpdateLevel(int oldLevelId, int newLevelId, const QString& oldLevelName, const QString& newLevelName);
  virtual void DoUpdateInputOffset(int oldOffset, int newOffset);
  virtual void DoUpdateOutputOffset(int oldOffset, int newOffset);
  virtual void DoUpdateType(int oldType, int newType, const QString& oldTypeText, const QString& newTypeText);
  virtual void DoUpdateStrobe(int oldStrobe, int newStrobe);
  virtual void DoUpdateDescription(const QString& oldText, const QString& newText);
  virtual void DoAddComponent();
  virtual void DoDeleteComponent();

  // The component shown and edited (id 0: a new one not yet stored).
  const p2_com_component_data& GetCurrentComponent() const { return m_Comp; }

  // Hides the fields the bound variant lacks.
  void InitDialogControl();

  // Message handlers.
  bool OnCommand(int id) override;
  platform::LRESULT OnListNotify(vkui::NMLISTVIEW& notify) override;
  void OnCtrlNotify(int id, int code) override;
  void closeEvent(QCloseEvent* e) override;

  void OnKillfocusCompNickname();
  void OnKillfocusCompname();
  void OnKillfocusCompIpAddr();
  void OnKillfocusCompNetmask();
  void OnKillfocusCompGateway();
  void OnKillfocusCompLevelname();
  void OnKillfocusInputOffset();
  void OnKillfocusOutputOffset();
  void OnKillfocusCompType();
  void OnKillfocusCompStrobe();
  void OnKillfocusCompDesc();
  void OnBnClickedButtonAddComp();
  void OnBnClickedButtonDelComp();
  // The window goes: pending edits are committed first.
  void OnDestroy();

 private:
  void OnInitDialog();
  void UpdateValToCtrl();
  bool SetComponentData();
  void ShowError(const QString& text);
  void ClearStatus();
  SC_CONFIGURE_VERSION Version() const;
  int FindRow(uint16_t id) const;
  QString TypeText(int code) const;
  enum class Text { NickName, Name, Description };
  void CommitText(Text which);
  enum class Address { Ip, Netmask, Gateway };
  void CommitAddress(Address which);
  enum class Offset { Input, Output };
  void CommitOffset(Offset which);

  CSCCommonCfg* m_pConfig = nullptr;
  p2_com_component_data m_Comp{};
  bool m_bDestroyed = false;

  CStatusDisplay* m_pStatus = nullptr;
  QLineEdit* m_edIpAddr = nullptr;
  QLineEdit* m_edNickName = nullptr;
  QLineEdit* m_edNetmask = nullptr;
  QLineEdit* m_edGateway = nullptr;
  QPlainTextEdit* m_edDescription = nullptr;
  QLineEdit* m_edOutputOffset = nullptr;
  QLineEdit* m_edInputOffset = nullptr;
  QLineEdit* m_edName = nullptr;
  QComboBox* m_cbType = nullptr;
  QLineEdit* m_edStrobe = nullptr;
  QComboBox* m_cbLevel = nullptr;
  CListCtrlEx* m_lstComponents = nullptr;
};

}  // namespace VkControl
