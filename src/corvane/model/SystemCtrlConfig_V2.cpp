/*
 * Implements the second-version model: its image and signature, the conversion of a V1 model, the
 * uniqueness checks for numbers, and its file forms. The image and digest come from the V1 stream
 * templates, instantiated with this version's image type. Records here carry their own numbers,
 * separate from their ids, which is why the number checks exist and why the forms file both. Melko
 * reuses the static level, component, source and destination forms, so changing one of them
 * changes that model's file too.
 */
#include "corvane/model/SystemCtrlConfig_V2.h"

#include <cstring>

#include "corvane/model/CfgFieldText.h"

using corvane::Archive;

namespace systemctrlconfigv2 {
[[maybe_unused]] const bool kRegistered = CSCCommonCfg::RegisterVariant(
    SC_CONFIGURE_V2, []() -> std::unique_ptr<CSCCommonCfg> { return std::make_unique<CSystemCtrlConfig_V2>(); });
}  // namespace systemctrlconfigv2

namespace {

// Bounds the component list in conversion and in the file, where it also fixes the record size.
constexpr uint16_t kMaxLevelComponents = 8;

// The first record of the list holding the number decides: free, the edited
// record's own number, or taken (with the holder's name in the reason).
template <class R, size_t N>
int CheckNumberUnique(const CfgRecordArray<R>& records, uint16_t R::*numberOf, char (R::*nameOf)[N], int number,
                      uint16_t id, const char* reason, std::string& message) {
  // Numbers start at 1; a lower one is refused without touching message.
  if (number < 1) return 0;
  for (const auto& r : records) {
    // Empty slots are skipped. The comparison is made in int, so a large number is not cut to 16
    // bits first.
    if (!r || static_cast<int>((*r).*numberOf) != number) continue;
    // An id of 0 means that no record is exempt. If source 5 holds number 12, checking 12 with id
    // 5 gives 1, while id 0 or 9 gives 0 and names source 5.
    if (id != 0 && id == r->id) return 1;
    message = std::string(reason) + "[" + corvane::cfgtext::Text((*r).*nameOf) + "]";
    return 0;
  }
  return 1;
}

}  // namespace

CSystemCtrlConfig_V2::CSystemCtrlConfig_V2() {
  maxLevelCount_ = 17;
  maxSrcCount_ = 4800;
  maxDestCount_ = 4800;
  maxSyncRefCount_ = 4800;
  configureVersion_ = SC_CONFIGURE_V2;
  fileVersion_ = 2;
}

CSystemCtrlConfig_V2::~CSystemCtrlConfig_V2() = default;

// --- flat image and signature ----------------------------------------------------

std::unique_ptr<p2_configuration_2_0> CSystemCtrlConfig_V2::GetCfg() {
  return CSystemCtrlConfig_V1::StreamImage<p2_configuration_2_0>(*this);
}

int CSystemCtrlConfig_V2::IsSignatureMatch(const p2_present_signature_data* signature) {
  uint8_t digest[16];
  auto build = [&](uint8_t* d) { return CSystemCtrlConfig_V1::StreamDigest<p2_configuration_2_0>(*this, d); };
  // The digest is read only after KeptDigest has succeeded; a null signature or a failed build
  // counts as no match.
  if (!signature || !KeptDigest(build, digest)) return 0;
  return std::memcmp(digest, signature->digest, sizeof digest) == 0 ? 1 : 0;
}

int CSystemCtrlConfig_V2::Compare(CSystemCtrlConfig_V2& other) {
  uint8_t mine[16];
  uint8_t theirs[16];
  if (!CSystemCtrlConfig_V1::StreamDigest<p2_configuration_2_0>(*this, mine)) return -1;
  if (!CSystemCtrlConfig_V1::StreamDigest<p2_configuration_2_0>(other, theirs)) return -1;
  return std::memcmp(mine, theirs, sizeof mine) == 0 ? 0 : -1;
}

// --- conversion of a first-version model ----------------------------------------------

