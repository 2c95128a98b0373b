/*
 * Serves pane descriptions from one process-wide cache guarded by m_Lock. A request either copies
 * the pane cached under its BDX type, without looking at the path, or has a CVkBDXPaneLoader read
 * the file into a new pane, copies that to the caller and then stores it.
 */
#include "vorlign/bdx/VkBDXPaneManager.h"

#include "vorlign/devices/VkCapabilityFile.h"
#include "vorlign/bdx/VkBDXPane.h"
#include "vorlign/bdx/VkBDXPaneLoader.h"
#include "vorlign/core/VkException.h"

namespace VkBDXData {

CVkBDXPaneManager* CVkBDXPaneManager::GetInstance() {
  static CVkBDXPaneManager instance;
  return &instance;
}

CVkBDXPaneManager::CVkBDXPaneManager() = default;

CVkBDXPaneManager::~CVkBDXPaneManager() { ClearMap(); }

bool CVkBDXPaneManager::LoadBDXControl(const std::filesystem::path& path, CVkBDXPane* pane) {
  VK_TRY
    if (pane == nullptr) return false;
    std::lock_guard<std::mutex> lock(m_Lock);
    const auto cached = m_Cache.find(pane->GetBDXType());
    if (cached != m_Cache.end()) {
      *pane = *cached->second;
      return true;
    }
    // Read into a separate pane, so a file that fails halfway cannot leave the caller's pane
    // partly filled.
    auto loaded = std::make_unique<CVkBDXPane>(pane->GetBDXType());
    // Descriptions are named with varying case, as Windows does not mind.
    const std::filesystem::path file =
        path.has_filename() ? FindFileIgnoringCase(path.parent_path(), path.filename().string()) : path;
    if (!CVkBDXPaneLoader().LoadBDF(file, loaded.get())) return false;
    *pane = *loaded;
    m_Cache.emplace(pane->GetBDXType(), std::move(loaded));
    return true;
  VK_CATCH_RETURN("CVkBDXPaneManager::LoadBDXControl()", false)
}

// Takes the same non-recursive mutex as LoadBDXControl(), so a thread already holding it must not
// call this.
void CVkBDXPaneManager::ClearMap() {
  VK_TRY
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Cache.clear();
  VK_CATCH_VOID("CVkBDXPaneManager::ClearMap()")
}

}  // namespace VkBDXData
