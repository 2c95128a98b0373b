/*
 * Holds the local address, the subnet list and the multicast flag in memory under one recursive
 * lock, and derives default entries from the machine's network interfaces. Init needs the path
 * from SetFilePath first: it loads the file and, when that yields no current local address, adds
 * entries for the interfaces and saves. The setters and AddSubnet change memory only; SaveSubnets
 * writes the file. Interface queries go through Adapters, which groups the flat interface list by
 * name, and the mask, gateway and local-address lookups identify an adapter by its first address.
 */
#include "vorlign/communication/VkSubnetManager.h"

#include <system_error>

#include "platform/DialogResults.h"
#include "platform/Net.h"
#include "vorlign/communication/SubnetEntryText.h"
#include "vorlign/communication/VkSubnetLoader.h"
#include "vorlign/core/DamagedFile.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/UiServices.h"
#include "vorlign/core/VkException.h"

namespace NetworkCfg {

namespace {

constexpr const char* kAnyAddress = "0.0.0.0";
constexpr const char* kLocalInterfaceText = "Local Network Interface";

}  // namespace

CVkSubnetManager* CVkSubnetManager::GetInstance() {
  static CVkSubnetManager instance;
  return &instance;
}

CVkSubnetManager::CVkSubnetManager() : source_(&platform::net::LocalInterfaces) {}

CVkSubnetManager::~CVkSubnetManager() = default;

void CVkSubnetManager::SetInterfaceSource(InterfaceSource source) {
  std::lock_guard<std::recursive_mutex> g(lock_);
  // An empty source puts the platform's own interface list back.
  source_ = source ? std::move(source) : InterfaceSource(&platform::net::LocalInterfaces);
}

void CVkSubnetManager::SetFilePath(const std::filesystem::path& path) {
  std::lock_guard<std::recursive_mutex> g(lock_);
  filePath_ = path;
}

std::filesystem::path CVkSubnetManager::GetFilePath() const {
  std::lock_guard<std::recursive_mutex> g(lock_);
  return filePath_;
}

bool CVkSubnetManager::Init() {
  VK_TRY
    std::set<std::string> hosts = GetHostAddresses();
    std::string told;  // what the user is told once the lock is free
    bool result = false;
    {
      std::lock_guard<std::recursive_mutex> g(lock_);
      std::error_code ec;
      std::string damage;  // why the file that is there could not be read
      if (std::filesystem::exists(filePath_, ec) && !std::filesystem::is_regular_file(filePath_, ec)) {
        damage = "it is no file";  // a folder in its place: the parser is not given it
      } else if (std::filesystem::exists(filePath_, ec)) {
        CVkSubnetLoader loader;
        if (loader.LoadSubnet(filePath_, localAddr_, subnets_, multicast_)) {
          // The saved list is taken as it is only while its local address still belongs to an
          // interface that is up, or is 0.0.0.0. Otherwise, say after a move to another network, a
          // new address is chosen and its entries join the loaded ones.
          if (hosts.count(localAddr_) != 0 || localAddr_ == kAnyAddress) return true;
        } else {
          damage = loader.GetParseError().empty() ? "it is not a subnet list" : loader.GetParseError();
        }
      }
      bool first = true;
      for (const std::string& host : hosts) {  // ascending text order
        if (first) localAddr_ = host;
        first = false;
        std::string entry = BuildSubnetEntry(host);
        bool covered = false;
        for (const auto& [existing, selected] : subnets_) {
          if (existing.find('[') == std::string::npos) continue;
          // A host counts as covered when the address before the bracket of a stored entry occurs
          // in its new entry; the stored one then keeps its select flag.
          if (entry.find(AddressPart(existing)) != std::string::npos) {
            covered = true;
            break;
          }
        }
        if (!covered) subnets_[entry] = true;
      }
      // No damage means the file was absent or its local address out of date. SaveSubnets takes
      // the lock again, which the recursive mutex allows.
      if (damage.empty()) return SaveSubnets();
      // The user's list is never lost: the file is rewritten only once a copy
      // of it is kept.
      const std::filesystem::path copy = vkfiles::KeepDamagedFile(filePath_, "Subnet list");
      // Without a copy the file is not written here and the result stays false, but the interface
      // entries are already in memory.
      if (copy.empty()) {
        told = "The subnet list [" + filePath_.string() + "] could not be read (" + damage +
               ") and is left as it is. Vorlign searches the local network interface until Network Settings saves "
               "a list.";
      } else {
        result = SaveSubnets();
        told = "The subnet list [" + filePath_.string() + "] could not be read (" + damage + "); it was kept as [" +
               copy.string() +
               "]. Vorlign starts with the local network interface alone: add the other subnets again in Network "
               "Settings.";
      }
    }
    // Shown outside the lock, since a dialog can stay open for long and other threads need the
    // settings meanwhile.
    UiServices().MessageBox(told, kProgramTitle, MB_OK | MB_ICONWARNING);
    return result;
  VK_CATCH_RETURN("CVkSubnetManager::Init()", false)
}

bool CVkSubnetManager::SaveSubnets() {
  VK_TRY
    std::lock_guard<std::recursive_mutex> g(lock_);
    CVkSubnetLoader loader;
    if (loader.SaveSubnet(filePath_, localAddr_, subnets_, multicast_)) return true;
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "CVkSubnetManager::SaveSubnets: Failed to save xml file: [%s]",
                                      filePath_.string().c_str());
    return false;
  VK_CATCH_RETURN("CVkSubnetManager::SaveSubnets()", false)
}

