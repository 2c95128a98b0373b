// The UI-interface registry: one object per type code, forwarding by the
// device's type code (a redundant Bremt pair by its active member) and the
// answers when no object serves a device.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <set>
#include <string>
#include <vector>

#include "FakeUIInterface.h"
#include "vorlign/devices/VkDeviceType.h"

using vktest::FakeManager;
using vktest::FakeUIInterface;
using vktest::MakeDevice;

namespace {

std::string R(const std::string& s) { return "s:" + s; }
std::string R(bool b) { return b ? "b:1" : "b:0"; }
std::string R(int i) { return "i:" + std::to_string(i); }
std::string R(uint32_t i) { return "i:" + std::to_string(i); }
std::string R(const CVkDevicePtr& d) { return d ? "d:set" : "d:null"; }

// What the forwarders are called with besides the device.
struct Ctx {
  Ctx(CVkDeviceUIInterfaceManager& manager, CVkDevicePtr otherDevice) : m(manager), other(std::move(otherDevice)) {}
  CVkDeviceUIInterfaceManager& m;
  CVkDevicePtr other;
  VK_PARA_PAIR para{"0x3001", "1"};
  int code = -1;
  std::string text = "Input";
  VK_DEV_PROPERTY_GROUP_ARRAY groups;
  VK_DEV_PROPERTY_ITEM* ipItem = nullptr;
};

struct Forwarder {
  const char* op;
  std::string (*call)(Ctx&, const CVkDevicePtr&);
  const char* fallback;  // the answer when no object serves the device
};

// One forwarder: its name, a call with the device d and the context c, and
// its fallback.
#define FORWARD(op, args, fallback)                                              \
  Forwarder {                                                                    \
#op, [](Ctx & c, const CVkDevicePtr& d) { return R(c.m.op args); }, fallback \
  }
#define FORWARD_VOID(op, args)                                                               \
  Forwarder {                                                                                \
#op, [](Ctx & c, const CVkDevicePtr& d) { return (c.m.op args, std::string("v")); }, "v" \
  }

// Every forwarder of the manager.
const std::vector<Forwarder>& Forwarders() {
  static const std::vector<Forwarder> table = {
      FORWARD(GetMenuTreeTitle, (d), "s:"),
      FORWARD(GetMenuTreeTypeName, (d), "s:"),
      FORWARD_VOID(ViewDisconnect, (d)),
      FORWARD_VOID(DisconnectDevice, (d)),
      FORWARD_VOID(ConnectDevice, (d)),
      FORWARD_VOID(ViewConnect, (d)),
      FORWARD(GetConnectionDevice, (d), "d:null"),
      FORWARD(ViewReconnect, (d), "b:1"),
      FORWARD(ViewClose, (d), "b:1"),
      FORWARD(GetDeviceViewTitle, (d), "s:"),
      FORWARD(GetViewDevice, (d), "d:null"),
      FORWARD(GetChildFrameIconID, (d), "i:129"),
      FORWARD_VOID(OnMenuViewDestroy, (d)),
      FORWARD_VOID(ActivateOnlineUpdate, (d)),
      FORWARD_VOID(DeactivateOnlineUpdate, (d)),
      FORWARD(CheckOnlineUpdateAllowed, (d), "b:0"),
      FORWARD_VOID(OnConfigurationChanged, (d)),
      FORWARD(GetConfigurationState, (d), "i:0"),
      FORWARD_VOID(OnNewDeviceFound, (d)),
      FORWARD_VOID(OnDeviceReconnect, (d)),
      FORWARD_VOID(OnDeviceDisconnect, (d)),
      FORWARD_VOID(DeleteDeviceUIHandle, (d)),
      FORWARD_VOID(OnBoardOffLine, (d)),
      FORWARD_VOID(OnDeviceNameChanged, (d)),
      FORWARD_VOID(SameDevReplaceUIHandle, (d)),
      FORWARD_VOID(UnSameDevReplaceUIHandle, (d)),
      FORWARD_VOID(OnDeviceSetPara, (d, "0x3001", "1", true)),
      FORWARD_VOID(RequestAlarmNotify, (d, 1)),
      FORWARD(AlarmRefreshUIHandle, (d, &c.para), "i:1"),
      FORWARD(GetAlarmLogName, (d), "s:"),
      FORWARD(GetAlarmLogDevID, (d), "s:"),
      FORWARD(GetAlarmLogIPAddr, (d), "s:"),
      FORWARD(GetAlarmTypeName, (d), "s:"),
      FORWARD(NeedIPChangedAlarm, (d), "b:0"),
      FORWARD(NeedDiscoveredByOtherAlarm, (d), "b:0"),
      FORWARD(NeedIPConflictAlarm, (d), "b:0"),
      FORWARD(NeedNameConflictAlarm, (d), "b:0"),
      FORWARD(NeedDisconnectAlarm, (d), "b:0"),
      FORWARD(NeedOfflineAlarm, (d), "b:0"),
      FORWARD(NeedInsertAlarm, (d), "b:0"),
      FORWARD(NeedReplaceSameAlarm, (d), "b:0"),
      FORWARD(NeedReplaceUnSameAlarm, (d), "b:0"),
      FORWARD(NeedLoadParaFailedAlarm, (d), "b:0"),
      FORWARD(NeedDiscoveryAlarm, (d), "b:0"),
      FORWARD(NeedConnectAlarm, (d), "b:0"),
      FORWARD(NeedLoadAutoRestoreFailedAlarm, (d), "b:0"),
      FORWARD(NeedAutoRestoreFailedAlarm, (d), "b:0"),
      FORWARD(NeedAutoRestoreStartedAlarm, (d), "b:0"),
      FORWARD(NeedAutoRestoreFinishedAlarm, (d), "b:0"),
      FORWARD(GetDiscoveryDevAlarmMsg, (d, &c.code), "s:"),
      FORWARD(GetAutoRestoreFailedAlarmMsg, (d, &c.text), "s:"),
      FORWARD(GetReplaceUnSameAlarmMsg, (d, c.other), "s:"),
      FORWARD(GetLoadAutoRestoreFailedAlarmMsg, (d), "s:"),
      FORWARD(GetLoadBDXFailedAlarmMsg, (d), "s:"),
      FORWARD(GetDevConnectAlarmMsg, (d), "s:"),
      FORWARD(GetDevDisconnectAlarmMsg, (d), "s:"),
      FORWARD(GetFPGADownloadAlarmMsg, (d), "s:"),
      FORWARD(GetPortConfigErrorAlarmMsg, (d), "s:"),
      FORWARD_VOID(ResetTreeMenuItem, (d, nullptr)),
      FORWARD(GetSingleSaveType, (d), "i:0"),
      FORWARD(GetFirstSelDevSaveRestoreFileName, (d), "s:"),
      FORWARD(GetMultiSaveType, (d), "i:0"),
      FORWARD(GetMultiSelDevSaveRestoreFileName, (d), "s:"),
      FORWARD(IsDeviceBelongToItem, (d, 0x10001u), "b:0"),
      FORWARD(IsBatchConfigSupported, (d), "b:0"),
      FORWARD(GetCloseDevice, (d), "d:null"),
      FORWARD(GetDeviceTypeInfo, (d), "s:"),
      FORWARD(GetItemImage, (d), "i:0"),
      FORWARD(GetItemSelectedImage, (d), "i:0"),
      FORWARD(NeedBoldItem, (d), "b:0"),
      FORWARD(GetParentItemName, (d), "s:"),
      FORWARD(GetParentItemImage, (d), "i:0"),
      FORWARD(CompareItemByIP, (d, c.other), "i:255"),
      FORWARD(CompareItemByName, (d, c.other), "i:255"),
      FORWARD(CompareItemByNameAndIP, (d, c.other), "i:255"),
      FORWARD(IsInsertable, (d, 1), "b:0"),
      FORWARD(CompareTreeDevItem, (d, c.other, 1, 1, 0), "i:255"),
      FORWARD(GetParentItemKey, (d, 1, true), "i:0"),
      FORWARD(GetDeviceItemKey, (d), "i:0"),
      FORWARD(GetDeviceShowName, (d), "s:"),
      FORWARD(OnReceivePara, (d, &c.para), "b:1"),
      FORWARD_VOID(OnOpenDevice, (d)),
      FORWARD(NeedInsertChildItems, (d), "b:0"),
      FORWARD(GetAdditionalParentItemName, (d, 0, 0), "s:"),
      FORWARD(GetDevPropertyItems, (d, c.groups, c.ipItem), "b:0"),
      FORWARD(DevPropChangeUIHandle, (d, "Name", 0, d, "x"), "b:0"),
      FORWARD(AddDeviceIntoList, (d, nullptr), "i:0"),
      FORWARD_VOID(DoPing, (d)),
      FORWARD_VOID(DoPingFail, (d)),
      FORWARD_VOID(SendDiscoveryPackge, (d)),
      FORWARD(RequestDownloadSoftwareDirect, ("image.bin", FLASH_IMAGE_INFO{}, d), "b:0"),
      FORWARD(UploadConfiguration, (d), "b:0"),
      FORWARD(SaveConfigurationToFile, (d), "b:0"),
      FORWARD(LoadConfigurationFromFile, (d), "b:0"),
      FORWARD(SendConfigurationToController, (d), "b:0"),
      FORWARD(IsMatchedFileType, (d, 49, 0), "b:0"),
      FORWARD(HasRedundantControllers, (d), "b:0"),
      FORWARD(IsConfigCommandEnabled, (d), "b:0"),
      FORWARD(CanRefreshView, (d), "b:0"),
      FORWARD(CheckForChangedConfiguration, (d), "b:0"),
      FORWARD(IsSameBatchConfigModel, (d, c.other), "b:0"),
      FORWARD(CanOpenConsole, (d), "b:0"),
      FORWARD(OpenNewConsole, (d), "b:0"),
      FORWARD(IsDeviceDownloading, (3, d), "b:0"),
  };
  return table;
}

// Operations the base implements; the fake keeps them. The alarm flags but
// the disconnect flag are read from the object's row.
const std::set<std::string> kBaseDefaults = {"GetPortConfigErrorAlarmMsg",
                                             "IsConfigCommandEnabled",
                                             "CanRefreshView",
                                             "CheckForChangedConfiguration",
                                             "NeedIPChangedAlarm",
                                             "NeedDiscoveredByOtherAlarm",
                                             "NeedIPConflictAlarm",
                                             "NeedNameConflictAlarm",
                                             "NeedOfflineAlarm",
                                             "NeedInsertAlarm",
                                             "NeedReplaceSameAlarm",
                                             "NeedReplaceUnSameAlarm",
                                             "NeedLoadParaFailedAlarm",
                                             "NeedDiscoveryAlarm",
                                             "NeedConnectAlarm",
                                             "NeedLoadAutoRestoreFailedAlarm",
                                             "NeedAutoRestoreFailedAlarm",
                                             "NeedAutoRestoreStartedAlarm",
                                             "NeedAutoRestoreFinishedAlarm"};

}  // namespace

