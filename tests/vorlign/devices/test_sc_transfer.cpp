// Configuration upload and download: against a scripted system controller on
// 127.0.0.1 an uploaded second-version configuration lands in the model with
// the controller's signature, a download sends the compressed block with its
// size and CRC, and two downloads at once each send their own block; corrupt
// uploads are refused; third-variant images larger than the other variants'
// upload; small controllers move the plain image.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "LogText.h"
#include "ScTransferTestSupport.h"
#include "TestSupport.h"
#include "UiThreadExecutor.h"
#include "corvane/model/SystemCtrlConfig_V3.h"
#include "vorlign/devices/DeviceServices.h"

using namespace sctest;
using sctx::NetworkPair;
using vktest::ScriptedP2Peer;

namespace {

// The pair 45 and 0x0200 is what makes start-up build a CSystemCtrlConfig_V2 model; the tests that
// use this answer assert that type.
PeerBytes SecondVersionSubInfo(const std::string& serial = "SC-1") { return SubInfo(serial, {{45, 0x0200}}); }

// The start-up answers, and the transfer messages handled by `transfer`
// (which returns false for what it does not handle).
using TransferScript = std::function<bool(const ScriptedP2Peer::Frame&, std::vector<PeerBytes>&)>;
// The transfer handler sees each frame first. When it returns true its replies go out even if
// there are none, so a handler can swallow a message and leave the sender waiting. When it returns
// false, anything it put in the list is discarded and the start-up script answers. Both scripts
// are captured by value, but a handler that captures test locals by reference still needs them to
// outlive the device's use of it.
ScriptedP2Peer::Script WithTransfer(TransferScript transfer, const std::string& serial = "SC-1") {
  auto base = SystemControllerScript(SecondVersionSubInfo(serial));
  return [base, transfer](const ScriptedP2Peer::Frame& f) {
    std::vector<PeerBytes> replies;
    if (transfer(f, replies)) return replies;
    return base(f);
  };
}

// A controller that acknowledges both download messages, after `beforeAck`.
ScriptedP2Peer::Script AcknowledgingDownloads(std::function<void()> beforeAck = {},
                                              const std::string& serial = "SC-1") {
  return WithTransfer(
      [beforeAck](const ScriptedP2Peer::Frame& f, std::vector<PeerBytes>& out) {
        // Everything else, start-up traffic included, falls through to the base script.
        if (f.type != SCMsg::InitBulkConfig && f.type != SCMsg::TransmitBulkConfig) return false;
        // The hook runs only for the announcement and before its acknowledgement is queued. A hook
        // that blocks therefore holds back the sender's block, which is not sent until that
        // acknowledgement arrives. The default empty function tests false and is skipped.
        if (f.type == SCMsg::InitBulkConfig && beforeAck) beforeAck();
        // An acknowledgement names the message it answers in its first 32-bit word; the sender
        // uses it to tell the two download steps apart.
        out.push_back(PeerFrame(SCMsg::Ack, Words({f.type})));
        return true;
      },
      serial);
}

// Brings the pair up against the device and returns its model.
std::shared_ptr<CSCCommonCfg> StartUp(NetworkPair& n, vktest::MainFrameRecorder& frame) {
  // The model is read only after the new-device message has arrived; without that message the
  // result is null, so callers check it. The recorder keeps earlier messages, so a second start-up
  // on the same recorder needs a Clear() first, or the old message would end the wait at once.
  n.pair->QueuePairCheck(nullptr);
  if (!frame.WaitFor(vkmsg::UM_NEW_DEVICE_FOUND)) return nullptr;
  return n.pair->GetConfiguration();
}

// Records the ping thread's stops and starts and each transfer run under
// the progress dialog (direction, show-result flag, answer); answers as the
// headless default, which waits without a window.
class PingRecordingServices : public HeadlessDeviceServices {
 public:
  void StopPingThread() override { calls.push_back("stop"); }
  void StartPingThread() override { calls.push_back("start"); }
  int RunConfigTransfer(const std::shared_ptr<CVkSystemController>& controller, bool upload, bool showResult) override {
    // The transfer runs to its end before it is recorded. Its place in the list is therefore the
    // moment it finished, and a "start" after it shows that the ping thread stayed stopped for the
    // whole transfer.
    const int answer = HeadlessDeviceServices::RunConfigTransfer(controller, upload, showResult);
    calls.push_back(std::string(upload ? "upload" : "download") + (showResult ? " shown" : "") +
                    (answer == IDOK ? " OK" : " Cancel"));
    return answer;
  }
  std::vector<std::string> calls;
};

}  // namespace