std::string CVkSubnetManager::AddressPart(const std::string& entry) { return entry.substr(0, entry.find('[')); }

// The caller holds lock_. Two entries with the same address count as duplicates even if the text
// behind the bracket differs, so the stored one keeps its text and flag.
bool CVkSubnetManager::AddSubnetLocked(const std::string& entry, bool selected) {
  if (entry.empty() || entry.find('[') == std::string::npos) return false;
  const std::string address = AddressPart(entry);
  for (const auto& [existing, existingSelected] : subnets_) {
    if (existing.find('[') == std::string::npos) continue;
    if (address.empty() || address == AddressPart(existing)) return false;
  }
  subnets_[entry] = selected;
  return true;
}

bool CVkSubnetManager::AddSubnet(const std::string& entry, bool selected) {
  VK_TRY
    std::lock_guard<std::recursive_mutex> g(lock_);
    return AddSubnetLocked(entry, selected);
  VK_CATCH_RETURN("CVkSubnetManager::AddSubnet()", false)
}

bool CVkSubnetManager::HasSubnet(const std::string& entry) const {
  std::lock_guard<std::recursive_mutex> g(lock_);
  return subnets_.count(entry) != 0;
}

std::string CVkSubnetManager::GetLocalAddr() const {
  std::lock_guard<std::recursive_mutex> g(lock_);
  return localAddr_;
}

void CVkSubnetManager::SetLocalAddr(const std::string& address) {
  std::lock_guard<std::recursive_mutex> g(lock_);
  localAddr_ = address;
}

SubnetMap CVkSubnetManager::GetSubnets() const {
  std::lock_guard<std::recursive_mutex> g(lock_);
  return subnets_;
}

void CVkSubnetManager::SetSubnets(const SubnetMap& subnets) {
  std::lock_guard<std::recursive_mutex> g(lock_);
  subnets_ = subnets;
}

bool CVkSubnetManager::GetMulticast() const {
  std::lock_guard<std::recursive_mutex> g(lock_);
  return multicast_;
}

void CVkSubnetManager::SetMulticast(bool multicast) {
  std::lock_guard<std::recursive_mutex> g(lock_);
  multicast_ = multicast;
}

std::vector<CVkSubnetManager::Adapter> CVkSubnetManager::Adapters() const {
  InterfaceSource source;
  {
    std::lock_guard<std::recursive_mutex> g(lock_);
    source = source_;
  }
  std::vector<Adapter> adapters;
  if (!source) return adapters;
  for (const platform::net::LocalInterface& item : source()) {
    if (item.loopback) continue;
    Adapter* adapter = nullptr;
    for (Adapter& a : adapters) {
      if (a.name == item.name) adapter = &a;
    }
    if (adapter == nullptr) {
      adapters.push_back({item.name, {}});
      // Taken after push_back, which may move the elements; the pointer is not used past this
      // round of the loop.
      adapter = &adapters.back();
    }
    adapter->addresses.push_back(item);
  }
  return adapters;
}

