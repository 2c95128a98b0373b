// The audio matrix configuration: the defaults read at offsets computed from
// the record's layout (not through the class), the lookups by IP text,
// matrix and port id, the names of a board stored by table position and read
// by stored id, the splitting of a names text, and every write and read
// staying inside the record.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "corvane/model/OrvikMatrixCfgData.h"

namespace test_orvik_matrix_cfg_data {

// Offsets of the layout, written out from its tables.
size_t SystemAt(int s) { return 2 + 26298 * static_cast<size_t>(s); }
size_t MatrixAt(int s, int m) { return SystemAt(s) + 74 + 362 * static_cast<size_t>(m); }
size_t PortAt(int s, int m, int k) { return MatrixAt(s, m) + 2 + 15 * static_cast<size_t>(k); }
size_t NameTableAt(int s, int m) { return SystemAt(s) + 1522 + 6194 * static_cast<size_t>(m); }
size_t NameEntryAt(int s, int m, int k) { return NameTableAt(s, m) + 2 + 258 * static_cast<size_t>(k); }

uint16_t Be16(const uint8_t* b, size_t at) { return static_cast<uint16_t>(b[at] << 8 | b[at + 1]); }
uint32_t Be32(const uint8_t* b, size_t at) {
  return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}
void Put16(uint8_t* b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v >> 8);
  b[at + 1] = static_cast<uint8_t>(v);
}

class Holder : public COrvikMatrixCfgData {
 public:
  using COrvikMatrixCfgData::VideoNamesStringToArray;
  uint8_t* Bytes() { return GetBulkSystemOrvikMatrixConfigDataPtr()->bytes; }
  // Systems 0..n-1 at the given addresses, every matrix counting `ports` entries.
  void LoadSystems(const std::vector<std::vector<uint8_t>>& addresses, uint16_t ports = 8) {
    uint8_t* b = Bytes();
    Put16(b, 0, static_cast<uint16_t>(addresses.size()));
    for (size_t s = 0; s < addresses.size() && s < 4; ++s) {
      std::memcpy(b + SystemAt(static_cast<int>(s)) + 58, addresses[s].data(), 4);
      for (int m = 0; m < 4; ++m) Put16(b, MatrixAt(static_cast<int>(s), m), ports);
    }
  }
  void StoreNames(int s, int m, int k, const std::string& text) {
    uint8_t* field = Bytes() + NameEntryAt(s, m, k) + 2;
    std::memset(field, 0, 256);
    std::memcpy(field, text.data(), std::min<size_t>(text.size(), 256));
  }
};

std::vector<std::string> Names(std::initializer_list<const char*> first) {
  std::vector<std::string> v(16);
  size_t i = 0;
  for (const char* t : first) v[i++] = t;
  return v;
}

TEST(OrvikMatrixCfgData, DefaultsAtTheLayoutsOffsetsForEverySystemAndMatrix) {
  auto h = std::make_unique<Holder>();
  const uint8_t* b = h->Bytes();
  EXPECT_EQ(Be16(b, 0), 0);  // no system
  for (int s = 0; s < 4; ++s) {
    EXPECT_EQ(Be32(b, SystemAt(s) + 58), 0u) << s;  // 0.0.0.0
    for (int m = 0; m < 4; ++m) {
      SCOPED_TRACE(testing::Message() << "system " << s << " matrix " << m);
      EXPECT_EQ(Be16(b, MatrixAt(s, m)), 0);     // port count
      EXPECT_EQ(Be16(b, NameTableAt(s, m)), 8);  // name entries
      for (int k = 0; k < 24; ++k) {
        const size_t p = PortAt(s, m, k);
        if (k < 8) {
          EXPECT_EQ(Be16(b, p), k + 2);
          EXPECT_EQ(Be32(b, p + 2), k < 4 ? 28u : 29u);
          EXPECT_EQ(Be16(b, p + 6), k < 4 ? 128 : 0);
          EXPECT_EQ(Be16(b, p + 8), k < 4 ? 0 : 128);
          EXPECT_EQ(Be16(b, NameEntryAt(s, m, k)), k + 2);
        } else {
          for (int i = 0; i < 10; ++i) EXPECT_EQ(b[p + i], 0) << k;
          EXPECT_EQ(Be16(b, NameEntryAt(s, m, k)), 0);
        }
        for (int i = 10; i < 15; ++i) EXPECT_EQ(b[p + i], 0) << k;  // flag and reserved
        for (int i = 0; i < 256; ++i) ASSERT_EQ(b[NameEntryAt(s, m, k) + 2 + i], 0);
      }
    }
  }
  // The bytes the program does not interpret stay zero.
  for (int i = 0; i < 58; ++i) EXPECT_EQ(b[SystemAt(1) + i], 0);
  for (int i = 62; i < 74; ++i) EXPECT_EQ(b[SystemAt(3) + i], 0);
}

