// How a channel's SFP cells read, as one table over 36-port fiber input
// card records written from the card layout (SFP entries of 7 words from
// record offset 40: vendor code, temperature, voltage, power and status of
// each channel): module 2 holds ports 4 and 5.
#include <QtTest>

#include "IOCardHostSupport.h"
#include "QtTestMain.h"

namespace sfp_display_rules {

// The cell and row rules are checked on plain results, without opening a page. Card36 writes a few
// words into a card record, SetBoardData loads it, FcCardSfp takes out the SFP part, and
// FcSfpChannel or FcSfpModule turns that into texts, colours and flags. The vendor code in the
// record is matched with the crc attribute below, read as hexadecimal. The three vendors differ in
// their rx flag and in their Fiber text, and only the first has power ranges with colours.
const char* kRulesVenders = R"(<?xml version="1.0"?>
<VenderList>
  <Vender crc="1A2B" name="Ostrel Optics" partnumber="OS-3G-LR10" rx="true" Fiber="TRUE"
          Range12Level="-20" Range23Level="-7" Range1Color="Red" Range2Color="Green" Range3Color="Yellow"/>
  <Vender crc="5E6F" name="Parlin Photonics" partnumber="PP-12G-TX" rx="false" Fiber="false"/>
  <Vender crc="7A80" name="Parlin Photonics" partnumber="PP-SM-RX" rx="true" Fiber="single-mode"/>
</VenderList>
)";

// A 36-port fiber input card whose module 2 reads as given.
std::shared_ptr<CVkFrameControllerInput> Card36(uint16_t vendor, uint16_t temperature, uint16_t power4, uint16_t power5,
                                                bool poweredOn) {
  fctest::Card c;
  c.kind = 1, c.board = 1, c.inputCount = 36, c.model = 280;
  // The two values differ only in bit 0x20, which is set for the card that must read as powered
  // off.
  c.flags = poweredOn ? 0x40000000 : 0x40000020;
  // An entry is 7 words or 14 bytes long, so module 2 starts at 40 + 28 = 68. Its vendor code is
  // at 68, temperature at 70, voltage at 72, and the power of ports 4 and 5 at 74 and 78.
  const size_t m2 = 40 + 14 * 2;
  c.words = {{m2, vendor}, {m2 + 2, temperature}, {m2 + 4, 33000}, {m2 + 6, power4}, {m2 + 10, power5}};
  auto card = std::make_shared<CVkFrameControllerInput>();
  card->SetBoardData(fctest::AsRecord(fctest::CardRecord(c)));
  return card;
}

}  // namespace sfp_display_rules

using namespace sfp_display_rules;

class SfpDisplayRulesTest : public QObject {
  Q_OBJECT

