/*
 * Answers questions about hosts through the platform layer, compares version and hexadecimal text,
 * writes and reads download record lines, and turns type numbers into display names. In
 * demonstration mode the subnet, ping and TCP checks ask no network: the subnet check says yes,
 * and the other two look the host up in the registered template manager. Otherwise PingDevice goes
 * through _ping to CIcmpPing, which first needs a usable socket kind. WriteDownloadRecord and
 * ParseDownloadRecord share one line layout, so its separators have to change in both together.
 * The name lookups index fixed tables, where the position of an entry is its type number.
 */
#include "vorlign/core/VkTool.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <locale.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/Clock.h"
#include "platform/Text.h"
#include "platform/Ansi.h"
#include "platform/Guid.h"
#include "platform/Net.h"
#include "platform/Ping.h"
#include "vorlign/core/DeviceVocabulary.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkWorkSpace.h"

namespace VkTemplate {

namespace {
// Atomic so that a lookup on one thread gets a whole pointer while another thread registers or
// removes the manager. It guards the pointer only, not the lifetime of the object behind it.
std::atomic<IDeviceTemplateAddresses*> g_templates{nullptr};
}

void RegisterDeviceTemplateAddresses(IDeviceTemplateAddresses* manager) { g_templates = manager; }

IDeviceTemplateAddresses* GetDeviceTemplateAddresses() { return g_templates.load(); }

}  // namespace VkTemplate

namespace {

bool TemplateHoldsAddress(const char* host) {
  // Loaded once into a local, so the null test and the call use the same pointer even if the
  // registration changes in between. The host is tested too, because IPIsExist takes a std::string
  // and none may be built from a null pointer.
  VkTemplate::IDeviceTemplateAddresses* templates = VkTemplate::GetDeviceTemplateAddresses();
  return host != nullptr && templates != nullptr && templates->IPIsExist(host) != 0;
}

// The addresses of the PC's network adapters: every local interface but the
// loopback one.
std::vector<platform::net::LocalInterface> AdapterAddresses() {
  std::vector<platform::net::LocalInterface> all = platform::net::LocalInterfaces();
  std::erase_if(all, [](const platform::net::LocalInterface& i) { return i.loopback; });
  return all;
}

using platform::Trim;

// The text between two positions; empty when they are out of order.
std::string_view Between(std::string_view s, size_t from, size_t to) {
  // The test on from keeps substr from throwing when a position lies past the end; a to beyond the
  // end needs no test, since substr stops at the end of the text.
  if (from >= to || from > s.size()) return {};
  return s.substr(from, to - from);
}

// Leading white space, an optional sign and decimal digits, as the C library
// reads a number; saturates instead of overflowing.
int ReadInt(std::string_view s) {
  // Reading stops at the first character that is no digit and gives 0 without digits: " -12abc"
  // gives -12 and "x5" gives 0.
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  int64_t v = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    v = v * 10 + (s[i] - '0');
    // Held at INT_MAX + 1 while digits follow, so v * 10 never overflows 64 bits however long the
    // text is. The extra one lets "-2147483648" reach INT_MIN exactly, while "2147483648" is
    // clamped to INT_MAX at the end.
    if (v > static_cast<int64_t>(INT_MAX) + 1) v = static_cast<int64_t>(INT_MAX) + 1;
  }
  if (negative) v = -v;
  return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

// Subtracts in 64 bits, as INT_MAX - (-1) would overflow an int and could turn the sign round;
// here it stays INT_MAX and the sign still tells which number is greater.
int SaturatedDifference(int a, int b) {
  return static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(a) - b, INT_MIN, INT_MAX));
}

// The current local date and time in the user's format.
std::string LocalDateTimeText() {
  std::time_t now = platform::clock::NowTimeT();
  std::tm t{};
  localtime_r(&now, &t);
  char text[128] = {};
  // An empty locale name selects the user's locale from the environment. The locale object is used
  // for this one call only, so the process-wide locale is not changed; if it cannot be made, the
  // current locale formats the text.
  locale_t user = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
  if (user != static_cast<locale_t>(0)) {
    strftime_l(text, sizeof(text), "%x %X", &t, user);
    freelocale(user);
  } else {
    std::strftime(text, sizeof(text), "%x %X", &t);
  }
  return text;
}

