#pragma once
// Reads the INI-form reply a Wen device gives to discovery (section headers
// in square brackets, "key = value" lines) into plain records: a card frame
// with its slots, a panel, a Bremt converter box, or the answer of a change
// of IP address. Building devices from the records is left to the layers
// above. Every read goes through the process's one frame temporary file
// under FrameParseLock.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Result.h"
#include "vorlign/communication/VkChangeIPParam.h"

namespace VkDiscovery {

// Section kinds of a reply.
inline constexpr int32_t WEN_REPLY_NONE = -1;
inline constexpr int32_t WEN_REPLY_FRAME = 0;
inline constexpr int32_t WEN_REPLY_PANEL = 1;
inline constexpr int32_t WEN_REPLY_DORRIN = 2;
inline constexpr int32_t WEN_REPLY_PALVEY = 3;
inline constexpr int32_t WEN_REPLY_CHANGE_IP = 4;

// Texts are UTF-8, converted from the code page; empty when not given.
struct WEN_SLOT_RECORD {
  int32_t slotNumber = 0;
  bool hasData = false;  // any of the four texts was given
  std::string model;
  std::string serial;
  std::string version;
  std::string alias;
};

struct WEN_FRAME_RECORD {
  std::string name;
  std::string ip;
  int32_t port = -1;
  std::string serial;
  int32_t totalSlots = -1;
  int32_t includedSlots = -1;
  // Filled once by the frame identity lookup; at most 63 bytes.
  std::string identity;
  std::vector<WEN_SLOT_RECORD> slotRecords;  // in the order of their sections
};

struct WEN_PANEL_RECORD {
  std::string name;
  std::string serial;
  std::string ip;
  std::string subnet;
  std::string gateway;
  int32_t port = 0;
};

// One key a box section takes, in the order of the key table.
enum class WenBoxKey {
  Alias,
  Type,
  Serial,
  IPAddr,
  MACAddr,
  IPPort,
  HWVER,
  APPVER,
  BOOTVER,
  SFPPorts,
  Subnet,
  Gateway,
  MaxRate,
  XPntCtrls,
  // Palvey sections only.
  FPGAVER,
  BOOTSVER,
  FISVER,
  LUTVER,
  DHCP,
  Count
};

// A "Dorrin", "Palvey" or "PalveyDL" section: the values given, by key.
struct WEN_BOX_RECORD {
  int32_t kind = WEN_REPLY_DORRIN;
  bool palveyDL = false;  // made by a "PalveyDL" header
  std::optional<std::string> values[static_cast<int>(WenBoxKey::Count)];

  const std::optional<std::string>& Value(WenBoxKey key) const { return values[static_cast<int>(key)]; }
  std::string Text(WenBoxKey key) const { return Value(key).value_or(std::string()); }
};

// Writes a reply to its temporary file, readable and writable by this user
// only; false when it could not be written whole.
bool WriteReplyFile(const std::filesystem::path& path, std::string_view text);

class CVkWenPReplyReader {
 public:
  static constexpr size_t kMaxLine = 1999;

  CVkWenPReplyReader();
  virtual ~CVkWenPReplyReader();
  CVkWenPReplyReader(const CVkWenPReplyReader&) = delete;
  CVkWenPReplyReader& operator=(const CVkWenPReplyReader&) = delete;

  // Reads the reply (up to its first NUL) through the frame temporary file
  // and completes the last slot of a frame. Returns the kind of the last
  // section; -1 when nothing usable was found or the file was not written.
  // Every read starts from a clean reader: nothing of an earlier reply is kept.
  int32_t ReadReply(std::string_view text);

  // Reads the file line by line into the handlers. 0, or E_FAIL when it
  // cannot be opened.
  HRESULT parse(const std::filesystem::path& file);
  // Reads text with the line rules (the part of parse after the file).
  void ParseText(std::string_view text);
  // 1 to go on, 0 to stop. Readers of other reply forms replace both.
  virtual int DiscoverySectionHandler(const std::string& name);
  // 1 to go on, 0 to stop, -1 when a box section has no box. A null key
  // completes the frame's current section.
  virtual int DiscoveryParameterHandler(const char* key, const char* value);

  int32_t GetSectionKind() const { return m_nSectionKind; }
  // The records of the last read; each can be taken once.
  std::unique_ptr<WEN_FRAME_RECORD> TakeFrameRecord() { return std::move(m_pFrame); }
  std::unique_ptr<WEN_PANEL_RECORD> TakePanelRecord() { return std::move(m_pPanel); }
  std::unique_ptr<WEN_BOX_RECORD> TakeBoxRecord() { return std::move(m_pBox); }
  const CHANGE_IP_PARAM& GetChangeIPRecord() const { return m_changeIP; }

  // The slot number last seen by any reader of the process (guarded by
  // FrameParseLock); 0 between reads.
  static int32_t LastSlotNumber();

 private:
  void Reset();
  void CompleteSection();
  int FrameParameter(const std::string& key, const std::string& value);
  int SlotParameter(const std::string& key, const std::string& value);
  int PanelParameter(const std::string& key, const std::string& value);
  int BoxParameter(const std::string& key, const std::string& value);
  int ChangeIPParameter(const std::string& key, const std::string& value);

  int32_t m_nSectionKind = WEN_REPLY_NONE;
  int32_t m_nSlotNumber = 0;
  std::unique_ptr<WEN_FRAME_RECORD> m_pFrame;
  std::unique_ptr<WEN_PANEL_RECORD> m_pPanel;
  std::unique_ptr<WEN_BOX_RECORD> m_pBox;
  WEN_FRAME_RECORD m_frame;  // the frame values gathered so far
  WEN_SLOT_RECORD m_slot;    // the current slot's values
  CHANGE_IP_PARAM m_changeIP;
};

}  // namespace VkDiscovery
