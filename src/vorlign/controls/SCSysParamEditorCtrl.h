#pragma once
// The system-parameter page of a system controller (control types 37 and
// 38): the editor filled with the model's KRL, sync and network
// capabilities, and every reported change of the name, chop rate, KRL delay
// or a sync reference made into one system-parameter change item.
#include "corvane/listeditors/DlgSysParamEditor.h"
#include "vorlign/controls/SCEditorHost.h"

class COnlineUpdateSysParamItem;

namespace VkControl {

// The system-parameter page's hooks over the pair's interface and its
// system-parameter item.
template <class Interface, class Item>
class CSCSysParamEditorHostOf : public CSCEditorHost<CDlgSysParamEditor, true, Interface> {
 public:
  using CSCEditorHost<CDlgSysParamEditor, true, Interface>::CSCEditorHost;

 protected:
  void InitEditor(CSCCommonCfg* cfg) override;

  void DoUpdateCfgName(const QString& oldName, const QString& newName) override;
  void DoUpdateKRLDelay(uint16_t oldValue, uint16_t newValue) override;
  void DoUpdateChopRate(uint16_t oldValue, uint16_t newValue) override;
  void DoUpdateSyncValid1(int oldValue, int newValue) override;
  void DoUpdateSyncValid2(int oldValue, int newValue) override;
  void DoUpdateSync1Name(const QString& oldName, const QString& newName) override;
  void DoUpdateSync2Name(const QString& oldName, const QString& newName) override;
};

class CSCSysParamEditorCtrl : public CSCSysParamEditorHostOf<CSCConfigControl, COnlineUpdateSysParamItem> {
  Q_OBJECT

 public:
  explicit CSCSysParamEditorCtrl(QWidget* parent = nullptr);
  ~CSCSysParamEditorCtrl() override;
};

}  // namespace VkControl