std::string ErrorText(int error) {
  char buffer[256] = {};
  // This strerror_r returns the text, which need not lie in buffer, so the returned pointer is the
  // one to use.
  std::string text = strerror_r(error, buffer, sizeof(buffer));
  if (text.size() > 128) text.resize(128);
  return text;
}

}  // namespace

// ---------------------------------------------------------------------------
// Identifiers and addresses

std::string CreateGUID() {
  VK_TRY
    std::string braced = platform::NewGuid();
    // A braced GUID has 36 characters plus two braces, 38 in all. Any other shape gives an empty
    // string, so an empty result means that no GUID could be made.
    if (braced.size() != 38 || braced.front() != '{' || braced.back() != '}') return std::string();
    return braced.substr(1, 36);
  VK_CATCH_RETURN("CreateGUID()", std::string())
}

bool IsNetworkConnected() {
  VK_TRY
    return platform::net::IsConnected();
  VK_CATCH_RETURN("IsNetworkConnected()", false)
}

bool IsInLocalSubnet(const char* host) {
  VK_TRY
    if (CVkWorkSpace::GetInstance()->IsDemonstrationMode()) return true;
    if (host == nullptr) return false;
    std::optional<uint32_t> address = platform::net::ResolveIPv4(host);
    if (!address) return false;
    for (const platform::net::LocalInterface& adapter : AdapterAddresses()) {
      // A host is local when it agrees with an adapter in all bits the mask covers: with a mask
      // over the first three bytes, only the last byte may differ. Adapters without an address or
      // mask are passed over, because a zero mask would make both sides 0 and match every host.
      if (adapter.address != 0 && adapter.mask != 0 && (adapter.address & adapter.mask) == (adapter.mask & *address)) {
        return true;
      }
    }
    return false;
  VK_CATCH_RETURN("CVkProtocolWen::IsInLocalSubnet()", false)
}

// Gives 1 for an address of one of the adapters, 0 for any other or an unresolved host, and -1
// after a fault, so callers have to compare with 1 and not test for non-zero. The address of the
// loopback interface is not among those compared. Demonstration mode makes no difference here.
int IsSameIPWithPC(const char* host) {
  VK_TRY
    if (host == nullptr) return 0;
    std::optional<uint32_t> address = platform::net::ResolveIPv4(host);
    if (!address) return 0;
    for (const platform::net::LocalInterface& adapter : AdapterAddresses()) {
      if (adapter.address == *address) return 1;
    }
    return 0;
  VK_CATCH_RETURN("CVkProtocolWen::IsSameIPWithPC()", -1)
}

// ---------------------------------------------------------------------------
// Reachability

CIcmpPing& CIcmpPing::GetInstance() {
  static CIcmpPing instance;
  return instance;
}

bool CIcmpPing::LoadIcmpLibrary() {
  // The socket kind is found once for the process; a first ping racing
  // another first ping waits for it instead of failing.
  static const bool available = [] {
    if (platform::AvailablePingSocket() != platform::PingSocketKind::None) return true;
    // Runs at most once per process, as part of the static's initialiser, so the log gets one
    // entry and not one for each ping. The answer is kept as well: a permission granted later
    // counts only after a restart.
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "%s", platform::PingUnavailableText().c_str());
    return false;
  }();
  return available;
}

bool CIcmpPing::Ping(const char* host, PingResult& result, uint8_t ttl, uint32_t timeoutMs, uint32_t dataSize) {
  VK_TRY
    if (!LoadIcmpLibrary() || host == nullptr) return false;
    std::string narrow = platform::ansi::FromUtf8(host);
    uint32_t address = platform::net::NetworkOrderAddress(narrow);
    // INADDR_NONE means that the text was not taken as a numeric address; only then is it resolved
    // as a name, so a numeric host costs no name lookup.
    if (address == INADDR_NONE) {
      std::optional<uint32_t> resolved = platform::net::ResolveIPv4(narrow);
      if (!resolved) return false;
      address = *resolved;
    }
    platform::PingOptions options;
    options.ttl = ttl;
    // The size wraps instead of being limited: 32 stays 32, 300 sends 44 bytes and 256 sends none.
    options.dataSize = static_cast<uint8_t>(dataSize % 256);
    options.fill = 'E';
    platform::PingReply reply =
        platform::Ping(platform::net::AddressText(address), std::chrono::milliseconds(timeoutMs), options);
    // The result is filled in only after a good reply; on each failure path the caller's structure
    // keeps its old contents.
    if (!reply.ok()) return false;
    result.replyAddress = reply.address;
    result.roundTripTime = reply.roundTripMs;
    return true;
  VK_CATCH_RETURN("CIcmpPing::Ping()", false)
}

