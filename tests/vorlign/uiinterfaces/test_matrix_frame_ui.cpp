// Matrix frames, their frame-controller pairs, frame controllers, card
// containers and cards as the shell sees them: answers, words and event
// texts, tree keys and order, properties, the frame's name edit, pings.
#include <gtest/gtest.h>

#include "../devices/ScTransferTestSupport.h"
#include "DiscoveryListener.h"
#include "LogText.h"
#include "MatrixFrameUiTestSupport.h"

namespace {

using namespace mfui;
using sctui::Menu;
using sctui::PropertyItemTexts;
using vktest::LogLineWith;
using vktest::LogOccurrences;
using vktest::LogText;

// The tables below write these types as numbers: 8 is the frame, 9 the pair, 10 a controller, 13 a
// card container, 14 an input, 12 a matrix, 15 an output card and 18 a power supply.
constexpr int32_t kFamily[] = {DeviceType::MatrixFrame,           DeviceType::HAFrameController,
                               DeviceType::FrameController,       DeviceType::FrameControllerSubBoards,
                               DeviceType::FrameControllerInput,  DeviceType::FrameControllerMatrix,
                               DeviceType::FrameControllerOutput, DeviceType::FrameControllerPower};

TEST(MatrixFrameUi, NullDeviceGivesNeutralAnswers) {
  MfUiEnv env;
  for (int32_t type : kFamily) {
    SCOPED_TRACE(type);
    auto& ui = env.Ui(type);
    EXPECT_EQ(ui.GetMenuTreeTitle(nullptr), "");
    EXPECT_EQ(ui.GetDeviceViewTitle(nullptr), "");
    EXPECT_EQ(ui.GetViewDevice(nullptr), nullptr);
    EXPECT_EQ(ui.GetAlarmLogName(nullptr), "");
    EXPECT_EQ(ui.GetAlarmLogDevID(nullptr), "");
    EXPECT_EQ(ui.GetAlarmLogIPAddr(nullptr), "");
    EXPECT_EQ(ui.GetLoadBDXFailedAlarmMsg(nullptr), "");
    EXPECT_EQ(ui.GetFPGADownloadAlarmMsg(nullptr), "");
    // 255 is the answer for two items that cannot be ordered. The tree order table below relies on
    // the same value.
    EXPECT_EQ(ui.CompareTreeDevItem(nullptr, nullptr, 0, 1, 0), 255);
    EXPECT_FALSE(ui.IsMatchedFileType(nullptr, 0, 0));
    VK_DEV_PROPERTY_GROUP_ARRAY groups;
    // One group is put in beforehand to show that a refused call does not clear the array. A
    // successful call does clear it, as the card property test checks.
    groups.push_back(std::make_unique<VK_DEV_PROPERTY_GROUP>());
    VK_DEV_PROPERTY_ITEM* ip = nullptr;
    EXPECT_FALSE(ui.GetDevPropertyItems(nullptr, groups, ip));
    EXPECT_EQ(groups.size(), 1u) << "the array is left alone";
    Menu menu;
    ui.ResetTreeMenuItem(nullptr, &menu);
    EXPECT_TRUE(menu.enabled.empty() && menu.greyed.empty());
    EXPECT_EQ(ui.GetChildFrameIconID(), 245u);
    EXPECT_EQ(ui.GetSingleSaveType(), 11);
    EXPECT_EQ(ui.GetMultiSaveType(), -1);
    EXPECT_EQ(ui.CompareItemByIP(nullptr, nullptr), 255);
    EXPECT_TRUE(ui.CanOpenConsole());
    EXPECT_FALSE(ui.IsSameBatchConfigModel(nullptr, nullptr));
    // Alarm flags, in slot order.
    const bool flags[] = {ui.Alarms().ipChanged,
                          ui.Alarms().discoveredByOther,
                          ui.Alarms().ipConflict,
                          ui.Alarms().nameConflict,
                          ui.NeedDisconnectAlarm(nullptr),
                          ui.Alarms().offline,
                          ui.Alarms().insert,
                          ui.Alarms().replaceSame,
                          ui.Alarms().replaceUnSame,
                          ui.Alarms().loadParaFailed,
                          ui.Alarms().discovery,
                          ui.Alarms().connect,
                          ui.Alarms().loadAutoRestoreFailed,
                          ui.Alarms().autoRestoreFailed,
                          ui.Alarms().autoRestoreStarted,
                          ui.Alarms().autoRestoreFinished};
    const bool expected[] = {1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0};
    EXPECT_TRUE(std::equal(std::begin(flags), std::end(flags), std::begin(expected)));
  }
  // The pair's name is a fixed text and needs no device, unlike the names of controllers and
  // cards, which are empty for null.
  EXPECT_EQ(env.Pairs().GetDeviceShowName(nullptr), "Osvar Frame Controller");
  EXPECT_EQ(env.Ui(DeviceType::FrameController).GetDeviceShowName(nullptr), "");
  EXPECT_EQ(env.Ui(DeviceType::FrameControllerInput).GetDeviceShowName(nullptr), "");
}

TEST(MatrixFrameUi, WordsEventsKeysAndImages) {
  MfUiEnv env;
  struct Row {
    int32_t type;
    int event;
    // Null means the exact text is not pinned down and the test asks only that it is not empty.
    const char* discovered;
    const char* connected;
    const char* disconnected;
    const char* alarmType;
    // In order: the plain image, the selected image, and the image of the parent item.
    int images[3];
    // Parent and device keys fit together. The containers' device key is 1027, which is 0x403, and
    // the cards' parent key is 0x10403: the same low bits with the group bit 0x10000 set. Likewise
    // the pair's 0x401 turns up in the containers' parent key 0x10401.
    uint32_t parentKey, deviceKey;
    bool children, console, redundant;
    int addResult;
    const char* multiSave;
  } rows[] = {
      {8,
       402001,
       "Discovered new frame controller.",
       "Frame Controller connected.",
       "Frame Controller Disconnected.",
       "_Frame_Controller",
       {13, 14, 17},
       0x10200,
       0x400,
       true,
       false,
       true,
       0,
       ""},
      {9,
       402001,
       "Discovered new frame controller.",
       "Osvar Frame Controller connected.",
       "Osvar Frame Controller Disconnected.",
       "_Frame_Controller",
       {13, 14, 13},
       0x10200,
       0x401,
       true,
       false,
       true,
       -1,
       ""},
      {10,
       401001,
       "Discovered new system controller.",
       "Frame Controller connected.",
       "Frame Controller Disconnected.",
       "",
       {19, 20, 19},
       0x401,
       1026,
       false,
       true,
       false,
       0,
       "Save_Multiple_FrameCtrl"},
      {13, 0, "", "", "", "", {17, 14, 17}, 0x10401, 1027, true, false, false, 0, ""},
      {14,
       402002,
       "Discovered new input card.",
       "Input Card connected.",
       "Input Card Disconnected.",
       "",
       {17, 18, 17},
       0x10403,
       1029,
       false,
       true,
       false,
       0,
       ""},
      {12,
       402004,
       nullptr,
       "Matrix Card connected.",
       "Matrix Card Disconnected.",
       "",
       {17, 18, 17},
       0x10403,
       1028,
       false,
       true,
       false,
       0,
       ""},
      {15,
       402003,
       nullptr,
       "Output Card connected.",
       "Output Card Disconnected.",
       "",
       {17, 18, 17},
       0x10403,
       1030,
       false,
       true,
       false,
       0,
       ""},
      {18,
       402001,
       "Discovered new frame controller.",
       "Power Supply connected.",
       "Power Supply Disconnected.",
       "",
       {15, 16, 15},
       0x10403,
       1031,
       false,
       true,
       false,
       0,
       ""},
  };
  // The same frame is handed to all eight interfaces, so the expected words and images have to
  // come from the interface and not from the device's own type.
  BuiltFrame f;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.type);
    auto& ui = env.Ui(r.type);
    // Starts at a value no row expects. The container row expects 0, and this shows that the call
    // really wrote it.
    int code = -7;
    const std::string text = ui.GetDiscoveryDevAlarmMsg(&code);
    EXPECT_EQ(code, r.event);
    if (r.discovered != nullptr) {
      EXPECT_EQ(text, r.discovered);
    } else {
      EXPECT_FALSE(text.empty());
    }
    EXPECT_EQ(ui.GetDevConnectAlarmMsg(f.frame), r.connected);
    EXPECT_EQ(ui.GetDevDisconnectAlarmMsg(f.frame), r.disconnected);
    EXPECT_EQ(ui.GetAlarmTypeName(f.frame), r.alarmType);
    EXPECT_EQ(ui.GetItemImage(f.frame), r.images[0]);
    EXPECT_EQ(ui.GetItemSelectedImage(f.frame), r.images[1]);
    EXPECT_EQ(ui.GetParentItemImage(), r.images[2]);
    EXPECT_EQ(ui.GetParentItemKey(f.frame, 0, false), r.parentKey);
    EXPECT_EQ(ui.GetDeviceItemKey(), r.deviceKey);
    EXPECT_EQ(ui.NeedInsertChildItems(), r.children);
    EXPECT_EQ(ui.OpenNewConsole(f.frame), r.console);
    EXPECT_EQ(ui.HasRedundantControllers(f.frame), r.redundant);
    EXPECT_EQ(ui.AddDeviceIntoList(nullptr, nullptr), r.addResult);
    EXPECT_EQ(ui.GetMultiSelDevSaveRestoreFileName(f.frame), r.multiSave);
    // The pair is passed here because the text is built from the configuration type of the device
    // given, so the expected string can be put together from the same source.
    EXPECT_EQ(ui.GetLoadBDXFailedAlarmMsg(f.pair), "No configuration file [" + f.pair->GetBDXType() + "].");
  }
  EXPECT_EQ(env.Frames().GetParentItemName(), "Routers");
  EXPECT_EQ(env.Pairs().GetParentItemName(), "Routers");
  EXPECT_EQ(env.Ui(14).GetParentItemName(), "");
}

