#pragma once
// What the control-host tests share: a main frame that records the change
// items handed to it (held by the workspace while the scope lives), and the
// source and destination editor hosts with their hooks callable, a host
// page on a model as the factory makes it, and the marked attributes of an
// item.
#include <QLineEdit>
#include <QWidget>
#include <QtTest>
#include <array>
#include <memory>
#include <vector>

#include "vorlign/controls/SCDestinationEditorCtrl.h"
#include "vorlign/controls/SCSourceEditorCtrl.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/onlineupdate/OnlineUpdateItem.h"
#include "vorlign/uiinterfaces/MainFrameOperations.h"
#include "QtWait.h"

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

// A host page on a model given to it, as the factory makes it.
template <class Host>
struct HostPage {
  std::shared_ptr<CSCCommonCfg> cfg;
  QWidget view;
  Host* host = nullptr;
  bool active = false;
  explicit HostPage(std::shared_ptr<CSCCommonCfg> model) : cfg(std::move(model)) {
    view.resize(1000, 520);
    host = new Host(&view);
    host->SetDevice(nullptr);
    host->SetCommonCfg(cfg);
    host->InitControl();
    host->setGeometry(0, 0, 1000, 520);
    view.show();
    view.activateWindow();
    active = vktest::WaitForWindowActive(&view);
  }
  ~HostPage() { delete host; }
  QLineEdit* Edit(int id) const { return host->template findControl<QLineEdit>(id); }
  QWidget* Elsewhere(int listId) const { return host->findControl(listId); }
};

template <size_t N>
std::vector<size_t> MarkedOf(const std::array<int32_t, N>& changed) {
  std::vector<size_t> marked;
  for (size_t i = 0; i < changed.size(); ++i)
    if (changed[i]) marked.push_back(i);
  return marked;
}

}  // namespace hosttest
