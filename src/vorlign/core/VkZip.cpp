#include "vorlign/core/VkZip.h"

#include <unzip.h>
#include <zlib.h>

#include <memory>
#include <system_error>
#include <vector>

#include "platform/Ansi.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "vorlign/core/KovaCrc32.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkTool.h"
#include "vorlign/core/VkWorkSpace.h"

namespace VkZIP {

namespace fs = std::filesystem;

namespace {

fs::path UserTempFolder() {
  std::error_code ec;
  fs::path temp = fs::temp_directory_path(ec);
  return ec ? fs::path("/tmp") : temp;
}

// Traditional PKWARE decryption (the zlib build of minizip leaves it out).
class ZipDecrypter {
 public:
  explicit ZipDecrypter(const std::string& password) {
    for (char c : password) UpdateKeys(static_cast<uint8_t>(c));
  }
  uint8_t Decode(uint8_t c) {
    uint32_t temp = (keys_[2] & 0xFFFFu) | 2u;
    uint8_t plain = static_cast<uint8_t>(c ^ static_cast<uint8_t>((temp * (temp ^ 1u)) >> 8));
    UpdateKeys(plain);
    return plain;
  }

 private:
  static uint32_t Crc(uint32_t crc, uint8_t b) { return ClsCrc32::StandardTable()[(crc ^ b) & 0xFFu] ^ (crc >> 8); }
  void UpdateKeys(uint8_t c) {
    keys_[0] = Crc(keys_[0], c);
    keys_[1] = (keys_[1] + (keys_[0] & 0xFFu)) * 134775813u + 1u;
    keys_[2] = Crc(keys_[2], static_cast<uint8_t>(keys_[1] >> 24));
  }

  uint32_t keys_[3] = {0x12345678u, 0x23456789u, 0x34567890u};
};

constexpr size_t kEncryptionHeader = 12;
constexpr size_t kChunk = 64 * 1024;

// Reads the opened current member to its end.
bool ReadOpenedMember(unzFile archive, std::string& data) {
  std::vector<char> buffer(kChunk);
  for (;;) {
    int got = unzReadCurrentFile(archive, buffer.data(), static_cast<unsigned>(buffer.size()));
    if (got < 0) return false;
    if (got == 0) return true;
    data.append(buffer.data(), static_cast<size_t>(got));
  }
}

// Raw deflate data to bytes; never more than the size the entry declares.
bool Inflate(const std::string& in, uint64_t expectedSize, std::string& out) {
  z_stream zs{};
  if (inflateInit2(&zs, -MAX_WBITS) != Z_OK) return false;
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  zs.avail_in = static_cast<uInt>(in.size());
  std::vector<char> buffer(kChunk);
  int r;
  do {
    zs.next_out = reinterpret_cast<Bytef*>(buffer.data());
    zs.avail_out = static_cast<uInt>(buffer.size());
    r = inflate(&zs, Z_NO_FLUSH);
    out.append(buffer.data(), buffer.size() - zs.avail_out);
  } while (r == Z_OK && out.size() <= expectedSize);
  inflateEnd(&zs);
  return r == Z_STREAM_END && out.size() == expectedSize;
}

// Reads the current member whole, decrypting it with the password when it is
// encrypted; false on a read error, a wrong password or a CRC mismatch.
bool ReadCurrentMember(unzFile archive, const std::string& password, std::string& data) {
  unz_file_info64 info{};
  if (unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
  if ((info.flag & 1u) == 0) {
    if (unzOpenCurrentFile(archive) != UNZ_OK) return false;
    bool ok = ReadOpenedMember(archive, data);
    // Closing checks the CRC of a member read to its end.
    if (unzCloseCurrentFile(archive) != UNZ_OK) ok = false;
    return ok;
  }
  // Only the traditional encryption of stored or deflated members.
  if ((info.flag & 0x40u) != 0 || (info.compression_method != 0 && info.compression_method != Z_DEFLATED)) {
    return false;
  }
  int method = 0, level = 0;
  if (unzOpenCurrentFile2(archive, &method, &level, 1) != UNZ_OK) return false;
  std::string raw;
  bool ok = ReadOpenedMember(archive, raw);
  unzCloseCurrentFile(archive);
  if (!ok || raw.size() < kEncryptionHeader) return false;

  ZipDecrypter decrypter(platform::ansi::FromUtf8(password));
  for (char& c : raw) c = static_cast<char>(decrypter.Decode(static_cast<uint8_t>(c)));
  // The header's last byte repeats the high byte of the CRC (or, with a
  // trailing data descriptor, of the modification time).
  uint8_t check = static_cast<uint8_t>((info.flag & 0x8u) ? (info.dosDate >> 8) : (info.crc >> 24));
  if (static_cast<uint8_t>(raw[kEncryptionHeader - 1]) != check) return false;
  raw.erase(0, kEncryptionHeader);

  if (info.compression_method == 0) {
    data = std::move(raw);
  } else if (!Inflate(raw, info.uncompressed_size, data)) {
    return false;
  }
  ClsCrc32 crc;
  return data.size() == info.uncompressed_size && crc.Calculate(data.data(), data.size()) == info.crc;
}

struct ArchiveCloser {
  void operator()(void* archive) const { unzClose(archive); }
};
using ArchiveHandle = std::unique_ptr<void, ArchiveCloser>;

}  // namespace

CVkZip::CVkZip() : CVkZip(CVkWorkSpace::GetInstance()->GetBDXZipPath(), UserTempFolder()) {}

CVkZip::CVkZip(fs::path archivePath, fs::path tempFolder)
    : tempFolder_(std::move(tempFolder)), archivePath_(std::move(archivePath)) {
  VK_TRY
    // The first opening only reads the archive's information; the handle is
    // closed again at once.
    ArchiveHandle archive(unzOpen64(archivePath_.c_str()));
    unz_global_info64 info{};
    if (archive && unzGetGlobalInfo64(archive.get(), &info) == UNZ_OK) entryCount_ = info.number_entry;
  VK_CATCH_VOID("CVkZip::CVkZip()")
}

CVkZip::~CVkZip() {
  for (const auto& [name, path] : extracted_) {
    std::error_code ec;
    if (!path.empty()) fs::remove(path, ec);
  }
}

std::string CVkZip::ArchivePassword() { return platform::settings::GetString("Zip", "BDXPassword", "vqlemt"); }

fs::path CVkZip::GetRealPathName(const std::string& memberName) {
  fs::path destination;
  VK_TRY
    if (auto it = extracted_.find(memberName); it != extracted_.end() && !it->second.empty()) return it->second;
    ArchiveHandle archive(unzOpen64(archivePath_.c_str()));
    if (!archive) return fs::path();
    // 2: names compare without regard to case.
    if (unzLocateFile(archive.get(), memberName.c_str(), 2) != UNZ_OK) return fs::path();
    std::string guid = CreateGUID();
    if (guid.empty()) return fs::path();
    fs::path target = tempFolder_ / (guid + ".xml");
    std::string data;
    if (ReadCurrentMember(archive.get(), ArchivePassword(), data) && platform::WriteFileAtomic(target, data)) {
      extracted_[memberName] = target;
      destination = target;
    }
    return destination;
  VK_CATCH_RETURN("CVkZip::GetRealPathName()", destination)
}

}  // namespace VkZIP
