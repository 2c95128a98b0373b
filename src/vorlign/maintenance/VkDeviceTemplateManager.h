#pragma once
// The process's store of loaded device templates, keyed by the path text of
// their files. The user-interface thread (template dialogs, the simulated
// discovery) and background threads (the registry's ping thread and the
// connection tests of demonstration mode, through IPIsExist) share it; one
// lock guards the map. Templates are shared: one deleted from the store stays
// valid for whoever still holds it.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "vorlign/core/VkTool.h"
#include "vorlign/maintenance/VkDeviceTemplate.h"

namespace VkTemplate {

class CVkDeviceTemplateManager : public IDeviceTemplateAddresses {
 public:
  using TemplatePtr = std::shared_ptr<CVkDeviceTemplate>;

  static CVkDeviceTemplateManager* GetInstance();
  // The key of a template file: the file in the folder, as one text, the way
  // the discovery and the dialogs both build it.
  static std::string TemplateFilePath(const std::filesystem::path& folder, const std::string& fileName);

  CVkDeviceTemplateManager() = default;
  ~CVkDeviceTemplateManager() override;
  CVkDeviceTemplateManager(const CVkDeviceTemplateManager&) = delete;
  CVkDeviceTemplateManager& operator=(const CVkDeviceTemplateManager&) = delete;

  // The template stored under the path, else loaded from it and stored; null
  // (nothing stored) when the file does not load.
  TemplatePtr GetTemplate(const std::string& path);
  // 1 stored; 0 when the path is already in the store (or no template given).
  int AddTemplate(const std::string& path, TemplatePtr deviceTemplate);
  // 1 when the template stored under the path was written to it; 0 when there
  // is none or the file could not be written (the old file then stays).
  int SaveTemplate(const std::string& path);
  // 0 when the path is not in the store. Otherwise 1: without the device view
  // pane nothing changes; with it, the devices made from the template leave
  // the tree and the registry and the template leaves the store. The file is
  // the caller's to delete.
  int DeleteTemplate(const std::string& path);
  void ClearMap();

  // 1 when no template with another ID has the IP (the address is free).
  int IsIPConflict(const std::string& ip, const std::string& id);
  // 1 when no template with another ID and the same type has the name.
  int IsDeviceNameConflict(const std::string& name, const std::string& id, const std::string& type);
  // 1 when a template has the IP.
  int IPIsExist(const std::string& ip) override;
  // 1 when the template folder holds no file of the ID, 0 when it does.
  int IDIsExist(const std::string& id);

 private:
  // Removes the devices made from the template from the tree and the registry.
  static void RemoveTemplateDevices(const std::string& id);

  std::mutex lock_;
  std::map<std::string, TemplatePtr> templates_;
};

}  // namespace VkTemplate
