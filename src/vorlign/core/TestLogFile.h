#pragma once
// A plain time-stamped text log of its own file, for tracing discovery and
// connection by hand; nothing in the program opens one.
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>

class CTestLogFile {
 public:
  CTestLogFile() = default;
  virtual ~CTestLogFile();
  CTestLogFile(const CTestLogFile&) = delete;
  CTestLogFile& operator=(const CTestLogFile&) = delete;

  // Opens the file for reading and writing, emptied; false when it cannot be
  // opened. An open file is closed first.
  bool Open(const std::filesystem::path& path);
  // Writes "Mon dd yyyy-hh:mm:ss  ", the text and a line feed, then flushes.
  // False when no file is open.
  bool WriteLine(const std::string& text);

  const std::filesystem::path& GetFileName() const { return fileName_; }

 private:
  std::filesystem::path fileName_;
  std::FILE* file_ = nullptr;
  std::mutex lock_;
};

class CDiscoveryFile : public CTestLogFile {
 public:
  static CDiscoveryFile* GetInstance();
};

class CConnectFile : public CTestLogFile {
 public:
  static CConnectFile* GetInstance();
};
