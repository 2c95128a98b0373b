// Small-scale chassis, panel networks, panels and offline controllers in the
// registry: what their announcements become, the registration of their
// kinds, their Devices.xml records, and the offline configuration's new
// controller or the listed one of the same kind.
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include "AnnounceTestSupport.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "../devices/P2PairTestSupport.h"
#include "../uiinterfaces/FakeUIInterface.h"
#include "TestSupport.h"
#include "corvane/model/Archive.h"
#include "corvane/model/SCCommonCfg.h"
#include "corvane/model/SystemCtrlConfig_V3.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/VkCapabilityFile.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/devices/VkDrelm.h"
#include "vorlign/devices/VkHASystemControllerVT.h"
#include "vorlign/devices/VkHASystemcontroller.h"
#include "vorlign/devices/VkPanel.h"
#include "vorlign/devices/VkSSSC.h"
#include "vorlign/devices/VkSSSCSubBoard.h"
#include "vorlign/devices/VkSystemController.h"
#include "vorlign/registry/VkChassisAnnounceKinds.h"
#include "vorlign/registry/VkDBDeviceLoader.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "vorlign/registry/VkOfflineController.h"
#include "vorlign/registry/VkP2AnnounceProcessor.h"

using namespace vktest;
using VkDiscovery::CVkP2AnnounceProcessor;

namespace {

constexpr uint32_t kActivePrimaryStatus = 0x0100 | 0x1000 | 0x8000;

struct HandedDevice {
  CVkDevicePtr device;
  std::shared_ptr<VkProtocol::CVkProtocol> protocol;
};

// Adds nothing to the shared announcement fixture; it only gives these tests a suite name of their
// own.
struct SmallScaleRegistry : AnnounceProcessorTest {};

// Builds a class 3 record with the two fields these tests vary, both big-endian. The port sits at
// bytes 143 and 144, so 5000 is stored as 13 88 in hex. The reduced view is bit 22 of the 32-bit
// word at byte 84, which gives 00 40 00 01 when set and 00 00 00 01 when not.
p2_announce_data PanelNetworkRecord(uint16_t port, bool reducedView) {
  p2_announce_data r = AnnounceRecord(3, 37, "NET-1", 0);
  platform::PutBE16(r.bytes + 143, port);
  platform::PutBE32(r.bytes + 84, reducedView ? (1u << 22) | 1u : 1u);
  return r;
}

}  // namespace

TEST_F(SmallScaleRegistry, PanelNetworksAreConnectedOnTheirPort) {
  // Sets the kind on this processor alone, so nothing has to be undone for other tests.
  processor->SetDeviceKind(DeviceType::Drelm, VkDiscovery::DrelmKind());
  struct Case {
    uint16_t port;
    bool reduced;
    int32_t expectedPort;
  };
  // An announced port of 0 means that the panel network is reached on 18002; any other port is
  // used as announced.
  const Case cases[] = {{0, true, 18002}, {5000, false, 5000}};
  for (const Case& c : cases) {
    transports.clear();
    // Handed devices add up over the cases, so each case checks for one more than before and takes
    // the last. The transports are cleared instead, which lets the whole list be compared.
    const size_t before = HandedOf(DeviceType::Drelm).size();
    Announce("10.0.3.1", PanelNetworkRecord(c.port, c.reduced));
    ASSERT_EQ(HandedOf(DeviceType::Drelm).size(), before + 1) << c.port;
    auto drelm = std::dynamic_pointer_cast<CVkDrelm>(HandedOf(DeviceType::Drelm).back());
    ASSERT_NE(drelm, nullptr);
    EXPECT_EQ(transports, (std::vector<std::pair<std::string, int32_t>>{{"10.0.3.1", c.expectedPort}}));
    EXPECT_EQ(drelm->GetPort(), c.expectedPort);
    EXPECT_TRUE(drelm->IsActive());
    EXPECT_NE(drelm->GetProtocol(), nullptr);
    // The interface must get the very protocol object the device holds, not a second one on the
    // same connection.
    EXPECT_EQ(ui.Ui(DeviceType::Drelm)->lastProtocol, drelm->GetProtocol());
    EXPECT_EQ(drelm->IsReducedView(), c.reduced);
    EXPECT_EQ(drelm->GetGUID(), "NET-1");
    EXPECT_EQ(drelm->GetBDXType(), "Drelm_1.0.1");
    P2EntityRecord record{};
    drelm->GetEntityRecord(record);
    // The record keeps the port as announced. In the first case it still reads 0 while GetPort
    // gives 18002, so the default is not written back.
    EXPECT_EQ(platform::GetBE16(record.data() + 143), c.port);
  }
}

