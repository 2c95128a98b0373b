// The audio routing system's devices as the shell sees them: tree answers,
// titles, order, event texts, menus, settings names, firmware fit, pings.
#include <gtest/gtest.h>

#include "DiscoveryListener.h"
#include "LogText.h"
#include "OrvikUiTestSupport.h"
#include "platform/Clock.h"
#include "vorlign/devices/VkHASystemcontroller.h"

namespace {

using namespace orvikui;
using vktest::LogLineWith;
using vktest::LogOccurrences;
using vktest::LogText;
using vktest::OrvikBranch;

// Types 25 and 41 are answered by one class, and so are 27 and 42, but each type must have an
// object of its own. The pointer comparison proves the objects differ and the casts prove the
// class. Either check alone would pass if the manager handed out a shared object or an unrelated
// class.
TEST(OrvikUi, ManagerGivesTheEnhancedKindsSecondObjectsOfTheirClass) {
  ScUiEnv env;
  auto* pelto = env.manager.ForType(DeviceType::OrvikPelto).Get();
  auto* ePelto = env.manager.ForType(DeviceType::OrvikEPelto).Get();
  auto* zarn = env.manager.ForType(DeviceType::OrvikZarn).Get();
  auto* saltor = env.manager.ForType(DeviceType::OrvikSaltor1500).Get();
  ASSERT_TRUE(pelto && ePelto && zarn && saltor);
  EXPECT_NE(pelto, ePelto);
  EXPECT_NE(zarn, saltor);
  EXPECT_NE(dynamic_cast<CVkOrvikPeltoUIInterface*>(ePelto), nullptr);
  EXPECT_NE(dynamic_cast<CVkOrvikZarnUIInterface*>(saltor), nullptr);
  // Types 41 and 42 lie outside the run 23 to 33, so they are listed by hand. A new device type
  // has to be added here, and to the type loops further down where it applies.
  for (int32_t type : {23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 41, 42})
    EXPECT_NE(env.manager.ForType(type).Get(), nullptr) << type;
}

// One row holds the answers expected from one device type. A discovery value of 0 means the type
// leaves the caller's code alone, and the empty strings are answers that are checked like the
// others.
struct ClassRow {
  int32_t type;
  int itemImage, parentImage;
  const char* parentName;
  uint32_t parentKey, itemKey;
  bool children, redundant, console;
  int single, multi;
  const char* alarmType;
  int discovery;
  const char* discoveryText;
  const char* connect;
  const char* disconnect;
  const char* multiFile;
};

// Every row is asked with the same board group device, whatever kind the interface normally
// serves. The answers in the table therefore have to come from the interface's own class and not
// from the device's type.
TEST(OrvikUi, ConstantAnswersOfEachClass) {
  ScUiEnv env;
  // The keys link the levels of the tree: type 27 has parent key 1540, the item key of type 26,
  // and type 32 has parent key 1794, the item key of type 31. Change such a pair together. The
  // rows for 25 and 41 are equal apart from the type, as are those for 27 and 42.
  const ClassRow rows[] = {
      {23, 21, 13, "Routers", 0x10200, 1537, true, false, true, 12, 13, "_Orvik_Matrix", 403001,
       "Discovered new Orvik matrix.", "Orvik connected.", "Orvik Disconnected.", "Save_Multiple_Orvik"},
      {24, 13, 13, "Routers", 0x10200, 1539, true, false, true, 14, 15, "_HA_Pelto", 0, "", "Pelto connected.",
       "Pelto Disconnected.", "Save_Multiple_HAPelto"},
      {25, 21, 21, "Routers", 0x10200, 1539, true, false, true, 14, 15, "_Pelto", 0, "", "Pelto connected.",
       "Pelto Disconnected.", "Save_Multiple_Pelto"},
      {41, 21, 21, "Routers", 0x10200, 1539, true, false, true, 14, 15, "_Pelto", 0, "", "Pelto connected.",
       "Pelto Disconnected.", "Save_Multiple_Pelto"},
      {26, 13, 13, "Routers", 0x10200, 1540, true, true, false, 16, -1, "_Frame_Controller", 402001,
       "Discovered new frame controller.", "Orvik connected.", "Orvik Disconnected.", ""},
      {27, 21, 13, "", 1540, 1541, false, false, true, 16, 17, "_Zarn", 401001, "Discovered new system controller.",
       "Frame Controller connected.", "Frame Controller Disconnected.", "Save_Multiple_Zarn"},
      {42, 21, 13, "", 1540, 1541, false, false, true, 16, 17, "_Zarn", 401001, "Discovered new system controller.",
       "Frame Controller connected.", "Frame Controller Disconnected.", "Save_Multiple_Zarn"},
      {28, 17, 17, "", 0x10200, 1542, true, false, false, 18, -1, "", 0, "", "", "", ""},
      {29, 17, 17, "", 0x10200, 1543, false, false, false, 24, -1, "_Orvik_Sub_Board", 403002,
       "Discovered new Orvik I/O Card.", "I/O Card connected.", "I/O Card Disconnected.",
       "Save_Multiple_OrvikSubBoard"},
      {30, 21, 13, "Routers", 0x10200, 1793, true, false, true, 20, -1, "_Orvik_Standalone", 403001,
       "Discovered new Orvik matrix.", "Orvik connected.", "Orvik Disconnected.", "Save_Multiple_OrvikSA"},
      {31, 13, 13, "Routers", 0x10200, 1794, true, true, false, 22, -1, "_Frame_Controller", 402001,
       "Discovered new frame controller.", "Orvik Standalone connected.", "Orvik Standalone Disconnected.", ""},
      {32, 21, 13, "", 1794, 1795, false, false, true, 22, 23, "_Zarn", 401001, "Discovered new system controller.",
       "Frame Controller connected.", "Frame Controller Disconnected.", "Save_Multiple_Zarn"},
      {33, 17, 17, "", 0x10200, 1543, false, false, true, 24, -1, "_Orvik_Sub_Board", 403002,
       "Discovered new Orvik I/O Card.", "I/O Card connected.", "I/O Card Disconnected.",
       "Save_Multiple_OrvikSubBoard"},
  };
  auto device = std::make_shared<CVkOrvikSubBoards>();
  for (const auto& r : rows) {
    // The type number is attached to each failure in this pass, since the expectations below are
    // shared by all rows and would not say which one failed.
    SCOPED_TRACE(r.type);
    auto& ui = Ui(env, r.type);
    EXPECT_EQ(ui.GetItemImage(device), r.itemImage);
    EXPECT_EQ(ui.GetParentItemImage(), r.parentImage);
    EXPECT_EQ(ui.GetParentItemName(), r.parentName);
    EXPECT_EQ(ui.GetParentItemKey(device, 0, false), r.parentKey);
    EXPECT_EQ(ui.GetDeviceItemKey(), r.itemKey);
    EXPECT_EQ(ui.NeedInsertChildItems(), r.children);
    EXPECT_EQ(ui.HasRedundantControllers(device), r.redundant);
    EXPECT_EQ(ui.OpenNewConsole(device), r.console);
    EXPECT_EQ(ui.GetSingleSaveType(), r.single);
    EXPECT_EQ(ui.GetMultiSaveType(), r.multi);
    EXPECT_EQ(ui.GetAlarmTypeName(device), r.alarmType);
    // The code starts at 7 so that an untouched value can be told from a written zero. Type 24 has
    // discovery 0 and must leave 7 behind, while type 23 must overwrite it with 403001.
    int code = 7;
    EXPECT_EQ(ui.GetDiscoveryDevAlarmMsg(&code), r.discoveryText);
    EXPECT_EQ(code, r.discovery == 0 ? 7 : r.discovery);
    EXPECT_EQ(ui.GetDevConnectAlarmMsg(device), r.connect);
    EXPECT_EQ(ui.GetDevDisconnectAlarmMsg(device), r.disconnect);
    EXPECT_EQ(ui.GetMultiSelDevSaveRestoreFileName(device), r.multiFile);
    // A null device gives an empty name even for the types that have a fixed one in the table, so
    // the device is tested before the constant is returned.
    EXPECT_EQ(ui.GetMultiSelDevSaveRestoreFileName(nullptr), "");
    // What all eleven answer alike.
    EXPECT_EQ(ui.GetItemSelectedImage(device), 14);
    EXPECT_EQ(ui.GetChildFrameIconID(), 245u);
    // 255 is the answer of an interface that sets no order. These three comparisons give it for
    // every type, so sorting rests on CompareTreeDevItem, which the tree order test covers.
    EXPECT_EQ(ui.CompareItemByIP(device, device), 255);
    EXPECT_EQ(ui.CompareItemByName(device, device), 255);
    EXPECT_EQ(ui.CompareItemByNameAndIP(device, device), 255);
    EXPECT_TRUE(ui.ReservedTypeFlag());
    EXPECT_TRUE(ui.IsInsertable(device, 0));
    EXPECT_TRUE(ui.CanOpenConsole());
    EXPECT_TRUE(ui.CheckOnlineUpdateAllowed(device));
    EXPECT_TRUE(ui.RequestDownloadSoftwareDirect({}, FLASH_IMAGE_INFO{}, device));
    EXPECT_FALSE(ui.ViewReconnect(device));
    EXPECT_FALSE(ui.ViewClose(device));
    EXPECT_FALSE(ui.NeedBoldItem());
    EXPECT_FALSE(ui.IsBatchConfigSupported());
    EXPECT_FALSE(ui.IsConfigCommandEnabled(device));
    EXPECT_TRUE(ui.CanRefreshView(device));
    EXPECT_TRUE(ui.CheckForChangedConfiguration(device));
    EXPECT_EQ(ui.GetConnectionDevice(device), device);
    EXPECT_EQ(ui.GetCloseDevice(device), device);
    // These event switches are on for every type. NeedDisconnectAlarm is a call that takes the
    // device, while the others are plain fields of the Alarms() result.
    const bool yes[] = {
        ui.Alarms().ipChanged,          ui.Alarms().discoveredByOther, ui.Alarms().ipConflict, ui.Alarms().nameConflict,
        ui.NeedDisconnectAlarm(device), ui.Alarms().loadParaFailed,    ui.Alarms().discovery,  ui.Alarms().connect};
    for (bool b : yes) EXPECT_TRUE(b);
    const bool no[] = {ui.Alarms().offline,
                       ui.Alarms().insert,
                       ui.Alarms().replaceSame,
                       ui.Alarms().replaceUnSame,
                       ui.Alarms().loadAutoRestoreFailed,
                       ui.Alarms().autoRestoreFailed,
                       ui.Alarms().autoRestoreStarted,
                       ui.Alarms().autoRestoreFinished};
    for (bool b : no) EXPECT_FALSE(b);
    // The bracketed part comes from the device passed in, here the board group, so the text is the
    // same for every row although the interface changes.
    EXPECT_EQ(ui.GetLoadBDXFailedAlarmMsg(device), "No configuration file [OrvikSubBoards_1.0.0].");
    EXPECT_EQ(ui.GetLoadBDXFailedAlarmMsg(nullptr), "");
    EXPECT_EQ(ui.GetReplaceUnSameAlarmMsg(device, device), "");
    // The nested condition comes down to two cases: type 31 answers -1 and every other type
    // answers 0. Both arguments are null here, so the -1 of type 31 does not depend on a device
    // being given.
    EXPECT_EQ(ui.AddDeviceIntoList(nullptr, nullptr),
              (r.type == 27 || r.type == 42 || r.type == 31) ? (r.type == 31 ? -1 : 0) : 0);
  }
}

// This repeats the merge question with a real first device, to show that -1 and 0 stay the same as
// for null. Types 26, 30, 41 and 42 are not asked here; the constant table covers them with two
// null arguments.
TEST(OrvikUi, OnlyTheControllerPairsAnswerMinusOneToAMerge) {
  ScUiEnv env;
  auto anyDevice = std::make_shared<CVkOrvikSubBoards>();
  EXPECT_EQ(Ui(env, 31).AddDeviceIntoList(anyDevice, nullptr), -1);
  for (int32_t type : {23, 24, 25, 27, 28, 29, 32, 33})
    EXPECT_EQ(Ui(env, type).AddDeviceIntoList(anyDevice, nullptr), 0);
}

// A refusal needs two things: the high half of the key must be 1 and the low half must be on the
// type's list. Type 27 refuses 0x10604 because 0x604 is 1540, yet accepts plain 1540 and 0x20604.
TEST(OrvikUi, TreeMembership) {
  ScUiEnv env;
  // The refused values are the low 16 bits only; the loop adds the high half. Types 23 and 30 each
  // list the other's item key, 1793 and 1537, which keeps framed and standalone routers out of
  // each other's branch.
  struct Row {
    int32_t type;
    std::vector<uint16_t> refused;
  } rows[] = {{25, {0, 48, 112, 337, 770, 1026, 1361}},
              {24, {0, 48, 112, 337, 770, 1026, 1361}},
              {23, {0, 48, 112, 337, 769, 1024, 1361, 1793}},
              {30, {0, 48, 112, 337, 769, 1024, 1361, 1537}},
              {26, {1539}},
              {27, {1540}},
              {32, {1540}},
              {28, {1541}},
              {29, {1542}},
              {31, {1796}},
              {33, {1794}}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.type);
    auto& ui = Ui(env, r.type);
    for (uint16_t low : r.refused) EXPECT_FALSE(ui.IsDeviceBelongToItem(0x10000u | low)) << low;
    // Here the high half is 1 as well, but the low half is 0x200, which is 512 and on none of the
    // lists. A matching high half is therefore not enough for a refusal.
    EXPECT_TRUE(ui.IsDeviceBelongToItem(0x10200));
    EXPECT_TRUE(ui.IsDeviceBelongToItem(1540)) << "a device key is never refused";
    EXPECT_TRUE(ui.IsDeviceBelongToItem(0x20000u | r.refused.front()));
  }
}

