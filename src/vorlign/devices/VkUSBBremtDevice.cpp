/*
 * Turns the device operations of a USB-bridged Bremt box into control calls on the protocol object
 * it gets from GetProtocol(). WireProtocol() has to run on a protocol before its reports can reach
 * the box: it registers the box as user and the static callback, which finds the box again and
 * hands name and value to ReceivePara(). Port number and host GUID together address the box in the
 * connect and the ping. BDX data are not kept here but asked of the pair. Exceptions are caught in
 * each operation that talks to the protocol or the pair and become a fixed return value.
 */
#include "vorlign/devices/VkUSBBremtDevice.h"

#include "vorlign/communication/VkProtocolWenSerialPort.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkHABremtDevice.h"

CVkUSBBremtDevice::CVkUSBBremtDevice() : CVkBremtBox(BremtNamer::Usb, "CVkUSBBremtDevice") {}

CVkUSBBremtDevice::~CVkUSBBremtDevice() = default;

void CVkUSBBremtDevice::WireProtocol(VkProtocol::CVkProtocol& protocol) {
  protocol.SetUser(ProtocolUser());
  protocol.m_pfnMsgCallback = &CVkUSBBremtDevice::DnParaReceiveCallback;
}

// Without a protocol the result is 0, not E_FAIL as in ChangeIPAddress(); E_FAIL is the answer to
// a caught exception.
int CVkUSBBremtDevice::Connect() {
  VK_TRY
    auto protocol = GetProtocol();
    if (!protocol) return 0;
    VkProtocol::WEN_COM_PARAM param{CVkDevice::GetGUID(), GetPortNumber()};
    return protocol->DevIoctrl(VkProtocol::WEN_IOCTRL_CONNECT_COM, &param);
  VK_CATCH_RETURN("CVkUSBBremtDevice::Connect()", E_FAIL)
}

int CVkUSBBremtDevice::Disconnect() {
  VK_TRY
    auto protocol = GetProtocol();
    if (!protocol) return 0;
    return protocol->DevIoctrl(VkProtocol::WEN_IOCTRL_DISCONNECT_COM, nullptr);
  VK_CATCH_RETURN("CVkUSBBremtDevice::Disconnect()", E_FAIL)
}

int CVkUSBBremtDevice::CheckActive() {
  VK_TRY
    auto protocol = GetProtocol();
    // An inactive box gives 0 before anything is sent, so no ping goes out for it.
    if (!protocol || !IsActive()) return 0;
    VkProtocol::WEN_CHECK_PARAM check;
    check.host = CVkDevice::GetGUID();
    check.port = GetPortNumber();
    // The mode selects the USB ping; WenConnectionCheck() clears the result field itself and turns
    // a failed call into 0.
    check.mode = VkProtocol::WEN_CHECK_USB_PING;
    return WenConnectionCheck(protocol, check);
  VK_CATCH_RETURN("CVkUSBBremtDevice::CheckActive()", 0)
}

int CVkUSBBremtDevice::IsConnectionValid() {
  VK_TRY
    return WenIsConnected(GetProtocol());
  VK_CATCH_RETURN("CVkUSBBremtDevice::IsConnectionValid()", 0)
}

int CVkUSBBremtDevice::ChangeIPAddress(const std::string& ip, const std::string& subnet, const std::string& gateway,
                                       const std::string& dhcp, int) {
  VK_TRY
    auto protocol = GetProtocol();
    if (!protocol) return E_FAIL;
    CHANGE_IP_PARAM param;
    param.serial = GetMACAddress();
    param.currentIP = GetIPAddress();
    param.newIP = ip;
    param.newSubnet = subnet;
    param.newGateway = gateway;
    param.dhcp = dhcp;
    param.discoveryType = GetDeviceIndex();
    return WenChangeIP(protocol, param);
  VK_CATCH_RETURN("CVkUSBBremtDevice::ChangeIPAddress()", E_FAIL)
}

std::string CVkUSBBremtDevice::GetBDXPath() {
  VK_TRY
    auto pair = GetPair();
    return pair ? pair->GetBDXPath() : std::string();
  VK_CATCH_RETURN("CVkUSBBremtDevice::GetBDXPath()", std::string())
}

VkAlarm::CVkBoardBDXAlarm* CVkUSBBremtDevice::GetBaordBDXAlarm() {
  VK_TRY
    auto pair = GetPair();
    return pair ? pair->GetBaordBDXAlarm() : nullptr;
  VK_CATCH_RETURN("CVkUSBBremtDevice::GetBaordBDXAlarm()", nullptr)
}

bool CVkUSBBremtDevice::GetVersionInfo(std::string&, int) const { return false; }

std::string CVkUSBBremtDevice::GetKeyValue() const { return "USBXPress " + std::to_string(GetPortNumber()); }

void CVkUSBBremtDevice::ReceivePara(const std::string& name, const std::string& value) {
  VK_TRY
    PostParaReport(name, value);
  VK_CATCH_VOID("CVkUSBBremtDevice::ReceivePara()")
}

int32_t CVkUSBBremtDevice::DnParaReceiveCallback(VkProtocol::IVkProtocolUser* user, const void* message) {
  VK_TRY
    auto* box = dynamic_cast<CVkUSBBremtDevice*>(user);
    if (box == nullptr || message == nullptr) return 0;  // the box is gone
    const auto& reply = *static_cast<const VkProtocol::WEN_PARA_REPLY*>(message);
    box->ReceivePara(reply.name, reply.value);
    return 0;
  VK_CATCH_RETURN("CVkUSBBremtDevice::DnParaReceiveCallback()", -1)
}
