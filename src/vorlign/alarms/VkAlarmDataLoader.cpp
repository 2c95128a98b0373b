#include "vorlign/alarms/VkAlarmDataLoader.h"

#include <memory>
#include <string>

#include "platform/Text.h"
#include "vorlign/alarms/AlarmFileHelpers.h"
#include "vorlign/alarms/VkAlarmDataManager.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkException.h"

namespace VkAlarm {

CVkAlarmDataLoader::~CVkAlarmDataLoader() = default;

bool CVkAlarmDataLoader::LoadAlarm(const std::filesystem::path& path, CVkAlarmDataManager& manager) {
  VK_TRY
    if (!Init() || !Load(path)) {
      CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "CVkAlarmDataLoader::LoadAlarm: Failed to load xml file: [%s]",
                                        path.c_str());
      return false;
    }
    for (const pugi::xpath_node& node : SelectNodes("Alarm/Frame")) {
      const std::string id = GetAttribute(node.node(), "ID");
      if (id.empty()) continue;
      auto frame = std::make_unique<CVkFrameAlarm>(id);
      LoadFrame(node.node(), *frame);
      manager.AppendFrameAlarm(std::move(frame));
    }
    Document().reset();
    return true;
  VK_CATCH_RETURN("CVkAlarmDataLoader::LoadAlarm()", false)
}

void CVkAlarmDataLoader::LoadFrame(const pugi::xml_node& frameNode, CVkFrameAlarm& frame) {
  VK_TRY
    for (const pugi::xpath_node& node : SelectNodes(frameNode, "Board")) {
      const std::string id = GetAttribute(node.node(), "ID");
      if (id.empty()) continue;
      auto board = std::make_unique<CVkBoardAlarm>(id);
      LoadBoard(node.node(), *board);
      frame.AppendBoardAlarm(std::move(board));
    }
  VK_CATCH_VOID("CVkAlarmDataLoader::LoadFrame()")
}

void CVkAlarmDataLoader::LoadBoard(const pugi::xml_node& boardNode, CVkBoardAlarm& board) {
  VK_TRY
    for (const pugi::xpath_node& node : SelectNodes(boardNode, "AlarmDefine")) {
      const pugi::xml_node define = node.node();
      const std::string wenName = GetAttribute(define, "WenName");
      if (wenName.empty()) continue;
      auto data = std::make_unique<CVkAlarmData>(wenName);
      data->SetType(platform::ReadInt(GetAttribute(define, "Type")));
      data->SetOperator(GetAttribute(define, "Operator"));
      data->SetValue(GetAttribute(define, "Value"));
      data->SetMessage(GetAttribute(define, "Message"));
      board.AppendAlarmData(std::move(data));
    }
  VK_CATCH_VOID("CVkAlarmDataLoader::LoadBoard()")
}

bool CVkAlarmDataLoader::WriteAlarm(const std::filesystem::path& path, CVkAlarmDataManager& manager) {
  VK_TRY
    if (!Init()) return false;
    pugi::xml_node root = StartAlarmDocument(*this, "Alarm");
    const int32_t count = manager.GetFrameAlarmCount();
    for (int32_t i = 0; i < count; ++i) {
      const CVkFrameAlarm* frame = manager.GetFrameAlarm(i);
      pugi::xml_node element = root.append_child("Frame");
      element.append_attribute("ID") = frame->GetFrameID().c_str();
      WriteFrame(element, *frame);
      AppendAlarmText(root, "\n");
    }
    const bool saved = SaveAlarmDocument(*this, path);
    Document().reset();
    return saved;
  VK_CATCH_RETURN("CVkAlarmDataLoader::WriteAlarm()", false)
}

void CVkAlarmDataLoader::WriteFrame(pugi::xml_node frameElement, const CVkFrameAlarm& frame) {
  VK_TRY
    AppendAlarmText(frameElement, "\n");
    for (int32_t i = 0; i < frame.GetBoardAlarmCount(); ++i) {
      const CVkBoardAlarm* board = frame.GetBoardAlarm(i);
      pugi::xml_node element = frameElement.append_child("Board");
      element.append_attribute("ID") = board->GetBoardID().c_str();
      WriteBoard(element, *board);
      AppendAlarmText(frameElement, "\n");
    }
  VK_CATCH_VOID("CVkAlarmDataLoader::WriteFrame()")
}

void CVkAlarmDataLoader::WriteBoard(pugi::xml_node boardElement, const CVkBoardAlarm& board) {
  VK_TRY
    AppendAlarmText(boardElement, "\n");
    for (int32_t i = 0; i < board.GetAlarmDataCount(); ++i) {
      const CVkAlarmData* data = board.GetAlarmData(i);
      AppendAlarmText(boardElement, "\t\t");
      pugi::xml_node element = boardElement.append_child("AlarmDefine");
      element.append_attribute("WenName") = data->GetWenName().c_str();
      element.append_attribute("Type") = std::to_string(data->GetType()).c_str();
      element.append_attribute("Operator") = data->GetOperator().c_str();
      element.append_attribute("Value") = data->GetValue().c_str();
      element.append_attribute("Message") = data->GetMessage().c_str();
      AppendAlarmText(boardElement, "\n");
    }
  VK_CATCH_VOID("CVkAlarmDataLoader::WriteBoard()")
}

}  // namespace VkAlarm
