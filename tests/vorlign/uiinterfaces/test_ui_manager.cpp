// The UI-interface registry: one object per type code, the object that
// serves a device (a redundant Bremt pair by its active member) and the
// answers when no object serves a device.
#include <gtest/gtest.h>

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

// These overloads turn an answer into text with a type prefix, so false ("b:0") and zero ("i:0")
// stay distinct in the table. An operation that returned const char* would pick the bool overload,
// since pointer to bool is a built-in conversion and beats the one to std::string; it would need
// an overload of its own.
std::string R(const std::string& s) { return "s:" + s; }
std::string R(bool b) { return b ? "b:1" : "b:0"; }
std::string R(int i) { return "i:" + std::to_string(i); }
std::string R(uint32_t i) { return "i:" + std::to_string(i); }
// Only the presence of a device is kept, so which device came back has to be checked elsewhere.
std::string R(const CVkDevicePtr& d) { return d ? "d:set" : "d:null"; }

// What the operations are called with besides the device.
struct Ctx {
  // The manager is held by reference and must outlive the context. A test builds one Ctx and uses
  // it for the whole table, so anything an operation writes into code, text, para or groups is
  // still there for the entries after it.
  Ctx(CVkDeviceUIInterfaceManager& manager, CVkDevicePtr otherDevice) : m(manager), other(std::move(otherDevice)) {}
  CVkDeviceUIInterfaceManager& m;
  CVkDevicePtr other;
  VK_PARA_PAIR para{"0x3001", "1"};
  int code = -1;
  std::string text = "Input";
  VK_DEV_PROPERTY_GROUP_ARRAY groups;
  VK_DEV_PROPERTY_ITEM* ipItem = nullptr;
};

// The call is a plain function pointer, so its lambda can't capture; whatever it needs comes
// through Ctx or the device. The name is compared with the one the fake records, so it must be
// spelled exactly like the method.
struct Operation {
  const char* op;
  std::string (*call)(Ctx&, const CVkDevicePtr&);
  const char* fallback;  // the answer when no object serves the device
};

// One operation: its name, a call with the device d and the context c, and
// the answer without an object. CALL hands the served device first, OBJECT
// reaches an operation that takes none.
#define CALL(op, fallback, ...)                                                                                   \
  Operation {                                                                                                     \
#op, [](Ctx & c,                                                                                              \
            const CVkDevicePtr&                                                                                   \
                d) { return R(c.m.For(d).Call(&CVkDeviceUIInterface::op __VA_OPT__(, ) __VA_ARGS__)); }, fallback \
  }
// There is no result to compare, so the answer is "v" with or without an object. For these
// operations, only the fake's recorded calls tell whether the object was reached. The extra
// arguments are expanded inside the lambda, which is why table entries can mention c and d.
#define CALL_VOID(op, ...)                                                                     \
  Operation {                                                                                  \
#op,                                                                                         \
        [](Ctx & c, const CVkDevicePtr& d) {                                                     \
          c.m.For(d).Call(&CVkDeviceUIInterface::op __VA_OPT__(, ) __VA_ARGS__);                 \
          return std::string("v");                                                               \
        },                                                                                       \
        "v" \
  }
// The arrow works even when no object serves the device: the call then lands on something that
// gives the fallback answer, so callers need no null check. Unlike Call, it adds no device
// argument.
#define OBJECT(op, fallback, ...)                                                                \
  Operation {                                                                                    \
#op, [](Ctx & c, const CVkDevicePtr& d) { return R(c.m.For(d)->op(__VA_ARGS__)); }, fallback \
  }

