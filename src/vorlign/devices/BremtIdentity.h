#pragma once
// The identity of a Bremt box as discovery and the device database give it,
// kept by each box and mirrored into its pair by the active member, and the
// names of the box type codes.
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

struct BremtIdentity {
  std::string typeCode;  // "00" to "04"
  std::string serial;    // also the GUID
  std::string swVersion;
  std::string bootVersion;
  std::string hwVersion;
  int32_t sfpPorts = 0;
  std::string maxRate;
  std::string xpntCtrls;
};

// Who names a type code: the boxes on Ethernet and on USB differ in one name,
// and the pair knows two codes only.
enum class BremtNamer { Ethernet, Usb, Pair };

// The name of a type code (compared without regard to case); "Unknown" for
// any other code.
std::string BremtTypeName(std::string_view typeCode, BremtNamer namer);

// 1 when the hardware version ends in "C" or "c".
bool IsBremtHWVersionC(std::string_view hwVersion);

// "<model>_<application version up to its first ':'>".
std::string BremtBDXType(std::string_view model, std::string_view applicationVersion);
// Trims the stored alias in place; an empty one answers the model name.
std::string BremtAlias(std::string& storedAlias, std::string_view model);
// The variant code of the firmware images that fit: 49 for "01", else 50.
int32_t BremtVariant(std::string_view typeCode);
inline constexpr int32_t kPalveyVariant = 52;

// Which text a version id of the firmware download gives.
enum class BremtVersionTable { Dorrin, PalveyEthernet, PalveyUsb };
struct BremtVersions {
  std::string application, boot, secondBoot, fpga, lut, fis;
};
// Fills text from the table's row of the version id: a version, the empty
// text, or nothing (the text is left as the caller passed it).
void BremtVersionText(BremtVersionTable table, const BremtVersions& versions, int versionId, std::string& text);

// The four version texts a Palvey box has beyond a Dorrin, with their own
// lock; they are not mirrored into the pair.
class BremtPalveyVersions {
 public:
  explicit BremtPalveyVersions(bool palveyDL) : palveyDL_(palveyDL ? 1 : 0) {}

  bool IsPalveyDL() const { return palveyDL_ != 0; }
  // "Palvey" or "PalveyDL".
  const char* GetModel() const { return IsPalveyDL() ? "PalveyDL" : "Palvey"; }
  std::string GetFPGAVersion() const;
  void SetFPGAVersion(const std::string& version);
  std::string GetBootSVersion() const;
  void SetBootSVersion(const std::string& version);
  std::string GetFISVersion() const;
  void SetFISVersion(const std::string& version);
  std::string GetLUTVersion() const;
  void SetLUTVersion(const std::string& version);
  // Fills the Palvey texts of versions.
  void FillVersions(BremtVersions& versions) const;
  void CopyVersionsFrom(const BremtPalveyVersions& other);

 private:
  mutable std::mutex lock_;
  std::string fpgaVersion_;
  std::string bootSVersion_;
  std::string fisVersion_;
  std::string lutVersion_;
  const int32_t palveyDL_;
};