TEST(OrvikUi, TitlesAndShowNamesOfAFrame) {
  ScUiEnv env;
  // Sort type 1 makes a matrix show its alias alone. The longer titles below start with the
  // matrix's show name, so another sort type would change nearly all of them.
  ScUiEnv::SortType(1);
  // The offset 1024 gives both numbers in the titles: 1024 / 512 + 1 is frame 3, and its outputs
  // run from 1024 + 1 to 1024 + 512, hence "1025 - 1536".
  OrvikBranch b("10.0.0.10", 1024);  // frame 3
  b.AddRedundantSide("10.0.0.10", 1024);
  b.AllOnline();
  // The matrix has no alias set on it here. Its name "Studio" is taken from the controller pairs
  // below it, and both sides get the same alias so that the result does not depend on which side
  // is read.
  b.primary.zarnPair->SetAlias("Studio");
  b.redundant.zarnPair->SetAlias("Studio");
  auto matrixName = Ui(env, 23).GetDeviceShowName(b.matrix);
  EXPECT_EQ(matrixName, "Studio");
  EXPECT_EQ(Ui(env, 23).GetMenuTreeTitle(b.matrix), "MenuTree - Studio");
  EXPECT_EQ(Ui(env, 23).GetMenuTreeTypeName(b.matrix), "Studio");
  EXPECT_EQ(Ui(env, 23).GetDeviceViewTitle(b.matrix), "Studio - Orvik Audio");
  EXPECT_EQ(Ui(env, 23).GetDeviceTypeInfo(b.matrix), "Orvik Matrices");

  auto& pairs = Ui(env, 24);
  // The show name carries the output range, but the view title uses only the short "Pelto3" behind
  // the matrix name. The type information is the name of the parent, so for a pair it is the
  // matrix's "Studio".
  EXPECT_EQ(pairs.GetDeviceShowName(b.peltoPair), "Pelto3 - Output Range 1025 - 1536");
  EXPECT_EQ(pairs.GetMenuTreeTitle(b.peltoPair), "MenuTree - Pelto3 - Output Range 1025 - 1536");
  EXPECT_EQ(pairs.GetMenuTreeTypeName(b.peltoPair), "Pelto");
  EXPECT_EQ(pairs.GetDeviceViewTitle(b.peltoPair), "Studio - Pelto3");
  EXPECT_EQ(pairs.GetDeviceTypeInfo(b.peltoPair), "Studio");

  auto& peltos = Ui(env, 25);
  EXPECT_EQ(peltos.GetDeviceShowName(b.primary.pelto), "Primary Pelto - " + b.primary.pelto->GetIPAddress());
  EXPECT_EQ(peltos.GetDeviceShowName(b.redundant.pelto), "Redundant Pelto - " + b.redundant.pelto->GetIPAddress());
  // A single Pelto has no titles of its own, because its view is the one of the pair above it.
  // GetViewDevice returns that pair, and the type information repeats the pair's show name.
  EXPECT_EQ(peltos.GetMenuTreeTitle(b.primary.pelto), "");
  EXPECT_EQ(peltos.GetDeviceViewTitle(b.primary.pelto), "");
  EXPECT_EQ(peltos.GetViewDevice(b.primary.pelto), b.peltoPair);
  EXPECT_EQ(peltos.GetDeviceTypeInfo(b.primary.pelto), "Pelto3 - Output Range 1025 - 1536");

  auto& zarnPairs = Ui(env, 26);
  EXPECT_EQ(zarnPairs.GetDeviceShowName(b.primary.zarnPair), "Saltor1000 Frame Controller");
  EXPECT_EQ(zarnPairs.GetMenuTreeTypeName(b.primary.zarnPair), "Saltor1000 Frame Controller");
  EXPECT_EQ(zarnPairs.GetMenuTreeTitle(b.primary.zarnPair), "MenuTree - Studio");
  // The view title is put together from the top of the branch downwards: matrix, Pelto pair, then
  // the controller pair. The menu title, by contrast, uses only the alias.
  EXPECT_EQ(zarnPairs.GetDeviceViewTitle(b.primary.zarnPair), "Studio - Pelto3 - Saltor1000 Frame Controller");

  auto& zarns = Ui(env, 27);
  // The name joins two independent facts, the fixed side and the current state. The primary can
  // therefore read "Primary - Active" or, once it is inactive, "Primary - None".
  EXPECT_EQ(zarns.GetDeviceShowName(b.primary.active), "Primary - Active");
  EXPECT_EQ(zarns.GetDeviceShowName(b.primary.standby), "Redundant - Standby");
  EXPECT_EQ(zarns.GetViewDevice(b.primary.active), b.primary.zarnPair);
  b.primary.active->SetActive(false);
  EXPECT_EQ(zarns.GetDeviceShowName(b.primary.active), "Primary - None");
  // The controller is made active again, so that the checks that follow run on the branch as
  // AllOnline left it.
  b.primary.active->SetActive(true);

  auto& groups = Ui(env, 28);
  auto boards = b.peltoPair->GetSubBoards();
  EXPECT_EQ(groups.GetDeviceShowName(boards), boards->GetAlias());
  EXPECT_EQ(groups.GetMenuTreeTypeName(boards), "Orvik_IOBoards");
  EXPECT_EQ(groups.GetDeviceViewTitle(boards), "Studio - Pelto3 - " + boards->GetAlias());

  // Boards are counted from 1 with a port number one lower, so board 5 appears as Port4. The same
  // shift returns in the alarm log and in the port error text.
  auto board = b.Board(5);
  ASSERT_TRUE(board);
  auto& boardUi = Ui(env, 29);
  EXPECT_EQ(boardUi.GetDeviceViewTitle(board), "Studio - Pelto3 - Port4");
  EXPECT_EQ(boardUi.GetMenuTreeTypeName(board), "Orvik_IOBoard");
  EXPECT_EQ(boardUi.GetDeviceShowName(board), board->GetShowName());
  EXPECT_EQ(boardUi.GetMenuTreeTitle(board), "MenuTree - " + board->GetShowName());

  // Nothing for a null device.
  for (int32_t type : {23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33}) {
    // All five texts must be empty for a null device, which means each interface tests the pointer
    // before it looks for a parent or an alias.
    auto& ui = Ui(env, type);
    EXPECT_EQ(ui.GetDeviceShowName(nullptr), "") << type;
    EXPECT_EQ(ui.GetDeviceViewTitle(nullptr), "") << type;
    EXPECT_EQ(ui.GetMenuTreeTitle(nullptr), "") << type;
    EXPECT_EQ(ui.GetAlarmLogName(nullptr), "") << type;
    EXPECT_EQ(ui.GetAlarmLogIPAddr(nullptr), "") << type;
  }
}