// Every operation of an object, reached through the manager.
const std::vector<Operation>& Operations() {
  // The table is built once, on first use, and shared by the tests that walk it. A new operation
  // needs an entry here to be covered for routing, for the fallback and for redundant pairs.
  static const std::vector<Operation> table = {
      CALL(GetMenuTreeTitle, "s:"),
      CALL(GetMenuTreeTypeName, "s:"),
      CALL_VOID(ViewDisconnect),
      CALL_VOID(DisconnectDevice),
      CALL_VOID(ConnectDevice),
      CALL_VOID(ViewConnect),
      CALL(GetConnectionDevice, "d:null"),
      CALL(ViewReconnect, "b:1"),
      CALL(ViewClose, "b:1"),
      CALL(GetDeviceViewTitle, "s:"),
      CALL(GetViewDevice, "d:null"),
      OBJECT(GetChildFrameIconID, "i:129"),
      CALL_VOID(OnMenuViewDestroy),
      CALL_VOID(ActivateOnlineUpdate),
      CALL_VOID(DeactivateOnlineUpdate),
      CALL(CheckOnlineUpdateAllowed, "b:0"),
      CALL_VOID(OnConfigurationChanged),
      CALL(GetConfigurationState, "i:0"),
      CALL_VOID(OnNewDeviceFound),
      CALL_VOID(OnDeviceReconnect),
      CALL_VOID(OnDeviceDisconnect),
      CALL_VOID(DeleteDeviceUIHandle),
      CALL_VOID(OnBoardOffLine),
      CALL_VOID(OnDeviceNameChanged),
      CALL_VOID(SameDevReplaceUIHandle),
      CALL_VOID(UnSameDevReplaceUIHandle),
      CALL_VOID(OnDeviceSetPara, "0x3001", "1", true),
      CALL_VOID(RequestAlarmNotify, 1),
      CALL(AlarmRefreshUIHandle, "i:1", &c.para),
      CALL(GetAlarmLogName, "s:"),
      CALL(GetAlarmLogDevID, "s:"),
      CALL(GetAlarmLogIPAddr, "s:"),
      CALL(GetAlarmTypeName, "s:"),
      CALL(NeedDisconnectAlarm, "b:0"),
      OBJECT(GetDiscoveryDevAlarmMsg, "s:", &c.code),
      CALL(GetAutoRestoreFailedAlarmMsg, "s:", &c.text),
      CALL(GetReplaceUnSameAlarmMsg, "s:", c.other),
      CALL(GetLoadAutoRestoreFailedAlarmMsg, "s:"),
      CALL(GetLoadBDXFailedAlarmMsg, "s:"),
      CALL(GetDevConnectAlarmMsg, "s:"),
      CALL(GetDevDisconnectAlarmMsg, "s:"),
      CALL(GetFPGADownloadAlarmMsg, "s:"),
      CALL(GetPortConfigErrorAlarmMsg, "s:"),
      CALL_VOID(ResetTreeMenuItem, nullptr),
      OBJECT(GetSingleSaveType, "i:0"),
      CALL(GetFirstSelDevSaveRestoreFileName, "s:"),
      OBJECT(GetMultiSaveType, "i:0"),
      CALL(GetMultiSelDevSaveRestoreFileName, "s:"),
      OBJECT(IsDeviceBelongToItem, "b:0", 0x10001u),
      OBJECT(IsBatchConfigSupported, "b:0"),
      CALL(GetCloseDevice, "d:null"),
      CALL(GetDeviceTypeInfo, "s:"),
      CALL(GetItemImage, "i:0"),
      CALL(GetItemSelectedImage, "i:0"),
      OBJECT(NeedBoldItem, "b:0"),
      OBJECT(GetParentItemName, "s:"),
      OBJECT(GetParentItemImage, "i:0"),
      CALL(CompareItemByIP, "i:255", c.other),
      CALL(CompareItemByName, "i:255", c.other),
      CALL(CompareItemByNameAndIP, "i:255", c.other),
      CALL(IsInsertable, "b:0", 1),
      CALL(CompareTreeDevItem, "i:255", c.other, 1, 1, 0),
      CALL(GetParentItemKey, "i:0", 1, true),
      OBJECT(GetDeviceItemKey, "i:0"),
      CALL(GetDeviceShowName, "s:"),
      CALL(OnReceivePara, "b:1", &c.para),
      CALL_VOID(OnOpenDevice),
      OBJECT(NeedInsertChildItems, "b:0"),
      CALL(GetAdditionalParentItemName, "s:", 0, 0),
      CALL(GetDevPropertyItems, "b:0", c.groups, c.ipItem),
      CALL(DevPropChangeUIHandle, "b:0", "Name", DeviceTreeItem{0}, d, "x"),
      CALL(AddDeviceIntoList, "i:0", nullptr),
      CALL_VOID(DoPing),
      CALL_VOID(DoPingFail),
      CALL_VOID(SendDiscoveryPackge),
      Operation{"RequestDownloadSoftwareDirect",
                [](Ctx& c, const CVkDevicePtr& d) {
                  // The device is not the first parameter here, so CALL doesn't fit. The look-up
                  // result is kept in a variable so that the object and the device passed to it
                  // come from the same look-up; for a redundant pair, Device() is the active
                  // member.
                  const DeviceUI served = c.m.For(d);
                  return R(served->RequestDownloadSoftwareDirect("image.bin", FLASH_IMAGE_INFO{}, served.Device()));
                },
                "b:0"},
      CALL(UploadConfiguration, "b:0"),
      CALL(SaveConfigurationToFile, "b:0"),
      CALL(LoadConfigurationFromFile, "b:0"),
      CALL(SendConfigurationToController, "b:0"),
      CALL(IsMatchedFileType, "b:0", 49, 0),
      CALL(HasRedundantControllers, "b:0"),
      CALL(IsConfigCommandEnabled, "b:0"),
      CALL(CanRefreshView, "b:0"),
      // Nothing could refuse the close of a device without an object.
      CALL(CheckForChangedConfiguration, "b:1"),
      CALL_VOID(KeepChangedConfiguration),
      // The operations whose object the manager chooses by a rule of its own.
      Operation{"IsSameBatchConfigModel",
                [](Ctx& c, const CVkDevicePtr& d) {
                  // The object is chosen from both devices, because a pair of different types must
                  // be refused before any object is asked.
                  return R(c.m.ForBatchOf(d, c.other).Call(&CVkDeviceUIInterface::IsSameBatchConfigModel, c.other));
                },
                "b:0"},
      OBJECT(CanOpenConsole, "b:0"),
      Operation{"OpenNewConsole",
                [](Ctx& c, const CVkDevicePtr& d) {
                  // The serial-box rule applies here just to a null device. A device that exists
                  // but has no object goes through For and gets the false answer, without falling
                  // back to the USB object.
                  return R((d ? c.m.For(d) : c.m.ForSerialBox(d)).Call(&CVkDeviceUIInterface::OpenNewConsole));
                },
                "b:0"},
      Operation{"IsDeviceDownloading",
                [](Ctx& c, const CVkDevicePtr& d) {
                  // Here the serial-box rule covers each device, null or not: its own object if
                  // there is one, otherwise the USB Dorrin object. The fallback "b:0" thus holds
                  // only while no Dorrin object is registered.
                  const DeviceUI served = c.m.ForSerialBox(d);
                  return R(served->IsDeviceDownloading(3, served.Device()));
                },
                "b:0"},
  };
  return table;
}

