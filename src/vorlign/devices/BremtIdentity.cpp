/*
 * Turns a device's type code, model and version strings into display and lookup names, and chooses
 * which version text answers a numeric version id. The naming functions keep no state; BremtAlias
 * alone also rewrites its argument. BremtVersionText finds the id's row, takes the column for the
 * caller's table, then copies one BremtVersions field, clears the text or leaves it alone.
 * BremtPalveyVersions guards four of those fields with a mutex, and FillVersions copies them into
 * a BremtVersions.
 */
#include "vorlign/devices/BremtIdentity.h"

#include <array>

#include "platform/Text.h"

namespace {

struct TypeNameRow {
  std::string_view code;
  std::string_view ethernet;
  std::string_view usb;
  std::string_view pair;
};

constexpr std::array<TypeNameRow, 5> kTypeNames = {{
    {"00", "RX", "RX", "RX"},
    {"01", "TX", "TX", "TX"},
    {"02", "TXRX", "TX-RX", "Unknown"},
    {"03", "4x4Coax", "4x4Coax", "Unknown"},
    {"04", "4x4Fiber", "4x4Fiber", "Unknown"},
}};

}  // namespace

// The whole code must match, so "2" does not find the row "02" and gives "Unknown".
std::string BremtTypeName(std::string_view typeCode, BremtNamer namer) {
  for (const auto& row : kTypeNames) {
    if (!platform::EqualsNoCase(row.code, typeCode)) continue;
    switch (namer) {
      case BremtNamer::Ethernet:
        return std::string(row.ethernet);
      case BremtNamer::Usb:
        return std::string(row.usb);
      case BremtNamer::Pair:
        return std::string(row.pair);
    }
  }
  return "Unknown";
}

bool IsBremtHWVersionC(std::string_view hwVersion) {
  // The empty test comes first because back() on an empty view is undefined.
  return !hwVersion.empty() && (hwVersion.back() == 'C' || hwVersion.back() == 'c');
}

// Keeps the version up to its first colon: model "M" with "1.2:3" gives "M_1.2". Without a colon,
// find returns npos and substr takes the whole string.
std::string BremtBDXType(std::string_view model, std::string_view applicationVersion) {
  return std::string(model) + "_" + std::string(applicationVersion.substr(0, applicationVersion.find(':')));
}

// The trimmed alias is written back to the caller. A blank one becomes empty there, and the model
// is returned without being stored.
std::string BremtAlias(std::string& storedAlias, std::string_view model) {
  storedAlias = std::string(platform::Trim(storedAlias));
  return storedAlias.empty() ? std::string(model) : storedAlias;
}

int32_t BremtVariant(std::string_view typeCode) { return typeCode == "01" ? 49 : 50; }

namespace {

enum class Pick { Empty, Unchanged, Application, Boot, SecondBoot, Fpga, Lut, Fis };

struct VersionRow {
  int ids[4];  // 0 ends the list
  Pick dorrin, palveyEthernet, palveyUsb;
};

constexpr std::array<VersionRow, 7> kVersionRows = {{
    {{24}, Pick::Boot, Pick::Empty, Pick::Unchanged},
    {{25}, Pick::Application, Pick::Empty, Pick::Unchanged},
    {{27}, Pick::Empty, Pick::SecondBoot, Pick::Boot},
    {{29, 52}, Pick::Empty, Pick::Application, Pick::Application},
    {{30, 31, 53, 54}, Pick::Empty, Pick::Fpga, Pick::Fpga},
    {{32}, Pick::Empty, Pick::Lut, Pick::Lut},
    {{34}, Pick::Empty, Pick::Fis, Pick::Fis},
}};
// An unlisted id clears the text for the first two tables but keeps it for palveyUsb.
constexpr VersionRow kOtherRow = {{0}, Pick::Empty, Pick::Empty, Pick::Unchanged};

const VersionRow& FindRow(int versionId) {
  for (const auto& row : kVersionRows)
    for (int id : row.ids)
      if (id != 0 && id == versionId) return row;
  return kOtherRow;
}

}  // namespace

// For example, id 27 clears the text for Dorrin, gives secondBoot for PalveyEthernet and boot for
// the remaining table.
void BremtVersionText(BremtVersionTable table, const BremtVersions& versions, int versionId, std::string& text) {
  const VersionRow& row = FindRow(versionId);
  const Pick pick = table == BremtVersionTable::Dorrin           ? row.dorrin
                    : table == BremtVersionTable::PalveyEthernet ? row.palveyEthernet
                                                                 : row.palveyUsb;
  switch (pick) {
    case Pick::Unchanged:
      return;
    case Pick::Empty:
      text.clear();
      return;
    case Pick::Application:
      text = versions.application;
      return;
    case Pick::Boot:
      text = versions.boot;
      return;
    case Pick::SecondBoot:
      text = versions.secondBoot;
      return;
    case Pick::Fpga:
      text = versions.fpga;
      return;
    case Pick::Lut:
      text = versions.lut;
      return;
    case Pick::Fis:
      text = versions.fis;
      return;
  }
}

#define VK_PALVEY_TEXT(Getter, Setter, field)                  \
  std::string BremtPalveyVersions::Getter() const {            \
    std::lock_guard<std::mutex> guard(lock_);                  \
    return field;                                              \
  }                                                            \
  void BremtPalveyVersions::Setter(const std::string& value) { \
    std::lock_guard<std::mutex> guard(lock_);                  \
    field = value;                                             \
  }

VK_PALVEY_TEXT(GetFPGAVersion, SetFPGAVersion, fpgaVersion_)
VK_PALVEY_TEXT(GetBootSVersion, SetBootSVersion, bootSVersion_)
VK_PALVEY_TEXT(GetFISVersion, SetFISVersion, fisVersion_)
VK_PALVEY_TEXT(GetLUTVersion, SetLUTVersion, lutVersion_)
#undef VK_PALVEY_TEXT

void BremtPalveyVersions::FillVersions(BremtVersions& versions) const {
  // One lock spans all four reads, so no setter can run between them. The application and boot
  // fields stay as the caller left them.
  std::lock_guard<std::mutex> guard(lock_);
  versions.secondBoot = bootSVersion_;
  versions.fpga = fpgaVersion_;
  versions.lut = lutVersion_;
  versions.fis = fisVersion_;
}

// Each getter releases the other object's lock before the setter takes this one's. Two locks are
// never held together, so opposite copies cannot deadlock and self-copying works.
void BremtPalveyVersions::CopyVersionsFrom(const BremtPalveyVersions& other) {
  SetFPGAVersion(other.GetFPGAVersion());
  SetBootSVersion(other.GetBootSVersion());
  SetFISVersion(other.GetFISVersion());
  SetLUTVersion(other.GetLUTVersion());
}
