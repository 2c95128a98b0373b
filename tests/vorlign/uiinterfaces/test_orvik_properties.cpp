// The audio system's devices in the properties pane: their groups and items,
// and the renames of the two matrix kinds.
#include <gtest/gtest.h>

#include <algorithm>

#include "OrvikUiTestSupport.h"

namespace {

using namespace orvikui;
using vktest::OrvikBranch;
using vktest::SABox;

// A property group flattened to plain text, so that one comparison of string lists covers the
// names, values, order and read-only state of its items.
struct Shown {
  std::string title;
  int expanded;
  std::vector<std::string> items;  // "name=value" with " RO" when read-only
};

// Asks the interface for the device's groups and copies them into text. A button has no value
// worth comparing and is written as its name in brackets, so a locked one reads "[Apply] RO".
std::vector<Shown> Groups(CVkDeviceUIInterface& ui, const CVkDevicePtr& device, VK_DEV_PROPERTY_ITEM** ip = nullptr) {
  VK_DEV_PROPERTY_GROUP_ARRAY groups;
  VK_DEV_PROPERTY_ITEM* ipItem = nullptr;
  EXPECT_TRUE(ui.GetDevPropertyItems(device, groups, ipItem));
  if (ip != nullptr) *ip = ipItem;
  std::vector<Shown> shown;
  for (const auto& g : groups) {
    Shown s{g->title, g->expanded, {}};
    for (const auto& item : g->items) {
      std::string text =
          item->kind == VK_DEV_PROPERTY_KIND_BUTTON ? "[" + item->name + "]" : item->name + "=" + item->value;
      if (item->readOnly) text += " RO";
      s.items.push_back(text);
    }
    shown.push_back(s);
  }
  return shown;
}

// The item's text is copied while the groups are still alive, and "none" stands for an interface
// that names no address item.
std::string IpItemName(CVkDeviceUIInterface& ui, const CVkDevicePtr& device) {
  VK_DEV_PROPERTY_GROUP_ARRAY groups;
  VK_DEV_PROPERTY_ITEM* ipItem = nullptr;
  ui.GetDevPropertyItems(device, groups, ipItem);
  return ipItem ? ipItem->name + "=" + ipItem->value : "none";
}

TEST(OrvikProperties, FrameDevices) {
  ScUiEnv env;
  // Offset 1024 is the third block of 512 outputs: 1024 / 512 + 1 = 3 gives the frame number, and
  // the outputs run from 1024 + 1 = 1025 to 1024 + 512 = 1536, the range expected below.
  OrvikBranch b("10.0.0.10", 1024);  // frame 3
  b.AddRedundantSide("10.0.0.10", 1024);
  b.AllOnline();
  // The pane adds the frame number to this alias, so "Pelto" is expected as "Pelto3".
  b.peltoPair->SetAlias("Pelto");
  const std::string range = "1025 - 1536";

  auto pair = Groups(Ui(env, 24), b.peltoPair);
  ASSERT_EQ(pair.size(), 1u);
  EXPECT_EQ(pair[0].title, "Pelto Properties");
  EXPECT_EQ(pair[0].items,
            (std::vector<std::string>{"Name=Pelto3 RO", "Base IP=" + b.peltoPair->GetBaseIPText() + " RO",
                                      "Output Offset=" + range + " RO"}));
  // The address item has to be one of those listed, so its name and value are compared with the
  // same text as above.
  EXPECT_EQ(IpItemName(Ui(env, 24), b.peltoPair), "Base IP=" + b.peltoPair->GetBaseIPText());

  auto pelto = Groups(Ui(env, 25), b.redundant.pelto);
  ASSERT_EQ(pelto.size(), 1u);
  EXPECT_EQ(pelto[0].title, "Pelto Properties");
  EXPECT_EQ(pelto[0].items,
            (std::vector<std::string>{"Name=Redundant Pelto RO", "IP=" + b.redundant.pelto->GetIPAddress() + " RO",
                                      "Output Offset=" + range + " RO"}));
  EXPECT_EQ(IpItemName(Ui(env, 25), b.redundant.pelto), "IP=" + b.redundant.pelto->GetIPAddress());

  b.primary.zarnPair->SetAlias("Studio");
  auto zarnPair = Groups(Ui(env, 26), b.primary.zarnPair);
  ASSERT_EQ(zarnPair.size(), 2u);
  EXPECT_EQ(zarnPair[0].title, "Saltor1000 Frame Controller Properties");
  EXPECT_EQ(zarnPair[0].items[0], "Name=Studio RO");
  EXPECT_EQ(zarnPair[0].items[1], "Type=Saltor1000 RO");
  EXPECT_EQ(zarnPair[0].items[3], "Primary Serial Number=" + b.primary.active->GetSerialNumber() + " RO");
  EXPECT_EQ(zarnPair[1].title, "IP Address");
  EXPECT_EQ(zarnPair[1].items[0], "Base IP=10.0.0.10 RO");
  EXPECT_EQ(zarnPair[1].items[1], "Active IP Address=" + b.primary.zarnPair->GetIPAddress() + " RO");
  EXPECT_EQ(zarnPair[1].items.size(), 4u) << "no Apply button for the framed pair";
  EXPECT_EQ(IpItemName(Ui(env, 26), b.primary.zarnPair), "Base IP=10.0.0.10");

  // Without its redundant controller the serial number is empty.
  b.redundant.zarnPair->RemoveChildDevice(b.redundant.standby.get());
  // The group is read again after the removal. The line for the missing controller keeps its place
  // at index 4 with an empty value, so the items do not shift.
  auto single = Groups(Ui(env, 26), b.redundant.zarnPair);
  EXPECT_EQ(single[0].items[4], "Redundant Serial Number= RO");

  auto zarn = Groups(Ui(env, 27), b.primary.active);
  ASSERT_EQ(zarn.size(), 1u);
  EXPECT_EQ(zarn[0].title, "Zarn Properties");
  EXPECT_EQ(zarn[0].items.size(), 4u);
  EXPECT_EQ(zarn[0].items[2], "Primary Serial Number=" + b.primary.active->GetSerialNumber() + " RO");
  EXPECT_EQ(zarn[0].items[3], "IP=" + b.primary.active->GetIPAddress() + " RO");

  auto boards = b.peltoPair->GetSubBoards();
  auto group = Groups(Ui(env, 28), boards);
  ASSERT_EQ(group.size(), 1u);
  EXPECT_EQ(group[0].title, boards->GetAlias() + " Properties");
  EXPECT_EQ(group[0].items, (std::vector<std::string>{"Name=" + boards->GetAlias() + " RO", "SlotNum=8 RO"}));

  auto board = b.Board(5);
  // A pointer value that is only compared, never followed. It tells an interface that leaves the
  // argument alone from one that sets it to null, which a null start value could not.
  VK_DEV_PROPERTY_ITEM* sentinel = reinterpret_cast<VK_DEV_PROPERTY_ITEM*>(0x1);
  VK_DEV_PROPERTY_GROUP_ARRAY groups;
  VK_DEV_PROPERTY_ITEM* ip = sentinel;
  ASSERT_TRUE(Ui(env, 29).GetDevPropertyItems(board, groups, ip));
  EXPECT_EQ(ip, sentinel) << "boards return no IP item";
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0]->title, board->GetAlias() + " Properties");
  EXPECT_EQ(groups[0]->items[0]->value, board->GetBoardTypeName());
  EXPECT_EQ(groups[0]->items[1]->value, board->GetPortRangeText());
  EXPECT_EQ(groups[0]->items[2]->name, "Board Index");
  // The pane counts boards from 0 upwards while board numbers start at 2 for the first one after
  // the controller side, so board 5 is shown with index 4, one less than its number.
  EXPECT_EQ(groups[0]->items[2]->value, "4");
}

