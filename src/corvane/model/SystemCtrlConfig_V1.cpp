/*
 * Implements the first-version model, whose flat image is its own file stream. GetCfg,
 * IsSignatureMatch and Compare all build that stream through the StreamImage and StreamDigest
 * templates, so a change to a section's file form also changes the signature. The record forms add
 * to the base layouts the numbers that the file lacks, and the small-scale Tarvo model reuses
 * them. The section methods pair those forms with the model's collections and limits.
 */
#include "corvane/model/SystemCtrlConfig_V1.h"

#include <cstring>

using corvane::Archive;

namespace systemctrlconfigv1 {
[[maybe_unused]] const bool kRegistered = CSCCommonCfg::RegisterVariant(
    SC_CONFIGURE_V1, []() -> std::unique_ptr<CSCCommonCfg> { return std::make_unique<CSystemCtrlConfig_V1>(); });
}  // namespace systemctrlconfigv1

CSystemCtrlConfig_V1::CSystemCtrlConfig_V1() {
  maxLevelCount_ = 16;
  maxSrcCount_ = 2400;
  maxDestCount_ = 2400;
  maxSyncRefCount_ = 2400;
  maxBlockCount_ = 2400;
  maxSalvoEntryCount_ = 2400;
  configureVersion_ = SC_CONFIGURE_V1;
}

CSystemCtrlConfig_V1::~CSystemCtrlConfig_V1() = default;

void CSystemCtrlConfig_V1::Initial(platform::HWND notifyWnd, IConfigControllerHost* controller) {
  notifyWnd_ = notifyWnd;
  controller_ = controller;
}

// --- flat image and signature ----------------------------------------------------

std::unique_ptr<p2_configuration_1_1> CSystemCtrlConfig_V1::GetCfg() {
  return StreamImage<p2_configuration_1_1>(*this);
}

int CSystemCtrlConfig_V1::IsSignatureMatch(const p2_present_signature_data* signature) {
  uint8_t digest[16];
  // A null signature is refused before the digest work starts. A digest that cannot be built also
  // gives 0, so the caller cannot tell it from a mismatch.
  if (!signature || !KeptDigest([&](uint8_t* d) { return StreamDigest<p2_configuration_1_1>(*this, d); }, digest))
    return 0;
  return std::memcmp(digest, signature->digest, sizeof digest) == 0 ? 1 : 0;
}

int CSystemCtrlConfig_V1::Compare(CSystemCtrlConfig_V1& other) {
  uint8_t mine[16];
  uint8_t theirs[16];
  // -1 stands for a failed build as well as for a difference. The digests are made one after the
  // other, and the first image is released before the second is built.
  if (!StreamDigest<p2_configuration_1_1>(*this, mine)) return -1;
  if (!StreamDigest<p2_configuration_1_1>(other, theirs)) return -1;
  return std::memcmp(mine, theirs, sizeof mine) == 0 ? 0 : -1;
}

// --- record forms ---------------------------------------------------------------------

void CSystemCtrlConfig_V1::LevelFileForm(Archive& a, p2_com_level_data& r) {
  LevelBaseForm(a, r);
  // The number is derived on loading alone: a level read with id 7 gets levelNumber 7, while
  // storing leaves the record untouched.
  if (a.IsLoading()) r.levelNumber = r.id;
}

void CSystemCtrlConfig_V1::SourceFileForm(Archive& a, p2_com_source_data& r, size_t levels) {
  SourceBaseForm(a, r, levels);
  if (a.IsLoading()) r.number = r.id;
}

void CSystemCtrlConfig_V1::DestinationFileForm(Archive& a, p2_com_destination_data& r, size_t levels) {
  DestinationBaseForm(a, r, levels);
  if (a.IsLoading()) r.number = r.id;
}

// --- sections ---------------------------------------------------------------------------

void CSystemCtrlConfig_V1::SerializeLevels(Archive& ar) {
  SerializeRecordMap(ar, db_.levels, maxLevelCount_, LevelFileForm);
}

void CSystemCtrlConfig_V1::SerializeSources(Archive& ar) { SerializeSourcesAs(ar, SourceFileForm); }

void CSystemCtrlConfig_V1::SerializeDestinations(Archive& ar) { SerializeDestinationsAs(ar, DestinationFileForm); }

void CSystemCtrlConfig_V1::SerializeReentries(Archive& ar) {
  SerializeRecordArray(ar, db_.reentries, maxReentryCount_, [](Archive& a, p2_com_reentry_data& r) {
    ReentryBaseForm(a, r);
    // Both ends of a reentry take their numbers from their ids, as sources and destinations do.
    if (a.IsLoading()) {
      r.srcNumber = r.srcId;
      r.destNumber = r.destId;
    }
  });
}

// Panels are filed in the order the model holds them, not by address, so that
// addresses above the panel count are kept.
void CSystemCtrlConfig_V1::SerializePanels(Archive& ar) {
  auto io = [](Archive& a, p2_com_panel_data& r) {
    a.Xfer16(&r.id);
    XferText(a, r.name, sizeof r.name);
    a.Xfer32(&r.panelType);
    // Written from the network block; read into the plain address and copied
    // to the network block, so both hold the same text.
    if (a.IsStoring()) {
      // The two address fields must have the same size: one is written and the other is read, and
      // a difference would shift the fields that follow.
      a.XferBytes(r.net.address, sizeof r.net.address);
    } else {
      a.XferBytes(r.address, sizeof r.address);
      std::memcpy(r.net.address, r.address, sizeof r.net.address);
    }
    // The rest of the panel record is shared with the second version; the two differ in how the
    // address is filed.
    PanelTailForm(a, r);
  };
  SerializePanelsInListOrder(ar, io);
}