// Entity classes 9 and 13 announce a controller, but what reaches the UI is a chassis holding the
// controller pair. The pair keeps the announced class, and the chassis answers with the announced
// serial number.
TEST_F(SmallScaleRegistry, SmallScaleControllersComeInAChassis) {
  processor->SetDeviceKind(DeviceType::SSSC, VkDiscovery::SSSCKind());
  for (uint32_t entityClass : {9u, 13u}) {
    const size_t before = HandedOf(DeviceType::SSSC).size();
    Announce("10.0.9.21", AnnounceRecord(entityClass, 1, "SSSC-" + std::to_string(entityClass), kActivePrimaryStatus));
    ASSERT_EQ(HandedOf(DeviceType::SSSC).size(), before + 1) << entityClass;
    auto chassis = std::dynamic_pointer_cast<CVkSSSC>(HandedOf(DeviceType::SSSC).back());
    ASSERT_NE(chassis, nullptr);
    auto pair = chassis->GetHASystemController();
    ASSERT_NE(pair, nullptr) << entityClass;
    EXPECT_EQ(pair->GetEntityClass(), static_cast<int32_t>(entityClass));
    EXPECT_EQ(chassis->GetSerialNumber(), "SSSC-" + std::to_string(entityClass));
    // The pair must travel inside its chassis only; handing it over on its own as well would show
    // the controller twice.
    EXPECT_TRUE(HandedOf(DeviceType::HASystemController).empty());
  }
}

// Registration asks the given predicate about each kind and registers those it accepts. The same
// two announcements are sent under a refusing and an accepting predicate to show the difference.
TEST(SmallScaleKinds, RegisteredOnlyWithTheirUiObjects) {
  RegistryScope registry;
  FakeManager ui{AllDeviceTypes()};
  ScopedManager uiScope{*ui.manager};
  // A new processor is made on every call, so the second round's announcements are not already
  // known from the first.
  auto announce = [&] {
    CVkP2AnnounceProcessor processor([](const std::string& host, int32_t port) {
      auto tcp = std::make_unique<VkCommunication::CVkComEthernet>();
      tcp->SetHostAndPort(host, port);
      return std::unique_ptr<VkCommunication::CVkCommunication>(std::move(tcp));
    });
    processor.AddEntityToMap("10.0.3.2", NetworkAddress("10.0.3.2"), PanelNetworkRecord(0, false));
    processor.AddEntityToMap("10.0.9.31", NetworkAddress("10.0.9.31"), AnnounceRecord(9, 1, "S", kActivePrimaryStatus));
  };
  std::vector<int32_t> asked;
  VkDiscovery::RegisterChassisAndPanelKinds([&](int32_t type) {
    asked.push_back(type);
    return false;
  });
  // Both kinds are asked about even though the first was refused, the chassis before the panel
  // network.
  EXPECT_EQ(asked, (std::vector<int32_t>{DeviceType::SSSC, DeviceType::Drelm}));
  announce();
  EXPECT_TRUE(ui.Ui(DeviceType::Drelm)->Calls().empty());
  EXPECT_TRUE(ui.Ui(DeviceType::SSSC)->Calls().empty());
  // With no chassis kind registered, the class 9 controller is not lost: it arrives as an ordinary
  // controller pair. The panel network has no such fallback and reaches no interface.
  EXPECT_EQ(ui.Ui(DeviceType::HASystemController)->Calls().size(), 1u) << "a plain pair";

  VkDiscovery::RegisterChassisAndPanelKinds([](int32_t) { return true; });
  announce();
  // These counts cover both rounds; since the first round added nothing, one call each belongs to
  // the second.
  EXPECT_EQ(ui.Ui(DeviceType::Drelm)->Calls().size(), 1u);
  EXPECT_EQ(ui.Ui(DeviceType::SSSC)->Calls().size(), 1u);
  // Back to the start for the other tests of the process.
  CVkP2AnnounceProcessor::RegisterDeviceKind(DeviceType::SSSC, {});
  CVkP2AnnounceProcessor::RegisterDeviceKind(DeviceType::Drelm, {});
}

// --- the offline configuration -------------------------------------------------------