// Operations the base implements; the fake keeps them.
const std::set<std::string> kBaseDefaults = {"GetPortConfigErrorAlarmMsg", "IsConfigCommandEnabled", "CanRefreshView",
                                             "CheckForChangedConfiguration", "KeepChangedConfiguration"};

}  // namespace

TEST(VkDeviceUIInterfaceManager, ObjectsByTypeCode) {
  FakeManager fake({DeviceType::Frame, DeviceType::Dorrin, DeviceType::OrvikPelto, DeviceType::OrvikEPelto});
  CVkDeviceUIInterfaceManager& m = *fake.manager;
  EXPECT_NE(m.ForType(DeviceType::Frame).Get(), nullptr);
  // Codes without a registered object give null, negative and large ones included. The look-up
  // takes a 32-bit code: cut to 16 bits, 0x10001 would become 1 and could hit another type's
  // object.
  for (int32_t type : {0, 11, 16, 21, 22, 43, -1, 0x10001}) EXPECT_EQ(m.ForType(type).Get(), nullptr) << type;
  EXPECT_NE(m.ForType(25).Get(), m.ForType(41).Get()) << "two codes of one class, two objects";
  EXPECT_NE(fake.Ui(41), nullptr);
}

TEST(VkDeviceUIInterfaceManager, ProgramManagerStartsWithTheProgramsObjects) {
  CVkDeviceUIInterfaceManager* program = CVkDeviceUIInterfaceManager::GetInstance();
  ASSERT_NE(program, nullptr);
  EXPECT_EQ(program, CVkDeviceUIInterfaceManager::GetInstance());
  FakeManager fake({DeviceType::Frame});
  {
    // The scope replaces the program's manager until the inner block ends, and its destructor puts
    // the old one back. The fake is declared outside the block, so it is still alive when that
    // happens.
    vktest::ScopedManager scope(*fake.manager);
    EXPECT_EQ(CVkDeviceUIInterfaceManager::GetInstance(), fake.manager.get());
  }
  EXPECT_EQ(CVkDeviceUIInterfaceManager::GetInstance(), program);
}

