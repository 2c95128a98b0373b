// The device tree's EDID Upload and EDID Download: the choice of EDID by
// box (TX: three, NE: two, another box none), the descriptor handed to the
// box's download, the block moved through the box's EDID buffer and a .dat
// file, refusals of bad files and blocks, and the ping thread around each
// transfer. The box plays its side of the transfer on its buffer.
#include <QtTest>
#include <array>
#include <fstream>

#include "../../support/ScriptedUiServices.h"
#include "DeviceTreeSupport.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "vkdialog/ModalRecorder.h"
#include "vorlign/devices/DeviceServices.h"
#include "vorlign/devices/EdidDatFile.h"
#include "vorlign/devices/VkUSBPalvey.h"
#include "vorlign/maintenance/MaintenanceDialogs.h"
#include "vorlign/shell/VkDeviceViewPane.h"
#include "QtTestMain.h"

namespace test_tree_edid {

using HTREEITEM = CVkDeviceTreeCtrl::HTREEITEM;

// A Palvey box whose transfers work on a block it keeps, as a box would.
class ScriptedPalvey : public CVkUSBPalvey {
 public:
  ScriptedPalvey(const std::string& name, const std::string& typeCode, const std::string& subType) {
    SetAlias(name);
    SetIPAddress("10.0.5.1");
    SetActive(true);
    SetTypeCode(typeCode);
    SetSType(subType);
  }
  std::shared_ptr<VkBDXData::CVkBDXPane> GetBDXPane() override { return pane; }
  int DoDownload(const std::filesystem::path& path, const FLASH_IMAGE_INFO& info, bool) override {
    calls.push_back(info);
    paths.push_back(path.string());
    if (info.imageType == 128)
      std::copy(GetEdidData(), GetEdidData() + 128, held.begin());
    else
      std::copy(held.begin(), held.end(), GetEdidData());
    return 1;
  }
  std::shared_ptr<VkBDXData::CVkBDXPane> pane = std::make_shared<VkBDXData::CVkBDXPane>("PALVEY_1.0");
  std::array<uint8_t, 128> held{};
  std::vector<FLASH_IMAGE_INFO> calls;
  std::vector<std::string> paths;
};

// Answers the EDID choice and records which one was asked.
class EdidChoice : public VkSetting::HeadlessMaintenanceDialogs {
 public:
  EdidChoice() { VkSetting::SetMaintenanceDialogs(this); }
  ~EdidChoice() override { VkSetting::SetMaintenanceDialogs(nullptr); }
  int SelectEdidUpload(bool withLoopMonitor) override {
    asked.push_back(withLoopMonitor);
    return answer;
  }
  std::vector<bool> asked;
  int answer = 0;
};

class PingServices : public HeadlessDeviceServices {
 public:
  void StopPingThread() override { calls.push_back("stop"); }
  void StartPingThread() override { calls.push_back("start"); }
  std::vector<std::string> calls;
};

// A valid EDID block: the fixed header, some bytes and the checksum.
std::array<uint8_t, 128> Block() {
  std::array<uint8_t, 128> b{};
  const uint8_t header[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
  std::copy(header, header + 8, b.begin());
  for (size_t i = 8; i < 127; ++i) b[i] = static_cast<uint8_t>(i * 7);
  unsigned sum = 0;
  for (size_t i = 0; i < 127; ++i) sum += b[i];
  b[127] = static_cast<uint8_t>(256 - sum % 256);
  return b;
}

}  // namespace test_tree_edid

using namespace test_tree_edid;

class TestTreeEdid : public QObject {
  Q_OBJECT

  // The tree with the box, a UI object of type 19 that answers save type 7.
  struct Rig {
    std::unique_ptr<CVkDeviceUIInterfaceManager> manager;
    vktest::RegistryScope registry;
    vktest::ScriptedUiServices ui;
    vktest::ScopedUiServices uiScope{ui};
    PingServices services;
    EdidChoice choice;
    std::unique_ptr<CVkDeviceViewPane> pane;
    Rig() {
      std::vector<CVkDeviceUIInterfaceManager::UIInterfaceRow> rows;
      rows.push_back({static_cast<uint16_t>(DeviceType::USBPalvey), [] {
                        auto object = std::make_unique<treetest::TreeUI>();
                        object->number = 7;
                        return std::unique_ptr<CVkDeviceUIInterface>(std::move(object));
                      }});
      manager = std::make_unique<CVkDeviceUIInterfaceManager>(rows);
      CVkDeviceUIInterfaceManager::Install(manager.get());
      SetDeviceServices(&services);
      CVkDeviceViewPane::Hooks hooks;
      hooks.loadDevice = [](const CVkDevicePtr&, int) { return true; };
      hooks.wait = [](std::chrono::milliseconds) {};
      pane = std::make_unique<CVkDeviceViewPane>(nullptr, hooks);
    }
    ~Rig() {
      pane.reset();
      SetDeviceServices(nullptr);
      CVkDeviceUIInterfaceManager::Install(nullptr);
    }
    CVkDeviceTreeCtrl& tree() { return *pane->GetTree(); }
    void Select(const CVkDevicePtr& d) {
      CVkDBHarnwell::GetInstance()->AppendDevice(d);
      pane->ReloadDeviceTree();
      pane->show();
      tree().expandAll();
      HTREEITEM item = tree().FindItem(d, CVkDeviceTreeCtrl::TVI_ROOT, 0);
      QVERIFY(item);
      tree().ClearSelection();
      tree().SetSelected(item, true);
    }
  };

