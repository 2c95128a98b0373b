#pragma once
// A small-scale controller pair's router database for the tests of its
// pages, written record by record: a Tarvo (class 9) or Melko (class 13)
// model with levels VID (1) and AUD (2), component C1 on VID, sources CAM1
// and CAM2, destination MON1, the system parameters "STUDIO" (chop rate
// 12, sync "SYNCA" defined) with every capability flag set, the data-key
// list DKLst1 and the panel DESK (id 7), both of panel type 29.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include <QtGlobal>

#include "corvane/model/SCCommonCfg.h"

namespace smallmodel {

template <size_t N>
void CopyText(char (&field)[N], const std::string& text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), std::min(N, text.size()));
}

inline std::shared_ptr<CSCCommonCfg> MakeSmallModel(SC_CONFIGURE_VERSION version) {
  std::shared_ptr<CSCCommonCfg> cfg(CSCCommonCfg::CreateConfiguration(version, nullptr));
  const char* levels[] = {"VID", "AUD"};
  for (uint16_t id = 1; id <= 2; ++id) {
    p2_com_level_data level{};
    level.id = id;
    level.levelNumber = id;
    CopyText(level.nickName, levels[id - 1]);
    CopyText(level.name, std::string(levels[id - 1]) + " level");
    level.numInputs = level.numOutputs = 32;
    if (cfg->Config_Set_LevelData(&level) != 0) qFatal("level fixture refused");
  }
  p2_com_component_data comp{};
  comp.id = 1;
  CopyText(comp.nickName, "C1");
  CopyText(comp.name, "COMPONENT 1");
  comp.levelId = 1;
  comp.compType = 2;
  comp.strobe = 1;
  comp.inputOffset = comp.outputOffset = 1;
  if (cfg->Config_Set_ComponentData(&comp) != 0) qFatal("component fixture refused");
  for (uint16_t id = 1; id <= 2; ++id) {
    p2_com_source_data src{};
    src.id = id;
    src.number = id;
    CopyText(src.engName, "CAM" + std::to_string(id));
    CopyText(src.nickName, "CAM" + std::to_string(id));
    CopyText(src.name, "CAMERA " + std::to_string(id));
    if (cfg->Config_Set_SrcData(&src) == 0) qFatal("source fixture refused");
  }
  p2_com_destination_data des{};
  des.id = 1;
  des.number = 1;
  CopyText(des.engName, "MON1");
  CopyText(des.nickName, "MON1");
  CopyText(des.name, "MONITOR 1");
  if (cfg->Config_Set_DestData(&des) == 0) qFatal("destination fixture refused");
  p2_com_system_parms_data sys = *cfg->GetSystemParamData();
  CopyText(sys.name, "STUDIO");
  sys.chopRate = 12;
  sys.syncRef1Valid = 1;
  CopyText(sys.syncRef1Name, "SYNCA");
  if (cfg->Config_Set_SysParamData(&sys) != 1) qFatal("system parameter fixture refused");
  p2_com_data_key_list_data keys{};
  keys.id = 1;
  CopyText(keys.name, "DKLst1");
  keys.panelType = 29;
  if (cfg->Config_Set_DataKeyListData(&keys) != 1) qFatal("data-key list fixture refused");
  p2_com_panel_data panel{};
  panel.id = 7;
  CopyText(panel.name, "DESK");
  panel.panelType = 29;
  panel.requesterCode = 1;
  panel.dataKeyListId = 1;
  if (cfg->Config_Set_PanelData(&panel) != 1) qFatal("panel fixture refused");
  cfg->EnableKrlSysParam(1);
  cfg->EnableSyncSysParam(1);
  cfg->EnableNetSysParam(1);
  return cfg;
}

}  // namespace smallmodel