TEST(MatrixFrameUi, ItemsADeviceBelongsTo) {
  MfUiEnv env;
  struct Row {
    int32_t type;
    // 0x10000 marks a group key. For an input card 0x10000 | 1029 belongs, as 1029 is its own
    // device key, while 0x10000 | 1030, the output cards' key, does not. Without that bit, as in
    // 1030 or 0x20000 | 1030, the answer is yes.
    uint32_t key;
    bool belongs;
  } rows[] = {
      // an input card: group keys by their low bits, device keys always
      {14, 0x10000 | 1030, false},
      {14, 0x10000 | 1029, true},
      {14, 1030, true},
      {14, 0x10000 | 1028, false},
      {14, 0x10000, false},
      {14, 0x10000 | 769, false},
      {14, 0x20000 | 1030, true},
      {15, 0x10000 | 1029, false},
      {15, 0x10000 | 1030, true},
      {12, 0x10000 | 1028, true},
      {12, 0x10000 | 1029, false},
      {18, 0x10000 | 1028, false},
      {18, 0x10000 | 1031, true},
      {10, 0x10000 | 1025, false},
      {10, 0x10000 | 1029, true},
      {13, 0x10401, false},
      {13, 0x10403, true},
      // the frame and the pair
      {8, 0x10000, false},
      {8, 0x10030, false},
      {8, 0x10070, false},
      {8, 0x10301, false},
      {8, 0x10401, true},
      {8, 0x10200, true},
      {9, 0x10403, false},
      {9, 0x10401, true},
      {9, 0x10000, true},
  };
  // A failure prints the key in decimal, so 0x10401 appears as 66561.
  for (const auto& r : rows) EXPECT_EQ(env.Ui(r.type).IsDeviceBelongToItem(r.key), r.belongs) << r.type << " " << r.key;
}

