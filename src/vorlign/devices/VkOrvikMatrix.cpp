/*
 * Represents the whole audio matrix through the Pelto pairs among its children. Nearly every
 * operation starts from Pairs() and goes down from there to Peltos and Zarns, so little state is
 * kept here. Alias, subnet and gateway are read from an online Zarn, with the matrix's own values
 * as fallback. The owning system controller is looked up through a device list source that all
 * matrices share and that must be set beforehand. CheckActive drives the checks of the pairs and
 * takes silent ones offline.
 */
#include "vorlign/devices/VkOrvikMatrix.h"

#include "platform/Clock.h"
#include "platform/Net.h"
#include "platform/Result.h"
#include "platform/Text.h"
#include "vkshared/messages.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/DeviceUiCalls.h"
#include "vorlign/devices/OrvikAddress.h"
#include "vorlign/devices/VkOrvikHAPelto.h"
#include "vorlign/devices/VkOrvikHAZarn.h"
#include "vorlign/devices/VkOrvikPelto.h"
#include "vorlign/devices/VkOrvikZarn.h"

namespace {

// Guards the shared source below. As function-local statics, both objects are built on first use,
// so a call during static initialisation finds them ready.
std::mutex& SourceLock() {
  static std::mutex lock;
  return lock;
}

CVkOrvikMatrix::DeviceListSource& Source() {
  static CVkOrvikMatrix::DeviceListSource source;
  return source;
}

// A dotted text as a host-order address; 0 when it is none.
uint32_t HostAddress(const std::string& text) { return platform::net::ParseHostOrderAddress(text).value_or(0); }

}  // namespace

CVkOrvikMatrix::CVkOrvikMatrix() {
  SetDeviceType(DeviceType::OrvikMatrix);
  SetAlias("Orvik Audio");
}

CVkOrvikMatrix::~CVkOrvikMatrix() = default;

void CVkOrvikMatrix::SetDeviceListSource(DeviceListSource source) {
  std::lock_guard<std::mutex> g(SourceLock());
  Source() = std::move(source);
}

CVkDeviceList CVkOrvikMatrix::GetRegistryDevices() {
  DeviceListSource source;
  {
    // The source is copied under the lock but called after its release. A source that takes other
    // locks, or that sets a new source, therefore cannot deadlock here. Without a source the list
    // is empty.
    std::lock_guard<std::mutex> g(SourceLock());
    source = Source();
  }
  return source ? source() : CVkDeviceList{};
}

CVkDevice::TimePoint CVkOrvikMatrix::Now() const { return platform::clock::Now(); }

// A fresh list per call, in child order; children of other types are left out.
std::vector<std::shared_ptr<CVkOrvikHAPelto>> CVkOrvikMatrix::Pairs() const {
  std::vector<std::shared_ptr<CVkOrvikHAPelto>> pairs;
  CVkDeviceList children;
  GetChildren(children);
  for (const auto& child : children)
    if (auto pair = std::dynamic_pointer_cast<CVkOrvikHAPelto>(child)) pairs.push_back(pair);
  return pairs;
}

int CVkOrvikMatrix::Disconnect() {
  VK_TRY
    for (const auto& pair : Pairs()) pair->Disconnect();
    return 0;
  VK_CATCH_RETURN("CVkOrvikMatrix::Disconnect()", E_FAIL)
}

// --- lookups ------------------------------------------------------------------------------------

std::shared_ptr<CVkOrvikHAPelto> CVkOrvikMatrix::GetHAPeltoDev(int frameNumber) const {
  VK_TRY
    for (const auto& pair : Pairs())
      if (static_cast<uint16_t>(pair->GetFrameNumber()) == static_cast<uint16_t>(frameNumber)) return pair;
    return nullptr;
  VK_CATCH_RETURN("CVkOrvikMatrix::GetHAPeltoDev()", nullptr)
}

std::shared_ptr<CVkOrvikHAPelto> CVkOrvikMatrix::GetHAPeltoDevByIP(int controllerIndex) const {
  VK_TRY
    const std::string ip = GetIPAddress();
    const int c = GetMAXControllerCount();
    if (ip.find('.') == std::string::npos || c == 0) return nullptr;
    // Clearing the lowest bit turns a controller index into that of its Zarn pair, and taking off
    // c / 2 folds the redundant half onto the primary one. With c = 8, index 3 gives d = 2 and a
    // shift of 2; index 7 gives d = 6 and 6 - 4 = 2, the same frame. This matches the two-address
    // spacing that GetBaseIPText undoes.
    const int d = controllerIndex & ~1;
    const std::string wanted = platform::net::ShiftLastNumber(ip, d < c / 2 ? d : d - c / 2);
    for (const auto& pair : Pairs())
      if (platform::EqualsNoCase(pair->GetIPAddress(), wanted)) return pair;
    return nullptr;
  VK_CATCH_RETURN("CVkOrvikMatrix::GetHAPeltoDevByIP()", nullptr)
}

