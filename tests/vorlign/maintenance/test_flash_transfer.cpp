// The flash transfer against a system controller scripted on 127.0.0.1: the
// request and chunk frames on the wire, the waits, the failures and what a
// finished burn posts. Waits are injected: generous where the device answers,
// short only where it stays silent.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "../devices/ScTransferTestSupport.h"
#include "FlashImageTestSupport.h"
#include "TestSupport.h"
#include "WindowRecorder.h"
#include "vkshared/messages.h"
#include "vorlign/maintenance/FlashTransfer.h"

namespace {

using namespace sctest;
using sctx::NetworkPair;
using VkSetting::FlashTransfer;
using VkSetting::FlashTransferTiming;
using vktest::PeerBE32;
using vktest::PeerLong;
using vktest::PeerWord;
using vktest::ScriptedP2Peer;

// A minute is far more than a scripted answer needs, and a wait ends when the answer comes, so the
// length costs a passing test nothing.
constexpr auto kLong = std::chrono::milliseconds(60000);

// Waits for tests in which the device answers. The two commit waits differ on purpose, 120000
// against 90000, so that CommitWaitsByImageType can tell from GetWaitTime() which one was picked.
FlashTransferTiming Generous() {
  FlashTransferTiming t;
  t.requestWait = kLong;
  t.chunkWait = kLong;
  t.routerCommitWait = std::chrono::milliseconds(120000);
  t.commitWait = std::chrono::milliseconds(90000);
  // The default pause is 5000 ms, which each finished burn would otherwise add to the run time.
  t.burnPause = std::chrono::milliseconds(0);
  return t;
}

// Device services that hand flash replies to the test's transfer.
class FlashServices : public vktest::FakeDeviceServices {
 public:
  // Null while no transfer runs, and replies are then dropped. Atomic because the test thread sets
  // and clears it while replies may arrive on another thread.
  std::atomic<FlashTransfer*> transfer{nullptr};
  void ForwardFlashReply(const CVkP2Device* sender, const P2MessageHeader& message) override {
    // Loaded once into a local, so that Stop() clearing the pointer between the check and the call
    // cannot turn it into a null call.
    if (FlashTransfer* t = transfer.load()) t->HandleDownloadMessage(sender, message);
  }
};

// How the scripted controller answers the flash frames.
struct FlashScript {
  // Left empty, the request stays unanswered and the transfer sits in its request wait.
  std::vector<PeerBytes> onRequest;  // frames written for "Flash transfer req"
  // False holds the transfer at its first chunk, which gives a test time to cancel it or feed it
  // messages.
  bool ackChunks = true;
  // FlashEnv overwrites this with the length of the image it builds, so the tests pass 0.
  uint32_t imageLength = 0;
  std::vector<PeerBytes> afterLast;  // after the acknowledgement of the last chunk
};

// Two 4-byte fields; the chunk size is the second one.
PeerBytes Accept(uint32_t chunkSize) { return Frame(P2Msg::FlashTransferAccept, Words({0, chunkSize})); }

// Puts the flash answers in front of the ordinary controller script, so that one device can both
// complete the pairing and take the image.
ScriptedP2Peer::Script WithFlash(FlashScript flash) {
  auto base = SystemControllerScript(SubInfo("SC-1"));
  // Body bytes received so far. The lambda is not mutable and could not change a plain captured
  // counter; through the pointer, copies of the script also share one count.
  auto received = std::make_shared<uint32_t>(0);
  return [base, flash, received](const ScriptedP2Peer::Frame& f) -> std::vector<PeerBytes> {
    if (f.type == P2Msg::FlashTransferReq) return flash.onRequest;
    if (f.type == P2Msg::FlashChunk) {
      *received += PeerLong(f.payload, 2);
      std::vector<PeerBytes> out;
      if (flash.ackChunks) out.push_back(Frame(P2Msg::FlashChunkAck));
      // For 2500 bytes in chunks of 1024 the count runs 1024, 2048, 2500, so only the third chunk
      // brings the burn result, and it follows that chunk's acknowledgement.
      if (*received >= flash.imageLength)
        for (const auto& b : flash.afterLast) out.push_back(b);
      return out;
    }
    return base(f);
  };
}

// A connected system controller and an image file of the given body size.
struct FlashEnv {
  // The order of the members matters: each scope comes after the object it refers to, and the pair
  // after the device it talks to. Destruction runs the other way, so none of them outlives what it
  // uses.
  vktest::ScriptedUiServices ui;
  vktest::ScopedUiServices uiScope{ui};
  vktest::MainFrameRecorder frame;
  vktest::WindowRecorder alarmPane;
  FlashServices services;
  vktest::ScopedDeviceServices servicesScope{services};
  vktest::TempDir dir;
  flashtest::ImageLayout layout;
  std::filesystem::path path;
  FLASH_IMAGE_INFO info;
  ScriptedP2Peer device;
  NetworkPair n;

