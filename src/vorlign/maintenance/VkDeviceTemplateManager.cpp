/*
 * Keeps the loaded device templates in one map under one lock and answers questions about their
 * addresses, names and IDs. GetTemplate fills the map on first use, AddTemplate puts in a template
 * made elsewhere, and SaveTemplate and DeleteTemplate act only on what is stored. The store's lock
 * is taken before a template's own lock, so code holding a template's lock must not call in here.
 * Stored pointers are never null, because both ways in rule that out, and the searches rely on it.
 */
#include "vorlign/maintenance/VkDeviceTemplateManager.h"

#include <system_error>
#include <utility>

#include "vorlign/core/VkException.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/maintenance/VkDeviceTemplateLoader.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "vorlign/uiinterfaces/MainFrameOperations.h"

namespace VkTemplate {

CVkDeviceTemplateManager* CVkDeviceTemplateManager::GetInstance() {
  static CVkDeviceTemplateManager instance;
  return &instance;
}

// The map compares keys as plain text, so two spellings of one path would be two templates;
// building each key here avoids that.
std::string CVkDeviceTemplateManager::TemplateFilePath(const std::filesystem::path& folder,
                                                       const std::string& fileName) {
  return (folder / fileName).string();
}

CVkDeviceTemplateManager::~CVkDeviceTemplateManager() {
  // A manager going away must not be asked about addresses any more.
  if (GetDeviceTemplateAddresses() == this) RegisterDeviceTemplateAddresses(nullptr);
}

// The lock is held across the load, so two threads asking for one path get the same object rather
// than a copy each. A failed load is not remembered, and the next call tries the file again.
CVkDeviceTemplateManager::TemplatePtr CVkDeviceTemplateManager::GetTemplate(const std::string& path) {
  VK_TRY
    std::lock_guard<std::mutex> g(lock_);
    auto it = templates_.find(path);
    if (it != templates_.end()) return it->second;
    auto loaded = std::make_shared<CVkDeviceTemplate>();
    CVkDeviceTemplateLoader loader;
    if (!loader.LoadTemplate(path, *loaded)) return nullptr;
    templates_.emplace(path, loaded);
    return loaded;
  VK_CATCH_RETURN("CVkDeviceTemplateManager::GetTemplate()", nullptr)
}

// emplace leaves an existing entry untouched, so a template already in use is not replaced.
int CVkDeviceTemplateManager::AddTemplate(const std::string& path, TemplatePtr deviceTemplate) {
  VK_TRY
    if (!deviceTemplate) return 0;
    std::lock_guard<std::mutex> g(lock_);
    return templates_.emplace(path, std::move(deviceTemplate)).second ? 1 : 0;
  VK_CATCH_RETURN("CVkDeviceTemplateManager::AddTemplate()", 0)
}

int CVkDeviceTemplateManager::SaveTemplate(const std::string& path) {
  VK_TRY
    std::lock_guard<std::mutex> g(lock_);
    auto it = templates_.find(path);
    if (it == templates_.end()) return 0;
    CVkDeviceTemplateLoader loader;
    return loader.SaveTemplate(path, *it->second) ? 1 : 0;
  VK_CATCH_RETURN("CVkDeviceTemplateManager::SaveTemplate()", 0)
}

int CVkDeviceTemplateManager::DeleteTemplate(const std::string& path) {
  VK_TRY
    TemplatePtr removed;
    {
      std::lock_guard<std::mutex> g(lock_);
      auto it = templates_.find(path);
      if (it == templates_.end()) return 0;
      if (!MainFrameOperations().HasDeviceViewPane()) return 1;
      // Moved out before the erase, so the template outlives its map entry and its ID can still be
      // read below.
      removed = std::move(it->second);
      templates_.erase(it);
    }
    // The tree and the registry are reached after the store's lock is let
    // go, so it is never held across theirs.
    RemoveTemplateDevices(removed->GetID());
    return 1;
  VK_CATCH_RETURN("CVkDeviceTemplateManager::DeleteTemplate()", 0)
}

// Matches devices whose GUID equals the template's ID. Child items leave the tree before their
// parent's, and the device is set inactive last, once tree and registry have let it go.
void CVkDeviceTemplateManager::RemoveTemplateDevices(const std::string& id) {
  CVkDBHarnwell* registry = CVkDBHarnwell::GetInstance();
  const bool twoLevels = CVkWorkSpace::GetInstance()->GetTreeLevel() == 1;
  for (const CVkDevicePtr& device : registry->GetDeviceList()) {
    if (!device || device->GetGUID() != id) continue;
    if (twoLevels) {
      CVkDeviceList children;
      device->GetChildren(children);
      for (const CVkDevicePtr& child : children) MainFrameOperations().RemoveBoardDeviceItem(child);
    }
    MainFrameOperations().RemoveDeviceItem(device);
    registry->DeleteDevice(device);
    device->SetActive(false);
  }
}

void CVkDeviceTemplateManager::ClearMap() {
  VK_TRY
    std::lock_guard<std::mutex> g(lock_);
    templates_.clear();
  VK_CATCH_VOID("CVkDeviceTemplateManager::ClearMap()")
}

// Looks only at templates in the store, not at files not yet loaded. Skipping the template's own
// ID lets it be saved again with its address unchanged. An exception gives 0, the same answer as
// an address in use.
int CVkDeviceTemplateManager::IsIPConflict(const std::string& ip, const std::string& id) {
  VK_TRY
    std::lock_guard<std::mutex> g(lock_);
    for (const auto& [path, t] : templates_)
      if (t->GetID() != id && t->GetIP() == ip) return 0;
    return 1;
  VK_CATCH_RETURN("CVkDeviceTemplateManager::IsIPConflict()", 0)
}

// The same name under a different type is no conflict, so all three tests must hold for a 0.
int CVkDeviceTemplateManager::IsDeviceNameConflict(const std::string& name, const std::string& id,
                                                   const std::string& type) {
  VK_TRY
    std::lock_guard<std::mutex> g(lock_);
    for (const auto& [path, t] : templates_)
      if (t->GetID() != id && t->GetType() == type && t->GetName() == name) return 0;
    return 1;
  VK_CATCH_RETURN("CVkDeviceTemplateManager::IsDeviceNameConflict()", 0)
}

int CVkDeviceTemplateManager::IPIsExist(const std::string& ip) {
  VK_TRY
    std::lock_guard<std::mutex> g(lock_);
    for (const auto& [path, t] : templates_)
      if (t->GetIP() == ip) return 1;
    return 0;
  VK_CATCH_RETURN("CVkDeviceTemplateManager::IPIsExist()", 0)
}

// Asks the disk, not the store, so a template added but not yet saved does not count. The error
// code overload keeps exists from throwing; a check that fails reads as no file and gives 1.
int CVkDeviceTemplateManager::IDIsExist(const std::string& id) {
  VK_TRY
    std::error_code ec;
    const std::filesystem::path file = TemplateFilePath(CVkWorkSpace::GetInstance()->GetTemplatePath(), id + ".tml");
    return std::filesystem::exists(file, ec) ? 0 : 1;
  VK_CATCH_RETURN("CVkDeviceTemplateManager::IDIsExist()", 0)
}

}  // namespace VkTemplate
