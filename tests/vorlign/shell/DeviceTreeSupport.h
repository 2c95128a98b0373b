/*
 * Lets a test steer how the device tree groups, names, sorts and draws devices without real device
 * classes. Constructing an Interfaces object installs a manager whose factories build a TreeUI for
 * types 7 and 9; each TreeUI answers from its own TreeAnswers, which the test reaches through the
 * ui map and may change between calls. Names and sort order also depend on the workspace's tree
 * sort type, which is shared by the whole process. The Interfaces object has to outlive the code
 * that asks the manager for answers, since its destructor uninstalls it.
 */
#pragma once
// The device tree's tests: devices with a name, address, BDX type and a
// description pane, and a UI interface per device type whose tree answers
// come from a table the test sets.
#include <map>
#include <memory>
#include <string>

#include "../uiinterfaces/FakeUIInterface.h"
#include "platform/Net.h"
#include "vorlign/bdx/VkBDXPane.h"
#include "vorlign/shell/VkDeviceTreeRules.h"

namespace treetest {

class Device : public vktest::FakeDevice {
 public:
  // The name serves twice: in braces as the base class's first argument and bare as the alias, so
  // "A" gives "{A}" and "A".
  Device(const std::string& name, const std::string& ip, int32_t type, bool active = true)
      : FakeDevice("{" + name + "}", type) {
    SetAlias(name);
    SetIPAddress(ip);
    SetActive(active);
  }
  std::string GetBDXType() const override { return bdxType; }
  std::shared_ptr<VkBDXData::CVkBDXPane> GetBDXPane() override { return pane; }
  std::string GetHelpFilePath() override { return help; }
  bool IsVirtualController() override { return virtualController; }
  bool virtualController = false;
  std::string bdxType = "TYPE_1.0";
  std::string help;
  std::shared_ptr<VkBDXData::CVkBDXPane> pane = std::make_shared<VkBDXData::CVkBDXPane>("TYPE_1.0");
};

inline std::shared_ptr<Device> Make(const std::string& name, const std::string& ip, int32_t type, bool active = true) {
  return std::make_shared<Device>(name, ip, type, active);
}

// Answers of one device type's UI interface for the tree.
struct TreeAnswers {
  uint32_t groupKey = 0x10000;
  std::string groupName = "Frames";
  int groupImage = 0;
  int image = 6;
  int alarmedImage = 7;
  std::string typeInfo = "Frame Controllers";  // second-level group of root devices
  bool insertable = true;
  bool childItems = false;
  bool batchSupported = true;
  bool sameModel = true;
  // 0 means no override, so it cannot force an "equal" answer; other values are returned as they
  // are.
  int compareOverride = 0;     // 255: no position for any device
  bool nameFallback = true;    // CompareItemBy* answer 255 (the pane's own text comparison)
  uint32_t alsoBelongsTo = 0;  // a second group key (cards inside frames)
};

// The sort key's show name: 0 IP, 1 name, 2 name(IP), 3 IP(name).
inline std::string ShowName(const CVkDevicePtr& d) {
  // Read from the workspace at each call, so changing the sort type changes the names given
  // afterwards.
  switch (CVkWorkSpace::GetInstance()->GetTreeSortType()) {
    case 0:
      return d->GetIPAddress();
    case 2:
      return d->GetAlias() + "(" + d->GetIPAddress() + ")";
    case 3:
      return d->GetIPAddress() + "(" + d->GetAlias() + ")";
    default:
      return d->GetAlias();
  }
}

class TreeUI : public vktest::FakeUIInterface {
 public:
  TreeAnswers a;