TEST(OfflineController, NewControllerOfTheClassAndVersion) {
  RegistryScope registry;
  FakeManager ui{AllDeviceTypes()};
  ScopedManager uiScope{*ui.manager};
  // The new controller has to end up in the registry, because the second creation below must find
  // it there.
  ui.Ui(DeviceType::HASystemControllerVT)->appendToRegistry = true;
  auto vt = CreateOfflineController(4, 2, false);
  ASSERT_NE(vt, nullptr);
  EXPECT_EQ(vt->GetDeviceType(), DeviceType::HASystemControllerVT);
  EXPECT_EQ(vt->GetEntityClass(), 4);
  // The version passed as the second argument becomes the configuration type, and the alias below
  // is built from it as well.
  EXPECT_EQ(vt->GetConfigType(), 2);
  EXPECT_EQ(vt->GetAlias(), "SC V2 Offline Configuration");
  auto member = vt->GetActiveSystemController();
  ASSERT_NE(member, nullptr);
  EXPECT_TRUE(member->IsActive());
  EXPECT_EQ(member->GetP2EntityType(), 4);
  auto model = vt->GetConfiguration();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->IsInitialized(), 1);
  // A fresh configuration counts as initialised but not modified, so filling in its defaults must
  // not leave it marked as changed.
  EXPECT_EQ(model->IsModified(), 0);
  EXPECT_EQ(CVkDBHarnwell::GetInstance()->GetDeviceList().size(), 1u);

  // The registry answers 2 for an equal one: the listed controller is used.
  ui.Ui(DeviceType::HASystemControllerVT)->appendToRegistry = false;
  // Scripts the merge's answer for a controller that is already listed. CreateOfflineController
  // must then return the listed object and not the one it has just made.
  ui.Ui(DeviceType::HASystemControllerVT)->addResult = 2;
  EXPECT_EQ(CreateOfflineController(4, 2, false), vt);
  // Another version is another controller.
  auto other = CreateOfflineController(4, 1, false);
  // The fake still answers 2, yet vt is not returned: the listed controller has version 2 and
  // version 1 was asked for, so the new object is used.
  EXPECT_NE(other, vt);
  EXPECT_EQ(other->GetAlias(), "SC V1 Offline Configuration");
}

// The expected limits are read from the capability file at run time, so the test follows the file
// instead of repeating its numbers. Class 9 with version 4 and class 13 with version 5 each have
// their own file and key.
TEST(OfflineController, SmallScaleVersionsReadTheirLimitsAgain) {
  RegistryScope registry;
  FakeManager ui{AllDeviceTypes()};
  ScopedManager uiScope{*ui.manager};
  struct Case {
    int32_t entityClass;
    int version;
    const char* file;
    const char* key;
    const char* alias;
  };
  const Case cases[] = {{9, 4, "SCinSSSC_1.0.0.xml", "Tarvo-Lunet", "Tarvo Offline Configuration"},
                        {13, 5, "SCMelko_1.0.0.xml", "Melko", "Melko Offline Configuration"}};
  for (const Case& c : cases) {
    VkBDXData::SSSCCtrlCfgMap limits;
    ASSERT_TRUE(VkBDXData::LoadSSSCCtrlCfgBDF(
        VkBDXData::FindFileIgnoringCase(CVkWorkSpace::GetInstance()->GetBDXFilesPath(), c.file), limits));
    // Guards the look-ups below: operator[] on a map adds an empty entry for a missing key, and
    // following that null pointer would crash the test instead of failing it.
    ASSERT_EQ(limits.count(c.key), 1u);
    auto vt = CreateOfflineController(c.entityClass, c.version, false);
    ASSERT_NE(vt, nullptr);
    EXPECT_EQ(vt->GetAlias(), c.alias);
    auto model = vt->GetConfiguration();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetMaxLevelCount(), limits[c.key]->values[VkBDXData::SSSC_CFG_OPTION::Level]) << c.version;
    EXPECT_EQ(model->GetMaxSrcCount(), limits[c.key]->values[VkBDXData::SSSC_CFG_OPTION::Source]) << c.version;
  }
}

