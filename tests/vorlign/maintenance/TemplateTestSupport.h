#pragma once
// Device templates in tests: a temporary folder of template files, the
// shipped example templates, and templates built field by field.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/maintenance/VkDeviceTemplate.h"
#include "vorlign/maintenance/VkDeviceTemplateManager.h"

namespace vktest {

// The example templates the program ships.
inline std::filesystem::path ShippedTemplates() {
  return std::filesystem::path(VK_TEST_DATA_DIR) / ".." / ".." / "data" / "Template";
}

inline constexpr char kFrameID[] = "5C1E2B7A-3D4F-4A81-9B0C-1F2E3D4C5B6A";
inline constexpr char kDorrinID[] = "8A7B6C5D-4E3F-4210-8F9E-A1B2C3D4E5F6";
inline constexpr char kPalveyID[] = "2F3E4D5C-6B7A-4981-A0B1-C2D3E4F5A6B7";
inline constexpr char kPanelID[] = "9D8C7B6A-5F4E-4D3C-B2A1-0F1E2D3C4B5A";

struct SlotFields {
  int32_t number;
  std::string mode, version;
};

inline std::shared_ptr<VkTemplate::CVkDeviceTemplate> MakeTemplate(const std::string& id, const std::string& type,
                                                                   const std::string& ip, const std::string& name,
                                                                   const std::string& boardType = {},
                                                                   const std::vector<SlotFields>& slots = {}) {
  auto t = std::make_shared<VkTemplate::CVkDeviceTemplate>();
  t->SetID(id);
  t->SetType(type);
  t->SetIP(ip);
  t->SetName(name);
  t->SetBoardType(boardType);
  t->SetTotalSlots(static_cast<int32_t>(slots.size()));
  for (const SlotFields& s : slots)
    t->AddSlot(std::make_shared<VkTemplate::CVkTemplateSlot>(s.number, s.mode, s.version));
  return t;
}

// The workspace's template folder, emptied, and the template manager emptied,
// for one test; both emptied again after it.
class TemplateFolderScope {
 public:
  TemplateFolderScope() { Clear(); }
  ~TemplateFolderScope() { Clear(); }
  TemplateFolderScope(const TemplateFolderScope&) = delete;
  TemplateFolderScope& operator=(const TemplateFolderScope&) = delete;

  static std::filesystem::path Folder() { return CVkWorkSpace::GetInstance()->GetTemplatePath(); }
  // The shipped examples, copied into the folder.
  void AddShipped() const {
    for (const auto& entry : std::filesystem::directory_iterator(ShippedTemplates()))
      std::filesystem::copy_file(entry.path(), Folder() / entry.path().filename(),
                                 std::filesystem::copy_options::overwrite_existing);
  }
  void Write(const std::string& name, const std::string& text) const { WriteAll(Folder() / name, text); }

 private:
  static void Clear() {
    std::error_code ec;
    std::filesystem::remove_all(Folder(), ec);
    std::filesystem::create_directories(Folder());
    VkTemplate::CVkDeviceTemplateManager::GetInstance()->ClearMap();
  }
};

}  // namespace vktest
