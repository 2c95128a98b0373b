// The diagnostic archive (checked with unzip) and the packed description
// archive (made with zip).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <zip.h>
#include <zlib.h>

#include "TestSupport.h"
#include "platform/Settings.h"
#include "vorlign/core/VkLocalFileZip.h"
#include "vorlign/core/VkZip.h"

namespace {

namespace fs = std::filesystem;

// Single quotes keep a path with spaces as one shell word. The path must not contain a single
// quote itself, which would end the quoting early.
std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

// Runs a shell command; its standard output and exit code.
int RunCommand(const std::string& command, std::string* output = nullptr) {
  // Error output is dropped so that only standard output reaches the caller. In a line joined with
  // "&&" the redirection covers just the last command.
  FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return -1;
  std::string out;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) out.append(buffer, n);
  // The output is read to its end before this call, which waits for the shell to finish; closing
  // earlier could cut off a command that is still writing.
  int status = ::pclose(pipe);
  if (output) *output = out;
  // Exit codes run from 0 to 255, so -1 stands apart from them when the shell did not end
  // normally.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Gets the names from unzip, one per line, and sorts them so that tests need not know the order in
// which entries were written. A failing unzip marks the test as failed, but the names read so far
// are still returned.
std::vector<std::string> Entries(const fs::path& archive) {
  std::string listing;
  EXPECT_EQ(RunCommand("unzip -Z1 " + Quote(archive), &listing), 0);
  std::vector<std::string> names;
  size_t at = 0;
  while (at < listing.size()) {
    size_t eol = listing.find('\n', at);
    // A last line without a newline ends at the end of the text; "at" then moves past the size and
    // the loop stops.
    if (eol == std::string::npos) eol = listing.size();
    if (eol > at) names.push_back(listing.substr(at, eol - at));
    at = eol + 1;
  }
  std::sort(names.begin(), names.end());
  return names;
}

void MakeFile(const fs::path& p, const std::string& content) {
  fs::create_directories(p.parent_path());
  vktest::WriteAll(p, content);
}

// Trailing separators are dropped before the last part is taken, so "/a/b//" gives "b". A path
// with no separator gives an empty name, which is why AddFile refuses a bare "a.txt" in a later
// test.
TEST(LocalFileZip, FileNames) {
  struct Case {
    const char* path;
    const char* name;
  } cases[] = {
      {"/a/b/c.txt", "c.txt"}, {"/a/b/", "b"}, {"/a/b//", "b"}, {"c.txt", ""}, {"", ""}, {"/", ""}, {"d/e", "e"},
  };
  for (const Case& c : cases) EXPECT_EQ(VkZIP::CVkLocalFileZip::GetFileName(c.path), c.name) << c.path;
}

TEST(LocalFileZip, DiagnosticArchivePassesUnzipWithSlashNames) {
  vktest::TempDir dir;
  // At 300000 bytes the content comes back from unzip in many 4096-byte reads, so the comparison
  // below covers more than one buffer.
  const std::string big(300000, 'L');
  MakeFile(dir / "VlgLog" / "VlgLog-20240101_120000.txt", big);
  MakeFile(dir / "VlgLog" / "old" / "nested.txt", "not packed");
  MakeFile(dir / "WorkSpace" / "WorkSpace.xml", "<WorkSpace/>");
  MakeFile(dir / "WorkSpace" / "Devices.xml", "<Devices/>");
  // An empty folder must still appear in the archive, as the entry "Template/".
  fs::create_directories(dir / "Template");
  const fs::path archive = dir / "out" / "Vorlign_20240101_1200.zip";
  // Create does not make missing parent folders: FailuresAreReported expects it to fail without
  // them.
  fs::create_directories(archive.parent_path());

  VkZIP::CVkLocalFileZip zip;
  ASSERT_TRUE(zip.Create(archive));
  EXPECT_TRUE(zip.AddFolder((dir / "VlgLog").string()));
  EXPECT_TRUE(zip.AddFolder((dir / "WorkSpace").string() + "/"));  // trailing separator
  EXPECT_TRUE(zip.AddFolder((dir / "Template").string()));
  // Close has to come before the unzip checks, as it completes the archive on disk.
  ASSERT_TRUE(zip.Close());

  EXPECT_EQ(RunCommand("unzip -tq " + Quote(archive)), 0);
  // Each folder has an entry of its own ending in a slash. VlgLog/old is absent because AddFolder
  // takes the files directly in a folder and does not descend.
  EXPECT_EQ(Entries(archive),
            (std::vector<std::string>{"Template/", "VlgLog/", "VlgLog/VlgLog-20240101_120000.txt", "WorkSpace/",
                                      "WorkSpace/Devices.xml", "WorkSpace/WorkSpace.xml"}));
  std::string content;
  EXPECT_EQ(RunCommand("unzip -p " + Quote(archive) + " VlgLog/VlgLog-20240101_120000.txt", &content), 0);
  EXPECT_EQ(content, big);
  // Nothing is left beside the archive.
  EXPECT_EQ(std::distance(fs::directory_iterator(archive.parent_path()), fs::directory_iterator()), 1);
}

TEST(LocalFileZip, SingleFilesAndReuse) {
  vktest::TempDir dir;
  MakeFile(dir / "a.txt", "alpha");
  VkZIP::CVkLocalFileZip zip;
  ASSERT_TRUE(zip.Create(dir / "one.zip"));
  EXPECT_TRUE(zip.AddFile((dir / "a.txt").string()));
  // The given folder replaces the path on disk: the entry becomes "Logs/a.txt".
  EXPECT_TRUE(zip.AddFileToFolder("Logs", (dir / "a.txt").string()));
  EXPECT_FALSE(zip.AddFile("a.txt"));  // a bare name has no file name: nothing added
  ASSERT_TRUE(zip.Close());
  // Sorting is by byte value, so the capital "L" comes before the small "a".
  EXPECT_EQ(Entries(dir / "one.zip"), (std::vector<std::string>{"Logs/a.txt", "a.txt"}));

  // The same object makes a second archive.
  ASSERT_TRUE(zip.Create(dir / "two.zip"));
  EXPECT_TRUE(zip.AddFile((dir / "a.txt").string()));
  ASSERT_TRUE(zip.Close());
  EXPECT_EQ(RunCommand("unzip -tq " + Quote(dir / "two.zip")), 0);
  EXPECT_EQ(Entries(dir / "two.zip"), (std::vector<std::string>{"a.txt"}));
}

TEST(LocalFileZip, FailuresAreReported) {
  vktest::TempDir dir;
  VkZIP::CVkLocalFileZip zip;
  EXPECT_FALSE(zip.AddFile((dir / "a.txt").string()));  // no archive yet
  EXPECT_FALSE(zip.Close());
  EXPECT_FALSE(zip.Create(dir / "missing" / "x.zip"));
  // The folder exists, so the failure comes from having no open archive: the Create above failed.
  EXPECT_FALSE(zip.AddFolder(dir.Path().string()));

  ASSERT_TRUE(zip.Create(dir / "x.zip"));
  EXPECT_FALSE(zip.AddFile((dir / "no-such-file.txt").string()));
  EXPECT_FALSE(zip.AddFolder((dir / "no-such-folder").string()));
  // Failed additions leave the archive open and usable, so closing it still succeeds.
  EXPECT_TRUE(zip.Close());
  EXPECT_EQ(RunCommand("unzip -tq " + Quote(dir / "x.zip")), 0);
}

TEST(LocalFileZip, ArchiveLeftOpenIsCompletedAtDestruction) {
  vktest::TempDir dir;
  MakeFile(dir / "a.txt", "alpha");
  {
    VkZIP::CVkLocalFileZip zip;
    ASSERT_TRUE(zip.Create(dir / "open.zip"));
    ASSERT_TRUE(zip.AddFile((dir / "a.txt").string()));
  }
  // The check stands outside the inner scope because the destructor, not a call to Close, finishes
  // the archive.
  EXPECT_EQ(RunCommand("unzip -tq " + Quote(dir / "open.zip")), 0);
}

// A description archive made by the zip tool with a password.
class DescriptionArchive : public ::testing::Test {
 protected:
  // options: further zip options; "-" writes through a pipe, which gives
  // entries with trailing data descriptors.
  void Make(const std::string& password, const std::string& options = "") {
    MakeFile(src_.Path() / "Dorrin.xml", "<Dorrin/>");
    MakeFile(src_.Path() / "Palvey.xml", std::string(50000, 'p'));
    archive_ = src_ / "BDXFiles.z__";
    std::error_code ec;
    // The zip tool updates an archive that already exists, so the one from an earlier call is
    // removed first. The error code keeps a missing file from throwing.
    fs::remove(archive_, ec);
    // Without a password the -P option is left out and the entries are stored unencrypted.
    std::string pw = password.empty() ? "" : " -P " + password;
    std::string out =
        options == "-" ? " - Dorrin.xml Palvey.xml > BDXFiles.z__" : " BDXFiles.z__ Dorrin.xml Palvey.xml";
    // Changing into the source folder first makes zip store bare names such as "Dorrin.xml"
    // instead of full paths. An assertion failing here leaves only Make, not the calling test.
    ASSERT_EQ(RunCommand("cd " + Quote(src_.Path()) + " && zip -q" + pw + (options == "-" ? "" : " " + options) + out),
              0);
  }
  // Removes the settings file so that a password written by one test does not carry over into the
  // next. Most tests write none, hence the ignored error.
  void TearDown() override {
    std::error_code ec;
    fs::remove(platform::settings::SettingsFile(), ec);
  }