TEST(VkDeviceUIInterfaceManager, ObjectsByTypeCode) {
  FakeManager fake({DeviceType::Frame, DeviceType::Dorrin, DeviceType::OrvikPelto, DeviceType::OrvikEPelto});
  CVkDeviceUIInterfaceManager& m = *fake.manager;
  EXPECT_NE(m.GetUIInterfaceByType(DeviceType::Frame), nullptr);
  for (int32_t type : {0, 11, 16, 21, 22, 43, -1, 0x10001}) EXPECT_EQ(m.GetUIInterfaceByType(type), nullptr) << type;
  EXPECT_NE(m.GetUIInterfaceByType(25), m.GetUIInterfaceByType(41)) << "two codes of one class, two objects";
  EXPECT_NE(fake.Ui(41), nullptr);
}

TEST(VkDeviceUIInterfaceManager, ProgramManagerStartsWithTheProgramsObjects) {
  CVkDeviceUIInterfaceManager* program = CVkDeviceUIInterfaceManager::GetInstance();
  ASSERT_NE(program, nullptr);
  EXPECT_EQ(program, CVkDeviceUIInterfaceManager::GetInstance());
  FakeManager fake({DeviceType::Frame});
  {
    vktest::ScopedManager scope(*fake.manager);
    EXPECT_EQ(CVkDeviceUIInterfaceManager::GetInstance(), fake.manager.get());
  }
  EXPECT_EQ(CVkDeviceUIInterfaceManager::GetInstance(), program);
}

