// Announcements of the framed audio system: a Zarn or Saltor1500 controller
// inside a Zarn pair with its placeholder, handed to the registry without a
// protocol; a standby of a system already in place is handed on at once,
// another is parked.
#include <gtest/gtest.h>

#include "AnnounceTestSupport.h"

#include "../devices/OrvikTestSupport.h"
#include "../uiinterfaces/FakeUIInterface.h"
#include "vorlign/registry/OrvikDeviceKinds.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "vorlign/registry/VkP2AnnounceProcessor.h"

using namespace vktest;
using VkDiscovery::CVkP2AnnounceProcessor;

namespace {

struct OrvikAnnounce : AnnounceProcessorTest {
  OrvikAnnounce() {
    RegisterOrvikDeviceKinds();
    processor = MakeProcessor();
  }
  ~OrvikAnnounce() override { CVkOrvikMatrix::SetDeviceListSource(nullptr); }

  using AnnounceProcessorTest::Handed;
  // The pairs handed to the registry's AddDevice, and whether with a protocol.
  std::vector<std::pair<CVkDevicePtr, bool>> Handed() { return Handed(DeviceType::OrvikHAZarn); }
};

TEST_F(OrvikAnnounce, ControllersBecomeZarnsInAZarnPair) {
  struct Case {
    uint32_t subtype;
    std::string ip;
    int32_t controllerType;
  };
  const Case cases[] = {{7, "10.1.1.10", DeviceType::OrvikZarn}, {9, "10.1.2.10", DeviceType::OrvikSaltor1500}};
  size_t n = 0;
  for (const auto& c : cases) {
    Announce(c.ip, ZarnRecord(kZarnPrimaryActive, 0, false, c.subtype, "Z", 512));
    auto handed = Handed();
    ASSERT_EQ(handed.size(), ++n) << c.subtype;
    auto pair = std::dynamic_pointer_cast<CVkOrvikHAZarn>(handed.back().first);
    ASSERT_NE(pair, nullptr);
    EXPECT_FALSE(handed.back().second);
    ASSERT_EQ(pair->GetChildCount(), 2);
    auto active = pair->GetActiveZarn();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->GetDeviceType(), c.controllerType);
    EXPECT_NE(active->GetProtocol(), nullptr);
    auto placeholder = pair->GetRedundantZarn();
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->GetDeviceType(), c.controllerType);
    EXPECT_EQ(placeholder->GetProtocol(), nullptr);
    EXPECT_EQ(pair->IsSaltor1500(), c.subtype == 9);
  }
}

TEST_F(OrvikAnnounce, StandbyOfASystemInPlaceIsHandedOnAndAnotherIsParked) {
  OrvikBranch system("10.1.1.10", 0);
  system.matrix->SetDiscovered(true);
  CVkDBHarnwell::GetInstance()->AppendDevice(system.matrix);
  // The standby of the pair in place at 10.1.1.10/11.
  auto standby = ZarnRecord(kZarnRedundantStandby, 0, false);
  Announce("10.1.1.11", standby);
  EXPECT_EQ(processor->GetPendingPairCount(), 0u);
  ASSERT_EQ(Handed().size(), 1u);
  // The standby of a frame the registry does not hold.
  Announce("10.1.1.13", ZarnRecord(kZarnRedundantStandby, 512, false));
  EXPECT_EQ(processor->GetPendingPairCount(), 1u);
  EXPECT_EQ(Handed().size(), 1u);
}

}  // namespace
