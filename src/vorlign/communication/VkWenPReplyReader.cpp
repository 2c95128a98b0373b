/*
 * Turns the text of a discovery reply into frame, slot, panel, box or change-of-address records.
 * ReadReply() resets the reader, writes the text to a file, and has it read back and split into
 * "[section]" and "key = value" lines. A section line selects the record, and the key lines after
 * it fill that record through tables of key names. Slots are the special case: a slot is stored
 * only when the next section closes it, by comparing the current slot number with the global
 * g_nLastSlot. That global is shared by all readers, so the whole run holds FrameParseLock.
 */
#include "vorlign/communication/VkWenPReplyReader.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <span>
#include <sstream>

#include "platform/Ansi.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/ProcessGlobals.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkWorkSpace.h"

namespace VkDiscovery {

namespace {

// The slot number last seen by any reader; FrameParseLock guards it.
int32_t g_nLastSlot = 0;

constexpr std::string_view kBlanks = " \t\r\n";
constexpr std::string_view kSlotPrefix = "Slot ";

std::string TrimBlanks(std::string_view s) {
  const size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const size_t last = s.find_last_not_of(kBlanks);
  return std::string(s.substr(first, last - first + 1));
}

// Code-page text as UTF-8; plain ASCII, nearly every reply, needs no converter.
std::string FromCodePage(const char* text) {
  for (const char* p = text; *p != '\0'; ++p) {
    // Where char is signed, a byte such as 0xE9 is negative and would never compare as 0x80 or
    // more without the cast.
    if (static_cast<unsigned char>(*p) >= 0x80) return platform::ansi::ToUtf8(text);
  }
  return text;
}

// atoi reads leading digits only: "12abc" gives 12, and text without a number gives 0.
int32_t Number(const std::string& value) { return static_cast<int32_t>(std::atoi(value.c_str())); }

struct SectionRow {
  std::string_view name;
  int32_t kind;
};
// Sections other than the slot sections, whose names carry their number.
constexpr SectionRow kSections[] = {
    {"Frame", WEN_REPLY_FRAME},   {"Panel", WEN_REPLY_PANEL},     {"Dorrin", WEN_REPLY_DORRIN},
    {"Palvey", WEN_REPLY_PALVEY}, {"PalveyDL", WEN_REPLY_PALVEY}, {"Change IP Response", WEN_REPLY_CHANGE_IP},
};

struct BoxKeyRow {
  std::string_view name;
  WenBoxKey key;
  // True for keys that are stored only in a box of kind WEN_REPLY_PALVEY.
  bool palveyOnly;
};
constexpr BoxKeyRow kBoxKeys[] = {
    {"Alias", WenBoxKey::Alias, false},     {"Type", WenBoxKey::Type, false},
    {"Serial", WenBoxKey::Serial, false},   {"IPAddr", WenBoxKey::IPAddr, false},
    {"MACAddr", WenBoxKey::MACAddr, false}, {"IPPort", WenBoxKey::IPPort, false},
    {"HWVER", WenBoxKey::HWVER, false},     {"APPVER", WenBoxKey::APPVER, false},
    {"BOOTVER", WenBoxKey::BOOTVER, false}, {"SFPPorts", WenBoxKey::SFPPorts, false},
    {"Subnet", WenBoxKey::Subnet, false},   {"Gateway", WenBoxKey::Gateway, false},
    {"MaxRate", WenBoxKey::MaxRate, false}, {"XPntCtrls", WenBoxKey::XPntCtrls, false},
    {"FPGAVER", WenBoxKey::FPGAVER, true},  {"BOOTSVER", WenBoxKey::BOOTSVER, true},
    {"FISVER", WenBoxKey::FISVER, true},    {"LUTVER", WenBoxKey::LUTVER, true},
    {"DHCP", WenBoxKey::DHCP, true},
};

// Keys of the frame, slot, panel and change-of-address sections, each to
// the member it fills.
template <class Record>
struct TextKey {
  std::string_view name;
  // A pointer to member, so that one StoreKey() can serve record types that have nothing in
  // common.
  std::string Record::*text;
};
template <class Record>
struct NumberKey {
  std::string_view name;
  int32_t Record::*number;
};

// Names are compared exactly, case included, and a repeated key overwrites the earlier value.
// False means that neither table knows the key and the record is unchanged.
template <class Record>
bool StoreKey(Record& record, std::span<const TextKey<Record>> texts, std::span<const NumberKey<Record>> numbers,
              const std::string& key, const std::string& value) {
  for (const TextKey<Record>& row : texts) {
    if (row.name == key) {
      record.*row.text = value;
      return true;
    }
  }
  for (const NumberKey<Record>& row : numbers) {
    if (row.name == key) {
      record.*row.number = Number(value);
      return true;
    }
  }
  return false;
}

}  // namespace

bool WriteReplyFile(const std::filesystem::path& path, std::string_view text) {
  // Mode 0600 keeps a newly created file readable by its owner alone; a file that already exists
  // is emptied but keeps its mode.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool written = true;
  size_t done = 0;
  while (done < text.size()) {
    // write() may take less than it was offered: if 4096 of 5000 bytes went out, the next round
    // writes the other 904 from offset 4096.
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) {
      // What was written so far stays in the file; ReadReply() removes it when it sees false.
      written = false;
      break;
    }
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  return written;
}

CVkWenPReplyReader::CVkWenPReplyReader() = default;
CVkWenPReplyReader::~CVkWenPReplyReader() = default;

int32_t CVkWenPReplyReader::LastSlotNumber() {
  // ReadReply() holds this lock for its whole run and sets the number back to 0 before it returns,
  // so another thread waits here rather than seeing a number from the middle of a reply.
  std::lock_guard<platform::CriticalSection> g(FrameParseLock());
  return g_nLastSlot;
}

// Takes no lock although it writes g_nLastSlot; ReadReply() calls it with FrameParseLock held.
// Records left from the previous reply are destroyed here, so pointers to them end with the next
// ReadReply().
void CVkWenPReplyReader::Reset() {
  m_nSectionKind = WEN_REPLY_NONE;
  m_nSlotNumber = 0;
  g_nLastSlot = 0;
  m_pFrame.reset();
  m_pPanel.reset();
  m_pBox.reset();
  m_frame = WEN_FRAME_RECORD();
  m_slot = WEN_SLOT_RECORD();
  m_changeIP = CHANGE_IP_PARAM();
}

int32_t CVkWenPReplyReader::ReadReply(std::string_view text) {
  std::lock_guard<platform::CriticalSection> g(FrameParseLock());
  VK_TRY
    Reset();
    // Without a NUL, find() gives npos and min() keeps the full size.
    text = text.substr(0, std::min(text.size(), text.find('\0')));
    const std::filesystem::path file = CVkWorkSpace::GetInstance()->GetFrameFilePath();
    if (!WriteReplyFile(file, text)) {
      CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "Error writing to /tmp/.framefile.");
      std::error_code ec;
      // The error_code form does not throw for a failed removal, such as when the file could not
      // even be created.
      std::filesystem::remove(file, ec);
      return WEN_REPLY_NONE;
    }
    // The result can be ignored: if the file cannot be opened, the section kind is still
    // WEN_REPLY_NONE from Reset(), and that is what gets returned.
    parse(file);
    if (m_nSectionKind == WEN_REPLY_FRAME) {
      // The last slot has no section behind it to close it. Setting the number to 0 makes it
      // differ from g_nLastSlot, so the call with a null key stores that slot. This also happens
      // when an unknown key ended the reading early, since the kind is then still WEN_REPLY_FRAME.
      m_nSlotNumber = 0;
      DiscoveryParameterHandler(nullptr, nullptr);
    }
    std::error_code ec;
    std::filesystem::remove(file, ec);
    g_nLastSlot = 0;
    return m_nSectionKind;
    VK_CATCH_REPORT_("CVkWenPCmdParser::DiscoveryParseMessage()", nullptr)
    g_nLastSlot = 0;
    // The paths above have returned by themselves, so this is reached after an exception; the kind
    // found until then is not reported.
    return WEN_REPLY_NONE;
}

