/*
 * Routes an editor's change item to the main frame's online-update pane, and picks the model an
 * editor is filled from.
 */
#include "vorlign/controls/SCConfigControl.h"

#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/VkHASystemcontroller.h"
#include "vorlign/onlineupdate/OnlineUpdateItem.h"
#include "vorlign/uiinterfaces/MainFrameOperations.h"

namespace VkControl {

void HandOnlineUpdateItem(const COnlineUpdateItem& item, bool smallScale, const std::shared_ptr<CSCCommonCfg>& model) {
  if (CVkWorkSpace::GetInstance()->GetMainFrame() == 0) return;
  // The item arrives const, so the model is stamped on a duplicate, which is freed on return.
  std::unique_ptr<COnlineUpdateItem> marked = item.Duplicate();
  marked->SetMadeIn(model);
  MainFrameOperations().AddOnlineUpdateItem(*marked, 1, smallScale);
}

std::shared_ptr<CSCCommonCfg> OpenPairConfiguration(CVkHASystemcontroller* pair,
                                                    const std::shared_ptr<CSCCommonCfg>& given) {
  // With a pair bound, the given model is ignored even if the pair's own is null; InitControl then
  // leaves the editor unfilled.
  if (pair) {
    pair->PromptLoadConfiguration();
    return pair->GetConfiguration();
  }
  return given;
}

CSCConfigControl::CSCConfigControl() = default;
CSCConfigControl::~CSCConfigControl() = default;

CSCinSSSCConfigControl::CSCinSSSCConfigControl() = default;
CSCinSSSCConfigControl::~CSCinSSSCConfigControl() = default;

}  // namespace VkControl