TEST(MatrixFrameUi, TitlesAndNames) {
  MfUiEnv env;
  // Sort setting 1 is the one by alias, and the show name expected for the frame is the plain
  // alias. Other settings could change that text, so it is fixed before any name is asked.
  sctui::ScUiEnv::SortType(1);
  BuiltFrame f;
  auto input = f.frame->GetInputCard(2);
  auto power = f.frame->GetPowerCard(1);
  auto inputs = f.frame->GetInputContainer();
  ASSERT_TRUE(input && power && inputs);
  EXPECT_EQ(env.Frames().GetDeviceShowName(f.frame), "Studio A");
  EXPECT_EQ(env.Frames().GetDeviceViewTitle(f.frame), "Studio A - FrameController");
  // Opening a frame shows its pair. Controllers lead to the same pair, so the three share one
  // view.
  EXPECT_EQ(env.Frames().GetViewDevice(f.frame), f.pair);
  EXPECT_EQ(env.Frames().GetDeviceTypeInfo(f.frame), "Brisal Matrices");
  EXPECT_EQ(env.Frames().GetMenuTreeTitle(f.frame), "");
  EXPECT_EQ(env.Pairs().GetMenuTreeTitle(f.pair), "MenuTree - Studio A");
  EXPECT_EQ(env.Pairs().GetMenuTreeTypeName(f.pair), "Osvar Frame Controller");
  EXPECT_EQ(env.Pairs().GetDeviceViewTitle(f.pair), "Studio A - Osvar Frame Controller");
  EXPECT_EQ(env.Pairs().GetDeviceTypeInfo(f.pair), "Studio A");
  auto& controllers = env.Ui(DeviceType::FrameController);
  EXPECT_EQ(controllers.GetDeviceShowName(f.member), "Primary - None") << "not active yet";
  // The role word comes from the announce record, but the state word stays "None" until the
  // controller is active, so both members are activated before the next checks.
  f.member->SetActive(true);
  f.partner->SetActive(true);
  EXPECT_EQ(controllers.GetDeviceShowName(f.member), "Primary - Active");
  EXPECT_EQ(controllers.GetDeviceShowName(f.partner), "Redundant - Standby");
  EXPECT_EQ(controllers.GetAlarmLogName(f.partner), "Studio A_Redundant");
  EXPECT_EQ(controllers.GetAlarmLogIPAddr(f.partner), "10.0.0.22");
  EXPECT_EQ(controllers.GetViewDevice(f.partner), f.pair);
  EXPECT_EQ(controllers.GetDeviceTypeInfo(f.member), "Osvar Frame Controller");
  // The log name starts with the name above the controller, so one without a pair has nothing to
  // build on and gives an empty text rather than a bare role.
  EXPECT_EQ(controllers.GetAlarmLogName(std::make_shared<CVkFrameController>()), "") << "no pair";

  auto& containers = env.Ui(DeviceType::FrameControllerSubBoards);
  EXPECT_EQ(containers.GetMenuTreeTitle(inputs), "MenuTree - Inputs");
  EXPECT_EQ(containers.GetMenuTreeTypeName(f.frame->GetPowerContainer()), "Power Supplies");
  EXPECT_EQ(containers.GetDeviceViewTitle(inputs), "Studio A - Inputs");
  EXPECT_EQ(containers.GetDeviceShowName(inputs), "Inputs");
  EXPECT_EQ(containers.GetDeviceTypeInfo(inputs), "Studio A");
  // 7 is not one of the container kinds, so there is no kind name. The menu title then keeps its
  // bare prefix, while the view title, which needs a parent, is empty altogether.
  auto odd = std::make_shared<CVkFrameControllerSubBoards>(7);
  EXPECT_EQ(containers.GetMenuTreeTitle(odd), "MenuTree - ");
  EXPECT_EQ(containers.GetMenuTreeTypeName(odd), "");
  EXPECT_EQ(containers.GetDeviceViewTitle(odd), "") << "no parent";

  auto& inputUi = env.Ui(DeviceType::FrameControllerInput);
  // The board number is written in three ways: "Input2" in the menu title, "Input[2]" in the view
  // title and "_Input_2" after the pair's address in the alarm log.
  EXPECT_EQ(inputUi.GetMenuTreeTitle(input), "MenuTree - Input2");
  EXPECT_EQ(inputUi.GetMenuTreeTypeName(input), "Input");
  EXPECT_EQ(inputUi.GetDeviceViewTitle(input), "Studio A - Input[2]");
  EXPECT_EQ(inputUi.GetAlarmLogIPAddr(input), f.pair->GetIPAddress() + "_Input_2");
  EXPECT_EQ(inputUi.GetAlarmLogName(input), input->GetBoardTypeText());
  EXPECT_EQ(inputUi.GetDeviceShowName(input), input->GetBoardShowName());
  EXPECT_EQ(inputUi.GetDeviceTypeInfo(input), "Inputs");
  auto& powerUi = env.Ui(DeviceType::FrameControllerPower);
  EXPECT_EQ(powerUi.GetMenuTreeTitle(power), "MenuTree - Power1");
  EXPECT_EQ(powerUi.GetMenuTreeTypeName(power), "Power Supply");
  EXPECT_EQ(powerUi.GetDeviceViewTitle(power), "Studio A - Power[1]");
  EXPECT_EQ(powerUi.GetAlarmLogIPAddr(power), f.pair->GetIPAddress() + "_Power_1");
  auto& matrixUi = env.Ui(DeviceType::FrameControllerMatrix);
  EXPECT_EQ(matrixUi.GetDeviceViewTitle(f.frame->GetMatrixCard(3)), "Studio A - Matrix[3]");
  EXPECT_EQ(env.Ui(DeviceType::FrameControllerOutput).GetAlarmLogIPAddr(f.frame->GetOutputCard(1)),
            f.pair->GetIPAddress() + "_Output_1");

  // A card without a frame above it.
  auto loose = std::make_shared<CVkFrameControllerInput>();
  EXPECT_EQ(inputUi.GetAlarmLogIPAddr(loose), "");
  EXPECT_EQ(inputUi.GetDeviceViewTitle(loose), "");
  EXPECT_EQ(inputUi.GetMenuTreeTitle(loose), "MenuTree - Input0") << "its own board number";
}

TEST(MatrixFrameUi, MatrixCardStateOnlyWhileActiveUnderARedundantPair) {
  MfUiEnv env;
  auto& ui = env.Ui(DeviceType::FrameControllerMatrix);
  for (uint32_t capability : {fctest::kRedundantMatrices, 0u}) {
    SCOPED_TRACE(capability);
    // Built anew on each pass, because the capability is handed to the constructor and decides
    // whether the state word may appear at all.
    BuiltFrame f(capability);
    auto card = f.frame->GetMatrixCard(1);
    ASSERT_NE(card, nullptr);
    const std::string name = card->GetBoardShowName();
    EXPECT_EQ(ui.GetDeviceShowName(card), name) << "inactive";
    card->SetActive(true);
    card->AddStatusBits(P2_STATUS_PRIMARY | P2_STATUS_ACTIVE);  // no record: the position word
    // With capability 0 the plain name must stay although the card is active and has its status
    // bits, so an active card alone is not enough for the suffix.
    EXPECT_EQ(ui.GetDeviceShowName(card), capability ? name + " - Active" : name);
    card->AddStatusBits(P2_STATUS_PRIMARY | P2_STATUS_STANDBY);
    EXPECT_EQ(ui.GetDeviceShowName(card), capability ? name + " - Standby" : name);
    EXPECT_EQ(ui.GetViewDevice(card), card) << "a primary card is its own view";
  }
  BuiltFrame f;
  // Card 5 is the redundant partner of card 1 in this frame. Showing either one therefore opens
  // the same view, that of the primary card.
  auto redundant = f.frame->GetMatrixCard(5);
  ASSERT_FALSE(redundant->IsPrimaryController());
  EXPECT_EQ(ui.GetViewDevice(redundant), f.frame->GetMatrixCard(1)) << "a redundant card shows its partner";
}

