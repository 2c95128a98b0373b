// The device tree's EDID Upload and EDID Download: the choice of EDID by
// box (TX: three, NE: two, another box none), the descriptor handed to the
// box's download, the block moved through the box's EDID buffer and a .dat
// file, refusals of bad files and blocks, and the ping thread around each
// transfer. Most cases let the box play its side on its buffer; the round
// trip over a link runs the program's transfer dialog against a Palvey box
// scripted on the far end of a USB bridge.
#include <QtTest>
#include <array>
#include <fstream>

#include "../../support/ScriptedUiServices.h"
#include "../maintenance/BremtBoxTestSupport.h"
#include "DeviceTreeSupport.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "WindowRecorder.h"
#include "platform/usb/PtyBridgeBackend.h"
#include "vkdialog/ModalRecorder.h"
#include "vorlign/communication/VkProtocolWenSerialPort.h"
#include "vorlign/communication/VkSerialPortHooks.h"
#include "vorlign/devices/DeviceServices.h"
#include "vorlign/devices/DeviceUiCalls.h"
#include "vorlign/devices/EdidDatFile.h"
#include "vorlign/devices/VkHAPalvey.h"
#include "vorlign/devices/VkUSBPalvey.h"
#include "vorlign/maintenance/MaintenanceDialogs.h"
#include "vorlign/maintenance/ui/VkDlgDownloadDnSoftware.h"
#include "vorlign/shell/VkDeviceViewPane.h"
#include "vorlign/uiinterfaces/SerialPortHookCalls.h"
#include "vorlign/uiinterfaces/UiInterfaceCalls.h"
#include "vorlign/uiinterfaces/VkUSBPalveyUIInterface.h"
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

// A Palvey box on USB whose transfers go over its serial protocol; only its
// description pane is given.
class LinkedPalvey : public CVkUSBPalvey {
 public:
  LinkedPalvey() {
    SetAlias("Palvey TX 1");
    SetIPAddress("10.0.5.1");
    SetActive(true);
    SetTypeCode("01");
    SetSType("SL");
  }
  std::shared_ptr<VkBDXData::CVkBDXPane> GetBDXPane() override { return pane; }
  std::shared_ptr<VkBDXData::CVkBDXPane> pane = std::make_shared<VkBDXData::CVkBDXPane>("PALVEY_1.0");
};

// The box's redundant pair, as the tree shows it; only its pane is given.
class LinkedPair : public CVkHAPalvey {
 public:
  std::shared_ptr<VkBDXData::CVkBDXPane> GetBDXPane() override { return pane; }
  std::shared_ptr<VkBDXData::CVkBDXPane> pane = std::make_shared<VkBDXData::CVkBDXPane>("PALVEY_1.0");
};

// The scripted file and message answers, and the program's transfer dialog.
class LinkUiServices : public vktest::ScriptedUiServices {
 public:
  std::unique_ptr<IDownloadDialog> CreateDownloadDialog() override {
    return std::make_unique<CVkDlgDownloadDnSoftware>(nullptr);
  }
};

// The program's hooks between a box, its UI object and the serial transport.
struct ProgramLink {
  CUiInterfaceCalls calls;
  CSerialPortHookCalls serialHooks;
  ProgramLink() {
    SetDeviceUiCalls(&calls);
    VkCommunication::SetSerialPortHooks(&serialHooks);
    VkSetting::BremtTransferTiming timing;
    timing.clearPause = timing.finishPause = timing.uploadStep = std::chrono::milliseconds(0);
    CVkDlgDownloadDnSoftware::SetTiming(timing);
  }
  ~ProgramLink() {
    CVkDlgDownloadDnSoftware::SetTiming({});
    VkCommunication::SetSerialPortHooks(nullptr);
    SetDeviceUiCalls(nullptr);
  }
};

}  // namespace test_tree_edid

using namespace test_tree_edid;

class TestTreeEdid : public QObject {
  Q_OBJECT

