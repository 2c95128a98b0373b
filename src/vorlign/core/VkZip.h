#pragma once
// Reads the packed, password-protected archive of device descriptions
// (BDXFiles.z__) and extracts single members on demand into the temporary
// folder; the extracted files are deleted again when the object goes.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace VkZIP {

class CVkZip {
 public:
  // The workspace's BDX archive and the user's temporary folder.
  CVkZip();
  CVkZip(std::filesystem::path archivePath, std::filesystem::path tempFolder);
  virtual ~CVkZip();
  CVkZip(const CVkZip&) = delete;
  CVkZip& operator=(const CVkZip&) = delete;

  // Path of a temporary file holding the member (matched in the archive
  // without regard to case, remembered by the exact name given); empty when
  // the member is not in the archive or cannot be extracted.
  std::filesystem::path GetRealPathName(const std::string& memberName);

  // The archive password: setting Zip/BDXPassword, default "vqlemt".
  static std::string ArchivePassword();

  // Entries of the archive when it was first opened.
  uint64_t GetEntryCount() const { return entryCount_; }

 private:
  std::map<std::string, std::filesystem::path> extracted_;
  std::filesystem::path tempFolder_;
  std::filesystem::path archivePath_;
  uint64_t entryCount_ = 0;
};

}  // namespace VkZIP
