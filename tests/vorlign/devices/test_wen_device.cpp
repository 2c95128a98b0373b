// The Wen device base: its inert defaults, the alarm states, the change of
// IP address and the description's own file, and the record each Wen call
// hands to the protocol.
#include <gtest/gtest.h>

#include "WenDeviceTestSupport.h"
#include "vorlign/devices/VkWenPDevice.h"

namespace {

using namespace vktest;
namespace P = VkProtocol;

// Opens the protected Wen calls.
class PlainWen : public CVkWenPDevice {
 public:
  using CVkWenPDevice::WenCancelAllNotify;
  using CVkWenPDevice::WenCancelNotify;
  using CVkWenPDevice::WenChangeIP;
  using CVkWenPDevice::WenConnect;
  using CVkWenPDevice::WenConnectionCheck;
  using CVkWenPDevice::WenDisconnect;
  using CVkWenPDevice::WenGetValue;
  using CVkWenPDevice::WenGetValues;
  using CVkWenPDevice::WenIsConnected;
  using CVkWenPDevice::WenRequestNotify;
  using CVkWenPDevice::WenSetValue;
  using CVkWenPDevice::WenSetValues;
  // This type is also the stem of the file name that the LoadLocalBDXFile test expects,
  // Card_1.0.xml.
  std::string GetBDXType() const override { return "Card_1.0"; }
};

TEST(WenDevice, DefaultsAreInert) {
  auto d = std::make_shared<PlainWen>();
  std::string value = "kept";
  P::WenValueMap values{{"A", "1"}};
  // The calls run while this list is being built. No protocol has been set on the device, so each
  // 0 is the base class's own answer and not one passed on from a protocol.
  const std::vector<std::pair<const char*, int>> results = {
      {"RequestNotify", d->RequestNotify("A")},
      {"RequestNotify list", d->RequestNotify(P::StringVec{"A", "B"})},
      {"CancelNotify", d->CancelNotify("A")},
      {"CancelNotify list", d->CancelNotify(P::StringVec{"A"})},
      {"CancelAllNotify", d->CancelAllNotify()},
      {"SetPara", d->SetPara("A", "1", 1)},
      {"GetPara map", d->GetPara(values)},
      {"GetPara one", d->GetPara("A", value)},
      {"Connect", d->Connect()},
      {"Disconnect", d->Disconnect()},
  };
  for (const auto& [what, result] : results) EXPECT_EQ(result, 0) << what;
  // The single-value GetPara returns 0 without writing its output, so 0 from the base does not
  // mean that a value was read.
  EXPECT_EQ(value, "kept");
  EXPECT_EQ(d->GetExtraText(), "");
  // Alive and connected until a family says otherwise.
  EXPECT_EQ(d->CheckActive(), 1);
  EXPECT_EQ(d->CheckActiveByConnect(), 1);
  EXPECT_EQ(d->IsConnectionValid(), 1);
  EXPECT_EQ(d->GetMemberActive(), 1);
  EXPECT_EQ(d->GetDHCP(), "Off");
  d->SetDHCP("On");
  EXPECT_EQ(d->GetDHCP(), "On");
}

// Writes outside 0 to 3 are dropped and reads outside that range give an empty string. Neither may
// touch the four stored texts.
TEST(WenDevice, AlarmStatesKeepIndexesZeroToThree) {
  auto d = std::make_shared<PlainWen>();
  const std::vector<std::pair<int, std::string>> writes = {{0, "a"}, {1, "b"}, {2, "c"}, {3, "d"}, {4, "x"}, {-1, "y"}};
  for (const auto& [index, text] : writes) d->SetAlarmState(index, text);
  // Reading starts only after all the writes, so an index that was clamped or wrapped would show.
  // If 4 were stored as 3, "x" would replace "d"; if -1 were stored as 0, "y" would replace "a".
  const std::vector<std::pair<int, std::string>> reads = {{0, "a"}, {1, "b"}, {2, "c"}, {3, "d"},
                                                          {4, ""},  {-1, ""}, {100, ""}};
  for (const auto& [index, text] : reads) EXPECT_EQ(d->GetAlarmState(index), text) << index;
}

TEST(WenDevice, ChangeIPAddressNamesTheDeviceByItsMac) {
  auto d = std::make_shared<PlainWen>();
  // This has to come before SetProtocol. Unlike the inert defaults, which return 0, an address
  // change with nothing to carry it must report failure.
  EXPECT_EQ(d->ChangeIPAddress("10.0.0.9", "255.255.0.0", "10.0.0.1", "On", 4), E_FAIL);  // no protocol

  auto protocol = std::make_shared<RecordingProtocol>();
  // 3 is neither 0 nor E_FAIL, so finding it below shows that the protocol's own result is handed
  // back.
  protocol->result = 3;
  d->SetProtocol(protocol);
  d->SetMACAddress("00-11-22-33-44-55");
  d->SetIPAddress("10.0.0.5");
  EXPECT_EQ(d->ChangeIPAddress("10.0.0.9", "255.255.0.0", "10.0.0.1", "On", 4), 3);
  auto calls = protocol->Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].code, P::WEN_IOCTRL_CHANGE_IP);
  const CHANGE_IP_PARAM& c = calls[0].changeIP;
  // The record's serial field carries the MAC address and currentIP the address the device had
  // before the call. The remaining fields come from the five arguments.
  EXPECT_EQ(c.serial, "00-11-22-33-44-55");
  EXPECT_EQ(c.currentIP, "10.0.0.5");
  EXPECT_EQ(c.newIP, "10.0.0.9");
  EXPECT_EQ(c.newSubnet, "255.255.0.0");
  EXPECT_EQ(c.newGateway, "10.0.0.1");
  EXPECT_EQ(c.dhcp, "On");
  EXPECT_EQ(c.discoveryType, 4);
}