void CSystemCtrlConfig_V2::ConvertFromOldVersion(CSystemCtrlConfig_V1* old) {
  // The copy must come first, because the steps below delete components from this model and fill
  // in the levels it received. A null source leaves this model as it was.
  if (!old) return;
  CopyFrom(old, 0);

  // A component that duplicates an earlier one goes; the old model remembers
  // which one it was merged into.
  p2_com_component_data c;
  for (int more = old->Get_First_Comp_Data(&c); more; more = old->Get_Next_Comp_Data(&c)) {
    // Starting from a copy of c lets the inner walk cover the components after it without losing
    // the outer walk's place. Deletions are made in this model, so the list being walked in the
    // old one stays whole.
    p2_com_component_data d = c;
    while (old->Get_Next_Comp_Data(&d)) {
      if (!old->IsDuplciatedComponent(d, c)) continue;
      p2_com_component_data* held = old->Config_Get_Component(d.id);
      // The mark has to go into the old model's stored record, since d is a copy and the second
      // walk reads the marks again. The first match wins: if components 1, 2 and 3 are all alike,
      // 2 and 3 are marked with 1, and when c is 2 the mark on 3 keeps it from being merged again.
      // Marks must therefore be 0 at the start.
      if (!held || held->mergeMark != 0) continue;
      held->mergeMark = c.id;
      Config_Delete_Component(d.id);
    }
  }

  // Each level lists its components (a merged one by the component it went
  // into, once), at most eight.
  for (int more = old->Get_First_Comp_Data(&c); more; more = old->Get_Next_Comp_Data(&c)) {
    p2_com_level_data* level = Config_Get_Level(c.levelId);
    // A component whose level is missing here, or whose level already lists eight, is left out of
    // the list but not removed from the model.
    if (!level || level->compCount >= kMaxLevelComponents) continue;
    // Say 6 on level 3 and 9 on level 5 were merged into 4 on level 3. Level 3 lists 4 once, as 6
    // finds it already there, and level 5 lists 4 in place of 9.
    const uint16_t listed = c.mergeMark != 0 ? c.mergeMark : c.id;
    bool present = false;
    // An unmerged component is met once in this walk, so the search for a repeated id is needed
    // just for merged ones.
    if (c.mergeMark != 0)
      for (uint16_t i = 0; i < level->compCount; ++i) present = present || level->compIds[i] == listed;
    if (present) continue;
    level->compIds[level->compCount] = listed;
    level->compCount = static_cast<uint16_t>(level->compCount + 1);
  }
}

// --- number checks ----------------------------------------------------------------------

int CSystemCtrlConfig_V2::_Config_IsValidSourceNumber(int number, uint16_t id, std::string& message) {
  // The four underscore checks look at one list each; the public checks below combine two of them.
  return CheckNumberUnique(db_.sources, &p2_com_source_data::number, &p2_com_source_data::name, number, id,
                           "This source number has already been assigned to source ", message);
}

int CSystemCtrlConfig_V2::_Config_IsValidDestNumber(int number, uint16_t id, std::string& message) {
  return CheckNumberUnique(db_.destinations, &p2_com_destination_data::number, &p2_com_destination_data::name, number,
                           id, "This destination number has already been assigned to destination ", message);
}

int CSystemCtrlConfig_V2::_Config_IsValidRentrySourceNumber(int number, uint16_t id, std::string& message) {
  return CheckNumberUnique(db_.reentries, &p2_com_reentry_data::srcNumber, &p2_com_reentry_data::name, number, id,
                           "This source number has already been assigned to reentry ", message);
}

int CSystemCtrlConfig_V2::_Config_IsValidRentryDestNumber(int number, uint16_t id, std::string& message) {
  return CheckNumberUnique(db_.reentries, &p2_com_reentry_data::destNumber, &p2_com_reentry_data::name, number, id,
                           "This destination number has already been assigned to reentry ", message);
}

int CSystemCtrlConfig_V2::Config_IsValidSourceNumber(int number, uint16_t id, std::string& message) {
  // Sources and reentries share one range of source numbers, so both lists must be free. The
  // reentry list gets id 0 because ids of the two kinds are unrelated: passing source id 3 would
  // excuse a clash with reentry 3. The source list is checked first, so its holder is the one
  // named when both clash.
  return _Config_IsValidSourceNumber(number, id, message) && _Config_IsValidRentrySourceNumber(number, 0, message) ? 1
                                                                                                                   : 0;
}

int CSystemCtrlConfig_V2::Config_IsValidRentrySourceNumber(int number, uint16_t id, std::string& message) {
  // The same pair in reverse: the edited reentry is exempt in its own list, and no source is.
  return _Config_IsValidRentrySourceNumber(number, id, message) && _Config_IsValidSourceNumber(number, 0, message) ? 1
                                                                                                                   : 0;
}

// Destination numbers are checked apart from source numbers, so source 12 and destination 12 can
// exist together.
int CSystemCtrlConfig_V2::Config_IsValidDestNumber(int number, uint16_t id, std::string& message) {
  return _Config_IsValidDestNumber(number, id, message) && _Config_IsValidRentryDestNumber(number, 0, message) ? 1 : 0;
}

int CSystemCtrlConfig_V2::Config_IsValidRentryDestNumber(int number, uint16_t id, std::string& message) {
  return _Config_IsValidRentryDestNumber(number, id, message) && _Config_IsValidDestNumber(number, 0, message) ? 1 : 0;
}

// --- record forms ---------------------------------------------------------------------

