/*
 * Reads and writes comma-separated lines over one of two streams: in_ for a file or a text, out_
 * for a new file that takes the old one's place on commit. Opening drops whatever was open before,
 * so at most one of them is set. SplitLine and JoinLine hold the quoting rules and need no open
 * file.
 */
#include "vorlign/UserAccounts/CSVFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

CCSVFile::CCSVFile(const std::filesystem::path& path, bool forWriting) { Open(path, forWriting); }

CCSVFile::~CCSVFile() = default;  // an uncommitted new file is dropped

// With errno still 0 the text of EIO is used, so that a failure does not read as success.
void CCSVFile::Fail(int error) { error_ = std::strerror(error != 0 ? error : EIO); }

bool CCSVFile::Open(const std::filesystem::path& path, bool forWriting) {
  in_.reset();
  out_.reset();
  error_.clear();
  if (forWriting) {
    auto out = std::make_unique<platform::AtomicFile>();
    // Cleared first so that Fail does not report an older error.
    errno = 0;
    if (!out->Open(path)) {
      Fail(errno);
      return false;
    }
    // Set after the open succeeded; a failed Open leaves IsOpen false.
    out_ = std::move(out);
    return true;
  }
  auto in = std::make_unique<std::ifstream>(path, std::ios::binary);
  if (!*in) {
    Fail(errno);
    return false;
  }
  in_ = std::move(in);
  return true;
}

void CCSVFile::OpenText(std::string text) {
  out_.reset();
  error_.clear();
  in_ = std::make_unique<std::istringstream>(std::move(text));
}

bool CCSVFile::IsOpen() const { return in_ != nullptr || out_ != nullptr; }

bool CCSVFile::Close() {
  in_.reset();
  if (!out_) return true;
  errno = 0;
  const bool ok = out_->Commit();
  if (!ok) Fail(errno);
  // Released even when the commit failed, so a second Close finds no writer and returns true.
  out_.reset();
  return ok;
}

bool CCSVFile::ReadData(std::vector<std::string>& fields) {
  if (!in_) return false;
  std::string line;
  if (!std::getline(*in_, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  fields = SplitLine(line);
  return true;
}

bool CCSVFile::WriteData(const std::vector<std::string>& fields) {
  if (!out_) return false;
  errno = 0;
  if (!out_->Write(JoinLine(fields) + "\n")) {
    Fail(errno);
    return false;
  }
  return true;
}

// An empty line gives no fields, and a comma at the end adds no empty one. The text a,"b,c" gives
// a and b,c.
std::vector<std::string> CCSVFile::SplitLine(std::string_view line) {
  std::vector<std::string> fields;
  size_t pos = 0;
  while (pos < line.size()) {
    std::string field;
    if (line[pos] == '"') {
      // Runs to the next single quote; a doubled one stands for one.
      size_t i = pos + 1;
      bool closed = false;
      while (i < line.size()) {
        // Two quotes in a row give one: "a""b" reads as a"b. Without a closing quote the field
        // runs to the end of the line.
        if (line[i] == '"') {
          if (i + 1 < line.size() && line[i + 1] == '"') {
            field += '"';
            i += 2;
            continue;
          }
          closed = true;
          break;
        }
        field += line[i++];
      }
      // The character after the closing quote is the separator.
      pos = closed ? i + 2 : line.size();
    } else {
      const size_t comma = line.find(',', pos);
      if (comma == std::string_view::npos) {
        field.assign(line.substr(pos));
        pos = line.size();
      } else {
        field.assign(line.substr(pos, comma - pos));
        pos = comma + 1;
      }
    }
    fields.push_back(std::move(field));
  }
  return fields;
}

std::string CCSVFile::JoinLine(const std::vector<std::string>& fields) {
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i != 0) line += ',';
    const std::string& f = fields[i];
    if (f.find_first_of(",\"") == std::string::npos) {
      line += f;
      continue;
    }
    // The reverse of SplitLine: a"b is written as "a""b".
    line += '"';
    for (char c : f) {
      if (c == '"') line += '"';
      line += c;
    }
    line += '"';
  }
  return line;
}