HRESULT CVkWenPReplyReader::parse(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return E_FAIL;
  std::ostringstream text;
  text << in.rdbuf();
  ParseText(text.str());
  return S_OK;
}

// A handler that returns 0 ends the reading of the whole text; other results, negative ones
// included, let it go on.
void CVkWenPReplyReader::ParseText(std::string_view text) {
  size_t pos = 0;
  while (pos < text.size()) {
    // A line ends after its LF; a longer one is read as several.
    size_t end = pos;
    while (end < text.size() && end - pos < kMaxLine) {
      if (text[end++] == '\n') break;
    }
    std::string_view line = text.substr(pos, end - pos);
    pos = end;
    line = line.substr(0, std::min(line.size(), line.find('\0')));
    const size_t mark = line.find_first_of("#;[=");
    if (mark == std::string_view::npos) continue;
    if (line[mark] == '[') {
      const size_t close = line.find(']', mark + 1);
      if (close == std::string_view::npos) continue;
      const std::string name = TrimBlanks(line.substr(mark + 1, close - mark - 1));
      if (name.size() <= 1) continue;
      if (DiscoverySectionHandler(name) == 0) return;
    } else if (line[mark] == '=') {
      const std::string key = TrimBlanks(line.substr(0, mark));
      const std::string value = TrimBlanks(line.substr(mark + 1));
      // A key without a value is skipped before any table sees it, so the member keeps its default
      // and an unknown key of this sort does not stop the reading.
      if (key.size() <= 1 || value.empty()) continue;
      if (DiscoveryParameterHandler(key.c_str(), value.c_str()) == 0) return;
    }
  }
}

