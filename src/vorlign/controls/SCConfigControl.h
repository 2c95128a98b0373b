#pragma once
// The interfaces of the system-controller configuration editor hosts. With
// a device bound the editor opens the pair's own model; without one, the
// model given here. Editors ignore device notifications and report their
// edits as online-update change items to the main frame: a stand-alone
// pair's to the system-controller pane, a small-scale chassis's pair's to
// the small-scale pane.
#include <memory>

#include "vorlign/controls/SCControl.h"
#include "vorlign/controls/SCinSSSCControl.h"

class CSCCommonCfg;
class COnlineUpdateItem;
class CVkHASystemcontroller;

namespace VkControl {

// Hands a change item made in the model (null: the editor showed none) to
// the online-update pane (the small-scale one when smallScale) through the
// main frame the workspace holds; without a main frame the item is dropped.
// The pane keeps its own copy, and only for the controller of that model.
void HandOnlineUpdateItem(const COnlineUpdateItem& item, bool smallScale, const std::shared_ptr<CSCCommonCfg>& model);

// The model to fill an editor from: with a pair, after its offer to load the
// configuration, the pair's model; else the model given; null for neither.
std::shared_ptr<CSCCommonCfg> OpenPairConfiguration(CVkHASystemcontroller* pair,
                                                    const std::shared_ptr<CSCCommonCfg>& given);

template <class PairControl, bool SmallScale>
class CSCConfigControlOf : public PairControl {
 public:
  // Whether the edits go to the small-scale pane.
  static constexpr bool kSmallScale = SmallScale;

  void RefreshNotify(const P2_STATUS_NOTIFY*) override {}

  void SetCommonCfg(std::shared_ptr<CSCCommonCfg> cfg) { m_pCommonCfg = std::move(cfg); }
  const std::shared_ptr<CSCCommonCfg>& GetCommonCfg() const { return m_pCommonCfg; }
  // The model the editor shows (kept alive while it shows it); null before
  // InitControl or when there was none to show.
  const std::shared_ptr<CSCCommonCfg>& GetShownCfg() const { return m_pShownCfg; }

  // An edit of the model this editor shows.
  void AddOnlineUpdateItem(const COnlineUpdateItem& item) const { HandOnlineUpdateItem(item, SmallScale, m_pShownCfg); }

 protected:
  std::shared_ptr<CSCCommonCfg> OpenConfiguration() {
    return OpenPairConfiguration(PairControl::m_pDevice.get(), m_pCommonCfg);
  }

  std::shared_ptr<CSCCommonCfg> m_pCommonCfg;
  std::shared_ptr<CSCCommonCfg> m_pShownCfg;
};

class CSCConfigControl : public CSCConfigControlOf<CSCControl, false> {
 public:
  CSCConfigControl();
  ~CSCConfigControl() override;
};

class CSCinSSSCConfigControl : public CSCConfigControlOf<CSCinSSSCControl, true> {
 public:
  CSCinSSSCConfigControl();
  ~CSCinSSSCConfigControl() override;
};

}  // namespace VkControl
