// The registry's static services: the USB bridge ports over a scripted
// device list, and the four description tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/usb/UsbDevices.h"
#include "vorlign/core/ProcessGlobals.h"
#include "vorlign/devices/DeviceServices.h"
#include "vorlign/registry/VkDBHarnwell.h"

using platform::usb::ScriptedUsbBackend;
using Ports = std::vector<uint32_t>;

namespace {

// With the default ids this is a bridge the registry lists. A test passes another vendor or
// product, such as "10C4" or "1001", to get one that must be skipped.
ScriptedUsbBackend::Device Bridge(const char* vendor = "13A2", const char* product = "1000") {
  return {vendor, product};
}

// The list of known ports is shared by the whole process, so it is cleared before and after each
// test; otherwise one test's ports would count as known in the next. usb_ has to stay declared
// above scope_: members are built in that order, and scope_ is given usb_ when it is built.
class UsbPortsTest : public ::testing::Test {
 protected:
  UsbPortsTest() : scope_(usb_) { KnownUSBXPressPorts().clear(); }
  ~UsbPortsTest() override { KnownUSBXPressPorts().clear(); }
  ScriptedUsbBackend usb_;
  platform::usb::ScopedBackend scope_;
};

}  // namespace

// Each row replaces the device list and the failure flag on the same backend, so no row depends on
// what the one before it left there.
TEST_F(UsbPortsTest, OnlyBridgesWithOurIdsAreListedInIndexOrder) {
  struct Case {
    const char* name;
    std::vector<ScriptedUsbBackend::Device> devices;
    bool countFails;
    Ports expected;
  };
  // Both devices carry matching ids and differ from a listed bridge by the failing read alone, so
  // that read is what keeps them out of the result.
  ScriptedUsbBackend::Device vendorFails = Bridge();
  vendorFails.vendorFails = true;
  ScriptedUsbBackend::Device productFails = Bridge();
  productFails.productFails = true;
  // A port is the device's place in the whole list, not its rank among the matches. In "ids in any
  // case" device 0 matches despite its lower-case vendor, device 1 drops out for product 1001, and
  // device 2 matches, which gives {0, 2} and not {0, 1}.
  const Case cases[] = {
      {"no bridge", {}, false, {}},
      {"count fails", {Bridge(), Bridge()}, true, {}},
      {"ids in any case", {Bridge("13a2", "1000"), Bridge("13A2", "1001"), Bridge("13A2", "1000")}, false, {0, 2}},
      {"other vendor", {Bridge("10C4", "1000"), Bridge()}, false, {1}},
      {"unreadable ids", {vendorFails, productFails, Bridge()}, false, {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    usb_.SetDevices(c.devices);
    usb_.SetCountFails(c.countFails);
    // The stale 99 shows that the call replaces the caller's list instead of appending to it, also
    // when the result is empty.
    Ports ports{99};
    CVkDBHarnwell::GetAllUSBXPressPorts(ports);
    EXPECT_EQ(ports, c.expected);
    // The full listing also stores its result as the known ports, which is the base for the next
    // difference.
    EXPECT_EQ(KnownUSBXPressPorts(), c.expected);
  }
}

// The known ports are set by hand, so each row starts from a chosen state without an earlier
// listing.
TEST_F(UsbPortsTest, ChangesAreTheDifferenceToTheKnownPorts) {
  struct Case {
    Ports known;
    size_t present;  // bridges 0 .. present - 1
    Ports added;
    Ports removed;
  };
  // In the first row port 1 is known but a single bridge is present, at index 0: 0 is added and 1
  // is removed in the same call. In the second, three bridges against known {0, 1} leave 2 as the
  // one addition.
  for (const Case& c : {Case{{1}, 1, {0}, {1}}, Case{{0, 1}, 3, {2}, {}}, Case{{}, 2, {0, 1}, {}},
                        Case{{0, 1}, 0, {}, {0, 1}}, Case{{0}, 1, {}, {}}}) {
    KnownUSBXPressPorts() = c.known;
    usb_.SetDevices(std::vector<ScriptedUsbBackend::Device>(c.present, Bridge()));
    // Different stale values go in, so a list that is left untouched or swapped with the other
    // shows up in the comparison.
    Ports added{77}, removed{88};
    CVkDBHarnwell::GetChangedUSBXPressPorts(added, removed);
    EXPECT_EQ(added, c.added);
    EXPECT_EQ(removed, c.removed);
    Ports present;
    // After the call the known ports must equal what is present now; otherwise the same change
    // would be reported again next time.
    for (uint32_t i = 0; i < c.present; ++i) present.push_back(i);
    EXPECT_EQ(KnownUSBXPressPorts(), present);
  }
}

// A failed count is treated like an empty device list: the known ports are dropped, not kept from
// the last good listing.
TEST_F(UsbPortsTest, AFailedCountEmptiesTheKnownPortsAndTheNextChangeAddsAll) {
  KnownUSBXPressPorts() = {0, 1};
  usb_.SetCountFails(true);
  Ports ports;
  CVkDBHarnwell::GetAllUSBXPressPorts(ports);
  EXPECT_TRUE(ports.empty());
  EXPECT_TRUE(KnownUSBXPressPorts().empty());
  usb_.SetCountFails(false);
  usb_.SetDevices({Bridge(), Bridge()});
  Ports added, removed;
  CVkDBHarnwell::GetChangedUSBXPressPorts(added, removed);
  // Ports 0 and 1 were known before the failure, yet they come back as added because the failed
  // listing had emptied the known ports.
  EXPECT_EQ(added, (Ports{0, 1}));
  EXPECT_TRUE(removed.empty());
}

TEST(DescriptionTexts, DeviceTypes) {
  // Codes with the same text share a row. The last row holds the gaps in the numbering, 0, 8, 21,
  // 22, 39 and 40, and the values 43, -1 and 1000 outside it.
  const std::vector<std::pair<std::vector<int32_t>, std::string>> rows = {
      {{1}, "Frame"},
      {{2}, "Slot"},
      {{3}, "Panel"},
      {{4, 5}, "Dorrin"},
      {{6, 7}, "System Controller"},
      {{9, 10}, "Frame Controller"},
      {{11, 12}, "Frame Controller Matrix"},
      {{13}, "Frame Controller Sub Boards"},
      {{14}, "Frame Controller Input"},
      {{15}, "Frame Controller Output"},
      {{16}, "Frame Controller Output Option"},
      {{17}, "Frame Controller Output Monitor"},
      {{18}, "Frame Controller Power"},
      {{19, 20}, "Palvey"},
      {{23}, "Orvik Matrix"},
      {{24, 25}, "Pelto"},
      {{26, 27}, "Zarn"},
      {{28}, "Orvik Boards"},
      {{29}, "Orvik I/O Board"},
      {{30}, "Orvik Standalone"},
      {{31, 32}, "Orvik Standalone Zarn"},
      {{33}, "Orvik Standalone I/O Board"},
      {{34}, "Small Scale System Controller"},
      {{35, 36}, "System Controller in Lunet"},
      {{37}, "Lunet I/O Board"},
      {{38}, "Drelm"},
      {{41}, "EPelto"},
      {{42}, "Saltor1500"},
      {{0, 8, 21, 22, 39, 40, 43, -1, 1000}, "Unknown"},
  };
  // Each code is asked through both entry points, so a text changed for one and not for the other
  // fails here.
  HeadlessDeviceServices headless;
  for (const auto& [codes, text] : rows) {
    for (int32_t code : codes) {
      SCOPED_TRACE(code);
      EXPECT_EQ(CVkDBHarnwell::GetEntityTypeDescription(code), text);
      EXPECT_EQ(headless.GetEntityTypeDescription(code), text) << "the devices' description answers the same";
    }
  }
}

TEST(DescriptionTexts, EntityClassesAndBoards) {
  // Besides values outside the range, the Unknown rows cover the gap at 10 and 11, between "Lunet"
  // and "Drelm".
  const std::vector<std::pair<int32_t, std::string>> classes = {{2, "Matrix"},
                                                                {3, "Panel"},
                                                                {4, "Controller"},
                                                                {5, "Monitor"},
                                                                {6, "Transcoder"},
                                                                {7, "Master Controler"},
                                                                {8, "Configuration GUI"},
                                                                {9, "Lunet"},
                                                                {12, "Drelm"},
                                                                {13, "Saltor 1500"},
                                                                {0, "Unknown"},
                                                                {1, "Unknown"},
                                                                {10, "Unknown"},
                                                                {11, "Unknown"},
                                                                {14, "Unknown"},
                                                                {-3, "Unknown"}};
  for (const auto& [value, text] : classes) EXPECT_EQ(CVkDBHarnwell::GetEntityClassDescription(value), text) << value;
  // 56 and 57 share one text, while 54 is unknown although both its neighbours have a text.
  const std::vector<std::pair<int32_t, std::string>> boards = {
      {53, "Tarvo I/O Board"}, {55, "Saltor1500 Board"}, {56, "Melko I/O Board"}, {57, "Melko I/O Board"},
      {54, "Unknown"},         {0, "Unknown"},           {58, "Unknown"}};
  for (const auto& [value, text] : boards)
    EXPECT_EQ(CVkDBHarnwell::GetBoardEntityTypeDescription(value), text) << value;
}

// A sub type has a meaning only within its class: 2 is "Brisal" in class 2, "Test" in class 3,
// "System" in class 4 and "Unknown" in class 5.
TEST(DescriptionTexts, ModelsByClassAndSubType) {
  struct Row {
    int32_t entityClass;
    int32_t subType;
    const char* text;
  };
  // Class 13 gives "Melko 3" whatever the sub type, hence the rows with 0, 77 and -1. In class 3
  // the sub types 29 and 33 share a text, so a text can't be turned back into its number.
  const Row rows[] = {
      {2, 2, "Brisal"},       {2, 3, "Fenro"},        {2, 4, "Dusko"},      {2, 5, "Tarvo 3"},
      {2, 6, "Velmar"},       {2, 7, "Orvik"},        {2, 8, "Unknown"},    {2, 9, "Enterprise Orvik"},
      {2, 1, "Unknown"},      {2, 10, "Unknown"},     {3, 2, "Test"},       {3, 29, "Drelm3232XY"},
      {3, 30, "Drelm1604"},   {3, 31, "Drelm1616"},   {3, 32, "Drelm3232"}, {3, 33, "Drelm3232XY"},
      {3, 34, "Drelm6464TP"}, {3, 35, "Drelm6464XY"}, {3, 36, "Drelm6404"}, {3, 38, "Tapfield 72"},
      {3, 1, "Unknown"},      {3, 39, "Unknown"},     {4, 2, "System"},     {4, 3, "Frame"},
      {4, 4, "Master"},       {4, 1, "Unknown"},      {4, 5, "Unknown"},    {9, 1, "Pelto"},
      {9, 2, "Tarvo 3"},      {9, 3, "Unknown"},      {13, 0, "Melko 3"},   {13, 77, "Melko 3"},
      {13, -1, "Melko 3"},    {5, 2, "Unknown"},      {0, 0, "Unknown"},
  };
  for (const Row& r : rows)
    EXPECT_EQ(CVkDBHarnwell::GetEntitySubTypeDescription(r.entityClass, r.subType), r.text)
        << r.entityClass << "/" << r.subType;
  // The control panels of class 3: a text of their own each, none of the fixed ones.
  for (int32_t sub : {3, 10, 28, 37}) {
    // The wording itself is not compared, so it may change, but these sub types must not fall
    // through to "Unknown" or to an empty text.
    const std::string text = CVkDBHarnwell::GetEntitySubTypeDescription(3, sub);
    EXPECT_NE(text, "Unknown") << sub;
    EXPECT_FALSE(text.empty()) << sub;
  }
}