TEST(WenDevice, LoadLocalBDXFilePointsTheDescriptionAtItsFile) {
  // Declared before the scope, so it is destroyed after it and outlives the time in which it is
  // installed.
  FakeDeviceServices services;
  ScopedDeviceServices scope(services);
  auto d = std::make_shared<PlainWen>();
  d->LoadLocalBDXFile();
  auto pane = d->GetBDXPane();
  ASSERT_TRUE(pane);
  // The fake pane records name and value pairs. Exactly one is expected, naming the file made from
  // the BDX files folder, the device's type and ".xml".
  const auto& calls = FakeDeviceServices::Pane(*pane).paraDefaults;
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].first, "LOCALBDXFile");
  EXPECT_EQ(calls[0].second, (CVkWorkSpace::GetInstance()->GetBDXFilesPath() / "Card_1.0.xml").string());
}

TEST(WenDevice, LoadLocalBDXFileWithoutDescriptionDoesNothing) {
  FakeDeviceServices services;
  services.loadSucceeds = false;
  ScopedDeviceServices scope(services);
  auto d = std::make_shared<PlainWen>();
  d->LoadLocalBDXFile();
  EXPECT_EQ(d->GetBDXPane(), nullptr);
  // The count covers both LoadLocalBDXFile and the GetBDXPane check above, so keep this line last.
  // Two loads show that a failed load is tried again and not remembered as final.
  EXPECT_EQ(services.loads.load(), 2);
}

