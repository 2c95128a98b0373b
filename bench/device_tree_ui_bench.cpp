// The device tree with 1,000 devices in ten groups, in one- and two-level
// mode: a rebuild from the registry, a sort of every group and a paint of the
// expanded tree, together.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>
#include <memory>

#include "../tests/vorlign/uiinterfaces/FakeUIInterface.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/VkDevice.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "vorlign/shell/VkDeviceViewPane.h"
#include "vorlign/uiinterfaces/VkDeviceUIInterfaceManager.h"
#include "WindowBenchMain.h"

namespace {

// A device whose properties all follow from its number n, so every run builds the same set. Every
// third device, starting with n = 0, is inactive, which gives the groups a mix of both states.
class BenchDevice : public CVkDevice {
 public:
  BenchDevice(int n, int32_t type) {
    SetGUID("{D" + std::to_string(n) + "}");
    SetDeviceType(type);
    SetAlias("Device " + std::to_string(n));
    // The last two parts keep the address distinct and the final one within 1 to 250: n = 999
    // gives 10.0.3.250.
    SetIPAddress("10.0." + std::to_string(n / 250) + "." + std::to_string(n % 250 + 1));
    SetActive(n % 3 != 0);
  }
};

// One group per type code: key 0x10000 + type, names in the group's order.
class BenchUI : public vktest::FakeUIInterface {
 public:
  explicit BenchUI(int type) : type_(type) {}
  // All devices of one type share this key and so fall under one group. IsDeviceBelongToItem must
  // test for the same value.
  uint32_t GetParentItemKey(const CVkDevicePtr&, int, bool) override { return 0x10000u + type_; }
  std::string GetParentItemName() override { return "Group " + std::to_string(type_); }
  int GetParentItemImage() override { return 0; }
  std::string GetDeviceTypeInfo(const CVkDevicePtr& d) override {
    return d->IsActive() ? "Online " + std::to_string(type_) : "Offline " + std::to_string(type_);
  }
  bool IsInsertable(const CVkDevicePtr&, int) override { return true; }
  bool NeedInsertChildItems() override { return false; }
  bool NeedBoldItem() override { return false; }
  CVkDevicePtr GetViewDevice(const CVkDevicePtr& d) override { return d; }
  bool IsDeviceBelongToItem(uint32_t key) override { return key == 0x10000u + type_; }
  int CompareTreeDevItem(const CVkDevicePtr& a, const CVkDevicePtr& b, int, int, int order) override {
    const int c = a->GetAlias().compare(b->GetAlias());
    // Reduces the comparison to -1, 0 or 1, which order 1 then reverses. Aliases compare as text,
    // so "Device 10" comes before "Device 2".
    const int s = c < 0 ? -1 : (c > 0 ? 1 : 0);
    return order == 1 ? -s : s;
  }
  uint32_t GetDeviceItemKey() override { return 7; }
  std::string GetDeviceShowName(const CVkDevicePtr& d) override { return d->GetAlias(); }
  int GetItemImage(const CVkDevicePtr&) override { return 6; }
  int GetItemSelectedImage(const CVkDevicePtr&) override { return 7; }
  int CompareItemByName(const CVkDevicePtr&, const CVkDevicePtr&) override { return 255; }

 private:
  int type_;
};

// range(0): tree level; range(1): 7 all three steps, 1 rebuild, 2 sort, 4 paint.
void RunTree(benchmark::State& state) {
  CVkWorkSpace::GetInstance()->SetTreeLevel(static_cast<int>(state.range(0)));
  CVkWorkSpace::GetInstance()->SetSortTreeType(1);
  // The steps are bits that can be combined: 7 is 1 + 2 + 4 and runs all three in the order
  // rebuild, sort, paint.
  const int64_t steps = state.range(1);
  CVkDBHarnwell* registry = CVkDBHarnwell::GetInstance();
  // The registry is shared by all runs, so it is emptied before the thousand devices are added
  // again.
  registry->Release();
  // Types run from 1 to 10 with a hundred devices each, matching the rows that main registers. A
  // type outside that range would have no row there.
  for (int n = 0; n < 1000; ++n) registry->AppendDevice(std::make_shared<BenchDevice>(n, 1 + n % 10));
  CVkDeviceViewPane pane;
  pane.resize(300, 20000);
  QPixmap canvas(300, 20000);
  // Fills and expands the tree before timing starts, so that the sort and paint steps have rows to
  // work on when they run without the rebuild.
  pane.ReloadDeviceTree();
  pane.GetTree()->expandAll();
  for (auto _ : state) {
    if (steps & 1) pane.ReloadDeviceTree();
    if (steps & 2) pane.SortAllTreeItem();
    if (steps & 4) {
      // Expanded again inside the timed step, because a rebuild earlier in the same iteration may
      // have replaced the items.
      pane.GetTree()->expandAll();
      pane.GetTree()->render(&canvas);
    }
  }
  registry->Release();
}

}  // namespace

// Two levels times four step masks give eight runs, each fixed at five iterations.
BENCHMARK(RunTree)
    ->ArgsProduct({{0, 1}, {7, 1, 2, 4}})
    ->ArgNames({"level", "steps"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

int main(int argc, char** argv) {
  std::vector<CVkDeviceUIInterfaceManager::UIInterfaceRow> rows;
  // The factory captures type by value, since it is called after this loop variable has gone.
  for (int type = 1; type <= 10; ++type)
    rows.push_back({static_cast<uint16_t>(type), [type] { return std::make_unique<BenchUI>(type); }});
  CVkDeviceUIInterfaceManager manager(rows);
  CVkDeviceUIInterfaceManager::Install(&manager);
  const int result = vkbench::RunWindowBenchmarks(argc, argv);
  // The manager lives on this stack frame, so it is uninstalled before it is destroyed at the
  // return.
  CVkDeviceUIInterfaceManager::Install(nullptr);
  return result;
}