TEST(VkDeviceUIInterfaceManager, EveryForwarderReachesTheOperationOfItsName) {
  FakeManager fake({DeviceType::EthernetDorrin});
  FakeUIInterface* ui = fake.Ui(DeviceType::EthernetDorrin);
  auto device = MakeDevice("D", DeviceType::EthernetDorrin);
  Ctx c(*fake.manager, MakeDevice("E", DeviceType::EthernetDorrin));
  for (const auto& f : Forwarders()) {
    SCOPED_TRACE(f.op);
    ui->ClearCalls();
    std::string result = f.call(c, device);
    auto calls = ui->Calls();
    if (kBaseDefaults.count(f.op)) {
      EXPECT_TRUE(calls.empty());
      continue;
    }
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].op, f.op);
    if (calls[0].device) {
      EXPECT_EQ(calls[0].device, device);
    }
  }
  // Answers come back unchanged.
  EXPECT_EQ(fake.manager->GetMenuTreeTitle(device), "GetMenuTreeTitle");
  EXPECT_EQ(fake.manager->GetItemImage(device), 7);
  EXPECT_EQ(fake.manager->CanRefreshView(device), true) << "the base's default";
  EXPECT_EQ(fake.manager->CheckForChangedConfiguration(device), true);
  EXPECT_EQ(fake.manager->IsConfigCommandEnabled(device), false);
  ui->discoveryEvent = 303001;
  int code = 0;
  fake.manager->GetDiscoveryDevAlarmMsg(device, &code);
  EXPECT_EQ(code, 303001);
}