TEST(WenDevice, EachCallFillsTheRecordOfItsCode) {
  auto protocol = std::make_shared<RecordingProtocol>();
  // 7 is an unlikely result, so a row that expects 7 proves that the call returns what the
  // protocol returned. The two status calls are the exceptions: with the same 7, "is connected"
  // gives 0 and "check" gives 1.
  protocol->result = 7;
  protocol->getAnswer = "42";
  // The Wen calls are given the base pointer, while protocol keeps the recorder's type for
  // Calls(). Both share one object.
  std::shared_ptr<P::CVkProtocol> p = protocol;
  std::string value;
  // The starting values x and y must neither reach the protocol nor survive the call.
  P::WenValueMap asked{{"B", "x"}, {"A", "y"}};
  P::WEN_CHECK_PARAM check;
  check.host = "10.0.0.2";
  check.port = 18000;
  CHANGE_IP_PARAM change;
  change.serial = "MAC";

  struct Row {
    const char* what;
    int result;
    uint32_t code;
    int expected;
  };
  // A braced list is evaluated from left to right, so the calls are made in row order and calls[i]
  // belongs to rows[i]. The checks after the loop use fixed positions, such as 4 for "notify" and
  // 12 for "get many", so a row inserted before them means renumbering those checks.
  const std::vector<Row> rows = {
      {"connect", PlainWen::WenConnect(p, "10.0.0.2", "{G}", 18000), P::WEN_IOCTRL_CONNECT, 7},
      {"disconnect", PlainWen::WenDisconnect(p), P::WEN_IOCTRL_DISCONNECT, 7},
      {"is connected", PlainWen::WenIsConnected(p), P::WEN_IOCTRL_IS_CONNECTED, 0},
      {"check", PlainWen::WenConnectionCheck(p, check), P::WEN_IOCTRL_CONNECTION_CHECK, 1},
      {"notify", PlainWen::WenRequestNotify(p, "3", "N"), P::WEN_IOCTRL_REQUEST_NOTIFY, 7},
      {"notify list", PlainWen::WenRequestNotify(p, "3", P::StringVec{"N", "M"}), P::WEN_IOCTRL_REQUEST_NOTIFY_LIST, 7},
      {"cancel", PlainWen::WenCancelNotify(p, "3", "N"), P::WEN_IOCTRL_CANCEL_NOTIFY, 7},
      {"cancel list", PlainWen::WenCancelNotify(p, "3", P::StringVec{"N"}), P::WEN_IOCTRL_CANCEL_NOTIFY_LIST, 7},
      {"cancel all", PlainWen::WenCancelAllNotify(p), P::WEN_IOCTRL_CANCEL_ALL_NOTIFY, 7},
      {"set", PlainWen::WenSetValue(p, "3", "N", "5", 1), P::WEN_IOCTRL_SET_VALUE, 7},
      {"set many", PlainWen::WenSetValues(p, "3", P::WenValueMap{{"N", "5"}}, 0), P::WEN_IOCTRL_SET_VALUES, 7},
      {"get", PlainWen::WenGetValue(p, "3", "N", value), P::WEN_IOCTRL_GET_VALUE, 7},
      {"get many", PlainWen::WenGetValues(p, "3", asked), P::WEN_IOCTRL_GET_VALUES, 7},
      {"change IP", PlainWen::WenChangeIP(p, change), P::WEN_IOCTRL_CHANGE_IP, 7},
  };
  auto calls = protocol->Calls();
  // This must stop the test on a mismatch, because the loop and the checks after it index calls
  // without looking at its size.
  ASSERT_EQ(calls.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(calls[i].code, rows[i].code) << rows[i].what;
    EXPECT_EQ(rows[i].result, rows[i].expected) << rows[i].what;
  }
  EXPECT_EQ(calls[0].host, "10.0.0.2");
  EXPECT_EQ(calls[0].deviceId, "{G}");
  EXPECT_EQ(calls[0].port, 18000);
  // Prefix and name travel as separate fields; they are not joined into "3.N" at this level.
  EXPECT_EQ(calls[4].prefix, "3");
  EXPECT_EQ(calls[4].name, "N");
  EXPECT_EQ(calls[5].names, (P::StringVec{"N", "M"}));
  EXPECT_EQ(calls[9].value, "5");
  EXPECT_EQ(calls[9].flag, 1);
  EXPECT_EQ(calls[10].values.at("N"), "5");
  EXPECT_EQ(value, "42");
  // Every name is asked for marked unanswered; the answers come back.
  EXPECT_EQ(calls[12].values, (P::WenValueMap{{"A", P::WEN_ERROR_VALUE}, {"B", P::WEN_ERROR_VALUE}}));
  // The caller's map is updated in place: the recorder answers each name with name=42, so B goes
  // from "x" to "B=42".
  EXPECT_EQ(asked, (P::WenValueMap{{"A", "A=42"}, {"B", "B=42"}}));
  EXPECT_EQ(calls[13].changeIP.serial, "MAC");
}

// With a null protocol the commands and value calls return E_FAIL, while the two status calls
// return 0.
TEST(WenDevice, CallsWithoutProtocolFail) {
  std::shared_ptr<P::CVkProtocol> none;
  std::string value = "kept";
  P::WenValueMap values;
  P::WEN_CHECK_PARAM check;
  CHANGE_IP_PARAM change;
  const std::vector<std::pair<const char*, int>> failing = {
      {"connect", PlainWen::WenConnect(none, "h", "g", 1)},
      {"disconnect", PlainWen::WenDisconnect(none)},
      {"notify", PlainWen::WenRequestNotify(none, "", "N")},
      {"notify list", PlainWen::WenRequestNotify(none, "", P::StringVec{"N"})},
      {"cancel", PlainWen::WenCancelNotify(none, "", "N")},
      {"cancel list", PlainWen::WenCancelNotify(none, "", P::StringVec{"N"})},
      {"cancel all", PlainWen::WenCancelAllNotify(none)},
      {"set", PlainWen::WenSetValue(none, "", "N", "1", 0)},
      {"set many", PlainWen::WenSetValues(none, "", values, 0)},
      {"get", PlainWen::WenGetValue(none, "", "N", value)},
      {"get many", PlainWen::WenGetValues(none, "", values)},
      {"change IP", PlainWen::WenChangeIP(none, change)},
  };
  for (const auto& [what, result] : failing) EXPECT_EQ(result, E_FAIL) << what;
  // E_FAIL is not zero and would read as yes to a caller testing for a connection, so these two
  // must answer 0.
  EXPECT_EQ(PlainWen::WenIsConnected(none), 0);
  EXPECT_EQ(PlainWen::WenConnectionCheck(none, check), 0);
  // A failed get leaves the caller's text as it was.
  EXPECT_EQ(value, "kept");
}

}  // namespace