int CVkWenPReplyReader::DiscoverySectionHandler(const std::string& name) {
  // Slot sections leave m_nSectionKind alone, because they belong to the frame section before
  // them; after "[Frame]" the kind stays WEN_REPLY_FRAME through all its slots.
  if (name.compare(0, kSlotPrefix.size(), kSlotPrefix) == 0) {
    m_nSlotNumber = Number(name.substr(kSlotPrefix.size()));
    // The null key only closes the section before this one. Its result is 0 for a frame and must
    // not be passed on, as that would end the reading at the first slot.
    DiscoveryParameterHandler(nullptr, nullptr);
    return 1;
  }
  for (const SectionRow& row : kSections) {
    if (row.name != name) continue;
    m_nSectionKind = row.kind;
    switch (row.kind) {
      case WEN_REPLY_FRAME:
        // Sends the following keys to the frame record. A slot still open is closed by the first
        // of those keys, or at the end of ReadReply().
        m_nSlotNumber = 0;
        break;
      case WEN_REPLY_PANEL:
        m_pPanel = std::make_unique<WEN_PANEL_RECORD>();
        break;
      case WEN_REPLY_DORRIN:
      case WEN_REPLY_PALVEY:
        m_pBox = std::make_unique<WEN_BOX_RECORD>();
        m_pBox->kind = row.kind;
        // Both Palvey section names share one kind; this flag keeps them apart.
        m_pBox->palveyDL = name == "PalveyDL";
        break;
      case WEN_REPLY_CHANGE_IP:
        m_changeIP = CHANGE_IP_PARAM();
        break;
      default:
        break;
    }
    return 1;
  }
  // An unknown section makes the whole reply count as WEN_REPLY_NONE, even if valid sections came
  // before it.
  m_nSectionKind = WEN_REPLY_NONE;
  CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "Parse Error");
  return 0;
}

// Closes the section that was open when the slot number changed. For "[Frame]", "[Slot 3]", "[Slot
// 5]": at 3 the last number is 0, so the frame record is moved to m_pFrame; at 5 slot 3 is
// appended; the closing 0 from ReadReply() appends slot 5. Two sections in a row with the same
// number count as one, and their keys go into the same record.
void CVkWenPReplyReader::CompleteSection() {
  if (m_nSlotNumber == g_nLastSlot) return;
  if (g_nLastSlot != 0) {
    WEN_SLOT_RECORD slot = std::move(m_slot);
    // A fresh record, so that a key missing in the next slot does not show this slot's value.
    m_slot = WEN_SLOT_RECORD();
    slot.slotNumber = g_nLastSlot;
    // A slot counts as filled once any of its four texts was given; an empty one is still
    // appended, with hasData false.
    slot.hasData = !slot.model.empty() || !slot.serial.empty() || !slot.version.empty() || !slot.alias.empty();
    // A slot without its frame's record (no frame section came first) has
    // nothing to join.
    if (m_pFrame) m_pFrame->slotRecords.push_back(std::move(slot));
  } else {
    m_pFrame = std::make_unique<WEN_FRAME_RECORD>(std::move(m_frame));
    m_frame = WEN_FRAME_RECORD();
  }
  g_nLastSlot = m_nSlotNumber;
}

// Sends a key to the record of the current section kind. A null key carries no data and only asks
// for the open section to be closed, which matters for frames alone.
int CVkWenPReplyReader::DiscoveryParameterHandler(const char* key, const char* value) {
  VK_TRY
    const std::string keyText = key != nullptr ? key : "";
    const std::string valueText = value != nullptr ? FromCodePage(value) : std::string();
    switch (m_nSectionKind) {
      case WEN_REPLY_FRAME:
        // Must run before the key is stored, or the first key of a new section would land in a
        // record not yet handed over. For later keys the numbers are equal and it returns at once.
        CompleteSection();
        if (key == nullptr) return 0;
        return m_nSlotNumber <= 0 ? FrameParameter(keyText, valueText) : SlotParameter(keyText, valueText);
      case WEN_REPLY_PANEL:
        if (key == nullptr) return 1;
        return PanelParameter(keyText, valueText);
      case WEN_REPLY_DORRIN:
      case WEN_REPLY_PALVEY:
        if (key == nullptr) return 1;
        return BoxParameter(keyText, valueText);
      case WEN_REPLY_CHANGE_IP:
        if (key == nullptr) return 1;
        return ChangeIPParameter(keyText, valueText);
      default:
        return 1;
    }
  VK_CATCH_RETURN("CVkWenPCmdParser::DiscoveryParameterHandler()", 0)
}

