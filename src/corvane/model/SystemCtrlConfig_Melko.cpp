/*
 * Files the small Melko model. A registered factory creates it under SC_CONFIGURE_MELKO, and the
 * constructor adjusts what the Tarvo constructor set up. The section methods work in both
 * directions: the same field list stores or loads, depending on the archive. Levels, components,
 * sources and destinations borrow the static record forms of CSystemCtrlConfig_V2, while system
 * parameters and panels are spelled out here.
 */
#include "corvane/model/SystemCtrlConfig_Melko.h"

#include <cstddef>
#include <cstring>

#include "corvane/model/SystemCtrlConfig_V2.h"

using corvane::Archive;

namespace {

[[maybe_unused]] const bool kRegistered = CSCCommonCfg::RegisterVariant(
    SC_CONFIGURE_MELKO, []() -> std::unique_ptr<CSCCommonCfg> { return std::make_unique<CSystemCtrlConfig_Melko>(); });

}  // namespace

CSystemCtrlConfig_Melko::CSystemCtrlConfig_Melko() {
  // The Tarvo constructor has already run, so its section switches and its other limits, such as
  // 32 components and 80 panels, stay in force; these six limits equal the ones it sets.
  maxLevelCount_ = 8;
  maxSrcCount_ = 256;
  maxDestCount_ = 256;
  maxSyncRefCount_ = 256;
  maxBlockCount_ = 256;
  maxSalvoEntryCount_ = 256;
  // Configure version 5 files carry the version word, which stays 0.
  configureVersion_ = SC_CONFIGURE_MELKO;
}

CSystemCtrlConfig_Melko::~CSystemCtrlConfig_Melko() = default;

// The KRL delay goes with the sync part, and only the first serial port is filed.
void CSystemCtrlConfig_Melko::SerializeSysParms(Archive& ar) {
  p2_com_system_parms_data& p = db_.sysParams;
  XferText(ar, p.name, sizeof p.name);
  ar.Xfer16(&p.chopRate);
  // Both switches change the byte layout: with a part off, the behavior word moves forward, so a
  // file must be read with the switches it was written with.
  if (enableSyncSysParam_) {
    XferKrlDelay(ar, &p.krlDelay);
    SerializeSyncRefParms(ar);
  }
  if (enableKrlSysParam_) SerializeSerialPort(ar, &p.serialPorts[0]);
  ar.Xfer32(&p.behavior);
}

void CSystemCtrlConfig_Melko::SerializeLevels(Archive& ar) {
  SerializeRecordMap(ar, db_.levels, maxLevelCount_, CSystemCtrlConfig_V2::LevelFileForm);
}

void CSystemCtrlConfig_Melko::SerializeComponents(Archive& ar) {
  // The component form calls back into the model for the network block, hence the captured this.
  SerializeRecordMap(ar, db_.components, maxCompCount_, [this](Archive& a, p2_com_component_data& r) {
    CSystemCtrlConfig_V2::ComponentFileForm(*this, a, r);
  });
}

void CSystemCtrlConfig_Melko::SerializeSources(Archive& ar) {
  SerializeSourcesAs(ar, CSystemCtrlConfig_V2::SourceFileForm);
}

void CSystemCtrlConfig_Melko::SerializeDestinations(Archive& ar) {
  SerializeDestinationsAs(ar, CSystemCtrlConfig_V2::DestinationFileForm);
}

// 391 bytes: the network block, and every list id but the feature-key list's.
void CSystemCtrlConfig_Melko::SerializePanels(Archive& ar) {
  SerializePanelsByAddress(ar, [this](Archive& a, p2_com_panel_data& r) {
    a.Xfer16(&r.id);
    XferText(a, r.name, sizeof r.name);
    a.Xfer32(&r.panelType);
    SerializeNetInfo(a, &r.net);
    // The file holds the address in the network block alone, so loading refreshes the plain copy.
    if (a.IsLoading()) std::memcpy(r.address, r.net.address, sizeof r.address);
    a.Xfer16(&r.requesterCode);
    a.Xfer16(&r.lockPriority);
    a.Xfer16(&r.statusLevel);
    a.Xfer16(&r.levelListId);
    a.Xfer16(&r.dataKeyListId);
    a.Xfer16(&r.salvoKeyListId);
    a.Xfer16(&r.salvoIncListId);
    a.Xfer16(&r.srcIncListId);
    a.Xfer16(&r.destIncListId);
    a.Xfer16(&r.defaultDest);
    a.Xfer16(&r.level1);
    a.Xfer16(&r.level2);
    a.Xfer16(&r.dest1);
    a.Xfer16(&r.dest2);
    a.Xfer32Array(reinterpret_cast<uint8_t*>(&r) + offsetof(p2_com_panel_data, statusMethod), P2_PANEL_DWORD_COUNT);
    XferText(a, r.customMsg1, sizeof r.customMsg1);
    XferText(a, r.customMsg2, sizeof r.customMsg2);
    XferText(a, r.description, sizeof r.description);
  });
}
