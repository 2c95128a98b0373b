#pragma once
// Writes an ordinary ZIP archive from files and folders on disk: the
// diagnostic archive the user can send in.
#include <filesystem>
#include <string>

#include "platform/AtomicFile.h"

namespace VkZIP {

class CVkLocalFileZip {
 public:
  CVkLocalFileZip();
  // Closes an archive still open, so it is complete on disk.
  virtual ~CVkLocalFileZip();
  CVkLocalFileZip(const CVkLocalFileZip&) = delete;
  CVkLocalFileZip& operator=(const CVkLocalFileZip&) = delete;

  // Starts a new archive at the path (no password). The archive is written to
  // a temporary file beside it and put in place by Close.
  bool Create(const std::filesystem::path& file);
  // Adds the file at the top of the archive under its own name.
  bool AddFile(const std::string& filePath);
  // Adds the file as "folderName/fileName".
  bool AddFileToFolder(const std::string& folderName, const std::string& filePath);
  // Adds a folder entry named after the folder's last component and every
  // file directly inside it (not its subfolders) under that name.
  bool AddFolder(const std::string& folderPath);
  // Finishes the archive. False when it could not be written.
  bool Close();

  // The text after the last "/" once trailing ones are removed; empty when
  // the path holds no "/".
  static std::string GetFileName(const std::string& path);

 private:
  bool AddEntry(const std::string& name, const std::filesystem::path& source);
  bool AddFolderEntry(const std::string& name);

  void* handle_ = nullptr;        // the minizip writer
  platform::AtomicFile partial_;  // the file being written
};

}  // namespace VkZIP
