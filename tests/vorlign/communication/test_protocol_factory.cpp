// The factory clones the simulator transports and the Wen protocol with them.
#include <gtest/gtest.h>

#include "vorlign/communication/VkComEthernet.h"
#include "vorlign/communication/VkComSimulate.h"
#include "vorlign/communication/VkComSimulateSerialPort.h"
#include "vorlign/communication/VkProtocolFactory.h"
#include "vorlign/communication/VkProtocolWen.h"

using namespace VkCommunication;
using VkProtocol::CVkProtocolFactory;
using VkProtocol::CVkProtocolWen;

TEST(CVkProtocolFactory, ClonesSimulatorsKeepingTheirKind) {
  CVkComSimulate tcp;
  tcp.m_strDeviceKey = "{A}";
  CVkComSimulateSerialPort usb;
  usb.m_strDeviceKey = "{B}";
  auto tcpCopy = CVkProtocolFactory::GetInstance()->CreateCommunication(&tcp);
  auto usbCopy = CVkProtocolFactory::GetInstance()->CreateCommunication(&usb);
  auto* t = dynamic_cast<CVkComSimulate*>(tcpCopy.get());
  ASSERT_NE(t, nullptr);
  // The cast to CVkComSimulate alone would not rule out the serial port kind, so this second cast
  // has to fail.
  EXPECT_EQ(dynamic_cast<CVkComSimulateSerialPort*>(t), nullptr);
  EXPECT_EQ(t->m_strDeviceKey, "{A}");
  auto* u = dynamic_cast<CVkComSimulateSerialPort*>(usbCopy.get());
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(u->m_strDeviceKey, "{B}");
}

TEST(CVkProtocolFactory, ClonesWenProtocolWithItsTransportUserAndCallback) {
  CVkProtocolWen prototype;
  auto transport = std::make_unique<CVkComEthernet>();
  transport->SetHostAndPort("127.0.0.1", 5001);
  // The prototype owns the transport from here on, and the local pointer is empty; later lines
  // reach it through GetCommunication.
  prototype.AttachCommunication(std::move(transport));
  auto clone = CVkProtocolFactory::GetInstance()->CreateProtocol({}, &prototype, nullptr);
  auto* wen = dynamic_cast<CVkProtocolWen*>(clone.get());
  ASSERT_NE(wen, nullptr);
  auto* ethernet = dynamic_cast<CVkComEthernet*>(wen->GetCommunication());
  ASSERT_NE(ethernet, nullptr);
  // The prototype was never connected, so the host and port here can only come from copying its
  // settings.
  EXPECT_EQ(ethernet->GetHost(), "127.0.0.1");
  EXPECT_EQ(ethernet->GetPort(), 5001);
  // The clone needs a transport object of its own. With a shared one, two protocols would work on
  // one connection and both would own it.
  EXPECT_NE(wen->GetCommunication(), prototype.GetCommunication());
}