TEST(ScTransfer, UploadedSecondVersionConfigurationLandsInTheModelWithTheControllersSignature) {
  sctx::RecordingUi ui;
  vktest::ScopedUiServices uiScope(ui);
  PingRecordingServices services;
  // The services are registered by address and live on this stack frame, so the test unregisters
  // them with a null pointer before it returns.
  SetDeviceServices(&services);
  vktest::MainFrameRecorder frame;
  ScriptedP2Peer device(SystemControllerScript(SecondVersionSubInfo()));
  NetworkPair n(device, 4, "SC-1", "10.0.0.21");
  auto model = StartUp(n, frame);
  ASSERT_TRUE(dynamic_cast<CSystemCtrlConfig_V2*>(model.get()));

  // The controller's configuration: the same variant and limits, its own name.
  CSystemCtrlConfig_V2 source;
  // Copying the live model gives the source the same variant and limits, so the name is the only
  // deliberate difference and shows which configuration the model holds.
  source.CopyFrom(model.get(), 1);
  sctx::Rename(source, "ON THE CONTROLLER");
  const std::vector<uint8_t> image = sctx::ImageOf(source);
  ASSERT_EQ(image.size(), 4800250u);
  const std::vector<uint8_t> block = sctx::Compress(image);
  p2_present_signature_data signature{};
  // The digest is taken from the source, not from the model. It must not match before the upload,
  // or the match afterwards would prove nothing.
  ASSERT_TRUE(CSystemCtrlConfig_V1::StreamDigest<p2_configuration_2_0>(source, signature.digest));
  EXPECT_EQ(model->IsSignatureMatch(&signature), 0);

  // The script is replaced only now because the block is built from the model that start-up
  // produced. The upload takes two steps: the request is answered with an announcement of block
  // size, image size and CRC, and the block follows only when that announcement has been
  // acknowledged.
  device.SetScript(WithTransfer([&](const ScriptedP2Peer::Frame& f, std::vector<PeerBytes>& out) {
    if (f.type == SCMsg::RequestBulkConfig) {
      out.push_back(
          PeerFrame(SCMsg::InitBulkConfig, sctx::InitPayload(static_cast<uint32_t>(block.size()),
                                                             static_cast<uint32_t>(image.size()), sctx::Crc(image))));
      return true;
    }
    if (f.type == SCMsg::Ack && platform::GetBE32(f.payload.data()) == SCMsg::InitBulkConfig) {
      out.push_back(PeerFrame(SCMsg::TransmitBulkConfig, block));
      return true;
    }
    return false;
  }));
  // Marked as modified so that the cleared mark below can only come from the upload.
  model->SetModified(1);
  EXPECT_EQ(n.pair->RequestConfiguration(1), 1);

  EXPECT_EQ(sctx::SystemNameOf(*model), "ON THE CONTROLLER");
  EXPECT_EQ(model->IsSignatureMatch(&signature), 1);
  EXPECT_EQ(model->IsModified(), 0);
  EXPECT_EQ(n.member->GetTransferResult(), 1);
  EXPECT_EQ(n.member->IsUploadingConfigure(), 0);
  auto frames = device.Frames();
  auto request =
      std::find_if(frames.begin(), frames.end(), [](const auto& f) { return f.type == SCMsg::RequestBulkConfig; });
  ASSERT_NE(request, frames.end());
  // The same two bytes, 256 as a big-endian 16-bit value, close the announcement that a download
  // sends.
  EXPECT_EQ(request->payload, (PeerBytes{0x01, 0x00}));
  SetDeviceServices(nullptr);
  // No "stop" or "start" surrounds the upload: unlike a download, it leaves the ping thread alone.
  EXPECT_EQ(services.calls, std::vector<std::string>{"upload shown OK"});
}