// Has three outcomes: false for an error, true with readable set when data waits, and true with
// readable clear when the time ran out. Callers have to look at both values.
bool CIcmpPing::WaitReadable(int socket, uint32_t timeoutMs, bool& readable) {
  VK_TRY
    readable = false;
    pollfd p{socket, POLLIN, 0};
    int r;
    do {
      // Limited to INT_MAX because a negative time-out makes poll wait without end. A wait cut
      // short by a signal starts again with the full time-out, so the total can be longer than
      // timeoutMs.
      r = ::poll(&p, 1, static_cast<int>(std::min<uint32_t>(timeoutMs, INT_MAX)));
    } while (r < 0 && errno == EINTR);
    // Poll returns a positive count for a bad or failed socket too, so the error bits are tested
    // as well as the return value.
    if (r < 0 || (p.revents & (POLLERR | POLLNVAL)) != 0) return false;
    readable = r > 0 && (p.revents & POLLIN) != 0;
    return true;
  VK_CATCH_RETURN("CIcmpPing::WaitReadable()", false)
}

// Gives 0 for an answer and -1 for none. A CVkException returns its own code instead, so a failure
// is not always -1 and callers should test for 0. The real ping uses a hop limit of 10, waits 2000
// ms and sends 32 bytes.
int _ping(const char* host) {
  try {
    if (CVkWorkSpace::GetInstance()->IsDemonstrationMode()) return TemplateHoldsAddress(host) ? 0 : -1;
    CIcmpPing::PingResult result;
    return CIcmpPing::GetInstance().Ping(host, result, 10, 2000, 32) ? 0 : -1;
  } catch (CVkException& e) {
    ::ReportException(::VkSourceFileText(__FILE__), __LINE__, "_ping()", nullptr);
    e.Report();
    return static_cast<int>(e.GetExceptionCode());
  } catch (const std::exception& e) {
    ::ReportException(::VkSourceFileText(__FILE__), __LINE__, "_ping()", e.what());
  } catch (...) {
    ::ReportException(::VkSourceFileText(__FILE__), __LINE__, "_ping()", nullptr);
  }
  return -1;
}

int PingDevice(const char* host) {
  VK_TRY
    if (host == nullptr) return 0;
    // Turns the result round: 0 from _ping becomes 1 here, and everything else, exception codes
    // included, becomes 0 with a log entry.
    if (_ping(host) == 0) return 1;
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "Can not ping device [%s].", host);
    return 0;
  VK_CATCH_RETURN("PingDevice()", 0)
}

bool TryTCPConnect(const char* host, int port, std::chrono::milliseconds timeout) {
  // Demonstration mode is asked before the null test; a null host is still handled there, as
  // TemplateHoldsAddress answers false for it.
  VK_TRY
    if (CVkWorkSpace::GetInstance()->IsDemonstrationMode()) return TemplateHoldsAddress(host);
    if (host == nullptr) return false;
    std::optional<uint32_t> address = platform::net::ResolveIPv4(host);
    if (!address) return false;
    // Gives 0 on success and otherwise an error number that ErrorText can put into words. The port
    // is cut to 16 bits, so it has to lie between 0 and 65535.
    int error = platform::net::TcpConnect(*address, static_cast<uint16_t>(port), timeout);
    if (error == 0) return true;
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "Connect to [%s] failed, error code: %d [%s]\n", host, error,
                                      ErrorText(error).c_str());
    return false;
  VK_CATCH_RETURN("TryTCPConnect()", false)
}