TEST(OrvikUi, EnhancedPeltoFormsAndTheRedundantEPelto) {
  ScUiEnv env;
  ScUiEnv::SortType(1);
  // The third argument builds the branch from the enhanced kinds. Offset 0 gives frame 1, and the
  // range "1 - 1536" shows that an enhanced frame spans 1536 outputs where the plain one spans
  // 512.
  OrvikBranch b("10.0.0.10", 0, true);
  b.AddRedundantSide("10.0.0.10", 0);
  b.AllOnline();
  auto redundant = b.redundant.pelto;
  redundant->SetIPAddress("10.0.0.20");
  EXPECT_EQ(redundant->GetDeviceType(), 41);
  EXPECT_EQ(Ui(env, 41).GetDeviceShowName(redundant), "Redundant EPelto - 10.0.0.20");
  EXPECT_EQ(Ui(env, 41).GetMenuTreeTypeName(redundant), "EPelto");
  // Interface type 24 serves the plain and the enhanced pair alike, so "EPelto" has to be read
  // from the pair. The same goes for type 26, which says Saltor1500 here and Saltor1000 for a
  // plain branch.
  EXPECT_EQ(Ui(env, 24).GetMenuTreeTypeName(b.peltoPair), "EPelto");
  EXPECT_EQ(Ui(env, 24).GetDeviceShowName(b.peltoPair), "EPelto1 - Output Range 1 - 1536");
  EXPECT_EQ(Ui(env, 26).GetDeviceShowName(b.primary.zarnPair), "Saltor1500 Frame Controller");
  b.primary.zarnPair->SetAlias("Hall");
  EXPECT_EQ(Ui(env, 26).GetDeviceViewTitle(b.primary.zarnPair), "Hall - EPelto1 - Saltor1500 Frame Controller");
}

