#include "vorlign/maintenance/SCCfgTextFile.h"

#include <cerrno>
#include <cstring>

bool CSCCfgTextFile::Open(const std::string& path) {
  if (file_) return true;
  error_.clear();
  lines_ = 0;
  file_ = std::fopen(path.c_str(), "rb");
  if (!file_) {
    error_ = std::strerror(errno);
    return false;
  }
  return true;
}

void CSCCfgTextFile::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

bool CSCCfgTextFile::ReadLine(std::string& line) {
  line.clear();
  tooLong_ = false;
  if (!file_) return false;
  size_t length = 0;  // characters before the line end, CR included until an LF follows
  bool any = false;
  for (;;) {
    const int c = std::getc(file_);
    if (c == EOF) {
      if (std::ferror(file_)) {
        error_ = std::strerror(errno ? errno : EIO);
        return false;
      }
      break;
    }
    any = true;
    if (c == '\n') {
      // Text mode: a CR before the LF goes.
      if (length > 0 && line.size() == length && line.back() == '\r') {
        line.pop_back();
        --length;
      }
      line.push_back('\n');
      break;
    }
    ++length;
    // An over-long line is consumed but not kept: it is refused anyway.
    if (length <= kMaxLine + 1) line.push_back(static_cast<char>(c));
  }
  if (!any) return false;
  // A CR cut off from its LF by the limit still counts as the line's.
  tooLong_ = length > kMaxLine;
  ++lines_;
  return true;
}

void CSCCfgTextFile::ReadRecord(std::vector<std::string>& fields) {
  fields.clear();
  if (!ReadLine(line_) || tooLong_) return;
  lexer_.SplitLine(line_, fields);
}