// ---------------------------------------------------------------------------
// Numbers and versions

int CompareVersion(const std::string& a, const std::string& b) {
  // Compares field by field, with "." and ":" both ending a field, and returns the difference of
  // the first unequal pair: "1.10" against "1.9" gives 1, where a text comparison would say the
  // opposite. Once either side has no separator left, the next numbers decide and deeper fields
  // are not looked at: "1.2" against "1.2.5" compares 2 with 2 and gives 0. A fault also gives 0,
  // the same as equal.
  VK_TRY
    std::string_view x = a, y = b;
    for (;;) {
      size_t px = x.find_first_of(".:");
      size_t py = y.find_first_of(".:");
      if (px == std::string_view::npos || py == std::string_view::npos)
        return SaturatedDifference(ReadInt(x), ReadInt(y));
      int vx = ReadInt(x.substr(0, px));
      int vy = ReadInt(y.substr(0, py));
      if (vx != vy) return SaturatedDifference(vx, vy);
      x = x.substr(px + 1);
      y = y.substr(py + 1);
      // A text that ends in a separator has no further field, and the versions count as equal from
      // there: "1." against "1.5" gives 0.
      if (x.empty() || y.empty()) return 0;
    }
  VK_CATCH_RETURN("CompareVersion()", 0)
}

// Builds the value digit by digit from at most count characters: "1F" with count 2 gives 1, then 1
// * 16 + 15 = 31. A character that is no hexadecimal digit counts as 0 and does not end the
// reading, so "1G" gives 16. An empty text gives 0.
int HexStringToInt(const std::string& text, uint8_t count) {
  VK_TRY
    uint32_t value = 0;
    size_t i = 0;
    // One character at a time (a UTF-8 sequence is one character); a count
    // beyond the text stops at its end.
    for (unsigned n = 0; n < count && i < text.size(); ++n) {
      unsigned char c = static_cast<unsigned char>(text[i++]);
      while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
      uint32_t digit = 0;
      if (c >= '0' && c <= '9')
        digit = c - '0';
      else if (c >= 'A' && c <= 'F')
        digit = c - 'A' + 10;
      else if (c >= 'a' && c <= 'f')
        digit = c - 'a' + 10;
      // Unsigned, so digits beyond eight push the oldest ones out without undefined overflow:
      // "123456789" with count 9 keeps 0x23456789. Eight digits can fill the sign bit, and
      // "FFFFFFFF" comes back as -1.
      value = (value << 4) + digit;
    }
    return static_cast<int>(value);
  VK_CATCH_RETURN("HexStringToInt()", 0)
}

// ---------------------------------------------------------------------------
// Download records

bool WriteDownloadRecord(const std::filesystem::path& file, int id, int number, const std::string& first,
                         const std::string& second, const std::string& key) {
  // The line reads "[time] id @#@ number @!@ first #$# second $#$ key". Nothing is escaped, so the
  // texts must hold none of the separators and no line break, or ParseDownloadRecord would split
  // the record in the wrong place.
  VK_TRY
    std::string time = LocalDateTimeText();
    // Texts are joined, never used as a format.
    std::string line = "[" + time + "] " + std::to_string(id) + " @#@ " + std::to_string(number) + " @!@ " + first +
                       " #$# " + second + " $#$ " + key + "\r\n";
    line = platform::ansi::FromUtf8(line);

    // One write in append mode: concurrent records never interleave.
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const char* p = line.data();
    size_t left = line.size();
    bool ok = true;
    while (left > 0) {
      ssize_t w = ::write(fd, p, left);
      if (w < 0 && errno == EINTR) continue;
      // Whatever an earlier pass wrote stays in the file, so a false result does not mean that the
      // file is unchanged.
      if (w <= 0) {
        ok = false;
        break;
      }
      p += w;
      left -= static_cast<size_t>(w);
    }
    // Close is checked too, since some file systems report a failed write only then.
    if (::close(fd) != 0) ok = false;
    return ok;
  VK_CATCH_RETURN("WriteDownloadRecord()", false)
}

