#pragma once
// The base of every editor of a system controller's router database. It
// holds the table of what may change while the configuration is updated
// online, and locks an editor's controls when its entity may not change.
// The program recognises editors with dynamic_cast to this class.
#include <cstdint>

#include "vkdialog/DialogEx.h"

class QLineEdit;

namespace VkControl {

// Change requests of IsCanUpdate: one entity bit or-ed with the kind.
inline constexpr uint32_t SCCFG_ADD = 0x1;
inline constexpr uint32_t SCCFG_DELETE = 0x2;
inline constexpr uint32_t SCCFG_MODIFY = 0x4;
inline constexpr uint32_t SCCFG_LEVEL = 0x1000;
inline constexpr uint32_t SCCFG_COMPONENT = 0x2000;
inline constexpr uint32_t SCCFG_CATEGORY = 0x4000;
inline constexpr uint32_t SCCFG_SOURCE = 0x8000;
inline constexpr uint32_t SCCFG_DESTINATION = 0x10000;
inline constexpr uint32_t SCCFG_BLOCK = 0x20000;
inline constexpr uint32_t SCCFG_SALVO_GROUP = 0x40000;
inline constexpr uint32_t SCCFG_LEVEL_INCLUDE = 0x80000;
inline constexpr uint32_t SCCFG_DATA_KEY = 0x100000;
inline constexpr uint32_t SCCFG_SALVO_KEY = 0x200000;
inline constexpr uint32_t SCCFG_SALVO_INCLUDE = 0x400000;
inline constexpr uint32_t SCCFG_SOURCE_INCLUDE = 0x800000;
inline constexpr uint32_t SCCFG_DEST_INCLUDE = 0x1000000;
inline constexpr uint32_t SCCFG_PANEL = 0x2000000;
inline constexpr uint32_t SCCFG_SYSTEM_PARAMS = 0x4000000;
inline constexpr uint32_t SCCFG_REENTRY = 0x8000000;
inline constexpr uint32_t SCCFG_TIELINE = 0x10000000;

class CSCCfgDlg : public CDialogEx {
  Q_OBJECT

 public:
  explicit CSCCfgDlg(unsigned templateId, QWidget* parent = nullptr);
  ~CSCCfgDlg() override;

  // Called when the device view is about to close; nothing by default.
  virtual void CheckForChangedData();
  // Whether the configuration shown is being changed online; FALSE by default.
  virtual bool IsOnlineUpdate();

  // Whether a change of that kind may be made now.
  bool IsCanUpdate(uint32_t request);

  // Edits become read-only or editable (but those kept read-only), a plain
  // MyCug grid and every other non-static control is disabled or enabled;
  // labels stay as they are.
  void EnableAllSubCtrls(bool enable);
  // Makes the edit read-only for good: enabling the controls leaves it so.
  static void KeepReadOnly(QLineEdit* edit);

 private:
  using Rule = bool (CSCCfgDlg::*)(uint32_t kind);
  struct Permission {
    uint32_t entity;
    Rule rule;
  };
  static const Permission kPermissions[17];

  bool IsCanOnlineUpdateSysParam(uint32_t kind);
  bool IsCanOnlineUpdateLevel(uint32_t kind);
  bool IsCanOnlineUpdateComponent(uint32_t kind);
  bool IsCanOnlineUpdateCategary(uint32_t kind);
  bool IsCanOnlineUpdateSource(uint32_t kind);
  bool IsCanOnlineUpdateDestination(uint32_t kind);
  bool IsCanOnlineUpdateBlock(uint32_t kind);
  bool IsCanOnlineUpdateSalvoGrp(uint32_t kind);
  bool IsCanOnlineUpdateLevInclude(uint32_t kind);
  bool IsCanOnlineUpdateDataKey(uint32_t kind);
  bool IsCanOnlineUpdateSalvoKey(uint32_t kind);
  bool IsCanOnlineUpdateSalvoInclude(uint32_t kind);
  bool IsCanOnlineUpdateSrcInclude(uint32_t kind);
  bool IsCanOnlineUpdateDesInclude(uint32_t kind);
  bool IsCanOnlineUpdatePanel(uint32_t kind);
  bool IsCanOnlineUpdateReentry(uint32_t kind);
  bool IsCanOnlineUpdateTieline(uint32_t kind);
};

}  // namespace VkControl