namespace {

// Closes the archive before returning, so the result does not depend on anything its destructor
// does after the return value has been formed.
std::vector<uint8_t> SaveModel(CSCCommonCfg& model) {
  std::vector<uint8_t> bytes;
  corvane::Archive ar(bytes);
  model.Serialize(ar);
  ar.Close();
  return bytes;
}

// As the program loads a file: the model emptied, then read.
void LoadModel(CSCCommonCfg& model, const std::vector<uint8_t>& bytes) {
  // Loading goes into a model that may already hold records. Emptying it first makes sure that
  // what is saved next came from the bytes and is not left over.
  model.ClearData();
  corvane::Archive ar(bytes.data(), bytes.size());
  model.Serialize(ar);
}

// Clears the whole field before copying, since these tests compare saved bytes and leftovers
// behind a short name could differ. In a field of 8, "VID" becomes three letters and five zeros.
// Text of N characters or more is cut to N and then has no terminating zero.
template <size_t N>
void PutText(char (&field)[N], const char* text) {
  std::memset(field, 0, N);
  std::memcpy(field, text, std::min(N, std::strlen(text)));
}

// What the engineer adds first: a level, a source on it (one with a short
// name, one without) and, on the third variant, a picture of its own text.
void AddFirstRecords(CSCCommonCfg& model) {
  p2_com_level_data level{};
  level.id = 1;
  level.levelNumber = 1;
  PutText(level.name, "VIDEO");
  PutText(level.nickName, "VID");
  level.numInputs = 32;
  level.numOutputs = 32;
  // The setters differ in their answers: storing this level gives 0, while storing a source, list
  // or panel gives 1. A shared success check would be wrong for one of them.
  ASSERT_EQ(model.Config_Set_LevelData(&level), 0);
  for (uint16_t id : {1, 2}) {
    p2_com_source_data source{};
    source.id = id;
    source.number = id;
    PutText(source.name, id == 1 ? "CAM1" : "CAM2");
    if (id == 1) PutText(source.nickName, "CAM1");
    // Source 1 takes input 1 and source 2 takes input 2, both on the first level, which has 32
    // inputs.
    source.input[0] = id;
    ASSERT_EQ(model.Config_Set_SrcData(&source), 1) << id;
  }
  // Only the third variant has pictures, so for the others the pointer cast gives null and the
  // helper ends here.
  if (!dynamic_cast<CSystemCtrlConfig_V3*>(&model)) return;
  p2_button_image picture{};
  // Ties the picture to source 1, which was added above.
  picture.key = {P2_KEY_SOURCE, 1, 0};
  picture.customFlag = 1;
  PutText(picture.text, "ON AIR");
  // One picture byte other than zero, so that picture data lost on the way would show up in the
  // byte comparison.
  picture.picture[0] = 0x5A;
  model.UpdateImage(picture);
}

}  // namespace

// A new configuration holds what loading its file back adds (the third
// variant's control pictures, the ports' KRL delays the file keeps): saved,
// loaded and saved again it gives the bytes of its first save, as created
// and after the first records.
TEST(OfflineController, EveryVariantSavesLoadsAndSavesAgainToTheSameBytes) {
  RegistryScope registry;
  FakeManager ui{AllDeviceTypes()};
  ScopedManager uiScope{*ui.manager};
  ui.Ui(DeviceType::HASystemControllerVT)->appendToRegistry = true;
  struct Case {
    int32_t entityClass;
    int version;
    bool third;
  };
  // The last value goes with version 3 alone, the variant whose model is CSystemCtrlConfig_V3.
  const Case cases[] = {{4, 1, false}, {4, 2, false}, {4, 3, true}, {9, 4, false}, {13, 5, false}};
  for (const Case& c : cases) {
    auto vt = CreateOfflineController(c.entityClass, c.version, c.third);
    ASSERT_NE(vt, nullptr) << c.version;
    auto model = vt->GetConfiguration();
    ASSERT_NE(model, nullptr) << c.version;
    // The delay must already be at the minimum before the first save. If only loading raised it,
    // the second save would differ from the first.
    for (const auto& port : model->GetSystemParamData()->serialPorts)
      EXPECT_EQ(port.krlDelay, CSCCommonCfg::kMinKrlDelay) << c.version;
    // The second pass continues on the model that the first pass has loaded, so the records are
    // added to a loaded configuration and not to a newly created one.
    for (bool edited : {false, true}) {
      if (edited) AddFirstRecords(*model);
      const std::vector<uint8_t> first = SaveModel(*model);
      LoadModel(*model, first);
      const std::vector<uint8_t> second = SaveModel(*model);
      ASSERT_EQ(second.size(), first.size()) << c.version << (edited ? " edited" : " new");
      EXPECT_TRUE(second == first) << c.version << (edited ? " edited" : " new");
    }
  }
}