// Accepts a line only when both its id and its key match, the key without regard to case. For id 7
// and key "K", "[t] 7 @#@ 3 @!@ a #$# b $#$ k" gives number 3, first "a", second "b" and time "t".
// On false only first has been changed, to empty. On true, outputs whose separators are missing
// keep what the caller put in, so callers should set them beforehand.
bool ParseDownloadRecord(const std::string& lineText, int id, const std::string& key, int& number, std::string& first,
                         std::string& second, std::string& time) {
  VK_TRY
    first.clear();
    const std::string_view line = lineText;
    const size_t npos = std::string_view::npos;
    size_t stamp = line.find("] ");
    size_t idEnd = line.find("@#@");
    if (stamp == npos || idEnd == npos) return false;
    // An id field without digits reads as 0, and so matches only when id 0 is asked for.
    if (ReadInt(Trim(Between(line, stamp + 2, idEnd))) != id) return false;
    size_t keyStart = line.find("$#$");
    if (keyStart == npos) return false;
    if (!platform::EqualsNoCase(Trim(line.substr(keyStart + 3)), key)) return false;

    size_t numberEnd = line.find("@!@");
    if (numberEnd != npos) {
      number = ReadInt(Trim(Between(line, idEnd + 3, numberEnd)));
      size_t firstEnd = line.find("#$#");
      if (firstEnd != npos) {
        first = Trim(Between(line, numberEnd + 3, firstEnd));
        second = Trim(Between(line, firstEnd + 3, keyStart));
      }
    }
    size_t open = line.find('[');
    size_t close = line.find(']');
    if (open != npos && close != npos) time = Between(line, open + 1, close);
    return true;
  VK_CATCH_RETURN("ParseDownloadRecord()", false)
}

// ---------------------------------------------------------------------------
// Names

