// The Wen menu read that the menu benchmark measures, over every road a Wen
// device is reached by: the scripted Wen device on 127.0.0.1 (TCP), the
// simulator's USB transport of demonstration mode, and a scripted USB bridge.
// On each road every parameter of the page arrives with its value; the serial
// roads carry framed reads only.
#include <QApplication>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ViewTestSupport.h"
#include "WenPeerSupport.h"
#include "WenTestPeer.h"
#include "platform/usb/ScriptedBridgeBackend.h"
#include "platform/usb/UsbDevices.h"
#include "vorlign/bdx/VkBDXContent.h"
#include "vorlign/bdx/VkBDXMenu.h"
#include "vorlign/bdx/ui/WenPMenuView.h"
#include "vorlign/communication/VkComSimulateSerialPort.h"
#include "vorlign/communication/VkProtocolWenSerialPort.h"
#include "vorlign/core/VkWorkSpace.h"
#include "QtTestMain.h"
#include "QtWait.h"

namespace menuroads {

// More than two packets of the default size.
constexpr int kParameters = 45;

std::string Name(int i) { return "P" + std::to_string(i); }
// Each parameter's value differs from its default and from the others'.
std::string ValueOf(int i) { return std::to_string(100 + i); }

std::string Description() {
  std::string xml = "<Card><Protocol Type=\"WenP\"><WenControls>";
  for (int i = 0; i < kParameters; ++i) {
    xml += "<Parameter><Names Parameter=\"" + Name(i) + "\" WenName=\"" + Name(i) + "\" Label=\"" + Name(i) +
           "\"/><Default Default=\"0\"/><Value Min=\"0\" Max=\"999\" Step=\"1\"/>"
           "<Display Min=\"0\" Max=\"999\" Step=\"1\" Format=\"%.0lf\" Unit=\"\"/></Parameter>";
  }
  xml += "</WenControls></Protocol><Menu Name=\"All\">";
  for (int i = 0; i < kParameters; ++i)
    xml += "<UControl Type=\"EditBox\" pName=\"" + Name(i) + "\" Width=\"120\" Height=\"24\"/>";
  return xml + "</Menu></Card>";
}

// The number behind "P" of a parameter name; -1 when it is none.
int NumberOf(const std::string& name) {
  if (name.size() < 2 || name[0] != 'P') return -1;
  return std::atoi(name.c_str() + 1);
}

// A box behind a USB bridge: answers every framed get of a write with its
// reply line, as the box's firmware does.
class AnsweringBridge : public platform::usb::ScriptedBridgeBackend {
 public:
  int Write(platform::usb::BridgeHandle handle, const char* data, uint32_t length, uint32_t& written) override {
    const int result = ScriptedBridgeBackend::Write(handle, data, length, written);
    const std::string text(data, length);
    std::string replies;
    for (size_t at = text.find("\x01get "); at != std::string::npos; at = text.find("\x01get ", at + 1)) {
      const size_t end = text.find('\x04', at);
      if (end == std::string::npos) break;
      const std::string name = text.substr(at + 5, end - at - 5);
      replies += "[get " + name + " = " + ValueOf(NumberOf(name)) + "]\r\n";
    }
    if (result == platform::usb::kSuccess && !replies.empty()) Queue(0, replies);
    return result;
  }
};

// One road: connects the slot's protocol; what was written on it afterwards.
struct Road {
  const char* name;
  std::function<bool(wenpeer::PeerSlot& slot)> connect;
  std::function<std::string()> written;
  bool framed;
};

}  // namespace menuroads

class TestMenuRoads : public QObject {
  Q_OBJECT