namespace {

// What the pages add in each kind: two levels numbered as the level page
// numbers new ones, sources with an input on each, a data-key list, a
// salvo-key list and a level list of the kind's panel type, and a panel that
// chooses them after it was added (the third variant: a Tapfield 72 panel
// and list).
void AddLevelsAndPanel(CSCCommonCfg& model, bool touch) {
  for (const char* nick : {"LEVEL1", "LEVEL2"}) {
    p2_com_level_data level{};
    // The model hands out the identifier and then the number that belongs to it. Each level must
    // be stored before the next turn asks again, or the model could not know that the identifier
    // is taken.
    ASSERT_EQ(model.Config_Get_New_LevelID(level.id), 1);
    level.levelNumber = model.Config_Get_New_LevelNumber(level.id);
    PutText(level.name, nick);
    PutText(level.nickName, nick);
    level.numInputs = 16;
    level.numOutputs = 8;
    ASSERT_EQ(model.Config_Set_LevelData(&level), 0);
  }
  for (uint16_t id : {1, 2}) {
    p2_com_source_data source{};
    source.id = source.number = id;
    PutText(source.name, id == 1 ? "CAM1" : "CAM2");
    source.input[0] = id;
    // Gives each source a different input on the second level: source 1 uses inputs 1 and 5,
    // source 2 uses 2 and 6, all within the 16 inputs of a level.
    source.input[1] = static_cast<uint16_t>(id + 4);
    ASSERT_EQ(model.Config_Set_SrcData(&source), 1);
  }
  // One type is used for both key lists and the panel, so that the panel can choose lists made for
  // its own kind.
  const int32_t type = touch ? P2_PANEL_TAPFIELD72 : 29;
  p2_com_data_key_list_data keys{};
  keys.id = 1;
  PutText(keys.name, "KEYS");
  keys.panelType = type;
  ASSERT_EQ(model.Config_Set_DataKeyListData(&keys), 1);
  p2_salvo_key_list_data salvos{};
  salvos.id = 1;
  PutText(salvos.name, "SALVOS");
  salvos.panelType = type;
  ASSERT_EQ(model.Config_Set_SalvoKeyListData(&salvos), 1);
  p2_com_level_list_data levels{};
  levels.id = 1;
  PutText(levels.name, "BOTH");
  // The flags are indexed from 0, so entries 0 and 1 stand for the first and second level.
  levels.flags[0] = levels.flags[1] = 1;
  ASSERT_EQ(model.Config_Set_LevelListData(&levels), 1);
  p2_com_panel_data panel{};
  panel.id = 700;
  PutText(panel.name, "DESK");
  panel.panelType = type;
  panel.requesterCode = 700;
  // Refers to the second level, which therefore has to exist before the panel is stored.
  panel.statusLevel = 2;
  ASSERT_EQ(model.Config_Set_PanelData(&panel), 1);
  // The panel is stored a second time under the same identifier, now with its lists. This goes
  // through the change of an existing panel, and the lists were all stored beforehand.
  panel.dataKeyListId = 1;
  panel.salvoKeyListId = 1;
  panel.levelListId = 1;
  ASSERT_EQ(model.Config_Set_PanelData(&panel), 1);
}

}  // namespace

