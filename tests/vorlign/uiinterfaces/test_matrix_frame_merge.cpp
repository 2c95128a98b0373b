// A discovered matrix frame handed to the registry: appended, merged into a
// known frame by base address or MAC with matching counts, or flagged as an
// IP conflict; the discovered objects are let go afterwards.
#include <gtest/gtest.h>

#include "../devices/ScTransferTestSupport.h"
#include "MatrixFrameUiTestSupport.h"

namespace {

using namespace mfui;

// A frame as discovery hands it over: its pair with the members asked for.
struct FoundMatrixFrame {
  // Ownership runs downwards: the constructor puts the pair under the frame, and AddMatrixFrame
  // puts the controllers under the pair. This struct also holds a reference to each object, so
  // none of them can expire while it lives.
  std::shared_ptr<CVkMatrixFrame> frame = std::make_shared<CVkMatrixFrame>();
  std::shared_ptr<CVkHAFrameController> pair = std::make_shared<CVkHAFrameController>();
  std::shared_ptr<CVkFrameController> primary, redundant;

  struct Member {
    std::string serial, ip;
    // Goes into byte 45 of the announce record. Tests that need two frames to be the same unit
    // give both the same value here.
    uint8_t mac = 0x10;
  };
  // Counts of the entity record: inputs at 66, outputs at 68.
  FoundMatrixFrame(const Member& p, const Member* r, uint16_t inputs = 4, uint16_t outputs = 4) {
    // The primary is always built, while a null r leaves redundant empty and the pair with one
    // controller. That lets a test register an incomplete frame and see the merge fill it in.
    primary = AddMatrixFrame(p, fctest::kActivePrimary, inputs, outputs);
    if (r != nullptr) redundant = AddMatrixFrame(*r, fctest::kStandbyRedundant, inputs, outputs);
    frame->AddChildDevice(pair);
  }
  std::shared_ptr<CVkFrameController> AddMatrixFrame(const Member& m, uint32_t status, uint16_t inputs,
                                                     uint16_t outputs) {
    auto c = std::make_shared<CVkFrameController>();
    p2_announce_data record = vktest::AnnounceRecord(2, 2, m.serial, status, inputs, outputs);
    record.bytes[45] = m.mac;
    c->SetEntityRecord(record);
    c->SetIPAddress(m.ip);
    c->SetDiscovered(true);
    pair->AddChildDevice(c);
    return c;
  }
  // As a registered frame that is online.
  void Register() {
    pair->SetDiscovered(true);
    frame->SetDiscovered(true);
    frame->SetActive(true);
    pair->SetActive(true);
    // Appended directly instead of through AddDevice, because AddDevice is the call under test and
    // the known frame has to be in place before it runs.
    CVkDBHarnwell::GetInstance()->AppendDevice(frame);
  }
};

// Going by the expectations below, 0 means nothing was added, 1 that the found frame itself went
// into the registry, and 2 that it was matched to a registered one. An address conflict does not
// change the code; it shows up in Flagged instead.
int AddMatrixFrame(const std::shared_ptr<CVkMatrixFrame>& frame) {
  return CVkDBHarnwell::GetInstance()->AddDevice(frame, nullptr);
}

using vktest::RegistrySize;

std::vector<CVkDevicePtr> Flagged(vktest::MainFrameRecorder& mainFrame) {
  // The conflicts arrive as posted messages, so the queue is pumped before it is read. Posting
  // order is kept, which lets the tests compare whole vectors, first device included.
  mainFrame.PumpAll();
  std::vector<CVkDevicePtr> flagged;
  for (const auto& p : mainFrame.Posted_())
    if (p.msg == vkmsg::UM_IP_CONFLICT_FOUND) flagged.push_back(p.device);
  return flagged;
}

TEST(MatrixFrameMerge, NewFramesAndRediscoveredOnes) {
  const FoundMatrixFrame::Member p{"FC-P", "10.0.0.21", 0x10}, r{"FC-R", "10.0.0.22", 0x11};
  struct Row {
    const char* what;
    FoundMatrixFrame::Member known;         // the registered frame's primary
    uint16_t knownIn, knownOut;             // its counts
    FoundMatrixFrame::Member foundPrimary;  // the rediscovered frame's
    uint16_t in, out;
    // 2 needs a match by base address or MAC and also matching counts. With 4 and 4 registered, a
    // found frame with 4 and 8 is a new one (1), but registered counts of 0 and 0 accept 6 and 8
    // (2).
    int result;
  } rows[] = {
      {"same base address", p, 4, 4, {"FC-P", "10.0.0.21", 0x30}, 4, 4, 2},
      {"same MAC at another address", p, 4, 4, {"FC-P", "10.0.0.61", 0x10}, 4, 4, 2},
      {"same base address, other outputs", p, 4, 4, {"FC-P", "10.0.0.21", 0x10}, 4, 8, 1},
      {"same base address, other inputs", p, 4, 4, {"FC-P", "10.0.0.21", 0x10}, 6, 4, 1},
      {"registered counts 0 match any", p, 0, 0, {"FC-P", "10.0.0.21", 0x10}, 6, 8, 2},
      {"another frame", p, 4, 4, {"FC-X", "10.0.0.71", 0x50}, 4, 4, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // Declared outside the inner block so that they can be asked after env, the registry's
    // environment, has been torn down.
    std::weak_ptr<CVkDevice> gone, gonePair;
    {
      MfUiEnv env;
      FoundMatrixFrame known(row.known, nullptr, row.knownIn, row.knownOut);  // no redundant controller yet
      known.Register();
      known.primary->SetActive(false);  // not online: the merge takes the new address
      known.frame->SetActive(false);
      const FoundMatrixFrame::Member foundRedundant{
          "FC-R",
          row.foundPrimary.ip.substr(0, row.foundPrimary.ip.rfind('.') + 1) +
              std::to_string(std::stoi(row.foundPrimary.ip.substr(row.foundPrimary.ip.rfind('.') + 1)) + 1),
          static_cast<uint8_t>(row.foundPrimary.mac + 1)};
      // Held by pointer so that the test can drop its own references in the middle of the block,
      // while the registry and the known frame are still alive.
      auto found = std::make_unique<FoundMatrixFrame>(row.foundPrimary, &foundRedundant, row.in, row.out);
      ASSERT_EQ(AddMatrixFrame(found->frame), row.result);
      if (row.result == 1) {
        EXPECT_EQ(RegistrySize(), 2u);
        EXPECT_TRUE(found->frame->IsDiscovered());
        EXPECT_TRUE(found->pair->IsDiscovered());
        EXPECT_TRUE(found->pair->IsPairWorkerRunning()) << "a pair check was queued";
        // The appended frame's own pair got the check, so this is the worker to stop; the known
        // pair must not have started one.
        found->pair->StopPairWorker();
        EXPECT_FALSE(known.pair->IsPairWorkerRunning());
        gone = found->frame;
        continue;
      }
      EXPECT_EQ(RegistrySize(), 1u) << "no second frame";
      EXPECT_TRUE(known.frame->IsDiscovered());
      EXPECT_TRUE(known.pair->IsDiscovered());
      // A merge updates the registered objects in place. The controller is the same object as
      // before, now with the found address and record.
      EXPECT_EQ(known.pair->GetPrimaryController(), known.primary);
      EXPECT_EQ(known.primary->GetIPAddress(), row.foundPrimary.ip) << "the new address is taken";
      EXPECT_EQ(known.primary->GetMACAddress(), found->primary->GetMACAddress()) << "and the new record";
      // The missing redundant controller is made as a frame controller.
      auto made = std::dynamic_pointer_cast<CVkFrameController>(known.pair->GetRedundantController());
      ASSERT_NE(made, nullptr);
      // The serial and address are taken over, but not the found object itself; sharing it would
      // keep part of the found tree alive.
      EXPECT_NE(made, found->redundant);
      EXPECT_EQ(made->GetSerialNumber(), "FC-R");
      EXPECT_EQ(made->GetIPAddress(), foundRedundant.ip);
      EXPECT_TRUE(made->IsDiscovered());
      EXPECT_TRUE(known.pair->IsPairWorkerRunning()) << "the known pair reconciles the found one";
      // Only the known pair's worker queue keeps the found pair, not its frame.
      gone = found->frame;
      gonePair = found->pair;
      // The struct holds the found frame and pair, so neither could expire before this. After it
      // the frame must go at once, while the pair may wait for the worker's queue to be released.
      found.reset();
      known.pair->StopPairWorker();
      EXPECT_TRUE(gone.expired());
      EXPECT_TRUE(Flagged(env.mainFrame).empty());
    }
    EXPECT_TRUE(gone.expired()) << "nothing left once the registry is gone";
    EXPECT_TRUE(gonePair.expired());
  }
}

TEST(MatrixFrameMerge, NothingWithoutAMainFrameOrAPair) {
  MfUiEnv env;
  EXPECT_EQ(AddMatrixFrame(std::make_shared<CVkMatrixFrame>()), 0) << "a frame without a pair";
  // The found frame below is complete, so the 0 it gets can come only from the absent main window.
  CVkWorkSpace::GetInstance()->SetMainFrame(0);
  const FoundMatrixFrame::Member p{"FC-P", "10.0.0.21"};
  FoundMatrixFrame found(p, nullptr);
  EXPECT_EQ(AddMatrixFrame(found.frame), 0);
  EXPECT_EQ(RegistrySize(), 0u);
  CVkWorkSpace::GetInstance()->SetMainFrame(env.mainFrame.Hwnd());
}

TEST(MatrixFrameMerge, AnActiveKnownControllerThatAnswersKeepsItsAddress) {
  MfUiEnv env;
  // Declared before the known frame, so it is destroyed after it and the controller's connection
  // never outlives its peer.
  vktest::ScriptedP2Peer device([](const vktest::ScriptedP2Peer::Frame& f) -> std::vector<vktest::PeerBytes> {
    if (f.type == 224) return {vktest::PeerFrame(225)};  // ping answered
    return {};
  });
  const FoundMatrixFrame::Member p{"FC-P", "10.0.0.21", 0x10};
  FoundMatrixFrame known(p, nullptr);
  known.primary->AttachProtocol(nullptr, "10.0.0.21");
  vktest::RedirectTransport(*known.primary, device.Port());
  known.primary->SetActive(true);
  ASSERT_EQ(known.primary->Connect(), 0);
  known.Register();
  // Kept to compare identity afterwards: the merge must leave the very same protocol object in
  // place, not an equal new one.
  auto protocol = known.primary->GetProtocol();

  // The same unit (MAC) announced at another address.
  const FoundMatrixFrame::Member moved{"FC-P", "10.0.0.71", 0x10};
  FoundMatrixFrame found(moved, nullptr);
  // MAC 0x10 matches although the address moved from .21 to .71. In the first test an inactive
  // controller took the new address; here the old one still answers, so it stays.
  ASSERT_EQ(AddMatrixFrame(found.frame), 2);
  EXPECT_EQ(known.primary->GetIPAddress(), "10.0.0.21");
  EXPECT_EQ(known.primary->GetProtocol(), protocol) << "its connection too";
  EXPECT_GE(device.Count(224), 1u) << "the synchronous check asked the controller";
  known.pair->StopPairWorker();
  known.pair->Disconnect();
}

TEST(MatrixFrameMerge, ConflictsAreFlaggedAndNotBroughtUp) {
  enum Expect { NewAndPair, ExistingAndPair, NewAndOther };
  struct Row {
    const char* what;
    Expect expect;
  } rows[] = {
      {"a new frame's controller at a registered controller's address", NewAndPair},
      {"a rediscovered frame that also meets another frame", ExistingAndPair},
      {"a new frame at the address of a device of another type", NewAndOther},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    MfUiEnv env;
    // A registered frame whose primary answers at 10.0.0.81.
    const FoundMatrixFrame::Member c{"FC-C", "10.0.0.81", 0x40};
    FoundMatrixFrame other(c, nullptr);
    other.Register();
    std::unique_ptr<FoundMatrixFrame> known;
    CVkDevicePtr stranger;
    FoundMatrixFrame::Member foundPrimary{"FC-N", "10.0.0.80", 0x50};
    FoundMatrixFrame::Member foundRedundant{"FC-N-R", "10.0.0.81", 0x51};  // where FC-C is
    if (row.expect == ExistingAndPair) {
      const FoundMatrixFrame::Member k{"FC-N", "10.0.0.80", 0x60};
      known = std::make_unique<FoundMatrixFrame>(k, nullptr);
      known->Register();
      known->frame->SetActive(false);
      known->primary->SetActive(false);
    } else if (row.expect == NewAndOther) {
      // Moved from .81 to .91, so that FC-C is no longer met and the box is the one device in
      // conflict.
      foundRedundant = {"FC-N-R", "10.0.0.91", 0x51};
      auto box = std::make_shared<vktest::FakeDevice>("{B}", DeviceType::HASystemController);
      box->SetIPAddress("10.0.0.91");
      box->SetDiscovered(true);
      CVkDBHarnwell::GetInstance()->AppendDevice(box);
      stranger = box;
    }
    FoundMatrixFrame found(foundPrimary, &foundRedundant);
    const int result = AddMatrixFrame(found.frame);
    ASSERT_EQ(result, row.expect == ExistingAndPair ? 2 : 1);
    EXPECT_FALSE(found.pair->IsPairWorkerRunning()) << "no pair check for a conflicting frame";
    if (known) {
      EXPECT_FALSE(known->pair->IsPairWorkerRunning());
    }
    const std::vector<CVkDevicePtr> flagged = Flagged(env.mainFrame);
    switch (row.expect) {
      case NewAndPair:
        // The incoming side is flagged as a frame, but the registered side as the pair that holds
        // the controller at that address. A device without a pair, as in the last case, is flagged
        // itself.
        EXPECT_EQ(flagged, (std::vector<CVkDevicePtr>{found.frame, other.pair}));
        EXPECT_TRUE(found.frame->IsIPConflict());
        EXPECT_TRUE(other.pair->IsIPConflict());
        break;
      case ExistingAndPair:
        // For a rediscovered frame the registered object is flagged, not the found one, since the
        // found one does not stay.
        EXPECT_EQ(flagged, (std::vector<CVkDevicePtr>{known->frame, other.pair}));
        EXPECT_EQ(found.pair->GetRedundantController(), found.redundant);
        break;
      case NewAndOther:
        EXPECT_EQ(flagged, (std::vector<CVkDevicePtr>{found.frame, stranger}));
        break;
    }
  }
}

TEST(MatrixFrameMerge, AConflictingRediscoveredFrameIsLetGoAtOnce) {
  MfUiEnv env;
  const FoundMatrixFrame::Member c{"FC-C", "10.0.0.81", 0x40};
  FoundMatrixFrame other(c, nullptr);
  other.Register();
  const FoundMatrixFrame::Member k{"FC-N", "10.0.0.80", 0x60};
  FoundMatrixFrame known(k, nullptr);
  known.Register();
  known.frame->SetActive(false);
  known.primary->SetActive(false);
  std::weak_ptr<CVkDevice> gone, gonePair;
  {
    const FoundMatrixFrame::Member p{"FC-N", "10.0.0.80", 0x50}, r{"FC-N-R", "10.0.0.81", 0x51};
    FoundMatrixFrame found(p, &r);
    // No pair check is queued for a conflicting frame, so no worker holds the found pair. Both
    // must expire with this scope, without stopping a worker and with the registry still alive.
    gone = found.frame;
    gonePair = found.pair;
    ASSERT_EQ(AddMatrixFrame(found.frame), 2);
  }
  EXPECT_TRUE(gone.expired());
  EXPECT_TRUE(gonePair.expired());
}

}  // namespace
