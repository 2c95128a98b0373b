// The texts of the small-scale chassis pages over a controller's sub-entity
// status record and entity record. Records are written byte by byte from
// their table: rail count at 2 with 8-byte entries from 84 (status word at
// 88 + 8i), power-supply count at 3 with 5-byte entries from 4 (status word
// at 5 + 5i), fan count at 148 with 6-byte entries from 149 (status word at
// 151 + 6i), temperature (16-bit) at 221; a status word's top bit means good.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "vkshared/SSSCStatusTexts.h"

namespace test_sssc_status_texts {

using Record = p2_present_subentity_status_data;
using Text = std::function<std::string(const Record&)>;

// A status word's top byte at the offset: 0x80 good, 0x00 not.
void Word(Record& r, size_t at, uint8_t top) {
  r.bytes[at] = top;
  r.bytes[at + 1] = r.bytes[at + 2] = r.bytes[at + 3] = 0;
}

Record Empty() { return Record{}; }

Record Temperature(uint8_t high, uint8_t low) {
  Record r{};
  r.bytes[221] = high;
  r.bytes[222] = low;
  return r;
}

Record Rails(uint8_t first, uint8_t second) {
  Record r{};
  r.bytes[2] = 2;
  Word(r, 88, first);
  Word(r, 96, second);
  return r;
}

Record Supplies(uint8_t count, uint8_t first, uint8_t third) {
  Record r{};
  r.bytes[3] = count;
  Word(r, 5, first);
  Word(r, 10, 0x00);
  Word(r, 15, third);
  return r;
}

Record Fans(uint8_t count, uint8_t first, uint8_t second) {
  Record r{};
  r.bytes[148] = count;
  Word(r, 151, first);
  Word(r, 157, second);
  return r;
}

}  // namespace test_sssc_status_texts

using namespace test_sssc_status_texts;

TEST(SSSCStatusTexts, TextsOfTheRecordAsOneTable) {
  const Text temperature = ssscstatus::TemperatureText, chassisPower = ssscstatus::ChassisPowerText;
  const Text unitPower = ssscstatus::UnitPowerText, unitFan = ssscstatus::UnitFanText;
  const Text supplies = ssscstatus::PowerSupplyStateText, fans = ssscstatus::FanStateText;
  const struct {
    const char* what;
    Record record;
    Text text;
    std::string expected;
  } cases[] = {
      {"temperature 0x00A5 masked with 0x7F", Temperature(0x00, 0xA5), temperature, "37 "},
      {"temperature high byte ignored", Temperature(0x12, 0x2D), temperature, "45 "},
      {"failed read: temperature", Empty(), temperature, "0 "},
      {"failed read: chassis power without entries", Empty(), chassisPower, "OK"},
      {"failed read: unit power", Empty(), unitPower, "+24V = ERROR"},
      {"failed read: unit fan", Empty(), unitFan, "FAN = ERROR"},
      {"failed read: power supplies", Empty(), supplies, "Error"},
      {"failed read: fans", Empty(), fans, "Error"},
      {"chassis power, both rails good", Rails(0x80, 0x80), chassisPower, "OK"},
      {"chassis power, second rail bad", Rails(0x80, 0x40), chassisPower, "ERROR"},
      {"chassis power, first rail bad", Rails(0x00, 0x80), chassisPower, "ERROR"},
      {"unit power, first supply good", Supplies(1, 0x80, 0x00), unitPower, "+24V = OK"},
      {"unit power, first supply bad", Supplies(3, 0x00, 0x80), unitPower, "+24V = ERROR"},
      {"unit fan, first fan good", Fans(1, 0x80, 0x00), unitFan, "FAN = OK"},
      {"unit fan, first fan bad", Fans(2, 0x7F, 0x80), unitFan, "FAN = ERROR"},
      {"supplies, the third of three good", Supplies(3, 0x00, 0x80), supplies, "Active"},
      {"supplies, the good third not counted", Supplies(2, 0x00, 0x80), supplies, "Error"},
      {"fans, the second of two good", Fans(2, 0x00, 0x80), fans, "Good"},
      {"fans, none good", Fans(2, 0x00, 0x7F), fans, "Error"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text(c.record), c.expected) << c.what;
}

TEST(SSSCStatusTexts, CountsOf255AreReadWithinTheRecord) {
  // Heap records of exactly 259 bytes: a read past the end fails under ASan.
  // Every status word good but the last one wholly inside the record: rail
  // 20 at 248, supply 50 at 255, fan 17 at 253.
  const struct {
    const char* what;
    size_t countAt;
    size_t lastWord;
    Text text;
    std::string allGood, lastBad;
  } cases[] = {
      {"rails", 2, 248, ssscstatus::ChassisPowerText, "OK", "ERROR"},
      {"supplies", 3, 255, ssscstatus::PowerSupplyStateText, "Active", "Active"},
      {"fans", 148, 253, ssscstatus::FanStateText, "Good", "Good"},
  };
  for (const auto& c : cases) {
    auto r = std::make_unique<Record>();
    std::memset(r->bytes, 0x80, sizeof r->bytes);
    r->bytes[2] = r->bytes[3] = r->bytes[148] = 0;
    r->bytes[c.countAt] = 255;
    EXPECT_EQ(c.text(*r), c.allGood) << c.what;
    r->bytes[c.lastWord] = 0x00;
    EXPECT_EQ(c.text(*r), c.lastBad) << c.what;
  }
  // Only the last supply and fan good: they are read, nothing past them.
  auto r = std::make_unique<Record>();
  r->bytes[3] = 255;
  r->bytes[148] = 255;
  Word(*r, 255, 0x80);
  EXPECT_EQ(ssscstatus::PowerSupplyStateText(*r), "Active");
  r = std::make_unique<Record>();
  r->bytes[148] = 255;
  r->bytes[253] = 0x80;
  EXPECT_EQ(ssscstatus::FanStateText(*r), "Good");
  EXPECT_EQ(ssscstatus::TemperatureText(*r), "0 ");
}

TEST(SSSCStatusTexts, UnitTypeByEntityTypeAndSubtype) {
  const struct {
    uint32_t type, subtype;
    std::string expected;
  } cases[] = {
      {13, 0, "Melko 3"}, {13, 2, "Melko 3"}, {9, 2, "Tarvo 3"}, {9, 1, "Pelto"},
      {9, 0, ""},         {9, 3, ""},         {4, 4, ""},        {0, 2, "Tarvo 3"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ssscstatus::UnitTypeText(c.type, c.subtype), c.expected) << c.type << "/" << c.subtype;
  // From the entity record: type at 0, subtype at 4, big-endian.
  uint8_t entity[191] = {};
  entity[3] = 13;
  entity[7] = 1;
  EXPECT_EQ(ssscstatus::UnitTypeText(entity), "Melko 3");
  entity[3] = 9;
  EXPECT_EQ(ssscstatus::UnitTypeText(entity), "Pelto");
  entity[6] = 1;  // subtype 257
  EXPECT_EQ(ssscstatus::UnitTypeText(entity), "");
  EXPECT_EQ(ssscstatus::UnitTypeText(nullptr), "");
  EXPECT_EQ(ssscstatus::ControllerModelText(13), "Melko 3");
  EXPECT_EQ(ssscstatus::ControllerModelText(-1), "");
}
