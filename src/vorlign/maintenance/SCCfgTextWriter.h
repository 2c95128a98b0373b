#pragma once
// Writes a system controller's router database as a configuration text file:
// one parenthesised record a line, CR LF, the model's 8-bit names as bytes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AtomicFile.h"

class CSCCommonCfg;

class CSCCfgTextWriter {
 public:
  // The model is not owned; null writes an empty file.
  explicit CSCCfgTextWriter(CSCCommonCfg* model = nullptr) : model_(model) {}
  virtual ~CSCCfgTextWriter() = default;
  CSCCfgTextWriter(const CSCCfgTextWriter&) = delete;
  CSCCfgTextWriter& operator=(const CSCCfgTextWriter&) = delete;
  void SetConfiguration(CSCCommonCfg* model) { model_ = model; }

  // Writes every section to the path, replacing the file only once it is
  // complete. False, with GetError(), when the file cannot be written or a
  // name holds a character the format cannot carry; the old file then stays.
  bool WriteFile(const std::string& path);
  const std::string& GetError() const { return error_; }
  // After a written file, what it could not carry as it stood (components
  // written with the keyword of another type); empty when nothing.
  const std::string& GetNotice() const { return notice_; }

  virtual void WriteSysRecords();
  void WriteLevRecords();
  virtual void WriteCmpRecords();
  void WriteCatRecords();
  void WriteSrcRecords();
  void WriteDstRecords();
  void WriteRtyRecords();
  void WriteTieRecords();
  void WriteStlRecords();
  void WriteSrnRecords();
  void WriteSrdRecords();

 protected:
  // Every section, in file order.
  virtual void WriteSections();
  // The SYS lines, the KRL delay's last when asked for.
  void WriteSysLines(bool krlDelay);
  // The CMP lines with the type keyword the function gives.
  void WriteCmpLines(const char* (*typeKeyword)(int32_t type));

 private:
  // A name field checked for the characters that end a field or a line.
  std::string_view Name(const char* kind, unsigned id, const char* field, size_t width);
  std::string_view LevelNick(uint16_t levelId);
  std::string DefaultTypedNotice() const;
  void Line(std::string_view text);
  void Flush();

  CSCCommonCfg* model_ = nullptr;
  platform::AtomicFile* file_ = nullptr;
  std::string buffer_;
  std::string error_;
  std::string notice_;
  // The nicknames of the components written with the default keyword.
  std::vector<std::string> defaultTyped_;
  std::string defaultKeyword_;
  uint8_t success_ = 0;
};

// The reduced writer of the small-scale controller family: SYS without the
// KRL delay, LEV, CMP with that family's type keywords, CAT, SRC, DST, SRN and
// SRD; no reentries or tielines.
class CSmallScaleCfgTextWriter : public CSCCfgTextWriter {
 public:
  using CSCCfgTextWriter::CSCCfgTextWriter;

  void WriteSysRecords() override;
  void WriteCmpRecords() override;

 protected:
  void WriteSections() override;
};
