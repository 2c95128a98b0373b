/*
 * Sets up the small-scale model and files the sections that differ from the base. The
 * constructor's switches and limits must be in place before a section is serialized, because they
 * decide which parts are filed and how many slots a section has. Levels, sources and destinations
 * reuse the static V1 record forms, which take the missing numbers from the ids on loading. The
 * panel section goes through SerializePanelsByAddress, which derived models can call with a record
 * form of their own.
 */
#include "corvane/model/SystemCtrlConfig_Tarvo.h"

#include <cstddef>
#include <cstring>

using corvane::Archive;

namespace systemctrlconfigtarvo {
[[maybe_unused]] const bool kRegistered = CSCCommonCfg::RegisterVariant(
    SC_CONFIGURE_TARVO, []() -> std::unique_ptr<CSCCommonCfg> { return std::make_unique<CSystemCtrlConfig_Tarvo>(); });
}  // namespace systemctrlconfigtarvo

CSystemCtrlConfig_Tarvo::CSystemCtrlConfig_Tarvo() {
  // The sections this controller has; the model's description clears the others.
  enableSysParam_ = 1;
  enableSyncSysParam_ = 1;
  enableLevels_ = 1;
  enableComponents_ = 1;
  enableCategories_ = 1;
  enableSources_ = 1;
  enableDestinations_ = 1;
  enableSyncrefDefs_ = 1;
  enableBlocks_ = 1;
  enableSalvoGroups_ = 1;
  enableSalvoEntries_ = 1;
  enableDataKeyLists_ = 1;
  enableSalvoKeyLists_ = 1;
  enablePanels_ = 1;

  // Limits shape the file as well as the model: 80 panel slots of 345 bytes take 27600 bytes,
  // however many panels exist.
  maxLevelCount_ = 8;
  maxCompCount_ = 32;
  maxCatCount_ = 32;
  maxSrcCount_ = 256;
  maxDestCount_ = 256;
  maxSyncRefCount_ = 256;
  maxBlockCount_ = 256;
  maxSalvoGrpCount_ = 32;
  maxSalvoEntryCount_ = 256;
  maxDatakeyListCount_ = 80;
  maxSalvoKeyListCount_ = 80;
  maxPanelCount_ = 80;
  maxPanelKeysCount_ = 192;
  // The highest address tried when panels are stored, not a number of panels.
  maxPanelAddressCount_ = 999;
  configureVersion_ = SC_CONFIGURE_TARVO;
}

CSystemCtrlConfig_Tarvo::~CSystemCtrlConfig_Tarvo() = default;

// Name, chop rate and behavior, then the sync references: no KRL delay, serial
// ports or network part.
void CSystemCtrlConfig_Tarvo::SerializeSysParms(Archive& ar) {
  p2_com_system_parms_data& p = db_.sysParams;
  XferText(ar, p.name, sizeof p.name);
  ar.Xfer16(&p.chopRate);
  ar.Xfer32(&p.behavior);
  // The sync references come last here, so switching them off leaves the offsets of the three
  // fields above unchanged.
  if (enableSyncSysParam_) SerializeSyncRefParms(ar);
}

void CSystemCtrlConfig_Tarvo::SerializeLevels(Archive& ar) {
  SerializeRecordMap(ar, db_.levels, maxLevelCount_, CSystemCtrlConfig_V1::LevelFileForm);
}

void CSystemCtrlConfig_Tarvo::SerializeSources(Archive& ar) {
  SerializeSourcesAs(ar, CSystemCtrlConfig_V1::SourceFileForm);
}

void CSystemCtrlConfig_Tarvo::SerializeDestinations(Archive& ar) {
  SerializeDestinationsAs(ar, CSystemCtrlConfig_V1::DestinationFileForm);
}

// 345 bytes: the plain address text instead of a network block, and no level
// list or include list ids.
void CSystemCtrlConfig_Tarvo::SerializePanels(Archive& ar) {
  // Panels at addresses 5, 2 and 40 are stored as 2, 5, 40, followed by 77 zero records up to the
  // limit of 80.
  SerializePanelsByAddress(ar, [](Archive& a, p2_com_panel_data& r) {
    a.Xfer16(&r.id);
    XferText(a, r.name, sizeof r.name);
    a.Xfer32(&r.panelType);
    a.XferBytes(r.address, sizeof r.address);
    // This form stores the plain address, so loading has to copy it into the network block to keep
    // the two equal.
    if (a.IsLoading()) std::memcpy(r.net.address, r.address, sizeof r.net.address);
    a.Xfer16(&r.requesterCode);
    a.Xfer16(&r.lockPriority);
    a.Xfer16(&r.statusLevel);
    a.Xfer16(&r.dataKeyListId);
    a.Xfer16(&r.salvoKeyListId);
    a.Xfer16(&r.featureKeyListId);
    a.Xfer16(&r.defaultDest);
    a.Xfer16(&r.level1);
    a.Xfer16(&r.level2);
    a.Xfer16(&r.dest1);
    a.Xfer16(&r.dest2);
    // Moves a run of consecutive 32-bit members starting at statusMethod, so inserting or
    // reordering members in that run changes the file.
    a.Xfer32Array(reinterpret_cast<uint8_t*>(&r) + offsetof(p2_com_panel_data, statusMethod), P2_PANEL_DWORD_COUNT);
    XferText(a, r.customMsg1, sizeof r.customMsg1);
    XferText(a, r.customMsg2, sizeof r.customMsg2);
    XferText(a, r.description, sizeof r.description);
  });
}
