/*
 * Writes a ZIP archive through minizip into a temporary file that replaces the target only when
 * Close succeeds. Create opens the writer, the Add methods work out entry names and stream the
 * files in, and Close finishes the archive and commits or discards it. A non-null handle_ means an
 * archive is open; without one, adding and closing return false. A failed entry does not abort the
 * archive, so each Add result has to be checked.
 */
#include "vorlign/core/VkLocalFileZip.h"

#include <sys/stat.h>
#include <zip.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

#include "platform/Clock.h"

namespace VkZIP {

namespace fs = std::filesystem;

namespace {

constexpr uLong kDosDirectoryAttribute = 0x10;
// Bit 11 of the ZIP general purpose flags, which declares the entry name to be UTF-8.
constexpr uLong kUtf8NamesFlag = 0x800;

std::string StripTrailingSlashes(std::string path) {
  while (!path.empty() && path.back() == '/') path.pop_back();
  return path;
}

// Date and time of the entry: the file's modification time, else now.
zip_fileinfo EntryInfo(const fs::path* source, uLong externalAttributes) {
  // Zero-filling also leaves dosDate at 0, which makes minizip take the time from tmz_date.
  zip_fileinfo info{};
  std::time_t when = platform::clock::NowTimeT();
  struct stat st {};
  if (source != nullptr && ::stat(source->c_str(), &st) == 0) when = st.st_mtime;
  std::tm t{};
  localtime_r(&when, &t);
  info.tmz_date.tm_sec = static_cast<uInt>(t.tm_sec);
  info.tmz_date.tm_min = static_cast<uInt>(t.tm_min);
  info.tmz_date.tm_hour = static_cast<uInt>(t.tm_hour);
  info.tmz_date.tm_mday = static_cast<uInt>(t.tm_mday);
  info.tmz_date.tm_mon = static_cast<uInt>(t.tm_mon);
  // tm counts years from 1900, so 124 becomes 2024. The month stays 0 to 11, as minizip expects.
  info.tmz_date.tm_year = static_cast<uInt>(t.tm_year + 1900);
  info.external_fa = externalAttributes;
  return info;
}

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};

// Pure ASCII names read the same in any reader's code page, so only names with a byte of 0x80 or
// above need the flag.
uLong NameFlags(const std::string& name) {
  for (unsigned char c : name) {
    if (c >= 0x80) return kUtf8NamesFlag;
  }
  return 0;
}

}  // namespace

CVkLocalFileZip::CVkLocalFileZip() = default;

CVkLocalFileZip::~CVkLocalFileZip() {
  // The result is lost here; a caller that must know whether the archive was stored calls Close
  // itself.
  if (handle_ != nullptr) Close();
}

bool CVkLocalFileZip::Create(const fs::path& file) {
  if (handle_ != nullptr) Close();
  if (!partial_.Open(file)) return false;
  handle_ = zipOpen64(partial_.TempPath().c_str(), APPEND_STATUS_CREATE);
  if (handle_ == nullptr) {
    partial_.Discard();
    return false;
  }
  return true;
}

bool CVkLocalFileZip::AddEntry(const std::string& name, const fs::path& source) {
  if (handle_ == nullptr || name.empty()) return false;
  // Opened before the entry is started, so an unreadable file leaves no empty entry behind.
  std::unique_ptr<FILE, FileCloser> file(std::fopen(source.c_str(), "rb"));
  if (!file) return false;
  FILE* in = file.get();
  std::error_code ec;
  uintmax_t size = fs::file_size(source, ec);
  // Must be decided before the data is written. 0xFFFFFFFF is the marker for a zip64 size, so
  // files of that length or more need the larger fields.
  const int zip64 = (!ec && size >= 0xFFFFFFFFu) ? 1 : 0;
  zip_fileinfo info = EntryInfo(&source, 0);
  // The negative window size selects raw deflate data without a zlib header, as ZIP requires.
  bool ok = zipOpenNewFileInZip4_64(handle_, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                    Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                                    0, NameFlags(name), zip64) == ZIP_OK;
  if (ok) {
    std::vector<char> buffer(64 * 1024);
    size_t got;
    while (ok && (got = std::fread(buffer.data(), 1, buffer.size(), in)) > 0) {
      ok = zipWriteInFileInZip(handle_, buffer.data(), static_cast<unsigned>(got)) == ZIP_OK;
    }
    // fread returns 0 both at the end and on an error, so only this check reveals a truncated
    // read.
    if (std::ferror(in)) ok = false;
    // Closed even after a failed write, so that the entry does not stay open when the next one
    // starts.
    if (zipCloseFileInZip(handle_) != ZIP_OK) ok = false;
  }
  return ok;
}