TEST(VkDeviceUIInterfaceManager, FallbackAnswersWithoutAnObject) {
  FakeManager fake({DeviceType::Frame, DeviceType::EthernetDorrin});
  auto noObject = MakeDevice("C", DeviceType::FrameControllerOutputOption);  // 16: no object
  auto pairWithoutActive = MakeDevice("P", DeviceType::HADorrin);
  Ctx c(*fake.manager, MakeDevice("O", DeviceType::FrameControllerOutputOption));
  for (const CVkDevicePtr& device : std::vector<CVkDevicePtr>{noObject, pairWithoutActive, nullptr}) {
    for (const auto& f : Forwarders()) {
      if (!device && std::string(f.op) == "CanOpenConsole") continue;  // its own rule, below
      SCOPED_TRACE(std::string(f.op) + (device ? " " + device->GetGUID() : " null"));
      EXPECT_EQ(f.call(c, device), f.fallback);
    }
  }
  EXPECT_TRUE(fake.Ui(DeviceType::Frame)->Calls().empty());
  EXPECT_TRUE(fake.Ui(DeviceType::EthernetDorrin)->Calls().empty()) << "no call without an object";
  EXPECT_EQ(fake.manager->GetMenuTreeTitle(noObject), "");
  EXPECT_EQ(fake.manager->GetChildFrameIconID(noObject), 129u);
  EXPECT_EQ(fake.manager->CompareTreeDevItem(noObject, noObject, 1, 1, 0), 255);
}