TEST(OrvikUi, MatrixShowNameFollowsTheSortTypeButComparesWithoutTheBlank) {
  ScUiEnv env;
  OrvikBranch a("10.0.0.10"), c("10.0.0.40");
  a.AllOnline();
  c.AllOnline();
  a.primary.zarnPair->SetAlias("Studio");
  // The trailing blank is what the comparison depends on. With equal aliases the first difference
  // would be in the addresses, .10 against .40, and the ascending result would be -1 and not 1.
  c.primary.zarnPair->SetAlias("Studio ");
  auto& ui = Ui(env, 23);
  struct Row {
    int sort;
    const char* shown;
  } rows[] = {{0, "10.0.0.10"}, {1, "Studio"}, {2, "Studio (10.0.0.10)"}, {3, "10.0.0.10 (Studio)"}, {4, ""}};
  for (const auto& r : rows) {
    // The setting made here is shared and steers the show name only. The loop leaves it at 4,
    // where the name is empty, yet the comparison after it still works, since it takes its sort
    // type as an argument.
    ScUiEnv::SortType(r.sort);
    EXPECT_EQ(ui.GetDeviceShowName(a.matrix), r.shown) << r.sort;
  }
  // "Studio(10.0.0.10)" against "Studio (10.0.0.40)": '(' sorts after ' '.
  EXPECT_EQ(ui.CompareTreeDevItem(a.matrix, c.matrix, 0, 2, 0), 1);
  // The last argument is the direction. With 1 the same pair of names gives the opposite sign.
  EXPECT_EQ(ui.CompareTreeDevItem(a.matrix, c.matrix, 0, 2, 1), -1);
}

// The interface of uiType compares existing with added. A negative result puts existing first and
// a positive one puts it later; order 1 asks for descending. The text in what is printed when a
// row fails.
struct CompareRow {
  const char* what;
  int32_t uiType;
  CVkDevicePtr existing, added;
  int level, sort, order;
  int expected;
};

