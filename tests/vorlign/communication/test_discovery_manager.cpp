// The discovery manager with recording stand-ins for the discovery kinds:
// creation order, which enabled types start, stop and reset, and look-ups.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <mutex>
#include <string>
#include <vector>

#include "LogText.h"
#include "TestSupport.h"
#include "vorlign/communication/VkDiscoveryManager.h"
#include "vorlign/communication/VkDiscoveryP2Ethernet.h"
#include "vorlign/communication/VkSubnetManager.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/devices/VkDevice.h"

namespace {

using VkDiscovery::CVkDiscovery;
using VkDiscovery::CVkDiscoveryManager;

struct CallLog {
  std::mutex m;
  std::vector<std::string> calls;
  void Add(std::string s) {
    std::lock_guard<std::mutex> g(m);
    calls.push_back(std::move(s));
  }
};

class RecordingDiscovery : public CVkDiscovery {
 public:
  RecordingDiscovery(int type, CallLog& log) : type_(type), log_(log) { log_.Add("create " + Name()); }
  ~RecordingDiscovery() override { log_.Add("delete " + Name()); }
  HRESULT StartDiscovery() override {
    log_.Add("start " + Name());
    return S_OK;
  }
  // Notes how many "_stopDiscovery type=N" lines the log holds at the moment of the call, as in
  // "stop 3 after 1". That number lets a test tell a line written before the stop from one written
  // after it.
  HRESULT StopDiscoveryThread() override {
    // The manager's first log line is written before the stop.
    const std::string text = LogText();
    size_t count = 0;
    // This matches plain text, so "type=1" would also count a "type=10" line. With the
    // single-digit types 0 to 4 no two can be confused.
    for (size_t at = text.find(Line()); at != std::string::npos; at = text.find(Line(), at + 1)) ++count;
    log_.Add("stop " + Name() + " after " + std::to_string(count));
    return S_OK;
  }
  HRESULT ResetDiscovery(const std::shared_ptr<CVkDevice>& device) override {
    log_.Add("reset " + Name() + (device ? " device" : " null"));
    return S_OK;
  }
  std::string Line() const { return "_stopDiscovery type=" + std::to_string(type_); }

  // Every log file of this run, oldest first.
  static std::string LogText() { return vktest::LogText(); }

 private:
  std::string Name() const { return std::to_string(type_); }
  int type_;
  CallLog& log_;
};

class DiscoveryManagerTest : public ::testing::Test {
 protected:
  CVkDiscoveryManager::FactoryMap Factories() {
    CVkDiscoveryManager::FactoryMap f;
    for (int type = 0; type <= 4; ++type)
      f[type] = [this, type] { return std::make_unique<RecordingDiscovery>(type, log); };
    return f;
  }
  std::vector<std::string> Calls() {
    std::lock_guard<std::mutex> g(log.m);
    return log.calls;
  }
  void ClearCalls() {
    std::lock_guard<std::mutex> g(log.m);
    log.calls.clear();
  }

  // The tests create their managers as locals, which are gone before these members are destroyed,
  // so the last "delete" entries still find a live log.
  CallLog log;
  NetworkCfg::CVkSubnetManager subnets;
};

TEST_F(DiscoveryManagerTest, BuildsTheObjectsInTypeOrderAndDeletesThemAll) {
  {
    // The inner scope ends the manager's life before the delete entries are read.
    CVkDiscoveryManager manager(Factories(), &subnets);
    // Type 2 is expected after 4: this is the manager's own creation order, not a sorted list.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"create 0", "create 1", "create 3", "create 4", "create 2"}));
    ClearCalls();
  }
  std::vector<std::string> calls = Calls();
  // Sorting leaves the order of deletion open; what counts is that each object is deleted exactly
  // once.
  std::sort(calls.begin(), calls.end());
  EXPECT_EQ(calls, (std::vector<std::string>{"delete 0", "delete 1", "delete 2", "delete 3", "delete 4"}));
}

TEST_F(DiscoveryManagerTest, StartAllSkipsMulticastWhileItIsOff) {
  CVkDiscoveryManager manager(Factories(), &subnets);
  // Enabled out of order and with 3 twice. The set folds the repeat, and the starts below come in
  // ascending order regardless.
  for (int type : {1, 3, 4, 2, 3}) manager.EnableDiscovery(type);
  EXPECT_EQ(manager.GetEnabledTypes(), (std::set<int>{1, 2, 3, 4}));
  ClearCalls();

  // Type 1 is the one held back. It stays enabled, so switching multicast on brings it back
  // without another EnableDiscovery.
  subnets.SetMulticast(false);
  manager.StartAllDiscovery();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"start 2", "start 3", "start 4"}));
  ClearCalls();

  subnets.SetMulticast(true);
  manager.StartAllDiscovery();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"start 1", "start 2", "start 3", "start 4"}));
}

