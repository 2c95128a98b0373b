// The USB serial transport over the scripted in-memory bridge (exact queue
// contents) and the pseudo-terminal bridge: opening and its failures, the
// chunking of received bytes, downloads, writes, and closing while the
// receive thread polls or a write runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CommTestSupport.h"
#include "LogText.h"
#include "TestSupport.h"
#include "platform/Sync.h"
#include "platform/usb/PtyBridgeBackend.h"
#include "platform/usb/ScriptedBridgeBackend.h"
#include "vorlign/communication/VkComSerialPort.h"
#include "vorlign/communication/VkSerialPortHooks.h"
#include "vorlign/communication/VkSerialReceiveData.h"

namespace {

using namespace std::chrono_literals;
using platform::usb::PtyBridgeBackend;
using platform::usb::ScopedBackend;
using platform::usb::ScriptedBridgeBackend;
using VkCommunication::CVkComSerialPort;
using vktest::LogText;
using vktest::Occurrences;

// Records the chunks the transport hands its owner, and whether each was
// followed by a NUL.
struct ChunkSink {
  // Guards the fields below: the receive thread fills them while the test waits or reads.
  std::mutex lock;
  std::condition_variable changed;
  std::vector<std::string> chunks;
  bool allTerminated = true;
  size_t bytes = 0;

  static int32_t Callback(void* owner, void* event) {
    // The owner comes back as a bare pointer, so the cast holds only because Wire stores a
    // ChunkSink there.
    auto* self = static_cast<ChunkSink*>(owner);
    auto* record = static_cast<VkCommunication::SERIAL_RECEIVE_DATA*>(event);
    std::lock_guard<std::mutex> g(self->lock);
    self->chunks.emplace_back(record->data, static_cast<size_t>(record->length));
    // Reads one byte past the reported length, so the transport's buffer must have room for the
    // chunk and its terminator.
    if (record->data[record->length] != '\0') self->allTerminated = false;
    self->bytes += static_cast<size_t>(record->length);
    self->changed.notify_all();
    return 0;
  }
  bool WaitForBytes(size_t n) {
    std::unique_lock<std::mutex> g(lock);
    return vktest::WaitUntil(changed, g, vktest::kNoTimeout, [&] { return bytes >= n; });
  }
  // Called before CreateHandle in these tests, because chunks can arrive as soon as the port is
  // open.
  void Wire(CVkComSerialPort& port) {
    port.m_pOwner = this;
    port.m_pfnReceiveCallback = &ChunkSink::Callback;
  }
};

// Answers whether a download runs and tells when it was asked.
class DownloadHooks : public VkCommunication::ISerialPortHooks {
 public:
  // The hooks are one process-wide pointer. The object is declared before the port that uses it,
  // so the port is destroyed first and cannot call a hook that is gone.
  explicit DownloadHooks(bool downloading) : downloading_(downloading) { VkCommunication::SetSerialPortHooks(this); }
  ~DownloadHooks() override { VkCommunication::SetSerialPortHooks(nullptr); }
  bool IsDeviceDownloading(uint16_t) override {
    asked.Set();
    return downloading_;
  }
  platform::Event asked{true, false};