// For each operation the fake must record exactly one call, under the operation's own name and
// with the device that was asked for. Both devices share a type, so the batch rule lets its
// operation through too.
TEST(VkDeviceUIInterfaceManager, EveryOperationReachesTheObjectOfTheDevice) {
  FakeManager fake({DeviceType::EthernetDorrin});
  FakeUIInterface* ui = fake.Ui(DeviceType::EthernetDorrin);
  auto device = MakeDevice("D", DeviceType::EthernetDorrin);
  Ctx c(*fake.manager, MakeDevice("E", DeviceType::EthernetDorrin));
  for (const auto& f : Operations()) {
    SCOPED_TRACE(f.op);
    // The record is emptied for each entry, so the count of one belongs to this operation alone.
    ui->ClearCalls();
    std::string result = f.call(c, device);
    auto calls = ui->Calls();
    // The fake doesn't override these, so a successful call leaves no record; their answers are
    // checked after the loop instead.
    if (kBaseDefaults.count(f.op)) {
      EXPECT_TRUE(calls.empty());
      continue;
    }
    // A fatal assertion, because the next statements index the first call and would read past an
    // empty list.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].op, f.op);
    // Operations that take no device, such as GetChildFrameIconID, record none, so there is
    // nothing to compare for them.
    if (calls[0].device) {
      EXPECT_EQ(calls[0].device, device);
    }
  }
  // Answers come back unchanged.
  EXPECT_EQ(fake.manager->For(device).Call(&CVkDeviceUIInterface::GetMenuTreeTitle), "GetMenuTreeTitle");
  EXPECT_EQ(fake.manager->For(device).Call(&CVkDeviceUIInterface::GetItemImage), 7);
  EXPECT_EQ(fake.manager->For(device).Call(&CVkDeviceUIInterface::CanRefreshView), true) << "the base's default";
  EXPECT_EQ(fake.manager->For(device).Call(&CVkDeviceUIInterface::CheckForChangedConfiguration), true);
  EXPECT_EQ(fake.manager->For(device).Call(&CVkDeviceUIInterface::IsConfigCommandEnabled), false);
  // The event code travels back through the pointer argument rather than the return value, so this
  // shows that the manager hands on the caller's own pointer: 0 becomes 303001.
  ui->discoveryEvent = 303001;
  int code = 0;
  fake.manager->For(device)->GetDiscoveryDevAlarmMsg(&code);
  EXPECT_EQ(code, 303001);
}

// Three cases end without an object: a type that has none, a redundant pair with no active member,
// and a null device. All of them must give the table's fallback for each operation.
TEST(VkDeviceUIInterfaceManager, FallbackAnswersWithoutAnObject) {
  FakeManager fake({DeviceType::Frame, DeviceType::EthernetDorrin});
  auto noObject = MakeDevice("C", DeviceType::FrameControllerOutputOption);  // 16: no object
  // The Ethernet Dorrin object is registered, yet the pair does not reach it: the pair is served
  // through its member, and it has none.
  auto pairWithoutActive = MakeDevice("P", DeviceType::HADorrin);
  // The other device has the same type as the first one, so for that case the batch rule can't
  // refuse on a type difference; the false answer comes from the missing object.
  Ctx c(*fake.manager, MakeDevice("O", DeviceType::FrameControllerOutputOption));
  for (const CVkDevicePtr& device : std::vector<CVkDevicePtr>{noObject, pairWithoutActive, nullptr}) {
    for (const auto& f : Operations()) {
      SCOPED_TRACE(std::string(f.op) + (device ? " " + device->GetGUID() : " null"));
      EXPECT_EQ(f.call(c, device), f.fallback);
    }
  }
  EXPECT_TRUE(fake.Ui(DeviceType::Frame)->Calls().empty());
  EXPECT_TRUE(fake.Ui(DeviceType::EthernetDorrin)->Calls().empty()) << "no call without an object";
  EXPECT_EQ(fake.manager->For(noObject).Call(&CVkDeviceUIInterface::GetMenuTreeTitle), "");
  EXPECT_EQ(fake.manager->For(noObject)->GetChildFrameIconID(), 129u);
  EXPECT_EQ(fake.manager->For(noObject).Call(&CVkDeviceUIInterface::CompareTreeDevItem, noObject, 1, 1, 0), 255);
  for (const CVkDevicePtr& device : std::vector<CVkDevicePtr>{noObject, pairWithoutActive, nullptr}) {
    // The row is read after the temporary returned by For is gone, so Alarms must return either a
    // value or a reference to something that lives longer than that temporary.
    const UiAlarmFlags& row = fake.manager->For(device)->Alarms();
    EXPECT_FALSE(row.ipChanged || row.discoveredByOther || row.ipConflict || row.nameConflict || row.disconnect ||
                 row.offline || row.insert || row.replaceSame || row.replaceUnSame || row.loadParaFailed ||
                 row.discovery || row.connect || row.loadAutoRestoreFailed || row.autoRestoreFailed ||
                 row.autoRestoreStarted || row.autoRestoreFinished)
        << "no event for a device without an object";
  }
}