// Device services whose entity descriptions hold "%" and "%s".
class PercentServices : public vktest::FakeDeviceServices {
 public:
  // If this text were ever used as a format string, its own "%s" would be taken for the
  // placeholder and the "%" before it could be misread.
  std::string GetEntityTypeDescription(int32_t) override { return "50% %s In"; }
};

TEST(MatrixFrameUi, DownloadTextsKeepALiteralPlaceholder) {
  MfUiEnv env;
  BuiltFrame f;
  auto input = f.frame->GetInputCard(1);
  auto output = f.frame->GetOutputCard(1);
  // The "%s" at the end is part of the expected result: the interface leaves it for its caller to
  // fill, so it must come out unreplaced.
  const std::string expected = "Download complete - [" + input->GetDescriptionInfo() + "] board %s.";
  EXPECT_EQ(env.Ui(DeviceType::FrameControllerInput).GetFPGADownloadAlarmMsg(input), expected);
  EXPECT_EQ(env.Ui(DeviceType::FrameControllerOutput).GetFPGADownloadAlarmMsg(output),
            "Download complete - [" + output->GetDescriptionInfo() + "] board %s.");
  // An input card is passed to each of these, so the empty answer depends on the interface asked,
  // not on the device.
  for (int32_t type : {8, 9, 10, 13, 12, 18}) EXPECT_EQ(env.Ui(type).GetFPGADownloadAlarmMsg(input), "") << type;

  PercentServices services;
  vktest::ScopedDeviceServices scope(services);
  // Makes sure the replaced description is really in use, since the next check would pass without
  // it and prove nothing. rfind with position 0 tests for a prefix.
  ASSERT_EQ(input->GetDescriptionInfo().rfind("50% %s In", 0), 0u);
  EXPECT_EQ(env.Ui(DeviceType::FrameControllerInput).GetFPGADownloadAlarmMsg(input),
            "Download complete - [" + input->GetDescriptionInfo() + "] board %s.");
}

TEST(MatrixFrameUi, ContextMenus) {
  MfUiEnv env;
  BuiltFrame f;
  const std::set<uint32_t> revert = {ID_BOARD_REVERT_DOWNLOAD, ID_BOARD_REVERT_LAST_UPDATE};
  // These four are greyed whether the device is active or not; the one exception is deletion of an
  // inactive frame, handled in the loop.
  const std::set<uint32_t> grey4 = {ID_BOARD_DELETE, ID_BOARD_RESTORE, ID_BOARD_SAVE, ID_BOARD_SAVE_AUTO_RESTORE};
  struct Row {
    int32_t type;
    CVkDevicePtr device;
    // What is enabled while the device is active. An inactive device must enable nothing, so the
    // second state needs no column of its own.
    std::set<uint32_t> activeEnabled;
    std::set<uint32_t> greyed;
  } rows[] = {
      {10, f.member, revert, grey4},
      {13, f.frame->GetInputContainer(), {}, grey4},
      {14, f.frame->GetInputCard(1), revert, grey4},
      {12, f.frame->GetMatrixCard(1), revert, grey4},
      {15, f.frame->GetOutputCard(1), revert, grey4},
      {18, f.frame->GetPowerCard(1), {}, grey4},
      {9,
       f.pair,
       {},
       {ID_BOARD_DELETE, ID_BOARD_RESTORE, ID_BOARD_SAVE, ID_BOARD_SAVE_AUTO_RESTORE, ID_BOARD_REVERT_DOWNLOAD,
        ID_BOARD_REVERT_LAST_UPDATE}},
      {8, f.frame, revert, grey4},
  };
  for (auto& r : rows) {
    SCOPED_TRACE(r.type);
    ASSERT_NE(r.device, nullptr);
    for (bool active : {false, true}) {
      r.device->SetActive(active);
      // A new menu for each state, because it collects the ids it is given and would otherwise
      // carry those of the inactive pass into the active one.
      Menu menu;
      env.Ui(r.type).ResetTreeMenuItem(r.device, &menu);
      EXPECT_EQ(menu.enabled, active ? r.activeEnabled : std::set<uint32_t>{});
      std::set<uint32_t> greyed = r.greyed;
      // An inactive frame may be deleted from the tree, so its delete item must not be greyed. The
      // other rows keep it greyed in both states.
      if (r.type == 8 && !active) greyed.erase(ID_BOARD_DELETE);
      EXPECT_EQ(menu.greyed, greyed) << active;
    }
  }
}

TEST(MatrixFrameUi, FirmwareImagesThatFit) {
  MfUiEnv env;
  BuiltFrame f;
  struct Row {
    int32_t type;
    CVkDevicePtr device;
    // True where an image must fit the firmware kind as well as the entity type: input, matrix and
    // output cards. Power supplies are cards too, but the entity type alone decides for them.
    bool kindMatters;
  } rows[] = {
      {8, f.frame, false},
      {10, f.member, false},
      {13, f.frame->GetInputContainer(), false},
      {14, f.frame->GetInputCard(1), true},
      {12, f.frame->GetMatrixCard(1), true},
      {15, f.frame->GetOutputCard(1), true},
      {18, f.frame->GetPowerCard(1), false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.type);
    auto& ui = env.Ui(r.type);
    const int type = r.device->GetSubInfoEntityType();
    auto card = std::dynamic_pointer_cast<CVkFrameControllerSubBoard>(r.device);
    const int kind = card ? card->GetFirmwareKind() : 0;
    EXPECT_TRUE(ui.IsMatchedFileType(r.device, type, kind));
    EXPECT_FALSE(ui.IsMatchedFileType(r.device, type + 1, kind));
    // A kind that is off by one is refused by the rows that look at it and must make no difference
    // to the others.
    EXPECT_EQ(ui.IsMatchedFileType(r.device, type, kind + 1), !r.kindMatters);
  }
  // The pair refuses even an image of its own entity type; its controllers are the ones that
  // accept images.
  EXPECT_FALSE(env.Pairs().IsMatchedFileType(f.pair, f.pair->GetSubInfoEntityType(), 0));
}

