/*
 * Builds BDX parameter contents and control definitions in code, with no description file to read,
 * and hosts the controls made from them. A test makes a content, passes its raw pointer to Define
 * and gives the resulting definition to a HostView. The view hands creation and refresh to
 * CVkWenPControlFactroy together with its inherited containers, so both work on the same set of
 * controls. What a control sends through SetPara ends in a list the test can read, not at a
 * device.
 */
#pragma once
// What the Wen control tests share: model objects built in code and a host
// view that records what its controls send and answers a device text.
#include <QCoreApplication>
#include <QDir>
#include <QRect>
#include <QWidget>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../../../support/TestSupport.h"
#ifdef VK_TEST_OUTPUT_DIR
#include "TestPictures.h"
#endif
#include "vorlign/bdx/VkBDXControlContent.h"
#include "vorlign/bdx/VkBDXSwitcheContent.h"
#include "vorlign/bdx/VkBDXTab.h"
#include "vorlign/bdx/VkButtonDefine.h"
#include "vorlign/bdx/VkControlDefine.h"
#include "vorlign/bdx/VkMultiParaDefine.h"
#include "vorlign/bdx/VkPictureDefine.h"
#include "vorlign/bdx/ui/VkControlView.h"
#include "vorlign/bdx/ui/VkWenPControlFactroy.h"
#include "vorlign/core/LogFile.h"

namespace wentest {

// The numeric parameter of the examples: raw 0..200 step 1 shown as 0..100
// step 0.5.
inline std::unique_ptr<VkBDXData::CVkBDXControlContent> Level(const std::string& code = "level",
                                                              const std::string& value = "128") {
  auto c = std::make_unique<VkBDXData::CVkBDXControlContent>();
  c->SetParameter(code);
  c->SetWenName(code);
  c->SetLabel("Level");
  c->SetValueMin("0");
  c->SetValueMax("200");
  c->SetValueStep("1");
  // Twice as many raw units as shown ones: the raw value 128 in 0..200 stands for 64 in 0..100.
  c->SetDisplayMin("0");
  c->SetDisplayMax("100");
  c->SetDisplayStep("0.5");
  c->SetRefValue("0");
  c->SetRefDisplay("0");
  c->SetText2("dB");
  // Fixed, whatever value the caller passes, so Level("level", "50") starts away from its default.
  c->SetDefault("128");
  c->SetValue(value);
  return c;
}

// A plain numeric parameter with whole shown values.
inline std::unique_ptr<VkBDXData::CVkBDXControlContent> Whole(const std::string& code, const std::string& lo,
                                                              const std::string& hi, const std::string& value) {
  auto c = std::make_unique<VkBDXData::CVkBDXControlContent>();
  c->SetParameter(code);
  c->SetWenName(code);
  c->SetLabel(code);
  c->SetValueMin(lo);
  c->SetValueMax(hi);
  c->SetValueStep("1");
  // The same limits and step as the raw side, so a raw 7 is also shown as 7. No default, reference
  // point or unit is set here.
  c->SetDisplayMin(lo);
  c->SetDisplayMax(hi);
  c->SetDisplayStep("1");
  c->SetValue(value);
  return c;
}

// Each item pairs the raw value with its display text, added in the caller's order. Neither def
// nor value is checked against the items here.
inline std::unique_ptr<VkBDXData::CVkBDXSwitcheContent> Switch(
    const std::string& code, const std::vector<std::pair<std::string, std::string>>& items, const std::string& def,
    const std::string& value) {
  auto c = std::make_unique<VkBDXData::CVkBDXSwitcheContent>();
  c->SetParameter(code);
  c->SetWenName(code);
  c->SetLabel(code);
  for (const auto& [v, d] : items) c->AddSwitchItem(v, d);
  c->SetDefault(def);
  c->SetValue(value);
  return c;
}

// Uses the base content class, so there are no limits, steps or items, only a default and a
// current value.
inline std::unique_ptr<VkBDXData::CVkBDXContent> Text(const std::string& code, const std::string& def,
                                                      const std::string& value) {
  auto c = std::make_unique<VkBDXData::CVkBDXContent>();
  c->SetParameter(code);
  c->SetWenName(code);
  c->SetLabel(code);
  c->SetDefault(def);
  c->SetValue(value);
  return c;
}

// One counter for every kind of definition, so ids never repeat.
inline std::string NextId() {
  // An inline function's static is shared by every source file of the program, and it is never
  // reset between tests. The first id is "ctl1".
  static int next = 0;
  return "ctl" + std::to_string(++next);
}

// D lets a test build a derived definition and set its extra fields afterwards. Define takes no
// ownership of content: the caller's unique_ptr keeps it.
template <class D = VkBDXData::CVkControlDefine>
std::unique_ptr<D> Define(uint32_t type, VkBDXData::CVkBDXContent* content, int w, int h,
                          const std::string& label = std::string(), const std::string& id = std::string()) {
  auto d = std::make_unique<D>();
  // A given id is used as it stands and leaves the counter alone, so keeping it distinct from the
  // "ctl" ids is up to the caller.
  d->SetControlID(id.empty() ? NextId() : id);
  d->SetType(type);
  d->SetContent(content);
  d->SetWidth(w);
  d->SetHeight(h);
  d->SetLabel(label);
  return d;
}

// Records SetPara, answers a device text and places rows and tabs through
// the Wen factory, as the Wen menu view will.
class HostView : public CVkControlView {
 public:
  // Code and value of each SetPara call in order, repeats included.
  std::vector<std::pair<std::string, std::string>> sent;
  std::string device = "Card:Alias/10.0.0.9";
  int notifications = 0;

