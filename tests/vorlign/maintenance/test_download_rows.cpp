// The rows of the firmware download selection over small device trees: which
// devices are listed, with which texts, and what the download would be.
#include <gtest/gtest.h>

#include <set>

#include "../devices/OrvikTestSupport.h"
#include "../devices/SystemControllerTestSupport.h"
#include "FlashImageTestSupport.h"
#include "TestSupport.h"
#include "vorlign/devices/VkSSSC.h"
#include "vorlign/devices/VkSSSCSubBoard.h"
#include "vorlign/maintenance/DownloadDeviceRows.h"

namespace {

using VkSetting::DownloadDeviceRow;
using VkSetting::DownloadRowBuilder;
using VkSetting::DownloadRowRules;

using flashtest::VersionedDevice;

// Without a parent the device stands alone and can serve as a root. With one it is also added as a
// child, which is how the cases build a frame with cards.
std::shared_ptr<VersionedDevice> Versioned(const std::string& d, const std::string& v, const std::string& ip,
                                           const CVkDevicePtr& parent = nullptr) {
  auto device = std::make_shared<VersionedDevice>(d, v, ip);
  if (parent) parent->AddChildDevice(device);
  return device;
}

// Only the version matters to these tests. The board and image type are fixed, because the rule
// made by FitsOnly ignores both.
FLASH_IMAGE_INFO Image(const std::string& version = "2.10") {
  FLASH_IMAGE_INFO info;
  info.boardType = 3;
  info.imageType = 5;
  info.version = version;
  return info;
}

// Fitting is decided by object identity, not by type or version. The set is copied into the rule,
// so the caller's set may change or go away, but its raw pointers mean something only while the
// devices live.
DownloadRowRules FitsOnly(std::set<const CVkDevice*> fitting) {
  DownloadRowRules rules;
  rules.fits = [fitting](const CVkDevicePtr& d, int, int) { return fitting.count(d.get()) > 0; };
  rules.hasRedundantControllers = [](const CVkDevicePtr&) { return false; };
  return rules;
}

// A small-scale chassis of the controller class with one board (key 7).
struct Chassis {
  std::shared_ptr<CVkSSSC> chassis = std::make_shared<CVkSSSC>();
  sctest::UnitPair unit;
  std::shared_ptr<CVkSSSCSubBoard> board = std::make_shared<CVkSSSCSubBoard>();
  // The entity class picks the kind of controller and the matching board type: 56 for class 13,
  // otherwise 40. No board data is stored yet; a case that wants channel ranges has to call
  // PutBoardData.
  explicit Chassis(uint32_t entityClass) : unit(entityClass) {
    chassis->SetIPAddress("10.0.0.20");
    chassis->AddChildDevice(unit.pair);
    chassis->SetActive(true);
    board->SetBoardKey(7);
    board->SetBoardType(entityClass == 13 ? 56 : 40);
    board->SetActive(true);
    chassis->AddChildDevice(board);
  }
  // Board data: first input, first output, counts (big-endian words), FPGA bytes.
  void PutBoardData(uint16_t key, uint16_t in0, uint16_t out0, uint16_t inN, uint16_t outN) {
    p2_present_board_data record{};
    // Each word is stored high byte first, so a value of 200 becomes 0x00 0xC8. The key takes
    // bytes 0 and 1, four zero bytes follow, and the first input starts at byte 6. What is not set
    // here stays zero from the initialization of the record.
    const uint8_t words[] = {uint8_t(key >> 8),
                             uint8_t(key),
                             0,
                             0,
                             0,
                             0,
                             uint8_t(in0 >> 8),
                             uint8_t(in0),
                             uint8_t(out0 >> 8),
                             uint8_t(out0),
                             uint8_t(inN >> 8),
                             uint8_t(inN),
                             uint8_t(outN >> 8),
                             uint8_t(outN)};
    std::copy(std::begin(words), std::end(words), record.bytes);
    record.bytes[278] = 0x01;
    record.bytes[279] = 0x07;
    // The record is filed under the same key that its first two bytes hold.
    unit.pair->GetBoardDataMap().SetData(key, &record);
  }
};

// The device is compared by pointer, so a row must refer to the very object the case built, not to
// one with equal texts.
struct Expected {
  std::string type, name, address, version, action;  // version and action: "*" = not checked
  CVkDevicePtr device;
};

void ExpectRows(const std::vector<DownloadDeviceRow>& rows, const std::vector<Expected>& expected) {
  // Different sizes end the helper here, since the loop would otherwise index past the end of the
  // expected rows. The order of the rows counts as well.
  ASSERT_EQ(rows.size(), expected.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i].type, expected[i].type);
    EXPECT_EQ(rows[i].name, expected[i].name);
    EXPECT_EQ(rows[i].address, expected[i].address);
    if (expected[i].version != "*") {
      EXPECT_EQ(rows[i].version, expected[i].version);
    }
    if (expected[i].action != "*") {
      EXPECT_EQ(rows[i].action, expected[i].action);
    }
    EXPECT_EQ(rows[i].device, expected[i].device);
  }
}

