// A rediscovered Wen frame merged into the registry: which frame it is, what
// the main frame is told about its cards, conflicts and other subnets.
#include <gtest/gtest.h>

#include "LogText.h"
#include "WenUiTestSupport.h"

namespace {

using namespace vktest;
using Msgs = std::vector<uint32_t>;

constexpr uint32_t kNew = vkmsg::UM_NEW_DEVICE_FOUND, kReconnect = vkmsg::UM_DEVICE_RECONNECT,
                   kOffline = vkmsg::UM_BOARD_OFFLINE, kReplace = vkmsg::UM_DEVICE_REPLACE,
                   kInsert = vkmsg::UM_DEVICE_INSERT, kIPChanged = vkmsg::UM_DEVICE_IP_CHANGED,
                   kOtherSubnet = vkmsg::UM_DEVICE_FROM_OTHER_SUBNET, kConflict = vkmsg::UM_IP_CONFLICT_FOUND,
                   kNameChanged = vkmsg::UM_DEVICE_NAME_CHANGED;

// Keeps the registered frame together with its recorder, so that a test can script the connect
// result or read the calls afterwards.
struct Known {
  std::shared_ptr<CVkFrame> frame;
  std::shared_ptr<RecordingProtocol> protocol = std::make_shared<RecordingProtocol>();
};

// A known frame in the registry with its own protocol.
Known Register(std::shared_ptr<CVkFrame> frame, const std::string& mac, bool online) {
  // Only the frame is given here, so the protocol comes from its default initializer and each
  // known frame gets a recorder of its own.
  Known k{std::move(frame)};
  k.frame->SetMACAddress(mac);
  k.frame->SetProtocol(k.protocol);
  k.frame->SetActive(online);
  // The recorder's connected state must agree with the frame's active flag, so that a frame that
  // starts offline does not look connected.
  k.protocol->connected = online;
  // Puts the frame into the registry directly, without the matching and connecting that AddDevice
  // does.
  CVkDBHarnwell::GetInstance()->AppendDevice(k.frame);
  return k;
}

std::shared_ptr<CVkFrame> FoundFrame(const std::vector<SlotSpec>& slots, int32_t included, const std::string& mac,
                                     const std::string& ip) {
  // The identifier is left empty, so a found frame can be recognized only by its MAC address, its
  // address and its cards.
  auto f = MakeFrame(slots, included, "", ip);
  f->SetMACAddress(mac);
  return f;
}

// Takes the discovered frame over, as discovery hands it on.
int AddFrame(std::shared_ptr<CVkFrame> found, std::shared_ptr<VkProtocol::CVkProtocol> protocol = nullptr) {
  // Tests that do not look at the connection get a fresh recorder. Those that script a failure for
  // a new frame pass their own.
  if (!protocol) protocol = std::make_shared<RecordingProtocol>();
  return CVkDBHarnwell::GetInstance()->AddDevice(found, std::move(protocol));
}

// The controller is the card in slot 7, which is why the tests using this list pass 7 as the
// included slot.
const std::vector<SlotSpec> kCards = {
    {1, "CARD-A", "1.0"}, {3, "CARD-B", "1.0"}, {5, "CARD-C", "1.0"}, {7, "HFC-600", "2.0:1"}};

TEST(FrameMerge, MacWithHyphenFindsTheFrameByGuidAfterAnAddressChange) {
  WenUiEnv env;
  auto k = Register(MakeFrame(kCards, 7, "00-11-22-33-44-55", "10.9.0.5"), "00-11-22-33-44-55", true);
  // Neither the address nor the cards match the known frame, so only the MAC address, which equals
  // the known frame's identifier text, can lead to it.
  auto f = FoundFrame({{1, "OTHER", "9"}}, 7, "00-11-22-33-44-55", "10.9.0.9");

  EXPECT_EQ(AddFrame(f), 2);
  env.mainFrame.PumpAll();
  EXPECT_EQ(RegistrySize(), 1u);
  EXPECT_EQ(k.frame->GetIPAddress(), "10.9.0.9");
  ASSERT_EQ(env.mainFrame.Count(kIPChanged), 1u) << "the registry is told of the new address";
  EXPECT_NE(LogText().find("New IP [10.9.0.9]"), std::string::npos);
  EXPECT_EQ(env.mainFrame.Count(kReconnect), 1u) << "the address change took it offline; the connect brings it back";
}

TEST(FrameMerge, DifferingCardsUpToMaxDiffBoardsStillGiveTheSameFrame) {
  struct Case {
    int differing;
    int result;
    size_t registered;
  };
  // With a limit of 2, two changed cards out of four still give the known frame, so the result is
  // 2 and the registry keeps one entry. Three changed cards make it a new frame, with result 1 and
  // two entries.
  for (Case c : {Case{2, 2, 1}, Case{3, 1, 2}}) {
    SCOPED_TRACE(c.differing);
    WenUiEnv env;
    CVkWorkSpace::GetInstance()->SetMaxDiffBoards(2);
    Register(MakeFrame(kCards, 7, "{F}", "10.9.0.5"), "001122334455", true);
    std::vector<SlotSpec> cards = kCards;
    // Cards are changed from the front, in slots 1, 3 and 5 at most, so the controller in slot 7
    // stays the same in both cases.
    for (int i = 0; i < c.differing; ++i) cards[static_cast<size_t>(i)].model = "NEW-" + std::to_string(i);
    EXPECT_EQ(AddFrame(FoundFrame(cards, 7, "001122334455", "10.9.0.5")), c.result);
    EXPECT_EQ(RegistrySize(), c.registered);
  }
}

TEST(FrameMerge, CardsOfAnOnlineKnownFrame) {
  WenUiEnv env;
  // Slots 5, 7 and 11 change their contents. A limit of 4 leaves room for that, so the frame is
  // still taken for the known one.
  CVkWorkSpace::GetInstance()->SetMaxDiffBoards(4);
  // slot: 1 unchanged, 3 renamed, 5 empty then filled, 7 card gone, 9 the same
  // card back, 11 another card, 13 the controller.
  auto k = Register(MakeFrame({{1, "A", "1"},
                               {3, "B", "1"},
                               {5, "", "", false},
                               {7, "C", "1"},
                               {9, "D", "1", false},
                               {11, "E", "1", false},
                               {13, "HFC-600", "2"}},
                              13, "{F}", "10.9.0.5"),
                    "001122334455", true);
  SlotOf(k.frame, 3)->SetAlias("Old");
  auto f = FoundFrame({{1, "A", "1"},
                       {3, "B", "1"},
                       {5, "X", "2"},
                       {7, "", "", false},
                       {9, "D", "1"},
                       {11, "F", "3"},
                       {13, "HFC-600", "2"}},
                      13, "001122334455", "10.9.0.5");
  SlotOf(f, 3)->SetAlias("New");
  // Weak references, taken before the frame is moved away, so that the end of the test can tell
  // whether the merge kept hold of it or of its slots.
  std::weak_ptr<CVkDevice> foundFrame = f;
  std::weak_ptr<CVkDevice> foundSlot = SlotOf(f, 1);
  env.mainFrame.replaceAnswer = 1;  // the main frame does not keep the new card

  // The frame is moved in so that no strong reference stays behind in the test. A remaining one
  // would spoil the expiry check at the end.
  ASSERT_EQ(AddFrame(std::move(f)), 2);
  env.mainFrame.PumpAll();

  struct Expect {
    uint32_t msg;
    int32_t slot;
  };
  for (Expect e : {Expect{kNameChanged, 3}, Expect{kInsert, 5}, Expect{kOffline, 7}}) {
    SCOPED_TRACE(e.msg);
    ASSERT_EQ(env.mainFrame.Count(e.msg), 1u);
    // The messages name the slot of the registered frame and not that of the discovered one, which
    // is thrown away after the merge.
    EXPECT_EQ(env.mainFrame.Of(e.msg)[0].device, SlotOf(k.frame, e.slot));
  }
  EXPECT_EQ(SlotOf(k.frame, 3)->GetAlias(), "New");
  EXPECT_EQ(SlotOf(k.frame, 5)->GetModel(), "X");
  EXPECT_TRUE(SlotOf(k.frame, 5)->IsActive());
  // The slot itself stays in the frame when its card is gone and is only made inactive.
  EXPECT_FALSE(SlotOf(k.frame, 7)->IsActive());

  auto replaced = env.mainFrame.Of(kReplace);
  // Slot 11 comes before slot 9 although its number is higher, because its message is sent during
  // the merge and the other waits until the messages are pumped.
  ASSERT_EQ(replaced.size(), 2u);
  // The new card is sent at once; the same card is posted.
  EXPECT_EQ(replaced[0].oldDevice, SlotOf(k.frame, 11));
  EXPECT_EQ(replaced[0].newDevice, nullptr);
  ASSERT_EQ(env.mainFrame.newSlots.size(), 2u);
  EXPECT_TRUE(env.mainFrame.newSlots[0].expired()) << "a new slot the main frame did not keep is freed";
  // When the same card returns, the known slot object is used again, so the message names it both
  // as the old and as the new device.
  EXPECT_EQ(replaced[1].oldDevice, SlotOf(k.frame, 9));
  EXPECT_EQ(env.mainFrame.newSlots[1].lock(), SlotOf(k.frame, 9));
  EXPECT_TRUE(SlotOf(k.frame, 9)->IsActive());
  EXPECT_EQ(env.mainFrame.Count(kReconnect), 0u) << "it was online already";
  // The recorded messages can hold references to devices, so they are cleared before the expiry
  // check.
  env.mainFrame.Clear();
  EXPECT_TRUE(foundFrame.expired() && foundSlot.expired()) << "the discovered frame and its slots are let go";
}

TEST(FrameMerge, AnotherCardKeptByTheMainFrameLivesOn) {
  WenUiEnv env;
  // The answer about the new card is left at its default here, which makes the main frame keep it.
  auto k = Register(MakeFrame({{1, "E", "1", false}, {3, "HFC-600", "2"}}, 3, "{F}", "10.9.0.5"), "001122334455", true);
  ASSERT_EQ(AddFrame(FoundFrame({{1, "F", "3"}, {3, "HFC-600", "2"}}, 3, "001122334455", "10.9.0.5")), 2);
  // Nothing is pumped before this check, because a replacement by another card is sent and not
  // posted.
  auto replaced = env.mainFrame.Of(kReplace);
  ASSERT_EQ(replaced.size(), 1u);
  auto card = std::dynamic_pointer_cast<CVkSlot>(replaced[0].newDevice);
  ASSERT_TRUE(card);
  EXPECT_EQ(card->GetModel(), "F");
  // The new slot has to carry the number of the place it fills and be active already when the main
  // frame receives it.
  EXPECT_EQ(card->GetSlotNumber(), 1);
  EXPECT_TRUE(card->IsActive());
}

TEST(FrameMerge, KnownFrameAtAnAddressAnotherDeviceUses) {
  WenUiEnv env;
  auto k = Register(MakeFrame(kCards, 7, "{F}", "10.9.0.5"), "001122334455", false);
  auto other = std::make_shared<CVkDevice>();
  other->SetDeviceType(DeviceType::EthernetDorrin);
  other->SetIPAddress("10.9.0.5");
  // This device is only marked as discovered and never made active, which is enough for the
  // address to count as taken.
  other->SetDiscovered(true);
  CVkDBHarnwell::GetInstance()->AppendDevice(other);

  // The frame is still recognized and merged, hence 2. The conflict only keeps it from being
  // connected.
  EXPECT_EQ(AddFrame(FoundFrame(kCards, 7, "001122334455", "10.9.0.5")), 2);
  env.mainFrame.PumpAll();
  auto conflicts = env.mainFrame.Of(kConflict);
  // Both sides are reported, the known frame first and then the device that uses the address.
  ASSERT_EQ(conflicts.size(), 2u);
  EXPECT_EQ(conflicts[0].device, k.frame);
  EXPECT_EQ(conflicts[1].device, other);
  EXPECT_TRUE(k.frame->IsIPConflict());
  // The frame being offline would not prove that no connect was tried, since one could also have
  // failed. The recorded calls do.
  for (const auto& call : k.protocol->Calls()) EXPECT_NE(call.code, VkProtocol::WEN_IOCTRL_CONNECT);
  EXPECT_FALSE(k.frame->IsActive());
}

TEST(FrameMerge, FrameMarkedConflictingAtAnUnchangedAddressIsNotConnected) {
  WenUiEnv env;
  auto k = Register(MakeFrame(kCards, 7, "{F}", "10.9.0.6"), "001122334455", false);
  // No other device uses this address. The mark from earlier is enough to skip the connect, and
  // finding the frame again at the same address does not clear it.
  k.frame->SetIPConflict(true);
  EXPECT_EQ(AddFrame(FoundFrame(kCards, 7, "001122334455", "10.9.0.6")), 2);
  EXPECT_NE(LogText().find("This device has been marked as IP conflict, we do not want to connect to it. IP: 10.9.0.6"),
            std::string::npos);
  EXPECT_TRUE(k.frame->IsIPConflict());
  EXPECT_FALSE(k.frame->IsActive());
}

TEST(FrameMerge, NewFrames) {
  for (bool connects : {true, false}) {
    SCOPED_TRACE(connects);
    WenUiEnv env;
    auto protocol = std::make_shared<RecordingProtocol>();
    // The recorder answers with this value: 0 lets the connect succeed and -1 makes it fail.
    protocol->result = connects ? 0 : -1;
    auto f = FoundFrame(kCards, 7, "001122334455", "10.9.0.7");
    // The result is 1 in both cases: a new frame is registered and keeps its protocol even if it
    // does not connect. Only the message to the main frame depends on the connect.
    EXPECT_EQ(AddFrame(f, protocol), 1);
    env.mainFrame.PumpAll();
    EXPECT_EQ(RegistrySize(), 1u);
    EXPECT_EQ(f->GetProtocol(), protocol);
    EXPECT_TRUE(f->IsDiscovered());
    EXPECT_EQ(f->IsActive(), connects);
    EXPECT_EQ(env.mainFrame.Count(kNew), connects ? 1u : 0u);
    EXPECT_EQ(env.mainFrame.got.size(), connects ? 1u : 0u) << "a frame that does not connect stays silent";
    EXPECT_FALSE(f->IsFromOtherSubnet());
  }
}

TEST(FrameMerge, OfflineFrameOutsideTheSubnetsIsReportedOnce) {
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    WenUiEnv env;
    CVkWorkSpace::GetInstance()->SetWorkMode(mode);
    auto k = Register(MakeFrame(kCards, 7, "{F}", "203.0.113.7"), "001122334455", false);
    // The failing connect keeps the frame offline, so the second discovery meets the same state as
    // the first and could report it again.
    k.protocol->result = -1;  // it does not answer
    EXPECT_EQ(AddFrame(FoundFrame(kCards, 7, "001122334455", "203.0.113.7")), 2);
    EXPECT_EQ(AddFrame(FoundFrame(kCards, 7, "001122334455", "203.0.113.7")), 2);
    env.mainFrame.PumpAll();
    // In mode 0 two discoveries give one message. In mode 1 none is sent, and the frame is not
    // marked as from another subnet either.
    EXPECT_EQ(env.mainFrame.Count(kOtherSubnet), mode == 1 ? 0u : 1u);
    EXPECT_EQ(k.frame->IsFromOtherSubnet(), mode != 1);
  }
}

TEST(FrameMerge, NothingWithoutAMainFrame) {
  WenUiEnv env;
  // With the main frame handle cleared, the frame is turned away before it gets into the registry,
  // so even an otherwise valid new one gives 0.
  CVkWorkSpace::GetInstance()->SetMainFrame(0);
  EXPECT_EQ(AddFrame(FoundFrame(kCards, 7, "001122334455", "10.9.0.7")), 0);
  EXPECT_EQ(RegistrySize(), 0u);
}

}  // namespace