 private:
  bool downloading_;
};

TEST(ComSerialPort, OpenFailuresAreLoggedAndLeaveItClosed) {
  using F = ScriptedBridgeBackend::Failures;
  // One way for the open to fail, with the log line that belongs to it.
  struct Case {
    const char* name;
    F failures;
    const char* line;
  };
  // The failures are given by position and zero lets a step pass: F{0, 0, kSystemError} gets
  // through the open and the baud rate and fails at the write event. So each later case also has
  // more to undo.
  const Case cases[] = {
      {"open", F{platform::usb::kSystemError},
       "Failed to open the USBXPress device 0 in CVkComSerialPort::CreateHandle."},
      {"baud", F{0, platform::usb::kSystemError},
       "Failed to set baud rate of USBXPress device 0 in CVkComSerialPort::CreateHandle."},
      {"write event", F{0, 0, platform::usb::kSystemError},
       "Failed to create write event for USBXPress device 0 in CVkComSerialPort::CreateHandle."},
      {"read event", F{0, 0, 0, platform::usb::kSystemError},
       "Failed to create read event for USBXPress device 0 in CVkComSerialPort::CreateHandle."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedBridgeBackend bridges;
    ScopedBackend installed(bridges);
    bridges.AddDevice();
    bridges.SetFailures(0, c.failures);
    CVkComSerialPort port;
    ChunkSink sink;
    sink.Wire(port);
    port.SetDeviceIndex(0);
    // The log keeps lines from earlier cases and tests, so the check compares counts before and
    // after; a plain search could find an old line.
    const size_t before = Occurrences(LogText(), c.line);
    EXPECT_EQ(port.CreateHandle(), 1);
    EXPECT_EQ(Occurrences(LogText(), c.line), before + 1);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_FALSE(port.IsReady());
    // In the last three cases the bridge had been opened before the failing step, so a count of
    // zero shows that CreateHandle undid its own open.
    EXPECT_EQ(bridges.OpenCount(), 0u) << "the bridge is closed again";
  }

  // An index no bridge has.
  ScriptedBridgeBackend none;
  // This backend has no devices added, so index 7 fails at the open itself, and the message must
  // carry the index that was asked for.
  ScopedBackend installed(none);
  CVkComSerialPort port;
  port.SetDeviceIndex(7);
  EXPECT_EQ(port.GetDeviceIndex(), 7);
  EXPECT_EQ(port.CreateHandle(), 1);
  EXPECT_NE(LogText().find("Failed to open the USBXPress device 7 in CVkComSerialPort::CreateHandle."),
            std::string::npos);
}

// Nothing is opened here, so the getters, Read and CloseHandle must all cope with a port that
// never had a bridge.
TEST(ComSerialPort, ConstructedClosedAtItsRate) {
  CVkComSerialPort port;
  EXPECT_EQ(port.GetDeviceIndex(), CVkComSerialPort::kNoDevice);
  EXPECT_EQ(port.GetBaudRate(), 115200u);
  EXPECT_FALSE(port.IsOpen());
  EXPECT_FALSE(port.IsSendPending());
  EXPECT_FALSE(port.IsReceivePending());
  EXPECT_TRUE(port.GetPortName().empty());
  char buffer[4];
  EXPECT_EQ(port.Read(buffer, 4), 0);
  EXPECT_EQ(port.CloseHandle(), 0) << "closing a closed transport is harmless";
}

TEST(ComSerialPort, QueuedBytesArriveInChunksOfAtMost2048) {
  ScriptedBridgeBackend bridges;
  ScopedBackend installed(bridges);
  bridges.AddDevice();
  std::string bytes;
  // The letters repeat every 26 bytes, which does not divide 2048: the second chunk starts at 'u'
  // (2048 % 26 = 20) and the third at 'o' (4096 % 26 = 14). Swapped or repeated chunks would
  // therefore fail the final comparison.
  for (int i = 0; i < 5000; ++i) bytes += static_cast<char>('a' + i % 26);
  // Queued before the port opens, so the first read already finds all 5000 bytes. If they came in
  // later, the chunk sizes would depend on timing.
  bridges.Queue(0, bytes);
  CVkComSerialPort port;
  ChunkSink sink;
  sink.Wire(port);
  port.SetDeviceIndex(0);
  ASSERT_EQ(port.CreateHandle(), 0);
  EXPECT_TRUE(port.IsOpen());
  EXPECT_TRUE(port.IsReady());
  EXPECT_EQ(bridges.BaudRate(0), 115200u);
  ASSERT_TRUE(sink.WaitForBytes(5000));
  // Closed before the sink is locked. Callback needs that lock, so holding it while the close
  // waits for the receive thread could block both.
  port.CloseHandle();
  std::lock_guard<std::mutex> g(sink.lock);
  ASSERT_EQ(sink.chunks.size(), 3u);
  EXPECT_EQ(sink.chunks[0].size(), 2048u);
  EXPECT_EQ(sink.chunks[1].size(), 2048u);
  // 5000 - 2 * 2048 = 904 bytes are left for the last chunk.
  EXPECT_EQ(sink.chunks[2].size(), 904u);
  EXPECT_TRUE(sink.allTerminated) << "each chunk is followed by a NUL";
  EXPECT_EQ(sink.chunks[0] + sink.chunks[1] + sink.chunks[2], bytes);
  EXPECT_NE(LogText().find("KovaUSBXPress Device 0 Received: abc"), std::string::npos);
  EXPECT_NE(LogText().find("Receive USBXPress device 0 thread started, thread id: 0x"), std::string::npos);
}

TEST(ComSerialPort, DuringADownloadChunksAreLoggedNotPassedOn) {
  ScriptedBridgeBackend bridges;
  ScopedBackend installed(bridges);
  bridges.AddDevice();
  // The second device makes index 1 valid, so the log line below shows that the port's own index
  // is used and not simply 0.
  bridges.AddDevice();
  DownloadHooks hooks(true);
  bridges.Queue(1, "boot block 17");
  CVkComSerialPort port;
  ChunkSink sink;
  sink.Wire(port);
  port.SetDeviceIndex(1);
  ASSERT_EQ(port.CreateHandle(), 0);
  // An empty sink proves nothing until the chunk has been read. The hook being asked is the sign
  // that the receive thread has it and is deciding where it goes.
  ASSERT_TRUE(hooks.asked.Wait());
  port.CloseHandle();
  // Read without the lock, which relies on CloseHandle having ended the receive thread.
  EXPECT_TRUE(sink.chunks.empty());
  EXPECT_NE(LogText().find("KovaUSBXPress Device 1 Received: boot block 17"), std::string::npos);
}

TEST(ComSerialPort, WritesGoToTheOpenBridgeOnly) {
  ScriptedBridgeBackend bridges;
  ScopedBackend installed(bridges);
  bridges.AddDevice();
  CVkComSerialPort port;
  port.SetDeviceIndex(0);
  EXPECT_EQ(port.Write("early", 5), 0) << "closed: nothing written, no failure";
  ASSERT_EQ(port.CreateHandle(), 0);
  // The text is six bytes: 0x01, the four letters and 0x04. The first escape ends at 'P' because
  // that is not a hex digit.
  EXPECT_EQ(port.Write("\x01Ping\x04", 6), 0);
  EXPECT_EQ(bridges.Written(0), "\x01Ping\x04");

  ScriptedBridgeBackend::Failures failing;
  // Set after the open succeeded, so only the write fails. It returns 1, while a write to a closed
  // port returns 0.
  failing.write = platform::usb::kSystemError;
  bridges.SetFailures(0, failing);
  EXPECT_EQ(port.Write("x", 1), 1);
  EXPECT_NE(LogText().find("Failed Write data to USBXPress Device 0."), std::string::npos);
  EXPECT_TRUE(port.IsOpen()) << "a failed write leaves the device open";
  port.CloseHandle();
  EXPECT_EQ(port.Write("late", 4), 0);
  // Still just the first message: neither the failed "x" nor the "late" after the close reached
  // the bridge.
  EXPECT_EQ(bridges.Written(0), "\x01Ping\x04");
}

TEST(ComSerialPort, CloseWaitsForARunningWrite) {
  ScriptedBridgeBackend bridges;
  ScopedBackend installed(bridges);
  bridges.AddDevice();
  CVkComSerialPort port;
  port.SetDeviceIndex(0);
  ASSERT_EQ(port.CreateHandle(), 0);

  platform::Event writing{true, false}, closeWaits{true, false}, release{true, false};
  // The hook holds the write inside the bridge until release is set, so the close is certain to
  // meet a write in progress.
  bridges.SetWriteHook([&] {
    writing.Set();
    release.Wait();
  });
  // The close's busy wait tells the test it is waiting, instead of sleeping.
  port.SetPause([&](uint32_t ms) {
    // Only the pause with the busy-poll length means the close is waiting for a write; pauses of
    // other lengths return at once.
    if (ms == CVkComSerialPort::kBusyPollMs) {
      closeWaits.Set();
      release.Wait();
    }
  });
  // Starts at a value that is neither success (0) nor failure (1), so a write that never returned
  // a result would show.
  HRESULT written = -1;
  std::thread writer([&] { written = port.Write("slow", 4); });
  ASSERT_TRUE(writing.Wait());
  std::thread closer([&] { port.CloseHandle(); });
  ASSERT_TRUE(closeWaits.Wait()) << "the close waits while the write runs";
  // The write is still inside the bridge here, so the handle must not have been closed under it.
  EXPECT_EQ(bridges.OpenCount(), 1u);
  // One Set lets both the writer and the closer go, which needs an event that stays set.
  release.Set();
  writer.join();
  closer.join();
  // Read after the join, which makes the writer's plain variable visible to this thread.
  EXPECT_EQ(written, 0);
  EXPECT_EQ(bridges.Written(0), "slow");
  EXPECT_EQ(bridges.OpenCount(), 0u);
  EXPECT_FALSE(port.IsOpen());
}

TEST(ComSerialPort, OpensThePtyBridgeAt115200AndCarriesBytesBothWays) {
  PtyBridgeBackend bridges;
  ScopedBackend installed(bridges);
  ASSERT_EQ(bridges.AddDevice(), 0);
  CVkComSerialPort port;
  ChunkSink sink;
  sink.Wire(port);
  port.SetDeviceIndex(0);
  ASSERT_EQ(port.CreateHandle(), 0);
  EXPECT_EQ(bridges.BaudRate(0), 115200u);
  // BoxFd is the far end of the pseudo-terminal, where the test plays the device.
  ASSERT_EQ(::write(bridges.BoxFd(0), "hello>", 6), 6);
  ASSERT_TRUE(sink.WaitForBytes(6));
  EXPECT_EQ(port.Write("ls\r", 3), 0);
  char got[8] = {};
  size_t n = 0;
  // A read may return fewer bytes than were written, so the loop collects until all three are
  // there.
  while (n < 3) {
    const ssize_t r = ::read(bridges.BoxFd(0), got + n, sizeof got - n);
    ASSERT_GT(r, 0);
    n += static_cast<size_t>(r);
  }
  // A terminal with line processing can rewrite a carriage return; getting it back unchanged shows
  // that the bytes pass raw.
  EXPECT_EQ(std::string(got, n), "ls\r");
  // Opening again closes and reopens.
  ASSERT_EQ(port.CreateHandle(), 0);
  EXPECT_TRUE(port.IsOpen());
  port.CloseHandle();
  std::lock_guard<std::mutex> g(sink.lock);
  EXPECT_EQ(sink.chunks.front(), "hello>");
}

// Run under the address sanitizer: neither case may touch a closed handle.
TEST(ComSerialPort, ClosingUnderThePollingThreadIsSafe) {
  // Declared before the ports, so the backend outlives them and their threads.
  PtyBridgeBackend bridges;
  ScopedBackend installed(bridges);
  ASSERT_EQ(bridges.AddDevice(), 0);
  ASSERT_EQ(bridges.AddDevice(), 1);

  // CloseHandleNoStopReceive while the thread polls; the thread ends by itself.
  CVkComSerialPort first;
  ChunkSink sink;
  sink.Wire(first);
  first.SetDeviceIndex(0);
  ASSERT_EQ(first.CreateHandle(), 0);
  ASSERT_EQ(::write(bridges.BoxFd(0), "x", 1), 1);
  // The received byte proves that the thread is running and polling before the handle is closed
  // under it.
  ASSERT_TRUE(sink.WaitForBytes(1));
  EXPECT_EQ(first.CloseHandleNoStopReceive(), 0);
  EXPECT_FALSE(first.IsOpen());
  // Returns 0 and not 1: the port counts as closed, so nothing is tried.
  EXPECT_EQ(first.Write("y", 1), 0);
  // Opened again after such a close, the leftover thread is joined first.
  ASSERT_EQ(first.CreateHandle(), 0);
  EXPECT_TRUE(first.IsReady());

  // The bridge is pulled out while the thread reads; the close still works.
  CVkComSerialPort second;
  second.SetDeviceIndex(1);
  ChunkSink other;
  other.Wire(second);
  ASSERT_EQ(second.CreateHandle(), 0);
  ASSERT_EQ(::write(bridges.BoxFd(1), "abc", 3), 3);
  bridges.RemoveDevice(1);
  // Unlike the closed port above, this one still counts as open, so the write is tried and its
  // failure comes back.
  EXPECT_EQ(second.Write("z", 1), 1) << "the bridge is gone";
  EXPECT_EQ(second.CloseHandle(), 0);
  EXPECT_FALSE(second.IsOpen());
  EXPECT_EQ(first.CloseHandle(), 0);
}

TEST(ComSerialPort, RefusedPermissionIsToldOncePerBridgeAndRun) {
  // The record of bridges already reported outlives single ports, so it is cleared in case an
  // earlier test used the same indexes.
  CVkComSerialPort::ForgetPermissionNotices();
  ScriptedBridgeBackend bridges;
  ScopedBackend installed(bridges);
  ScriptedBridgeBackend::Failures refused;
  refused.open = platform::usb::kAccessDenied;
  for (uint32_t i = 0; i < 2; ++i) {
    bridges.AddDevice();
    bridges.SetFailures(i, refused);
  }
  const std::string rule0 = "No permission to open the USB bridge 0: install the udev rule 60-vorlign-usb-bridge.rules";
  const std::string rule1 = "No permission to open the USB bridge 1: install the udev rule 60-vorlign-usb-bridge.rules";
  const size_t before0 = Occurrences(LogText(), rule0);
  const size_t before1 = Occurrences(LogText(), rule1);
  testing::internal::CaptureStderr();
  for (int round = 0; round < 2; ++round) {
    for (uint16_t i = 0; i < 2; ++i) {
      // Each round uses a new port object, so the notice can stay single only if it is remembered
      // outside the port. Two rounds over two bridges give four failed opens but one notice for
      // each bridge.
      CVkComSerialPort port;
      port.SetDeviceIndex(i);
      EXPECT_EQ(port.CreateHandle(), 1);
    }
  }
  const std::string err = testing::internal::GetCapturedStderr();
  const std::string log = LogText();
  EXPECT_EQ(Occurrences(log, rule0), before0 + 1);
  EXPECT_EQ(Occurrences(log, rule1), before1 + 1);
  // The capture starts empty, so the count is exactly one here, while the log is compared with its
  // earlier count.
  EXPECT_EQ(Occurrences(err, rule0), 1u);
  EXPECT_EQ(Occurrences(err, rule1), 1u);
  EXPECT_NE(err.find("section \"USB bridges\""), std::string::npos);
  // The ordinary failure line is still written beside the permission notice.
  EXPECT_NE(log.find("Failed to open the USBXPress device 1 in CVkComSerialPort::CreateHandle."), std::string::npos);
}

}  // namespace