// --- tree order ------------------------------------------------------------------------------------

TEST(MatrixFrameUi, TreeOrder) {
  MfUiEnv env;
  BuiltFrame f;
  auto frameB = std::make_shared<CVkMatrixFrame>();
  auto pairB = std::make_shared<CVkHAFrameController>();
  auto memberB = std::make_shared<CVkFrameController>();
  memberB->SetEntityRecord(fctest::FrameAnnounce("FC-B", fctest::kActivePrimary, 0));
  memberB->SetIPAddress("10.0.0.9");
  pairB->AddChildDevice(memberB);
  frameB->AddChildDevice(pairB);
  pairB->SetAlias("alpha");
  auto other = [](int32_t type, const std::string& ip, const std::string& alias) {
    auto d = std::make_shared<vktest::FakeDevice>("{" + ip + "}", type);
    d->SetIPAddress(ip);
    d->SetAlias(alias);
    return d;
  };
  auto in1 = f.frame->GetInputCard(1), in2 = f.frame->GetInputCard(2);
  // Names are compared as text, not by the number in them. After the common "input " the "2" is
  // greater than the "1" of "10", so "input 2" sorts after "Input 10".
  in1->SetAlias("input 2");
  in2->SetAlias("Input 10");
  auto inputs = f.frame->GetInputContainer(), outputs = f.frame->GetOutputContainer();
  auto matrices = f.frame->GetMatrixContainer(), powers = f.frame->GetPowerContainer();
  struct Row {
    const char* what;
    int32_t ui;
    CVkDevicePtr existing, added;
    // A positive result puts the added item above the existing one, a negative one below it. Sort
    // 0 is by address, 1 by alias, 2 by alias then address and 3 by address then alias; order 1 is
    // descending and turns the sign of names, kinds and addresses.
    int level, sort, order, result;
  } rows[] = {
      // frame controllers: the primary above the redundant one
      {"redundant in tree, primary added", 10, f.partner, f.member, 0, 1, 0, 1},
      {"primary in tree, redundant added", 10, f.member, f.partner, 0, 1, 0, 0},
      {"descending, redundant in tree", 10, f.partner, f.member, 0, 1, 1, -1},
      {"descending, primary in tree", 10, f.member, f.partner, 0, 1, 1, 0},
      {"controller against a card", 10, f.member, in1, 0, 1, 0, 255},
      // cards by name, ignoring case
      {"input 2 against Input 10", 14, in1, in2, 0, 1, 0, 1},
      {"Input 10 against input 2", 14, in2, in1, 0, 1, 0, -1},
      {"descending", 14, in1, in2, 0, 1, 1, -1},
      {"card against a container", 14, in1, inputs, 0, 1, 0, 255},
      // containers by kind, the pair before them in both orders
      {"inputs then outputs", 13, inputs, outputs, 0, 1, 0, -1},
      {"power supplies then matrices", 13, powers, matrices, 0, 1, 0, 1},
      {"descending kinds", 13, powers, matrices, 0, 1, 1, -1},
      {"pair added to a container", 13, inputs, f.pair, 0, 1, 0, 1},
      {"pair added to a container, descending", 13, inputs, f.pair, 0, 1, 1, 1},
      {"container added to the pair", 9, f.pair, inputs, 0, 1, 0, 0},
      {"container added to the pair, descending", 9, f.pair, inputs, 0, 1, 1, 0},
      {"pair against a controller", 9, f.pair, f.member, 0, 1, 0, 255},
      // frames by address at tree level 1, else by the sort setting
      {"by address at level 1", 8, f.frame, frameB, 1, 1, 0, 1},
      {"by alias", 8, f.frame, frameB, 0, 1, 0, 1},
      {"by alias, descending", 8, f.frame, frameB, 0, 1, 1, -1},
      {"by alias and address", 8, f.frame, frameB, 0, 2, 0, 1},
      {"by address", 8, f.frame, frameB, 0, 0, 0, 1},
      {"by address and alias", 8, f.frame, frameB, 0, 3, 0, 1},
      {"no such sort", 8, f.frame, frameB, 0, 4, 0, 255},
      {"system-controller pair", 8, f.frame, other(6, "10.0.0.30", "zulu"), 0, 1, 0, -1},
      {"small-scale system", 8, f.frame, other(34, "10.0.0.30", "aaa"), 0, 1, 0, 1},
      {"stand-alone Orvik", 8, f.frame, other(30, "10.0.0.30", "aaa"), 1, 1, 0, -1},
      {"Orvik matrix", 8, f.frame, other(23, "10.0.0.1", "aaa"), 0, 0, 0, 1},
      {"another type", 8, f.frame, other(255, "10.0.0.1", "aaa"), 0, 1, 1, 255},
  };
  for (const auto& r : rows) {
    const int got = env.Ui(r.ui).CompareTreeDevItem(r.existing, r.added, r.level, r.sort, r.order);
    // 255 and 0 have meanings of their own and are compared exactly. For the rest only the sign
    // counts, since a comparison may return any size of number.
    if (r.result == 255 || r.result == 0) {
      EXPECT_EQ(got, r.result) << r.what;
    } else {
      EXPECT_EQ(got > 0 ? 1 : got < 0 ? -1 : 0, r.result) << r.what << " gave " << got;
    }
  }
}

// --- properties --------------------------------------------------------------------------------------