namespace {

// Indexed by image type, so a new name goes at the end or into an empty place; inserting one would
// shift all types after it. Types 0 and 46 to 49 have no name. The array size must equal the
// number of entries, since a missing one would be a null pointer, from which GetImageTypeName must
// not build a string.
constexpr std::array<const char*, 88> kImageTypeNames = {
    "",  // 0
    "Saltor2000 Main Mfg.",
    "Saltor2000 Main Boot",
    "Saltor2000 Main Debug",
    "Saltor2000 Main App.",
    "Saltor2000 RTCPU Boot",
    "Saltor2000 RTCPU Copy",
    "Saltor2000 RTCPU Burn",
    "Saltor2000 RTCPU App.",
    "Saltor1000 Mfg.",
    "Saltor1000 Boot",  // 10
    "Saltor1000 App.",
    "Saltor1000 CPLD",
    "Orvik FPGA",
    "Orvik Mfg.",
    "Orvik Calibration",
    "Brisal Input Bd. - SD/HD/MultiRate",
    "Brisal Input Bd. - Fiber",
    "Brisal Input Bd. - Fiber Expansion",
    "Brisal Output Bd. - Multirate",
    "Brisal Output Bd. - MindSpeed Multirate",  // 20
    "Brisal Output Bd. - MindSpeed SD",
    "Brisal Matrix Bd. - 128R128",
    "Brisal Matrix Bd. - 72X72/144X144",
    "Brisal Frame Controller Boot",
    "Brisal Frame Controller Installer",
    "Brisal Frame Controller App.",
    "Dorrin Boot",
    "Dorrin App.",
    "Brisal 3G Input",
    "Brisal 3G Output",  // 30
    "Dusko Pro Input",
    "Dusko Pro Output",
    "Palvey BootStrap",
    "Palvey BootLoader",
    "Palvey App",
    "Palvey FPGA Tx",
    "Palvey FPGA Rx",
    "Palvey LUT",
    "Palvey EDID",
    "Palvey Boot FIS",  // 40
    "Palvey Factory App",
    "Palvey Net1 FPGA Tx",
    "Palvey Net1 FPGA Rx",
    "Palvey Net2 FPGA Tx",
    "Palvey Net2 FPGA Rx",
    "",
    "",
    "",
    "",
    "Tarvo 3 FPGA",  // 50
    "Common BootStrap",
    "Common Bootloader",
    "Common Redboot FIS Info",
    "Drelm App",
    "Drelm Factory App",
    "Drelm Cypress1",
    "Drelm Cypress2",
    "Saltor1500 App",
    "Saltor1500 Factory App",
    "Melko FPGA",  // 60
    "Saltor3000 Main App.",
    "Controller App.",
    "Controller Component 1",
    "Controller Component 2",
    "Controller Component 3",
    "Controller Component 4",
    "Controller FPGA",
    "Controller HD Load Script",
    "Controller SD Load Script",
    "Controller Aux Update Script",  // 70
    "Controller Aux Update Archive",
    "Panel Server App.",
    "Panel Server Factory App.",
    "Brisal 3G+ Input.",
    "Brisal 3G+ Output.",
    "Brisal 144 3G+ Input.",
    "Brisal 144 3G+ Output.",
    "Brisal Matrix 3G 144X.",
    "Panel Server FPGA.",
    "PalveyDL App.",  // 80
    "PalveyDL FPGA Tx Image.",
    "PalveyDL FPGA Rx Image.",
    "PalveyDL Factory App.",
    "Tapfield 72 App.",
    "Tapfield 72 Factory App.",
    "Tapfield 72 FPGA.",
    "Tapfield 72 Amulet Display.",
};

struct ImageTypeTranslation {
  int type;
  int translated;
};

// Several types may share one translation: 36, 42 and 44 all give 30, and 37, 43 and 45 give 31,
// so it cannot be turned back into the type. Types without an entry, such as 9 or 14, translate to
// 0. Each type stands here once; of two entries the first would win.
constexpr ImageTypeTranslation kImageTypeTranslations[] = {
    {2, 3},   {3, 4},   {4, 5},   {5, 7},   {6, 8},   {7, 9},   {8, 10},  {10, 11}, {11, 12}, {12, 13}, {13, 14},
    {15, 20}, {24, 21}, {25, 22}, {26, 23}, {27, 24}, {28, 25}, {33, 27}, {34, 28}, {35, 29}, {36, 30}, {42, 30},
    {44, 30}, {37, 31}, {43, 31}, {45, 31}, {38, 32}, {39, 33}, {40, 34}, {41, 35}, {50, 26}, {51, 36}, {52, 37},
    {53, 38}, {54, 39}, {55, 40}, {56, 41}, {57, 42}, {58, 43}, {59, 44}, {61, 51}, {72, 48}, {73, 49}, {79, 50},
    {80, 52}, {81, 53}, {82, 54}, {83, 55}, {84, 58}, {85, 59}, {86, 60}, {87, 61},
};

// Indexed by format number. Format 0 is the known entry "Unknown", while a number outside the
// table gives "N/A" in GetSignalFormatName.
constexpr std::array<const char*, 18> kSignalFormatNames = {
    "Unknown",  "525i_59_94",  "625i_50",  "720p_60",  "720p_59_94",    "720p_50",
    "1080i_60", "1080i_59_94", "10801_50", "1080p_30", "1080p_29_97",   "1080p_25",
    "1080p_24", "1080p_23_98", "AES_48",   "AES_96",   "Primary_Pelto", "Redundant_Pelto",
};

}  // namespace

std::string GetBoardTypeName(unsigned boardType) {
  VK_TRY
    if (boardType > 66) return std::string();
    // The limit of 66 above is a plain number, not taken from the table: it must stay within the
    // table's last index, and a name added behind it shows only once the limit is raised.
    return std::string(BoardTypeNameTable[boardType]);
  VK_CATCH_RETURN("GetBoardTypeName()", std::string())
}

std::string GetImageTypeName(int imageType) {
  // An empty result covers both a number outside the table and a type whose entry is blank.
  if (imageType < 1 || imageType >= static_cast<int>(kImageTypeNames.size())) return std::string();
  return kImageTypeNames[static_cast<size_t>(imageType)];
}

int TranslateImageType(int imageType) {
  for (const ImageTypeTranslation& t : kImageTypeTranslations) {
    if (t.type == imageType) return t.translated;
  }
  return 0;
}

std::string GetSignalFormatName(int format) {
  if (format < 0 || format >= static_cast<int>(kSignalFormatNames.size())) return "N/A";
  return kSignalFormatNames[static_cast<size_t>(format)];
}