TEST(VkDeviceUIInterfaceManager, RedundantBremtPairIsServedByItsActiveMember) {
  FakeManager fake({DeviceType::EthernetDorrin, DeviceType::EthernetPalvey});
  FakeUIInterface* dorrin = fake.Ui(DeviceType::EthernetDorrin);
  auto member = MakeDevice("M", DeviceType::EthernetDorrin);
  auto pair = MakeDevice("P", DeviceType::HADorrin);
  pair->activeMember = member;
  CVkDevicePtr asked = pair;
  EXPECT_EQ(fake.manager->GetUIInterface(asked), dorrin);
  EXPECT_EQ(asked, member) << "the caller's device becomes the member";

  Ctx c(*fake.manager, pair);
  for (const auto& f : Forwarders()) {
    if (kBaseDefaults.count(f.op)) continue;
    SCOPED_TRACE(f.op);
    dorrin->ClearCalls();
    f.call(c, pair);
    auto calls = dorrin->Calls();
    ASSERT_EQ(calls.size(), 1u);
    if (calls[0].device) {
      EXPECT_EQ(calls[0].device, member) << "the member, not the pair";
    }
  }

  // A Palvey pair whose active member is a Palvey goes to the Palvey object.
  auto palvey = MakeDevice("V", DeviceType::EthernetPalvey);
  auto palveyPair = MakeDevice("Q", DeviceType::HAPalvey);
  palveyPair->activeMember = palvey;
  fake.manager->OnOpenDevice(palveyPair);
  ASSERT_EQ(fake.Ui(DeviceType::EthernetPalvey)->Calls().size(), 1u);
  EXPECT_EQ(fake.Ui(DeviceType::EthernetPalvey)->Calls()[0].device, palvey);
}

TEST(VkDeviceUIInterfaceManager, BatchModelOfDifferentTypesIsRefusedWithoutAsking) {
  FakeManager fake({DeviceType::FrameController, DeviceType::FrameControllerPower});
  auto controller = MakeDevice("A", DeviceType::FrameController);
  auto power = MakeDevice("B", DeviceType::FrameControllerPower);
  EXPECT_FALSE(fake.manager->IsSameBatchConfigModel(controller, power));
  EXPECT_TRUE(fake.Ui(DeviceType::FrameController)->Calls().empty());
  EXPECT_TRUE(fake.Ui(DeviceType::FrameControllerPower)->Calls().empty());
  EXPECT_TRUE(fake.manager->IsSameBatchConfigModel(controller, MakeDevice("C", DeviceType::FrameController)));
  EXPECT_EQ(fake.Ui(DeviceType::FrameController)->CallNames(), std::vector<std::string>{"IsSameBatchConfigModel"});
}

TEST(VkDeviceUIInterfaceManager, ConsoleAndDownloadWithoutADevice) {
  FakeManager fake({DeviceType::Dorrin, DeviceType::EthernetDorrin});
  FakeUIInterface* usb = fake.Ui(DeviceType::Dorrin);
  usb->answer = true;

  EXPECT_TRUE(fake.manager->CanOpenConsole(nullptr));
  EXPECT_TRUE(usb->Calls().empty()) << "no object is asked for a null device";

  EXPECT_TRUE(fake.manager->OpenNewConsole(nullptr));
  EXPECT_EQ(usb->CallNames(), std::vector<std::string>{"OpenNewConsole"}) << "the USB Dorrin object opens it";

  usb->ClearCalls();
  EXPECT_TRUE(fake.manager->IsDeviceDownloading(3, nullptr));
  EXPECT_TRUE(fake.manager->IsDeviceDownloading(3, MakeDevice("C", DeviceType::FrameControllerOutputOption)));
  EXPECT_EQ(usb->Calls().size(), 2u) << "a device without an object: the USB Dorrin object answers";

  auto ethernet = MakeDevice("E", DeviceType::EthernetDorrin);
  fake.Ui(DeviceType::EthernetDorrin)->answer = false;
  EXPECT_FALSE(fake.manager->IsDeviceDownloading(3, ethernet));
  EXPECT_EQ(usb->Calls().size(), 2u);

  FakeManager noUsb({DeviceType::EthernetDorrin});
  EXPECT_FALSE(noUsb.manager->IsDeviceDownloading(3, nullptr));
  EXPECT_FALSE(noUsb.manager->OpenNewConsole(nullptr));
}

