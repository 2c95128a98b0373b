#include "vorlign/devices/VkCapabilityFile.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <system_error>
#include <type_traits>

#include "platform/Text.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkDataLoader.h"
#include "vorlign/core/VkException.h"

namespace VkBDXData {

namespace {

bool EqualsIgnoringCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
  return *a == *b;
}

int32_t ReadFlag(const pugi::xml_node& node, const char* attribute) {
  return EqualsIgnoringCase(CVkDataLoader::GetAttribute(node, attribute).c_str(), "TRUE") ? 1 : 0;
}

int32_t ReadNumber(const pugi::xml_node& node, const char* attribute) {
  return platform::ReadInt(CVkDataLoader::GetAttribute(node, attribute));
}

// One counted section: its "Name", and its indices in the full and the
// compact record (npos: not in that record).
struct SectionRow {
  const char* name;
  size_t fullCount;
  size_t fullEnabled;
  size_t compactCount;
  size_t compactEnabled;
};

constexpr size_t kNone = static_cast<size_t>(-1);
using S = SC_CFG_OPTION;
using C = SSSC_CFG_OPTION;

constexpr SectionRow kSections[] = {
    {"Level", S::Level, S::EnableFirst + 0, C::Level, C::EnableFirst + 0},
    {"Component", S::Component, S::EnableFirst + 1, C::Component, C::EnableFirst + 1},
    {"Category", S::Category, S::EnableFirst + 2, C::Category, C::EnableFirst + 2},
    {"Source", S::Source, S::EnableFirst + 3, C::Source, C::EnableFirst + 3},
    {"Destination", S::Destination, S::EnableFirst + 4, C::Destination, C::EnableFirst + 4},
    {"Reentry", S::Reentry, S::EnableFirst + 5, kNone, kNone},
    {"Tieline", S::Tieline, S::EnableFirst + 6, kNone, kNone},
    {"TielineSource", S::TielineSource, S::EnableFirst + 7, kNone, kNone},
    {"SyncReference", S::SyncReference, S::EnableFirst + 8, C::SyncReference, C::EnableFirst + 5},
    {"Block", S::Block, S::EnableFirst + 9, C::Block, C::EnableFirst + 6},
    {"SalvoGroup", S::SalvoGroup, S::EnableFirst + 10, C::SalvoGroup, C::EnableFirst + 7},
    {"SalvoEntry", S::SalvoEntry, S::EnableFirst + 11, C::SalvoEntry, C::EnableFirst + 8},
    {"LevelList", S::LevelList, S::EnableFirst + 12, C::LevelList, C::EnableIncludeFirst + 3},
    {"DataKeyList", S::DataKeyList, S::EnableFirst + 13, C::DataKeyList, C::EnableFirst + 9},
    {"SalvoKeyList", S::SalvoKeyList, S::EnableFirst + 14, C::SalvoKeyList, C::EnableFirst + 10},
    {"FeatureKeyList", S::FeatureKeyList, S::EnableFirst + 15, kNone, kNone},
    {"SalvoIncludeList", S::SalvoIncludeList, S::EnableFirst + 16, C::SalvoIncludeList, C::EnableIncludeFirst + 0},
    {"SourceIncludeList", S::SourceIncludeList, S::EnableFirst + 17, C::SourceIncludeList,
     C::EnableIncludeFirst + 1},
    {"DestinationIncludeList", S::DestinationIncludeList, S::EnableFirst + 18, C::DestinationIncludeList,
     C::EnableIncludeFirst + 2},
    {"SoftSource", S::SoftSource, S::EnableFirst + 19, kNone, kNone},
    {"SoftDestination", S::SoftDestination, S::EnableFirst + 20, kNone, kNone},
    {"SoftFeature", S::SoftFeature, S::EnableFirst + 21, kNone, kNone},
    {"Panel", S::Panel, S::EnableFirst + 22, C::Panel, C::EnableFirst + 11},
};

// Reads one child of a "Protocol" element into a record of either layout.
template <class Record>
void ReadChild(const pugi::xml_node& child, Record& record, bool compact) {
  const std::string name = CVkDataLoader::GetAttribute(child, "Name");
  auto& v = record.values;
  if (EqualsIgnoringCase(name.c_str(), "SysParameter")) {
    v[Record::SysParam] = ReadFlag(child, "Enabled");
    v[Record::KrlSysParam] = ReadFlag(child, "KRLEnabled");
    v[Record::SyncSysParam] = ReadFlag(child, "SyncEnabled");
    if constexpr (std::is_same_v<Record, SC_CFG_OPTION>) {
      v[S::NetSysParam] = ReadFlag(child, "NetEnabled");
      v[S::SnmpParam] = ReadFlag(child, "SNMPEnabled");
    }
    return;
  }
  if (EqualsIgnoringCase(name.c_str(), "CompType")) {
    v[Record::CompTypeBegin] = ReadNumber(child, "Begin");
    v[Record::CompTypeEnd] = ReadNumber(child, "End");
    return;
  }
  for (const SectionRow& row : kSections) {
    if (!EqualsIgnoringCase(name.c_str(), row.name)) continue;
    const size_t count = compact ? row.compactCount : row.fullCount;
    const size_t enabled = compact ? row.compactEnabled : row.fullEnabled;
    if (count == kNone) return;
    v[enabled] = ReadFlag(child, "Enabled");
    v[count] = ReadNumber(child, "MaxCount");
    if (EqualsIgnoringCase(row.name, "Panel")) {
      v[Record::PanelKeys] = ReadNumber(child, "MaxKeyCount");
      v[Record::PanelAddress] = ReadNumber(child, "MaxAddress");
    }
    return;
  }
}

template <class Record>
bool LoadCapabilities(const std::filesystem::path& path, std::map<std::string, std::unique_ptr<Record>>& map,
                      const char* reader) {
  CVkDataLoader loader;
  if (!loader.Init() || !loader.Load(path)) {
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "%s: Failed to load xml file: [%s]", reader,
                                      path.string().c_str());
    return false;
  }
  pugi::xml_node card = loader.SelectSingleNode("/Card");
  if (!card) return false;
  const bool compact = std::is_same_v<Record, SSSC_CFG_OPTION>;
  for (pugi::xml_node protocol : card.children()) {
    if (protocol.type() != pugi::node_element || !EqualsIgnoringCase(protocol.name(), "Protocol")) continue;
    auto record = std::make_unique<Record>();
    Record* filled = record.get();
    map[CVkDataLoader::GetAttribute(protocol, "Type")] = std::move(record);
    for (pugi::xml_node child : protocol.children())
      if (child.type() == pugi::node_element) ReadChild(child, *filled, compact);
  }
  return true;
}

}  // namespace