bool CVkLocalFileZip::AddFolderEntry(const std::string& name) {
  if (handle_ == nullptr) return false;
  // The trailing slash is what marks a ZIP entry as a folder.
  std::string entry = name + "/";
  zip_fileinfo info = EntryInfo(nullptr, kDosDirectoryAttribute);
  bool ok = zipOpenNewFileInZip4_64(handle_, entry.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, 0, 0, 0, -MAX_WBITS,
                                    DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, 0, NameFlags(entry), 0) == ZIP_OK;
  if (ok && zipCloseFileInZip(handle_) != ZIP_OK) ok = false;
  return ok;
}

// "/tmp/logs/" gives "logs", but "report.txt" gives an empty text, so AddFile refuses a bare file
// name.
std::string CVkLocalFileZip::GetFileName(const std::string& path) {
  std::string p = StripTrailingSlashes(path);
  size_t slash = p.rfind('/');
  if (slash == std::string::npos) return std::string();
  return p.substr(slash + 1);
}

bool CVkLocalFileZip::AddFile(const std::string& filePath) {
  std::string name = GetFileName(filePath);
  if (name.empty()) return false;
  return AddEntry(name, filePath);
}

bool CVkLocalFileZip::AddFileToFolder(const std::string& folderName, const std::string& filePath) {
  std::string name = GetFileName(filePath);
  if (name.empty()) return false;
  // ZIP names use "/"; a folder without a name puts the file at the top
  // rather than under an absolute "/name".
  return AddEntry(folderName.empty() ? name : folderName + "/" + name, filePath);
}

bool CVkLocalFileZip::AddFolder(const std::string& folderPath) {
  if (handle_ == nullptr) return false;
  std::string path = StripTrailingSlashes(folderPath);
  // A path made only of slashes is the root. Its folder name is empty, so its files go to the top
  // of the archive.
  if (path.empty() && !folderPath.empty()) path.assign(1, '/');
  std::string folderName = GetFileName(path);
  bool ok = true;
  if (!folderName.empty()) ok = AddFolderEntry(folderName);

  std::error_code ec;
  fs::directory_iterator it(path, ec);
  if (ec) return false;
  // The increment with an error code does not throw; on failure the iterator becomes the end and
  // the loop stops.
  for (fs::directory_iterator end; it != end; it.increment(ec)) {
    // Only plain files: folders are not entered, and a pipe or device would
    // block or never end.
    if (!it->is_regular_file(ec)) continue;
    if (!AddFileToFolder(folderName, it->path().string())) ok = false;
  }
  // The increment is the last call to set ec, so this reports a broken listing and not a failed
  // type query.
  if (ec) ok = false;
  return ok;
}

bool CVkLocalFileZip::Close() {
  if (handle_ == nullptr) return false;
  bool ok = zipClose(handle_, nullptr) == ZIP_OK;
  // Cleared whatever zipClose returned, because the writer must not be used or closed again.
  handle_ = nullptr;
  if (ok) return partial_.Commit();
  partial_.Discard();
  return false;
}

}  // namespace VkZIP