  uint32_t GetParentItemKey(const CVkDevicePtr&, int, bool) override { return a.groupKey; }
  std::string GetParentItemName() override { return a.groupName; }
  int GetParentItemImage() override { return a.groupImage; }
  // A child device is grouped under its parent's show name; the table's text serves devices
  // without a parent.
  std::string GetDeviceTypeInfo(const CVkDevicePtr& d) override {
    CVkDevicePtr parent = d->GetParent();
    return parent ? ShowName(parent) : a.typeInfo;
  }
  bool IsInsertable(const CVkDevicePtr& d, int level) override {
    // The base call's result is dropped; the answer comes from the table alone.
    FakeUIInterface::IsInsertable(d, level);
    return a.insertable;
  }
  bool IsDeviceBelongToItem(uint32_t key) override { return key == a.groupKey || key == a.alsoBelongsTo; }
  // Negative puts the existing device before the added one, and sort order 1 flips the sign. The
  // override returns before the flip, so 255 never becomes -255.
  int CompareTreeDevItem(const CVkDevicePtr& existing, const CVkDevicePtr& added, int, int sortType,
                         int sortOrder) override {
    if (a.compareOverride) return a.compareOverride;
    int c = 0;
    if (sortType == 0) {
      c = platform::net::HostOrderAddress(existing->GetIPAddress()) <
                  platform::net::HostOrderAddress(added->GetIPAddress())
              ? -1
              : (existing->GetIPAddress() == added->GetIPAddress() ? 0 : 1);
    } else {
      // sortType only picks this branch; the compared text follows the workspace's sort type, so a
      // test should keep the two in step.
      c = ShowName(existing).compare(ShowName(added));
      // compare() promises only a sign, so the value is cut to -1, 0 or 1 and cannot be mistaken
      // for 255.
      c = c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    return sortOrder == 1 ? -c : c;
  }
  uint32_t GetDeviceItemKey() override { return 7; }
  std::string GetDeviceShowName(const CVkDevicePtr& d) override { return ShowName(d); }
  bool NeedInsertChildItems() override { return a.childItems; }
  bool NeedBoldItem() override { return false; }
  int GetItemImage(const CVkDevicePtr&) override { return a.image; }
  int GetItemSelectedImage(const CVkDevicePtr&) override { return a.alarmedImage; }
  int CompareItemByIP(const CVkDevicePtr& d, const CVkDevicePtr& o) override {
    return a.nameFallback ? 255 : FakeUIInterface::CompareItemByIP(d, o);
  }
  int CompareItemByName(const CVkDevicePtr& d, const CVkDevicePtr& o) override {
    return a.nameFallback ? 255 : FakeUIInterface::CompareItemByName(d, o);
  }
  int CompareItemByNameAndIP(const CVkDevicePtr& d, const CVkDevicePtr& o) override {
    return a.nameFallback ? 255 : FakeUIInterface::CompareItemByNameAndIP(d, o);
  }
  bool IsBatchConfigSupported() override { return a.batchSupported; }
  // With sameModel off, a device still matches itself, by pointer.
  bool IsSameBatchConfigModel(const CVkDevicePtr& d, const CVkDevicePtr& o) override { return a.sameModel || d == o; }
};

// A manager with a TreeUI for each of the types 7 (group "Frames", key
// 0x10000) and 9 (group "Routers", key 0x10200), installed for a scope.
struct Interfaces {
  // Non-owning pointers, filled in when a factory runs; looking up a type with [] before that
  // yields null.
  std::map<int, TreeUI*> ui;
  std::unique_ptr<CVkDeviceUIInterfaceManager> manager;

  Interfaces() {
    std::vector<CVkDeviceUIInterfaceManager::UIInterfaceRow> rows;
    for (int type : {7, 9}) {
      rows.push_back({static_cast<uint16_t>(type), [this, type] {
                        auto object = std::make_unique<TreeUI>();
                        if (type == 9) {
                          object->a.groupKey = 0x10200;
                          object->a.groupName = "Routers";
                          object->a.groupImage = 1;
                          object->a.image = 12;
                          object->a.typeInfo = "Brisal Matrices";
                          // Type 9 thus answers to both group keys, 0x10200 and 0x10000.
                          object->a.alsoBelongsTo = 0x10000;
                        }
                        // The raw pointer is taken before the move below gives up ownership.
                        ui[type] = object.get();
                        return std::unique_ptr<CVkDeviceUIInterface>(std::move(object));
                      }});
    }
    manager = std::make_unique<CVkDeviceUIInterfaceManager>(rows);
    CVkDeviceUIInterfaceManager::Install(manager.get());
  }
  // The body runs before the members are destroyed, so the manager is uninstalled while it still
  // exists.
  ~Interfaces() { CVkDeviceUIInterfaceManager::Install(nullptr); }
};

}  // namespace treetest
