#pragma once
// A text file of comma-separated lines (UTF-8, "\n" line ends; a CR before
// the line end is dropped when reading). Fields holding a comma or a double
// quote are written quoted, with the quote doubled. A file opened for writing
// is written whole: it replaces the old one only when Close succeeds.
#include <filesystem>
#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AtomicFile.h"

class CCSVFile {
 public:
  CCSVFile() = default;
  // Opens at once; IsOpen and GetError tell how it went.
  CCSVFile(const std::filesystem::path& path, bool forWriting);
  virtual ~CCSVFile();
  CCSVFile(const CCSVFile&) = delete;
  CCSVFile& operator=(const CCSVFile&) = delete;

  bool Open(const std::filesystem::path& path, bool forWriting);
  // Reads from the text instead of a file.
  void OpenText(std::string text);
  bool IsOpen() const;
  // Writing: the new file replaces the old one; false (old file kept) when
  // anything failed. Reading: true.
  bool Close();
  // The system's reason of the last failure.
  const std::string& GetError() const { return error_; }

  // The next line's fields; false at the end of the file.
  bool ReadData(std::vector<std::string>& fields);
  bool WriteData(const std::vector<std::string>& fields);

  static std::vector<std::string> SplitLine(std::string_view line);
  static std::string JoinLine(const std::vector<std::string>& fields);

 private:
  void Fail(int error);

  std::unique_ptr<std::istream> in_;
  std::unique_ptr<platform::AtomicFile> out_;
  std::string error_;
};
