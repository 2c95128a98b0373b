/*
 * Keeps the matrix configuration as one flat big-endian record and reaches its fields by offset
 * arithmetic. Lookups go through MatchingSystems(), which compares the IP text of the counted
 * systems, then step to a matrix or name table and on to an entry. The pointers handed out lead
 * into record_ itself, so callers edit the record in place, must keep its byte order and must not
 * use them after the object is gone.
 */
#include "corvane/model/OrvikMatrixCfgData.h"

#include <algorithm>
#include <cstring>

#include "platform/Ansi.h"
#include "platform/ByteOrder.h"
#include "platform/Net.h"

namespace orvikmatrixcfgdata {

// The word at `at`, a place in the record: read within the record's bytes.
uint16_t WordAt(const p2_com_present_bulk_system_orvik_matrix_configuration& record, const uint8_t* at) {
  return platform::PayloadReader(record.bytes).BE16(static_cast<size_t>(at - record.bytes));
}

}  // namespace orvikmatrixcfgdata

COrvikMatrixCfgData::COrvikMatrixCfgData() { InitOrvikMatrixConfigData(); }

COrvikMatrixCfgData::~COrvikMatrixCfgData() = default;

// Leaves the system count and the matrices' port counts at 0, so lookups find nothing until counts
// and IP texts are written through the bulk pointer. The port entries and name ids are filled in
// beforehand.
void COrvikMatrixCfgData::InitOrvikMatrixConfigData() {
  std::memset(record_.bytes, 0, sizeof(record_.bytes));
  for (int s = 0; s < kSystems; ++s) {
    uint8_t* system = System(s);
    for (int m = 0; m < kMatrices; ++m) {
      uint8_t* matrix = system + kMatrixBase + kMatrixSize * static_cast<size_t>(m);
      uint8_t* names = system + kNameTableBase + kNameTableSize * static_cast<size_t>(m);
      platform::PutBE16(names, kNamedPorts);
      for (int k = 0; k < kNamedPorts; ++k) {
        // The eight entries carry port ids 2 to 9, the offset SetMuxDemuxNamesArray() relies on
        // when it computes portId - 2.
        const auto port = static_cast<uint16_t>(k + 2);
        uint8_t* entry = matrix + 2 + kPortEntrySize * static_cast<size_t>(k);
        platform::PutBE16(entry, port);
        // Ports 2 to 5 get board type 28 and first input 128, ports 6 to 9 type 29 and first
        // output 128.
        const bool input = k < 4;
        platform::PutBE32(entry + 2, input ? 28u : 29u);
        platform::PutBE16(entry + 6, input ? 128 : 0);
        platform::PutBE16(entry + 8, input ? 0 : 128);
        platform::PutBE16(names + 2 + kNameEntrySize * static_cast<size_t>(k), port);
      }
    }
  }
}

std::vector<uint8_t*> COrvikMatrixCfgData::MatchingSystems(const std::string& ip) {
  std::vector<uint8_t*> found;
  // A count above the layout's four systems sees the four that exist.
  const int count = std::min<int>(orvikmatrixcfgdata::WordAt(record_, record_.bytes), kSystems);
  for (int s = 0; s < count; ++s) {
    uint8_t* system = System(s);
    // The stored text is the address's dotted form in the code page; digits
    // and points read the same in UTF-8.
    if (platform::ansi::ToUtf8(platform::net::AddressTextAt(system + kSystemIP)) == ip) found.push_back(system);
  }
  return found;
}

p2_present_orvik_matrix_configuration* COrvikMatrixCfgData::GetOrvikMatrixConfigurationPtr(const std::string& ip,
                                                                                           int matrix) {
  if (matrix < 0 || matrix >= kMatrices) return nullptr;
  const auto systems = MatchingSystems(ip);
  if (systems.empty()) return nullptr;
  return reinterpret_cast<p2_present_orvik_matrix_configuration*>(systems.front() + kMatrixBase +
                                                                  kMatrixSize * static_cast<size_t>(matrix));
}