TEST(OrvikUi, TreeOrder) {
  ScUiEnv env;
  OrvikBranch a("10.0.0.10"), c("10.0.0.40");
  a.AddRedundantSide();
  a.AllOnline();
  c.AllOnline();
  // The aliases differ in case on purpose. Byte by byte "Bravo" would come before "alpha", as
  // capitals have lower codes, but the ascending row expects 1, so case must be ignored.
  a.primary.zarnPair->SetAlias("Bravo");
  c.primary.zarnPair->SetAlias("alpha");
  sctui::TestPair systemController(4, "10.0.0.5");
  CVkDevicePtr frame = systemController.pair;
  auto other = std::make_shared<CVkOrvikSubBoards>();
  // The standalone boxes sit at .30 and .50, between and after the framed ones at .10 and .40. The
  // rows can then check framed against standalone routers in both directions.
  vktest::SABox sa(false, "10.0.0.30"), sb(true, "10.0.0.50");
  auto b7 = a.Board(7), b3 = a.Board(3);
  auto boards = a.peltoPair->GetSubBoards();
  auto sab2 = std::make_shared<CVkOrvikSASubBoard>(), sab3 = std::make_shared<CVkOrvikSASubBoard>();
  sab2->SetBoardNumber(2);
  sab3->SetBoardNumber(3);
  // 255 means the interface gives no order, but its sign is not uniform: type 23 turns it into
  // -255 when descending, while type 27 keeps 255. Level 1 compares matrices by address even with
  // sort type 1, and framed boards return the difference of their numbers, so 7 against 3 gives 4.
  const CompareRow rows[] = {
      {"matrices by address at level 1", 23, a.matrix, c.matrix, 1, 1, 0, -1},
      {"matrices by alias", 23, a.matrix, c.matrix, 0, 1, 0, 1},
      {"matrices by alias, descending", 23, a.matrix, c.matrix, 0, 1, 1, -1},
      {"matrix against a system controller by address", 23, a.matrix, frame, 0, 0, 0, 1},
      {"matrix against a standalone router", 23, a.matrix, sa.matrix, 0, 3, 0, -1},
      {"matrix against another kind", 23, a.matrix, other, 0, 0, 0, 255},
      {"matrix against another kind, descending", 23, a.matrix, other, 0, 0, 1, -255},
      {"matrix with an unknown sort type", 23, a.matrix, c.matrix, 0, 7, 0, 255},
      {"standalone router against a framed one", 30, sa.matrix, a.matrix, 0, 0, 0, 1},
      {"standalone routers by address", 30, sa.matrix, sb.matrix, 0, 0, 0, -1},
      {"Peltos: a board group goes first", 25, a.primary.pelto, boards, 0, 0, 0, 1},
      {"Peltos: a board group goes last when descending", 25, a.primary.pelto, boards, 0, 0, 1, -1},
      {"Peltos by show name", 25, a.redundant.pelto, a.primary.pelto, 0, 0, 0, 1},
      {"Pelto against another kind", 25, a.primary.pelto, a.matrix, 0, 0, 0, 255},
      {"Pelto pairs by address", 24, a.peltoPair, c.peltoPair, 0, 0, 0, -1},
      {"Pelto pairs by address, descending", 24, a.peltoPair, c.peltoPair, 0, 0, 1, 1},
      {"Pelto pair against another kind", 24, a.peltoPair, a.matrix, 0, 0, 1, -255},
      {"Zarn pairs leave it to the tree", 26, a.primary.zarnPair, c.primary.zarnPair, 0, 0, 0, 255},
      {"Zarn pairs, descending", 26, a.primary.zarnPair, c.primary.zarnPair, 0, 0, 1, -255},
      {"Zarn pair against another kind", 26, a.primary.zarnPair, a.matrix, 0, 0, 1, 255},
      {"primary Zarn stays first", 27, a.primary.active, a.primary.standby, 0, 0, 0, 0},
      {"redundant Zarn gives way", 27, a.primary.standby, a.primary.active, 0, 0, 0, 1},
      {"redundant Zarn, descending", 27, a.primary.standby, a.primary.active, 0, 0, 1, -1},
      {"Zarn against another kind", 27, a.primary.active, a.matrix, 0, 0, 1, 255},
      {"standalone Zarn as the Zarn", 32, sa.standby, sa.active, 0, 0, 0, 1},
      {"board groups", 28, boards, c.peltoPair->GetSubBoards(), 0, 0, 1, 0},
      {"board group after a Pelto", 28, boards, a.primary.pelto, 0, 0, 1, -1},
      {"board group against another kind", 28, boards, a.matrix, 0, 0, 1, 255},
      {"board 7 against board 3", 29, b7, b3, 0, 0, 0, 4},
      {"board 7 against board 3, descending", 29, b7, b3, 0, 0, 1, -4},
      {"board against another kind", 29, b7, boards, 0, 0, 1, -255},
      {"standalone pair before a board", 31, sa.pair, sab2, 0, 0, 0, 1},
      {"standalone pair before a board, descending", 31, sa.pair, sab2, 0, 0, 1, -1},
      {"standalone pairs", 31, sa.pair, sb.pair, 0, 0, 1, -255},
      {"standalone pair against another kind", 31, sa.pair, a.matrix, 0, 0, 1, 255},
      {"standalone boards by number", 33, sab3, sab2, 0, 0, 0, 1},
      {"standalone boards by number, descending", 33, sab3, sab2, 0, 0, 1, -1},
      {"standalone board against its pair", 33, sab3, sa.pair, 0, 0, 0, 0},
      {"standalone board against another kind", 33, sab3, a.matrix, 0, 0, 1, -255},
  };
  for (const auto& r : rows)
    EXPECT_EQ(Ui(env, r.uiType).CompareTreeDevItem(r.existing, r.added, r.level, r.sort, r.order), r.expected)
        << r.what;
  // A null existing device gives 255 for all of these types, so the interface must test it before
  // reading its kind or address.
  for (int32_t type : {23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33})
    EXPECT_EQ(Ui(env, type).CompareTreeDevItem(nullptr, a.matrix, 0, 0, 0), 255) << type;
}

// A system controller pair that lists the chosen matrices as its components.
class ListingPair : public CVkHASystemcontroller {
 public:
  // The answer depends on identity with one chosen device, so the test decides exactly which
  // matrix counts as configured without building a real component list.
  bool IsChildOrvikComponent(const CVkDevicePtr& device) override { return device == listed; }
  CVkDevicePtr listed;
};

// A matrix goes under the extra parent when no live system controller pair lists it. The steps
// take it through three states: no pair, a pair that lists it, and that pair marked as deleted.
TEST(OrvikUi, UnconfiguredMatrixHasItsAdditionalParent) {
  ScUiEnv env;
  OrvikBranch b("10.0.0.10");
  auto& ui = UiAs<CVkOrvikMatrixUIInterface>(env, 23);
  uint32_t key = 0;
  EXPECT_EQ(ui.GetAdditionalParentItemName(b.matrix, 0, &key), "Un-Configured Devices");
  EXPECT_EQ(key, 2050u);
  // The key is cleared so that a later value of 0 proves the out parameter was not written. An
  // empty name, whether from level 1, a null device or a configured matrix, must leave the key
  // alone.
  key = 0;
  EXPECT_EQ(ui.GetAdditionalParentItemName(b.matrix, 1, &key), "");
  EXPECT_EQ(ui.GetAdditionalParentItemName(nullptr, 0, &key), "");
  EXPECT_EQ(key, 0u);
  auto pair = std::make_shared<ListingPair>();
  pair->listed = b.matrix;
  // The pair has to be in the shared device list, because the interface receives only the matrix
  // and must find its controllers there.
  CVkDBHarnwell::GetInstance()->AppendDevice(pair);
  EXPECT_EQ(ui.GetAdditionalParentItemName(b.matrix, 0, &key), "");
  EXPECT_EQ(key, 0u);
  // The deleted pair stays in the list and still claims the matrix, but it no longer counts, so
  // the extra parent comes back.
  pair->SetDeleted(true);
  EXPECT_EQ(ui.GetAdditionalParentItemName(b.matrix, 0, &key), "Un-Configured Devices");
  // The last argument is a null key pointer here. The types without an extra parent must return an
  // empty name without writing through it.
  for (int32_t type : {24, 25, 26, 27, 28, 29, 30, 31, 32, 33})
    EXPECT_EQ(Ui(env, type).GetAdditionalParentItemName(b.matrix, 0, 0), "") << type;
}