// The manager swaps a pair for its active member twice over: the member's type picks the object,
// and the member is also the device that the object receives.
TEST(VkDeviceUIInterfaceManager, RedundantBremtPairIsServedByItsActiveMember) {
  FakeManager fake({DeviceType::EthernetDorrin, DeviceType::EthernetPalvey});
  FakeUIInterface* dorrin = fake.Ui(DeviceType::EthernetDorrin);
  auto member = MakeDevice("M", DeviceType::EthernetDorrin);
  auto pair = MakeDevice("P", DeviceType::HADorrin);
  pair->activeMember = member;
  EXPECT_EQ(fake.manager->For(pair).Get(), dorrin);
  EXPECT_EQ(&fake.manager->For(pair).Object(), dorrin);
  EXPECT_EQ(fake.manager->For(pair).Device(), member);

  // The pair is also the other device, so both sides of the batch comparison have equal types and
  // the operation gets through to the object.
  Ctx c(*fake.manager, pair);
  for (const auto& f : Operations()) {
    // Base defaults leave no record, so the assertion of exactly one call below would fail for
    // them.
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
  fake.manager->For(palveyPair).Call(&CVkDeviceUIInterface::OnOpenDevice);
  // Nothing has cleared this object's record, so a count of one also shows that the loop over the
  // Dorrin pair did not touch the Palvey object.
  ASSERT_EQ(fake.Ui(DeviceType::EthernetPalvey)->Calls().size(), 1u);
  EXPECT_EQ(fake.Ui(DeviceType::EthernetPalvey)->Calls()[0].device, palvey);
}

TEST(VkDeviceUIInterfaceManager, BatchModelOfDifferentTypesIsRefusedWithoutAsking) {
  // Both types have an object, so the refusals below can't be put down to a missing one; the
  // differing types or the null device cause them.
  FakeManager fake({DeviceType::FrameController, DeviceType::FrameControllerPower});
  auto controller = MakeDevice("A", DeviceType::FrameController);
  auto power = MakeDevice("B", DeviceType::FrameControllerPower);
  // The second device is passed twice: once to choose the object and once as the argument of the
  // question itself.
  auto same = [&](const CVkDevicePtr& a, const CVkDevicePtr& b) {
    return fake.manager->ForBatchOf(a, b).Call(&CVkDeviceUIInterface::IsSameBatchConfigModel, b);
  };
  EXPECT_FALSE(same(controller, power));
  EXPECT_FALSE(same(controller, nullptr));
  EXPECT_FALSE(same(nullptr, controller));
  EXPECT_TRUE(fake.Ui(DeviceType::FrameController)->Calls().empty());
  EXPECT_TRUE(fake.Ui(DeviceType::FrameControllerPower)->Calls().empty());
  EXPECT_TRUE(same(controller, MakeDevice("C", DeviceType::FrameController)));
  // Exactly one recorded call means the three refused pairs never got as far as the object, and
  // the matching pair was put to it once.
  EXPECT_EQ(fake.Ui(DeviceType::FrameController)->CallNames(), std::vector<std::string>{"IsSameBatchConfigModel"});
}

TEST(VkDeviceUIInterfaceManager, ConsoleAndDownloadWithoutADevice) {
  FakeManager fake({DeviceType::Dorrin, DeviceType::EthernetDorrin});
  FakeUIInterface* usb = fake.Ui(DeviceType::Dorrin);
  // The USB object says true and the Ethernet object below says false, so the answer itself
  // reveals which of the two was asked.
  usb->answer = true;

  auto downloading = [](CVkDeviceUIInterfaceManager& m, const CVkDevicePtr& device) {
    const DeviceUI served = m.ForSerialBox(device);
    return served->IsDeviceDownloading(3, served.Device());
  };
  // The plain look-up finds nothing for null even though a Dorrin object exists; only ForSerialBox
  // makes that substitution.
  EXPECT_FALSE(fake.manager->For(nullptr).Get()) << "no object serves a null device";

  EXPECT_TRUE(fake.manager->ForSerialBox(nullptr).Call(&CVkDeviceUIInterface::OpenNewConsole));
  EXPECT_EQ(usb->CallNames(), std::vector<std::string>{"OpenNewConsole"}) << "the USB Dorrin object opens it";

  usb->ClearCalls();
  EXPECT_TRUE(downloading(*fake.manager, nullptr));
  // The substitution isn't limited to null: a real device whose type has no object is also
  // answered by the USB object, which brings its count to two.
  EXPECT_TRUE(downloading(*fake.manager, MakeDevice("C", DeviceType::FrameControllerOutputOption)));
  EXPECT_EQ(usb->Calls().size(), 2u) << "a device without an object: the USB Dorrin object answers";

  auto ethernet = MakeDevice("E", DeviceType::EthernetDorrin);
  fake.Ui(DeviceType::EthernetDorrin)->answer = false;
  // A device with an object of its own keeps it. The answer is false and the USB object's count
  // stays at two.
  EXPECT_FALSE(downloading(*fake.manager, ethernet));
  EXPECT_EQ(usb->Calls().size(), 2u);

  // Without a Dorrin object there is nothing to substitute, so the serial-box look-up is empty and
  // the ordinary false answers return.
  FakeManager noUsb({DeviceType::EthernetDorrin});
  EXPECT_FALSE(downloading(*noUsb.manager, nullptr));
  EXPECT_FALSE(noUsb.manager->ForSerialBox(nullptr).Call(&CVkDeviceUIInterface::OpenNewConsole));
  EXPECT_FALSE(noUsb.manager->ForSerialBox(nullptr).Get());
}

// The manager passes the request once to each registered object. Codes 25 and 41 share a class but
// have separate objects, so each of them must be cleared.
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
    // The explicit launch policy forces a second thread. With the default policy the look-up could
    // be deferred and run inside get() on the calling thread, where it would prove nothing about
    // other threads. If the lock were held, get() would wait forever, so a regression shows up as
    // a hang rather than a failed expectation.
    auto lookup = std::async(std::launch::async, [&m] { return m.ForType(DeviceType::Frame).Get(); });
    // A lock held across the call would hold the look-up until it ends.
    otherThreadGotIn = lookup.get() != nullptr;
  };
  m.For(MakeDevice("F", DeviceType::Frame)).Call(&CVkDeviceUIInterface::OnOpenDevice);
  EXPECT_TRUE(otherThreadGotIn);
  // The callback refers to locals of this test, which are destroyed before the fake manager, so it
  // is removed while they still exist.
  fake.Ui(DeviceType::Frame)->onCall = nullptr;
}