TEST(OrvikProperties, EnhancedFrameDevices) {
  ScUiEnv env;
  OrvikBranch b("10.0.0.10", 0, true);
  b.AddRedundantSide("10.0.0.10", 0);
  b.AllOnline();
  // The enhanced kinds have interfaces of their own for the Pelto and the controller, 41 and 42,
  // while the two pair interfaces, 24 and 26, serve both kinds. Of those, 24 keeps the plain title
  // and 26 takes its title from the kind of pair.
  EXPECT_EQ(Groups(Ui(env, 41), b.redundant.pelto)[0].title, "EPelto Properties");
  EXPECT_EQ(Groups(Ui(env, 41), b.redundant.pelto)[0].items[0], "Name=Redundant EPelto RO");
  EXPECT_EQ(Groups(Ui(env, 24), b.peltoPair)[0].title, "Pelto Properties");
  EXPECT_EQ(Groups(Ui(env, 26), b.primary.zarnPair)[0].title, "Saltor1500 Frame Controller Properties");
  EXPECT_EQ(Groups(Ui(env, 26), b.primary.zarnPair)[0].items[1], "Type=Saltor1500 RO");
  EXPECT_EQ(Groups(Ui(env, 42), b.primary.active)[0].title, "Saltor1500 Properties");
  // The same controller as in the line before gets another title here, so the title follows the
  // interface asked, not the device.
  EXPECT_EQ(Groups(Ui(env, 32), b.primary.active)[0].title, "Zarn Properties") << "the standalone class";
}

