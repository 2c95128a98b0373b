#pragma once
// The interface of the system-controller configuration editor hosts. With a
// device bound the editor opens the pair's own model; without one, the
// model given here. Editors ignore device notifications and report their
// edits as online-update change items to the main frame.
#include <memory>

#include "vorlign/controls/SCControl.h"

class CSCCommonCfg;
class COnlineUpdateItem;

namespace VkControl {

class CSCConfigControl : public CSCControl {
 public:
  CSCConfigControl();
  ~CSCConfigControl() override;

  void RefreshNotify(const P2_STATUS_NOTIFY* notify) override;

  void SetCommonCfg(std::shared_ptr<CSCCommonCfg> cfg) { m_pCommonCfg = std::move(cfg); }
  const std::shared_ptr<CSCCommonCfg>& GetCommonCfg() const { return m_pCommonCfg; }
  // The model the editor shows (kept alive while it shows it); null before
  // InitControl or when there was none to show.
  const std::shared_ptr<CSCCommonCfg>& GetShownCfg() const { return m_pShownCfg; }

  // Hands a change item to the online-update pane through the main frame
  // the workspace holds; without a main frame the item is dropped. The pane
  // keeps its own copy.
  static void AddOnlineUpdateItem(const COnlineUpdateItem& item);

 protected:
  // The model to fill the editor from: with a device, after its offer to
  // load the configuration, the device's model; else the model set by
  // SetCommonCfg; null for neither.
  std::shared_ptr<CSCCommonCfg> OpenConfiguration();

  std::shared_ptr<CSCCommonCfg> m_pCommonCfg;
  std::shared_ptr<CSCCommonCfg> m_pShownCfg;
};

}  // namespace VkControl