TEST(VkDeviceUIInterfaceManager, ClearAllAlarmParaMapsReachesEveryObject) {
  std::vector<uint16_t> types = {1, 2, 5, 25, 41};
  FakeManager fake(types);
  fake.manager->ClearAllAlarmParaMaps();
  for (uint16_t type : types) EXPECT_EQ(fake.Ui(type)->CallNames(), std::vector<std::string>{"ClearAlarmParaMap"});
}

// A forwarded call runs without the manager's lock: another thread can look
// objects up meanwhile.
TEST(VkDeviceUIInterfaceManager, ForwardedCallsRunWithoutTheLock) {
  FakeManager fake({DeviceType::Frame});
  CVkDeviceUIInterfaceManager& m = *fake.manager;
  bool otherThreadGotIn = false;
  fake.Ui(DeviceType::Frame)->onCall = [&](const std::string&) {
    auto lookup = std::async(std::launch::async, [&m] { return m.GetUIInterfaceByType(DeviceType::Frame); });
    otherThreadGotIn = lookup.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  };
  m.OnOpenDevice(MakeDevice("F", DeviceType::Frame));
  EXPECT_TRUE(otherThreadGotIn);
  fake.Ui(DeviceType::Frame)->onCall = nullptr;
}

// Each family's alarm row, in the order of the alarm pane's predicates: IP
// changed, found by another, IP conflict, name conflict, disconnect, offline,
// insert, replaced by the same kind, by another kind, parameter load failed,
// discovery, connect, auto-restore file failed, auto-restore failed, started,
// finished.
TEST(VkDeviceUIInterfaceManager, EachFamilyLogsTheEventsOfItsRow) {
  auto text = [](const UiAlarmFlags& f) {
    std::string bits;
    for (bool b : {f.ipChanged, f.discoveredByOther, f.ipConflict, f.nameConflict, f.disconnect, f.offline, f.insert,
                   f.replaceSame, f.replaceUnSame, f.loadParaFailed, f.discovery, f.connect, f.loadAutoRestoreFailed,
                   f.autoRestoreFailed, f.autoRestoreStarted, f.autoRestoreFinished})
      bits += b ? '1' : '0';
    return bits;
  };
  const struct {
    int32_t type;
    const char* row;
  } cases[] = {
      {DeviceType::Frame, "1111100001111100"},
      {DeviceType::Slot, "0001011111001111"},
      {DeviceType::Panel, "1111100000110000"},
      {DeviceType::Drelm, "1111100001110000"},
      {DeviceType::Dorrin, "1001100001110000"},
      {DeviceType::USBPalvey, "1001100001110000"},
      {DeviceType::EthernetDorrin, "1111100001110000"},
      {DeviceType::SystemController, "1111100001110000"},
      {DeviceType::HASystemController, "1111100001110000"},
      {DeviceType::MatrixFrame, "1111100001110000"},
      {DeviceType::FrameControllerPower, "1111100001110000"},
      {DeviceType::OrvikPelto, "1111100001110000"},
      {DeviceType::OrvikHAZarn, "1111100001110000"},
  };
  CVkDeviceUIInterfaceManager program;
  for (const auto& c : cases) {
    CVkDeviceUIInterface* ui = program.GetUIInterfaceByType(c.type);
    ASSERT_NE(ui, nullptr) << c.type;
    EXPECT_EQ(text(ui->Alarms()), c.row) << c.type;
  }
}