  vktest::TempDir src_;
  // Kept apart from src_, so that checking this folder for emptiness tells only about extracted
  // members.
  vktest::TempDir temp_;
  fs::path archive_;
};

TEST_F(DescriptionArchive, MembersAreExtractedOnceAndRemovedAtTheEnd) {
  Make("vqlemt");
  // Declared outside the inner scope so that the paths can be checked after the archive object has
  // deleted its files.
  std::vector<fs::path> made;
  {
    VkZIP::CVkZip zip(archive_, temp_.Path());
    EXPECT_EQ(zip.GetEntryCount(), 2u);
    fs::path dorrin = zip.GetRealPathName("dorrin.XML");  // found without regard to case
    ASSERT_FALSE(dorrin.empty());
    EXPECT_EQ(dorrin.parent_path(), temp_.Path());
    EXPECT_EQ(dorrin.extension(), ".xml");
    // 32 hexadecimal digits and 4 hyphens make 36 characters.
    EXPECT_EQ(dorrin.stem().string().size(), 36u);  // a GUID
    EXPECT_EQ(vktest::ReadAll(dorrin), "<Dorrin/>");

    // The second request is served from the cache: the file is not written again.
    vktest::WriteAll(dorrin, "marker");
    EXPECT_EQ(zip.GetRealPathName("dorrin.XML"), dorrin);
    EXPECT_EQ(vktest::ReadAll(dorrin), "marker");

    // The cache is keyed by the exact name given.
    fs::path again = zip.GetRealPathName("Dorrin.xml");
    // "Dorrin.xml" and "dorrin.XML" match the same member but are different cache keys, so the
    // member is extracted again under a new name.
    EXPECT_NE(again, dorrin);
    EXPECT_EQ(vktest::ReadAll(again), "<Dorrin/>");
    fs::path palvey = zip.GetRealPathName("Palvey.xml");
    EXPECT_EQ(vktest::ReadAll(palvey), std::string(50000, 'p'));

    EXPECT_TRUE(zip.GetRealPathName("Missing.xml").empty());
    made = {dorrin, again, palvey};
  }
  for (const fs::path& p : made) EXPECT_FALSE(fs::exists(p)) << p;
  EXPECT_TRUE(fs::is_empty(temp_.Path()));
}

TEST_F(DescriptionArchive, EncryptedPlainStoredAndStreamedArchivesRead) {
  struct Case {
    const char* password;
    const char* options;
  } cases[] = {{"vqlemt", ""}, {"vqlemt", "-0"}, {"vqlemt", "-"}, {"", ""}, {"", "-"}};
  for (const Case& c : cases) {
    // Replaces the archive for each case; the previous CVkZip has already been destroyed at the
    // end of its loop pass.
    Make(c.password, c.options);
    VkZIP::CVkZip zip(archive_, temp_.Path());
    fs::path dorrin = zip.GetRealPathName("Dorrin.xml");
    fs::path palvey = zip.GetRealPathName("Palvey.xml");
    EXPECT_EQ(vktest::ReadAll(dorrin), "<Dorrin/>") << c.password << " " << c.options;
    EXPECT_EQ(vktest::ReadAll(palvey), std::string(50000, 'p')) << c.password << " " << c.options;
  }
}

// Traditional PKWARE encryption, to write an archive as the zip library writes
// one: encrypted, without a trailing data descriptor.
class ZipEncrypter {
 public:
  // The password bytes are mixed into the keys before any data. The keys change with each byte
  // encoded, so every entry needs a fresh object.
  explicit ZipEncrypter(const std::string& password) {
    for (char c : password) Update(static_cast<uint8_t>(c));
  }
  uint8_t Encode(uint8_t plain) {
    // The value stays below 65536, so the product is at most 65535 * 65534 and fits in 32 bits.
    uint32_t temp = (keys_[2] & 0xFFFFu) | 2u;
    uint8_t t = static_cast<uint8_t>((temp * (temp ^ 1u)) >> 8);
    // The keys advance with the plain byte, not the encrypted one, and only after the stream byte
    // was taken. A reader can follow the same steps once it has decoded the byte.
    Update(plain);
    return static_cast<uint8_t>(t ^ plain);
  }

