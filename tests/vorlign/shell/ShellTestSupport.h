#pragma once
// What the shell's window tests share: the process's own data, configuration
// and runtime folders (set before anything reads them), quick password
// hashes, the log's text, PNGs of windows, the texts below a tree item, and
// scripted stand-ins for the USB hot-plug source and the USB discovery.
#include <sodium.h>

#include <QTreeWidgetItem>
#include <QWidget>
#include <QtTest>
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "QtTestMain.h"
#include "TestPictures.h"
#include "TestSupport.h"
#include "platform/usb/UsbHotPlug.h"
#include "vorlign/communication/VkDiscovery.h"
#include "vorlign/communication/VkUsbPortDiscovery.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/VkHASystemcontroller.h"
#include "vorlign/devices/VkSystemController.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "vorlign/shell/VkAuthority.h"

namespace shelltest {

// The process's own data, configuration and runtime folders (see
// vktest::ProcessHome); call before the workspace is first used. Passwords
// hash at the lowest cost, so logging in takes no test long.
inline QString IsolateFolders() {
  const vktest::IsolatedHome& home = vktest::ProcessHome();
  CVkAuthority::SetHashCost(crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN);
  return QString::fromStdString(home.Root().string());
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

inline std::filesystem::path WorkspaceFile() { return CVkWorkSpace::GetInstance()->GetWorkSpacePath(); }

// The users of the first workspace scripts/run writes: password mode off,
// the default passwords as old MD5 texts.
inline constexpr const char* kFirstAuthority =
    "<Authority PasswordMode=\"cfcd208495d565ef66e7dff9f98764da\" Engineering=\"2d52c22124aa5b0ac12f7db8a127e6dd\" "
    "Factory=\"a4bac0ea97d08ac04bd4589c9e88e02c\"/>";

// A WorkSpace.xml holding these elements (inside "workspace"), and the
// first workspace's users when they name no Authority element.
inline void WriteWorkspace(const std::string& elements) {
  const std::string users = elements.find("<Authority") == std::string::npos ? std::string("\n") + kFirstAuthority : "";
  WriteFile(WorkspaceFile(),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<workspace>\n" + elements + users + "\n</workspace>\n");
}

// Demonstration mode with the shipped example templates in the workspace's
// template folder, as the first start installs them.
inline void UseExampleTemplates() {
  namespace fs = std::filesystem;
  const fs::path folder = CVkWorkSpace::GetInstance()->GetTemplatePath();
  fs::create_directories(folder);
  for (const auto& entry : fs::directory_iterator(fs::path(VK_TEST_DATA_DIR) / ".." / ".." / "data" / "Template"))
    fs::copy_file(entry.path(), folder / entry.path().filename(), fs::copy_options::overwrite_existing);
  WriteWorkspace("<Configure WorkMode=\"1\"/>");
}

inline std::string LogText() { return ReadFile(CLogFile::GetInstance()->CurrentFile()); }

// The log lines from the last line that contains `from`.
inline std::vector<std::string> LogLinesFrom(const std::string& from) {
  std::istringstream in(LogText());
  std::vector<std::string> lines;
  std::string line;
  bool on = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find(from) != std::string::npos) {
      on = true;
      lines.clear();
    }
    if (on) lines.push_back(line);
  }
  return lines;
}

using vktest::SaveShot;

// The texts of an item's children, in tree order.
inline QStringList ChildTexts(QTreeWidgetItem* item) {
  QStringList texts;
  for (int i = 0; item && i < item->childCount(); ++i) texts << item->child(i)->text(0);
  return texts;
}

// A redundant system-controller pair with one controller, the kind of device
// the device database stores.
inline CVkDevicePtr StoredPair(const std::string& alias) {
  auto controller = std::make_shared<CVkSystemController>();
  uint8_t record[191] = {0, 0, 0, 4, 0, 0, 0, 2};  // entity class 4, sub type 2
  controller->SetEntityRecord(record, sizeof record);
  controller->SetIPAddress("10.0.0.10");
  auto pair = std::make_shared<CVkHASystemcontroller>();
  pair->AddChildDevice(controller);
  pair->SetAlias(alias);
  return pair;
}

// The aliases of the registry's top-level devices.
inline std::vector<std::string> RegistryAliases() {
  std::vector<std::string> aliases;
  for (const auto& d : CVkDBHarnwell::GetInstance()->GetDeviceList()) aliases.push_back(d->GetAlias());
  return aliases;
}

// The registry's top-level devices of one class.
template <class T>
std::vector<std::shared_ptr<T>> RegisteredOfType() {
  std::vector<std::shared_ptr<T>> found;
  for (const auto& d : CVkDBHarnwell::GetInstance()->GetDeviceList())
    if (auto t = std::dynamic_pointer_cast<T>(d)) found.push_back(t);
  return found;
}

// A hot-plug source fired by the test.
class ScriptedHotPlug : public platform::usb::IHotPlugSource {
 public:
  explicit ScriptedHotPlug(bool available = true) : available_(available) {}
  bool Start(std::function<void()> onChange) override {
    if (!available_) return false;
    onChange_ = std::move(onChange);
    ++starts;
    return true;
  }
  void Stop() override {
    onChange_ = nullptr;
    ++stops;
  }
  void Fire() {
    if (onChange_) onChange_();
  }
  int starts = 0;
  int stops = 0;