// Each kind with two levels and a panel with its lists, saved, loaded and
// saved again, gives the same bytes, and keeps both levels' numbers.
TEST(OfflineController, TwoLevelsAndAPanelWithListsSaveLoadAndSaveToTheSameBytes) {
  RegistryScope registry;
  FakeManager ui{AllDeviceTypes()};
  ScopedManager uiScope{*ui.manager};
  ui.Ui(DeviceType::HASystemControllerVT)->appendToRegistry = true;
  struct Case {
    const char* kind;
    int32_t entityClass;
    int version;
    bool third;
  };
  const Case cases[] = {{"Saltor3000", 4, 3, true}, {"Tarvo-Lunet", 9, 4, false}, {"Melko", 13, 5, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    auto vt = CreateOfflineController(c.entityClass, c.version, c.third);
    ASSERT_NE(vt, nullptr);
    auto model = vt->GetConfiguration();
    ASSERT_NE(model, nullptr);
    AddLevelsAndPanel(*model, c.third);
    // A failed ASSERT inside the helper only leaves the helper. Without this check the test would
    // go on with a half-filled model and report misleading differences.
    if (HasFailure()) return;
    const std::vector<uint8_t> first = SaveModel(*model);
    LoadModel(*model, first);
    // Levels and panel are read from the loaded model, so a record dropped by both saves cannot
    // pass merely because the bytes agree.
    ASSERT_NE(model->Config_Get_Level(2), nullptr);
    EXPECT_EQ(model->Config_Get_Level(1)->levelNumber, 1);
    EXPECT_EQ(model->Config_Get_Level(2)->levelNumber, 2);
    ASSERT_NE(model->Config_Get_Panel(700), nullptr);
    EXPECT_EQ(model->Config_Get_Panel(700)->dataKeyListId, 1);
    const std::vector<uint8_t> second = SaveModel(*model);
    // The sizes must match before the next step: std::mismatch with three iterators runs to the
    // end of the first range and would read past a shorter second one.
    ASSERT_EQ(second.size(), first.size());
    const auto differ = std::mismatch(first.begin(), first.end(), second.begin());
    // Reports the offset of the first differing byte, which points to the field that changed.
    EXPECT_TRUE(differ.first == first.end()) << "first difference at byte " << (differ.first - first.begin());
  }
}

// The third variant's new configuration holds exactly the five control
// pictures a load inserts.
TEST(OfflineController, NewThirdVariantHoldsTheControlPictures) {
  RegistryScope registry;
  FakeManager ui{AllDeviceTypes()};
  ScopedManager uiScope{*ui.manager};
  ui.Ui(DeviceType::HASystemControllerVT)->appendToRegistry = true;
  auto vt = CreateOfflineController(4, 3, true);
  ASSERT_NE(vt, nullptr);
  // The raw pointer does not keep the model alive; it is usable because vt still owns the
  // configuration.
  auto* model = dynamic_cast<CSystemCtrlConfig_V3*>(vt->GetConfiguration().get());
  ASSERT_NE(model, nullptr);
  // The count rules out extra pictures and the loop below rules out missing ones; together they
  // make the set exact.
  EXPECT_EQ(model->GetImageList().size(), 5u);
  const _p2_data_key_com keys[] = {{P2_KEY_SALVO, 0xFFFF, 0},
                                   {P2_KEY_TAKE, 0, 0},
                                   {P2_KEY_PRESET_MODE, 0, 0},
                                   {P2_KEY_LOCK, 0, 0},
                                   {P2_KEY_CLEAR, 0, 0}};
  for (const auto& key : keys) {
    p2_button_image picture{};
    // GetImage takes the key from the picture passed in and fills the rest of that same object, so
    // the key has to be set first.
    picture.key = key;
    EXPECT_TRUE(model->GetImage(picture)) << key.keyType;
  }
  p2_button_image undo{};
  // The salvo key with 0xFFFF is the control picture labelled UNDO; the other four use 0 in that
  // place.
  undo.key = keys[0];
  ASSERT_TRUE(model->GetImage(undo));
  EXPECT_STREQ(undo.text, "UNDO");
}

// --- Devices.xml ------------------------------------------------------------------------

namespace {

std::string SaveToString(const CVkDeviceList& devices) { return CVkDBDeviceLoader().SaveDevicesToString(devices); }

// The loader reads from a path, so the text goes through a temporary file. The directory object
// goes out of scope on return, so the returned devices must not need the file any more.
CVkDeviceList LoadText(const std::string& text) {
  TempDir dir;
  WriteAll(dir / "in.xml", text);
  CVkDeviceList devices;
  // EXPECT is used because ASSERT cannot be used in a function that returns a value; a failed load
  // therefore still returns the list, and callers check its size.
  EXPECT_TRUE(CVkDBDeviceLoader().LoadDevices(dir / "in.xml", devices));
  return devices;
}

}  // namespace

TEST(PanelRecords, PanelFieldsLayoutAndStatus) {
  auto panel = std::make_shared<CVkPanel>();
  panel->SetAlias("Desk");
  panel->SetMACAddress("00-11-22-33-44-55");
  panel->SetGUID("G-1");
  panel->SetIPAddress("10.0.0.5");
  panel->SetSubNet("255.255.255.0");
  panel->SetGateway("10.0.0.1");
  panel->SetPanelType("KP-1600");
  panel->SetPort(6000);
  const std::string text = SaveToString({panel});
  // The whole text is compared, tabs and line breaks included, so the order of the elements is
  // fixed too. The status of 192 is 128 + 64: a new panel has both of its sections expanded.
  EXPECT_EQ(text,
            "<devicelist>\n\t<device>\n\t\t<AutoRestore>false</AutoRestore>\n\t\t<opened>false</opened>\n\t\t"
            "<blocked>false</blocked>\n\t\t<devicetype>panel</devicetype>\n\t\t<Alias>Desk</Alias>\n\t\t"
            "<MACAddress>00-11-22-33-44-55</MACAddress>\n\t\t<GUID>G-1</GUID>\n\t\t<IPAddress>10.0.0.5</IPAddress>"
            "\n\t\t<NetMask>255.255.255.0</NetMask>\n\t\t<Gateway>10.0.0.1</Gateway>\n\t\t<PanelType>KP-1600"
            "</PanelType>\n\t\t<Port>6000</Port>\n\t\t<status>192</status>\n\t</device>\n</devicelist>");
  auto back = LoadText(text);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(SaveToString(back), text);

  struct Case {
    const char* status;  // null: no element
    bool properties, addresses;
  };
  // Bit 64 stands for the properties and bit 128 for the addresses. 193 is 128 + 64 + 1, and the
  // extra 1 changes neither. A record without a status reads as both collapsed, unlike a newly
  // made panel, which saves 192.
  const Case cases[] = {
      {"193", true, true}, {"64", true, false}, {"128", false, true}, {"0", false, false}, {nullptr, false, false}};
  for (const Case& c : cases) {
    std::string record = "<devicelist><device><devicetype>panel</devicetype><Alias></Alias>";
    if (c.status) record += std::string("<status>") + c.status + "</status>";
    record += "</device></devicelist>";
    auto loaded = LoadText(record);
    ASSERT_EQ(loaded.size(), 1u);
    auto p = std::dynamic_pointer_cast<CVkPanel>(loaded[0]);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->IsPropertiesExpanded(), c.properties) << (c.status ? c.status : "none");
    EXPECT_EQ(p->IsIPAddressExpanded(), c.addresses) << (c.status ? c.status : "none");
    // A loaded panel is only a record of a device, so it must not appear connected.
    EXPECT_FALSE(p->IsActive());
    EXPECT_EQ(p->GetPort(), 0) << "no Port";
    EXPECT_EQ(p->GetAlias(), "");
  }
}