p2_orvik_configuration_data* COrvikMatrixCfgData::GetOrvikConfigurationDataPtr(const std::string& ip, int matrix,
                                                                               uint16_t portId) {
  if (matrix < 0 || matrix >= kMatrices) return nullptr;
  // A matching system without the port does not end the search; the next one is tried.
  for (uint8_t* system : MatchingSystems(ip)) {
    uint8_t* config = system + kMatrixBase + kMatrixSize * static_cast<size_t>(matrix);
    // Only the 24 entries the layout holds are looked at.
    const int count = std::min<int>(orvikmatrixcfgdata::WordAt(record_, config), kPorts);
    for (int k = 0; k < count; ++k) {
      uint8_t* entry = config + 2 + kPortEntrySize * static_cast<size_t>(k);
      if (orvikmatrixcfgdata::WordAt(record_, entry) == portId)
        return reinterpret_cast<p2_orvik_configuration_data*>(entry);
    }
  }
  return nullptr;
}

void COrvikMatrixCfgData::SetMuxDemuxNamesArray(const std::string& ip, int matrix, uint16_t portId,
                                                const std::vector<std::string>& names) {
  if (matrix < 0 || matrix >= kMatrices) return;
  // The table position; one outside the eight named entries writes nothing.
  const int position = static_cast<int>(portId) - 2;
  if (position < 0 || position >= kNamedPorts) return;
  // Commas separate the names, so a name that contains one reads back as two.
  std::string joined;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i) joined += ',';
    joined += names[i];
  }
  for (uint8_t* system : MatchingSystems(ip)) {
    // Port 5 takes position 3, at 2 + 3 * 258 = 776 bytes into the table. The entry's stored port
    // id is left alone, and GetMuxDemuxNamesArray() finds the entry by that id, not by position.
    uint8_t* entry = system + kNameTableBase + kNameTableSize * static_cast<size_t>(matrix) + 2 +
                     kNameEntrySize * static_cast<size_t>(position);
    // Cut to the field at a character boundary, the rest zero.
    platform::ansi::FillField(entry + 2, kNamesField, joined, false);
  }
}

void COrvikMatrixCfgData::GetMuxDemuxNamesArray(const std::string& ip, int matrix, uint16_t portId,
                                                std::vector<std::string>& names) {
  names.assign(kNames, std::string());
  if (matrix < 0 || matrix >= kMatrices) return;
  // With several matching systems, later names lie over earlier ones element by element; an empty
  // stored text changes nothing.
  for (uint8_t* system : MatchingSystems(ip)) {
    uint8_t* table = system + kNameTableBase + kNameTableSize * static_cast<size_t>(matrix);
    for (int k = 0; k < kNamedPorts; ++k) {
      uint8_t* entry = table + 2 + kNameEntrySize * static_cast<size_t>(k);
      if (orvikmatrixcfgdata::WordAt(record_, entry) == portId)
        VideoNamesStringToArray(platform::ansi::ReadField(entry + 2, kNamesField), names);
    }
  }
}

void COrvikMatrixCfgData::VideoNamesStringToArray(std::string text, std::vector<std::string>& names) {
  if (text.empty()) return;
  size_t n = 0;
  size_t comma;
  // A text of more names than elements fills them all and drops the rest.
  while ((comma = text.find(',')) != std::string::npos) {
    if (n < names.size()) names[n] = text.substr(0, comma);
    text = text.substr(comma + 1);
    ++n;
  }
  if (n >= names.size()) return;
  // After a trailing comma, as in "A,B,", the third element is cleared and does not keep its old
  // value.
  if (text.empty()) {
    names[n].clear();
    return;
  }
  // At most 8 characters (not bytes) of the last piece.
  size_t end = 0;
  // Counts only bytes that start a UTF-8 character and stops at the ninth, so the eighth keeps its
  // continuation bytes: "Studio Main" becomes "Studio M".
  for (int chars = 0; end < text.size(); ++end)
    if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80 && chars++ == 8) break;
  names[n] = text.substr(0, end);
}
