#include "vorlign/shell/ShellDeviceServices.h"

#include "vorlign/alarms/VkBDXAlarmManager.h"
#include "vorlign/bdx/VkBDXPane.h"
#include "vorlign/bdx/VkBDXPaneAccess.h"
#include "vorlign/bdx/VkBDXPaneManager.h"
#include "vorlign/registry/VkDBHarnwell.h"

using VkBDXData::CVkBDXPaneAccess;

std::shared_ptr<VkBDXData::CVkBDXPane> CShellDeviceServices::CreateBDXPane(const std::string& bdxType) {
  return std::make_shared<VkBDXData::CVkBDXPane>(bdxType);
}

bool CShellDeviceServices::LoadBDXControl(const std::filesystem::path& file, VkBDXData::CVkBDXPane& pane) {
  return VkBDXData::CVkBDXPaneManager::GetInstance()->LoadBDXControl(file, &pane);
}

bool CShellDeviceServices::FindContent(VkBDXData::CVkBDXPane& pane, const std::string& wenName,
                                       BDXContentInfo& content) {
  return CVkBDXPaneAccess::FindContent(pane, wenName, content);
}

std::vector<BDXContentInfo> CShellDeviceServices::GetContents(VkBDXData::CVkBDXPane& pane) {
  return CVkBDXPaneAccess::GetContents(pane);
}

std::string CShellDeviceServices::GetPaneWenName(VkBDXData::CVkBDXPane& pane) {
  return CVkBDXPaneAccess::GetWenName(pane);
}

void CShellDeviceServices::SetContentValue(VkBDXData::CVkBDXPane& pane, int32_t index, const std::string& value) {
  CVkBDXPaneAccess::SetContentValue(pane, index, value);
}

void CShellDeviceServices::SetContentDefault(VkBDXData::CVkBDXPane& pane, int32_t index, const std::string& value) {
  CVkBDXPaneAccess::SetContentDefault(pane, index, value);
}

void CShellDeviceServices::SetParaDefault(VkBDXData::CVkBDXPane& pane, const std::string& wenName,
                                          const std::string& value) {
  CVkBDXPaneAccess::SetParaDefault(pane, wenName, value);
}

VkAlarm::CVkBoardBDXAlarm* CShellDeviceServices::LoadBDXAlarm(const std::string& bdxPath,
                                                             const std::string& bdxType) {
  VkAlarm::CVkBoardBDXAlarm* record = nullptr;
  if (!VkAlarm::CVkBDXAlarmManager::GetInstance()->LoadBDXAlarm(bdxPath, bdxType, record)) return nullptr;
  return record;
}

platform::HWND CShellDeviceServices::GetDeviceViewPaneWindow() { return deviceViewPane_ ? deviceViewPane_() : 0; }

void CShellDeviceServices::StopPingThread() { CVkDBHarnwell::GetInstance()->StopPingThread(); }

void CShellDeviceServices::StartPingThread() { CVkDBHarnwell::GetInstance()->StartPingThread(); }
