/*
 * Keeps the program's list of top-level devices and answers lookups by identifier through a hash
 * index that is rebuilt once it proves stale. Building the single registry starts its ping thread,
 * and destroying it runs Release. The list changes under lock_, while disconnecting happens on a
 * copy or after the lock is released. ShutDownConnections has to run before Release, because it
 * finds the open connections through the list that Release empties.
 */
#include "vorlign/registry/VkDBHarnwell.h"

#include <algorithm>

#include "vkshared/messages.h"
#include "vorlign/communication/VkIOCP.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/DeviceUiCalls.h"
#include "vorlign/devices/VkFrame.h"

CVkDBHarnwell* CVkDBHarnwell::GetInstance() {
  static CVkDBHarnwell registry;
  return &registry;
}

// The thread uses the members at once, so it is started in the body, when they are initialised.
// StartPingThread turns a failure into a code, so the registry is built even then.
CVkDBHarnwell::CVkDBHarnwell() { StartPingThread(); }

CVkDBHarnwell::~CVkDBHarnwell() { Release(); }

CVkDeviceList CVkDBHarnwell::GetDeviceList() const {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  return devices_;
}

CVkDeviceList CVkDBHarnwell::GetLiveDeviceList() const {
  CVkDeviceList live;
  std::lock_guard<std::recursive_mutex> guard(lock_);
  live.reserve(devices_.size());
  for (const auto& device : devices_)
    if (device && !device->IsDeleted()) live.push_back(device);
  return live;
}

int CVkDBHarnwell::AddDevice(const CVkDevicePtr& device, std::shared_ptr<VkProtocol::CVkProtocol> protocol) {
  VK_TRY
    return DeviceUiCalls().AddDeviceIntoList(device, std::move(protocol));
  VK_CATCH_RETURN("CVkDBHarnwell::AddDevice()", 0)
}

// The body's own result passes through and a CVkException gives its code; the other two handlers
// only report and fall through to the last return.
int CVkDBHarnwell::ResultOrExceptionCode(const char* operation, const std::function<int()>& body) {
  try {
    return body();
  } catch (CVkException& e) {
    ::ReportException(::VkSourceFileText(__FILE__), __LINE__, operation);
    e.Report();
    return static_cast<int>(e.GetExceptionCode());
  } catch (const std::exception& e) {
    ::ReportException(::VkSourceFileText(__FILE__), __LINE__, operation, e.what());
  } catch (...) {
    ::ReportException(::VkSourceFileText(__FILE__), __LINE__, operation);
  }
  return VK_REGISTRY_UNKNOWN_ERROR;
}

int CVkDBHarnwell::AppendDevice(const CVkDevicePtr& device) {
  return ResultOrExceptionCode("CVkDBHarnwell::AppendDevice()", [&] {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    // A null device is appended as well, so walks have to check each entry. With a stale index
    // nothing more is needed: the next lookup rebuilds it.
    devices_.push_back(device);
    // A later device never shadows an earlier one with the same identifier.
    if (idIndexValid_ && device) idIndex_.try_emplace(device->GetGUID(), device);
    return 0;
  });
}

bool CVkDBHarnwell::DeleteDevice(const CVkDevicePtr& device) {
  VK_TRY
    if (!device) return false;
    // List and index stay as they are: FindFirstById still finds the device, and GetDirectDevID
    // turns it into null.
    device->SetDeleted(true);
    PostDeviceMessage(GetMainWnd(), vkmsg::UM_DEVICE_DELETED, device, 0);
    return true;
  VK_CATCH_RETURN("CVkDBHarnwell::DeleteDevice()", false)
}

bool CVkDBHarnwell::RemoveDevice(const CVkDevicePtr& device) {
  VK_TRY
    if (!device) return false;
    if (CVkDevicePtr parent = device->GetParent()) {
      parent->RemoveChildDevice(device.get());
      device->SetParent(nullptr);
    } else {
      std::lock_guard<std::recursive_mutex> guard(lock_);
      auto it = std::find(devices_.begin(), devices_.end(), device);
      if (it != devices_.end()) {
        devices_.erase(it);
        // The rebuild at the next lookup lets a later device with the same identifier, hidden
        // until now, take its place.
        idIndexValid_ = false;
      }
    }
    // Whoever still holds it (a walk's copy, a queued message) skips it now;
    // it is destroyed with its last holder.
    device->SetDeleted(true);
    device->Disconnect();
    return true;
  VK_CATCH_RETURN("CVkDBHarnwell::RemoveDevice()", false)
}

