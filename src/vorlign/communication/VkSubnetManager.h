#pragma once
// The PC's own network interfaces and the list of subnets discovery searches:
// the chosen local address, the subnets with their select flags and the
// Multicast flag, kept in Subnet.xml.
//
// Discovery threads read what the network dialogs change, so every value is
// guarded by one lock and handed out as a copy.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/Net.h"

namespace NetworkCfg {

// Subnet entry text -> selected.
using SubnetMap = std::map<std::string, bool>;

class CVkSubnetManager {
 public:
  // Where the PC's interfaces come from (getifaddrs and the routing table
  // unless replaced).
  using InterfaceSource = std::function<std::vector<platform::net::LocalInterface>()>;

  static CVkSubnetManager* GetInstance();

  CVkSubnetManager();
  virtual ~CVkSubnetManager();
  CVkSubnetManager(const CVkSubnetManager&) = delete;
  CVkSubnetManager& operator=(const CVkSubnetManager&) = delete;

  void SetInterfaceSource(InterfaceSource source);

  void SetFilePath(const std::filesystem::path& path);
  std::filesystem::path GetFilePath() const;

  // Loads Subnet.xml; keeps it when its local address still belongs to this
  // PC (or is "0.0.0.0"), else picks a local address, adds the PC's own
  // subnets and writes the file. A file that is there but cannot be read is
  // first kept aside ("<name>.damaged-<stamp>"), or, when it cannot be
  // copied, left as it is and not written; the user is told either way.
  bool Init();
  // False when the file could not be written (logged; the values stay).
  bool SaveSubnets();

  // Adds the entry unless it is empty, has no "[", or an existing bracketed
  // entry has the same address part. True when added.
  bool AddSubnet(const std::string& entry, bool selected);
  bool HasSubnet(const std::string& entry) const;

  std::string GetLocalAddr() const;
  void SetLocalAddr(const std::string& address);
  SubnetMap GetSubnets() const;
  void SetSubnets(const SubnetMap& subnets);
  bool GetMulticast() const;
  void SetMulticast(bool multicast);

  // Addresses of the PC's host name: the IPv4 addresses of its non-loopback
  // interfaces.
  std::set<std::string> GetHostAddresses() const;
  // Address -> adapter description, one entry per adapter (interface), from
  // its first address. Loopback is not an adapter.
  std::map<std::string, std::string> GetLocalAdapters() const;
  // Whether an adapter has the address; changed is true when the number of
  // adapters differs from the one seen by the previous call.
  bool IsLocalAddress(const std::string& address, bool& changed);
  // Mask and first gateway of the first adapter whose first address is the
  // given one; "" when none.
  std::string GetAdapterSubnetMask(const std::string& address) const;
  std::string GetAdapterGateway(const std::string& address) const;
  // "broadcast[address/mask][Local Network Interface]", or the address up to
  // its last "." and "255" when no adapter knows a mask for it.
  std::string BuildSubnetEntry(const std::string& localAddress) const;

  // The text before the first "[" (the whole text when there is none).
  static std::string AddressPart(const std::string& entry);

 private:
  struct Adapter {
    std::string name;
    std::vector<platform::net::LocalInterface> addresses;  // in the order listed
  };
  std::vector<Adapter> Adapters() const;
  bool AddSubnetLocked(const std::string& entry, bool selected);

  mutable std::recursive_mutex lock_;
  std::filesystem::path filePath_;
  std::string localAddr_;
  SubnetMap subnets_;
  bool multicast_ = true;
  int32_t lastAdapterCount_ = 0;
  InterfaceSource source_;
};

}  // namespace NetworkCfg