TEST(OrvikUi, AlarmLogColumns) {
  ScUiEnv env;
  OrvikBranch b("10.0.0.1", 512);  // frame 2
  b.AllOnline();
  b.primary.zarnPair->SetAlias("Studio");
  // The log name joins the pair's alias and the fixed side. Unlike the show name it leaves out the
  // active state, so entries keep one name when the controllers switch roles.
  EXPECT_EQ(Ui(env, 27).GetAlarmLogName(b.primary.standby), "Studio_Redundant");
  EXPECT_EQ(Ui(env, 27).GetAlarmLogName(b.primary.active), "Studio_Primary");
  EXPECT_EQ(Ui(env, 27).GetAlarmLogDevID(b.primary.active), b.primary.active->GetGUID());
  EXPECT_EQ(Ui(env, 27).GetAlarmLogIPAddr(b.primary.active), b.primary.active->GetIPAddress());
  auto board = b.Board(5);
  // The address column of a board spells out its place: the frame's address, then frame 2 from
  // offset 512, then port 4 for board 5.
  EXPECT_EQ(Ui(env, 29).GetAlarmLogIPAddr(board), "10.0.0.1_Pelto2_Port4");
  EXPECT_EQ(Ui(env, 29).GetAlarmLogName(board), board->GetBoardPortText());
  EXPECT_EQ(Ui(env, 29).GetAlarmLogDevID(board), board->GetGUID());
  EXPECT_EQ(Ui(env, 24).GetAlarmLogName(b.peltoPair), b.peltoPair->GetAlias());
  EXPECT_EQ(Ui(env, 24).GetAlarmLogIPAddr(b.peltoPair), b.peltoPair->GetIPAddress());
  // This board has a number but no parent. The address text needs the frame above it, so the
  // answer is empty and not a partial text.
  auto lone = std::make_shared<CVkOrvikSubBoard>();
  lone->SetBoardNumber(5);
  EXPECT_EQ(Ui(env, 29).GetAlarmLogIPAddr(lone), "") << "a board without its frame";

  vktest::SABox sa(false, "10.0.2.20");
  // The boards are created by this call, and FindSubBoard below relies on it.
  sa.matrix->InitSubBoards();
  auto saBoard = sa.matrix->FindSubBoard(2);
  ASSERT_TRUE(saBoard);
  // Standalone boards use the same shift as framed ones, so board 2 is written as I/O_1, but there
  // is no frame number in between.
  EXPECT_EQ(Ui(env, 33).GetAlarmLogIPAddr(saBoard), saBoard->GetIPAddress() + "_I/O_1");
  EXPECT_EQ(Ui(env, 33).GetAlarmLogName(saBoard), saBoard->GetBoardTypeName());
}

// A board whose description holds printf directives.
class PercentBoard : public CVkOrvikSubBoard {
 public:
  // The text would change, or read arguments that are not there, if it were ever used as a printf
  // format and not as plain data.
  std::string GetDescriptionInfo() const override { return "Mic 50% %s %d"; }
};

TEST(OrvikUi, BoardEventTexts) {
  ScUiEnv env;
  auto board = std::make_shared<PercentBoard>();
  // The description must arrive unchanged, with its directives as literal characters. The final %s
  // belongs to the message itself and is still present in the returned text.
  EXPECT_EQ(Ui(env, 29).GetFPGADownloadAlarmMsg(board), "Download complete - [Mic 50% %s %d] board %s.");
  EXPECT_EQ(Ui(env, 33).GetFPGADownloadAlarmMsg(board), "Download complete - [Mic 50% %s %d] board %s.");
  EXPECT_EQ(Ui(env, 29).GetFPGADownloadAlarmMsg(nullptr), "");
  for (int32_t type : {23, 24, 25, 26, 27, 28, 30, 31, 32})
    EXPECT_EQ(Ui(env, type).GetFPGADownloadAlarmMsg(board), "") << type;

  OrvikBranch b("10.0.0.1", 512);
  b.AllOnline();
  EXPECT_EQ(Ui(env, 29).GetPortConfigErrorAlarmMsg(b.Board(5)),
            "Orvik [10.0.0.1 - Pelto2] port configuration error, port [4].");
  // The message names the frame's address and number, which come from the pair, so a board outside
  // any pair gives an empty text.
  EXPECT_EQ(Ui(env, 29).GetPortConfigErrorAlarmMsg(board), "") << "no pair above it";
  EXPECT_EQ(Ui(env, 33).GetPortConfigErrorAlarmMsg(b.Board(5)), "");
}

TEST(OrvikUi, SettingsFileNames) {
  ScUiEnv env;
  OrvikBranch b("192.168.1.10");
  b.peltoPair->SetIPAddress("192.168.1.20");
  EXPECT_EQ(Ui(env, 24).GetFirstSelDevSaveRestoreFileName(b.peltoPair), "Save_192_168_1_20_Pelto");
  EXPECT_EQ(Ui(env, 23).GetFirstSelDevSaveRestoreFileName(b.matrix), "Save_192_168_1_10_Orvik");
  EXPECT_EQ(Ui(env, 27).GetFirstSelDevSaveRestoreFileName(b.primary.active), "Save_192_168_1_10_Zarn");
  for (int32_t type : {26, 28, 29, 31, 33})
    EXPECT_EQ(Ui(env, type).GetFirstSelDevSaveRestoreFileName(b.primary.active), "") << type;
  EXPECT_EQ(Ui(env, 23).GetFirstSelDevSaveRestoreFileName(nullptr), "");
}

