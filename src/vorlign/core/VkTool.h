#pragma once
// Free functions many parts share: GUID text, IP addresses and the PC's own
// subnets, ping and TCP reachability, version and hexadecimal text, the
// firmware download record, and display names of image types, board types
// and signal formats. Texts are UTF-8.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

namespace VkTemplate {

// What these functions ask of the device templates in demonstration mode:
// the device-template manager implements it and registers itself.
class IDeviceTemplateAddresses {
 public:
  virtual ~IDeviceTemplateAddresses() = default;
  // Non-zero when one of the loaded device templates holds the address.
  virtual int IPIsExist(const std::string& ip) = 0;
};

// Registers the manager (nullptr removes it). The object must outlive its
// registration. Without one, no template holds any address.
void RegisterDeviceTemplateAddresses(IDeviceTemplateAddresses* manager);
IDeviceTemplateAddresses* GetDeviceTemplateAddresses();

}  // namespace VkTemplate

// Identifiers and addresses.
std::string CreateGUID();
bool IsNetworkConnected();
bool IsInLocalSubnet(const char* host);
int IsSameIPWithPC(const char* host);

// Reachability.
inline constexpr std::chrono::milliseconds kTcpConnectTimeout{3000};
int _ping(const char* host);
int PingDevice(const char* host);
bool TryTCPConnect(const char* host, int port, std::chrono::milliseconds timeout = kTcpConnectTimeout);

// The process's ICMP pinger.
class CIcmpPing {
 public:
  struct PingResult {
    uint32_t replyAddress = 0;   // network byte order
    uint32_t roundTripTime = 0;  // ms
  };

  static CIcmpPing& GetInstance();

  // Finds once, for all threads, how this process can send echo requests;
  // true when it can.
  bool LoadIcmpLibrary();
  // One echo of dataSize % 256 bytes "E"; true when the right echo came back.
  bool Ping(const char* host, PingResult& result, uint8_t ttl, uint32_t timeoutMs, uint32_t dataSize);
  // Waits until the socket is readable or the time-out passes; false on a
  // socket error.
  bool WaitReadable(int socket, uint32_t timeoutMs, bool& readable);
};

// Numbers and versions.
int CompareVersion(const std::string& a, const std::string& b);
int HexStringToInt(const std::string& text, uint8_t count);

// Download records: one line per finished download.
bool WriteDownloadRecord(const std::filesystem::path& file, int id, int number, const std::string& first,
                         const std::string& second, const std::string& key);
bool ParseDownloadRecord(const std::string& line, int id, const std::string& key, int& number, std::string& first,
                         std::string& second, std::string& time);

// Names.
std::string GetBoardTypeName(unsigned boardType);
std::string GetImageTypeName(int imageType);
int TranslateImageType(int imageType);
std::string GetSignalFormatName(int format);
