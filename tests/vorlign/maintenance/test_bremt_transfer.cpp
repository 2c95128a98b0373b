// The Bremt box transfer against a scripted box on both links: the USB
// bridge's pseudo-terminal (serial mode: console command with echo, then
// packets) and a TCP peer on 127.0.0.1 (packets only). Packets on the wire
// are compared with fixtures written from the box protocol's table; waits
// are injected (generous where the box answers, short where it is silent).
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "BremtBoxTestSupport.h"
#include "LogText.h"
#include "TestSupport.h"
#include "WenTestPeer.h"
#include "platform/usb/PtyBridgeBackend.h"
#include "platform/usb/UsbDevices.h"
#include "vorlign/communication/VkComEthernet.h"
#include "vorlign/communication/VkComSerialPort.h"
#include "vorlign/communication/VkSerialReceiveData.h"
#include "vorlign/devices/VkDorrin.h"
#include "vorlign/devices/VkEthernetDorrin.h"
#include "vorlign/devices/VkEthernetPalvey.h"
#include "vorlign/devices/VkUSBPalvey.h"
#include "vorlign/maintenance/BremtTransfer.h"

namespace test_bremt_transfer {

using namespace std::chrono_literals;
using namespace bremttest;
using VkSetting::BremtTransfer;
using VkSetting::BremtTransferHost;
using VkSetting::BremtTransferInputs;
using VkSetting::BremtTransferTiming;

// The folder of this program's image files.
const vktest::TempDir& Folder() {
  static vktest::TempDir dir;
  return dir;
}

BremtTransferTiming Generous() {
  BremtTransferTiming t;
  t.replyWait = 20000ms;
  t.clearPause = 0ms;
  t.finishPause = 0ms;
  t.uploadStep = 0ms;
  return t;
}

BremtTransferTiming Silent() {
  BremtTransferTiming t = Generous();
  t.replyWait = 200ms;
  return t;
}

// A software image: the 1024-byte header, then the payload bytes 0, 1, 2...
std::filesystem::path WriteImage(const std::string& name, size_t payload) {
  const std::filesystem::path path = Folder() / name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  std::string bytes(1024, '\0');
  std::memcpy(bytes.data(), "REVIVIR", 7);
  for (size_t i = 0; i < payload; ++i) bytes.push_back(static_cast<char>(i & 0xFF));
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

template <class Box, class... Args>
std::shared_ptr<CVkDevice> MakeBox(Args... args) {
  auto box = std::make_shared<Box>(args...);
  box->SetAlias("Box 1");
  box->SetIPAddress("10.1.2.3");
  return box;
}

// What the worker's end asked for.
struct HostRecord {
  std::mutex lock;
  std::vector<std::string> warnings;
  std::vector<std::string> messages;
  int released = 0;
  BremtTransferHost Host() {
    BremtTransferHost host;
    host.showWarning = [this](const std::string& t) {
      std::lock_guard<std::mutex> g(lock);
      warnings.push_back(t);
    };
    host.showMessage = [this](const std::string& t) {
      std::lock_guard<std::mutex> g(lock);
      messages.push_back(t);
    };
    host.releaseDialog = [this] {
      std::lock_guard<std::mutex> g(lock);
      ++released;
    };
    return host;
  }
};

// The serial link: the bridge's pseudo-terminal, whose received bytes go to
// the transfer as the serial protocol hands them to the dialog.
struct SerialLink {
  platform::usb::PtyBridgeBackend bridges;
  platform::usb::ScopedBackend installed{bridges};
  VkCommunication::CVkComSerialPort port;
  std::unique_ptr<PtyEnd> end;

  // A delivery holds the lock, so once the target is set back no delivery
  // still feeds the transfer that is about to go.
  void SetTarget(BremtTransfer* transfer) {
    std::lock_guard<std::mutex> g(feeding);
    target = transfer;
  }
  static int32_t Deliver(void* owner, void* event) {
    auto* self = static_cast<SerialLink*>(owner);
    auto* record = static_cast<VkCommunication::SERIAL_RECEIVE_DATA*>(event);
    std::lock_guard<std::mutex> g(self->feeding);
    if (self->target != nullptr)
      self->target->Feed(reinterpret_cast<const uint8_t*>(record->data), static_cast<size_t>(record->length));
    return 0;
  }
  bool Open() {
    if (bridges.AddDevice() != 0) return false;
    port.m_pOwner = this;
    port.m_pfnReceiveCallback = &SerialLink::Deliver;
    port.SetDeviceIndex(0);
    if (port.CreateHandle() != 0) return false;
    end = std::make_unique<PtyEnd>(bridges.BoxFd(0));
    return true;
  }
  ~SerialLink() { port.CloseHandle(); }

 private:
  std::mutex feeding;
  BremtTransfer* target = nullptr;
};

// The TCP link: a connection to the scripted peer, owned by the transfer.
struct TcpLink {
  vktest::WenTestPeer peer;
  VkCommunication::CVkComEthernet transport;
  std::unique_ptr<TcpEnd> end;
  bool Open() {
    transport.SetHostAndPort("127.0.0.1", peer.Port());
    if (transport.CreateHandle() != 0 || !peer.Accept()) return false;
    end = std::make_unique<TcpEnd>(peer);
    return true;
  }
  ~TcpLink() { transport.StopCompletions(); }
};

// An EDID transfer of the box's 128-byte buffer.
BremtTransferInputs EdidInputs(int32_t imageType, std::shared_ptr<CVkDevice> device, std::array<uint8_t, 128>& edid,
                               int32_t length = 128) {
  BremtTransferInputs in;
  in.imageType = imageType;
  in.device = std::move(device);
  in.edid = edid.data();
  in.edidCapacity = edid.size();
  in.edidLength = length;
  return in;
}

// What one transfer did.
struct Outcome {
  int result = -1;
  std::string error;
  std::string status;
  int progress = 0;
  bool completed = false;
};

Outcome Finish(BremtTransfer& transfer, HostRecord& host) {
  Outcome o;
  o.result = transfer.Execute(host.Host());
  o.error = transfer.GetErrorText();
  o.status = transfer.GetStatusText();
  o.progress = transfer.GetProgress();
  o.completed = transfer.IsCompleted();
  return o;
}

// A download (image types up to 128; above are uploads) that ends done,
// cancelled or abandoned sends the box its complete or abort packet, after
// which the box ends.
bool SentClosingPacket(const BremtTransferInputs& in, const Outcome& o) {
  return in.imageType <= 128 && o.result != BremtTransfer::kFailure;
}

// Runs one transfer against the box over TCP; `wire` sees the transfer
// before the box starts.
Outcome OverTcp(const BremtTransferInputs& in, ScriptedBox& box, HostRecord& host,
                BremtTransferTiming timing = Generous(), std::function<void(BremtTransfer&)> wire = {}) {
  TcpLink link;
  if (!link.Open()) return {};
  BremtTransfer transfer(in, &link.transport, timing);
  transfer.AttachTcp();
  if (wire) wire(transfer);
  box.Start(*link.end);
  Outcome o = Finish(transfer, host);
  // The closing packet is sent without waiting for an answer, and closing
  // the link drops a send still queued: the box takes it first, as the
  // finish pause lets a real box do.
  if (SentClosingPacket(in, o)) box.Join();
  link.transport.CloseHandle();
  box.Join();
  return o;
}

// The same over the serial bridge (the inputs' serial mode is set).
Outcome OverSerial(BremtTransferInputs in, ScriptedBox& box, HostRecord& host) {
  SerialLink link;
  if (!link.Open()) return {};
  in.serialMode = true;
  BremtTransfer transfer(in, &link.port, Generous());
  link.SetTarget(&transfer);
  box.Start(*link.end);
  Outcome o = Finish(transfer, host);
  if (SentClosingPacket(in, o)) box.Join();
  link.end->stop = true;
  box.Join();
  link.SetTarget(nullptr);
  return o;
}

TEST(BremtTransfer, PacketsCarryLengthAndPayloadSum) {
  EXPECT_EQ(BremtTransfer::BuildPacket(Hex("66")), Hex("03 00 04 66 66"));
  EXPECT_EQ(BremtTransfer::BuildPacket(Hex("AA")), Hex("03 00 04 AA AA"));
  // The sum wraps at 256.
  EXPECT_EQ(BremtTransfer::BuildPacket(Hex("21 00 00 00 80 00 00 00 80")),
            Hex("03 00 0C 21 21 00 00 00 80 00 00 00 80"));
  EXPECT_EQ(BremtTransfer::BuildPacket(Hex("24 FF 02")), Hex("03 00 06 25 24 FF 02"));
}

TEST(BremtTransfer, ApplicationAddressIsHexCharactersOrBinary) {
  const struct {
    const char* bytes;
    uint32_t value;
  } cases[] = {
      {"30 34 30 30", 1024},         // "0400"
      {"30 30 30 31", 1},            // "0001"
      {"30 30 61 46", 0xAF},         // "00aF"
      {"00 00 04 00", 1024},         // binary
      {"00 00 10 01", 4097},         // binary above 4096
      {"30 30 2F 31", 0x30302F31u},  // '/' is below '0': binary
      {"30 31 47 31", 1},            // 'G' ends the hexadecimal digits
  };
  for (const auto& c : cases) {
    const Bytes b = Hex(c.bytes);
    EXPECT_EQ(BremtTransfer::ReadApplicationAddress(b.data()), c.value) << c.bytes;
  }
}

TEST(BremtTransfer, DownloadStatusesHaveTheirTexts) {
  const std::string wrong = "Device Rejected Download Request - Wrong File Type for Board!\n";
  const struct {
    uint8_t status;
    std::string text;
  } cases[] = {
      {0xCC, ""},
      {0x77, "Device Rejected Download Request - BootLoader Requires Update First."},
      {0x11, wrong + " "},
      {0x13, wrong + "Cannot download NE FPGA image to SL type board. "},
      {0x33, "Device Rejected Download Request - CRC Error."},
      {0x90, "Device Rejected Download Request - Unknown Error with status code 0x90."},
      {0x00, "Device Rejected Download Request - Unknown Error with status code 0x00."},
  };
  for (const auto& c : cases) EXPECT_EQ(BremtTransfer::DownloadStatusText(c.status), c.text) << int(c.status);
  for (uint8_t variant : {0x12, 0x14, 0x15}) {
    const std::string text = BremtTransfer::DownloadStatusText(variant);
    EXPECT_EQ(text.rfind(wrong, 0), 0u) << int(variant);
    EXPECT_GT(text.size(), wrong.size()) << "a second line of its own";
  }
}

// A Dorrin software image that is no application image: 292-byte blocks
// without the address question, over the serial link.
TEST(BremtTransfer, DorrinSoftwareGoesIn292ByteBlocksOverSerial) {
  BremtTransferInputs in;
  in.path = WriteImage("dorrin.kbn", 600).string();
  in.imageType = 27;
  in.device = MakeBox<CVkDorrin>();
  ScriptedBox box;
  AcceptAll(box, true, Hex("30 30 30 30"));
  HostRecord host;
  const Outcome o = OverSerial(in, box, host);
  EXPECT_EQ(o.result, BremtTransfer::kDone) << o.error;

  EXPECT_EQ(box.Commands(), std::vector<std::string>{"loadPrgm"});
  EXPECT_TRUE(box.PacketsOf(0x66).empty()) << "no address question";
  // '!' with X = 0 (a Dorrin, no address asked) and n = 600.
  ASSERT_EQ(box.PacketsOf(0x21).size(), 1u);
  EXPECT_EQ(box.PacketsOf(0x21)[0], Hex("03 00 0C 7B 21 00 00 00 00 00 00 02 58"));
  const auto data = box.PacketsOf(0x24);
  ASSERT_EQ(data.size(), 3u);
  EXPECT_EQ(data[0].size(), 4u + 1 + 292);
  EXPECT_EQ(data[1].size(), 4u + 1 + 292);
  EXPECT_EQ(data[2].size(), 4u + 1 + 16);
  EXPECT_EQ(data[0][5], 0x00);
  EXPECT_EQ(data[1][5], 292 & 0xFF) << "the second block goes on where the first ended";
  EXPECT_EQ(box.PacketsOf(0x23), std::vector<Bytes>{Hex("03 00 04 23 23")});
  EXPECT_EQ(box.LoneBytes(), Hex("CC")) << "the status is acknowledged on the serial link";
  EXPECT_EQ(box.PacketsOf(0x55), std::vector<Bytes>{Hex("03 00 04 55 55")});
  EXPECT_TRUE(o.completed);
  EXPECT_EQ(o.progress, 10000);
  EXPECT_EQ(o.status, "Finshed Download. Device(Box 1 - 10.1.2.3) is restarting...");
  EXPECT_EQ(host.released, 1);
  EXPECT_TRUE(host.warnings.empty());
  EXPECT_TRUE(host.messages.empty());
}

// A Palvey answering "0400" gets 1024-byte blocks, over TCP.
TEST(BremtTransfer, PalveyAnswering0400Gets1024ByteBlocksOverTcp) {
  BremtTransferInputs in;
  in.path = WriteImage("palvey.kbn", 2100).string();
  in.imageType = 35;
  in.applicationImage = true;
  in.device = MakeBox<CVkEthernetPalvey>();
  ScriptedBox box;
  AcceptAll(box, false, Hex("30 34 30 30"));
  HostRecord host;
  const Outcome o = OverTcp(in, box, host);
  EXPECT_EQ(o.result, BremtTransfer::kDone) << o.error;

  EXPECT_TRUE(box.Commands().empty()) << "the caller sent the command on TCP";
  EXPECT_EQ(box.PacketsOf(0x66), std::vector<Bytes>{Hex("03 00 04 66 66")});
  // '!' with X = the image type (35) for a Palvey, n = 2100 (0x834).
  EXPECT_EQ(box.PacketsOf(0x21), std::vector<Bytes>{Hex("03 00 0C 80 21 00 00 00 23 00 00 08 34")});
  const auto data = box.PacketsOf(0x24);
  ASSERT_EQ(data.size(), 3u);
  EXPECT_EQ(data[0].size(), 4u + 1 + 1024);
  EXPECT_EQ(data[1].size(), 4u + 1 + 1024);
  EXPECT_EQ(data[2].size(), 4u + 1 + 52);
  EXPECT_TRUE(box.LoneBytes().empty()) << "no acknowledge byte on TCP";
  EXPECT_EQ(box.PacketsOf(0x55).size(), 1u);
}

// A binary address above 4096 abandons: the terminated message and 0xAA.
TEST(BremtTransfer, PalveyWithAnAddressAbove4096IsAbandoned) {
  BremtTransferInputs in;
  in.path = WriteImage("palvey-big.kbn", 100).string();
  in.imageType = 35;
  in.applicationImage = true;
  in.device = MakeBox<CVkEthernetPalvey>();
  ScriptedBox box;
  AcceptAll(box, false, Hex("00 00 10 01"));
  HostRecord host;
  const Outcome o = OverTcp(in, box, host);
  EXPECT_EQ(o.result, BremtTransfer::kAbandoned);
  EXPECT_TRUE(box.PacketsOf(0x21).empty());
  EXPECT_EQ(box.PacketsOf(0xAA), std::vector<Bytes>{Hex("03 00 04 AA AA")});
  EXPECT_EQ(host.messages, std::vector<std::string>{"The download operation has been terminated."});
  EXPECT_EQ(host.released, 1);
  EXPECT_FALSE(o.completed);
}

// A refused data packet fails with the status's text (0x90 shows "90").
TEST(BremtTransfer, RefusedDataPacketFailsWithItsText) {
  BremtTransferInputs in;
  in.path = WriteImage("refused.kbn", 10).string();
  in.imageType = 27;
  in.device = MakeBox<CVkEthernetDorrin>();
  ScriptedBox box;
  AcceptAll(box, false, Hex("30 30 30 30"));
  box.answers[0x24] = {Hex("00 90")};
  HostRecord host;
  EXPECT_EQ(OverTcp(in, box, host).result, BremtTransfer::kFailure);
  ASSERT_EQ(host.warnings.size(), 1u);
  EXPECT_EQ(host.warnings[0],
            "Download Failed to [Box 1 - 10.1.2.3]!\r\nDevice Rejected Download Request - Unknown Error with status "
            "code 0x90.\r\n");
  EXPECT_TRUE(box.PacketsOf(0x55).empty());
  EXPECT_TRUE(box.PacketsOf(0xAA).empty()) << "a failure sends no last command";
}

// An EDID of 128 bytes goes whole in one '$' packet, whatever the block size.
TEST(BremtTransfer, EdidGoesInOnePacket) {
  std::array<uint8_t, 128> edid{};
  for (size_t i = 0; i < edid.size(); ++i) edid[i] = static_cast<uint8_t>(i * 3);
  ScriptedBox box;
  AcceptAll(box, true, Hex("30 30 30 31"));  // a Palvey block of 1024
  HostRecord host;
  const Outcome o = OverSerial(EdidInputs(128, MakeBox<CVkUSBPalvey>(), edid), box, host);
  EXPECT_EQ(o.result, BremtTransfer::kDone) << o.error;
  EXPECT_EQ(box.Commands(), std::vector<std::string>{"loadPrgm Edid"});
  EXPECT_EQ(box.PacketsOf(0x21), std::vector<Bytes>{Hex("03 00 0C 21 21 00 00 00 80 00 00 00 80")});
  const auto data = box.PacketsOf(0x24);
  ASSERT_EQ(data.size(), 1u);
  EXPECT_EQ(Bytes(data[0].begin() + 5, data[0].end()), Bytes(edid.begin(), edid.end()));
  EXPECT_EQ(o.status, "Finshed Downloading EDID to Device(Box 1 - 10.1.2.3)");
}

TEST(BremtTransfer, EdidLongerThanTheBufferIsRefusedBeforeAnythingIsSent) {
  SerialLink link;
  ASSERT_TRUE(link.Open());
  std::array<uint8_t, 128> edid{};
  for (int type : {128, 130}) {
    BremtTransferInputs in = EdidInputs(type, MakeBox<CVkUSBPalvey>(), edid, 129);
    in.serialMode = true;
    BremtTransfer transfer(in, &link.port, Silent());
    HostRecord host;
    EXPECT_EQ(transfer.Execute(host.Host()), BremtTransfer::kFailure) << type;
    EXPECT_EQ(transfer.GetErrorText(), "The EDID data is longer than the box's 128-byte EDID buffer.");
  }
  pollfd p{link.bridges.BoxFd(0), POLLIN, 0};
  EXPECT_EQ(::poll(&p, 1, 0), 0) << "nothing reached the box";
}

// EDID reads: data, the end-of-read status and a refusal.
TEST(BremtTransfer, EdidReadTakesDataEndsOn79AndFailsOnRefusal) {
  Bytes data(128);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(0xFF - i);
  const struct {
    const char* name;
    std::vector<Bytes> answer;
    int result;
    bool filled;
    bool acknowledged;
    std::string message;
  } cases[] = {
      {"data", {Hex("00 24") + data}, BremtTransfer::kDone, true, true, ""},
      {"end of read", {Hex("00 79")}, BremtTransfer::kDone, false, false, ""},
      {"no monitor",
       {Hex("00 78")},
       BremtTransfer::kFailure,
       false,
       false,
       "Failed to upload. Error cause: Device rejected upload request - Monitor Not Connected.\r\n"},
  };
  for (const auto& c : cases) {
    std::array<uint8_t, 128> edid{};
    ScriptedBox box;
    box.answers[0x66] = {Hex("30 34 30 30")};
    box.answers[0x21] = {Hex("00 CC")};
    box.answers[0x24] = c.answer;
    box.answers[0xCC] = {Hex("00 CC")};
    HostRecord host;
    const Outcome o = OverSerial(EdidInputs(130, MakeBox<CVkUSBPalvey>(), edid), box, host);
    EXPECT_EQ(o.result, c.result) << c.name;
    EXPECT_EQ(box.Commands(), std::vector<std::string>{"uploadData"}) << c.name;
    EXPECT_EQ(box.PacketsOf(0x21), std::vector<Bytes>{Hex("03 00 0C 23 21 00 00 00 82 00 00 00 80")}) << c.name;
    EXPECT_EQ(box.PacketsOf(0x24), std::vector<Bytes>{Hex("03 00 04 24 24")}) << c.name;
    EXPECT_EQ(box.PacketsOf(0xCC).size(), c.acknowledged ? 1u : 0u) << c.name;
    EXPECT_EQ(Bytes(edid.begin(), edid.end()) == data, c.filled) << c.name;
    EXPECT_TRUE(box.PacketsOf(0x55).empty() && box.PacketsOf(0xAA).empty()) << "no last command after a read";
    EXPECT_EQ(host.messages, c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message})
        << c.name;
    if (c.result == BremtTransfer::kDone) {
      EXPECT_EQ(o.progress, 9900) << c.name;
    }
  }
}

// Over TCP a 2-byte status that arrives in two receives counts once whole.
TEST(BremtTransfer, StatusSplitOverTwoTcpReceivesIsEvaluatedWhole) {
  std::array<uint8_t, 128> edid{};
  ScriptedBox box;
  AcceptAll(box, false, Hex("30 30 30 30"));
  box.answers[0x21] = {Hex("00"), Hex("CC")};
  BremtTransfer* running = nullptr;
  // The first byte is in before the second leaves.
  box.betweenWrites = [&] { vktest::Eventually([&] { return running->GetReplyCount() >= 1; }); };
  HostRecord host;
  const Outcome o = OverTcp(EdidInputs(128, MakeBox<CVkEthernetDorrin>(), edid), box, host, Generous(),
                            [&](BremtTransfer& t) { running = &t; });
  EXPECT_EQ(o.result, BremtTransfer::kDone) << o.error;
  EXPECT_EQ(box.PacketsOf(0x24).size(), 1u);
}

// Replies beyond the 4,098-byte buffer are dropped with one Warning line.
TEST(BremtTransfer, OverlongRepliesAreDroppedWithAWarning) {
  vktest::FreshLog();
  BremtTransferInputs in;
  in.device = MakeBox<CVkEthernetDorrin>();
  BremtTransfer transfer(in, nullptr, Silent());
  const Bytes chunk(3000, 0x41);
  transfer.Feed(chunk.data(), chunk.size());
  transfer.Feed(chunk.data(), chunk.size());
  EXPECT_EQ(transfer.GetReplyCount(), 4098u);
  const std::string log = vktest::LogText();
  EXPECT_EQ(vktest::CountOccurrences(log, "is longer than 4098 bytes: 1902 bytes dropped."), 1u) << log;
  std::vector<uint8_t> out;
  EXPECT_TRUE(transfer.GetDownloadDirectResponse(4098, out));
  EXPECT_EQ(transfer.GetReplyCount(), 0u);
}

// A write error and a silent box.
TEST(BremtTransfer, WriteErrorAndTimeOutFail) {
  vktest::FreshLog();
  {
    VkCommunication::CVkComEthernet closed;  // never opened: writes fail
    BremtTransferInputs in;
    in.path = WriteImage("write-error.kbn", 10).string();
    in.imageType = 27;
    in.device = MakeBox<CVkEthernetDorrin>();
    BremtTransfer transfer(in, &closed, Silent());
    HostRecord host;
    EXPECT_EQ(transfer.Execute(host.Host()), BremtTransfer::kFailure);
    EXPECT_EQ(transfer.GetErrorText(), "Some error has happened during sending message to device.");
    ASSERT_EQ(host.warnings.size(), 1u);
  }
  {
    BremtTransferInputs in;
    in.path = WriteImage("silent.kbn", 10).string();
    in.imageType = 27;
    in.device = MakeBox<CVkEthernetDorrin>();
    ScriptedBox box;
    box.answers[0x21] = {Hex("00")};  // half a status, then nothing
    HostRecord host;
    const Outcome o = OverTcp(in, box, host, Silent());
    EXPECT_EQ(o.result, BremtTransfer::kFailure);
    EXPECT_EQ(o.error, "Timed Out - Waitting for response from the device");
    EXPECT_EQ(vktest::LogOccurrences("Timed Out - Waitting for response from the device, Received string: count 1, 00"),
              1u);
  }
}

// A missing path and a cancel before the start fail at once; a file shorter
// than its header fails as short.
TEST(BremtTransfer, MissingFileAndCancelFailAtOnce) {
  BremtTransferInputs in;
  in.imageType = 27;
  in.device = MakeBox<CVkEthernetDorrin>();
  {
    BremtTransfer transfer(in, nullptr, Silent());
    EXPECT_EQ(transfer.RunDownload(), BremtTransfer::kFailure);
    EXPECT_EQ(transfer.GetErrorText(), "No File.");
  }
  {
    in.path = "/nonexistent/file.kbn";
    BremtTransfer transfer(in, nullptr, Silent());
    transfer.Cancel();
    EXPECT_EQ(transfer.RunDownload(), BremtTransfer::kFailure);
    EXPECT_EQ(transfer.GetErrorText(), "The download operation has been terminated.");
  }
  {
    // A header alone is shorter than any image.
    const auto path = Folder() / "short.kbn";
    std::ofstream(path, std::ios::binary) << "REVIVIR";
    in.path = path.string();
    TcpLink link;
    ASSERT_TRUE(link.Open());
    BremtTransfer transfer(in, &link.transport, Generous());
    transfer.AttachTcp();
    EXPECT_EQ(transfer.RunDownload(), BremtTransfer::kFailure);
    EXPECT_EQ(transfer.GetErrorText(), "The download file is shorter than its header says.");
  }
}

}  // namespace test_bremt_transfer