TEST(OrvikProperties, MatrixFollowsTheNetworkRule) {
  ScUiEnv env;
  OrvikBranch b("10.0.0.10");
  b.AllOnline();
  b.primary.zarnPair->SetAlias("Studio");
  // One state of the matrix and the network items expected for it. Subnet mask and gateway are
  // left blank in the rows and filled in from the device in the loop; readOnly is the ending
  // expected on the name item.
  struct Row {
    const char* what;
    bool active;
    int mode;
    std::vector<std::string> network;
    const char* readOnly;
  } rows[] = {
      {"active", true, 0, {"Base IP=10.0.0.10", "Subnet Mask=", "Gateway=", "[Apply] RO"}, ""},
      {"inactive", false, 0, {"Base IP=10.0.0.10 RO", "Subnet Mask= RO", "Gateway= RO", "[Apply] RO"}, " RO"},
      {"virtual mode", true, 1, {"Base IP=10.0.0.10 RO", "Subnet Mask= RO", "Gateway= RO"}, ""},
  };
  // The rows show that the two conditions work differently: an inactive matrix locks every item,
  // the name included, while virtual mode locks only the network items and drops the Apply button.
  // Apply starts out locked even where the fields can be edited.
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    CVkWorkSpace::GetInstance()->SetWorkMode(r.mode);
    b.matrix->SetActive(r.active);
    const std::string subnet = b.matrix->GetSubNet(), gateway = b.matrix->GetGateway();
    auto shown = Groups(Ui(env, 23), b.matrix);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].title, "Orvik Matrix Properties");
    EXPECT_EQ(shown[0].items, std::vector<std::string>{"Name=" + b.matrix->GetAlias() + r.readOnly});
    EXPECT_EQ(shown[1].title, "IP Address");
    std::vector<std::string> network = r.network;
    for (auto& item : network) {
      if (item.rfind("Subnet Mask=", 0) == 0) item.insert(12, subnet);
      if (item.rfind("Gateway=", 0) == 0) item.insert(8, gateway);
    }
    EXPECT_EQ(shown[1].items, network);
  }
  // The work mode lives in the shared workspace, not in the test's own objects, so it is put back
  // before the next check.
  CVkWorkSpace::GetInstance()->SetWorkMode(0);
  EXPECT_EQ(IpItemName(Ui(env, 23), b.matrix), "Base IP=10.0.0.10");
}

TEST(OrvikProperties, StandaloneDevices) {
  ScUiEnv env;
  SABox sa(false, "10.0.2.20");
  sa.AllOnline();
  // The alias is set on the pair only, yet the matrix is expected to show it: a standalone router
  // goes by the name of its controller pair.
  sa.pair->SetAlias("Booth");
  auto matrix = Groups(Ui(env, 30), sa.matrix);
  ASSERT_EQ(matrix.size(), 1u);
  EXPECT_EQ(matrix[0].title, "Orvik Matrix Properties");
  ASSERT_EQ(matrix[0].items.size(), 6u);
  EXPECT_EQ(matrix[0].items[0], "Name=Booth");
  EXPECT_EQ(matrix[0].items[1], "Base IP=10.0.2.20 RO");
  EXPECT_EQ(matrix[0].items[4], "Primary Serial Number=" + sa.active->GetSerialNumber() + " RO");
  EXPECT_EQ(IpItemName(Ui(env, 30), sa.matrix), "Base IP=10.0.2.20");

  auto pair = Groups(Ui(env, 31), sa.pair);
  ASSERT_EQ(pair.size(), 2u);
  EXPECT_EQ(pair[0].title, "Saltor1000 Frame Controller Properties");
  EXPECT_EQ(pair[0].items[0], "Name=Booth RO");
  // Unlike the framed pair, this one lets its base address be edited and has an Apply button,
  // which makes five items instead of four.
  EXPECT_EQ(pair[1].items.front(), "Base IP=10.0.2.20");
  EXPECT_EQ(pair[1].items.back(), "[Apply] RO");
  EXPECT_EQ(pair[1].items.size(), 5u);

  EXPECT_EQ(Groups(Ui(env, 32), sa.active)[0].title, "Zarn Properties");
  // The boards are set up first, so that the look-up of board 2 has something to find.
  sa.matrix->InitSubBoards();
  auto board = sa.matrix->FindSubBoard(2);
  auto shown = Groups(Ui(env, 33), board);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].items[2], "Board Index=1 RO");

  sa.matrix->SetActive(false);
  // Once the matrix is inactive its name can no longer be edited, though the value still comes
  // from the pair.
  EXPECT_EQ(Groups(Ui(env, 30), sa.matrix)[0].items[0], "Name=" + sa.pair->GetAlias() + " RO");
}