SC_CFG_OPTION::SC_CFG_OPTION() : values{} {
  static constexpr int32_t kDefaults[] = {17,  64,  1024, 4800, 4800, 256, 256, 1024, 4800, 4800, 256, 4800, 256,
                                          256, 256, 256,  256,  256,  256, 192, 192,  32,   256,  192, 1023};
  std::copy(std::begin(kDefaults), std::end(kDefaults), values.begin());
  values[CompTypeBegin] = 1;
  values[CompTypeEnd] = 6;
}

SSSC_CFG_OPTION::SSSC_CFG_OPTION() : values{} {
  static constexpr int32_t kDefaults[] = {8, 32, 32, 256, 256, 256, 256, 32, 256, 80, 80, 32, 256, 256, 80, 192, 999, 80};
  std::copy(std::begin(kDefaults), std::end(kDefaults), values.begin());
  values[SysParam] = 1;
  values[KrlSysParam] = 0;
  values[SyncSysParam] = 1;
  for (size_t i = EnableFirst; i < EnableIncludeFirst; ++i) values[i] = 1;
  values[CompTypeBegin] = 2;
  values[CompTypeEnd] = 3;
}

bool LoadSysCtrlCfgBDF(const std::filesystem::path& path, SysCtrlCfgMap& map) {
  VK_TRY
    return LoadCapabilities(path, map, "CVkBDXPaneLoader::LoadSysCtrlCfgBDF");
  VK_CATCH_RETURN("CVkBDXPaneLoader::LoadSysCtrlCfgBDF()", false)
}

bool LoadSSSCCtrlCfgBDF(const std::filesystem::path& path, SSSCCtrlCfgMap& map) {
  VK_TRY
    return LoadCapabilities(path, map, "CVkBDXPaneLoader::LoadSSSCCtrlCfgBDF");
  VK_CATCH_RETURN("CVkBDXPaneLoader::LoadSSSCCtrlCfgBDF()", false)
}

std::filesystem::path FindFileIgnoringCase(const std::filesystem::path& folder, const std::string& name) {
  const std::filesystem::path exact = folder / name;
  std::error_code ec;
  if (std::filesystem::exists(exact, ec)) return exact;
  // Several spellings in one folder: the smallest name wins, whatever order
  // the folder lists them in.
  std::filesystem::path found;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::filesystem::path entry = it->path();
    if (!EqualsIgnoringCase(entry.filename().string().c_str(), name.c_str())) continue;
    if (found.empty() || entry.filename() < found.filename()) found = entry;
  }
  return found.empty() ? exact : found;
}

}  // namespace VkBDXData