int CVkWenPReplyReader::FrameParameter(const std::string& key, const std::string& value) {
  using R = WEN_FRAME_RECORD;
  static constexpr TextKey<R> kTexts[] = {{"Name", &R::name}, {"IP", &R::ip}, {"Serial", &R::serial}};
  static constexpr NumberKey<R> kNumbers[] = {
      {"Port", &R::port}, {"TotalSlots", &R::totalSlots}, {"IncludedSlots", &R::includedSlots}};
  if (StoreKey<R>(m_frame, kTexts, kNumbers, key, value)) return 1;
  CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "Unknown Parameter");
  // Unlike the panel, box and change-of-address sections, frame and slot sections end the reading
  // at an unknown key; what was stored before it stays.
  return 0;
}

int CVkWenPReplyReader::SlotParameter(const std::string& key, const std::string& value) {
  using R = WEN_SLOT_RECORD;
  static constexpr TextKey<R> kTexts[] = {
      {"Model", &R::model}, {"Serial", &R::serial}, {"Version", &R::version}, {"Alias", &R::alias}};
  if (StoreKey<R>(m_slot, kTexts, {}, key, value)) return 1;
  CLogFile::GetInstance()->WriteLogA(LOG_TYPE_EVENT, "Unknown Parameter %s", key.c_str());
  return 0;
}

int CVkWenPReplyReader::PanelParameter(const std::string& key, const std::string& value) {
  if (!m_pPanel) {
    CLogFile::GetInstance()->WriteLogA(LOG_TYPE_EVENT, "m_pParsePanel is NULL, current param is: [%s], error happens.",
                                       key.c_str());
    // The key is logged and skipped, and the reading goes on.
    return 1;
  }
  static constexpr TextKey<WEN_PANEL_RECORD> kTexts[] = {{"Name", &WEN_PANEL_RECORD::name},
                                                         {"Serial", &WEN_PANEL_RECORD::serial},
                                                         {"IP", &WEN_PANEL_RECORD::ip},
                                                         {"Subnet", &WEN_PANEL_RECORD::subnet},
                                                         {"Gateway", &WEN_PANEL_RECORD::gateway}};
  static constexpr NumberKey<WEN_PANEL_RECORD> kNumbers[] = {{"Port", &WEN_PANEL_RECORD::port}};
  StoreKey<WEN_PANEL_RECORD>(*m_pPanel, kTexts, kNumbers, key, value);  // other keys are ignored
  return 1;
}

int CVkWenPReplyReader::BoxParameter(const std::string& key, const std::string& value) {
  if (!m_pBox) {
    CLogFile::GetInstance()->WriteLogA(LOG_TYPE_EVENT,
                                       m_nSectionKind == WEN_REPLY_DORRIN
                                           ? "m_pParseDorrin is NULL, current param is: [%s], error happens."
                                           : "m_pParsePalvey is NULL, current param is: [%s], error happens.",
                                       key.c_str());
    // Not 0, so ParseText() continues with the next line.
    return -1;
  }
  for (const BoxKeyRow& row : kBoxKeys) {
    if (row.name != key) continue;
    // The key is known but does not apply to this kind of box, so it is dropped without a log
    // entry.
    if (row.palveyOnly && m_pBox->kind != WEN_REPLY_PALVEY) break;
    m_pBox->values[static_cast<int>(row.key)] = value;
    break;
  }
  return 1;
}

int CVkWenPReplyReader::ChangeIPParameter(const std::string& key, const std::string& value) {
  // The long and the short spelling of a key fill the same member; if a reply has both, the later
  // line wins.
  static constexpr TextKey<CHANGE_IP_PARAM> kTexts[] = {
      {"New IP", &CHANGE_IP_PARAM::newIP},       {"IP", &CHANGE_IP_PARAM::newIP},
      {"Serial", &CHANGE_IP_PARAM::serial},      {"New Subnet", &CHANGE_IP_PARAM::newSubnet},
      {"Subnet", &CHANGE_IP_PARAM::newSubnet},   {"New Gateway", &CHANGE_IP_PARAM::newGateway},
      {"Gateway", &CHANGE_IP_PARAM::newGateway}, {"Status", &CHANGE_IP_PARAM::status}};
  if (!StoreKey<CHANGE_IP_PARAM>(m_changeIP, kTexts, {}, key, value))
    CLogFile::GetInstance()->WriteLogA(LOG_TYPE_EVENT, "Unknown Parameter %s", key.c_str());
  // Unknown keys are logged but do not end the reading, so a "Status" line behind one is still
  // stored.
  return 1;
}

}  // namespace VkDiscovery