 private slots:
  void channelCells() {
    // The table owns the vendor manager, and the raw pointer taken from it is used in every case,
    // so it has to live until the end of the test.
    const iohost::VenderTable table(kRulesVenders);
    const CVkSFPVenderManager* venders = table.table.get();
    // COLORREF keeps red in the lowest byte, so 0x0000FF is red and 0x00FFFF, red plus green, is
    // yellow.
    constexpr COLORREF white = 0xFFFFFF, red = 0x0000FF, green = 0x00FF00, yellow = 0x00FFFF;
    // Ports 4 and 5 are the two channels of module 2, which is shown counted from one: "3 L" and
    // "3 R". At temperature 0 these names stay and only the power becomes "-", while a missing
    // module or a powered-off card also loses the names.
    const struct {
      const char* what;
      uint16_t vendor, temperature, power4, power5;
      bool on;
      const char* sfp4;
      const char* power4Text;
      COLORREF colour4;
      const char* sfp5;
      const char* power5Text;
      COLORREF colour5;
    } cases[] = {
        // 5000 = 0.5 mW = -3.01 dBm (above -7: yellow); 200 = -16.99 dBm (green); 0 = no light (red).
        {"Fiber TRUE colours by range", 0x1A2B, 0x2800, 5000, 200, true, "3 L", "-3.01 dBm", yellow, "3 R",
         "-16.99 dBm", green},
        {"a reading of 0", 0x1A2B, 0x2800, 0, 5000, true, "3 L", "<-40 dBm", red, "3 R", "-3.01 dBm", yellow},
        {"Fiber false: no power text", 0x5E6F, 0x2800, 5000, 5000, true, "3 L", "", white, "3 R", "", white},
        {"another Fiber text: its first six characters", 0x7A80, 0x2800, 5000, 5000, true, "3 L", "single", white,
         "3 R", "single", white},
        {"unknown vendor: the power on white", 0x1234, 0x2800, 5000, 0, true, "3 L", "-3.01 dBm", white, "3 R",
         "<-40 dBm", white},
        {"temperature 0", 0x1A2B, 0x0000, 5000, 5000, true, "3 L", "-", white, "3 R", "-", white},
        {"checksum 0xFFFF", 0xFFFF, 0x2800, 5000, 5000, true, "N/A", "-", white, "N/A", "-", white},
        {"checksum 0xD256", 0xD256, 0x2800, 5000, 5000, true, "N/A", "-", white, "N/A", "-", white},
        {"powered off", 0x1A2B, 0x2800, 5000, 5000, false, "N/A", "-", white, "N/A", "-", white},
    };
    for (const auto& c : cases) {
      auto card = Card36(c.vendor, c.temperature, c.power4, c.power5, c.on);
      const auto sfp = VkControl::FcCardSfp(*card);
      // 36 ports at two channels for each module make 18 modules.
      QVERIFY2(sfp && sfp->GetModuleCount() == 18, c.what);
      const VkControl::FcSfpChannelCells p4 = VkControl::FcSfpChannel(*sfp, 4, card->IsPowerOn(), venders);
      const VkControl::FcSfpChannelCells p5 = VkControl::FcSfpChannel(*sfp, 5, card->IsPowerOn(), venders);
      QVERIFY2(p4.sfp == c.sfp4 && p5.sfp == c.sfp5, c.what);
      QVERIFY2(p4.power == c.power4Text && p5.power == c.power5Text, c.what);
      QVERIFY2(p4.colour == c.colour4 && p5.colour == c.colour5, c.what);
    }
  }

  void sfpPageRows() {
    const iohost::VenderTable table(kRulesVenders);
    const CVkSFPVenderManager* venders = table.table.get();
    VkControl::FcSfpThresholds limits;
    // Temperature has whole degrees in its high byte: 0x2300 is 35, so 0x2800 (40) is flagged and
    // 0x1E00 (30) is not. The card's voltage of 33000 reads as 3.30 V and lies inside the limits.
    limits.temperatureHigh = 0x2300, limits.voltageHigh = 34000, limits.voltageLow = 31500;
    limits.powerHigh = 15000, limits.powerLow = 1000;
    using VkControl::FcSfpFill;
    // The kind of fill matters in two places. An unknown vendor's part reads "N/A" on the first
    // fill but shows its CRC on a refresh, and an input module at 0 degrees counts as installed
    // only on a refresh.
    const struct {
      const char* what;
      uint16_t vendor, temperature;
      bool on, input;
      FcSfpFill fill;
      bool installed;
      const char* vendorName;
      const char* part;
      bool partFlag;
      const char* temperatureText;
    } cases[] = {
        {"known vendor", 0x1A2B, 0x2800, true, true, FcSfpFill::kAdd, true, "Ostrel Optics", "OS-3G-LR10", false,
         "40 ˚C"},
        {"vendor without rx", 0x5E6F, 0x1E00, true, true, FcSfpFill::kAdd, true, "Parlin Photonics", "PP-12G-TX", true,
         "30 ˚C"},
        {"unknown vendor, first fill", 0x1234, 0x1E00, true, true, FcSfpFill::kAdd, true, "N/A", "N/A", false, "30 ˚C"},
        {"unknown vendor, refresh", 0x1234, 0x1E00, true, false, FcSfpFill::kRefresh, true, "N/A",
         "No Match, CRC: 0x1234", false, "30 ˚C"},
        {"0 degrees, input first fill", 0x1A2B, 0, true, true, FcSfpFill::kAdd, false, "Ostrel Optics", "OS-3G-LR10",
         false, ""},
        {"0 degrees, input refresh", 0x1A2B, 0, true, true, FcSfpFill::kRefresh, true, "Ostrel Optics", "OS-3G-LR10",
         false, ""},
        {"0 degrees, output refresh (a receiver: marked)", 0x1A2B, 0, true, false, FcSfpFill::kRefresh, false,
         "Ostrel Optics", "OS-3G-LR10", true, ""},
        {"no module", 0xFFFF, 0x2800, true, true, FcSfpFill::kRefresh, false, "", "", false, ""},
        {"powered off", 0x1A2B, 0x2800, false, true, FcSfpFill::kRefresh, false, "", "", false, ""},
    };
    for (const auto& c : cases) {
      auto card = Card36(c.vendor, c.temperature, 20000, 5000, c.on);
      // Port 5 is the second channel of module 2, so the setting must show up in ignore[1] and
      // leave ignore[0] clear.
      card->SetIgnorePower(5);
      const auto sfp = VkControl::FcCardSfp(*card);
      // The card is an input card in every case. The output rules are chosen by the input argument
      // alone.
      const VkControl::FcSfpModuleRow row = VkControl::FcSfpModule(*card, *sfp, 2, limits, venders, c.input, c.fill);
      QVERIFY2(row.installed == c.installed, c.what);
      QVERIFY2(row.vendor == c.vendorName && row.part == c.part, c.what);
      QVERIFY2(row.partFlag == c.partFlag, c.what);
      QVERIFY2(row.temperature == c.temperatureText, c.what);
      // The expected vendor name is empty exactly in the rows with no module or no power, so it
      // serves as the sign that a module is present.
      const bool present = std::string(c.vendorName) != "";
      QVERIFY2(row.ignore[1] == present && !row.ignore[0], c.what);
      // At 0 degrees the vendor and part are still shown, but the voltage stays blank and no limit
      // flag is set, even though the power of 20000 is over its limit.
      const bool readings = present && c.temperature != 0;
      QVERIFY2(row.temperatureFlag == (readings && c.temperature > 0x2300), c.what);
      QVERIFY2(row.voltage == (readings ? "3.30 V" : ""), c.what);
      // 20000 is above the power limit; 5000 within it.
      QVERIFY2(row.powerFlag[0] == readings && !row.powerFlag[1], c.what);
    }
  }