TEST(MatrixFrameUi, ControllerAndCardProperties) {
  MfUiEnv env;
  BuiltFrame f;
  VK_DEV_PROPERTY_GROUP_ARRAY groups;
  VK_DEV_PROPERTY_ITEM* ip = nullptr;
  ASSERT_TRUE(env.Ui(10).GetDevPropertyItems(f.member, groups, ip));
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0]->title, "Frame Controller Properties");
  EXPECT_EQ(groups[0]->device, f.member);
  // Each item is turned into "name=value", with " (ro)" added when it is read-only, so a single
  // comparison covers the name, the value and whether it can be edited.
  auto items = PropertyItemTexts(*groups[0]);
  ASSERT_EQ(items.size(), 8u);
  EXPECT_EQ(items[2], "Primary Serial Number=FC-P (ro)");
  EXPECT_EQ(items[3], "IP=10.0.0.21 (ro)");
  // The returned pointer refers to an item owned by the groups array. It is good only until that
  // array is filled again.
  EXPECT_EQ(ip, groups[0]->items[3].get());
  EXPECT_EQ(std::vector<std::string>(items.begin() + 4, items.end()),
            (std::vector<std::string>{"Support Redundant Matrix=True (ro)", "Strobe=263 (ro)", "Input Offset=0 (ro)",
                                      "Output Offset=0 (ro)"}));

  struct Row {
    int32_t type;
    CVkDevicePtr device;
    const char* title;
    std::vector<std::string> items;
  } rows[] = {
      {13, f.frame->GetInputContainer(), "Inputs Properties", {"Name=Inputs (ro)", "SlotNum=2 (ro)"}},
      {14,
       f.frame->GetInputCard(2),
       "Frame Controller Input Properties",
       {"Type=" + f.frame->GetInputCard(2)->GetBoardTypeText() + " (ro)",
        "Start Input=" + std::to_string(static_cast<uint16_t>(f.frame->GetInputCard(2)->GetFirstInput())) + " (ro)",
        "End Input=" + std::to_string(static_cast<uint16_t>(f.frame->GetInputCard(2)->GetLastInput())) + " (ro)"}},
      {18,
       f.frame->GetPowerCard(1),
       "Frame Controller Output Properties",
       {"Type=" + f.frame->GetPowerCard(1)->GetBoardTypeText() + " (ro)"}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.type);
    // A leftover group is added on purpose. The call has to clear the array and leave its single
    // new group, or groups of earlier devices would pile up.
    groups.push_back(std::make_unique<VK_DEV_PROPERTY_GROUP>());
    ASSERT_TRUE(env.Ui(r.type).GetDevPropertyItems(r.device, groups, ip));
    ASSERT_EQ(groups.size(), 1u) << "the old groups are gone";
    EXPECT_EQ(groups[0]->title, r.title);
    EXPECT_EQ(PropertyItemTexts(*groups[0]), r.items);
    // Containers and cards have no address item. The pointer must be reset too, because the item
    // it pointed to went away with the old groups.
    EXPECT_EQ(ip, nullptr);
  }

  // A matrix card shows its ranges from its record.
  fctest::Card m;
  // Offsets count from zero, but the texts count from one. Inputs with offset 16 and count 16 show
  // as 17 - 32, and outputs with offset 4 and count 8 as 5 - 12.
  m.kind = 3, m.board = 1, m.inputOffset = 16, m.inputCount = 16, m.outputOffset = 4, m.outputCount = 8;
  f.frame->SetMatrixCardData(1, fctest::AsRecord(fctest::CardRecord(m)));
  ASSERT_TRUE(env.Ui(12).GetDevPropertyItems(f.frame->GetMatrixCard(1), groups, ip));
  EXPECT_EQ(groups[0]->title, "Frame Controller Matrix Properties");
  items = PropertyItemTexts(*groups[0]);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[1], "Input Range=17 - 32 (ro)");
  EXPECT_EQ(items[2], "Output Range=5 - 12 (ro)");
}

TEST(MatrixFrameUi, FrameProperties) {
  MfUiEnv env;
  BuiltFrame f;
  // Set on the pair and read back from the frame's group below: the frame takes its expanded state
  // from its pair.
  f.pair->SetPropertiesExpanded(true);
  VK_DEV_PROPERTY_GROUP_ARRAY groups;
  VK_DEV_PROPERTY_ITEM* ip = nullptr;
  ASSERT_TRUE(env.Frames().GetDevPropertyItems(f.frame, groups, ip));
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0]->title, "Frame Controller Properties");
  EXPECT_EQ(groups[0]->device, f.frame);
  EXPECT_EQ(groups[0]->expanded, 1);
  const int type = f.pair->GetP2EntityType();
  // The frame is not active yet, so all items are read-only, the name among them. The order is
  // part of what is checked.
  const std::vector<std::string> expected = {
      "Name=Studio A (ro)",
      "Base IP=10.0.0.21 (ro)",
      "Type=" + CVkDBHarnwell::GetEntityClassDescription(type) + " (ro)",
      "Sub Type=" + CVkDBHarnwell::GetEntitySubTypeDescription(type, f.pair->GetP2EntitySubtype()) + " (ro)",
      "Primary Serial Number=FC-P (ro)",
      "Redundant Serial Number=FC-P-R (ro)",
      "Support Redundant Matrix=True (ro)",
      "Strobe=263 (ro)",
      "Input Offset=0 (ro)",
      "Output Offset=0 (ro)",
      "Number of Input Slots=2 (ro)",
      "Number of Output Slots=2 (ro)",
      "Max Number of Matrix Cards=8 (ro)",
      "Max Number of Power Supplies=1 (ro)"};
  EXPECT_EQ(PropertyItemTexts(*groups[0]), expected);
  ASSERT_NE(ip, nullptr);
  EXPECT_EQ(ip->name, "Base IP");

  // Active: the name is editable. A missing controller leaves its serial empty.
  f.frame->SetActive(true);
  // f still holds the partner, so it leaves the pair without being destroyed. Its serial row stays
  // with an empty value, and the rows after it keep their places.
  f.pair->RemoveChildDevice(f.partner.get());
  ASSERT_TRUE(env.Frames().GetDevPropertyItems(f.frame, groups, ip));
  auto items = PropertyItemTexts(*groups[0]);
  EXPECT_EQ(items[0], "Name=Studio A");
  EXPECT_EQ(items[5], "Redundant Serial Number= (ro)");
  // The frame shows its address but offers no way to apply a new one; the Apply button is found in
  // the pair's properties.
  for (const auto& item : groups[0]->items) EXPECT_NE(item->kind, VK_DEV_PROPERTY_KIND_BUTTON);
}

