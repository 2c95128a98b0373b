// Payloads of the online update's component and panel messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "ConfigFixtures.h"
#include "corvane/model/SystemCtrlConfig_V1.h"
#include "corvane/model/SystemCtrlConfig_V2.h"

namespace {

std::vector<uint8_t> PayloadOf(const P2Message& m) { return {m.Payload(), m.Payload() + m.Length()}; }

std::array<char, 17> Address(const char* text) {
  std::array<char, 17> a{};
  std::memcpy(a.data(), text, std::strlen(text));
  return a;
}

bool AllZero(const std::vector<uint8_t>& p, size_t from) {
  for (size_t i = from; i < p.size(); ++i)
    if (p[i] != 0) return false;
  return true;
}

std::string TextAt(const std::vector<uint8_t>& p, size_t offset, size_t width) {
  std::string s(reinterpret_cast<const char*>(p.data() + offset), width);
  return s.substr(0, s.find('\0'));
}

}  // namespace

TEST(AssembleComponent, DeletedItemIsTheIdFollowedByZeros) {
  TestCfg cfg;
  OnlineUpdateCompItemData item;
  item.id = 0x0102;
  item.newValues.name = "ignored";
  item.changed[COMP_ATTR_NAME] = 1;
  auto msg = P2Message::Create(33, 0);
  cfg.AssembleComponentMsg(ONLINE_UPDATE_DELETED, &item, msg.get());
  ASSERT_EQ(msg->Length(), 386u);
  EXPECT_EQ(msg->Type(), 33u) << "the caller's type stays";
  auto p = PayloadOf(*msg);
  EXPECT_EQ(p[0], 0x01);
  EXPECT_EQ(p[1], 0x02);
  EXPECT_TRUE(AllZero(p, 2));
  cfg.AssembleComponentMsg(ONLINE_UPDATE_DELETED, nullptr, msg.get());  // nothing to do
  cfg.AssembleComponentMsg(ONLINE_UPDATE_DELETED, &item, nullptr);
}

TEST(AssembleComponent, AddedItemLaysOutEveryField) {
  TestCfg cfg;
  OnlineUpdateCompItemData item;
  item.id = 7;
  OnlineUpdateCompValues& v = item.newValues;
  v.nickName = "NICKNAME-TOO-LONG";
  v.name = "Router A";
  v.address = {0, 192, 168, 1, 20, 0xAA};
  v.levelId = 3;
  v.inputOffset = 16;
  v.outputOffset = 32;
  v.compType = 5;
  v.strobe = 2;
  v.description = "Caf\xC3\xA9";
  auto msg = P2Message::Create(32, 0);
  cfg.AssembleComponentMsg(ONLINE_UPDATE_ADDED, &item, msg.get());
  auto p = PayloadOf(*msg);
  ASSERT_EQ(p.size(), 386u);
  const std::vector<uint8_t> head = {0x00, 0x07, 0x00, 0x00, 0x00, 0x05, 0, 192, 168, 1, 20, 0xAA};
  EXPECT_EQ(std::vector<uint8_t>(p.begin(), p.begin() + 12), head);
  EXPECT_TRUE(std::all_of(p.begin() + 12, p.begin() + 80, [](uint8_t b) { return b == 0; }));
  EXPECT_EQ(TextAt(p, 80, 32), "Router A");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(p.data() + 112), 8), "NICKNAME");
  EXPECT_EQ(v.nickName, "NICKNAME") << "the item keeps the cut text";
  const std::vector<uint8_t> numbers = {0x00, 0x03, 0x00, 0x10, 0x00, 0x20, 0x00, 0x02};
  EXPECT_EQ(std::vector<uint8_t>(p.begin() + 120, p.begin() + 128), numbers);
  EXPECT_EQ(TextAt(p, 128, 256), "Caf\xE9") << "in the code page";
  EXPECT_EQ(p[384], 0);
  EXPECT_EQ(p[385], 0);
}

TEST(AssembleComponent, UpdatedItemTakesWhatItDoesNotChangeFromTheModel) {
  TestCfg cfg;
  p2_com_component_data& c = cfgtest::Add(cfg.Components(), 4);
  c.compType = 2;
  const uint8_t block[17] = {0, 10, 0, 0, 4};
  std::memcpy(c.net.address, block, sizeof block);
  std::memcpy(c.name, "Frame", 5);
  std::memcpy(c.nickName, "FR", 2);
  c.levelId = 1;
  c.inputOffset = 8;
  c.outputOffset = 9;
  c.strobe = 1;
  std::memcpy(c.description, "main", 4);

  OnlineUpdateCompItemData item;
  item.id = 4;
  item.newValues.strobe = 6;
  item.changed[COMP_ATTR_STROBE] = 1;
  auto msg = P2Message::Create(32, 0);
  cfg.AssembleComponentMsg(ONLINE_UPDATE_UPDATED, &item, msg.get());
  auto p = PayloadOf(*msg);
  EXPECT_EQ(p[126], 0x00);
  EXPECT_EQ(p[127], 0x06);
  const std::vector<uint8_t> head = {0x00, 0x04, 0x00, 0x00, 0x00, 0x02, 0, 10, 0, 0, 4};
  EXPECT_EQ(std::vector<uint8_t>(p.begin(), p.begin() + 11), head);
  EXPECT_EQ(TextAt(p, 80, 32), "Frame");
  EXPECT_EQ(TextAt(p, 112, 8), "FR");
  const std::vector<uint8_t> numbers = {0x00, 0x01, 0x00, 0x08, 0x00, 0x09};
  EXPECT_EQ(std::vector<uint8_t>(p.begin() + 120, p.begin() + 126), numbers);
  EXPECT_EQ(TextAt(p, 128, 256), "main");
  EXPECT_EQ(item.newValues.name, "Frame") << "the item takes the model's values";
  EXPECT_EQ(item.newValues.address[1], 10);
  EXPECT_EQ(item.newValues.strobe, 6);
}

