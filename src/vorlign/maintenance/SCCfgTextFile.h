#pragma once
// Reads a configuration text file a line at a time, as a text-mode stream
// does (CR LF becomes LF), and splits each line into its fields.
#include <cstdio>
#include <string>
#include <vector>

#include "vorlign/maintenance/SCCfgTextLexer.h"

class CSCCfgTextFile {
 public:
  static constexpr size_t kMaxLine = 8191;

  CSCCfgTextFile() = default;
  ~CSCCfgTextFile() { Close(); }
  CSCCfgTextFile(const CSCCfgTextFile&) = delete;
  CSCCfgTextFile& operator=(const CSCCfgTextFile&) = delete;

  // Opens the file for reading unless it is open; false with the system's
  // reason in Error() when it cannot be.
  bool Open(const std::string& path);
  void Close();
  bool IsOpen() const { return file_ != nullptr; }

  // Reads the next line (with its LF, when it has one). False at the end of
  // the file or on a read fault (Error() then holds the reason). A line
  // longer than kMaxLine characters is read whole and flagged by TooLong().
  bool ReadLine(std::string& line);
  bool TooLong() const { return tooLong_; }

  // Empties the fields, reads the next line and splits it; at the end of the
  // file (or on an over-long line) the fields stay empty.
  void ReadRecord(std::vector<std::string>& fields);

  int LineCount() const { return lines_; }
  // The line ReadRecord read last.
  const std::string& LastLine() const { return line_; }
  const std::string& Error() const { return error_; }

 private:
  std::FILE* file_ = nullptr;
  int lines_ = 0;
  bool tooLong_ = false;
  std::string line_;
  std::string error_;
  CSCCfgTextLexer lexer_;
};