  // A module of the wrong kind is marked: a transmitter (rx flag clear) on an
  // input card, a receiver (rx flag set) on an output card.
  void wrongKindOfModule() {
    const iohost::VenderTable table(kRulesVenders);
    const struct {
      bool input;
      uint16_t vendor;  // 1A2B has the rx flag, 5E6F not, 1234 is not in the table
      bool marked;
    } cases[] = {
        {true, 0x1A2B, false}, {true, 0x5E6F, true},   {true, 0x1234, false},
        {false, 0x1A2B, true}, {false, 0x5E6F, false}, {false, 0x1234, false},
    };
    for (const auto& c : cases) {
      // Names the case in failure messages by card side and hexadecimal vendor code, such as
      // "input 5e6f".
      const QByteArray what = QByteArray(c.input ? "input " : "output ") + QByteArray::number(c.vendor, 16);
      std::shared_ptr<CVkFrameControllerIOCard> card;
      std::shared_ptr<const CVkFrameControllerSubbaordSFP> sfp;
      int module = 0;
      if (c.input) {
        auto in = Card36(c.vendor, 0x2800, 5000, 5000, true);
        sfp = VkControl::FcCardSfp(*in);
        card = in;
        module = 2;
      } else {
        fctest::Card record = iohost::FiberOutput();
        // The output record starts its SFP entries at offset 56, not 40, which is why this branch
        // tests module 0 and sets the word directly.
        record.words.push_back({56, c.vendor});  // module 0's vendor code
        auto out = std::make_shared<CVkFrameControllerOutput>();
        out->SetBoardData(fctest::AsRecord(fctest::CardRecord(record)));
        sfp = VkControl::FcCardSfp(*out);
        card = out;
      }
      QVERIFY2(sfp, what);
      // The mark for a wrong kind of module must be the same on the first fill and on a refresh.
      for (auto fill : {VkControl::FcSfpFill::kAdd, VkControl::FcSfpFill::kRefresh}) {
        const VkControl::FcSfpModuleRow row =
            VkControl::FcSfpModule(*card, *sfp, module, {}, table.table.get(), c.input, fill);
        // Checked first because the mark only says something about a module that is there.
        QVERIFY2(row.installed, what);
        QVERIFY2(row.partFlag == c.marked, what);
      }
    }
  }
};

VK_QTEST_MAIN(SfpDisplayRulesTest)
#include "test_sfp_display_rules.moc"