 private:
  void Update(uint8_t c) {
    // The order matters: each key is computed from the new value of the one before it.
    keys_[0] = Crc(keys_[0], c);
    keys_[1] = (keys_[1] + (keys_[0] & 0xFFu)) * 134775813u + 1u;
    keys_[2] = Crc(keys_[2], static_cast<uint8_t>(keys_[1] >> 24));
  }
  static uint32_t Crc(uint32_t crc, uint8_t b) {
    // The crc32 function inverts its value on entry and on exit. The two XORs cancel that, leaving
    // the bare one-byte step the cipher needs.
    return static_cast<uint32_t>(crc32(crc ^ 0xFFFFFFFFu, &b, 1) ^ 0xFFFFFFFFu);
  }
  uint32_t keys_[3] = {0x12345678u, 0x23456789u, 0x34567890u};
};

void WriteEncryptedArchive(const fs::path& file, const std::string& name, const std::string& content,
                           const std::string& password) {
  // Raw deflate of the content.
  std::string packed(compressBound(static_cast<uLong>(content.size())) + 64, '\0');
  z_stream zs{};
  // Negative window bits give raw deflate data without the zlib header and trailer, the form zip
  // entries hold.
  ASSERT_EQ(deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
  zs.avail_in = static_cast<uInt>(content.size());
  zs.next_out = reinterpret_cast<Bytef*>(packed.data());
  zs.avail_out = static_cast<uInt>(packed.size());
  // Finishing in one call needs room for the whole result, which compressBound plus the extra 64
  // bytes provides.
  ASSERT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
  packed.resize(zs.total_out);
  deflateEnd(&zs);

  // The checksum covers the original content, neither packed nor encrypted.
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(content.data()), static_cast<uInt>(content.size()));
  // Eleven filler bytes and one check byte form the 12-byte encryption header. A reader decrypts
  // it first and compares the last byte to notice a wrong password.
  std::string plain(11, 'h');
  plain.push_back(static_cast<char>(crc >> 24));  // the header's check byte
  plain += packed;
  ZipEncrypter enc(password);
  // Header and data pass through one cipher without a break, since the keys for the data depend on
  // the header bytes.
  for (char& c : plain) c = static_cast<char>(enc.Encode(static_cast<uint8_t>(c)));

  // Creates the file anew, so a test can write twice to the same path.
  zipFile zf = zipOpen64(file.c_str(), APPEND_STATUS_CREATE);
  ASSERT_NE(zf, nullptr);
  zip_fileinfo info{};
  // Raw mode makes the library store the bytes exactly as given; the flag argument only marks the
  // entry as encrypted.
  ASSERT_EQ(zipOpenNewFileInZip4_64(zf, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                    Z_DEFAULT_COMPRESSION, 1, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0, 0,
                                    1 /* encrypted */, 0),
            ZIP_OK);
  ASSERT_EQ(zipWriteInFileInZip(zf, plain.data(), static_cast<unsigned>(plain.size())), ZIP_OK);
  // The library saw only packed, encrypted bytes, so the original size and checksum must be handed
  // to it.
  ASSERT_EQ(zipCloseFileInZipRaw64(zf, content.size(), crc), ZIP_OK);
  ASSERT_EQ(zipClose(zf, nullptr), ZIP_OK);
}

TEST_F(DescriptionArchive, EncryptedWithoutDataDescriptorReads) {
  const fs::path archive = src_ / "BDXFiles.z__";
  const std::string content = "<Device>" + std::string(20000, 'd') + "</Device>";
  WriteEncryptedArchive(archive, "Devices/Dorrin.xml", content, "vqlemt");
  // The zip tools agree that the archive is sound.
  EXPECT_EQ(RunCommand("unzip -tq -P vqlemt " + Quote(archive)), 0);

  VkZIP::CVkZip zip(archive, temp_.Path());
  // The folder is part of the member name, and case is ignored there too.
  fs::path extracted = zip.GetRealPathName("devices/dorrin.xml");
  ASSERT_FALSE(extracted.empty());
  EXPECT_EQ(vktest::ReadAll(extracted), content);

  WriteEncryptedArchive(archive, "Dorrin.xml", content, "otherpw");
  VkZIP::CVkZip wrong(archive, temp_.Path());
  EXPECT_TRUE(wrong.GetRealPathName("Dorrin.xml").empty());
}

TEST_F(DescriptionArchive, PasswordComesFromTheSettings) {
  Make("n3wPass");
  {
    // The default password does not open it: nothing is handed out.
    VkZIP::CVkZip zip(archive_, temp_.Path());
    EXPECT_TRUE(zip.GetRealPathName("Dorrin.xml").empty());
    // A failed extraction must leave no partial file behind.
    EXPECT_TRUE(fs::is_empty(temp_.Path()));
  }
  fs::create_directories(platform::settings::SettingsFile().parent_path());
  vktest::WriteAll(platform::settings::SettingsFile(), "[Zip]\nBDXPassword=n3wPass\n");
  // The file was written after an archive object had already worked with the default, and the new
  // value is still picked up.
  EXPECT_EQ(VkZIP::CVkZip::ArchivePassword(), "n3wPass");
  VkZIP::CVkZip zip(archive_, temp_.Path());
  fs::path dorrin = zip.GetRealPathName("Dorrin.xml");
  ASSERT_FALSE(dorrin.empty());
  EXPECT_EQ(vktest::ReadAll(dorrin), "<Dorrin/>");
}

// A missing archive does not throw: the object reports no entries and every lookup gives an empty
// path.
TEST_F(DescriptionArchive, DefaultPasswordAndMissingArchive) {
  EXPECT_EQ(VkZIP::CVkZip::ArchivePassword(), "vqlemt");
  VkZIP::CVkZip zip(src_ / "absent.z__", temp_.Path());
  EXPECT_EQ(zip.GetEntryCount(), 0u);
  EXPECT_TRUE(zip.GetRealPathName("Dorrin.xml").empty());
}

}  // namespace
