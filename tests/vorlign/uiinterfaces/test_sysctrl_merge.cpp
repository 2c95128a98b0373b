// A discovered system-controller pair handed to the registry: appended, merged
// into a known pair by base address or MAC, or flagged as an IP conflict.
#include <gtest/gtest.h>

#include "../devices/ScTransferTestSupport.h"
#include "SysCtrlUiTestSupport.h"

namespace {

using namespace sctui;

// Hands discovered system-controller pairs to the shared registry and checks what becomes of them.
// AddPair passes on the registry's answer: 1 for a pair that was appended, 2 for one merged into a
// known pair, 0 when nothing was done. Known devices are put in with AppendDevice, and the tests
// then read the registry size, the pairs' state and the conflict messages, which are counted after
// the main frame was pumped. Where a pair check was queued, its worker is stopped before the pair
// goes out of scope.
int AddPair(const std::shared_ptr<CVkHASystemcontroller>& pair) {
  return CVkDBHarnwell::GetInstance()->AddDevice(pair, nullptr);
}

using vktest::RegistrySize;

TEST(SysCtrlMerge, ANewPairIsAppendedAndBroughtUp) {
  ScUiEnv env;
  TestPair found(4, "10.0.0.21");
  // Cleared so that the flag found set after the call is the registry's doing.
  found.pair->SetDiscovered(false);
  EXPECT_EQ(AddPair(found.pair), 1);
  EXPECT_EQ(RegistrySize(), 1u);
  EXPECT_TRUE(found.pair->IsDiscovered());
  EXPECT_TRUE(found.pair->IsPairWorkerRunning()) << "a pair check was queued";
  found.pair->StopPairWorker();
  env.mainFrame.PumpAll();
  EXPECT_EQ(env.mainFrame.Count(vkmsg::UM_IP_CONFLICT_FOUND), 0u);
}

TEST(SysCtrlMerge, NothingWithoutAMainFrame) {
  ScUiEnv env;
  CVkWorkSpace::GetInstance()->SetMainFrame(0);
  TestPair found(4, "10.0.0.21");
  EXPECT_EQ(AddPair(found.pair), 0);
  EXPECT_EQ(RegistrySize(), 0u);
  CVkWorkSpace::GetInstance()->SetMainFrame(env.mainFrame.Hwnd());
}

TEST(SysCtrlMerge, RediscoveredPairMergesIntoAnInactiveKnownPair) {
  // Each row agrees with the known pair in one key only: the first has its address but MAC 0x30
  // instead of 0x10, the second its MAC but another address.
  struct Case {
    const char* how;
    std::string ip;
    uint8_t mac;
  } cases[] = {{"by base address", "10.0.0.21", 0x30}, {"by MAC address", "10.0.0.61", 0x10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    ScUiEnv env;
    TestPair known(4, "10.0.0.21", false, "SC-P", 0x10);  // no redundant controller yet
    known.pair->SetActive(false);
    known.primary.controller->SetActive(false);
    known.primary.controller->SetDiscovered(false);
    CVkDBHarnwell::GetInstance()->AppendDevice(known.pair);
    auto knownProtocol = known.primary.protocol;

    TestPair found(9, c.ip, true, "SC-P", c.mac);
    // Fetched before the merge, because afterwards the found controller no longer has its
    // protocol: it is handed over, not shared.
    auto redundantProtocol = found.redundant.controller->GetProtocol();
    std::weak_ptr<CVkDevice> foundPair = found.pair;
    ASSERT_EQ(AddPair(found.pair), 2);
    EXPECT_EQ(RegistrySize(), 1u);
    EXPECT_TRUE(known.pair->IsDiscovered());
    EXPECT_EQ(known.pair->GetEntityClass(), 9) << "the entity class comes with the rediscovered pair";
    auto primary = known.pair->GetPrimaryController();
    EXPECT_EQ(primary, known.primary.controller);
    EXPECT_EQ(primary->GetIPAddress(), c.ip);
    EXPECT_TRUE(primary->IsDiscovered());
    EXPECT_EQ(primary->GetProtocol(), knownProtocol) << "a controller with a protocol keeps it";
    EXPECT_EQ(primary->GetP2EntityType(), 9) << "the entity record is copied";
    // The missing redundant controller is made and takes the found one's protocol.
    auto redundant = std::dynamic_pointer_cast<CVkSystemController>(known.pair->GetRedundantController());
    ASSERT_TRUE(redundant);
    EXPECT_NE(redundant, found.redundant.controller);
    EXPECT_EQ(redundant->GetSerialNumber(), "SC-P-R");
    EXPECT_EQ(redundant->GetProtocol(), redundantProtocol);
    EXPECT_EQ(found.redundant.controller->GetProtocol(), nullptr);
    EXPECT_TRUE(known.pair->IsPairWorkerRunning()) << "the known pair reconciles the found one";
    known.pair->StopPairWorker();
    env.mainFrame.PumpAll();
    EXPECT_EQ(env.mainFrame.Count(vkmsg::UM_IP_CONFLICT_FOUND), 0u);
  }
}

TEST(SysCtrlMerge, AnActiveKnownControllerThatAnswersKeepsItsAddress) {
  ScUiEnv env;
  vktest::ScriptedP2Peer device([](const vktest::ScriptedP2Peer::Frame& f) -> std::vector<vktest::PeerBytes> {
    if (f.type == 224) return {vktest::PeerFrame(225)};  // ping answered
    return {};
  });
  sctx::NetworkPair known(device, 4, "SC-1", "10.0.0.21");
  known.member->SetActive(true);
  known.pair->SetActive(true);
  // The connection must be open before the merge, since the check made there asks the controller
  // itself and expects its answer.
  ASSERT_EQ(known.member->Connect(), 0);
  CVkDBHarnwell::GetInstance()->AppendDevice(known.pair);

  // Same unit (MAC) announced at another address.
  TestPair found(4, "10.0.0.71", false, "SC-1", 0x5F);
  ASSERT_EQ(AddPair(found.pair), 2);
  // Unlike the inactive pair above, a controller that still answers is not moved to the announced
  // 10.0.0.71.
  EXPECT_EQ(known.member->GetIPAddress(), "10.0.0.21");
  EXPECT_GE(device.Count(224), 1u) << "the synchronous check asked the controller";
  known.pair->StopPairWorker();
}

TEST(SysCtrlMerge, AConflictingPairIsFlaggedWithTheOtherAndNotBroughtUp) {
  ScUiEnv env;
  TestPair other(4, "10.0.0.81", false, "SC-C", 0x40);
  other.pair->SetDiscovered(true);
  CVkDBHarnwell::GetInstance()->AppendDevice(other.pair);
  // Its redundant controller answers at the other pair's address.
  TestPair found(4, "10.0.0.80", true, "SC-N", 0x50);
  // Serial number and MAC differ from the other pair's, so there is nothing to merge with: the
  // pair is appended in spite of the conflict, and both stay registered.
  ASSERT_EQ(AddPair(found.pair), 1);
  EXPECT_EQ(RegistrySize(), 2u);
  EXPECT_TRUE(found.pair->IsIPConflict());
  EXPECT_TRUE(other.pair->IsIPConflict());
  EXPECT_FALSE(found.pair->IsPairWorkerRunning()) << "no pair check for a conflicting pair";
  env.mainFrame.PumpAll();
  std::vector<CVkDevicePtr> flagged;
  for (const auto& p : env.mainFrame.Posted_())
    if (p.msg == vkmsg::UM_IP_CONFLICT_FOUND) flagged.push_back(p.device);
  // The new pair is reported first, then the one it collides with.
  EXPECT_EQ(flagged, (std::vector<CVkDevicePtr>{found.pair, other.pair}));
}

TEST(SysCtrlMerge, ADeviceOfAnotherTypeAtTheAddressIsAConflictToo) {
  ScUiEnv env;
  auto box = std::make_shared<vktest::FakeDevice>("{BOX}", DeviceType::EthernetDorrin);
  box->SetIPAddress("10.0.0.90");
  box->SetDiscovered(true);
  CVkDBHarnwell::GetInstance()->AppendDevice(box);
  TestPair found(4, "10.0.0.90", false, "SC-N", 0x60);
  // A device of another type cannot take the pair in, so the pair is appended although the address
  // is taken.
  ASSERT_EQ(AddPair(found.pair), 1);
  env.mainFrame.PumpAll();
  EXPECT_EQ(env.mainFrame.Count(vkmsg::UM_IP_CONFLICT_FOUND), 2u);
  EXPECT_TRUE(box->IsIPConflict());
}

TEST(SysCtrlMerge, AnEmptyMacOrBaseAddressMatchesNothing) {
  ScUiEnv env;
  // A stored pair without members has neither.
  auto stored = std::make_shared<CVkHASystemcontroller>();
  CVkDBHarnwell::GetInstance()->AppendDevice(stored);
  // Built by hand with a single member whose MAC is emptied. Both sides then have an empty MAC,
  // and two empty values must not count as equal.
  auto found = std::make_shared<CVkHASystemcontroller>();
  auto member = std::make_shared<CVkSystemController>();
  member->SetEntityRecord(sctest::ScRecord(4, "SC-E", kPrimary | kActive));
  member->SetMACAddress("");
  member->SetActive(true);
  found->AddChildDevice(member);
  EXPECT_EQ(CVkHASystemCtrlUIInterface::FindExistingPair(found), nullptr);
}

}  // namespace