 private:
  bool available_;
  std::function<void()> onChange_;
};

// A discovery kind that records its starts and stops; as the USB discovery it
// also records the port operations.
class FakeDiscovery : public VkDiscovery::CVkDiscovery, public VkDiscovery::IVkUsbPortDiscovery {
 public:
  HRESULT StartDiscovery() override {
    ++starts;
    return S_OK;
  }
  HRESULT StopDiscoveryThread() override {
    ++stops;
    if (onStop) onStop();
    return S_OK;
  }
  HRESULT ResetDiscovery(const std::shared_ptr<CVkDevice>&) override { return S_OK; }
  VkCommunication::CVkCommunication* GetWenPSerialPortCommunication(uint16_t) override { return nullptr; }
  void GetAllDiscoveryingPort(std::vector<uint16_t>& ports) override { ports.assign(probing.begin(), probing.end()); }
  void StopOneDiscoveryComThread(uint16_t port) override {
    stoppedPorts.push_back(port);
    probing.erase(port);
  }
  void DoStartDiscovery(uint16_t port) override {
    startedPorts.push_back(port);
    probing.insert(port);
  }
  std::atomic<int> starts{0};
  std::atomic<int> stops{0};
  std::function<void()> onStop;  // runs on the stopping thread
  std::set<uint16_t> probing;
  std::vector<uint16_t> startedPorts;
  std::vector<uint16_t> stoppedPorts;
};

}  // namespace shelltest

// A Qt Test main whose folders are the test's own before anything runs.
#define VK_SHELL_TEST_MAIN(TestObject)          \
  VK_QTEST_REGISTER([](int argc, char** argv) { \
    shelltest::IsolateFolders();                \
    QApplication app(argc, argv);               \
    TestObject tc;                              \
    return QTest::qExec(&tc, argc, argv);       \
  })

#include <QMainWindow>
#include <map>
#include <memory>

#include "vorlign/communication/VkDiscoveryManager.h"
#include "vorlign/shell/MainFrame.h"
#include "vorlign/shell/VkDeviceTreeCtrl.h"
#include "vorlign/shell/VkDeviceTreeData.h"

namespace shelltest {

// A main frame over fake discovery kinds 0 to 4, a scripted hot-plug source
// and a clock the test moves.
struct FrameRig {
  std::map<int, FakeDiscovery*> kinds;
  std::unique_ptr<VkDiscovery::CVkDiscoveryManager> discovery;
  ScriptedHotPlug* hotPlug = nullptr;
  std::chrono::steady_clock::time_point now = std::chrono::steady_clock::time_point(std::chrono::hours(1));
  std::unique_ptr<CMainFrame> frame;

  explicit FrameRig(bool hotPlugAvailable = true) {
    VkDiscovery::CVkDiscoveryManager::FactoryMap factories;
    for (int kind = 0; kind <= 4; ++kind) {
      factories[kind] = [this, kind] {
        auto d = std::make_unique<FakeDiscovery>();
        kinds[kind] = d.get();
        return std::unique_ptr<VkDiscovery::CVkDiscovery>(std::move(d));
      };
    }
    discovery = std::make_unique<VkDiscovery::CVkDiscoveryManager>(factories);
    options.clock = [this] { return now; };
    options.discovery = discovery.get();
    auto plug = std::make_unique<ScriptedHotPlug>(hotPlugAvailable);
    hotPlug = plug.get();
    options.hotPlug = std::move(plug);
  }
  ~FrameRig() { frame.reset(); }
  // Builds the frame and its window content; 0 on success. Without a
  // workspace file, one with the first workspace's users only (a start
  // without users says so in a box).
  int Create() {
    if (!std::filesystem::exists(WorkspaceFile())) WriteWorkspace("");
    frame = std::make_unique<CMainFrame>(std::move(options));
    return frame->OnCreate();
  }
  CMainFrame::Options options;
  void Advance(std::chrono::milliseconds ms) { now += ms; }
};

// The first tree item (depth first) whose device passes the test.
inline QTreeWidgetItem* FindDeviceItem(CVkDeviceTreeCtrl& tree, const std::function<bool(const CVkDevicePtr&)>& test) {
  std::function<QTreeWidgetItem*(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) -> QTreeWidgetItem* {
    const CVkDeviceTreeData* data = tree.GetVkItemData(item);
    if (data && data->device && test(data->device)) return item;
    for (int i = 0; i < item->childCount(); ++i)
      if (QTreeWidgetItem* hit = walk(item->child(i))) return hit;
    return nullptr;
  };
  for (int i = 0; i < tree.topLevelItemCount(); ++i)
    if (QTreeWidgetItem* hit = walk(tree.topLevelItem(i))) return hit;
  return nullptr;
}

}  // namespace shelltest