  // The device starts with an empty script because the real one needs the image length, which is
  // known only once the layout has been filled in.
  explicit FlashEnv(FlashScript script, size_t bodySize = 2500, uint32_t imageType = 5)
      : device(ScriptedP2Peer::Script{}), n(device, 4, "SC-1", "10.0.0.21") {
    services.alarmPane = alarmPane.Hwnd();
    layout.type = imageType;
    layout.body = flashtest::Body(bodySize);
    path = dir / "image.kbn";
    flashtest::WriteFile(path, flashtest::FileBytes(layout));
    info = flashtest::Info(layout);
    script.imageLength = info.imageLength;
    // Must come before the pair check, since this script also answers the pairing frames.
    device.SetScript(WithFlash(script));
    n.pair->QueuePairCheck(nullptr);
    EXPECT_TRUE(frame.WaitFor(vkmsg::UM_NEW_DEVICE_FOUND));
    // The test goes on only when the controller has received this frame, so the transfer does not
    // start in the middle of the connection's setup.
    device.AwaitFrames(SCMsg::RegStatNotify, 1);
  }
  std::unique_ptr<FlashTransfer> Start(FlashTransferTiming timing = Generous()) {
    auto t = std::make_unique<FlashTransfer>(n.member, path, info, timing);
    // Set before Start(), because the device may answer the request at once and a reply arriving
    // while the pointer is null would be lost.
    services.transfer = t.get();
    t->Start();
    return t;
  }
  // Each test calls this before its transfer is destroyed: Join() waits for the work to end, then
  // the pointer is cleared so that late replies no longer reach the object.
  void Stop(FlashTransfer& t) {
    t.Join();
    services.transfer = nullptr;
  }
  std::vector<ScriptedP2Peer::Frame> Chunks() const {
    std::vector<ScriptedP2Peer::Frame> out;
    for (const auto& f : device.Frames())
      if (f.type == P2Msg::FlashChunk) out.push_back(f);
    return out;
  }
  // The form in which the transfer names a device in its status and error texts.
  std::string DeviceText() const { return n.member->GetDescriptionInfo() + "_" + n.member->GetIPAddress(); }
};

TEST(FlashTransfer, RequestPayloadAndWaits) {
  FLASH_IMAGE_INFO info;
  info.boardType = 0x12345;  // low 16 bits only
  info.imageType = 0x10021;
  info.imageLength = 0x01020304;
  info.crc32 = 0xA1B2C3D4;
  // 18 bytes, high byte first: board type and image type as words, length and checksum as longs,
  // then 0x10 and five zeros. Board type 0x12345 goes out as 0x2345, image type 0x10021 as 0x0021.
  const P2FlashTransferRequest expected = {0x23, 0x45, 0x00, 0x21, 0x01, 0x02, 0x03, 0x04, 0xA1,
                                           0xB2, 0xC3, 0xD4, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00};
  EXPECT_EQ(FlashTransfer::BuildRequest(info), expected);

  // The long wait holds for image types 16 to 23. Both ends are tested together with their outer
  // neighbours 15 and 24.
  struct {
    uint32_t imageType, commit;
  } commits[] = {{15, 300000}, {16, 2700000}, {23, 2700000}, {24, 300000}, {5, 300000}};
  for (const auto& c : commits) EXPECT_EQ(FlashTransfer::CommitWaitFor(c.imageType), c.commit) << c.imageType;
  EXPECT_EQ(FlashTransfer::ChunkWaitFor(true, 1024), 600000u);
  EXPECT_EQ(FlashTransfer::ChunkWaitFor(false, 1024), 1024u);
  // The defaults are checked here because the transfers in the other tests run with replaced
  // timings.
  EXPECT_EQ(FlashTransferTiming{}.requestWait.count(), 120000);
  EXPECT_EQ(FlashTransferTiming{}.burnPause.count(), 5000);
}

TEST(FlashTransfer, SendsTheImageInChunksAndWaitsForTheBurn) {
  struct Case {
    uint32_t chunkSize;
    std::vector<uint32_t> lengths;
  } cases[] = {
      {1024, {1024, 1024, 452}},  // the last chunk is short
      {4096, {2500}},             // one chunk when the size exceeds the image
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chunkSize);
    // Accept the request, acknowledge each chunk, and report the burn as completed after the last
    // one.
    FlashEnv env({{Accept(c.chunkSize)}, true, 0, {Frame(P2Msg::FlashBurnCmpld)}});
    auto t = env.Start();
    ASSERT_TRUE(vktest::Eventually([&] { return t->IsFinished(); }));
    env.Stop(*t);
    EXPECT_FALSE(t->IsFailed()) << t->GetErrorText();
    EXPECT_EQ(t->GetState(), FlashTransfer::kEnded);
    // The size the device offered is kept as it is, even when 4096 is more than the 2500 bytes
    // there are to send.
    EXPECT_EQ(t->GetChunkSize(), c.chunkSize);

    // The request as the controller writes it (first word 1 for board type 3).
    auto frames = env.device.Frames();
    auto request =
        std::find_if(frames.begin(), frames.end(), [](const auto& f) { return f.type == P2Msg::FlashTransferReq; });
    ASSERT_NE(request, frames.end());
    // Image type 5 is the second word, and 0x09C4 is the body length, 2500.
    PeerBytes expected = {0x00, 0x01, 0x00, 0x05, 0x00, 0x00, 0x09, 0xC4};
    const PeerBytes crc = PeerBE32(env.info.crc32);
    expected.insert(expected.end(), crc.begin(), crc.end());
    for (uint8_t b : {0x10, 0x00, 0x00, 0x00, 0x00, 0x00}) expected.push_back(b);
    EXPECT_EQ(request->payload, expected);

    const auto chunks = env.Chunks();
    ASSERT_EQ(chunks.size(), c.lengths.size());
    uint32_t offset = 0;
    for (size_t i = 0; i < chunks.size(); ++i) {
      const auto& p = chunks[i].payload;
      // A chunk opens with 6 bytes: its number as a word, counted from 1, and its data length as a
      // long.
      EXPECT_EQ(PeerWord(p, 0), i + 1);
      EXPECT_EQ(PeerLong(p, 2), c.lengths[i]);
      // Has to hold before the comparison below, which would otherwise run past the end of the
      // body on an overlong chunk.
      ASSERT_EQ(p.size(), c.lengths[i] + 6);
      EXPECT_TRUE(std::equal(p.begin() + 6, p.end(), env.layout.body.begin() + offset));
      offset += c.lengths[i];
    }
    // Counts image bytes only, without the 6 bytes in front of each chunk.
    EXPECT_EQ(t->GetBytesSent(), 2500u);
  }
}