CVkDevicePtr CVkDBHarnwell::GetDirectDevID(const std::string& id) {
  VK_TRY
    std::lock_guard<std::recursive_mutex> guard(lock_);
    // The first equal identifier decides, even when it is deleted.
    CVkDevicePtr device = FindFirstById(id);
    return device && !device->IsDeleted() ? device : nullptr;
  VK_CATCH_RETURN("CVkDBHarnwell::GetDirectDevID()", nullptr)
}

CVkDevicePtr CVkDBHarnwell::FindFirstById(const std::string& id) {
  if (!idIndexValid_) RebuildIdIndex();
  auto hit = idIndex_.find(id);
  // Suppose a device was indexed as A and is now called B. Asking for A hits the entry, but the
  // comparison fails and the walk looks for another A; asking for B misses, and the walk finds the
  // device and rebuilds. The hit needs no null check, since null devices are not indexed.
  if (hit != idIndex_.end() && hit->second->GetGUID() == id) return hit->second;
  // Not indexed, or its device has another identifier now: walk the list,
  // and index it again when the walk finds what the index did not.
  for (const auto& device : devices_) {
    if (!device || device->GetGUID() != id) continue;
    RebuildIdIndex();
    return device;
  }
  return nullptr;
}

void CVkDBHarnwell::RebuildIdIndex() {
  idIndex_.clear();
  idIndex_.reserve(devices_.size());
  for (const auto& device : devices_)
    if (device) idIndex_.try_emplace(device->GetGUID(), device);
  idIndexValid_ = true;
}

CVkDevicePtr CVkDBHarnwell::GetDevice(const std::string& id) {
  VK_TRY
    size_t split = id.find('_');
    if (split == std::string::npos) return GetDirectDevID(id);
    CVkDevicePtr top = GetDirectDevID(id.substr(0, split));
    if (!top) return nullptr;
    CVkDevicePtr found = top->FindChildByGUID(id);
    if (!found || found == top || found->IsDeleted()) return nullptr;
    return found;
  VK_CATCH_RETURN("CVkDBHarnwell::GetDevice()", nullptr)
}

void CVkDBHarnwell::ClearDeviceAlarmCount() {
  VK_TRY
    for (const auto& device : GetDeviceList())
      if (device) device->ClearAlarmCount();
  VK_CATCH_VOID("CVkDBHarnwell::ClearDeviceAlarmCount()")
}

void CVkDBHarnwell::DisconnectAllDevices() {
  VK_TRY
    // Disconnecting may wait for the network: not under the registry lock.
    for (const auto& device : GetDeviceList())
      if (device && device->IsActive()) device->Disconnect();
  VK_CATCH_VOID("CVkDBHarnwell::DisconnectAllDevices()")
}

namespace {

// Closes the device's connections, a Wen frame's view connection too, then
// those of every device below it.
void CloseTree(const CVkDevicePtr& device) {
  if (!device) return;
  device->Disconnect();
  if (auto* frame = dynamic_cast<CVkFrame*>(device.get())) frame->ViewDisconnect();
  CVkDeviceList children;
  device->GetChildren(children);
  for (const auto& child : children) CloseTree(child);
}

}  // namespace

void CVkDBHarnwell::ShutDownConnections() {
  VK_TRY
    StopPingThread();
    // Not under the registry lock: closing waits for pair workers.
    for (const auto& device : GetDeviceList()) {
      // Guarded one by one, so that a device that throws does not keep the others from being
      // closed.
      VK_TRY
        CloseTree(device);
      VK_CATCH_VOID("CVkDBHarnwell::ShutDownConnections()")
    }
    VkCommunication::CVkIOCP::GetInstance()->Shutdown();
  VK_CATCH_VOID("CVkDBHarnwell::ShutDownConnections()")
}

void CVkDBHarnwell::Release() {
  VK_TRY
    StopPingThread();
    CVkDeviceList released;
    {
      std::lock_guard<std::recursive_mutex> guard(lock_);
      // After the swap the devices can be disconnected without the lock, and a second Release,
      // such as the destructor's, finds an empty list. The controller list and the index are
      // cleared too, since their shared pointers would keep devices alive.
      released.swap(devices_);
      systemControllers_.clear();
      idIndex_.clear();
      idIndexValid_ = false;
    }
    for (auto& device : released) {
      if (device) device->Disconnect();
      device.reset();
    }
  VK_CATCH_VOID("CVkDBHarnwell::Release()")
}