std::shared_ptr<CVkOrvikPelto> CVkOrvikMatrix::GetPeltoDevByIP(int controllerIndex) const {
  VK_TRY
    auto pair = GetHAPeltoDevByIP(controllerIndex);
    if (!pair) return nullptr;
    // The half that was folded away in the pair lookup selects the Pelto here: with 8 controllers,
    // index 3 gives the primary and 7 the redundant Pelto of one frame.
    return controllerIndex < GetMAXControllerCount() / 2 ? pair->GetPrimaryPelto() : pair->GetRedundantPelto();
  VK_CATCH_RETURN("CVkOrvikMatrix::GetPeltoDevByIP()", nullptr)
}

// Taken from the first pair, which assumes that the frames agree on it. 0 means that no maximum is
// known, and GetHAPeltoDevByIP then finds nothing.
int CVkOrvikMatrix::GetMAXControllerCount() const {
  auto pairs = Pairs();
  return pairs.empty() ? 0 : pairs.front()->GetMAXControllerCount();
}

void CVkOrvikMatrix::GetAllHAZarnDev(std::vector<std::shared_ptr<CVkOrvikHAZarn>>& zarnPairs) const {
  // The caller's list is replaced, not extended. The order is by frame, with the primary Pelto's
  // Zarn pair before the redundant one's.
  zarnPairs.clear();
  for (const auto& pair : Pairs())
    for (auto pelto : {pair->GetPrimaryPelto(), pair->GetRedundantPelto()})
      if (auto zarnPair = pelto ? pelto->GetHAZarn() : nullptr) zarnPairs.push_back(zarnPair);
}

std::shared_ptr<CVkOrvikHAZarn> CVkOrvikMatrix::GetLeadZarnPair() const {
  VK_TRY
    std::vector<std::shared_ptr<CVkOrvikHAZarn>> zarnPairs;
    GetAllHAZarnDev(zarnPairs);
    std::shared_ptr<CVkOrvikHAZarn> lead;
    for (const auto& z : zarnPairs)
      if (z->IsActive() && (!lead || z->GetControllerOffset() < lead->GetControllerOffset())) lead = z;
    return lead;
  VK_CATCH_RETURN("CVkOrvikMatrix::GetLeadZarnPair()", nullptr)
}

CVkDevicePtr CVkOrvikMatrix::GetBelongSysCtrl() const {
  VK_TRY
    CVkDevicePtr self = std::const_pointer_cast<CVkDevice>(shared_from_this());
    for (const auto& d : GetRegistryDevices())
      if (d && d->GetDeviceType() == DeviceType::HASystemController && !d->IsDeleted() &&
          d->IsChildOrvikComponent(self))
        return d;
    return nullptr;
  VK_CATCH_RETURN("CVkOrvikMatrix::GetBelongSysCtrl()", nullptr)
}

CVkDevicePtr CVkOrvikMatrix::GetShowParentDevice() { return GetBelongSysCtrl(); }

// --- identity -------------------------------------------------------------------------------------

std::string CVkOrvikMatrix::GetAlias() const {
  // The matrix shows the lead Zarn pair's alias, so the text can change when another pair takes
  // the lead. The own alias is seen while no Zarn pair is online.
  auto lead = GetLeadZarnPair();
  return lead ? lead->GetAlias() : OwnAlias();
}

void CVkOrvikMatrix::SetAlias(const std::string& alias) {
  // The alias goes to every Zarn pair, because any of them may become the lead that GetAlias
  // reads. The matrix keeps it as well for the time when none is online.
  VK_TRY
    std::vector<std::shared_ptr<CVkOrvikHAZarn>> zarnPairs;
    GetAllHAZarnDev(zarnPairs);
    for (const auto& z : zarnPairs) {
      z->SetAlias(alias);
      z->SetAlias(alias, kSendAlias);
    }
  VK_CATCH_VOID("CVkOrvikMatrix::SetAlias()")
  CVkP2Device::SetAlias(alias);
}