TEST(OrvikMatrixCfgData, CopiesHoldAllTheirOwnBytes) {
  auto a = std::make_unique<Holder>();
  a->LoadSystems({{10, 0, 0, 5}});
  a->Bytes()[105193] = 0x5A;  // the record's last byte
  auto b = std::make_unique<Holder>(*a);
  EXPECT_EQ(std::memcmp(a->Bytes(), b->Bytes(), 105194), 0);
  a->Bytes()[105193] = 0;
  EXPECT_EQ(b->Bytes()[105193], 0x5A);
  auto c = std::make_unique<Holder>();
  static_cast<COrvikMatrixCfgData&>(*c) = *b;
  EXPECT_EQ(std::memcmp(c->Bytes(), b->Bytes(), 105194), 0);
  c->InitOrvikMatrixConfigData();
  EXPECT_EQ(Be16(c->Bytes(), 0), 0);
  EXPECT_EQ(c->Bytes()[105193], 0);
}

// The edge cases of the lookups, one row each.
TEST(OrvikMatrixCfgData, LookupEdgeCases) {
  struct Case {
    const char* what;
    std::vector<std::vector<uint8_t>> systems;
    uint16_t ports;
    std::string ip;
    int matrix;
    uint16_t portId;
    bool matrixFound;
    bool portFound;
  };
  const Case cases[] = {
      {"a new holder", {}, 8, "0.0.0.0", 0, 2, false, false},
      {"exact text", {{10, 0, 0, 5}}, 8, "10.0.0.5", 2, 5, true, true},
      {"a leading zero", {{10, 0, 0, 5}}, 8, "10.0.0.05", 2, 5, false, false},
      {"a blank", {{10, 0, 0, 5}}, 8, " 10.0.0.5", 2, 5, false, false},
      {"port count 0", {{10, 0, 0, 5}}, 0, "10.0.0.5", 1, 2, true, false},
      {"a port past the count", {{10, 0, 0, 5}}, 3, "10.0.0.5", 1, 5, true, false},
      {"matrix 4", {{10, 0, 0, 5}}, 8, "10.0.0.5", 4, 2, false, false},
      {"matrix -1", {{10, 0, 0, 5}}, 8, "10.0.0.5", -1, 2, false, false},
      {"the second system", {{10, 0, 0, 5}, {192, 168, 1, 200}}, 8, "192.168.1.200", 3, 9, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto h = std::make_unique<Holder>();
    if (!c.systems.empty()) h->LoadSystems(c.systems, c.ports);
    auto* matrix = h->GetOrvikMatrixConfigurationPtr(c.ip, c.matrix);
    EXPECT_EQ(matrix != nullptr, c.matrixFound);
    auto* port = h->GetOrvikConfigurationDataPtr(c.ip, c.matrix, c.portId);
    EXPECT_EQ(port != nullptr, c.portFound);
    if (matrix) {
      const int s = c.systems.size() > 1 ? 1 : 0;
      EXPECT_EQ(reinterpret_cast<uint8_t*>(matrix), h->Bytes() + MatrixAt(s, c.matrix));
      if (port) {
        EXPECT_EQ(reinterpret_cast<uint8_t*>(port), h->Bytes() + PortAt(s, c.matrix, c.portId - 2));
      }
    }
  }
}

TEST(OrvikMatrixCfgData, ANewHolderReadsSixteenEmptyNamesAndStoresNone) {
  auto h = std::make_unique<Holder>();
  std::vector<std::string> names{"old"};
  h->GetMuxDemuxNamesArray("0.0.0.0", 0, 2, names);
  EXPECT_EQ(names, std::vector<std::string>(16));
  auto before = std::make_unique<Holder>(*h);
  h->SetMuxDemuxNamesArray("0.0.0.0", 0, 2, {"CAM 1"});
  EXPECT_EQ(std::memcmp(h->Bytes(), before->Bytes(), 105194), 0);
}

TEST(OrvikMatrixCfgData, NamesGoToTheTablePositionAndComeFromTheStoredId) {
  auto h = std::make_unique<Holder>();
  h->LoadSystems({{10, 0, 0, 5}, {10, 0, 0, 5}});
  h->SetMuxDemuxNamesArray("10.0.0.5", 1, 5, {"CAM 1", "", "VTR"});
  // Position 3 of matrix 1, in both matching systems; joined, zero-padded.
  for (int s : {0, 1}) {
    const uint8_t* field = h->Bytes() + NameEntryAt(s, 1, 3) + 2;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(field)), "CAM 1,,VTR");
    EXPECT_EQ(field[10], 0);
  }
  std::vector<std::string> names;
  h->GetMuxDemuxNamesArray("10.0.0.5", 1, 5, names);
  EXPECT_EQ(names, Names({"CAM 1", "", "VTR"}));
  // The read compares stored ids: with entry 3 renumbered 9, port id 5 finds
  // nothing and 9 finds it; the write still goes by position.
  Put16(h->Bytes(), NameEntryAt(0, 1, 3), 9);
  Put16(h->Bytes(), NameEntryAt(1, 1, 3), 9);
  h->GetMuxDemuxNamesArray("10.0.0.5", 1, 5, names);
  EXPECT_EQ(names, std::vector<std::string>(16));
  h->GetMuxDemuxNamesArray("10.0.0.5", 1, 9, names);
  EXPECT_EQ(names[2], "VTR");
  // An empty array clears the field.
  h->SetMuxDemuxNamesArray("10.0.0.5", 1, 5, {});
  EXPECT_EQ(h->Bytes()[NameEntryAt(0, 1, 3) + 2], 0);
}