  void SetPara(const std::string& code, const std::string& value) override { sent.emplace_back(code, value); }
  std::string GetDeviceText() override { return device; }
  QPoint CreateControl(VkBDXData::CVkControlDefine* d, QWidget*, int x, int y, bool enabled) override {
    // The view itself is passed as host; the parent argument is ignored.
    return CVkWenPControlFactroy::CreateControl(d, this, namedControls_, controls_, x, y, enabled, {});
  }
  QPoint RefreshControl(VkBDXData::CVkControlDefine* d, QWidget*, int x, int y, bool enabled, bool show,
                        const std::string& filter) override {
    return CVkWenPControlFactroy::RefreshControl(d, this, namedControls_, controls_, x, y, enabled, show, filter);
  }
  QPoint CreateTab(VkBDXData::CVkBDXTab* tab, QWidget*, int x, int y, bool enabled) override {
    return PlaceTab(tab, x, y, enabled, true, {});
  }
  QPoint RefreshTab(VkBDXData::CVkBDXTab* tab, QWidget*, int x, int y, bool enabled, bool show,
                    const std::string& filter) override {
    return PlaceTab(tab, x, y, enabled, show, filter);
  }
  platform::LRESULT HandleMessage(platform::Message& m) override {
    // Only this message is counted; any other is swallowed, and the answer is 0 either way.
    if (m.msg == 0x2F6E) ++notifications;
    return 0;
  }

 private:
  QPoint PlaceTab(VkBDXData::CVkBDXTab* tab, int x, int y, bool enabled, bool show, const std::string& filter) {
    // Stored before the branch, so a hidden tab's position is updated too.
    tab->SetPosition(x, y);
    const QRect rect(x, y, tab->GetWidth(), tab->GetHeight());
    // A tab not yet in tabCtrls_ is created only when it is to be shown. A first refresh with show
    // false therefore goes to RefreshZone, and creation waits for a later call with show true. The
    // creating call does not use the filter.
    if (tabCtrls_.count(tab->GetId()) == 0 && show)
      CVkWenPControlFactroy::CreateTab(this, rect, CVkWenPControlFactroy::UIFont(), enabled, tab, tabCtrls_);
    else
      CVkWenPControlFactroy::RefreshZone(this, rect, CVkWenPControlFactroy::UIFont(), enabled, show, tab, tabCtrls_,
                                         filter);
    // The far corner is returned even for a hidden tab: 300 by 200 at (10, 20) gives (310, 220).
    return {x + tab->GetWidth(), y + tab->GetHeight()};
  }
};

// The log's text so far.
inline std::string LogText() { return vktest::ReadAll(CLogFile::GetInstance()->CurrentFile()); }

#ifdef VK_TEST_OUTPUT_DIR
using vktest::SavePng;
#endif

}  // namespace wentest
