// Container saves and restores of the settings workers: system controllers
// (.vks) on scripted controllers on 127.0.0.1, audio routers (.vds) with
// their Pelto settings, whole systems (.vws) with a frame's cards, and what
// ends them early. Files are read back at the index's own offsets.
#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "../devices/OrvikTestSupport.h"
#include "../devices/ScTransferTestSupport.h"
#include "ContainerTestSupport.h"
#include "LogText.h"
#include "ScriptedUiServices.h"
#include "SettingTestSupport.h"
#include "TestSupport.h"
#include "vkshared/messages.h"
#include "vorlign/maintenance/SettingOperation.h"
#include "vorlign/maintenance/VkSettingLoader.h"

using namespace VkSetting;
using vktest::PeerBytes;
using vktest::ScriptedP2Peer;

namespace {

using vktest::Deflate;
using vktest::kContainerTrailer;
using vktest::Le32;
using vktest::PutLe32;

// Content is held uncompressed on both sides: ReadContainer inflates into it and WriteContainer
// deflates from it, so entries read from one container can be written straight into the next.
struct Entry {
  std::string name;
  std::string content;
};

// A container read at the index's offsets: count at 0, names from 4 in slots
// of 64, stored sizes from 0x10004, uncompressed sizes from 0x11004.
struct ReadBack {
  // Stays -1 when the file is shorter than an index, so an unreadable file can't pass for a
  // container with no entries.
  int32_t count = -1;
  std::vector<Entry> entries;
  // The index stores sizes only, so an entry's offset is the sum of the stored sizes before it.
  std::vector<uint32_t> offsets;
};

// The index sits at the end of the file and has a fixed size, 0x12004 or 73,732 bytes. That leaves
// 1024 name slots of 64 bytes and 1024 four-byte sizes in each of the two tables. Blobs lie in
// front of it, back to back and in index order.
ReadBack ReadContainer(const std::filesystem::path& path) {
  ReadBack r;
  const std::string bytes = vktest::ReadAll(path);
  if (bytes.size() < kContainerTrailer) return r;
  // Start of the index and end of the blobs. With 100 bytes of blobs the file has 73,832 bytes and
  // t is 100.
  const size_t t = bytes.size() - kContainerTrailer;
  r.count = static_cast<int32_t>(Le32(bytes, t));
  uint32_t offset = 0;
  for (int32_t i = 0; i < r.count; ++i) {
    const size_t n = static_cast<size_t>(i);
    const char* name = bytes.data() + t + 4 + 64 * n;
    const uint32_t stored = Le32(bytes, t + 0x10004 + 4 * n);
    const uint32_t size = Le32(bytes, t + 0x11004 + 4 * n);
    // A name that fills its slot has no terminator, so its length is capped at 64 to keep it from
    // running into the next slot.
    r.entries.push_back({std::string(name, strnlen(name, 64)), vktest::Inflate(bytes.substr(offset, stored), size)});
    r.offsets.push_back(offset);
    offset += stored;
  }
  // An EXPECT because the fatal ASSERT forms need a function that returns void. A gap, an overlap
  // or a wrong stored size shows up here, since offsets are only added up.
  EXPECT_EQ(offset, t) << "the blobs fill the file up to the index";
  return r;
}

// A container laid out by hand; `cut` bytes are dropped from the last blob
// while its index entry keeps the full size.
void WriteContainer(const std::filesystem::path& path, const std::vector<Entry>& entries, size_t cut = 0) {
  std::string blobs;
  std::string trailer(kContainerTrailer, '\0');
  PutLe32(trailer, 0, static_cast<uint32_t>(entries.size()));
  for (size_t i = 0; i < entries.size(); ++i) {
    std::string blob = Deflate(entries[i].content);
    // No terminator is copied: the zero-filled trailer supplies it. The length isn't checked, so a
    // name must fit in 64 bytes or it spills into the next slot.
    std::memcpy(trailer.data() + 4 + 64 * i, entries[i].name.data(), entries[i].name.size());
    // Taken before the cut below, so the index still announces the full blob.
    PutLe32(trailer, 0x10004 + 4 * i, static_cast<uint32_t>(blob.size()));
    PutLe32(trailer, 0x11004 + 4 * i, static_cast<uint32_t>(entries[i].content.size()));
    // Only the last blob is shortened, and `cut` must not exceed its size because the subtraction
    // is unsigned. With a blob of 200 bytes and a cut of 40, 160 real bytes remain, 40 zeros
    // follow, and the index says 200.
    if (i + 1 == entries.size()) blob.resize(blob.size() - cut);
    blobs += blob;
  }
  // A cut blob still ends where the index says it does.
  blobs.append(cut, '\0');
  vktest::WriteAll(path, blobs + trailer);
}

// Turns a model image into the type of Entry::content, so that both can be compared byte for byte.
std::string AsString(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Keeps the order of posting and drops other messages such as WM_CLOSE. Callers that also check
// the close message keep the posted list and look at it separately.
std::vector<platform::WPARAM> Positions(const std::vector<vktest::RecordingDialog::Posted>& posted) {
  std::vector<platform::WPARAM> out;
  for (const auto& p : posted)
    if (p.msg == vkmsg::UM_SETTING_PROGRESS) out.push_back(p.wParam);
  return out;
}

std::string NameOf(CSCCommonCfg& model) { return model.GetSystemParamData()->name; }

// Loads a renamed image into the model, which is then initialised.
void Initialise(CSCCommonCfg& model, const char* name) {
  // Renaming comes first so that the new name is part of the image that is loaded back.
  sctx::Rename(model, name);
  const std::vector<uint8_t> image = sctx::ImageOf(model);
  // The span only views the bytes, so the image stays in a named vector until the load is over.
  corvane::Archive in(std::span<const uint8_t>(image.data(), image.size()));
  model.Serialize(in);
}

// A small-scale pair (variant 4) with one active member on a recording protocol.
struct LocalPair {
  std::shared_ptr<CVkHASystemcontroller> pair = std::make_shared<CVkHASystemcontroller>();
  sctest::RecordedMember member;
  LocalPair(const std::string& serial, const std::string& ip) {
    pair->SetEntityClass(9);
    member = sctest::AddMember(pair, sctest::ScRecord(9, serial, sctest::kPrimary | sctest::kActive), ip);
    pair->SetActive(true);
    pair->CreateConfiguration(4);
  }
  std::shared_ptr<CSCCommonCfg> Model() const { return pair->GetConfiguration(); }
  size_t Sent(uint32_t type) {
    // The operation's worker can be sending while a test polls this count, so the list is read
    // under the protocol's own mutex.
    std::lock_guard<std::mutex> g(member.protocol->m);
    size_t n = 0;
    for (const auto& s : member.protocol->sent) n += s.first == type;
    return n;
  }
  // Answers the download as the controller would, once it was started.
  void AcknowledgeDownload() {
    // An acknowledgement makes sense only for a download under way, so this waits until the first
    // frame was sent. Run blocks the test until the operation is done, which is why callers put
    // this function on a thread of its own.
    vktest::Eventually([&] { return Sent(P2Msg::InitBulkConfig) != 0; });
    // Each acknowledgement carries the type of the message it answers: first the announcement,
    // then the data.
    member.protocol->Deliver(vktest::PeerFrame(P2Msg::Ack, sctest::Words({P2Msg::InitBulkConfig})));
    member.protocol->Deliver(vktest::PeerFrame(P2Msg::Ack, sctest::Words({P2Msg::TransmitBulkConfig})));
  }
};

// Builds an operation, runs it on its worker and collects what it posts and shows. Tests that need
// the return value call the thread function directly instead of Run.
class SettingContainerOpTest : public ::testing::Test {
 protected:
  // Everything is configured before the rows are built. A restore picks its rows by the
  // container's entries, so the file has to be written before this call. The 300 ms wait keeps
  // runs short where no controller answers; tests that expect an answer raise it afterwards.
  std::unique_ptr<SettingOperation> Operation(int mode, int code, const CVkDeviceList& devices,
                                              const std::filesystem::path& path) {
    auto op = std::make_unique<SettingOperation>(mode, code, devices, path.string());
    op->SetDialog(dialog_.Hwnd());
    op->SetControllerWait(std::chrono::milliseconds(300));
    op->SetParameterPause(std::chrono::milliseconds(0));
    if (mode == kSettingModeRestore)
      op->AddRestoreDeviceInfo();
    else
      op->AddSaveDeviceInfo();
    return op;
  }
  // A failed ASSERT leaves only this function, not the calling test, so callers still reach their
  // own clean-up such as joining a controller thread.
  void Run(SettingOperation& op) {
    ASSERT_TRUE(op.GetMode() == kSettingModeRestore ? op.StartRestore() : op.StartSave());
    ASSERT_TRUE(op.WaitDone(vktest::kForever));
    op.Join();
  }

  // Members are destroyed in reverse order, so the folder is the last to go.
  vktest::TempDir dir_;
  vktest::ScriptedUiServices ui_;
  // Takes ui_ by reference and therefore has to be declared after it; it is also destroyed before
  // it.
  vktest::ScopedUiServices uiScope_{ui_};
  vktest::MainFrameRecorder mainFrame_;
  vktest::RecordingDialog dialog_;
};

// --- system controllers on 127.0.0.1 ----------------------------------------------------

// A second-version controller: start-up answers; uploads `upload` when set
// (refuses the upload otherwise); acknowledges downloads.
struct ScriptedController {
  // Guards `upload`, which a test can set while the script reads it to answer a request.
  std::mutex m;
  std::vector<uint8_t> upload;
  std::string serial;
  ScriptedP2Peer device;
  // Built from `device`, so it must stay declared after it: members are initialised in declaration
  // order, whatever the initialiser list says.
  sctx::NetworkPair n;

  ScriptedController(const std::string& s, const std::string& ip)
      : serial(s), device(sctest::SystemControllerScript(sctest::SubInfo(s, {{45, 0x0200}}))), n(device, 4, s, ip) {}

  // Runs the start-up exchange, then swaps in a script that also handles configurations. Returns
  // null if the controller was never reported, so callers must check the model before using it.
  std::shared_ptr<CSCCommonCfg> StartUp(vktest::MainFrameRecorder& frame) {
    // Drops earlier messages; otherwise the report for a controller started before this one would
    // satisfy the wait.
    frame.Clear();
    n.pair->QueuePairCheck(nullptr);
    if (!frame.WaitFor(vkmsg::UM_NEW_DEVICE_FOUND)) return nullptr;
    auto base = sctest::SystemControllerScript(sctest::SubInfo(serial, {{45, 0x0200}}));
    // The new script handles the configuration messages and passes the rest to the start-up
    // answers in `base`. It captures `this`, so the object must outlive the device's use of the
    // script.
    device.SetScript([this, base](const ScriptedP2Peer::Frame& f) -> std::vector<PeerBytes> {
      std::lock_guard<std::mutex> g(m);
      if (f.type == P2Msg::RequestBulkConfig) {
        // An empty image stands for a controller that won't upload: the request is refused at
        // once, not left unanswered.
        if (upload.empty()) return {sctest::Nak(P2Msg::RequestBulkConfig, 3)};
        const auto block = sctx::Compress(upload);
        // Announces the compressed size, the uncompressed size and a checksum taken over the
        // uncompressed image. The data itself is not sent yet.
        return {vktest::PeerFrame(P2Msg::InitBulkConfig,
                                  sctx::InitPayload(static_cast<uint32_t>(block.size()),
                                                    static_cast<uint32_t>(upload.size()), sctx::Crc(upload)))};
      }
      // The data follows only when the announcement is acknowledged. The first big-endian word of
      // an Ack names the message it answers, so acknowledgements of other messages fall through to
      // `base`.
      if (f.type == P2Msg::Ack && platform::GetBE32(f.payload.data()) == P2Msg::InitBulkConfig)
        return {vktest::PeerFrame(P2Msg::TransmitBulkConfig, sctx::Compress(upload))};
      // The download direction: the announcement and the data are each acknowledged with their own
      // type.
      if (f.type == P2Msg::InitBulkConfig || f.type == P2Msg::TransmitBulkConfig)
        return {vktest::PeerFrame(P2Msg::Ack, sctest::Words({f.type}))};
      return base(f);
    });
    return n.pair->GetConfiguration();
  }
  // Returns the payload of the first data frame, still compressed, or nothing if there is none. It
  // suits one download per controller, since a second one would not be seen.
  PeerBytes Downloaded() {
    for (const auto& f : device.Frames())
      if (f.type == P2Msg::TransmitBulkConfig) return f.payload;
    return {};
  }
};

}  // namespace

// Three runs share two models: a save that must fetch both configurations, a save of models
// already held, and a restore from that second file. Each run relies on the state the one before
// it left.
TEST_F(SettingContainerOpTest, ControllersAreSavedFetchedAndRestoredOverTheNetwork) {
  ScriptedController a("SC-A", "10.0.0.31");
  ScriptedController b("SC-B", "10.0.0.32");
  auto modelA = a.StartUp(mainFrame_);
  auto modelB = b.StartUp(mainFrame_);
  ASSERT_TRUE(modelA && modelB);
  ASSERT_FALSE(modelA->IsInitialized());
  ASSERT_FALSE(modelB->IsInitialized());
  {
    // Controller A holds its own configuration; B refuses an upload.
    CSystemCtrlConfig_V2 source;
    // The source is a separate object, so modelA stays uninitialised and the save has to fetch the
    // configuration.
    source.CopyFrom(modelA.get(), 1);
    sctx::Rename(source, "ON CONTROLLER A");
    std::lock_guard<std::mutex> g(a.m);
    a.upload = sctx::ImageOf(source);
  }
  const auto path = dir_.Path() / "controllers.vks";

  // Listed: the pair, and the pair of a listed member, once each.
  auto save = Operation(kSettingModeSave, 9, {a.n.pair, b.n.member}, path);
  // Only a hang meets this bound: no controller here leaves its upload unanswered.
  save->SetControllerWait(std::chrono::milliseconds(60000));
  EXPECT_EQ(save->GetCaption(), "Save - System Controller Configuration");
  ASSERT_EQ(save->Rows().size(), 2u);
  EXPECT_EQ(save->Rows()[1].Device(), b.n.pair);
  Run(*save);
  auto posted = dialog_.Take();
  // Each controller has a share of 100 positions, so B's first is 100 + 5 = 105. The 5 and the 105
  // appear twice here but once in the next save, where both models are held and nothing is
  // fetched. B goes no further because its upload is refused.
  EXPECT_EQ(Positions(posted), (std::vector<platform::WPARAM>{5, 5, 45, 55, 65, 70, 90, 100, 105, 105}));
  EXPECT_EQ(posted.back().msg, vkmsg::WM_CLOSE);
  EXPECT_TRUE(ui_.Boxes().empty());
  // A refusal must end the wait without being logged as a time-out.
  EXPECT_EQ(vktest::LogOccurrences("Time out when initialize configuration information from [10.0.0.32]"), 0u);
  // The fetched configuration is loaded into the model itself, not only written to the file.
  EXPECT_EQ(NameOf(*modelA), "ON CONTROLLER A");
  ReadBack file = ReadContainer(path);
  ASSERT_EQ(file.count, 1) << "the controller that refused its upload is left out";
  EXPECT_EQ(file.entries[0].name, "SC-A - NULL");
  EXPECT_EQ(file.entries[0].content, AsString(sctx::ImageOf(*modelA)));

  // Both models held: saved as they are, their modified marks kept.
  Initialise(*modelB, "HELD FOR B");
  // Marked by hand so that the checks after the save can show that saving leaves the mark, whereas
  // a completed restore clears it.
  modelA->SetModified(1);
  modelB->SetModified(1);
  save = Operation(kSettingModeSave, 10, {a.n.pair, b.n.pair}, path);
  Run(*save);
  // B repeats A's positions moved up by 100: 5, 45, 55 become 105, 145, 155, and so on to 200.
  EXPECT_EQ(Positions(dialog_.Take()),
            (std::vector<platform::WPARAM>{5, 45, 55, 65, 70, 90, 100, 105, 145, 155, 165, 170, 190, 200}));
  EXPECT_EQ(modelA->IsModified(), 1);
  EXPECT_EQ(modelB->IsModified(), 1);
  file = ReadContainer(path);
  ASSERT_EQ(file.count, 2);
  EXPECT_EQ(file.entries[0].name, "SC-A - NULL");
  EXPECT_EQ(file.entries[1].name, "SC-B - NULL");
  EXPECT_EQ(file.offsets[0], 0u);
  const std::string savedA = file.entries[0].content;
  const std::string savedB = file.entries[1].content;
  EXPECT_EQ(savedB, AsString(sctx::ImageOf(*modelB)));

  // Changed here, restored from the file: each controller receives its blob.
  sctx::Rename(*modelA, "CHANGED A");
  // The new names differ from those in the file, so the checks below can tell a restored model
  // from an untouched one.
  sctx::Rename(*modelB, "CHANGED B");
  // This time A is listed through its member and B through its pair; the rows must again hold the
  // pairs.
  auto restore = Operation(kSettingModeRestore, 9, {a.n.member, b.n.pair}, path);
  restore->SetControllerWait(std::chrono::milliseconds(30000));
  EXPECT_EQ(restore->GetCaption(), "Restore - System Controller Configuration");
  ASSERT_EQ(restore->Rows().size(), 2u);
  EXPECT_EQ(restore->Rows()[0].Device(), a.n.pair);
  Run(*restore);
  posted = dialog_.Take();
  // A restore posts two positions per controller, 10 and 100, with B's moved up by 100.
  EXPECT_EQ(Positions(posted), (std::vector<platform::WPARAM>{10, 100, 110, 200}));
  EXPECT_EQ(posted.back().msg, vkmsg::WM_CLOSE);
  EXPECT_EQ(ui_.BoxTexts(), std::vector<std::string>{"The restore is complete."});
  EXPECT_EQ(NameOf(*modelA), "ON CONTROLLER A");
  EXPECT_EQ(NameOf(*modelB), "HELD FOR B");
  EXPECT_EQ(AsString(sctx::ImageOf(*modelA)), savedA);
  EXPECT_EQ(AsString(sctx::ImageOf(*modelB)), savedB);
  // The frame holds the compressed image, so it is expanded to the saved size before the
  // comparison.
  EXPECT_EQ(sctx::Uncompress(a.Downloaded(), savedA.size()), PeerBytes(savedA.begin(), savedA.end()));
  EXPECT_EQ(sctx::Uncompress(b.Downloaded(), savedB.size()), PeerBytes(savedB.begin(), savedB.end()));
  EXPECT_EQ(modelA->IsModified(), 0) << "the controller holds it now";
}

// Each case stops the restore one stage later: no matching entry, a blob that won't inflate, an
// image that won't load, a download without an answer, and a full run. The controller is a
// recorded protocol, which stays silent unless a thread answers for it.
TEST_F(SettingContainerOpTest, ControllerRestoresThatEndEarly) {
  LocalPair pair("SC-L", "10.0.0.41");
  auto model = pair.Model();
  ASSERT_NE(model, nullptr);
  Initialise(*model, "ON THE PAIR");
  const std::string image = AsString(sctx::ImageOf(*model));
  CSystemCtrlConfig_V1 other;  // another variant's configuration
  sctx::Rename(other, "OTHER VARIANT");
  const std::string otherImage = AsString(sctx::ImageOf(other));
  const auto path = dir_.Path() / "restore.vks";

  struct Case {
    const char* name;
    std::vector<Entry> entries;
    size_t cut;
    // Whether a thread plays the controller and acknowledges the download.
    bool acknowledge;
    // Whether an entry's name matches the pair, which decides if the pair gets a row at all.
    bool listed;
    std::vector<std::string> boxes;
    const char* event;  // null: none expected
    // How many download announcements the pair must have sent.
    size_t downloads;
  };
  // The lower-case "sc-l - null" must still find the pair, so case doesn't matter in the match.
  // The last case puts a foreign entry first, so the right blob is found only if the first one's
  // stored size is added to the offset. Cases that end in an error show no completion box.
  const std::vector<Case> cases = {
      {"no entry for the pair", {{"SC-OTHER", image}}, 0, false, false, {"The restore is complete."}, nullptr, 0},
      {"a blob that does not inflate",
       {{"sc-l - null", image}},
       40,
       false,
       true,
       {},
       "Restore System Controller Error: Errors during de-compression of configuration.",
       0},
      {"a configuration of another size",
       {{"SC-L - NULL", image.substr(0, image.size() / 2)}},
       0,
       false,
       true,
       {},
       "Restore System Controller Error: The configuration in the file could not be read.",
       0},
      {"another variant's configuration",
       {{"SC-L - NULL", otherImage}},
       0,
       false,
       true,
       {},
       "Restore System Controller Error: The configuration in the file could not be read.",
       0},
      {"a download that times out",
       {{"SC-L - NULL", image}},
       0,
       false,
       true,
       {},
       "Time out during downloading configuration information to [10.0.0.41]",
       1},
      {"a download that ends",
       {{"SC-X", otherImage}, {"SC-L - NULL", image}},
       0,
       true,
       true,
       {"The restore is complete."},
       nullptr,
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ui_.Clear();
    // A name that none of the images carries, so a model that was not loaded can be recognised
    // afterwards.
    sctx::Rename(*model, "BEFORE");
    model->SetModified(0);
    {
      std::lock_guard<std::mutex> g(pair.member.protocol->m);
      // The protocol is shared by all cases, so the list is emptied to count this case's downloads
      // alone.
      pair.member.protocol->sent.clear();
    }
    WriteContainer(path, c.entries, c.cut);
    // The log grows from case to case. Only the text after this point is searched, or an earlier
    // case's message could satisfy a later one.
    const size_t logBefore = vktest::LogText().size();
    auto op = Operation(kSettingModeRestore, 9, {pair.pair}, path);
    EXPECT_EQ(op->Rows().size(), c.listed ? 1u : 0u);
    if (!c.listed) {
      // Not listed, so not restored: the whole run still completes.
      Run(*op);
      EXPECT_EQ(ui_.BoxTexts(), c.boxes);
      EXPECT_EQ(NameOf(*model), "BEFORE");
      EXPECT_EQ(vktest::CountOf(dialog_.Take(), vkmsg::WM_CLOSE), 1u);
      continue;
    }
    // The case that must time out keeps the short 300 ms wait; only the acknowledged download gets
    // more time.
    if (c.downloads > 0 && c.acknowledge) op->SetControllerWait(std::chrono::milliseconds(20000));
    std::thread controller;
    // Started before Run, which returns only when the operation is done.
    if (c.acknowledge) controller = std::thread([&] { pair.AcknowledgeDownload(); });
    Run(*op);
    // Must happen in every pass that started the thread: destroying a std::thread that is still
    // joinable ends the program.
    if (controller.joinable()) controller.join();
    const auto posted = dialog_.Take();
    EXPECT_EQ(vktest::CountOf(posted, vkmsg::WM_CLOSE), 1u);
    EXPECT_EQ(ui_.BoxTexts(), c.boxes);
    const std::string log = vktest::LogText().substr(logBefore);
    if (c.event != nullptr) {
      EXPECT_NE(log.find(c.event), std::string::npos) << log;
    }
    EXPECT_EQ(pair.Sent(P2Msg::InitBulkConfig), c.downloads);
    if (c.downloads == 0) {
      EXPECT_EQ(NameOf(*model), "BEFORE") << "a configuration that does not load leaves the model alone";
      EXPECT_EQ(model->IsModified(), 0);
    } else {
      EXPECT_EQ(NameOf(*model), "ON THE PAIR");
      // The model takes the restored configuration before the download ends. A download that times
      // out therefore leaves it loaded and marked as modified.
      EXPECT_EQ(model->IsModified(), c.acknowledge ? 0 : 1) << "restored but not yet on the controller";
    }
  }

  // A damaged container: nothing listed, nothing restored, one Event line.
  vktest::WriteAll(path, std::string(100, 'x'));
  auto op = Operation(kSettingModeRestore, 10, {pair.pair}, path);
  EXPECT_TRUE(op->Rows().empty());
  ui_.Clear();
  // Called on the test's own thread to see the return value. With no rows it ends normally and
  // still closes the dialog.
  EXPECT_EQ(op->RestoreSettingThreadFunc(), 0);
  EXPECT_TRUE(ui_.Boxes().empty());
  EXPECT_EQ(vktest::CountOf(dialog_.Take(), vkmsg::WM_CLOSE), 1u);
}

TEST_F(SettingContainerOpTest, PathWithoutAFolderOrCancelWritesNothing) {
  LocalPair pair("SC-C", "10.0.0.51");
  Initialise(*pair.Model(), "C");
  // One code for each kind of save: whole system, system controllers, audio routers.
  for (int code : {0, 9, 12}) {
    SCOPED_TRACE(code);
    auto op = Operation(kSettingModeSave, code, {pair.pair}, "bare.vws");
    EXPECT_EQ(op->SaveSettingThreadFunc(), 0);
    // A wait of zero only asks for the state: the thread function itself must have reported the
    // end, as no worker was started here.
    EXPECT_TRUE(op->WaitDone(0));
    EXPECT_FALSE(std::filesystem::exists("bare.vws"));
    EXPECT_TRUE(Positions(dialog_.Take()).empty());
  }
  auto restore = Operation(kSettingModeRestore, 9, {pair.pair}, "bare.vks");
  EXPECT_EQ(restore->RestoreSettingThreadFunc(), 0);
  EXPECT_EQ(vktest::CountOf(dialog_.Take(), vkmsg::WM_CLOSE), 1u);

  // Cancel: the old file stays byte for byte, the dialog is not closed.
  const auto path = dir_.Path() / "old.vks";
  vktest::WriteAll(path, "old contents");
  auto op = Operation(kSettingModeSave, 9, {pair.pair}, path);
  // Set before the run starts, so the operation meets the cancel at its first check and the
  // outcome doesn't depend on timing.
  op->Cancel();
  // A cancelled save returns 1, where the saves without a folder above return 0.
  EXPECT_EQ(op->SaveSettingThreadFunc(), 1);
  EXPECT_TRUE(op->WaitDone(0));
  const auto posted = dialog_.Take();
  // The first position is still posted; the save stops after it and before the file is touched.
  EXPECT_EQ(Positions(posted), std::vector<platform::WPARAM>{5});
  EXPECT_EQ(vktest::CountOf(posted, vkmsg::WM_CLOSE), 0u);
  EXPECT_EQ(vktest::ReadAll(path), "old contents");
  EXPECT_TRUE(ui_.Boxes().empty());
}

TEST_F(SettingContainerOpTest, RefusedUploadLeavesTheControllerOut) {
  // A refusal ends the wait; a silent controller is waited for until the
  // bound (short here: nothing has to arrive in time).
  for (const bool refuses : {true, false}) {
    SCOPED_TRACE(refuses ? "refused" : "silent");
    // Both passes use the same address, so a time-out logged in one would be found in the other
    // without a new log.
    vktest::FreshLog();
    LocalPair pair("SC-R", "10.0.0.71");
    ASSERT_FALSE(pair.Model()->IsInitialized());
    const auto path = dir_.Path() / (refuses ? "refused.vws" : "silent.vws");
    auto op = Operation(kSettingModeSave, 0, {pair.pair}, path);
    // With 20 seconds to wait, the refused pass can't be ended by the default 300 ms bound before
    // the refusal arrives.
    if (refuses) op->SetControllerWait(std::chrono::milliseconds(20000));
    // Created in both passes so that the join below is valid in each; in the silent pass it
    // returns at once.
    std::thread controller([&] {
      if (!refuses) return;
      // The refusal is delivered only after the request went out, since before that there is
      // nothing for it to answer.
      vktest::Eventually([&] { return pair.Sent(P2Msg::RequestBulkConfig) != 0; });
      pair.member.protocol->Deliver(sctest::Nak(P2Msg::RequestBulkConfig, 3));
    });
    Run(*op);
    controller.join();
    // The positions and the box are the same for a refusal and for silence; only the log tells
    // them apart.
    EXPECT_EQ(Positions(dialog_.Take()), (std::vector<platform::WPARAM>{5, 20, 25}));
    EXPECT_EQ(ui_.BoxTexts(), std::vector<std::string>{"The file has been saved."});
    ui_.Clear();
    EXPECT_EQ(vktest::LogText().find("Time out when initialize configuration information from [10.0.0.71]") !=
                  std::string::npos,
              !refuses);
    // An index alone: 73,732 bytes, no entry.
    const std::string bytes = vktest::ReadAll(path);
    ASSERT_EQ(bytes.size(), kContainerTrailer);
    EXPECT_EQ(bytes, std::string(kContainerTrailer, '\0'));
  }
}

// --- audio routers ---------------------------------------------------------------------------

namespace {

// Builds a 2057-byte record with the board number in the first two bytes, high byte first, so
// board 2 gives 0, 2. Bytes 7 and 8 are fixed, and the fill in the rest shows which record came
// back.
p2_present_board_parameter_data Params(uint16_t board, uint8_t fill) {
  std::vector<uint8_t> r(2057, fill);
  r[0] = static_cast<uint8_t>(board >> 8);
  r[1] = static_cast<uint8_t>(board);
  r[7] = 0;
  r[8] = 16;
  return vktest::AsRecord<p2_present_board_parameter_data>(r);
}

// One matrix with the Pelto pairs of frames 1 and 2.
struct TwoFrames {
  vktest::OrvikBranch first{"10.1.1.10", 0};
  vktest::OrvikBranch second{"10.1.1.10", 512};
  TwoFrames() {
    // The second branch brings its own matrix, which is left aside: its Pelto pair is linked to
    // the first matrix in both directions, as child and as parent.
    first.matrix->AddChildDevice(second.peltoPair);
    second.peltoPair->SetParent(first.matrix);
    first.AllOnline();
    second.AllOnline();
  }
  // What a pair's settings hold: the board count (little-endian), then one
  // board parameter record per board, zeros where none is kept.
  static std::string Expected(const std::vector<std::pair<uint16_t, uint8_t>>& kept) {
    // Written as a list of characters because a string literal would end at the first zero. Boards
    // 2 to 9 make eight records, so the whole is 4 + 8 * 2057 = 16,460 bytes.
    std::string out{8, 0, 0, 0};
    for (uint16_t board = 2; board <= 9; ++board) {
      std::string record(2057, '\0');
      for (const auto& [b, fill] : kept)
        if (b == board) {
          const auto r = Params(b, fill);
          record.assign(reinterpret_cast<const char*>(r.bytes), sizeof(r.bytes));
        }
      out += record;
    }
    return out;
  }
  // Counts from the start of the branch's life, so tests compare it with a value taken earlier.
  size_t Sent(vktest::OrvikBranch& branch) {
    size_t n = 0;
    for (uint32_t t : branch.primary.activeProtocol->SentTypes()) n += t == P2Msg::PresentBoardParamData;
    return n;
  }
};

}  // namespace

TEST_F(SettingContainerOpTest, AudioRouterSettingsRoundTrip) {
  TwoFrames t;
  for (auto* branch : {&t.first, &t.second}) {
    // Both boards are present in both frames, but each frame gets parameters for only one. The
    // other boards must come out as zero records.
    for (uint16_t board : {2, 3})
      branch->primary.pelto->SetBoardData(
          board, vktest::AsRecord<p2_present_board_data>(vktest::BoardRecord(board, 28, 0, 0, 16, 0)));
  }
  // Board and fill differ between the frames, so settings stored under the wrong frame would be
  // noticed.
  t.first.primary.pelto->SetBoardParamData(2, Params(2, 0x11));
  t.second.primary.pelto->SetBoardParamData(3, Params(3, 0x22));
  const auto path = dir_.Path() / "audio.vds";

  auto save = Operation(kSettingModeSave, 12, {t.first.matrix}, path);
  EXPECT_EQ(save->GetCaption(), "Save - Orvik");
  // The matrix is one row with a child for each frame, and each child becomes an entry of its own
  // in the file.
  ASSERT_EQ(save->Rows().size(), 1u);
  ASSERT_EQ(save->Rows()[0].children.size(), 2u);
  Run(*save);
  auto posted = dialog_.Take();
  EXPECT_EQ(Positions(posted), (std::vector<platform::WPARAM>{5, 100}));
  EXPECT_EQ(posted.back().msg, vkmsg::WM_CLOSE);
  EXPECT_TRUE(ui_.Boxes().empty());
  const ReadBack file = ReadContainer(path);
  ASSERT_EQ(file.count, 2);
  EXPECT_EQ(file.entries[0].name, "10.1.1.10 - 1");
  EXPECT_EQ(file.entries[1].name, "10.1.1.10 - 2");
  EXPECT_EQ(file.entries[0].content, TwoFrames::Expected({{2, 0x11}}));
  EXPECT_EQ(file.entries[1].content, TwoFrames::Expected({{3, 0x22}}));

  // Restored: each frame's Zarn receives its kept record (the zero records of
  // boards without parameters are not sent); an entry that names no listed
  // frame is passed over.
  const size_t before1 = t.Sent(t.first), before2 = t.Sent(t.second);
  // Entries that don't apply stand before and after the real ones, so skipping them must neither
  // stop the restore nor shift the offsets of the others.
  WriteContainer(path, {{"no separator", "x"}, file.entries[0], file.entries[1], {"10.1.1.99 - 1", "y"}});
  auto restore = Operation(kSettingModeRestore, 13, {t.first.matrix}, path);
  EXPECT_EQ(restore->GetCaption(), "Restore - Orvik");
  ASSERT_EQ(restore->Rows().size(), 1u);
  EXPECT_EQ(restore->Rows()[0].children.size(), 2u);
  Run(*restore);
  EXPECT_EQ(Positions(dialog_.Take()), (std::vector<platform::WPARAM>{10, 100}));
  EXPECT_EQ(ui_.BoxTexts(), std::vector<std::string>{"The restore is complete."});
  // Eight records are read for each frame and one is sent; the seven zero records are passed over.
  EXPECT_EQ(t.Sent(t.first) - before1, 1u);
  EXPECT_EQ(t.Sent(t.second) - before2, 1u);
  p2_present_board_parameter_data back{};
  ASSERT_EQ(t.second.primary.pelto->GetBoardParamData(3, &back), 0);
  EXPECT_EQ(back.bytes[100], 0x22);

  // A frame whose Pelto no longer answers keeps its settings: counted.
  t.second.primary.pelto->SetActive(false);
  ui_.Clear();
  WriteContainer(path, {file.entries[0], file.entries[1]});
  restore = Operation(kSettingModeRestore, 12, {t.first.matrix}, path);
  Run(*restore);
  EXPECT_EQ(ui_.BoxTexts(),
            (std::vector<std::string>{"The restore is complete.", "Failed to restore [1] parameters."}));
  // Counted from before1 across all restores so far: the first frame is served again although the
  // second one fails.
  EXPECT_EQ(t.Sent(t.first) - before1, 2u);

  // An entry that announces two boards and holds one fails its frame alone:
  // nothing of it is sent, and no fault is reported.
  const auto kept = Params(2, 0x11);
  // Two records would need 4 + 2 * 2057 = 4118 bytes, but the entry ends at 2061.
  std::string shortEntry{2, 0, 0, 0};
  shortEntry.append(reinterpret_cast<const char*>(kept.bytes), sizeof(kept.bytes));
  // Active again, so that this failure can come only from the short entry.
  t.second.primary.pelto->SetActive(true);
  ui_.Clear();
  WriteContainer(path, {file.entries[0], {file.entries[1].name, shortEntry}});
  restore = Operation(kSettingModeRestore, 12, {t.first.matrix}, path);
  Run(*restore);
  EXPECT_EQ(ui_.BoxTexts(),
            (std::vector<std::string>{"The restore is complete.", "Failed to restore [1] parameters."}));
  EXPECT_EQ(t.Sent(t.first) - before1, 3u);
  // Still the one record of the first restore: neither the inactive Pelto nor the short entry led
  // to a send.
  EXPECT_EQ(t.Sent(t.second) - before2, 1u);

  // A container naming another matrix lists nothing.
  WriteContainer(path, {{"10.1.1.99 - 1", "y"}});
  EXPECT_TRUE(Operation(kSettingModeRestore, 12, {t.first.matrix}, path)->Rows().empty());
}

// --- whole systems -------------------------------------------------------------------------------

TEST_F(SettingContainerOpTest, WholeSystemHoldsTheCardsThenTheControllers) {
  // Four parameters on slots 3, 5 and 21. The test saves them with a controller, changes the
  // model, restores both parts from the same file, and ends with a save that has no cards.
  vktest::ScriptedFrame f;
  f.Answer("3.GAIN", "12");
  f.Answer("3.MODE", "1");
  f.Answer("5.LEVEL", "-3");
  f.Answer("21.NAME", "N");
  LocalPair pair("SC-W", "10.0.0.61");
  auto model = pair.Model();
  Initialise(*model, "WHOLE SYSTEM");
  const auto path = dir_.Path() / "system.vws";

  auto save = Operation(kSettingModeSave, 0, {f.frame, pair.pair}, path);
  EXPECT_EQ(save->GetCaption(), "Save - System Configuration");
  ASSERT_EQ(save->Rows().size(), 2u);
  Run(*save);
  auto posted = dialog_.Take();
  EXPECT_EQ(Positions(posted),
            (std::vector<platform::WPARAM>{1, 2, 3, 4, 9, 19, 24, 29, 34, 69, 89, 94, 99, 124, 129}));
  EXPECT_EQ(ui_.BoxTexts(), std::vector<std::string>{"The file has been saved."});
  ReadBack file = ReadContainer(path);
  ASSERT_EQ(file.count, 2);
  // All cards share this one entry, which comes before those of the controllers.
  EXPECT_EQ(file.entries[0].name, "@#$");
  EXPECT_EQ(file.entries[1].name, "SC-W - NULL");
  EXPECT_EQ(file.entries[1].content, AsString(sctx::ImageOf(*model)));
  // The restore below is handed pointers to these two, so they must live until it has finished.
  CVkFrameSettingVector frames;
  CVkBfsSettingVector boxes;
  int type = -1;
  ASSERT_TRUE(CVkSettingLoader().LoadSettingFromMemory(file.entries[0].content, "@#$", frames, boxes, type));
  EXPECT_EQ(type, 0);
  ASSERT_EQ(frames.GetFrameSettingCount(), 1);
  // Boards are numbered by their place in the list, not by slot: 0 is slot 3 and 1 is slot 5.
  EXPECT_EQ(frames.GetFrameSetting(0)->GetBoardSetting(0)->GetValue("GAIN"), "12");
  EXPECT_EQ(frames.GetFrameSetting(0)->GetBoardSetting(1)->GetValue("LEVEL"), "-3");

  // Restored after a change: the cards' parameters, then the controller.
  sctx::Rename(*model, "CHANGED");
  ui_.Clear();
  // Not built with Operation(), which adds the rows at once: the card settings have to be set
  // before AddRestoreDeviceInfo is called.
  auto restore =
      std::make_unique<SettingOperation>(kSettingModeRestore, 0, CVkDeviceList{f.frame, pair.pair}, path.string());
  restore->SetDialog(dialog_.Hwnd());
  restore->SetParameterPause(std::chrono::milliseconds(0));
  restore->SetControllerWait(std::chrono::milliseconds(20000));
  restore->SetRestoreSettings(&frames, &boxes);
  restore->AddRestoreDeviceInfo();
  EXPECT_EQ(restore->GetCaption(), "Restore - System Configuration");
  ASSERT_EQ(restore->Rows().size(), 2u);
  EXPECT_EQ(restore->Rows()[1].Device(), pair.pair);
  std::thread controller([&] { pair.AcknowledgeDownload(); });
  Run(*restore);
  controller.join();
  // The four card parameters take 1 to 4. The rest is the 10, 100, 110, 200 of a restore with two
  // shares, moved up by 4.
  EXPECT_EQ(Positions(dialog_.Take()), (std::vector<platform::WPARAM>{1, 2, 3, 4, 14, 104, 114, 204}));
  EXPECT_EQ(ui_.BoxTexts(), std::vector<std::string>{"The restore is complete."});
  EXPECT_EQ(NameOf(*model), "WHOLE SYSTEM");
  EXPECT_EQ(pair.Sent(P2Msg::TransmitBulkConfig), 1u);
  std::vector<std::string> sets;
  // The frame may serve the last lines a little after the operation ends, so they are polled for.
  // The list is rebuilt on each try because the served lines are read from the start again, and
  // `>=` lets a surplus line through to fail the comparison below.
  vktest::Eventually([&] {
    sets.clear();
    for (const auto& l : f.peer.ServedLines())
      if (l.rfind("set ", 0) == 0) sets.push_back(l);
    return sets.size() >= 4;
  });
  EXPECT_EQ(sets, (std::vector<std::string>{"set 3.GAIN = \"12\"\r\n", "set 3.MODE = \"1\"\r\n",
                                            "set 5.LEVEL = \"-3\"\r\n", "set 21.NAME = \"N\"\r\n"}));

  // Without cards the first entry is the controller's.
  save = Operation(kSettingModeSave, 0, {pair.pair}, path);
  Run(*save);
  file = ReadContainer(path);
  ASSERT_EQ(file.count, 1);
  // No empty "@#$" entry is written in place of the cards.
  EXPECT_EQ(file.entries[0].name, "SC-W - NULL");
}