TEST(OrvikProperties, NullDeviceLeavesTheArrayAlone) {
  ScUiEnv env;
  for (int32_t type : {23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 41, 42}) {
    VK_DEV_PROPERTY_GROUP_ARRAY groups;
    // The array starts with one group in it, so the check notices both an interface that clears it
    // and one that adds to it before refusing the null device.
    groups.push_back(std::make_unique<VK_DEV_PROPERTY_GROUP>());
    VK_DEV_PROPERTY_ITEM* ip = nullptr;
    EXPECT_FALSE(Ui(env, type).GetDevPropertyItems(nullptr, groups, ip)) << type;
    EXPECT_EQ(groups.size(), 1u) << type;
  }
}

// Looks for the type anywhere among the recorded messages, so other traffic before or after it
// does not matter.
bool Sent(const std::shared_ptr<vktest::RecordingP2Protocol>& protocol, uint32_t type) {
  const auto types = protocol->SentTypes();
  return std::find(types.begin(), types.end(), type) != types.end();
}

TEST(OrvikProperties, MatrixRenameReachesEveryZarnPair) {
  ScUiEnv env;
  // With sort type 1 the tree shows names, so a rename has to change the tree text too.
  ScUiEnv::SortType(1);
  OrvikBranch b("10.0.0.10");
  b.AddRedundantSide();
  b.AllOnline();
  auto& ui = Ui(env, 23);
  // An edit of another property is accepted, but it must not touch the frame.
  EXPECT_TRUE(ui.DevPropChangeUIHandle(b.matrix, "Base IP", 7, b.matrix, "10.0.0.11"));
  EXPECT_TRUE(env.frame.calls.empty());
  // The property name is given in lower case here and as "Name" further down; both have to be
  // recognised. The 7 is the tree item, which comes back in the recorded SetDeviceTreeItemText
  // call.
  ASSERT_TRUE(ui.DevPropChangeUIHandle(b.matrix, "name", 7, b.matrix, "Hall"));
  // The new name goes to the pairs on both sides, and in each of them to the active and the
  // standby controller, so that a switch-over does not bring the old name back.
  for (auto* side : {&b.primary, &b.redundant}) {
    EXPECT_EQ(side->zarnPair->GetAlias(), "Hall");
    EXPECT_TRUE(Sent(side->activeProtocol, 305));
    EXPECT_TRUE(Sent(side->standbyProtocol, 305));
  }
  EXPECT_EQ(b.matrix->GetAlias(), "Hall");
  EXPECT_EQ(env.frame.calls, (std::vector<std::string>{"FreshDeviceTitle", "SetDeviceTreeItemText:7=Hall"}));

  // Sort type 0 shows the address: the tree text stays.
  env.frame.calls.clear();
  ScUiEnv::SortType(0);
  ASSERT_TRUE(ui.DevPropChangeUIHandle(b.matrix, "Name", 7, b.matrix, "Hall 2"));
  EXPECT_EQ(env.frame.calls, std::vector<std::string>{"FreshDeviceTitle"});

  // A declined name conflict changes nothing.
  OrvikBranch other("10.0.0.40");
  other.AllOnline();
  other.primary.zarnPair->SetAlias("Taken");
  // The other system has to be in the registry, or its name would not be found as a conflict.
  CVkDBHarnwell::GetInstance()->AppendDevice(other.matrix);
  // The answer is queued before the edit, because the question is asked while
  // DevPropChangeUIHandle is still running.
  env.ui.QueueAnswer(IDNO);
  EXPECT_FALSE(ui.DevPropChangeUIHandle(b.matrix, "Name", 7, b.matrix, "Taken"));
  EXPECT_EQ(b.matrix->GetAlias(), "Hall 2");

  CVkWorkSpace::GetInstance()->SetMainFrame(0);
  EXPECT_FALSE(ui.DevPropChangeUIHandle(b.matrix, "Name", 7, b.matrix, "Hall 3"));
  // The main frame is put back first, so the next refusal can only come from the null device.
  CVkWorkSpace::GetInstance()->SetMainFrame(env.mainFrame.Hwnd());
  EXPECT_FALSE(ui.DevPropChangeUIHandle(nullptr, "Name", 7, b.matrix, "Hall 3"));
}