TEST(MatrixFrameUi, PairPropertiesUnderRuleE) {
  MfUiEnv env;
  BuiltFrame f;
  struct Case {
    int mode;
    bool active;
    // The address can be edited only in work mode 0 with an active pair. An inactive pair in mode
    // 0 still gets the Apply button, but its address items are locked; mode 1 has no button at
    // all.
    bool editable;
    bool locked;
    bool apply;
  } cases[] = {{0, true, true, false, true},
               {0, false, false, true, true},
               {1, true, false, true, false},
               {1, false, false, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + (c.active ? " active" : " inactive"));
    CVkWorkSpace::GetInstance()->SetWorkMode(c.mode);
    f.pair->SetActive(c.active);
    VK_DEV_PROPERTY_GROUP_ARRAY groups;
    VK_DEV_PROPERTY_ITEM* ip = nullptr;
    ASSERT_TRUE(env.Pairs().GetDevPropertyItems(f.pair, groups, ip));
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0]->title, "Osvar Frame Controller Properties");
    auto first = PropertyItemTexts(*groups[0]);
    ASSERT_EQ(first.size(), 9u);
    EXPECT_EQ(first[0], "Name=Studio A (ro)");
    EXPECT_EQ(first[4], "Redundant Serial Number=FC-P-R (ro)");
    EXPECT_EQ(first[8], "Output Offset=0 (ro)");
    EXPECT_EQ(groups[1]->title, "IP Address");
    auto& ipItems = groups[1]->items;
    // The button is the fifth item when present, after the four address items, so their indices
    // are the same in both modes.
    ASSERT_EQ(ipItems.size(), c.apply ? 5u : 4u);
    EXPECT_EQ(ip, ipItems[0].get());
    EXPECT_EQ(ipItems[0]->name, "Base IP");
    EXPECT_EQ(ipItems[0]->value, "10.0.0.21");
    EXPECT_EQ(ipItems[1]->name, "Active IP Address");
    EXPECT_EQ(ipItems[1]->readOnly, 1);
    // Index 1 is left out because the active address is read-only in all the cases, as checked
    // just above.
    for (size_t i : {0u, 2u, 3u}) {
      EXPECT_EQ(ipItems[i]->readOnly, c.editable ? 0 : 1) << ipItems[i]->name;
      if (c.mode == 0) {
        EXPECT_EQ(ipItems[i]->flag, c.locked ? 1 : 0) << ipItems[i]->name;
      }
    }
    if (c.apply) {
      EXPECT_EQ(ipItems[4]->name, "Apply");
      EXPECT_EQ(ipItems[4]->kind, VK_DEV_PROPERTY_KIND_BUTTON);
      EXPECT_EQ(ipItems[4]->flag, 0);
    }
  }
  // The workspace is a singleton, so a mode left at 1 would carry over into tests that run later
  // in the same process.
  CVkWorkSpace::GetInstance()->SetWorkMode(0);
}

// --- the frame's name -----------------------------------------------------------------------------------

TEST(MatrixFrameUi, NameEditsThatChangeNothing) {
  MfUiEnv env;
  BuiltFrame f;
  f.frame->SetActive(true);
  auto& ui = env.Frames();
  // True here means the edit was not this interface's business, so the caller may go on; an empty
  // name or a null device is turned down with false.
  EXPECT_TRUE(ui.DevPropChangeUIHandle(f.frame, "Base IP", 1, f.frame, "10.0.0.1")) << "another caption";
  EXPECT_FALSE(ui.DevPropChangeUIHandle(f.frame, "Name", 1, f.frame, ""));
  EXPECT_FALSE(ui.DevPropChangeUIHandle(nullptr, "Name", 1, f.frame, "X"));

  // The clash is with a device of a different type, so names are compared across the registry and
  // not only among matrix frames.
  auto other = std::make_shared<vktest::FakeDevice>("{O}", DeviceType::Frame);
  other->SetAlias("Taken");
  CVkDBHarnwell::GetInstance()->AppendDevice(other);
  EXPECT_FALSE(ui.DevPropChangeUIHandle(f.frame, "Name", 1, f.frame, "Taken")) << "the conflict is declined";
  // Exactly one prompt: the user was asked once about the clash, and declining leaves the alias as
  // it was.
  EXPECT_EQ(env.ui.Prompts().size(), 1u);
  EXPECT_EQ(f.frame->GetAlias(), "Studio A");

  // No active controller: accepted, the old alias stays.
  f.member->SetActiveStandbyBits(P2_STATUS_STANDBY);
  ASSERT_EQ(f.pair->GetActiveFrameController(), nullptr);
  EXPECT_TRUE(ui.DevPropChangeUIHandle(f.frame, "Name", 1, f.frame, "New"));
  EXPECT_EQ(f.frame->GetAlias(), "Studio A");
  EXPECT_TRUE(env.frame.calls.empty());

  CVkWorkSpace::GetInstance()->SetMainFrame(0);
  EXPECT_FALSE(ui.DevPropChangeUIHandle(f.frame, "Name", 1, f.frame, "New"));
  // The handle is put back before env is torn down, so nothing after this check runs against a
  // shell without a window.
  CVkWorkSpace::GetInstance()->SetMainFrame(env.mainFrame.Hwnd());
}

TEST(MatrixFrameUi, RenameReachesBothControllers) {
  for (int sort : {0, 1, 2, 3}) {
    SCOPED_TRACE(sort);
    MfUiEnv env;
    sctui::ScUiEnv::SortType(sort);
    // Only the ping is answered. A rename frame gets no reply, so the new name has to be taken
    // over without waiting for one.
    auto answer = [](const vktest::ScriptedP2Peer::Frame& f) -> std::vector<vktest::PeerBytes> {
      if (f.type == 224) return {vktest::PeerFrame(225)};
      return {};
    };
    // One peer for each controller, so that a name sent twice to the same one could not pass for
    // reaching both. They are declared before the frame and therefore outlive its connections.
    vktest::ScriptedP2Peer primary(answer), redundant(answer);
    BuiltFrame f;
    f.member->AttachProtocol(nullptr, "10.0.0.21");
    vktest::RedirectTransport(*f.member, primary.Port());
    f.partner->AttachProtocol(nullptr, "10.0.0.22");
    vktest::RedirectTransport(*f.partner, redundant.Port());
    for (const auto& m : {f.member, f.partner}) {
      m->SetActive(true);
      ASSERT_EQ(m->Connect(), 0);
    }
    f.frame->SetActive(true);

    // 64 characters are refused with a box.
    EXPECT_FALSE(env.Frames().DevPropChangeUIHandle(f.frame, "name", 5, f.frame, std::string(64, 'x')));
    EXPECT_EQ(env.ui.BoxTexts(), std::vector<std::string>{"The maximum length of name is 64."});
    // 63 characters, counted as characters: two bytes each here.
    std::string name63;
    // 63 characters of two bytes make 126 bytes. A limit that counted bytes would refuse this
    // name.
    for (int i = 0; i < 63; ++i) name63 += "\xC3\xA9";
    EXPECT_TRUE(env.Frames().DevPropChangeUIHandle(f.frame, "Name", 5, f.frame, name63));
    EXPECT_EQ(f.frame->GetAlias(), name63);
    EXPECT_EQ(f.pair->GetAlias(), name63);
    // The frames arrive on the peers' side in their own time, so the test waits for them instead
    // of reading a count at once.
    ASSERT_TRUE(primary.WaitForFrames(305, 1));
    ASSERT_TRUE(redundant.WaitForFrames(305, 1));
    std::vector<std::string> calls = {"FreshDeviceTitle"};
    // With the sort by address (0) the tree text is not rewritten. For the other settings the
    // expected text is asked after the rename and so holds the new name.
    if (sort != 0) calls.push_back("SetDeviceTreeItemText:5=" + env.Frames().GetDeviceShowName(f.frame));
    EXPECT_EQ(env.frame.calls, calls);
    f.pair->Disconnect();
  }
}