namespace {

// The upload's progress display as the user leaves it: Cancel pressed once
// the controller has the request, or (without a cancel) waited out.
class GivingUpServices : public HeadlessDeviceServices {
 public:
  explicit GivingUpServices(ScriptedP2Peer& device) : device_(device) {}
  // TimeOut and ToTheEnd take the same path through RunConfigTransfer. What separates them is set
  // outside: the controller's time-outs and whether the script answers.
  enum class Wait { Cancel, TimeOut, ToTheEnd } wait = Wait::Cancel;
  int RunConfigTransfer(const std::shared_ptr<CVkSystemController>& controller, bool upload, bool) override {
    if (!upload || !controller) return IDCANCEL;
    ++requests_;
    if (wait != Wait::Cancel) return controller->WaitForConfigTransfer(true, nullptr) == 1 ? IDOK : IDCANCEL;
    // The device keeps all the frames it has received, so the wait is for as many requests as have
    // been made so far. Cancelling earlier could end the upload before the controller had seen the
    // request.
    device_.AwaitFrames(SCMsg::RequestBulkConfig, requests_);
    // Nothing sets this event later; it is handed over already signalled, so the wait ends as
    // cancelled without the time-outs playing a part.
    platform::Event cancel(true, true);
    return controller->WaitForConfigTransfer(true, &cancel) == 1 ? IDOK : IDCANCEL;
  }

 private:
  ScriptedP2Peer& device_;
  // Counts the uploads run through this object, to match the device's running total of request
  // frames.
  size_t requests_ = 0;
};

}  // namespace

// Get from controller given up while the controller holds its answer (the
// user's Cancel, or the wait's time-out): nothing is installed. The model
// keeps its content and its modified mark, and the answer that comes
// afterwards is logged and dropped, neither acknowledged nor read. The next
// request takes its answer as ever.
TEST(ScTransfer, AnUploadGivenUpInstallsNothingAndDropsTheAnswerThatComesLater) {
  for (const auto wait : {GivingUpServices::Wait::Cancel, GivingUpServices::Wait::TimeOut}) {
    SCOPED_TRACE(wait == GivingUpServices::Wait::Cancel ? "cancelled" : "past the time-out");
    sctx::RecordingUi ui;
    vktest::ScopedUiServices uiScope(ui);
    vktest::MainFrameRecorder frame;
    // Holds its answer to Request bulk config; sends the block once its
    // announcement is acknowledged.
    PeerBytes block;
    // The block is captured by reference because the device must exist before the model it is
    // built from; it is filled in further down. Returning true with no reply is how the request is
    // held unanswered.
    ScriptedP2Peer device(WithTransfer([&block](const ScriptedP2Peer::Frame& f, std::vector<PeerBytes>& out) {
      if (f.type == SCMsg::RequestBulkConfig) return true;
      if (f.type != SCMsg::Ack || platform::GetBE32(f.payload.data()) != SCMsg::InitBulkConfig) return false;
      out.push_back(PeerFrame(SCMsg::TransmitBulkConfig, block));
      return true;
    }));
    GivingUpServices services(device);
    services.wait = wait;
    SetDeviceServices(&services);
    NetworkPair n(device, 4, "SC-1", "10.0.0.21");
    auto model = StartUp(n, frame);
    ASSERT_TRUE(dynamic_cast<CSystemCtrlConfig_V2*>(model.get()));
    vktest::UiThreadExecutor window;

    CSystemCtrlConfig_V2 controllers;
    controllers.CopyFrom(model.get(), 1);
    sctx::Rename(controllers, "ON THE CONTROLLER");
    const std::vector<uint8_t> image = sctx::ImageOf(controllers);
    block = sctx::Compress(image);
    const PeerBytes announce = PeerFrame(
        SCMsg::InitBulkConfig,
        sctx::InitPayload(static_cast<uint32_t>(block.size()), static_cast<uint32_t>(image.size()), sctx::Crc(image)));
    // The local name differs from the controller's, so any part of the late answer that got
    // installed would show.
    sctx::Rename(*model, "EDITED HERE");
    model->SetModified(1);
    // Only the time-out pass shortens the waits. The cancel pass keeps the normal ones, so its
    // quick end comes from the cancel event.
    if (wait == GivingUpServices::Wait::TimeOut)
      n.member->SetTransferTimeouts(std::chrono::milliseconds(30), std::chrono::milliseconds(30));
    // The log counts below must cover this pass only, as the loop runs twice.
    vktest::FreshLog();

    EXPECT_EQ(n.pair->RequestConfiguration(1), 0);
    EXPECT_EQ(device.Count(SCMsg::RequestBulkConfig), 1u);
    EXPECT_EQ(sctx::SystemNameOf(*model), "EDITED HERE");
    EXPECT_EQ(model->IsModified(), 1);
    EXPECT_EQ(n.member->GetTransferResult(), 0);
    EXPECT_EQ(n.member->IsUploadingConfigure(), 0);

    // The answer comes: announcement and block.
    device.Push(announce);
    device.Push(PeerFrame(SCMsg::TransmitBulkConfig, block));
    // This is the shared tail of both log lines. Two occurrences mean that the announcement and
    // the block have both been handled, which makes it a sound point to go on from; the counts
    // after it tell the two apart.
    const std::string dropped = " from controller [" + n.member->GetAlias() +
                                "/10.0.0.21] came after the upload was cancelled or timed out; dropped.";
    vktest::Eventually([&] { return vktest::LogOccurrences(dropped) == 2; });
    EXPECT_EQ(vktest::LogOccurrences("Upload Configuration: Init bulk config" + dropped), 1u);
    EXPECT_EQ(vktest::LogOccurrences("Upload Configuration: Transmit bulk config" + dropped), 1u);
    EXPECT_EQ(vktest::LogOccurrences("Finished uploading configuration"), 0u);
    // Work queued for the UI thread runs now, so an installation that was merely postponed would
    // be seen by the checks that follow.
    window.Drain();
    EXPECT_EQ(sctx::SystemNameOf(*model), "EDITED HERE");
    EXPECT_EQ(model->IsModified(), 1);
    size_t acknowledged = 0;
    for (const auto& f : device.Frames())
      acknowledged += f.type == SCMsg::Ack && platform::GetBE32(f.payload.data()) == SCMsg::InitBulkConfig;
    EXPECT_EQ(acknowledged, 0u) << "the announcement of a dropped answer is not acknowledged";

    // Asked again, its answer is taken.
    n.member->SetTransferTimeouts(std::chrono::minutes(5), std::chrono::minutes(10));
    services.wait = GivingUpServices::Wait::ToTheEnd;
    device.SetScript(WithTransfer([&](const ScriptedP2Peer::Frame& f, std::vector<PeerBytes>& out) {
      if (f.type == SCMsg::RequestBulkConfig) {
        out.push_back(announce);
        return true;
      }
      if (f.type != SCMsg::Ack || platform::GetBE32(f.payload.data()) != SCMsg::InitBulkConfig) return false;
      out.push_back(PeerFrame(SCMsg::TransmitBulkConfig, block));
      return true;
    }));
    EXPECT_EQ(n.pair->RequestConfiguration(1), 1);
    EXPECT_EQ(sctx::SystemNameOf(*model), "ON THE CONTROLLER");
    EXPECT_EQ(model->IsModified(), 0);
    // Done inside the loop because the services object belongs to this pass and is gone before the
    // next one begins.
    SetDeviceServices(nullptr);
  }
}