TEST(DownloadRows, ListTheDevicesTheImageFits) {
  vktest::FakeDeviceServices services;  // type descriptions
  vktest::ScopedDeviceServices scope(services);

  struct Case {
    const char* name;
    // Each case fills the root devices, the set of devices the image fits and the rows expected
    // from them, in that order.
    std::function<void(CVkDeviceList&, std::set<const CVkDevice*>&, std::vector<Expected>&)> build;
  };
  const Case cases[] = {
      {"frame only",
       [](CVkDeviceList& roots, std::set<const CVkDevice*>& fit, std::vector<Expected>& rows) {
         // Both the frame and its card fit, but only the frame gets a row: a fitting frame stands
         // for its cards. Its version 2.9 is below the image's 2.10, hence Upgrade.
         auto frame = Versioned("Frame X", "2.9", "10.0.0.5");
         frame->SetAlias("Studio");
         auto card = Versioned("Card Y", "2.10", "10.0.0.5", frame);
         roots = {frame};
         fit = {frame.get(), card.get()};
         rows = {{"Frame X", "Studio", "10.0.0.5", "2.9", "Upgrade", frame}};
       }},
      {"cards of a frame it does not fit",
       [](CVkDeviceList& roots, std::set<const CVkDevice*>& fit, std::vector<Expected>& rows) {
         // The frame is not in the fitting set, so its cards are listed one by one. Against image
         // 2.10 the first is a Reload and the second, at 2.11, a Backrev.
         auto frame = Versioned("Frame X", "1.0", "10.0.0.5");
         frame->SetAlias("Studio");
         auto a = Versioned("Card Y", "2.10", "10.0.0.5", frame);
         auto b = Versioned("Card Y", "2.11", "10.0.0.5", frame);
         b->SetAlias("Right");
         auto off = Versioned("Card Y", "2.0", "10.0.0.5", frame);
         off->SetActive(false);
         roots = {frame};
         // The inactive card is in the set on purpose: being inactive is the only thing that keeps
         // it out of the rows.
         fit = {a.get(), b.get(), off.get()};
         // The name is the card's own alias: the frame is not the row's owner.
         rows = {{"Card Y", "", "10.0.0.5", "2.10", "Reload", a},
                 {"Card Y", "Right", "10.0.0.5", "2.11", "Backrev", b}};
       }},
      {"pair with an inactive standby",
       [](CVkDeviceList& roots, std::set<const CVkDevice*>& fit, std::vector<Expected>& rows) {
         // Static, so that the whole unit outlives this function; the rows are built only after it
         // has returned.
         static std::unique_ptr<sctest::UnitPair> u;
         u = std::make_unique<sctest::UnitPair>(4);
         u->pair->SetAlias("Router");
         auto standby = sctest::AddMember(u->pair, sctest::ScRecord(4, "SC-R", sctest::kRedundant), "10.0.0.22", false);
         roots = {u->pair};
         fit = {u->pair.get()};
         // The fit is tested on the pair, but the row refers to its primary controller and takes
         // the pair's alias as name. With the standby inactive there is one row and no [Active]
         // prefix.
         rows = {{u->primary.controller->GetDescriptionInfo(), "Router", "10.0.0.21", "*", "*", u->primary.controller}};
       }},
      {"pair with both members active",
       [](CVkDeviceList& roots, std::set<const CVkDevice*>& fit, std::vector<Expected>& rows) {
         static std::unique_ptr<sctest::UnitPair> u;
         u = std::make_unique<sctest::UnitPair>(13);
         u->pair->SetAlias("Router");
         auto standby = sctest::AddMember(u->pair, sctest::ScRecord(13, "SC-R", sctest::kRedundant | sctest::kStandby),
                                          "10.0.0.22", true);
         roots = {u->pair};
         fit = {u->pair.get()};
         // An active standby gets a row with its own address and controller, while both rows share
         // the pair's alias.
         rows = {{"[Active] System Controller in Saltor1500", "Router", "10.0.0.21", "*", "*", u->primary.controller},
                 {"[Standby] System Controller in Saltor1500", "Router", "10.0.0.22", "*", "*", standby.controller}};
       }},
      {"audio board of a redundant Pelto pair",
       [](CVkDeviceList& roots, std::set<const CVkDevice*>& fit, std::vector<Expected>& rows) {
         static std::unique_ptr<vktest::OrvikBranch> b;
         b = std::make_unique<vktest::OrvikBranch>("10.1.1.10");
         b->AddRedundantSide();
         b->AllOnline();
         b->matrix->SetAlias("Audio Matrix");
         b->peltoPair->GetSubBoards()->SetActive(true);
         auto board = b->Board(2);
         board->SetActive(true);
         roots = {b->matrix};
         fit = {board.get()};
         const std::string d = board->GetDescriptionInfo();
         const std::string ip = b->peltoPair->GetIPAddress();
         // The one board is listed twice, once for each side of the pair. Both rows hold the same
         // device and address, so only the prefix tells them apart.
         rows = {{"[Active] " + d, "Audio Matrix", ip, "*", "*", board},
                 {"[Standby] " + d, "Audio Matrix", ip, "*", "*", board}};
       }},
      {"audio board of a single Pelto",
       [](CVkDeviceList& roots, std::set<const CVkDevice*>& fit, std::vector<Expected>& rows) {
         static std::unique_ptr<vktest::OrvikBranch> b;
         b = std::make_unique<vktest::OrvikBranch>("10.1.1.30");
         b->AllOnline();
         b->peltoPair->GetSubBoards()->SetActive(true);
         auto board = b->Board(3);
         board->SetActive(true);
         board->SetAlias("Board Three");
         roots = {b->matrix};
         fit = {board.get()};
         // Without a redundant side the board has a single row, with no prefix, and shows its own
         // alias.
         rows = {{board->GetDescriptionInfo(), "Board Three", b->peltoPair->GetIPAddress(), "*", "*", board}};
       }},
      {"chassis board of a Saltor1500 controller",
       [](CVkDeviceList& roots, std::set<const CVkDevice*>& fit, std::vector<Expected>& rows) {
         static std::unique_ptr<Chassis> c;
         c = std::make_unique<Chassis>(13);
         // For this controller the board with key 7 is described by the record under key 8. First
         // input 100 and count 10 give In[101-110]; first output 200 and count 20 give
         // Out[201-220]. The record under key 7 would have given In[2-4] Out[3-6].
         c->PutBoardData(7, 1, 2, 3, 4);        // the board's own record is not read
         c->PutBoardData(8, 100, 200, 10, 20);  // index + 1
         roots = {c->chassis};
         fit = {c->board.get()};
         rows = {{"Saltor1500 I/O Board", " [Melko] In[101-110] Out[201-220]", c->board->GetIPAddress(), "7", "*",
                  c->board}};
       }},
      {"chassis board of a Lunet controller",
       [](CVkDeviceList& roots, std::set<const CVkDevice*>& fit, std::vector<Expected>& rows) {
         static std::unique_ptr<Chassis> c;
         c = std::make_unique<Chassis>(9);
         // Here the record under the board's own key is used. The range shows the counts 8 and 16
         // numbered from 1; the first channels 16 and 32 do not appear in it.
         c->PutBoardData(7, 16, 32, 8, 16);
         roots = {c->chassis};
         fit = {c->board.get()};
         rows = {{c->board->GetDescriptionInfo(), " [Tarvo 3] In[1-8] Out[1-16]", c->board->GetIPAddress(), "*", "*",
                  c->board}};
       }},
      {"chassis board without its record keeps its name",
       [](CVkDeviceList& roots, std::set<const CVkDevice*>& fit, std::vector<Expected>& rows) {
         static std::unique_ptr<Chassis> c;
         c = std::make_unique<Chassis>(9);
         // No board data is stored in this case, so there are no ranges to show and the alias
         // remains the name.
         c->board->SetAlias("IO 7");
         roots = {c->chassis};
         fit = {c->board.get()};
         rows = {{c->board->GetDescriptionInfo(), "IO 7", c->board->GetIPAddress(), "*", "*", c->board}};
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CVkDeviceList roots;
    std::set<const CVkDevice*> fit;
    std::vector<Expected> expected;
    c.build(roots, fit, expected);
    DownloadRowBuilder builder(Image(), FitsOnly(fit));
    ExpectRows(builder.Build(roots), expected);
  }
}

TEST(DownloadRows, ActionComparesVersionsNumerically) {
  auto device = Versioned("D", "", "10.0.0.1");
  struct {
    // The parts are compared as numbers: 2.9 is older than 2.10, although it sorts after it as
    // text. A third part is ignored, so 1.2.5 against 1.2 is a Reload, and a colon separates parts
    // like a dot, so 1:3 is newer than 1.2.
    const char *current, *image, *action;
  } cases[] = {
      {"2.9", "2.10", "Upgrade"}, {"2.10", "2.10", "Reload"}, {"2.11", "2.10", "Backrev"},
      {"1.2.5", "1.2", "Reload"}, {"1:3", "1.2", "Backrev"},  {"3.0", "10.0", "Upgrade"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DownloadRowBuilder::GetActionText(device, c.current, c.image), c.action) << c.current << " " << c.image;
}

TEST(DownloadRows, AddressColumnSortsAsNumbers) {
  DownloadDeviceRow a, b, c;
  a.address = "10.0.0.10";
  b.address = "10.0.0.9";
  c.address = "9.255.0.1";
  EXPECT_GT(VkSetting::CompareDownloadRows(a, b, 2), 0);
  EXPECT_LT(VkSetting::CompareDownloadRows(c, b, 2), 0);
  EXPECT_EQ(VkSetting::CompareDownloadRows(a, a, 2), 0);
  a.type = "B";
  b.type = "A";
  // Column 0 is the type and compares as text; column 2 above is the address.
  EXPECT_GT(VkSetting::CompareDownloadRows(a, b, 0), 0);
  // Text that cannot be read as an address gives the value 0.
  EXPECT_EQ(VkSetting::DownloadAddressValue("not an address"), 0u);
}

}  // namespace
