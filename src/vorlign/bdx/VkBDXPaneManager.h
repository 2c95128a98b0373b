#pragma once
// Reads each description once per run and hands every device its own deep
// copy. The cache is keyed by the exact BDX type; a failed read is not
// cached, so the next request reads the file again.
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace VkBDXData {

class CVkBDXPane;

class CVkBDXPaneManager {
 public:
  static CVkBDXPaneManager* GetInstance();
  virtual ~CVkBDXPaneManager();
  CVkBDXPaneManager(const CVkBDXPaneManager&) = delete;
  CVkBDXPaneManager& operator=(const CVkBDXPaneManager&) = delete;

  // Fills the caller's empty pane with a copy of the description of its BDX
  // type, read from `path` (its name matched ignoring case) when the cache
  // has none. On failure the pane is left unchanged.
  bool LoadBDXControl(const std::filesystem::path& path, CVkBDXPane* pane);
  void ClearMap();

 private:
  CVkBDXPaneManager();

  // Held during the whole read: two requests for one type read it once.
  std::mutex m_Lock;
  std::map<std::string, std::unique_ptr<CVkBDXPane>> m_Cache;
};

}  // namespace VkBDXData