TEST(ScTransfer, DownloadSendsTheCompressedBlockWithItsSizesAndCrc) {
  sctx::RecordingUi ui;
  vktest::ScopedUiServices uiScope(ui);
  PingRecordingServices services;
  SetDeviceServices(&services);
  vktest::MainFrameRecorder frame;
  ScriptedP2Peer device(AcknowledgingDownloads());
  NetworkPair n(device, 4, "SC-1", "10.0.0.21");
  auto model = StartUp(n, frame);
  ASSERT_NE(model, nullptr);
  // The edit and the modified mark come before the image is taken, so the image is exactly what
  // the download must carry.
  sctx::Rename(*model, "EDITED HERE");
  model->SetModified(1);
  const std::vector<uint8_t> image = sctx::ImageOf(*model);

  EXPECT_EQ(n.pair->DownloadConfiguration(), 1);
  SetDeviceServices(nullptr);
  EXPECT_EQ(model->IsModified(), 0) << "the controller holds the configuration now";
  EXPECT_EQ(services.calls, (std::vector<std::string>{"stop", "download shown OK", "start"}))
      << "the ping thread waits for the transfer";

  PeerBytes init, block;
  // The payloads are copied out by type; were a message sent twice, the last one would be kept.
  for (const auto& f : device.Frames()) {
    if (f.type == SCMsg::InitBulkConfig) init = f.payload;
    if (f.type == SCMsg::TransmitBulkConfig) block = f.payload;
  }
  // Fourteen bytes: block size at 0, image size at 4 and CRC at 8 as 32-bit big-endian words, then
  // a 16-bit value at 12. The CRC is that of the plain image, not of the compressed block.
  ASSERT_EQ(init.size(), 14u);
  EXPECT_EQ(platform::GetBE32(init.data()), block.size());
  EXPECT_EQ(platform::GetBE32(init.data() + 4), image.size());
  EXPECT_EQ(platform::GetBE32(init.data() + 8), sctx::Crc(image));
  EXPECT_EQ(platform::GetBE16(init.data() + 12), 256);
  EXPECT_LT(block.size(), image.size());
  EXPECT_EQ(sctx::Uncompress(block, image.size()), image);
  EXPECT_EQ(n.member->GetTransferProgress(), 95);
}

