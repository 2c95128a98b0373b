// The bridge I/O of the libusb backend.
#include <libusb.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

#include "platform/usb/UsbContext.h"
#include "platform/usb/UsbDevices.h"

namespace platform::usb {

namespace {

// The bridge's own requests. Unverified without hardware: the vendor
// requests of the common USB-to-UART bridge family (interface enable and
// baud rate, rate as 32-bit little-endian), kept here so they change in one
// place.
namespace bridge_requests {
constexpr uint8_t kRequestTypeOut = 0x41;  // vendor, interface, host to device
constexpr uint8_t kInterfaceEnable = 0x00;
constexpr uint8_t kSetBaudRate = 0x1E;
}  // namespace bridge_requests

// Milliseconds, as libusb takes them. A control transfer that runs out of time returns a negative
// code, which SetBaudRate reports as kSystemError.
constexpr unsigned int kControlTimeoutMs = 1000;
// The limit applies to one bulk transfer, so a Write that needs several of them can block longer
// than this in total.
constexpr unsigned int kWriteTimeoutMs = 5000;
constexpr int kInBufferSize = 4096;
constexpr auto kCloseWait = std::chrono::seconds(5);

// State of one opened bridge, shared by the calling threads and the InDone callback. The device
// handle and endpoints are set before the bridge enters g_open; the queue and flags change under
// lock, and changed wakes a waiting Read or Close.
struct OpenBridge {
  libusb_device_handle* device = nullptr;
  uint8_t endpointIn = 0;
  uint8_t endpointOut = 0;
  libusb_transfer* in = nullptr;
  unsigned char inBuffer[kInBufferSize] = {};
  std::mutex lock;
  std::condition_variable changed;
  std::deque<char> queue;  // what the pending IN transfer has brought
  // True from a successful submit until InDone decides not to submit again. While it is true
  // libusb still uses the transfer and inBuffer, so neither may be freed.
  bool inFlight = false;
  bool gone = false;     // the device left or failed
  bool closing = false;  // no more resubmits
};

// Guards g_open and g_next. It is held for the lookup or map change and not during a transfer, so
// a slow bridge does not hold up the others.
std::mutex g_lock;
std::map<BridgeHandle, std::shared_ptr<OpenBridge>> g_open;
BridgeHandle g_next = 1;

// The returned shared_ptr keeps the OpenBridge struct alive for the caller even if Close takes it
// out of the map meanwhile.
std::shared_ptr<OpenBridge> Find(BridgeHandle handle) {
  std::lock_guard<std::mutex> g(g_lock);
  auto it = g_open.find(handle);
  return it == g_open.end() ? nullptr : it->second;
}

// Completion callback of the IN transfer, run by the thread that handles libusb events. It moves
// the received bytes to the queue and submits the same transfer again, so one PrepareTransfers
// call keeps reception going.
void LIBUSB_CALL InDone(libusb_transfer* transfer) {
  auto* bridge = static_cast<OpenBridge*>(transfer->user_data);
  std::lock_guard<std::mutex> g(bridge->lock);
  // A timed-out transfer may still have brought bytes, so its actual_length is queued as well.
  if (transfer->status == LIBUSB_TRANSFER_COMPLETED || transfer->status == LIBUSB_TRANSFER_TIMED_OUT) {
    bridge->queue.insert(bridge->queue.end(), transfer->buffer, transfer->buffer + transfer->actual_length);
  } else if (transfer->status != LIBUSB_TRANSFER_CANCELLED) {
    bridge->gone = true;
  }
  // The check and the submit happen under lock, so Close cannot set closing between them. After a
  // successful submit inFlight simply stays true.
  if (!bridge->closing && !bridge->gone && libusb_submit_transfer(transfer) == 0) {
    bridge->changed.notify_all();
    return;
  }
  // Outside of a close, getting here means the transfer or its resubmission failed; gone then lets
  // a waiting Read return at once instead of sitting out its timeout.
  if (!bridge->closing) bridge->gone = true;
  bridge->inFlight = false;
  bridge->changed.notify_all();
}

// Takes the first bulk endpoint of each direction from the first alternate setting of interface 0,
// the interface Open claims. Address 0 can mean "not found yet" because endpoint 0 is always the
// control endpoint.
bool FindBulkEndpoints(libusb_device* device, OpenBridge& bridge) {
  libusb_config_descriptor* config = nullptr;
  if (libusb_get_active_config_descriptor(device, &config) != 0) return false;
  bool found = false;
  if (config->bNumInterfaces > 0 && config->interface[0].num_altsetting > 0) {
    const libusb_interface_descriptor& alt = config->interface[0].altsetting[0];
    for (int i = 0; i < alt.bNumEndpoints; ++i) {
      const libusb_endpoint_descriptor& ep = alt.endpoint[i];
      if ((ep.bmAttributes & LIBUSB_TRANSFER_TYPE_MASK) != LIBUSB_TRANSFER_TYPE_BULK) continue;
      // The direction is the top bit of the address: 0x81 is an IN endpoint, 0x01 an OUT endpoint.
      if (ep.bEndpointAddress & LIBUSB_ENDPOINT_IN) {
        if (bridge.endpointIn == 0) bridge.endpointIn = ep.bEndpointAddress;
      } else if (bridge.endpointOut == 0) {
        bridge.endpointOut = ep.bEndpointAddress;
      }
    }
    found = bridge.endpointIn != 0 && bridge.endpointOut != 0;
  }
  libusb_free_config_descriptor(config);
  return found;
}

}  // namespace

// Handle stays 0 unless everything up to the claim succeeds. An index past the list gives
// kDeviceNotFound.
int LibUsbBackend::Open(uint32_t index, BridgeHandle& handle) {
  handle = 0;
  std::vector<libusb_device*> devices;
  if (!detail::ListBridgeDevices(devices)) return kSystemError;
  int status = kDeviceNotFound;
  auto bridge = std::make_shared<OpenBridge>();
  if (index < devices.size()) {
    libusb_device* device = devices[index];
    const int rc = libusb_open(device, &bridge->device);
    if (rc == LIBUSB_ERROR_ACCESS) {
      status = kAccessDenied;
    } else if (rc != 0) {
      status = kSystemError;
    } else if (!FindBulkEndpoints(device, *bridge)) {
      status = kSystemError;
    } else {
      // A kernel serial driver bound to the interface would make the claim fail as busy. With this
      // set, libusb detaches it on claim and attaches it again on release.
      libusb_set_auto_detach_kernel_driver(bridge->device, 1);
      const int claim = libusb_claim_interface(bridge->device, 0);
      status = claim == 0                                                     ? kSuccess
               : (claim == LIBUSB_ERROR_ACCESS || claim == LIBUSB_ERROR_BUSY) ? kAccessDenied
                                                                              : kSystemError;
    }
    // Covers failures after libusb_open; the handle is closed here because the bridge never
    // reaches g_open, where Close would find it.
    if (status != kSuccess && bridge->device) {
      libusb_close(bridge->device);
      bridge->device = nullptr;
    }
  }
  // The list holds a reference on each device. An opened device stays valid because libusb_open
  // took its own.
  for (libusb_device* device : devices) libusb_unref_device(device);
  if (status != kSuccess) return status;
  // Comes before the handle is given out, and so before PrepareTransfers can submit a transfer
  // whose callback depends on event handling.
  detail::StartEventThread();
  libusb_control_transfer(bridge->device, bridge_requests::kRequestTypeOut, bridge_requests::kInterfaceEnable, 1, 0,
                          nullptr, 0, kControlTimeoutMs);
  std::lock_guard<std::mutex> g(g_lock);
  handle = g_next++;
  g_open[handle] = std::move(bridge);
  return kSuccess;
}

int LibUsbBackend::Close(BridgeHandle handle) {
  std::shared_ptr<OpenBridge> bridge;
  {
    std::lock_guard<std::mutex> g(g_lock);
    auto it = g_open.find(handle);
    if (it == g_open.end()) return kDeviceNotFound;
    bridge = std::move(it->second);
    // Leaving the map first makes later calls with this handle fail with kDeviceNotFound while the
    // transfer is wound down.
    g_open.erase(it);
  }
  {
    std::unique_lock<std::mutex> g(bridge->lock);
    // Must be set before the cancel: a transfer that completes just then would otherwise be
    // submitted again by InDone.
    bridge->closing = true;
    if (bridge->inFlight) {
      libusb_cancel_transfer(bridge->in);
      // The wait releases lock, which InDone needs in order to clear inFlight.
      bridge->changed.wait_for(g, kCloseWait, [&] { return !bridge->inFlight; });
    }
  }
  // A transfer that never came back is leaked rather than freed under libusb.
  if (bridge->in && !bridge->inFlight) libusb_free_transfer(bridge->in);
  libusb_release_interface(bridge->device, 0);
  libusb_close(bridge->device);
  return kSuccess;
}

int LibUsbBackend::SetBaudRate(BridgeHandle handle, uint32_t rate) {
  auto bridge = Find(handle);
  if (!bridge) return kDeviceNotFound;
  // Lowest byte first: 115200 is 0x0001C200 and goes out as 00 C2 01 00.
  unsigned char data[4] = {static_cast<unsigned char>(rate), static_cast<unsigned char>(rate >> 8),
                           static_cast<unsigned char>(rate >> 16), static_cast<unsigned char>(rate >> 24)};
  const int rc = libusb_control_transfer(bridge->device, bridge_requests::kRequestTypeOut,
                                         bridge_requests::kSetBaudRate, 0, 0, data, sizeof data, kControlTimeoutMs);
  // libusb_control_transfer returns the number of bytes moved, so success is 4, not 0.
  return rc == static_cast<int>(sizeof data) ? kSuccess : kSystemError;
}

// Must be called with write false before Read can deliver anything, since the queue is filled by
// InDone alone. Calling it again while a transfer is pending changes nothing.
int LibUsbBackend::PrepareTransfers(BridgeHandle handle, bool write) {
  auto bridge = Find(handle);
  if (!bridge) return kDeviceNotFound;
  if (write) return kSuccess;  // writes are synchronous bulk transfers
  std::lock_guard<std::mutex> g(bridge->lock);
  if (bridge->inFlight) return kSuccess;
  if (!bridge->in) bridge->in = libusb_alloc_transfer(0);
  if (!bridge->in) return kSystemError;
  // Timeout 0 lets the transfer wait for data without limit. The callback gets a raw pointer that
  // does not keep the bridge alive, which is why Close waits for the transfer to end.
  libusb_fill_bulk_transfer(bridge->in, bridge->device, bridge->endpointIn, bridge->inBuffer, kInBufferSize, &InDone,
                            bridge.get(), 0);
  if (libusb_submit_transfer(bridge->in) != 0) return kSystemError;
  // Still under lock, so a callback that fires at once cannot clear the flag before it is set.
  bridge->inFlight = true;
  return kSuccess;
}

int LibUsbBackend::Read(BridgeHandle handle, char* buffer, uint32_t length, uint32_t& read, uint32_t timeoutMs) {
  read = 0;
  auto bridge = Find(handle);
  if (!bridge) return kDeviceNotFound;
  std::unique_lock<std::mutex> g(bridge->lock);
  bridge->changed.wait_for(g, std::chrono::milliseconds(timeoutMs),
                           [&] { return !bridge->queue.empty() || bridge->gone; });
  // Queued bytes are handed out before a lost device is reported. An empty queue on a working
  // bridge is a plain timeout: kSuccess with read 0.
  if (bridge->queue.empty()) return bridge->gone ? kSystemError : kSuccess;
  // With 64 bytes queued and a length of 10, the caller gets 10 and the other 54 wait for the next
  // Read.
  while (read < length && !bridge->queue.empty()) {
    buffer[read++] = bridge->queue.front();
    bridge->queue.pop_front();
  }
  return kSuccess;
}

int LibUsbBackend::Write(BridgeHandle handle, const char* data, uint32_t length, uint32_t& written) {
  written = 0;
  auto bridge = Find(handle);
  if (!bridge) return kDeviceNotFound;
  while (written < length) {
    int sent = 0;
    const int rc = libusb_bulk_transfer(bridge->device, bridge->endpointOut,
                                        reinterpret_cast<unsigned char*>(const_cast<char*>(data + written)),
                                        static_cast<int>(length - written), &sent, kWriteTimeoutMs);
    // Bytes sent before an error count too: if 64 of 100 go out and the transfer then times out,
    // written is 64 and the status kSystemError.
    written += static_cast<uint32_t>(sent);
    if (rc != 0 && written < length) return kSystemError;
  }
  return kSuccess;
}

// Like Read, it reports a lost device only once the queue has been emptied.
int LibUsbBackend::CheckRxQueue(BridgeHandle handle, uint32_t& waiting) {
  waiting = 0;
  auto bridge = Find(handle);
  if (!bridge) return kDeviceNotFound;
  std::lock_guard<std::mutex> g(bridge->lock);
  waiting = static_cast<uint32_t>(bridge->queue.size());
  return bridge->gone && waiting == 0 ? kSystemError : kSuccess;
}

}  // namespace platform::usb