 private slots:
  void theMenuReadArrivesOnEveryRoad() {
    using menuroads::AnsweringBridge;
    using menuroads::Description;
    using menuroads::kParameters;
    using menuroads::Name;
    using menuroads::NumberOf;
    using menuroads::Road;
    using menuroads::ValueOf;
    CVkWorkSpace::GetInstance()->SetParameterPackageSize(0);

    // TCP: the scripted Wen device answers each get line.
    vktest::WenTestPeer peer;
    auto tcp = [&](wenpeer::PeerSlot& slot) {
      if (!slot.ConnectTo(peer.Port(), 3000) || !peer.Accept()) return false;
      peer.StartServing([](const std::string& line) -> std::vector<std::string> {
        if (line.rfind("get 4.", 0) != 0) return {};
        const std::string name = line.substr(6, line.find_first_of("\r\n") - 6);
        return {"[get 4." + name + " = " + ValueOf(NumberOf(name)) + "]\n"};
      });
      return true;
    };
    auto tcpWritten = [&] {
      std::string text;
      for (const std::string& line : peer.ServedLines()) text += line;
      return text;
    };

    // The simulator's USB transport, its store holding the box's values.
    auto simulated = [](wenpeer::PeerSlot& slot) {
      const std::string key = "{MENU-ROADS-SIM}";
      auto protocol = std::make_shared<VkProtocol::CVkProtocolWenSerialPort>();
      auto transport = std::make_unique<VkCommunication::CVkComSimulateSerialPort>();
      transport->m_strDeviceKey = key;
      protocol->AttachCommunication(std::move(transport));
      protocol->SetValueTimeout(3000);
      slot.protocol = protocol;
      slot.Wire();
      VkProtocol::WEN_CONNECT_PARAM param{"127.0.0.1", key, 0};
      if (protocol->DevIoctrl(VkProtocol::WEN_IOCTRL_CONNECT, &param) != S_OK) return false;
      // The simulated box holds the values.
      for (int i = 0; i < kParameters; ++i) {
        VkProtocol::WEN_SET_PARAM set{"", Name(i), ValueOf(i), 0};
        if (protocol->DevIoctrl(VkProtocol::WEN_IOCTRL_SET_VALUE, &set) != S_OK) return false;
      }
      return true;
    };

    // A scripted USB bridge with the box behind it.
    AnsweringBridge bridges;
    const uint32_t bridge = bridges.AddDevice();
    platform::usb::ScopedBackend installed(bridges);
    auto usb = [&](wenpeer::PeerSlot& slot) {
      auto protocol = std::make_shared<VkProtocol::CVkProtocolWenSerialPort>();
      protocol->SetValueTimeout(3000);
      slot.protocol = protocol;
      slot.Wire();
      VkProtocol::WEN_COM_PARAM param{"", static_cast<uint16_t>(bridge)};
      return protocol->DevIoctrl(VkProtocol::WEN_IOCTRL_CONNECT_COM, &param) == S_OK &&
             protocol->GetCommunication() != nullptr && protocol->GetCommunication()->IsOpen();
    };

    const std::vector<Road> roads = {
        {"TCP", tcp, tcpWritten, false},
        {"simulated serial port", simulated, nullptr, true},
        {"scripted USB bridge", usb, [&] { return bridges.Written(bridge); }, true},
    };
    for (const Road& road : roads) {
      auto slot = std::make_shared<wenpeer::PeerSlot>();
      slot->pane = viewtest::LoadPane(Description());
      QVERIFY2(slot->pane, road.name);
      QVERIFY2(road.connect(*slot), road.name);
      VkBDXData::CVkBDXMenu* menu = viewtest::MenuAt(*slot->pane, 0);
      QVERIFY2(menu, road.name);
      {
        CWenPMenuView view;
        view.resize(800, 600);
        view.SetDevice(slot);
        view.LoadMenu(menu);
        VK_TRY_VERIFY(static_cast<int>(view.GetControls().size()) >= kParameters && !view.IsBusy() &&
                      view.GetLoaderCount() == 0);
        for (int i = 0; i < kParameters; ++i) {
          VkBDXData::CVkBDXContent* content = nullptr;
          QVERIFY2(slot->pane->FindContent(Name(i), content) && content, road.name);
          QVERIFY2(content->IsReceived(), qPrintable(QString("%1: %2").arg(road.name, Name(i).c_str())));
          QCOMPARE(content->GetValue(), ValueOf(i));
        }
      }
      if (road.written) {
        const std::string written = road.written();
        QVERIFY2(written.find("get ") != std::string::npos, road.name);
        if (road.framed) {
          // Every command sits in its own frame, reads and report requests alike.
          QVERIFY2(written.find("\x01get P0\x04") != std::string::npos, road.name);
          QVERIFY2(written.find("\x01notify P0\x04") != std::string::npos, road.name);
          QVERIFY2(written.find("\r\n") == std::string::npos, road.name);
          QVERIFY2(written.find("get 4.") == std::string::npos, road.name);
        }
      }
      slot->Close();
      slot->protocol.reset();
    }
    peer.StopServing();
  }
};

VK_QTEST_MAIN(TestMenuRoads)
#include "test_menu_roads.moc"