// Both downloads have prepared their blocks before either controller asks
// for one: each controller still receives its own configuration.
TEST(ScTransfer, TwoDownloadsAtOnceEachSendTheirOwnConfiguration) {
  vktest::ScriptedUiServices ui;
  vktest::ScopedUiServices uiScope(ui);
  vktest::MainFrameRecorder frame;
  std::mutex m;
  std::condition_variable cv;
  int inits = 0;
  // A meeting point for the two controllers. The first announcement raises the count to 1 and
  // waits; the second raises it to 2 and releases both. Each script has to run on its own thread,
  // and the downloads have to run at the same time, or the wait would never end.
  auto bothPrepared = [&] {
    std::unique_lock<std::mutex> lk(m);
    ++inits;
    cv.notify_all();
    vktest::WaitUntil(cv, lk, vktest::kNoTimeout, [&] { return inits >= 2; });
  };
  // Each script gets its own copy of the hook, but the copies refer to the same counter, mutex and
  // condition variable.
  ScriptedP2Peer deviceA(AcknowledgingDownloads(bothPrepared, "SC-A"));
  ScriptedP2Peer deviceB(AcknowledgingDownloads(bothPrepared, "SC-B"));
  NetworkPair a(deviceA, 4, "SC-A", "10.0.0.21");
  NetworkPair b(deviceB, 4, "SC-B", "10.0.0.22");
  auto modelA = StartUp(a, frame);
  // Drops A's new-device message, which would otherwise satisfy the wait for B.
  frame.Clear();
  auto modelB = StartUp(b, frame);
  ASSERT_TRUE(modelA && modelB);
  sctx::Rename(*modelA, "CONFIGURATION A");
  sctx::Rename(*modelB, "CONFIGURATION B");
  const auto imageA = sctx::ImageOf(*modelA);
  const auto imageB = sctx::ImageOf(*modelB);
  // With equal images a swapped block would go unnoticed.
  ASSERT_NE(imageA, imageB);

  int resultA = 0;
  // One download runs on a second thread and the other on this one; resultA is read only after the
  // join.
  std::thread other([&] { resultA = a.pair->DownloadConfiguration(); });
  const int resultB = b.pair->DownloadConfiguration();
  other.join();
  EXPECT_EQ(resultA, 1);
  EXPECT_EQ(resultB, 1);
  EXPECT_EQ(inits, 2);

  // Returns an empty block when none was sent, which then fails the comparison with the image.
  auto blockOf = [](ScriptedP2Peer& d) {
    for (const auto& f : d.Frames())
      if (f.type == SCMsg::TransmitBulkConfig) return f.payload;
    return PeerBytes{};
  };
  EXPECT_EQ(sctx::Uncompress(blockOf(deviceA), imageA.size()), imageA);
  EXPECT_EQ(sctx::Uncompress(blockOf(deviceB), imageB.size()), imageB);
}

// --- refused uploads -------------------------------------------------------------------

