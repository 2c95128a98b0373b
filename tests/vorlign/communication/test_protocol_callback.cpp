#include <gtest/gtest.h>

#include <memory>

#include "vorlign/communication/VkProtocol.h"

namespace {

// Counts the receives it is given; on its way out it is handed one more, as a
// completion that raced its last owner would.
class CountingProtocol : public VkProtocol::CVkProtocol {
 public:
  explicit CountingProtocol(int* receivedInDestructor) : receivedInDestructor_(receivedInDestructor) {}
  ~CountingProtocol() override {
    if (receivedInDestructor_ == nullptr) return;
    const int before = received;
    CVkProtocol::ReceiveCallback(this, nullptr);
    *receivedInDestructor_ = received - before;
  }
  int32_t DevIoctrl(uint32_t, void*) override { return 0; }
  int32_t ReceiveBuff(void*) override {
    ++received;
    return 1;
  }
  int received = 0;

 private:
  int* receivedInDestructor_;
};

TEST(ProtocolReceiveCallback, ReachesAnOwnedOrUnownedProtocol) {
  auto owned = std::make_shared<CountingProtocol>(nullptr);
  EXPECT_EQ(VkProtocol::CVkProtocol::ReceiveCallback(owned.get(), nullptr), 1);
  EXPECT_EQ(owned->received, 1);

  CountingProtocol unowned(nullptr);
  EXPECT_EQ(VkProtocol::CVkProtocol::ReceiveCallback(&unowned, nullptr), 1);
  EXPECT_EQ(unowned.received, 1);
  EXPECT_EQ(VkProtocol::CVkProtocol::ReceiveCallback(nullptr, nullptr), 0);
}

TEST(ProtocolReceiveCallback, AProtocolWhoseLastOwnerLetGoIsNotCalledAgain) {
  int receivedInDestructor = -1;
  auto owned = std::make_shared<CountingProtocol>(&receivedInDestructor);
  owned.reset();
  EXPECT_EQ(receivedInDestructor, 0);

  // Not owned by a shared pointer: nothing tells its destruction apart.
  receivedInDestructor = -1;
  { CountingProtocol unowned(&receivedInDestructor); }
  EXPECT_EQ(receivedInDestructor, 1);
}

}  // namespace