void CSystemCtrlConfig_V2::LevelFileForm(Archive& a, p2_com_level_data& r) {
  a.Xfer16(&r.id);
  // The level number is filed here, so unlike the V1 form nothing is derived from the id on
  // loading.
  a.Xfer16(&r.levelNumber);
  XferText(a, r.name, sizeof r.name);
  XferText(a, r.nickName, sizeof r.nickName);
  a.Xfer16(&r.numInputs);
  a.Xfer16(&r.numOutputs);
  a.Xfer8(&r.chopMode);
  a.Xfer8(&r.portLevel);
  a.Xfer8(&r.extra50);
  a.Xfer16(&r.compCount);
  // The eight ids are filed whatever compCount says, 16 bytes in all, so records keep one size and
  // a bad count cannot shift the fields after it. A count of 12 is read as 8.
  a.Xfer16Array(r.compIds, kMaxLevelComponents);
  XferText(a, r.description, sizeof r.description);
  // A count from a file never reaches past the eight ids.
  if (a.IsLoading() && r.compCount > kMaxLevelComponents) r.compCount = kMaxLevelComponents;
}

// Static, with the model passed in, so that Melko can use it too; the model is needed for the
// network block.
void CSystemCtrlConfig_V2::ComponentFileForm(CSCCommonCfg& cfg, Archive& a, p2_com_component_data& r) {
  a.Xfer16(&r.id);
  a.Xfer32(&r.compType);
  cfg.SerializeNetInfo(a, &r.net);
  XferText(a, r.name, sizeof r.name);
  XferText(a, r.nickName, sizeof r.nickName);
  a.Xfer16(&r.inputOffset);
  a.Xfer16(&r.outputOffset);
  a.Xfer16(&r.strobe);
  XferText(a, r.description, sizeof r.description);
}

void CSystemCtrlConfig_V2::SourceFileForm(Archive& a, p2_com_source_data& r, size_t levels) {
  a.Xfer16(&r.id);
  a.Xfer16(&r.number);
  XferText(a, r.name, sizeof r.name);
  XferText(a, r.nickName, sizeof r.nickName);
  XferText(a, r.engName, sizeof r.engName);
  // One 16-bit input per level: 34 bytes for 17 levels, 16 bytes for 8. levels must not exceed the
  // length of the input array.
  a.Xfer16Array(r.input, levels);
}

void CSystemCtrlConfig_V2::DestinationFileForm(Archive& a, p2_com_destination_data& r, size_t levels) {
  a.Xfer16(&r.id);
  a.Xfer16(&r.number);
  XferText(a, r.name, sizeof r.name);
  XferText(a, r.nickName, sizeof r.nickName);
  XferText(a, r.engName, sizeof r.engName);
  // The counterpart of the source form, with the same bound on levels for the output array.
  a.Xfer16Array(r.output, levels);
}

// --- sections ---------------------------------------------------------------------------

void CSystemCtrlConfig_V2::SerializeSNMPData(Archive& ar) {
  p2_com_snmp_data& s = db_.snmp;
  SerializeSNMPTexts(ar);
  SerializeNetInfo(ar, &s.net[0]);
  SerializeNetInfo(ar, &s.net[1]);
}

void CSystemCtrlConfig_V2::SerializeLevels(Archive& ar) {
  SerializeRecordMap(ar, db_.levels, maxLevelCount_, LevelFileForm);
}

void CSystemCtrlConfig_V2::SerializeComponents(Archive& ar) {
  SerializeRecordMap(ar, db_.components, maxCompCount_,
                     [this](Archive& a, p2_com_component_data& r) { ComponentFileForm(*this, a, r); });
}

void CSystemCtrlConfig_V2::SerializeSources(Archive& ar) { SerializeSourcesAs(ar, SourceFileForm); }

void CSystemCtrlConfig_V2::SerializeDestinations(Archive& ar) { SerializeDestinationsAs(ar, DestinationFileForm); }

void CSystemCtrlConfig_V2::SerializeReentries(Archive& ar) {
  // Ids and numbers are both filed for each end, where the V1 form copies the numbers from the
  // ids.
  SerializeRecordArray(ar, db_.reentries, maxReentryCount_, [](Archive& a, p2_com_reentry_data& r) {
    a.Xfer16(&r.id);
    XferText(a, r.name, sizeof r.name);
    XferText(a, r.nickName, sizeof r.nickName);
    XferText(a, r.engName, sizeof r.engName);
    a.Xfer16(&r.srcId);
    a.Xfer16(&r.srcNumber);
    a.Xfer16(&r.destId);
    a.Xfer16(&r.destNumber);
  });
}

// In list order, as the first variant files them.
void CSystemCtrlConfig_V2::SerializePanels(Archive& ar) {
  auto io = [this](Archive& a, p2_com_panel_data& r) {
    a.Xfer16(&r.id);
    XferText(a, r.name, sizeof r.name);
    a.Xfer32(&r.panelType);
    SerializeNetInfo(a, &r.net);
    // Storing writes the network block alone, so a new address must be set there to reach the
    // file; loading then brings the plain copy into line.
    if (a.IsLoading()) std::memcpy(r.address, r.net.address, sizeof r.address);
    PanelTailForm(a, r);
  };
  SerializePanelsInListOrder(ar, io);
}