TEST(FlashTransfer, CommitWaitsByImageType) {
  for (uint32_t type : {16u, 23u, 5u}) {
    SCOPED_TRACE(type);
    // 100 bytes fit into one chunk, and no burn result follows it, so the transfer stays in the
    // commit stage while it is examined.
    FlashEnv env({{Accept(4096)}, true, 0, {}}, 100, type);
    auto t = env.Start();
    ASSERT_TRUE(vktest::Eventually([&] { return t->GetState() == FlashTransfer::kCommitting; }));
    EXPECT_EQ(t->GetWaitTime(), type == 5 ? 90000u : 120000u);
    EXPECT_EQ(t->GetStatusText(),
              "Committing in device \"" + env.DeviceText() + "\". This could take several minutes. Please wait...");
    const int progress = t->ProgressAt(FlashTransfer::Clock::now());
    EXPECT_GE(progress, 60);
    EXPECT_LE(progress, 100);
    // No burn result will come, so without this Join() would have to sit out the commit wait.
    t->Cancel();
    env.Stop(*t);
    EXPECT_TRUE(t->IsFailed());
    EXPECT_EQ(t->GetErrorText(), "User terminated it.");
  }
}

TEST(FlashTransfer, FailuresEndWithTheirText) {
  enum Action { kWait, kCancelAfterFirstChunk, kCutFile };
  struct Case {
    const char* name;
    FlashScript script;
    Action action;
    std::string text;  // "%s" stands for the device's description and address
  };
  // The nak of another type must end in the same time-out as silence, which shows that it was
  // ignored. The chunk nak row is completed in the loop below.
  const Case cases[] = {
      {"silent", {{}, true, 0, {}}, kWait, "Time out during downloading flash file to \"%s\""},
      {"nak of the request",
       {{Nak(P2Msg::FlashTransferReq, 5)}, true, 0, {}},
       kWait,
       "Flash transfer request failed for device \"%s\". Error cause: 5.\n\nPlease reboot the device and try again."},
      {"nak of another type",
       {{Nak(P2Msg::RequestAlias, 5)}, true, 0, {}},
       kWait,
       "Time out during downloading flash file to \"%s\""},
      {"chunk nak", {{Accept(1024)}, false, 0, {}}, kWait, ""},
      {"burn failed", {{Accept(1024)}, true, 0, {Frame(P2Msg::FlashBurnFailed)}}, kWait, "Flash burn failed."},
      {"chunk size 0",
       {{Accept(0)}, true, 0, {}},
       kWait,
       "Flash transfer accept with chunk size 0 from device \"%s\"."},
      {"file cut", {{Accept(1024)}, true, 0, {}}, kCutFile, "Unable to read file %p"},
      {"cancel", {{Accept(1024)}, false, 0, {}}, kCancelAfterFirstChunk, "User terminated it."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FlashScript script = c.script;
    std::string text = c.text;
    if (std::string(c.name) == "chunk nak") {
      // Sent right behind the accept without waiting for a chunk, so the transfer must fail with
      // cause 7 even when the nak overtakes its first chunk.
      script.onRequest.push_back(Frame(P2Msg::FlashChunkNak, Words({0, 7})));
      script.ackChunks = false;
      text = "Flash transfer failed for device \"%s\".CauseID: 7.\nPlease try again.";
    }
    FlashEnv env(script);
    if (c.action == kCutFile) {
      // Shorter than its header says since it was checked: 1000 body bytes.
      auto bytes = flashtest::FileBytes(env.layout);
      // This 1024 is the part of the file in front of the body, not the chunk size of the same
      // value.
      bytes.resize(1024 + 1000);
      flashtest::WriteFile(env.path, bytes);
    }
    FlashTransferTiming timing = Generous();
    // Only the rows that expect a time-out get the short wait. With it, a slow machine could turn
    // the other failures into time-outs.
    if (c.action == kWait && text.rfind("Time out", 0) == 0) timing.requestWait = std::chrono::milliseconds(50);
    auto t = env.Start(timing);
    if (c.action == kCancelAfterFirstChunk) {
      env.device.AwaitFrames(P2Msg::FlashChunk, 1);
      t->Cancel();
    }
    ASSERT_TRUE(vktest::Eventually([&] { return t->IsFinished(); }));
    env.Stop(*t);
    if (auto at = text.find("%s"); at != std::string::npos) text.replace(at, 2, env.DeviceText());
    if (auto at = text.find("%p"); at != std::string::npos) text.replace(at, 2, env.path.string());
    EXPECT_TRUE(t->IsFailed());
    EXPECT_EQ(t->GetErrorText(), text);
    if (c.action == kCutFile) {
      // The short read went out as it was: exactly the 1000 bytes read.
      const auto chunks = env.Chunks();
      // The file ends 1500 bytes short of the 2500 in info, so nothing is left for a second chunk.
      ASSERT_EQ(chunks.size(), 1u);
      EXPECT_EQ(PeerLong(chunks[0].payload, 2), 1000u);
      EXPECT_EQ(chunks[0].payload.size(), 1006u);
    }
  }
}

TEST(FlashTransfer, StatusNotificationOfTheBurnReachesTheAlarmPane) {
  // Without acknowledgements the transfer is still waiting on its first chunk while the
  // notifications are fed in.
  FlashEnv env({{Accept(1024)}, false, 0, {}});
  auto t = env.Start();
  env.device.AwaitFrames(P2Msg::FlashChunk, 1);
  // The message has three 4-byte fields, with value second and flags third. A smaller size cuts
  // into the flags.
  auto notify = [&](uint32_t value, uint32_t flags, size_t size = 12) {
    PeerBytes p = Words({0, value, flags});
    p.resize(size);
    t->HandleDownloadMessage(env.n.member.get(), P2Msg::StatChangeNotify, p.data(), p.size());
  };
  // The high word carries the number and the low word the status: 0x00D1 is 209 and 0x07D0 is
  // 2000.
  notify(0x00D107D0, 0x8);        // 209 with status 2000
  notify(0x00D20000, 0x8 | 0x1);  // 210
  notify(0x00D107D0, 0x4);        // no 0x8: ignored
  notify(0x00CF0000, 0x8);        // another number: ignored
  notify(0x00D107D0, 0x8, 11);    // too short: ignored
  env.alarmPane.PumpAll();
  std::vector<platform::LPARAM> values;
  for (const auto& p : env.alarmPane.Posted_()) {
    EXPECT_EQ(p.msg, vkmsg::UM_FPGA_DOWNLOAD_NOTIFICATION);
    EXPECT_EQ(p.device, env.n.member);
    values.push_back(p.lParam);
  }
  // The pane gets the whole value, number and status together, in the order of arrival.
  EXPECT_EQ(values, (std::vector<platform::LPARAM>{0x00D107D0, 0x00D20000}));
  EXPECT_FALSE(t->IsFinished());
  t->Cancel();
  env.Stop(*t);
}

TEST(FlashTransfer, OnlyTheRequestedDeviceSpeaksAndShortRepliesAreIgnored) {
  FlashEnv env({{}, true, 0, {}});
  auto t = env.Start();
  env.device.AwaitFrames(P2Msg::FlashTransferReq, 1);
  // The controller can have the frame before the transfer has moved its own state on, so the state
  // is awaited as well.
  ASSERT_TRUE(vktest::Eventually([&] { return t->GetState() == FlashTransfer::kRequestSent; }));
  auto other = std::make_shared<CVkSystemController>();
  auto deliver = [&](const CVkP2Device* from, uint32_t type, PeerBytes p) {
    t->HandleDownloadMessage(from, type, p.data(), p.size());
  };
  // Another device's replies could end or fake this transfer.
  deliver(other.get(), P2Msg::FlashBurnFailed, {});
  deliver(other.get(), P2Msg::FlashTransferAccept, Words({0, 1024}));
  deliver(other.get(), P2Msg::Nak, Words({P2Msg::FlashTransferReq, 1}));
  deliver(nullptr, P2Msg::FlashBurnCmpld, {});
  // Replies shorter than the fields read.
  deliver(env.n.member.get(), P2Msg::FlashTransferAccept, Words({0}));
  // Seven bytes, one short of the two 4-byte fields that a chunk nak carries.
  deliver(env.n.member.get(), P2Msg::FlashChunkNak, {0, 0, 0, 0, 0, 0, 0});
  deliver(env.n.member.get(), P2Msg::Nak, {0, 0, 0, 206, 0, 0, 0});
  EXPECT_EQ(t->GetState(), FlashTransfer::kRequestSent);
  EXPECT_FALSE(t->IsFinished());
  // Had the other device's accept with size 1024 been taken, chunks would have gone out.
  EXPECT_EQ(env.device.Count(P2Msg::FlashChunk), 0u);
  t->Cancel();
  env.Stop(*t);
  EXPECT_EQ(t->GetErrorText(), "User terminated it.");
}

TEST(FlashTransfer, BurnOnOnePairMemberDisconnectsThePairWhenTheOtherIsInactive) {
  for (bool otherActive : {false, true}) {
    SCOPED_TRACE(otherActive);
    FlashEnv env({{Accept(4096)}, true, 0, {Frame(P2Msg::FlashBurnCmpld)}}, 100);
    auto redundant = AddMember(env.n.pair, ScRecord(4, "SC-R", kRedundant | kStandby), "10.0.0.22", otherActive);
    // Drops what connecting and adding the second member posted, so that only messages from the
    // transfer are counted.
    env.frame.Clear();
    auto t = env.Start();
    ASSERT_TRUE(vktest::Eventually([&] { return t->IsFinished(); }));
    env.Stop(*t);
    EXPECT_FALSE(t->IsFailed());
    EXPECT_FALSE(env.n.member->IsActive());
    env.frame.PumpAll();
    size_t disconnects = 0;
    for (const auto& p : env.frame.Posted_())
      if (p.msg == vkmsg::UM_DEVICE_DISCONNECT) {
        ++disconnects;
        // The message names the pair, not the member that was burned.
        EXPECT_EQ(p.device, env.n.pair);
      }
    // While the other member is active the pair still has a working side, so it is not reported as
    // disconnected.
    EXPECT_EQ(disconnects, otherActive ? 0u : 1u);
  }
}

}  // namespace
