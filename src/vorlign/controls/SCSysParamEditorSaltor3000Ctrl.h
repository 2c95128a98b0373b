#pragma once
// The system-parameter page of the third controller model (control type
// 116): the editor filled with the model's KRL and sync capabilities and,
// with the network capability, the pair's address, subnet mask and gateway
// ("0.0.0.0" without a device); every reported change of the name, chop
// rate or a sync name made into one system-parameter change item.
#include "corvane/listeditors/DlgSysParamEditorSaltor3000.h"
#include "vorlign/controls/SCEditorHost.h"

namespace VkControl {

class CSCSysParamEditorSaltor3000Ctrl : public CSCEditorHost<CDlgSysParamEditorSaltor3000> {
  Q_OBJECT

 public:
  explicit CSCSysParamEditorSaltor3000Ctrl(QWidget* parent = nullptr);
  ~CSCSysParamEditorSaltor3000Ctrl() override;

 protected:
  void InitEditor(CSCCommonCfg* cfg) override;

  void DoUpdateCfgName(const QString& oldName, const QString& newName) override;
  void DoUpdateChopRate(uint16_t oldValue, uint16_t newValue) override;
  void DoUpdateSync1Name(const QString& oldName, const QString& newName) override;
  void DoUpdateSync2Name(const QString& oldName, const QString& newName) override;
};

}  // namespace VkControl
