#pragma once
// The alarm dialogs' tests: folders of their own, real frames whose
// connection answers as the test says, cards whose description and BDX
// alarms the test builds by hand, and pictures saved for a look.

#include <QWidget>
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "TestPictures.h"
#include "TestSupport.h"
#include "vkdialog/ReportRecord.h"
#include "vkdialog/ReportRecordItem.h"
#include "vorlign/alarms/VkBoardBDXAlarm.h"
#include "vorlign/bdx/VkBDXPane.h"
#include "vorlign/communication/VkProtocol.h"
#include "vorlign/communication/VkProtocolWen.h"
#include "vorlign/devices/VkFrame.h"
#include "vorlign/devices/VkSlot.h"
#include "vorlign/registry/VkDBHarnwell.h"

namespace alarmdialogtest {

// Every folder of the process in a temporary one, before the workspace and
// the log are first used.
inline QString IsolateFolders() { return QString::fromStdString(vktest::ProcessHome().Root().string()); }

// A frame's connection: only whether it is up.
class LinkProtocol : public VkProtocol::CVkProtocol {
 public:
  explicit LinkProtocol(bool up) : up_(up) {}
  int32_t DevIoctrl(uint32_t code, void* argument) override {
    if (code == VkProtocol::WEN_IOCTRL_IS_CONNECTED) *static_cast<int32_t*>(argument) = up_ ? 1 : 0;
    return 0;
  }
  int32_t ReceiveBuff(void*) override { return 0; }

 private:
  bool up_;
};

// A card whose description and BDX alarms the test gives (null description:
// it cannot be had).
class Card : public CVkSlot {
 public:
  std::shared_ptr<VkBDXData::CVkBDXPane> GetBDXPane() override {
    ++paneCalls;
    return pane;
  }
  VkAlarm::CVkBoardBDXAlarm* GetBaordBDXAlarm() override { return bdxAlarm; }

  std::shared_ptr<VkBDXData::CVkBDXPane> pane;
  VkAlarm::CVkBoardBDXAlarm* bdxAlarm = nullptr;
  std::atomic<int> paneCalls{0};
};

struct CardSetup {
  int32_t number;
  std::string model;
  bool online = true;
};

// A frame with its cards in order, as discovery builds it, put into the
// registry. An empty last card makes the slots ready.
inline std::shared_ptr<CVkFrame> AddFrame(const std::string& guid, const std::string& ip,
                                          const std::vector<CardSetup>& cards, int32_t controllerSlot,
                                          bool connected = true) {
  auto frame = std::make_shared<CVkFrame>();
  frame->SetGUID(guid);
  frame->SetIPAddress(ip);
  frame->SetTotalSlots(static_cast<int32_t>(cards.size()));
  frame->SetIncludedSlots(controllerSlot);
  for (const CardSetup& setup : cards) {
    auto card = std::make_shared<Card>();
    card->SetSlotNumber(setup.number);
    card->SetModel(setup.model);
    card->SetActive(setup.online);
    frame->AddChildDevice(card);
  }
  frame->CheckLastSlotEmpty();
  frame->SetProtocol(std::make_shared<LinkProtocol>(connected));
  frame->SetActive(true);
  CVkDBHarnwell::GetInstance()->AppendDevice(frame);
  return frame;
}

// The shown text of a report cell; empty when there is no such row or cell.
inline QString Cell(vkreport::ReportRecord* row, int column) {
  vkreport::ReportRecordItem* item = row ? row->GetItem(column) : nullptr;
  return item ? item->GetCaption(nullptr) : QString();
}

inline std::shared_ptr<Card> CardOf(const std::shared_ptr<CVkFrame>& frame, int32_t number) {
  return std::dynamic_pointer_cast<Card>(frame->GetSlot(number));
}

}  // namespace alarmdialogtest