TEST(OrvikUi, FirmwareFit) {
  ScUiEnv env;
  // A device whose sub-information entity type is 7.
  struct Row {
    int32_t uiType;
    CVkDevicePtr device;
    int kind;
    bool fits;
  };
  OrvikBranch zarns("10.0.0.10"), saltors("10.0.1.10", 0, true);
  // The entity types are read from the devices, so the rows vary only the file kind and the test
  // does not depend on the numbers behind the types.
  const int zarnType = zarns.primary.active->GetSubInfoEntityType();
  const int saltorType = saltors.primary.active->GetSubInfoEntityType();
  // Plain and enhanced controllers take separate sets of kinds: 10 and 12 fit the plain one, 51
  // and 58 the enhanced one, and 58 or 10 is refused on the other side.
  const Row rows[] = {
      {27, zarns.primary.active, 10, true},
      {27, zarns.primary.active, 12, true},
      {27, zarns.primary.active, 58, false},
      {42, saltors.primary.active, 58, true},
      {42, saltors.primary.active, 51, true},
      {42, saltors.primary.active, 10, false},
      {26, zarns.primary.zarnPair, 10, false},
      {25, zarns.primary.pelto, 13, false},
      {28, zarns.peltoPair->GetSubBoards(), 13, false},
  };
  for (const auto& r : rows) {
    const int type = r.device->GetDeviceType() == 42 ? saltorType : zarnType;
    EXPECT_EQ(Ui(env, r.uiType).IsMatchedFileType(r.device, type, r.kind), r.fits) << r.uiType << " " << r.kind;
  }
  // Kind 10 fits this controller in the table, so the refusal comes from the entity type alone.
  // Both values have to match.
  EXPECT_FALSE(Ui(env, 27).IsMatchedFileType(zarns.primary.active, zarnType + 1, 10)) << "another image type";
  auto board = zarns.Board(2);
  const int boardType = board->GetSubInfoEntityType();
  // Kinds 13 and 15 fit while 14 between them does not, so the accepted kinds are single values
  // and must not be turned into a range check.
  for (int32_t ui : {29, 33}) {
    EXPECT_TRUE(Ui(env, ui).IsMatchedFileType(board, boardType, 13));
    EXPECT_TRUE(Ui(env, ui).IsMatchedFileType(board, boardType, 15));
    EXPECT_FALSE(Ui(env, ui).IsMatchedFileType(board, boardType, 14));
  }
  auto pairType = zarns.peltoPair->GetSubInfoEntityType();
  EXPECT_TRUE(Ui(env, 24).IsMatchedFileType(zarns.peltoPair, pairType, 13));
  EXPECT_FALSE(Ui(env, 24).IsMatchedFileType(zarns.peltoPair, pairType, 10));
  // The matrix accepts even kind 99 with its own entity type, unlike the pair above, which refuses
  // 10.
  EXPECT_TRUE(Ui(env, 23).IsMatchedFileType(zarns.matrix, zarns.matrix->GetSubInfoEntityType(), 99));
  for (int32_t type : {23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33})
    EXPECT_FALSE(Ui(env, type).IsMatchedFileType(nullptr, 0, 13)) << type;
}

TEST(OrvikUi, ContextMenus) {
  ScUiEnv env;
  OrvikBranch b("10.0.0.10");
  b.AllOnline();
  vktest::SABox sa;
  sa.AllOnline();
  // The boards have to exist before the table is built, because its last row looks up board 2.
  sa.matrix->InitSubBoards();
  const std::set<uint32_t> none;
  // These sets are compared whole with what the menu recorded, so an item that is enabled or
  // greyed without being expected fails the row as well.
  const std::set<uint32_t> reverts{ID_BOARD_REVERT_DOWNLOAD, ID_BOARD_REVERT_LAST_UPDATE};
  const std::set<uint32_t> saves{ID_BOARD_RESTORE, ID_BOARD_SAVE, ID_BOARD_SAVE_AUTO_RESTORE};
  const std::set<uint32_t> savesAndDelete{ID_BOARD_DELETE, ID_BOARD_RESTORE, ID_BOARD_SAVE, ID_BOARD_SAVE_AUTO_RESTORE};
  struct Row {
    const char* what;
    int32_t uiType;
    CVkDevicePtr device;
    bool active;
    std::set<uint32_t> enabled, greyed;
  };
  // Being inactive matters in different ways: a matrix, a Pelto pair and a standalone router then
  // leave Delete out of the greyed items, while a controller pair and the boards keep it greyed.
  // In no row does an inactive device get the revert items.
  const Row rows[] = {
      {"active matrix, no auto-restore", 23, b.matrix, true, reverts, {ID_BOARD_DELETE, ID_BOARD_SAVE_AUTO_RESTORE}},
      {"inactive matrix", 23, b.matrix, false, none, saves},
      {"active Pelto pair", 24, b.peltoPair, true, reverts, savesAndDelete},
      {"inactive Pelto pair", 24, b.peltoPair, false, none, saves},
      {"active Pelto", 25, b.primary.pelto, true, reverts, savesAndDelete},
      {"active Zarn pair", 26, b.primary.zarnPair, true, reverts, savesAndDelete},
      {"inactive Zarn pair", 26, b.primary.zarnPair, false, none, savesAndDelete},
      {"active Zarn", 27, b.primary.active, true, reverts, savesAndDelete},
      {"board group", 28, b.peltoPair->GetSubBoards(), true, none, savesAndDelete},
      {"active board", 29, b.Board(2), true, reverts, savesAndDelete},
      {"inactive board", 29, b.Board(2), false, none, savesAndDelete},
      {"active standalone router", 30, sa.matrix, true, reverts, savesAndDelete},
      {"inactive standalone router", 30, sa.matrix, false, none, saves},
      {"standalone pair", 31, sa.pair, true, reverts, savesAndDelete},
      {"standalone Zarn", 32, sa.active, true, reverts, savesAndDelete},
      {"standalone board", 33, sa.matrix->FindSubBoard(2), false, none, savesAndDelete},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    ASSERT_TRUE(r.device);
    r.device->SetActive(r.active);
    // Auto-restore is switched off for each row because the matrix's menu depends on it: the
    // unmarked matrix has the auto-restore item greyed, the marked one after the loop does not.
    r.device->SetAutoRestore(false);
    Menu menu;
    Ui(env, r.uiType).ResetTreeMenuItem(r.device, &menu);
    EXPECT_EQ(menu.enabled, r.enabled);
    EXPECT_EQ(menu.greyed, r.greyed);
    // Several rows share a device, so its active state is put back before the next row. The two
    // calls after it have no expectations; they only have to return with a null device or a null
    // menu.
    r.device->SetActive(true);
    Ui(env, r.uiType).ResetTreeMenuItem(nullptr, &menu);
    Ui(env, r.uiType).ResetTreeMenuItem(r.device, nullptr);
  }
  b.matrix->SetAutoRestore(true);
  Menu menu;
  Ui(env, 23).ResetTreeMenuItem(b.matrix, &menu);
  EXPECT_EQ(menu.greyed, std::set<uint32_t>{ID_BOARD_DELETE}) << "marked for auto-restore";
}