TEST_F(DiscoveryManagerTest, TypesOutsideTheTableHaveNoObject) {
  CVkDiscoveryManager manager(Factories(), &subnets);
  ClearCalls();
  // The values just past either end of the table 0 to 4. Start and stop have to put up with the
  // missing object.
  for (int type : {5, -1}) {
    EXPECT_EQ(manager.GetDiscovery(type), nullptr) << type;
    manager.StartDiscovery(type);
    manager.StopDiscovery(type);
  }
  EXPECT_TRUE(Calls().empty());
  EXPECT_NE(manager.GetWenPEthernetDiscovery(), nullptr);
  EXPECT_EQ(manager.GetWenPSerialPortDiscovery(), manager.GetDiscovery(2));
  EXPECT_EQ(manager.GetWenPBroadcastDiscovery(), manager.GetDiscovery(4));
}

TEST_F(DiscoveryManagerTest, StopWritesTheSameEventLineBeforeAndAfter) {
  CVkDiscoveryManager manager(Factories(), &subnets);
  manager.EnableDiscovery(3);
  manager.EnableDiscovery(0);
  ClearCalls();
  // The log covers the whole run, so earlier tests may have left the same lines; counts are taken
  // relative to this text.
  const std::string before = RecordingDiscovery::LogText();
  auto count = [](const std::string& text, const std::string& line) {
    size_t n = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
    return n;
  };
  const size_t zero = count(before, "_stopDiscovery type=0"), three = count(before, "_stopDiscovery type=3");
  manager.StopAllDiscovery();
  // With no earlier lines this reads "stop 0 after 1": one line is there when the stop is called,
  // and the second follows it, which gives the + 2 below. Stops run in ascending order although 3
  // was enabled first.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"stop 0 after " + std::to_string(zero + 1),
                                               "stop 3 after " + std::to_string(three + 1)}));
  const std::string after = RecordingDiscovery::LogText();
  EXPECT_EQ(count(after, "_stopDiscovery type=0"), zero + 2);
  EXPECT_EQ(count(after, "_stopDiscovery type=3"), three + 2);
}

TEST_F(DiscoveryManagerTest, ResetReachesEveryEnabledTypeOnlyWithADevice) {
  CVkDiscoveryManager manager(Factories(), &subnets);
  // Type 2 is started and type 4 merely enabled; both must be reset, so being enabled is what
  // decides.
  manager.EnableAndStartDiscovery(2);
  manager.EnableDiscovery(4);
  ClearCalls();
  manager.ResetAllDiscovery(nullptr);
  EXPECT_TRUE(Calls().empty());
  manager.ResetAllDiscovery(std::make_shared<CVkDevice>());
  EXPECT_EQ(Calls(), (std::vector<std::string>{"reset 2 device", "reset 4 device"}));
}

TEST_F(DiscoveryManagerTest, IntervalsAndTheBuiltInP2Discovery) {
  for (int type = 0; type <= 4; ++type) {
    // The conditional binds more loosely than ||, so types 3 and 4 together select 20000 and the
    // rest 180000.
    EXPECT_EQ(CVkDiscoveryManager::GetDiscoveryInterval(type), type == 3 || type == 4 ? 20000 : 180000) << type;
  }
  // Only the P2 discovery is built in; the other kinds register their own.
  CVkDiscoveryManager manager(CVkDiscoveryManager::RegisteredFactories(), &subnets);
  EXPECT_NE(manager.GetP2EthernetDiscovery(), nullptr);
  EXPECT_EQ(manager.GetDiscovery(3), manager.GetP2EthernetDiscovery());
  // A type without a factory gives a null look-up, not a placeholder object.
  for (int type : {0, 1, 2, 4}) EXPECT_EQ(manager.GetDiscovery(type), nullptr) << type;
}

}  // namespace