// Each family's alarm row, in the order of the alarm pane's predicates: IP
// changed, found by another, IP conflict, name conflict, disconnect, offline,
// insert, replaced by the same kind, by another kind, parameter load failed,
// discovery, connect, auto-restore file failed, auto-restore failed, started,
// finished.
TEST(VkDeviceUIInterfaceManager, EachFamilyLogsTheEventsOfItsRow) {
  // The flags become a string of sixteen digits, so a mismatch shows the whole row at once. The
  // order of this list has to match the order of the digits in the expected rows.
  auto text = [](const UiAlarmFlags& f) {
    std::string bits;
    for (bool b : {f.ipChanged, f.discoveredByOther, f.ipConflict, f.nameConflict, f.disconnect, f.offline, f.insert,
                   f.replaceSame, f.replaceUnSame, f.loadParaFailed, f.discovery, f.connect, f.loadAutoRestoreFailed,
                   f.autoRestoreFailed, f.autoRestoreStarted, f.autoRestoreFinished})
      bits += b ? '1' : '0';
    return bits;
  };
  // Reading the Slot row "0001011111001111" from the left: no IP events, then name conflict 1,
  // disconnect 0, offline 1, insert 1, both replacements 1, parameter load failed 1, discovery and
  // connect 0, and all four auto-restore events 1. Dorrin differs from EthernetDorrin in the
  // second and third digits: it logs neither discovery by another nor an IP conflict.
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
  // A default-constructed manager holds the program's real objects, not fakes. Being local, it
  // leaves the shared instance alone, and it keeps the objects alive while the loop uses their raw
  // pointers.
  CVkDeviceUIInterfaceManager program;
  for (const auto& c : cases) {
    CVkDeviceUIInterface* ui = program.ForType(c.type).Get();
    ASSERT_NE(ui, nullptr) << c.type;
    EXPECT_EQ(text(ui->Alarms()), c.row) << c.type;
  }
}