void CVkOrvikMatrix::GetIPArray(std::vector<std::string>& addresses) const {
  // Cleared here and not in the pairs, which append; otherwise one frame would wipe out the
  // addresses of the one before.
  addresses.clear();
  for (const auto& pair : Pairs()) pair->GetIPArray(addresses);
}

std::string CVkOrvikMatrix::GetSubNet() const {
  // Pair, Pelto and Zarn are tested in turn, and the first frame with an unbroken online path
  // answers. The base class value is used when there is none. GetGateway takes the same path, so
  // both values describe the same controller as long as no state changes in between.
  for (const auto& pair : Pairs()) {
    auto pelto = pair->IsActive() ? pair->GetActivePelto() : nullptr;
    auto zarn = pelto && pelto->IsActive() ? pelto->GetActiveZarn() : nullptr;
    if (zarn) return zarn->GetSubNet();
  }
  return CVkP2Device::GetSubNet();
}

std::string CVkOrvikMatrix::GetGateway() const {
  for (const auto& pair : Pairs()) {
    auto pelto = pair->IsActive() ? pair->GetActivePelto() : nullptr;
    auto zarn = pelto && pelto->IsActive() ? pelto->GetActiveZarn() : nullptr;
    if (zarn) return zarn->GetGateway();
  }
  return CVkP2Device::GetGateway();
}

int CVkOrvikMatrix::ChangeIPAddress(const std::string& ip, const std::string& subnet, const std::string& gateway,
                                    const std::string&, int) {
  VK_TRY
    const uint32_t a = HostAddress(ip), m = HostAddress(subnet), g = HostAddress(gateway);
    std::vector<std::shared_ptr<CVkOrvikHAZarn>> zarnPairs;
    GetAllHAZarnDev(zarnPairs);
    for (const auto& z : zarnPairs)
      for (auto member : {z->GetPrimaryController(), z->GetRedundantController()})
        if (member && member->IsActive()) member->SetNetParams(a, m, g);
  VK_CATCH_VOID("CVkOrvikMatrix::ChangeIPAddress()")
  return 0;
}

CVkDevicePtr CVkOrvikMatrix::FindChildByGUID(const std::string& guid) const {
  VK_TRY
    if (orvik::NthUnderscore(guid, 1) == std::string::npos) return nullptr;
    const size_t second = orvik::NthUnderscore(guid, 2);
    const std::string prefix = second == std::string::npos ? guid : guid.substr(0, second);
    CVkDeviceList children;
    GetChildren(children);
    for (const auto& child : children) {
      if (!child || child->GetGUID() != prefix) continue;
      return second == std::string::npos ? child : child->FindChildByGUID(guid);
    }
    return nullptr;
  VK_CATCH_RETURN("CVkOrvikMatrix::FindChildByGUID()", nullptr)
}

// --- connection checks --------------------------------------------------------------------------------

int CVkOrvikMatrix::CheckActive() {
  VK_TRY
    int answer = 0;
    for (const auto& pair : Pairs()) {
      if (!pair->IsActive()) {
        // An offline pair is not checked, only searched for again while its rediscovery window is
        // open. It does not count towards the answer.
        if (pair->IsDisconnected() && !pair->IsIPConflict() && Now() - pair->GetDisconnectTime() <= kRediscoveryWindow)
          DeviceUiCalls().SendDiscoveryPackge(pair);
        continue;
      }
      if (pair->CheckActive() != 0) {
        // The loop goes on after a success, because each pair's check also updates its own state.
        // One answering pair is enough for a result of 1.
        answer = 1;
        continue;
      }
      const std::string base = pair->GetBaseIP();
      CLogFile::GetInstance()->WriteLog(3, "Device %s is offline.", base.c_str());
      pair->Disconnect();
      pair->SetActive(false);
      pair->SetDiscovered(false);
      PostToMainFrame(vkmsg::UM_DEVICE_DISCONNECT, pair);
      // Opens the rediscovery window tested at the top of the loop on later checks.
      pair->SetDisconnected(true);
      pair->SetDisconnectTime(Now());
    }
    return answer;
  VK_CATCH_RETURN("CVkOrvikMatrix::CheckActive()", 0)
}

int CVkOrvikMatrix::CheckActiveBySync() {
  // Stops at the first pair that answers, so the remaining pairs are not asked, unlike in
  // CheckActive. IsConnectionValid works the same way.
  for (const auto& pair : Pairs())
    if (pair->CheckActiveBySync() != 0) return 1;
  return 0;
}

int CVkOrvikMatrix::IsConnectionValid() {
  for (const auto& pair : Pairs())
    if (pair->IsConnectionValid() != 0) return 1;
  return 0;
}
