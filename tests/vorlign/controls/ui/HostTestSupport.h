#pragma once
// What the control-host tests share: a main frame that records the change
// items handed to it (held by the workspace while the scope lives), and the
// source and destination editor hosts with their hooks callable.
#include <memory>
#include <vector>

#include "vorlign/controls/SCDestinationEditorCtrl.h"
#include "vorlign/controls/SCSourceEditorCtrl.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/onlineupdate/OnlineUpdateItem.h"
#include "vorlign/uiinterfaces/MainFrameOperations.h"

namespace hosttest {

class RecordingHandOff : public HeadlessMainFrameOperations {
 public:
  struct HandedItem {
    std::unique_ptr<COnlineUpdateItem> item;
    int flag = 0;
    bool smallScale = false;
  };
  std::vector<HandedItem> items;

  explicit RecordingHandOff(bool withMainFrame = true) {
    SetMainFrameOperations(this);
    if (withMainFrame) CVkWorkSpace::GetInstance()->SetMainFrame(0x7E57);
  }
  ~RecordingHandOff() override {
    CVkWorkSpace::GetInstance()->SetMainFrame(0);
    SetMainFrameOperations(nullptr);
  }
  RecordingHandOff(const RecordingHandOff&) = delete;
  RecordingHandOff& operator=(const RecordingHandOff&) = delete;

  void AddOnlineUpdateItem(const COnlineUpdateItem& item, int flag, bool smallScale) override {
    items.push_back({item.Duplicate(), flag, smallScale});
  }
};

class SourceHost : public VkControl::CSCSourceEditorCtrl {
 public:
  using CSCSourceEditorCtrl::CSCSourceEditorCtrl;
  using CSCSourceEditorCtrl::DoAddSrc;
  using CSCSourceEditorCtrl::DoUpdateEngName;
  using CSCSourceEditorCtrl::DoUpdateLevInput;
  using CSCSourceEditorCtrl::DoUpdateName;
  using CSCSourceEditorCtrl::DoUpdateNickName;
  using CSCSourceEditorCtrl::DoUpdateOrder;
};

class DestinationHost : public VkControl::CSCDestinationEditorCtrl {
 public:
  using CSCDestinationEditorCtrl::CSCDestinationEditorCtrl;
  using CSCDestinationEditorCtrl::DoAddDest;
  using CSCDestinationEditorCtrl::DoUpdateEngName;
  using CSCDestinationEditorCtrl::DoUpdateLevOutput;
  using CSCDestinationEditorCtrl::DoUpdateName;
  using CSCDestinationEditorCtrl::DoUpdateNickName;
  using CSCDestinationEditorCtrl::DoUpdateOrder;
};

}  // namespace hosttest