TEST(OrvikUi, FailedPingOfAMatrixKeepsItsPairsConnected) {
  ScUiEnv env;
  OrvikBranch b("10.0.7.97");
  b.primary.active->SetIPAddress("10.0.7.97");
  b.AllOnline();
  // An inactive matrix has nothing to lose, so a failed ping must neither log nor post a message.
  // Going through the handler twice must not report the same device offline twice.
  b.matrix->SetActive(false);
  Ui(env, 23).DoPingFail(b.matrix);
  EXPECT_EQ(LogOccurrences("Device 10.0.7.97 is offline."), 0u);
  env.mainFrame.PumpAll();
  EXPECT_EQ(env.mainFrame.Count(vkmsg::UM_DEVICE_DISCONNECT), 0u);

  b.matrix->SetActive(true);
  b.matrix->SetDiscovered(true);
  const std::string ip = b.matrix->GetIPAddress();
  Ui(env, 23).DoPingFail(b.matrix);
  EXPECT_NE(LogLineWith("Ping IP: " + ip + " failed.").find("[Info]"), std::string::npos);
  EXPECT_NE(LogLineWith("Device " + ip + " is offline.").find("[Info]"), std::string::npos);
  EXPECT_FALSE(b.matrix->IsActive());
  EXPECT_FALSE(b.matrix->IsDiscovered());
  // The disconnect notice is posted, not handled on the spot, so the queue has to be pumped before
  // the count means anything. The log lines and the flags are already checked before that.
  env.mainFrame.PumpAll();
  ASSERT_EQ(env.mainFrame.Count(vkmsg::UM_DEVICE_DISCONNECT), 1u);
  EXPECT_EQ(env.mainFrame.Posted_().back().device, b.matrix);
  // The failed ping takes down only the matrix. Its controllers have connections of their own, and
  // closing them here would cut off devices that may still answer.
  EXPECT_TRUE(b.primary.activeProtocol->connected);
  EXPECT_TRUE(b.primary.standbyProtocol->connected);
  EXPECT_EQ(b.primary.activeProtocol->disconnects, 0);
}

TEST(OrvikUi, FailedPingOfAPeltoAndOfTheControllers) {
  ScUiEnv env;
  OrvikBranch b("10.0.0.80");
  b.AllOnline();
  b.primary.pelto->SetIPAddress("10.0.0.81");
  // The log is counted as a difference, so ping lines written earlier in the run do not disturb
  // the check.
  const size_t before = LogOccurrences("Ping IP: ");
  // These five interfaces ignore a failed ping altogether: no log line, and the device stays
  // active although it was active when the call came.
  for (int32_t type : {27, 28, 29, 32, 33}) Ui(env, type).DoPingFail(b.primary.active);
  EXPECT_EQ(LogOccurrences("Ping IP: "), before);
  EXPECT_TRUE(b.primary.active->IsActive());
  Ui(env, 25).DoPingFail(b.primary.pelto);
  EXPECT_EQ(LogOccurrences("Device 10.0.0.81 is offline."), 1u);
  EXPECT_FALSE(b.primary.pelto->IsActive());
  env.mainFrame.PumpAll();
  EXPECT_EQ(env.mainFrame.Count(vkmsg::UM_DEVICE_DISCONNECT), 1u);
}

TEST(OrvikUi, BoardDisconnectReleasesItsDescriptionPane) {
  ScUiEnv env;
  OrvikBranch b("10.0.0.10");
  auto board = b.Board(2);
  (void)board->GetBDXPane();
  // The pane was requested just before, so there is something to release. Without that step the
  // check below could pass with nothing having been done.
  Ui(env, 29).OnDeviceDisconnect(board);
  EXPECT_FALSE(board->HasBDXPane());
}

TEST(OrvikUi, RediscoverySendsOneInquiryPerAddress) {
  ScUiEnv env;
  vktest::DiscoveryListener listener;
  // Both inquiry counts below depend on what this listener receives, so the test stops here if it
  // could not be set up.
  ASSERT_TRUE(listener.Ready());

  OrvikBranch b("10.0.0.10");
  b.AllOnline();
  std::vector<std::string> addresses;
  b.matrix->GetIPArray(addresses);
  // Pointing the controllers at the loopback address brings the inquiries to the local listener
  // and keeps them off the network.
  for (const auto& z : {b.primary.active, b.primary.standby}) z->SetIPAddress("127.0.0.1");
  // A third controller at the loopback address.
  auto third = std::make_shared<CVkOrvikZarn>();
  third->SetIPAddress("127.0.0.1");
  b.primary.zarnPair->AddChildDevice(third);
  b.matrix->GetIPArray(addresses);
  // Three controllers at one address give three entries, so duplicates are kept. "One inquiry per
  // address" therefore means one per entry, and three are expected, not one.
  ASSERT_EQ(addresses.size(), 3u);
  // The log text is matched exactly as it is written, spelling included. A change to that message
  // has to be made here too.
  const size_t before = LogOccurrences("Send discovery packge to device - IP: 127.0.0.1");
  Ui(env, 23).SendDiscoveryPackge(b.matrix);
  EXPECT_EQ(listener.Count(3), 3);
  EXPECT_EQ(LogOccurrences("Send discovery packge to device - IP: 127.0.0.1") - before, 3u);
  // The controllers and boards send nothing.
  for (int32_t type : {27, 28, 29, 32, 33}) Ui(env, type).SendDiscoveryPackge(b.primary.zarnPair);
  EXPECT_EQ(LogOccurrences("Send discovery packge to device - IP: 127.0.0.1") - before, 3u);

  // The matrix's check asks after a silent pair through its UI object while
  // its frame has been gone less than 600 s.
  CVkDevice::TimePoint now = CVkDevice::Clock::now();
  // The lambda holds now by reference, so adding seconds to the variable moves the clock that the
  // devices see, without any waiting. The variable has to outlive this scoped source.
  platform::clock::ScopedSource wallClock([&now] { return now; });
  // The pair needs all three settings to count as silent: inactive, marked as disconnected, and
  // with a time from which its absence is measured.
  b.peltoPair->SetActive(false);
  b.peltoPair->SetDisconnected(true);
  b.peltoPair->SetDisconnectTime(now);
  std::vector<std::string> frameAddresses;
  b.peltoPair->GetIPArray(frameAddresses);
  ASSERT_EQ(frameAddresses.size(), 3u);
  // The first check falls at 599 s, inside the window, and sends three inquiries. Two more seconds
  // make 601 s, so the second check must send none and the expected count stays at 3.
  now += std::chrono::seconds(599);
  b.matrix->CheckActive();
  now += std::chrono::seconds(2);
  b.matrix->CheckActive();
  EXPECT_EQ(listener.Count(3), 3) << "one inquiry per address, within the window only";
}

}  // namespace