std::set<std::string> CVkSubnetManager::GetHostAddresses() const {
  std::set<std::string> out;
  VK_TRY
    for (const Adapter& adapter : Adapters()) {
      for (const platform::net::LocalInterface& item : adapter.addresses) {
        if (item.up) out.insert(platform::net::AddressText(item.address));
      }
    }
  VK_CATCH_VOID("CVkSubnetManager::GetHostAddresses()")
  return out;
}

std::map<std::string, std::string> CVkSubnetManager::GetLocalAdapters() const {
  std::map<std::string, std::string> out;
  VK_TRY
    for (const Adapter& adapter : Adapters()) {
      if (adapter.addresses.empty()) continue;
      // Keeps the name up to the first " - ": "eth0 - Office" gives "eth0", and a name without it
      // stays complete. Of two adapters with the same first address, emplace keeps the earlier.
      std::string description = adapter.name.substr(0, adapter.name.find(" - "));
      out.emplace(platform::net::AddressText(adapter.addresses.front().address), description);
    }
  VK_CATCH_VOID("CVkSubnetManager::GetLocalAdapters()")
  return out;
}

bool CVkSubnetManager::IsLocalAddress(const std::string& address, bool& changed) {
  VK_TRY
    std::vector<Adapter> adapters = Adapters();
    const int32_t count = static_cast<int32_t>(adapters.size());
    {
      std::lock_guard<std::recursive_mutex> g(lock_);
      // Compares with the count of the previous call, so only a different number of adapters is
      // noticed, not a new address on the same ones, and asking again resets it.
      changed = count != lastAdapterCount_;
      lastAdapterCount_ = count;
    }
    std::map<std::string, std::string> local = GetLocalAdapters();
    return local.count(address) != 0;
  VK_CATCH_RETURN("CVkSubnetManager::IsLocalAddress()", false)
}

std::string CVkSubnetManager::GetAdapterSubnetMask(const std::string& address) const {
  VK_TRY
    for (const Adapter& adapter : Adapters()) {
      if (adapter.addresses.empty()) continue;
      if (platform::net::AddressText(adapter.addresses.front().address) == address)
        return platform::net::AddressText(adapter.addresses.front().mask);
    }
    return std::string();
  VK_CATCH_RETURN("CVkSubnetManager::GetAdapterSubnetMask()", std::string())
}

std::string CVkSubnetManager::GetAdapterGateway(const std::string& address) const {
  VK_TRY
    for (const Adapter& adapter : Adapters()) {
      if (adapter.addresses.empty()) continue;
      if (platform::net::AddressText(adapter.addresses.front().address) != address) continue;
      for (const platform::net::LocalInterface& item : adapter.addresses) {
        // The gateway may sit on another address of the same adapter, so they are searched in
        // order and the first non-zero one wins; an adapter without one gives empty text.
        if (item.gateway != 0) return platform::net::AddressText(item.gateway);
      }
      return std::string();
    }
    return std::string();
  VK_CATCH_RETURN("CVkSubnetManager::GetAdapterGateway()", std::string())
}

std::string CVkSubnetManager::BuildSubnetEntry(const std::string& localAddress) const {
  VK_TRY
    std::string mask = GetAdapterSubnetMask(localAddress);
    if (mask.empty()) {
      size_t dot = localAddress.rfind('.');
      return (dot == std::string::npos ? std::string() : localAddress.substr(0, dot + 1)) + "255";
    }
    const uint32_t broadcast =
        platform::net::NetworkOrderAddress(localAddress) | ~platform::net::NetworkOrderAddress(mask);
    return SubnetEntryText{platform::net::AddressText(broadcast), localAddress, mask, kLocalInterfaceText}.Compose();
  VK_CATCH_RETURN("CVkSubnetManager::BuildSubnetEntry()", std::string())
}

}  // namespace NetworkCfg