namespace {

struct PanelCase {
  const char* variant;
  SC_CONFIGURE_VERSION version;
  uint32_t size;
  size_t words, dwords, texts;
};

std::unique_ptr<CSCCommonCfg> MakeVariant(SC_CONFIGURE_VERSION v) {
  if (v == SC_CONFIGURE_V1) return std::make_unique<CSystemCtrlConfig_V1>();
  return std::make_unique<CSystemCtrlConfig_V2>();
}

}  // namespace

class AssemblePanel : public ::testing::TestWithParam<PanelCase> {};

TEST_P(AssemblePanel, DeletedAddedAndUpdatedItems) {
  const PanelCase& c = GetParam();
  auto cfg = MakeVariant(c.version);

  OnlineUpdatePanelItemFields deleted;
  deleted.operation = ONLINE_UPDATE_DELETED;
  deleted.panelId = 12;
  auto msg = P2Message::Create(104, 0);
  cfg->AssemblePanelMsg(&deleted, msg.get());
  auto p = PayloadOf(*msg);
  ASSERT_EQ(p.size(), c.size);
  EXPECT_EQ(platform::GetBE16(p.data()), 12);
  EXPECT_TRUE(AllZero(p, 2));

  OnlineUpdatePanelItemFields added;
  added.operation = ONLINE_UPDATE_ADDED;
  added.panelId = 12;
  added.name = {"Desk 1", true};
  added.panelType = {38, true};
  added.address = {Address("10.1.1.9"), true};
  for (size_t i = 0; i < PANEL_WORD_COUNT; ++i) added.words[i] = {static_cast<uint16_t>(i + 1), true};
  for (size_t i = 0; i < PANEL_DWORD_COUNT; ++i) added.dwords[i] = {static_cast<int32_t>(100 + i), true};
  added.customMsg1 = {"Hello", true};
  added.customMsg2 = {"World", true};
  added.description = {"Studio desk", true};
  cfg->AssemblePanelMsg(&added, msg.get());
  p = PayloadOf(*msg);
  ASSERT_EQ(p.size(), c.size);
  EXPECT_EQ(TextAt(p, 2, 8), "Desk 1");
  EXPECT_EQ(platform::GetBE32(p.data() + 10), 38u);
  EXPECT_EQ(TextAt(p, 14, 17), "10.1.1.9");
  EXPECT_TRUE(std::all_of(p.begin() + 31, p.begin() + static_cast<long>(c.words), [](uint8_t b) { return b == 0; }))
      << "the rest of the address block is zero";
  EXPECT_EQ(platform::GetBE16(p.data() + c.words), 1);
  EXPECT_EQ(platform::GetBE16(p.data() + c.words + 28), 15);
  EXPECT_EQ(platform::GetBE32(p.data() + c.dwords), 100u);
  EXPECT_EQ(platform::GetBE32(p.data() + c.dwords + 16), 104u);
  EXPECT_EQ(TextAt(p, c.texts, 8), "Hello");
  EXPECT_EQ(TextAt(p, c.texts + 8, 8), "World");
  EXPECT_EQ(TextAt(p, c.texts + 16, 256), "Studio desk");

  // Updated: only the description changes; the rest comes from the panel.
  auto& panel = cfgtest::Add(cfg->GetPanelsInfo(), 12);
  std::memcpy(panel.name, "Old", 3);
  panel.panelType = 2;
  std::memcpy(panel.net.address, "10.9.9.9", 8);
  panel.requesterCode = 77;
  panel.dest2 = 88;
  panel.justification2 = -1;
  std::memcpy(panel.customMsg1, "A", 1);
  OnlineUpdatePanelItemFields updated;
  updated.operation = ONLINE_UPDATE_UPDATED;
  updated.panelId = 12;
  updated.description = {"New text", true};
  cfg->AssemblePanelMsg(&updated, msg.get());
  p = PayloadOf(*msg);
  EXPECT_EQ(TextAt(p, 2, 8), "Old");
  EXPECT_EQ(platform::GetBE32(p.data() + 10), 2u);
  EXPECT_EQ(TextAt(p, 14, 17), "10.9.9.9");
  EXPECT_EQ(platform::GetBE16(p.data() + c.words), 77);
  EXPECT_EQ(platform::GetBE16(p.data() + c.words + 28), 88);
  EXPECT_EQ(platform::GetBE32(p.data() + c.dwords + 16), 0xFFFFFFFFu);
  EXPECT_EQ(TextAt(p, c.texts, 8), "A");
  EXPECT_EQ(TextAt(p, c.texts + 16, 256), "New text");
}

INSTANTIATE_TEST_SUITE_P(Variants, AssemblePanel,
                         ::testing::Values(PanelCase{"V1", SC_CONFIGURE_V1, 353, 31, 61, 81},
                                           PanelCase{"V2", SC_CONFIGURE_V2, 393, 71, 101, 121}),
                         [](const auto& info) { return std::string(info.param.variant); });

TEST(AssemblePanel, SmallScaleVariantsHaveNoPanelMessage) {
  TestCfg cfg;
  OnlineUpdatePanelItemFields item;
  item.panelId = 3;
  auto msg = P2Message::Create(104, 0);
  cfg.AssemblePanelMsg(&item, msg.get());
  EXPECT_EQ(msg->Length(), 0u);
}