TEST(ScTransfer, CorruptUploadsAreRefusedAndLeaveTheModelAlone) {
  vktest::MainFrameRecorder frame;
  UnitPair u(4);
  u.pair->CreateConfiguration(2);
  auto model = u.pair->GetConfiguration();
  ASSERT_NE(model, nullptr);
  CSystemCtrlConfig_V2 source;
  source.CopyFrom(model.get(), 1);
  sctx::Rename(source, "UPLOADED");
  const auto image = sctx::ImageOf(source);
  const auto block = sctx::Compress(image);
  const uint32_t crc = sctx::Crc(image);
  const auto size = static_cast<uint32_t>(block.size());
  const auto length = static_cast<uint32_t>(image.size());
  // Cut by 16 bytes, and the matching case announces the shortened size. The size check therefore
  // passes and the damage has to be found in the content.
  PeerBytes truncated(block.begin(), block.end() - 16);

  // Each case delivers an announcement and a block and names the expected transfer result. Deflate
  // expands at most 1032 to 1, so an image of size * 1032 + 1 bytes is one more than the block
  // could ever yield. An announced length one byte too long is accepted: the length acts as an
  // upper bound, and the CRC over the bytes that really came out decides.
  struct Case {
    const char* name;
    PeerBytes init;
    PeerBytes block;
    int result;
  } cases[] = {
      {"intact", sctx::InitPayload(size, length, crc), block, 1},
      {"one byte more announced", sctx::InitPayload(size + 1, length, crc), block, 0},
      {"truncated block", sctx::InitPayload(size - 16, length, crc), truncated, 0},
      {"wrong CRC", sctx::InitPayload(size, length, crc ^ 1), block, 0},
      {"image larger than the block can inflate to", sctx::InitPayload(size, size * 1032 + 1, crc), block, 0},
      {"image of 4 GiB", sctx::InitPayload(size, 0xFFFFFFFF, crc), block, 0},
      {"image shorter than announced", sctx::InitPayload(size, length + 1, crc), block, 1},
      {"init without its words", PeerBytes(8, 0), block, 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    vktest::FreshLog();
    sctx::Rename(*model, "BEFORE");
    auto& c = *u.primary.controller;
    // No request is made here, so the state of a running upload is set by hand. The result starts
    // at -1, which neither outcome uses, so a 0 or 1 below was written by the message handlers in
    // this case.
    c.UploadDoneEvent().Reset();
    c.SetUploadingConfigure(1);
    c.SetTransferResult(-1);
    // Sent messages pile up across cases; clearing them lets the check below expect a single
    // acknowledgement.
    u.primary.protocol->sent.clear();
    u.Deliver(SCMsg::InitBulkConfig, k.init);
    // Twelve bytes are the three 32-bit words. A shorter announcement fails the upload by itself,
    // without an acknowledgement, so no block is delivered for it. Longer ones are acknowledged
    // even when they announce an impossible image.
    if (k.init.size() >= 12) {
      ASSERT_EQ(u.Sent(), (std::vector<uint32_t>{SCMsg::Ack}));
      EXPECT_EQ(platform::GetBE32(u.primary.protocol->sent[0].second.data()), SCMsg::InitBulkConfig);
      EXPECT_EQ(c.GetTransferProgress(), 35);
      u.Deliver(SCMsg::TransmitBulkConfig, k.block);
    }
    EXPECT_EQ(c.GetTransferResult(), k.result);
    EXPECT_TRUE(c.UploadDoneEvent().IsSet());
    EXPECT_EQ(c.IsUploadingConfigure(), 0);
    EXPECT_EQ(sctx::SystemNameOf(*model), k.result == 1 ? "UPLOADED" : "BEFORE");
    // The prefixes pick the two oversized cases and leave out "image shorter than announced",
    // which succeeds.
    if (std::string(k.name).starts_with("image larger") || std::string(k.name).starts_with("image of")) {
      EXPECT_EQ(vktest::LogOccurrences("Upload Configuration Error: Errors during memory allocation."), 1u);
    }
    if (k.result == 1) {
      EXPECT_EQ(c.GetTransferProgress(), 95);
    }
  }
}

// A third-variant image grows with its pictures (305 bytes each) and touch
// panels (542,300 bytes each) past the size of the first two variants' image;
// such an upload lands in the model like any other.
TEST(ScTransfer, ThirdVariantImagesLargerThanTheOtherVariantsUpload) {
  vktest::UiThreadExecutor window;
  vktest::MainFrameRecorder frame;
  UnitPair u(4);
  u.pair->CreateConfiguration(3);
  // The third variant's model may not be there when CreateConfiguration returns, so the test polls
  // for it.
  vktest::Eventually([&] { return u.pair->GetConfiguration() != nullptr; });
  auto model = u.pair->GetConfiguration();
  ASSERT_TRUE(dynamic_cast<CSystemCtrlConfig_V3*>(model.get()));

  // The key list goes in before the panel, which refers to it by id 1. Panel id 5 is what the case
  // looks up after the upload.
  auto onePanel = [](CSystemCtrlConfig_V3& cfg) {
    auto list = std::make_unique<p2_com_data_key_list_data>();
    list->id = 1;
    std::strcpy(list->name, "TOUCH KEYS");
    list->panelType = P2_PANEL_TAPFIELD72;
    ASSERT_EQ(cfg.Config_Set_DataKeyListData(list.get()), 1);
    p2_com_panel_data panel{};
    panel.id = 5;
    std::strcpy(panel.name, "TOUCH");
    panel.panelType = P2_PANEL_TAPFIELD72;
    panel.requesterCode = 1;
    panel.dataKeyListId = 1;
    ASSERT_EQ(cfg.Config_Set_PanelData(&panel), 1);
  };
  // Ids run from 1 to 200 for both kinds; finding number 200 of each afterwards shows that the
  // tail of the lists arrived too.
  auto manyPictures = [](CSystemCtrlConfig_V3& cfg) {
    for (uint16_t id = 1; id <= 200; ++id) {
      p2_com_source_data src{};
      src.id = src.number = id;
      std::snprintf(src.name, sizeof src.name, "SOURCE %u", static_cast<unsigned>(id));
      std::snprintf(src.nickName, sizeof src.nickName, "S%u", static_cast<unsigned>(id));
      ASSERT_EQ(cfg.Config_Set_SrcData(&src), 1) << id;
      p2_com_destination_data dest{};
      dest.id = dest.number = id;
      std::snprintf(dest.name, sizeof dest.name, "DESTINATION %u", static_cast<unsigned>(id));
      std::snprintf(dest.nickName, sizeof dest.nickName, "D%u", static_cast<unsigned>(id));
      ASSERT_EQ(cfg.Config_Set_DestData(&dest), 1) << id;
    }
  };
  struct Case {
    const char* name;
    std::function<void(CSystemCtrlConfig_V3&)> fill;
    std::function<bool(CSCCommonCfg&)> holds;
  } cases[] = {
      {"one touch panel", onePanel,
       [](CSCCommonCfg& m) {
         const p2_com_panel_data* panel = m.Config_Get_Panel(5);
         return panel != nullptr && panel->panelType == P2_PANEL_TAPFIELD72;
       }},
      {"200 sources and 200 destinations", manyPictures,
       [](CSCCommonCfg& m) { return m.Config_Get_Source(200) != nullptr && m.Config_Get_Destination(200) != nullptr; }},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    CSystemCtrlConfig_V3 source;
    // The copy is taken from the live model, which in the second case is the configuration the
    // first upload installed.
    source.CopyFrom(model.get(), 1);
    sctx::Rename(source, "LARGE");
    k.fill(source);
    // A failed ASSERT inside a fill function leaves only that function, so the test has to stop
    // itself here.
    if (HasFatalFailure()) return;
    const auto image = sctx::ImageOf(source);
    // Guards the purpose of the test: at or below this size the upload would not show that larger
    // images are accepted.
    ASSERT_GT(image.size(), 4905376u) << "larger than the other variants' image";
    const auto block = sctx::Compress(image);

    sctx::Rename(*model, "BEFORE");
    auto& c = *u.primary.controller;
    c.UploadDoneEvent().Reset();
    c.SetUploadingConfigure(1);
    c.SetTransferResult(-1);
    u.Deliver(SCMsg::InitBulkConfig, sctx::InitPayload(static_cast<uint32_t>(block.size()),
                                                       static_cast<uint32_t>(image.size()), sctx::Crc(image)));
    u.Deliver(SCMsg::TransmitBulkConfig, block);
    EXPECT_EQ(c.GetTransferResult(), 1);
    EXPECT_TRUE(c.UploadDoneEvent().IsSet());
    EXPECT_EQ(sctx::SystemNameOf(*model), "LARGE");
    EXPECT_TRUE(k.holds(*model));
  }
}

// --- small controllers -------------------------------------------------------------------

TEST(ScTransfer, SmallControllerMovesThePlainImageAndAShortImageFails) {
  vktest::MainFrameRecorder frame;
  UnitPair u(9);
  u.pair->CreateConfiguration(4);
  auto model = u.pair->GetConfiguration();
  ASSERT_NE(model, nullptr);
  auto& c = *u.primary.controller;
  sctx::Rename(*model, "TARVO");
  model->SetModified(1);
  const auto image = sctx::ImageOf(*model);
  ASSERT_EQ(image.size(), 247728u);

  // Download: the block is the image itself.
  ASSERT_EQ(u.pair->DownloadConfigurationNoDlg(), 1);
  ASSERT_EQ(u.Sent(), (std::vector<uint32_t>{SCMsg::InitBulkConfig}));
  const auto& init = u.primary.protocol->sent[0].second;
  // Nothing is compressed, so block size and image size are both 247728.
  EXPECT_EQ(platform::GetBE32(init.data()), image.size());
  EXPECT_EQ(platform::GetBE32(init.data() + 4), image.size());
  EXPECT_EQ(platform::GetBE32(init.data() + 8), sctx::Crc(image));
  EXPECT_EQ(model->IsModified(), 1) << "not saved before the controller has it";
  // This acknowledgement releases the block. Progress stands at 60 once the block is out; only the
  // acknowledgement of the block itself sets the result, signals the end and clears the modified
  // mark.
  u.Deliver(SCMsg::Ack, Words({SCMsg::InitBulkConfig}));
  ASSERT_EQ(u.Sent().back(), SCMsg::TransmitBulkConfig);
  EXPECT_EQ(u.primary.protocol->sent.back().second, image);
  EXPECT_EQ(c.GetTransferProgress(), 60);
  u.Deliver(SCMsg::Ack, Words({SCMsg::TransmitBulkConfig}));
  EXPECT_EQ(c.GetTransferResult(), 1);
  EXPECT_TRUE(c.DownloadDoneEvent().IsSet());
  EXPECT_EQ(model->IsModified(), 0);

  // Upload: no size or CRC words are checked, but the image must be whole.
  for (size_t cut : {size_t{0}, size_t{1}}) {
    SCOPED_TRACE(cut);
    sctx::Rename(*model, "BEFORE");
    c.UploadDoneEvent().Reset();
    // The words 1, 2 and 3 fit neither the image's size nor its CRC, yet the whole image is
    // accepted.
    u.Deliver(SCMsg::InitBulkConfig, sctx::InitPayload(1, 2, 3));
    u.Deliver(SCMsg::TransmitBulkConfig, PeerBytes(image.begin(), image.end() - static_cast<long>(cut)));
    EXPECT_TRUE(c.UploadDoneEvent().IsSet());
    EXPECT_EQ(c.GetTransferResult(), cut == 0 ? 1 : 0);
    EXPECT_EQ(sctx::SystemNameOf(*model), cut == 0 ? "TARVO" : "BEFORE");
  }
}

TEST(ScTransfer, RefusedOrUnpreparedDownloadEndsAsFailed) {
  vktest::MainFrameRecorder frame;
  UnitPair u(4);
  u.pair->CreateConfiguration(2);
  auto& c = *u.primary.controller;

  // An acknowledgement without a prepared block sends nothing.
  c.DownloadDoneEvent().Reset();
  u.Deliver(SCMsg::Ack, Words({SCMsg::InitBulkConfig}));
  EXPECT_TRUE(u.Sent().empty());
  EXPECT_EQ(c.GetTransferResult(), 0);
  EXPECT_TRUE(c.DownloadDoneEvent().IsSet());

  // Either message can be refused. Each round starts a new download, so the second also shows that
  // a refused one does not block the next. The refusal of the block is delivered without the
  // announcement having been acknowledged, and it still ends the transfer.
  for (uint32_t refused : {SCMsg::InitBulkConfig, SCMsg::TransmitBulkConfig}) {
    SCOPED_TRACE(refused);
    c.DownloadDoneEvent().Reset();
    ASSERT_EQ(c.StartConfigurationDownload(), 1);
    EXPECT_EQ(c.GetTransferProgress(), 50);
    // Like an acknowledgement, a refusal carries the refused message's type in its first word.
    u.Deliver(SCMsg::Nak, Words({refused, 4}));
    EXPECT_EQ(c.GetTransferResult(), 0);
    EXPECT_TRUE(c.DownloadDoneEvent().IsSet());
  }
}

TEST(ScTransfer, UploadDialogThatTimesOutFails) {
  sctx::RecordingUi ui;
  vktest::ScopedUiServices uiScope(ui);
  vktest::MainFrameRecorder frame;
  UnitPair u(4);
  u.pair->CreateConfiguration(2);
  auto& c = *u.primary.controller;
  // Nobody answers for this pair, so both waits run out; 30 ms keeps the test short, and the same
  // limits serve the download at the end.
  c.SetTransferTimeouts(std::chrono::milliseconds(30), std::chrono::milliseconds(30));
  // Set beforehand so that the 0 checked below shows the time-out clearing the flag.
  c.SetUploadingConfigure(1);
  vktest::FreshLog();
  EXPECT_EQ(u.pair->RequestConfiguration(1), 0);
  EXPECT_EQ(u.Sent(), (std::vector<uint32_t>{SCMsg::RequestBulkConfig}));
  EXPECT_EQ(c.GetTransferResult(), 0);
  EXPECT_EQ(c.IsUploadingConfigure(), 0);
  EXPECT_EQ(
      vktest::LogOccurrences("Time out when initializing configuration information from [" + c.GetIPAddress() + "]"),
      1u);

  // A download the controller never acknowledges ends the same way.
  EXPECT_EQ(u.pair->DownloadConfiguration(), 0);
  EXPECT_EQ(
      vktest::LogOccurrences("Time out during downloading configuration information to [" + c.GetIPAddress() + "]"),
      1u);
}