TEST(PanelRecords, PanelNetworkFieldsAndLayout) {
  auto drelm = std::make_shared<CVkDrelm>();
  p2_announce_data record = AnnounceRecord(3, 37, "NET-7", 0);
  // Stores 12 big-endian at byte 60, which comes out as the PanelID element in the text below.
  platform::PutBE16(record.bytes + 60, 12);
  drelm->SetEntityRecord(record);
  drelm->SetIPAddress("10.0.3.7");
  const std::string text = SaveToString({drelm});
  // The model text is taken from the device, so the layout check does not depend on how that text
  // is worded.
  const std::string model = drelm->GetModelText();
  // The alias in this text was never set by the test; it is the one the constructor gives. Subnet
  // and gateway are empty but still written.
  EXPECT_EQ(text,
            "<devicelist>\n\t<device>\n\t\t<AutoRestore>false</AutoRestore>\n\t\t<opened>false</opened>\n\t\t"
            "<blocked>false</blocked>\n\t\t<devicetype>Drelm</devicetype>\n\t\t<Alias>Drelm</Alias>\n\t\t"
            "<MACAddress>00-1B-2C-3D-4E-5F</MACAddress>\n\t\t<SerialNumber>NET-7</SerialNumber>\n\t\t<Model>" +
                model +
                "</Model>\n\t\t<PanelID>12</PanelID>\n\t\t<IPAddress>10.0.3.7</IPAddress>\n\t\t<Subnet></Subnet>"
                "\n\t\t<Gateway></Gateway>\n\t\t</device>\n</devicelist>");
  auto back = LoadText(text);
  ASSERT_EQ(back.size(), 1u);
  auto loaded = std::dynamic_pointer_cast<CVkDrelm>(back[0]);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetGUID(), "NET-7");
  // GetPortText returns the panel number from PanelID, not a network port.
  EXPECT_EQ(loaded->GetPortText(), "12");
  EXPECT_EQ(loaded->GetModelText(), model);
  EXPECT_EQ(SaveToString(back), text);

  // Loading without an Alias element replaces the constructor's default with an empty alias, so a
  // missing name stays recognisable.
  auto bare = LoadText("<devicelist><device><devicetype>Drelm</devicetype></device></devicelist>");
  ASSERT_EQ(bare.size(), 1u);
  EXPECT_EQ(bare[0]->GetAlias(), "") << "not the constructor's Drelm";
}