  // The tree with the box, a UI object of type 19 that answers save type 7.
  // With programsObject the type has the program's own UI object.
  struct Rig {
    std::unique_ptr<CVkDeviceUIInterfaceManager> manager;
    vktest::RegistryScope registry;
    LinkUiServices ui;
    vktest::ScopedUiServices uiScope{ui};
    PingServices services;
    EdidChoice choice;
    std::unique_ptr<CVkDeviceViewPane> pane;
    explicit Rig(bool programsObject = false) {
      std::vector<CVkDeviceUIInterfaceManager::UIInterfaceRow> rows;
      rows.push_back({static_cast<uint16_t>(DeviceType::USBPalvey), [programsObject] {
                        if (programsObject)
                          return std::unique_ptr<CVkDeviceUIInterface>(std::make_unique<CVkUSBPalveyUIInterface>());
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

  // Upload then Download on a box's pair with the program's UI object and
  // transfer dialog, over the box's serial protocol on a USB bridge: the
  // block the box sends is saved as a .dat file, and the file goes back to
  // the box whole.
  void uploadThenDownloadOverTheLinkOfAScriptedBox() {
    using namespace bremttest;
    platform::usb::PtyBridgeBackend bridges;
    platform::usb::ScopedBackend installed(bridges);
    QCOMPARE(bridges.AddDevice(), 0);
    ProgramLink program;
    // The box's protocol hands the box's answers on while a main frame exists.
    vktest::MainFrameRecorder frame;
    vkui::ModalRecorder recorder;
    Rig rig(true);
    auto pair = std::make_shared<LinkedPair>();
    auto box = std::make_shared<LinkedPalvey>();
    box->SetMemberActive(1);
    pair->AddChildDevice(box);
    pair->SetActive(true);
    auto protocol = std::make_shared<VkProtocol::CVkProtocolWenSerialPort>();
    box->WireProtocol(*protocol);
    box->SetProtocol(protocol);
    QCOMPARE(protocol->ConnectCom("", 0), S_OK);
    rig.Select(pair);
    int shown = 0;
    auto runDialog = [&](QDialog& dialog) {
      auto& transfer = dynamic_cast<CVkDlgDownloadDnSoftware&>(dialog);
      ++shown;
      transfer.show();
      vktest::EventuallyInLoop([&] { return transfer.isHidden(); });
      return transfer.result();
    };
    const auto block = Block();
    const Bytes held(block.begin(), block.end());

    // Upload: the box answers the read with its block.
    {
      PtyEnd end(bridges.BoxFd(0));
      ScriptedBox scripted;
      scripted.answers[0x66] = {Hex("30 34 30 30")};
      scripted.answers[0x21] = {Hex("00 CC")};
      scripted.answers[0x24] = {Hex("00 24") + held};
      scripted.answers[0xCC] = {Hex("00 CC")};
      scripted.Start(end);
      vktest::TempDir dir;
      const std::string file = (dir / "monitor").string();
      rig.ui.QueueFile(file);
      rig.choice.answer = 1;  // "Custom EDID "
      recorder.AnswerModal(runDialog);
      rig.tree().OnEdidUpload();
      end.stop = true;
      scripted.Join();
      QCOMPARE(shown, 1);
      QCOMPARE(scripted.Commands(), std::vector<std::string>{"uploadData"});
      // The read asks for the custom EDID (130) of 128 bytes.
      QCOMPARE(scripted.PacketsOf(0x21), std::vector<Bytes>{Hex("03 00 0C 23 21 00 00 00 82 00 00 00 80")});
      QCOMPARE(vktest::ReadAll(file + ".dat"), VkEdid::FormatDat(block));
      QVERIFY2(rig.ui.BoxTexts().empty(), rig.ui.BoxTexts().empty() ? "" : rig.ui.BoxTexts()[0].c_str());

      // Download: the file's block reaches the box whole in one '$' packet.
      std::fill(box->GetEdidData(), box->GetEdidData() + 128, uint8_t{0});
      PtyEnd second(bridges.BoxFd(0));
      ScriptedBox taking;
      AcceptAll(taking, true, Hex("30 30 30 31"));
      taking.Start(second);
      rig.ui.QueueFile(file + ".dat");
      recorder.AnswerModal(runDialog);
      rig.tree().OnEdidDownload();
      second.stop = true;
      taking.Join();
      QCOMPARE(shown, 2);
      QCOMPARE(taking.Commands(), std::vector<std::string>{"loadPrgm Edid"});
      QCOMPARE(taking.PacketsOf(0x21), std::vector<Bytes>{Hex("03 00 0C 21 21 00 00 00 80 00 00 00 80")});
      const auto data = taking.PacketsOf(0x24);
      QCOMPARE(data.size(), size_t(1));
      QVERIFY(Bytes(data[0].begin() + 5, data[0].end()) == held);
      QCOMPARE(taking.PacketsOf(0x55).size(), size_t(1));
    }
    QCOMPARE(rig.services.calls, (std::vector<std::string>{"stop", "start", "stop", "start"}));
    QVERIFY(recorder.Boxes().empty());
    QVERIFY(rig.ui.BoxTexts().empty());
    box->SetProtocol(nullptr);
    protocol->DisconnectCom();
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
