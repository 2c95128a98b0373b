// Device description files: the whole reader, then a deep copy of the pane
// and a pass over its values, as a device would use it.
// Reaches: CVkBDXPaneLoader::LoadBDF CVkBDXPaneLoader::LoadMenuChildNode CVkBDXPaneLoader::LoadMenuAttribute
// Reaches: CVkBDXPaneLoader::LoadMenuAssociatedAlarm CVkBDXPaneLoader::LoadMenuConditionChildNode
// Reaches: CVkBDXPaneLoader::LoadZone CVkBDXPaneLoader::CreateZone CVkBDXPaneLoader::LoadCondition
// Reaches: CVkBDXPaneLoader::LoadTab CVkBDXPaneLoader::LoadTablePage CVkBDXPaneLoader::LoadControl
// Reaches: CVkBDXPane::SetParaValue CVkBDXPane::FindMenuByAlarm
#include <cstdint>

#include "FuzzSupport.h"
#include "vorlign/bdx/VkBDXMenu.h"
#include "vorlign/bdx/VkBDXPane.h"
#include "vorlign/bdx/VkBDXPaneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vkfuzz::Init();
  const auto path = vkfuzz::WriteScratch("Card.xml", data, size);
  VkBDXData::CVkBDXPane pane("Card");
  if (!VkBDXData::CVkBDXPaneLoader().LoadBDF(path, &pane)) return 0;
  VkBDXData::CVkBDXPane copy(pane);
  VkBDXData::CVkBDXContent* content = nullptr;
  for (int i = 0; copy.GetContent(i, content); ++i) copy.SetParaValue(content->GetWenName(), "1");
  VkBDXData::CVkBDXMenu* menu = nullptr;
  for (int i = 0; copy.GetMenu(i, menu); ++i) (void)menu->GetText();
  (void)copy.FindMenuByAlarm("1");
  return 0;
}