 private slots:
  void uploadThenDownloadRoundTripsTheBlockThroughADatFile() {
    Rig rig;
    auto box = std::make_shared<ScriptedPalvey>("Palvey TX 1", "01", "SL");
    rig.Select(box);
    box->held = Block();
    vktest::TempDir dir;
    const std::string file = (dir / "monitor").string();
    rig.ui.QueueFile(file);
    rig.choice.answer = 1;  // "Custom EDID "
    rig.tree().OnEdidUpload();
    QCOMPARE(rig.choice.asked, std::vector<bool>{true});
    QCOMPARE(box->calls.size(), size_t(1));
    QCOMPARE(box->calls[0].imageType, 130u);
    QCOMPARE(box->calls[0].boardType, 52u);
    QCOMPARE(box->calls[0].imageLength, 128u);
    QCOMPARE(box->paths[0], std::string());
    QCOMPARE(rig.services.calls, (std::vector<std::string>{"stop", "start"}));
    const std::string text = vktest::ReadAll(file + ".dat");
    QCOMPARE(text, VkEdid::FormatDat(Block()));
    QVERIFY(rig.ui.FileDialogs().back().save);
    QCOMPARE(rig.ui.FileDialogs().back().title, std::string("Select EDID File"));

    // The file goes back to another block held by the box.
    box->held.fill(0);
    std::fill(box->GetEdidData(), box->GetEdidData() + 128, uint8_t{0});
    rig.ui.QueueFile(file + ".dat");
    rig.tree().OnEdidDownload();
    QCOMPARE(box->calls.size(), size_t(2));
    QCOMPARE(box->calls[1].imageType, 128u);
    QCOMPARE(box->calls[1].boardType, 52u);
    QCOMPARE(box->calls[1].imageLength, 128u);
    QCOMPARE(box->paths[1], file + ".dat");
    QVERIFY(box->held == Block());
    QCOMPARE(rig.services.calls, (std::vector<std::string>{"stop", "start", "stop", "start"}));
    QVERIFY(rig.ui.BoxTexts().empty());
  }

  void choicesFollowTheBox() {
    const struct {
      const char* typeCode;
      const char* subType;
      std::vector<bool> asked;  // true: with the loop monitor
      uint32_t imageType;
      uint32_t boardType;
    } cases[] = {
        {"01", "SL", {true}, 131, 52},   // TX: three choices, the third taken
        {"01", "NE", {false}, 131, 52},  // NE: two choices; the answer gives the type
        {"00", "SL", {}, 131, 0},        // RX: none, the loop monitor
    };
    for (const auto& c : cases) {
      Rig rig;
      auto box = std::make_shared<ScriptedPalvey>("Box", c.typeCode, c.subType);
      rig.Select(box);
      rig.choice.answer = 2;
      rig.tree().OnEdidUpload();
      QCOMPARE(rig.choice.asked, c.asked);
      QCOMPARE(box->calls.size(), size_t(1));
      QCOMPARE(box->calls[0].imageType, c.imageType);
      QCOMPARE(box->calls[0].boardType, c.boardType);
      // The block read is all zero: no header, no message, no file.
      QVERIFY(rig.ui.BoxTexts().empty());
      QVERIFY(rig.ui.FileDialogs().empty());
    }
    // Cancel in the choice ends the command with nothing sent.
    Rig rig;
    auto box = std::make_shared<ScriptedPalvey>("Box", "01", "SL");
    rig.Select(box);
    rig.choice.answer = -1;
    rig.tree().OnEdidUpload();
    QVERIFY(box->calls.empty());
    QVERIFY(rig.services.calls.empty());
  }

  void badFilesAndBlocksAreRefused() {
    Rig rig;
    auto box = std::make_shared<ScriptedPalvey>("Palvey TX 1", "01", "SL");
    rig.Select(box);
    vktest::TempDir dir;
    auto bad = Block();
    bad[20] ^= 1;
    const struct {
      const char* name;
      std::string text;
    } files[] = {
        {"checksum.dat", VkEdid::FormatDat(bad)},
        {"short.dat", VkEdid::FormatDat(Block()).substr(0, 300)},
        {"hex.dat",
         [] {
           std::string t = VkEdid::FormatDat(Block());
           t[126] = 'G';
           return t;
         }()},
    };
    for (const auto& f : files) {
      vktest::WriteAll(dir / f.name, f.text);
      rig.ui.QueueFile((dir / f.name).string());
      rig.tree().OnEdidDownload();
      QCOMPARE(rig.ui.BoxTexts().back(), std::string("EDID data not valid.\nPlease select the right file."));
    }
    QVERIFY(box->calls.empty());
    QVERIFY(rig.services.calls.empty());

    // A block read with the header and a bad checksum.
    box->held = bad;
    rig.choice.answer = 0;
    rig.tree().OnEdidUpload();
    QCOMPARE(box->calls.back().imageType, 129u);
    QCOMPARE(rig.ui.BoxTexts().back(), std::string("EDID data not valid.\nPlease reload from device."));
    QVERIFY2(rig.ui.FileDialogs().size() == 3u, "no save dialog");
  }
};

VK_QTEST_MAIN(TestTreeEdid)
#include "test_tree_edid.moc"
