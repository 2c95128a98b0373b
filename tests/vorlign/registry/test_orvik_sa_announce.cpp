// Announcements of standalone audio routers: a class 2, subtype 7 controller
// announcing 64 x 64 or 128 x 128 becomes a standalone controller in its pair
// inside a new standalone matrix with the size flag, handed to the registry
// without a protocol; the standby of a box the registry holds is handed on.
#include <gtest/gtest.h>

#include "AnnounceTestSupport.h"

#include "../devices/OrvikSATestSupport.h"
#include "../uiinterfaces/FakeUIInterface.h"
#include "vorlign/registry/OrvikDeviceKinds.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "vorlign/registry/VkP2AnnounceProcessor.h"

using namespace vktest;
using VkDiscovery::CVkP2AnnounceProcessor;

namespace {

// Feeds controller records to an announce processor and checks what it hands to the registry. The
// announced size decides the outcome: 64 and 128 give a standalone matrix, 96 a framed pair. The
// device kinds are registered before the processor is made, and the destructor clears the matrix
// class's device list source so that it does not carry over into the next test.
struct OrvikSAAnnounce : AnnounceProcessorTest {
  OrvikSAAnnounce() {
    RegisterOrvikDeviceKinds();
    processor = MakeProcessor();
  }
  ~OrvikSAAnnounce() override { CVkOrvikMatrix::SetDeviceListSource(nullptr); }
};

TEST_F(OrvikSAAnnounce, SizesGiveAStandaloneMatrixOrAFramedPair) {
  struct Case {
    uint16_t size;
    std::string ip;
    bool standalone;
    int matrixType;
  };
  // 64 expects matrix type 0 and 128 type 1; the 0 beside 96 is not read, because that case ends
  // before the matrix checks.
  const Case cases[] = {{64, "10.2.1.20", true, 0}, {128, "10.2.2.20", true, 1}, {96, "10.2.3.20", false, 0}};
  // Two counters, because the devices handed over are listed by type and the lists grow over the
  // loop: after 64 and 128 there are two matrices, and 96 adds the first framed pair.
  size_t matrices = 0, framed = 0;
  for (const auto& c : cases) {
    Announce(c.ip, SARecord(kZarnPrimaryActive, c.size));
    if (!c.standalone) {
      auto handed = Handed(DeviceType::OrvikHAZarn);
      ASSERT_EQ(handed.size(), ++framed);
      EXPECT_EQ(handed.back().first->GetDeviceType(), DeviceType::OrvikHAZarn);
      continue;
    }
    auto handed = Handed(DeviceType::OrvikSAMatrix);
    ASSERT_EQ(handed.size(), ++matrices) << c.size;
    EXPECT_FALSE(handed.back().second);
    auto matrix = std::dynamic_pointer_cast<CVkOrvikSAMatrix>(handed.back().first);
    ASSERT_NE(matrix, nullptr);
    EXPECT_EQ(matrix->GetMatrixType(), c.matrixType) << c.size;
    auto pair = matrix->GetSAHAZarn();
    ASSERT_NE(pair, nullptr);
    ASSERT_EQ(pair->GetChildCount(), 2);
    auto active = pair->GetActiveZarn();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->GetDeviceType(), DeviceType::OrvikSAZarn);
    EXPECT_NE(active->GetProtocol(), nullptr);
    auto placeholder = pair->GetRedundantZarn();
    ASSERT_NE(placeholder, nullptr);
    // Only the half that announced itself has a protocol; the placeholder fills the second place
    // without one.
    EXPECT_EQ(placeholder->GetProtocol(), nullptr);
    EXPECT_EQ(matrix->GetGUID(), c.ip);
  }
}

TEST_F(OrvikSAAnnounce, StandbyOfABoxInPlaceIsHandedOnAndAnotherIsParked) {
  SABox box(false, "10.2.1.20");
  box.matrix->SetDiscovered(true);
  CVkDBHarnwell::GetInstance()->AppendDevice(box.matrix);
  Announce("10.2.1.21", SARecord(kZarnRedundantStandby, 64));
  EXPECT_EQ(processor->GetPendingPairCount(), 0u);
  EXPECT_EQ(Handed(DeviceType::OrvikSAMatrix).size(), 1u);
  // No box was added for this address, so the record waits as pending and the count of devices
  // handed over stays at 1.
  Announce("10.2.5.21", SARecord(kZarnRedundantStandby, 64));
  EXPECT_EQ(processor->GetPendingPairCount(), 1u);
  EXPECT_EQ(Handed(DeviceType::OrvikSAMatrix).size(), 1u);
}

}  // namespace