TEST(ChassisRecords, ChassisWithItsPairAndBoardsRoundTrips) {
  auto chassis = std::make_shared<CVkSSSC>();
  chassis->SetAlias("Studio");
  chassis->SetIPAddress("10.0.9.20");
  auto pair = std::make_shared<CVkHASystemcontroller>();
  pair->SetEntityClass(13);
  pair->CreateConfiguration(5);  // "SysCtrlType" 5: class 13 again on reading
  auto member = std::make_shared<CVkSystemController>();
  member->SetEntityRecord(AnnounceRecord(13, 1, "SC-13", 0x9000));
  member->SetIPAddress("10.0.9.21");
  pair->AddChildDevice(member);
  chassis->AddChildDevice(pair);
  // The board key holds the type above the low byte and 1 in the low byte. For type 57 that is 57
  // * 256 + 1 = 14593, or 0x3901, the BoardID expected below.
  for (int type : {56, 57}) {
    auto board = std::make_shared<CVkSSSCSubBoard>();
    board->SetAlias("Board " + std::to_string(type));
    board->SetBoardKey((type << 8) | 1);
    board->SetBoardType(type);
    chassis->AddChildDevice(board);
  }
  const std::string text = SaveToString({chassis});
  // The chassis was given no serial number of its own: SC-13 comes from the controller in its
  // pair. The pair's record follows the chassis fields, ahead of the boards.
  const std::string head =
      "<devicelist>\n\t<device>\n\t\t<AutoRestore>false</AutoRestore>\n\t\t<opened>false</opened>\n\t\t"
      "<blocked>false</blocked>\n\t\t<devicetype>SSSC</devicetype>\n\t\t<Alias>Studio</Alias>\n\t\t"
      "<IPAddress>10.0.9.20</IPAddress>\n\t\t<Subnet></Subnet>\n\t\t<Gateway></Gateway>\n\t\t"
      "<SerialNum>SC-13</SerialNum>\n\t\t\n\t\t<device>\n\t\t\t\t\t<AutoRestore>false</AutoRestore>";
  EXPECT_EQ(text.substr(0, head.size()), head);
  const std::string board =
      "\n\t\t<device>\n\t\t\t<AutoRestore>false</AutoRestore>\n\t\t\t<opened>false</opened>\n\t\t\t"
      "<blocked>false</blocked>\n\t\t\t<devicetype>SSSC_SubBoard</devicetype>\n\t\t\t<Alias>Board 57</Alias>"
      "\n\t\t\t<IPAddress></IPAddress>\n\t\t\t<Subnet></Subnet>\n\t\t\t<Gateway></Gateway>\n\t\t\t"
      "<BoardID>14593</BoardID>\n\t\t\t<BoardType>57</BoardType>\n\t\t</device>\n\t</device>\n</devicelist>";
  // Without this check a shorter text would make the unsigned subtraction below wrap around, and
  // substr would throw instead of the test failing cleanly.
  ASSERT_GE(text.size(), board.size());
  EXPECT_EQ(text.substr(text.size() - board.size()), board);

  auto back = LoadText(text);
  ASSERT_EQ(back.size(), 1u);
  auto loaded = std::dynamic_pointer_cast<CVkSSSC>(back[0]);
  ASSERT_NE(loaded, nullptr);
  ASSERT_NE(loaded->GetHASystemController(), nullptr);
  EXPECT_EQ(loaded->GetHASystemController()->GetEntityClass(), 13);
  // The pair is a child of the chassis too but is not counted here, so index 1 is the second
  // board, type 57.
  ASSERT_EQ(loaded->GetSubBoardCount(), 2);
  EXPECT_EQ(loaded->GetSubBoard(1)->GetBoardKey(), 0x3901);
  EXPECT_EQ(loaded->GetSubBoard(1)->GetBoardType(), 57);
  // Only the beginning and end of the text were spelled out above; saving the loaded chassis again
  // covers the pair's part in between.
  EXPECT_EQ(SaveToString(back), text);
}

TEST(ChassisRecords, EdgeCases) {
  // A child of another kind is skipped; a board without BoardID reads as 0.
  auto loaded = LoadText(
      "<devicelist><device><devicetype>SSSC</devicetype><Alias></Alias><SerialNum>ignored</SerialNum>"
      "<device><devicetype>panel</devicetype></device>"
      "<device><devicetype>SSSC_SubBoard</devicetype><BoardType>30</BoardType></device>"
      "</device></devicelist>");
  ASSERT_EQ(loaded.size(), 1u);
  auto chassis = std::dynamic_pointer_cast<CVkSSSC>(loaded[0]);
  ASSERT_NE(chassis, nullptr);
  // Of the two children in the record only the board was taken, so the panel is skipped without
  // making the load fail.
  EXPECT_EQ(chassis->GetChildCount(), 1);
  EXPECT_EQ(chassis->GetHASystemController(), nullptr);
  ASSERT_EQ(chassis->GetSubBoardCount(), 1);
  EXPECT_EQ(chassis->GetSubBoard(0)->GetBoardKey(), 0);
  EXPECT_EQ(chassis->GetSubBoard(0)->GetBoardType(), 30);
  // A board that was never given a key has -1, while one read without a BoardID has 0, so the two
  // cases stay distinguishable.
  EXPECT_EQ(std::make_shared<CVkSSSCSubBoard>()->GetBoardKey(), -1);
  // Without a pair only the boards are written.
  const std::string text = SaveToString({chassis});
  EXPECT_EQ(text.find("HASystemController"), std::string::npos);
  EXPECT_NE(text.find("<BoardID>0</BoardID>"), std::string::npos);
  // The key of 0 is now written out as a BoardID, and loading that text again must give the same
  // result as the missing element did.
  EXPECT_EQ(SaveToString(LoadText(text)), text);
}