// --- ping and rediscovery ----------------------------------------------------------------------------

TEST(MatrixFrameUi, PingFailureOfAFrame) {
  MfUiEnv env;
  BuiltFrame idle;
  // The two frames in this test get addresses of their own, because the log lines are counted by
  // address and must not be mixed up.
  idle.member->SetIPAddress("10.0.0.95");
  idle.frame->SetActive(false);
  env.Frames().DoPingFail(idle.frame);
  EXPECT_EQ(LogOccurrences("Ping IP: 10.0.0.95 failed."), 1u);
  // An inactive frame has nothing to lose, so the failed ping is logged but no offline line
  // follows.
  EXPECT_EQ(LogOccurrences("Device 10.0.0.95 is offline."), 0u);

  BuiltFrame f;
  f.member->SetIPAddress("10.0.0.96");
  f.frame->SetActive(true);
  f.frame->SetDiscovered(true);
  // For an active frame the failure does more: it logs a second line, clears the active and
  // discovered marks and posts a disconnect for the frame.
  env.Frames().DoPingFail(f.frame);
  EXPECT_NE(LogLineWith("Ping IP: 10.0.0.96 failed.").find("[Info]"), std::string::npos);
  EXPECT_NE(LogLineWith("Device 10.0.0.96 is offline.").find("[Info]"), std::string::npos);
  EXPECT_FALSE(f.frame->IsActive());
  EXPECT_FALSE(f.frame->IsDiscovered());
  // The disconnect is posted rather than sent, so it can be counted only after the queue has been
  // pumped.
  env.mainFrame.PumpAll();
  ASSERT_EQ(env.mainFrame.Count(vkmsg::UM_DEVICE_DISCONNECT), 1u);
  EXPECT_EQ(env.mainFrame.Posted_().back().device, f.frame);

  // The cards and controllers are pinged through their frame only.
  env.Ui(DeviceType::FrameController).DoPingFail(f.member);
  env.Ui(DeviceType::FrameControllerInput).DoPingFail(f.frame->GetInputCard(1));
  // Still one line, the one from the frame: the two calls above must add nothing, or a single
  // failure would be reported several times.
  EXPECT_EQ(LogOccurrences("Ping IP: 10.0.0.96 failed."), 1u);
}

TEST(MatrixFrameUi, RediscoverySendsOneInquiryPerAddress) {
  MfUiEnv env;
  vktest::DiscoveryListener listener;
  ASSERT_TRUE(listener.Ready());

  // A frame whose pair has three members at the loopback address.
  auto frame = std::make_shared<CVkMatrixFrame>();
  auto pair = std::make_shared<CVkHAFrameController>();
  for (int i = 0; i < 3; ++i) {
    auto member = std::make_shared<CVkFrameController>();
    // Loopback brings the datagrams back to the listener on this machine. All three members share
    // the address on purpose.
    member->SetIPAddress("127.0.0.1");
    pair->AddChildDevice(member);
  }
  frame->AddChildDevice(pair);
  std::vector<std::string> addresses;
  frame->GetIPArray(addresses);
  // Equal addresses are not merged into one, so three members give three entries and, further
  // down, three datagrams.
  ASSERT_EQ(addresses.size(), 3u);
  // The log may already hold such lines, so the count taken before the call is subtracted from the
  // one after it.
  const size_t before = LogOccurrences("Send discovery packge to device - IP: 127.0.0.1");
  env.Frames().SendDiscoveryPackge(frame);
  const int datagrams = listener.Count(3);
  EXPECT_EQ(datagrams, 3);
  EXPECT_EQ(LogOccurrences("Send discovery packge to device - IP: 127.0.0.1") - before, 3u);
}

// --- the manager -------------------------------------------------------------------------------------------

TEST(MatrixFrameUi, ManagerRowsAndFallbacks) {
  MfUiEnv env;
  for (int32_t type : kFamily) EXPECT_NE(env.manager.ForType(type).Get(), nullptr) << type;
  // These numbers lie between the family's types but have no interface. Asking for one must give
  // an empty handle, not that of a neighbour.
  for (int32_t type : {11, 16, 17}) EXPECT_EQ(env.manager.ForType(type).Get(), nullptr) << type;
  auto option = std::make_shared<vktest::FakeDevice>("{O}", DeviceType::FrameControllerOutputOption);
  // The calls go through the handle that For returns, which supplies a neutral answer for an
  // option device: an empty text here, and true for closing the view.
  EXPECT_EQ(env.manager.For(option).Call(&CVkDeviceUIInterface::GetMenuTreeTitle), "");
  EXPECT_EQ(env.manager.For(option).Call(&CVkDeviceUIInterface::GetDeviceShowName), "");
  EXPECT_TRUE(env.manager.For(option).Call(&CVkDeviceUIInterface::ViewClose));
  BuiltFrame f;
  CVkDevicePtr power = f.frame->GetPowerCard(1);
  EXPECT_FALSE(env.manager.ForBatchOf(f.member, power).Call(&CVkDeviceUIInterface::IsSameBatchConfigModel, power));
  // Even two controllers of the same pair do not count as the same batch model, so the answer does
  // not hang on the types being different as in the check above.
  EXPECT_FALSE(env.manager.ForBatchOf(f.member, f.partner)
                   .Call(&CVkDeviceUIInterface::IsSameBatchConfigModel, CVkDevicePtr(f.partner)));
  // The manager picks the interface from the device's type, so the container answers with its kind
  // name through the same call that gave the option an empty text.
  EXPECT_EQ(env.manager.For(f.frame->GetInputContainer()).Call(&CVkDeviceUIInterface::GetDeviceShowName), "Inputs");
}

}  // namespace
