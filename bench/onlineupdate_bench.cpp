// Speed of the largest change items: copying and describing a source include
// list item with all 4800 members changed and named, and a controller switch
// of a queue of 100 such items (the queue stored as the pair's stacks, then
// re-added as the pane does when the pair's view comes back).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "vorlign/devices/VkHASystemcontroller.h"
#include "vorlign/onlineupdate/OnlineUpdateQueue.h"
#include "vorlign/onlineupdate/OnlineUpdateSrcIncListItem.h"

namespace {

COnlineUpdateSrcIncListItem FullItem(int32_t id) {
  COnlineUpdateSrcIncListItem item;
  item.SetOperation(ONLINE_UPDATE_UPDATED);
  item.id = id;
  item.oldValues.name = item.newValues.name = "Sources " + std::to_string(id);
  for (size_t s = 0; s < COnlineUpdateSrcIncListItem::kMembers; ++s)
    item.SetMember(s, static_cast<int32_t>(s % 2), static_cast<int32_t>(1 - s % 2), "SRC-" + std::to_string(s + 1));
  return item;
}

void BM_CopyIncludeListItem(benchmark::State& state) {
  const COnlineUpdateSrcIncListItem item = FullItem(1);
  for (auto _ : state) {
    auto copy = item.Duplicate();
    benchmark::DoNotOptimize(copy.get());
  }
}
BENCHMARK(BM_CopyIncludeListItem);

void BM_DescribeIncludeListItem(benchmark::State& state) {
  const COnlineUpdateSrcIncListItem item = FullItem(1);
  for (auto _ : state) {
    std::string text = item.GetDescription();
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_DescribeIncludeListItem);

void BM_ControllerSwitchOf100Items(benchmark::State& state) {
  auto pair = std::make_shared<CVkHASystemcontroller>();
  pair->CreateConfiguration(SC_CONFIGURE_V2);
  pair->GetConfiguration()->SetOnlineUpdating(1);
  COnlineUpdateQueue q;
  q.SetController(pair);
  for (int32_t id = 1; id <= 100; ++id) q.AddUpdateItem(FullItem(id), 1);
  IVkOnlineUpdatePaneOperations::ItemStack redo, undo;
  for (auto _ : state) {
    q.StoreUpdateStacks(redo, undo);
    for (auto it = undo.rbegin(); it != undo.rend(); ++it) q.AddUpdateItem(**it, 1);
    q.RestoreRedoStack(redo);
  }
  state.counters["items"] = 100;
}
BENCHMARK(BM_ControllerSwitchOf100Items)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