TEST(OrvikProperties, StandaloneRenameLimit) {
  ScUiEnv env;
  ScUiEnv::SortType(1);
  SABox sa(false, "10.0.2.20");
  sa.AllOnline();
  sa.pair->SetAlias("Booth");
  auto& ui = Ui(env, 30);
  const std::string longest(63, 'n');
  // 63 characters is the longest name accepted. One more is refused below with a message box, and
  // the name set here must then still be in place.
  ASSERT_TRUE(ui.DevPropChangeUIHandle(sa.matrix, "Name", 3, sa.matrix, longest));
  EXPECT_EQ(sa.pair->GetAlias(), longest);
  EXPECT_TRUE(Sent(sa.activeProtocol, 305));
  EXPECT_EQ(env.frame.calls, (std::vector<std::string>{"FreshDeviceTitle", "SetDeviceTreeItemText:3=" + longest}));

  EXPECT_FALSE(ui.DevPropChangeUIHandle(sa.matrix, "Name", 3, sa.matrix, std::string(64, 'n')));
  EXPECT_EQ(env.ui.BoxTexts(), std::vector<std::string>{"The maximum length of name is 64."});
  EXPECT_EQ(sa.pair->GetAlias(), longest);

  // Characters count, not bytes: 63 two-byte letters pass.
  std::string accented;
  // Each round adds one letter of two bytes, so the name has 63 characters in 126 bytes and would
  // fail a limit counted in bytes.
  for (int i = 0; i < 63; ++i) accented += "\xC3\xA9";
  EXPECT_TRUE(ui.DevPropChangeUIHandle(sa.matrix, "Name", 3, sa.matrix, accented));
  EXPECT_EQ(sa.pair->GetAlias(), accented);

  // Without an active controller the edit is taken but nothing changes.
  sa.active->SetActive(false);
  // Both controllers are switched off, so the standby cannot step in as the active one.
  sa.standby->SetActive(false);
  // The calls of the earlier renames are dropped, so the empty list at the end speaks for this
  // edit alone.
  env.frame.calls.clear();
  EXPECT_TRUE(ui.DevPropChangeUIHandle(sa.matrix, "Name", 3, sa.matrix, "Other"));
  EXPECT_EQ(sa.pair->GetAlias(), accented);
  EXPECT_TRUE(env.frame.calls.empty());
}

TEST(OrvikProperties, OtherKindsAcceptEditsAndChangeNothing) {
  ScUiEnv env;
  OrvikBranch b("10.0.0.10");
  b.AllOnline();
  b.primary.zarnPair->SetAlias("Studio");
  const std::pair<int32_t, CVkDevicePtr> rows[] = {{24, b.peltoPair},
                                                   {25, b.primary.pelto},
                                                   {26, b.primary.zarnPair},
                                                   {27, b.primary.active},
                                                   {28, b.peltoPair->GetSubBoards()},
                                                   {29, b.Board(2)}};
  for (const auto& [type, device] : rows) {
    // The alias is taken before the edit, since the devices carry different names and each is
    // compared with its own.
    const std::string alias = device->GetAlias();
    EXPECT_TRUE(Ui(env, type).DevPropChangeUIHandle(device, "Name", 1, device, "Renamed")) << type;
    EXPECT_EQ(device->GetAlias(), alias) << type;
  }
  // Accepting the edit must stay without effect outside the device as well: nothing goes to the
  // controller and nothing in the frame is redrawn.
  EXPECT_TRUE(b.primary.activeProtocol->SentTypes().empty());
  EXPECT_TRUE(env.frame.calls.empty());
}

}  // namespace
