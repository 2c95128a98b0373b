/*
 * Turns a model into named byte images, one per section, so that two states of it can be compared
 * section by section and the differing names joined into a phrase. A fixed table supplies both
 * names and serializers, and its order carries through the images to the reported names.
 * Separately, KeepChanges stores a whole model under a file name not yet taken and turns standard
 * exceptions into an error text.
 */
#include "vorlign/devices/ConfigurationState.h"

#include <cstdint>
#include <ctime>
#include <exception>
#include <system_error>

#include "corvane/model/Archive.h"
#include "corvane/model/SCCommonCfg.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"

namespace vkconfig {

namespace {

using Serializer = void (CSCCommonCfg::*)(corvane::Archive&);

struct Section {
  const char* name;
  Serializer serialize;
};

// Images are compared by position, so both sides of a comparison must come from the same order of
// this table.
constexpr Section kSections[] = {
    {"system parameters", &CSCCommonCfg::SerializeSysParms},
    {"SNMP settings", &CSCCommonCfg::SerializeSNMPData},
    {"levels", &CSCCommonCfg::SerializeLevels},
    {"components", &CSCCommonCfg::SerializeComponents},
    {"categories", &CSCCommonCfg::SerializeCategories},
    {"sources", &CSCCommonCfg::SerializeSources},
    {"destinations", &CSCCommonCfg::SerializeDestinations},
    {"reentries", &CSCCommonCfg::SerializeReentries},
    {"tielines", &CSCCommonCfg::SerializeTielines},
    {"tieline sources", &CSCCommonCfg::SerializeTielineSources},
    {"sync references", &CSCCommonCfg::SerializeSyncRefDefs},
    {"blocks", &CSCCommonCfg::SerializeBlockingData},
    {"salvo groups", &CSCCommonCfg::SerializeSalvoGroups},
    {"salvo entries", &CSCCommonCfg::SerializeSalvoEntries},
    {"level lists", &CSCCommonCfg::SerializeLevelLists},
    {"data-key lists", &CSCCommonCfg::SerializeDataKeyLists},
    {"salvo-key lists", &CSCCommonCfg::SerializeSalvoKeyLists},
    {"feature-key lists", &CSCCommonCfg::SerializeFeatureKeyLists},
    {"salvo include lists", &CSCCommonCfg::SerializeSalvoIncLists},
    {"source include lists", &CSCCommonCfg::SerializeSourceIncLists},
    {"destination include lists", &CSCCommonCfg::SerializeDestIncLists},
    {"soft sources", &CSCCommonCfg::SerializeSoftSources},
    {"soft destinations", &CSCCommonCfg::SerializeSoftDests},
    {"soft features", &CSCCommonCfg::SerializeSoftFeatures},
    {"panels", &CSCCommonCfg::SerializePanels},
};

// Characters a file name cannot hold become '_'.
std::string FileNamePart(const std::string& text) {
  std::string out;
  // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there,
  // count as below 32 and become '_'.
  for (char c : text) out += (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 32) ? '_' : c;
  return out;
}

}  // namespace

SectionImages TakeSectionImages(CSCCommonCfg& model) {
  SectionImages images;
  for (const Section& section : kSections) {
    std::vector<uint8_t> bytes;
    {
      corvane::Archive ar(bytes);
      (model.*section.serialize)(ar);
      // The archive is closed, and its scope ended, before the vector it was given is moved away.
      ar.Close();
    }
    images.emplace_back(section.name, std::move(bytes));
  }
  return images;
}

std::vector<std::string> DifferingSections(const SectionImages& a, const SectionImages& b) {
  std::vector<std::string> names;
  for (size_t i = 0; i < a.size() || i < b.size(); ++i) {
    // Equal means the same name and the same bytes; a position that only one side has counts as
    // different.
    if (i < a.size() && i < b.size() && a[i] == b[i]) continue;
    names.push_back(i < a.size() ? a[i].first : b[i].first);
  }
  return names;
}

std::string JoinedNames(const std::vector<std::string>& names) {
  std::string text;
  for (size_t i = 0; i < names.size(); ++i) {
    // Three names give "a", then ", b", then " and c"; with two, the second is already the last.
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += names[i];
  }
  return text;
}

std::filesystem::path KeepChanges(CSCCommonCfg& model, const std::filesystem::path& folder, const std::string& name,
                                  std::string& error, const std::string& what) {
  try {
    std::error_code ec;
    // The result is not checked here; the file steps below decide success.
    std::filesystem::create_directories(folder, ec);
    const std::time_t now = platform::clock::NowTimeT();
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H%M%S", &local);
    const std::string base = what + " of " + FileNamePart(name) + " " + stamp;
    std::filesystem::path path = folder / (base + ".cfg");
    // If the plain name is taken, "(2)" is tried first, then "(3)"; an error from exists counts as
    // not taken and ends the search.
    for (int n = 2; std::filesystem::exists(path, ec); ++n) path = folder / (base + " (" + std::to_string(n) + ").cfg");
    // The image building keeps the modified mark; the file name stays.
    const std::vector<uint8_t> image = model.StoreImage();
    platform::AtomicFile file;
    // Each step runs only when the one before it succeeded, so a failed write is never committed.
    if (!file.Open(path) || !file.Write(image.data(), image.size()) || !file.Commit()) {
      error = "cannot write " + path.string();
      return {};
    }
    return path;
  } catch (const std::exception& e) {
    error = e.what();
    return {};
  }
}

}  // namespace vkconfig