TEST(OrvikMatrixCfgData, NamesTextsSplitAsStored) {
  struct Case {
    const char* stored;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"CAM,,VTR", Names({"CAM", "", "VTR"})},
      {"ABCDEFGHIJ", Names({"ABCDEFGH"})},
      {"ABCDEFGHIJ,K", Names({"ABCDEFGHIJ", "K"})},
      {"A,", Names({"A", ""})},
      {",B", Names({"", "B"})},
      {"", Names({})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    auto h = std::make_unique<Holder>();
    h->LoadSystems({{10, 0, 0, 5}});
    h->StoreNames(0, 0, 0, c.stored);
    std::vector<std::string> names;
    h->GetMuxDemuxNamesArray("10.0.0.5", 0, 2, names);
    EXPECT_EQ(names, c.expected);
  }
  // An empty text leaves the array as it was.
  std::vector<std::string> kept{"x", "y"};
  Holder::VideoNamesStringToArray("", kept);
  EXPECT_EQ(kept, (std::vector<std::string>{"x", "y"}));
}

// Writes and reads that would leave the record stay inside it.
TEST(OrvikMatrixCfgData, EveryWriteAndReadStaysInsideTheRecord) {
  auto h = std::make_unique<Holder>();
  h->LoadSystems({{10, 0, 0, 5}});
  auto before = std::make_unique<Holder>(*h);
  // Port ids whose position lies outside the eight named entries write nothing.
  for (uint16_t port : {0, 1, 10, 26, 0xFFFF}) h->SetMuxDemuxNamesArray("10.0.0.5", 3, port, {"X"});
  EXPECT_EQ(std::memcmp(h->Bytes(), before->Bytes(), 105194), 0);

  // Joined names longer than the field are cut to its 256 bytes, at a
  // character boundary (a two-byte UTF-8 letter is one byte in the code page).
  std::vector<std::string> many(40, "ABCDEFG\xC3\xA9");
  h->SetMuxDemuxNamesArray("10.0.0.5", 0, 9, many);
  const uint8_t* field = h->Bytes() + NameEntryAt(0, 0, 7) + 2;
  EXPECT_EQ(field[255], static_cast<uint8_t>('D'));            // 28 names of 9 bytes with commas: byte 255 is 'D'
  EXPECT_EQ(Be16(h->Bytes(), NameEntryAt(0, 0, 7) + 258), 0);  // the next matrix's table is untouched
  EXPECT_EQ(Be16(h->Bytes(), NameTableAt(0, 1)), 8);
  // More than 16 names fill the 16 elements and drop the rest.
  std::vector<std::string> names;
  h->GetMuxDemuxNamesArray("10.0.0.5", 0, 9, names);
  ASSERT_EQ(names.size(), 16u);
  EXPECT_EQ(names[15], "ABCDEFG\xC3\xA9");

  // A system count above 4 sees the four systems.
  auto wide = std::make_unique<Holder>();
  wide->LoadSystems({{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}, {4, 4, 4, 4}});
  Put16(wide->Bytes(), 0, 0xFFFF);
  EXPECT_NE(wide->GetOrvikMatrixConfigurationPtr("4.4.4.4", 3), nullptr);
  EXPECT_EQ(wide->GetOrvikMatrixConfigurationPtr("0.0.0.0", 0), nullptr);
  wide->SetMuxDemuxNamesArray("0.0.0.0", 0, 2, {"X"});
  wide->GetMuxDemuxNamesArray("0.0.0.0", 0, 2, names);
  EXPECT_EQ(names, std::vector<std::string>(16));
  // A port count above 24 looks at the 24 entries of the layout.
  Put16(wide->Bytes(), MatrixAt(3, 3), 0xFFFF);
  Put16(wide->Bytes(), PortAt(3, 3, 23), 77);
  EXPECT_NE(wide->GetOrvikConfigurationDataPtr("4.4.4.4", 3, 77), nullptr);
  EXPECT_EQ(wide->GetOrvikConfigurationDataPtr("4.4.4.4", 3, 0x1234), nullptr);
}

}  // namespace test_orvik_matrix_cfg_data
