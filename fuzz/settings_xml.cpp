// The settings XML reader, from a file and from memory, in every form; what
// it read is written again and must read back the same.
// Reaches: CVkSettingLoader::LoadSetting CVkSettingLoader::ReadXml CVkSettingLoader::ReadSettingNode
// Reaches: CVkSettingLoader::LoadBoard CVkSettingLoader::ReadBoard CVkSettingLoader::LoadFrame
// Reaches: CVkSettingLoader::LoadDorrin CVkSettingLoader::ReadFramesAndBoxes CVkSettingLoader::LoadVectors
// Reaches: CVkSettingLoader::LoadSettingFromMemory CVkSettingLoader::WriteSettingToMemory
// Reaches: CVkSettingLoader::BuildFramesAndBoxes CVkSettingLoader::WriteFrame CVkSettingLoader::WriteBoard
// Reaches: CVkSettingLoader::WriteDorrin
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "vorlign/maintenance/VkSettingLoader.h"

using namespace VkSetting;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vkfuzz::Init();
  const auto path = vkfuzz::WriteScratch("Setting.xml", data, size).string();
  CVkBoardSetting card("", 1);
  CVkSettingLoader().LoadSetting(path, card);
  BoardSettingList boards;
  CVkSettingLoader().LoadSetting(path, boards);
  std::unique_ptr<CVkFrameSetting> frame;
  CVkSettingLoader().LoadSetting(path, frame);

  CVkFrameSettingVector frames;
  CVkBfsSettingVector boxes;
  int type = -1;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (!CVkSettingLoader().LoadSettingFromMemory(bytes, "fuzz", frames, boxes, type)) return 0;
  std::string written;
  if (!CVkSettingLoader().WriteSettingToMemory(written, frames, boxes, "SaveSystem")) __builtin_trap();
  CVkFrameSettingVector frames2;
  CVkBfsSettingVector boxes2;
  int type2 = -1;
  if (!CVkSettingLoader().LoadSettingFromMemory(written, "fuzz", frames2, boxes2, type2)) __builtin_trap();
  if (type2 != 0 || frames2.GetFrameSettingCount() != frames.GetFrameSettingCount() ||
      boxes2.GetDorrinSettingCount() != boxes.GetDorrinSettingCount()) {
    __builtin_trap();
  }
  return 0;
}
