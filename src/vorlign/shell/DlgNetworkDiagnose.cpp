// Ahead of Qt, which takes the word "slots" for itself.
#include "vorlign/registry/VkDiscoveryWenPDiagnose.h"

#include "vorlign/shell/DlgNetworkDiagnose.h"

#include <functional>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "platform/Net.h"
#include "vkdialog/DialogLayout.h"
#include "vkdialog/IPAddressCtrl.h"
#include "vkdialog/ThreadHandover.h"
#include "vorlign/communication/VkComEthernet.h"
#include "vorlign/communication/VkDiscoveryP2Diagnose.h"
#include "vorlign/communication/VkProtocolWen.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkDiagnoseP2Controller.h"
#include "vorlign/devices/VkEthernetBremtDevice.h"
#include "vorlign/shell/DlgNetProperties.h"
#include "vorlign/shell/ShellDialogLayout.h"

namespace NetworkCfg {

// U+00A8 stands before "C" in the stored texts.
const char* const CDlgNetworkDiagnose::kPingFailed =
    "Ping device failed. Please check that the device IP provided is correct.\r\n";
const char* const CDlgNetworkDiagnose::kPingOk =
    "Ping device \xC2\xA8"
    "C OK\r\n";
const char* const CDlgNetworkDiagnose::kRetrieveOk =
    "Retrieve IP configuration from the device \xC2\xA8"
    "C OK\r\n";
// Written by IdentifyWen once the box has answered, before the connection to it is tried.
const char* const CDlgNetworkDiagnose::kTryNetProperties = "Try to get net work properties of the device.\r\n";
const char* const CDlgNetworkDiagnose::kDiscoverOk =
    "Auto-Discover Device \xC2\xA8"
    "C OK\r\n";
const char* const CDlgNetworkDiagnose::kTestComplete =
    "Test is complete. Please press Next button below to diagnose the problem.\r\n";
// This text and the next two are written together when neither discovery identifies the device.
const char* const CDlgNetworkDiagnose::kRetrieveFailed =
    "Retrieve IP configuration from the device \xC2\xA8"
    "C Failed\r\n";
const char* const CDlgNetworkDiagnose::kDiscoverFailed =
    "Auto-Discover Device \xC2\xA8"
    "C Failed\r\n";
const char* const CDlgNetworkDiagnose::kCannotResolve = "Sorry.This tool cannot resolve this issue.\r\n";

namespace {

// address OR NOT mask, dotted.
std::string BroadcastOf(const std::string& address, const std::string& mask) {
  return platform::net::HostOrderAddressText(platform::net::HostOrderAddress(address) |
                                             ~platform::net::HostOrderAddress(mask));
}

// The discoveries report their progress from their own threads: the bar is
// moved on the window's thread, and not at all once it is gone.
std::function<void(int)> ProgressFromWorker(QProgressBar* progressBar) {
  // The guarded pointer turns null when the bar is destroyed. It is checked inside the queued call
  // because the bar can go between the posting and the running.
  QPointer<QProgressBar> bar = progressBar;
  return [bar](int position) {
    vkui::InvokeQueued(bar, [bar, position] {
      if (bar) bar->setValue(position);
    });
  };
}

}  // namespace

// Builds the page in code; a control that is used later gets an id here and is found again through
// findControl.
CDlgNetworkDiagnose::CDlgNetworkDiagnose(CDlgNetProperties* sheet) : vkui::DialogBase(IDD, sheet), m_pSheet(sheet) {
  setObjectName("DlgNetworkDiagnose");
  setWindowTitle("Auto-Discovery Diagnosis");
  QFont font("MS Shell Dlg");
  font.setPointSize(8);
  setFont(font);
  auto* intro = vkui::AddLabel(
      *this, -1,
      "The device IP address, subnet mask and gateway address must be setup correctly for Vorlign to "
      "automatically discover the device. This test helps you check the IP configuration of the device by",
      QRect(10, 8, 350, 18));
  intro->setWordWrap(true);
  vkui::AddLabel(*this, -1, "just using its IP address.", QRect(10, 27, 350, 9));
  vkui::AddLabel(*this, -1, "Device Address:", QRect(10, 44, 60, 9));
  vkui::PlaceAt(*this, new vkui::IPAddressCtrl(this), IDC_ADDRESS, QRect(74, 42, 100, 13));
  vkui::PlaceAt(*this, new QPushButton("Diagnose", this), IDC_DIAGNOSE, QRect(184, 41, 60, 15));

  vkui::AddGroup(*this, -1, "Device's Base Information", QRect(10, 62, 351, 70));
  const struct {
    int id;
    const char* label;
    QRect at;
  } fields[] = {{IDC_TYPE, "Device Type:", QRect(18, 76, 160, 9)},
                {IDC_SERIAL, "Serial No.:", QRect(190, 76, 160, 9)},
                {IDC_MASK, "Subnet Mask:", QRect(18, 92, 160, 9)},
                {IDC_GATEWAY, "Gateway:", QRect(190, 92, 160, 9)},
                {IDC_BROADCAST, "Broadcast Address:", QRect(18, 108, 160, 9)},
                {IDC_DHCP, "DHCP Status:", QRect(190, 108, 160, 9)}};
  // Only the corner of each rectangle is used: the caption is 66 wide and the value starts 68 to
  // its right, so at x = 18 the value stands at 86.
  for (const auto& f : fields) {
    vkui::AddLabel(*this, -1, f.label, QRect(f.at.x(), f.at.y(), 66, 9));
    vkui::AddLabel(*this, f.id, QString(), QRect(f.at.x() + 68, f.at.y(), 92, 9));
  }
  // Created hidden.
  for (int id : {IDC_SUBTYPE, IDC_PROTOCOL}) vkui::AddLabel(*this, id, QString(), QRect(18, 120, 60, 9))->hide();
  vkui::AddLabel(*this, -1, "Subtype:", QRect(18, 120, 60, 9))->hide();
  vkui::AddLabel(*this, -1, "Network Protocol:", QRect(18, 120, 60, 9))->hide();
  const struct {
    int id;
    const char* text;
  } radios[] = {{1170, "Kova Routers"}, {1118, "Palvey"}, {1119, "Dorrin"}, {1120, "Quenby"}};
  // These radios are hidden and get no position, only an id.
  for (const auto& r : radios) {
    auto* radio = new QRadioButton(r.text, this);
    vkui::SetCtrlId(radio, r.id);
    radio->hide();
  }

  vkui::AddLabel(*this, -1, "Output:", QRect(10, 138, 60, 9));
  vkui::PlaceAt(*this, new QPlainTextEdit(this), IDC_OUTPUT, QRect(10, 149, 351, 128))->setReadOnly(true);
  auto* progress = vkui::PlaceAt(*this, new QProgressBar(this), IDC_PROGRESS, QRect(10, 284, 351, 10));
  progress->setRange(0, 100);
  progress->setValue(0);
  progress->setTextVisible(false);
}

CDlgNetworkDiagnose::~CDlgNetworkDiagnose() = default;

vkui::IPAddressCtrl* CDlgNetworkDiagnose::AddressControl() const {
  return findControl<vkui::IPAddressCtrl>(IDC_ADDRESS);
}

QProgressBar* CDlgNetworkDiagnose::Progress() const { return findControl<QProgressBar>(IDC_PROGRESS); }

// Clears the wizard buttons on entry, so coming back from the second page needs another successful
// test before Next is offered.
void CDlgNetworkDiagnose::OnSetActive() {
  if (m_pSheet) m_pSheet->SetWizardButtons(0);
}

bool CDlgNetworkDiagnose::OnCommand(int id) {
  if (id == IDC_DIAGNOSE) {
    OnDiagnose();
    return true;
  }
  return vkui::DialogBase::OnCommand(id);
}

// Enter and Escape belong to the sheet.
void CDlgNetworkDiagnose::OnOK() {}
void CDlgNetworkDiagnose::OnCancel() {
  if (m_pSheet) m_pSheet->reject();
}

// Replaces the whole text of the edit with m_strOutput, without '\r', then moves the caret and the
// scroll bar to the end so that the newest line is visible.
void CDlgNetworkDiagnose::ShowOutput() {
  auto* edit = findControl<QPlainTextEdit>(IDC_OUTPUT);
  QString shown = QString::fromStdString(m_strOutput);
  shown.remove(QChar('\r'));
  edit->setPlainText(shown);
  edit->moveCursor(QTextCursor::End);
  edit->verticalScrollBar()->setValue(edit->verticalScrollBar()->maximum());
}

// Adds a line break only where the text lacks one, then the space before the next message. The
// size test comes first because size() - 2 would wrap around on a shorter string.
void CDlgNetworkDiagnose::AppendOutput(const std::string& text) {
  m_strOutput += text;
  if (m_strOutput.size() < 2 || m_strOutput.compare(m_strOutput.size() - 2, 2, "\r\n") != 0) m_strOutput += "\r\n";
  // The edit scrolls to its end and a space is typed at the caret.
  m_strOutput += " ";
  ShowOutput();
}

void CDlgNetworkDiagnose::ClearOutput() {
  // Starts with the same single space that AppendOutput leaves behind, so the first message is
  // indented like those that follow.
  m_strOutput.assign(1, ' ');
  ShowOutput();
}

// For calls on the window's thread; the discovery threads go through ProgressFromWorker.
void CDlgNetworkDiagnose::SetProgress(int position) { Progress()->setValue(position); }

void CDlgNetworkDiagnose::UpdateData() {
  const std::pair<int, const std::string*> texts[] = {{IDC_MASK, &m_strSubnetMask},     {IDC_GATEWAY, &m_strGateway},
                                                      {IDC_BROADCAST, &m_strBroadcast}, {IDC_TYPE, &m_strDeviceType},
                                                      {IDC_SUBTYPE, &m_strSubtype},     {IDC_PROTOCOL, &m_strProtocol},
                                                      {IDC_SERIAL, &m_strSerial},       {IDC_DHCP, &m_strDHCP}};
  for (const auto& [id, text] : texts) findControl<QLabel>(id)->setText(QString::fromStdString(*text));
}

// Runs the test in order: ping, P2 discovery, then Wen discovery if the first one found nothing.
// What it finds goes to the sheet for the second page, and Next is offered only after a success.
void CDlgNetworkDiagnose::OnDiagnose() {
  VK_TRY
    ClearOutput();
    uint8_t f[4];
    // A return of 0 is taken as an empty control. The four bytes are not used further, since the
    // address is read as text below.
    if (AddressControl()->GetAddress(f[0], f[1], f[2], f[3]) == 0) {
      MessageBox("Input the IP address of a device to diagnose.", shellui::kAppTitle, MB_OK);
      return;
    }
    m_strDeviceAddress = AddressControl()->AddressText().toStdString();
    if (m_pSheet == nullptr) return;
    // The test runs its waits off the window's thread so that the bar moves;
    // until it ends nothing else can be pressed and the sheet cannot close.
    auto* button = findControl(IDC_DIAGNOSE);
    button->setEnabled(false);
    m_pSheet->SetBusy(true);
    // Its destructor undoes the busy state on each way out, be it an early return, the normal end
    // or an exception on its way to the catch macro. The button is held by a guarded pointer, the
    // sheet by a plain one, so the sheet must outlive this call.
    struct Restore {
      QPointer<QWidget> button;
      CDlgNetProperties* sheet;
      ~Restore() {
        if (button) button->setEnabled(true);
        sheet->SetBusy(false);
      }
    } restore{button, m_pSheet};

    SetProgress(10);
    // Local copies for the worker, so the lambda does not need this page's members.
    const std::string address = m_strDeviceAddress;
    CDlgNetProperties* sheet = m_pSheet;
    // A device that does not answer the ping ends the test here, and neither discovery is started.
    if (!RunWhilePainting([sheet, address] { return sheet->Ping(address) ? 1 : 0; })) {
      AppendOutput(kPingFailed);
      SetProgress(0);
      UpdateData();
      return;
    }
    AppendOutput(kPingOk);
    SetProgress(15);
    SetProgress(20);
    // The fixed marks 20, 60 and 100 frame the two discoveries, which move the bar themselves
    // through their progress callbacks.
    bool identified = IdentifyP2();
    SetProgress(60);
    if (!identified) identified = IdentifyWen();
    SetProgress(100);
    // The second page chooses its data source and its kind of download by this number.
    m_pSheet->m_nDeviceKind = m_nDeviceKind;
    if (identified) {
      AppendOutput(kDiscoverOk);
      AppendOutput(kTestComplete);
      m_pSheet->SetWizardButtons(CDlgNetProperties::PSWIZB_NEXT);
    } else {
      AppendOutput(kRetrieveFailed);
      AppendOutput(kDiscoverFailed);
      AppendOutput(kCannotResolve);
    }
    UpdateData();
  VK_CATCH_VOID("CDlgNetworkDiagnose::OnDiagnose()")
}

// The return value rests on the discovery's answer alone. The network fields are filled only when
// the controller also delivers its net parameters.
bool CDlgNetworkDiagnose::IdentifyP2() {
  VkDiscovery::CVkDiscoveryP2Diagnose* p2 = m_pSheet->m_pP2Diagnose.get();
  if (p2 == nullptr) return false;
  const auto progress = ProgressFromWorker(Progress());
  // The target is set before the start so that the search is for the address just typed.
  p2->SetTargetAddress(m_strDeviceAddress);
  p2->StartDiscovery();
  if (!RunWhilePainting([p2, progress] { return p2->CheckActiveBySync(progress) ? 1 : 0; })) return false;
  // The worker lambda below captures this shared pointer, which keeps the controller alive while
  // it runs.
  std::shared_ptr<CVkDiagnoseP2Controller> controller = m_pSheet->m_pController;
  if (!controller) return false;
  const p2_announce_data announce = p2->GetAnnounceData();
  controller->AttachProtocol(&announce, m_strDeviceAddress);
  // The request has to go out before the wait for its answer. Disconnect also runs after a failed
  // Connect, and the result is then 0.
  const int answered = RunWhilePainting([controller] {
    int result = 0;
    if (controller->Connect() >= 0) {
      controller->RequestNetParams();
      result = controller->WaitNetParams();
    }
    controller->Disconnect();
    return result;
  });
  if (answered) {
    AppendOutput(kRetrieveOk);
    m_strDeviceType = p2->GetResultText(VkDiscovery::CVkDiscoveryP2Diagnose::kDeviceKindText);
    m_strSerial = p2->GetSerial();
    // This path has no DHCP status; clearing it removes what a box tested earlier may have left.
    m_strDHCP.clear();
    m_strSubnetMask = controller->GetSubNet();
    m_strGateway = controller->GetGateway();
    m_nDeviceKind = 0;
    // Needs the mask read just above. The copy in the sheet is the one the second page shows and
    // adds to the list.
    m_strBroadcast = BroadcastOf(m_strDeviceAddress, m_strSubnetMask);
    m_pSheet->m_strBroadcast = m_strBroadcast;
  }
  return true;
}

// Succeeds only if the box answers the discovery and a connection to it can then be opened.
bool CDlgNetworkDiagnose::IdentifyWen() {
  VkDiscovery::CVkDiscoveryWenPDiagnose* wen = m_pSheet->m_pWenPDiagnose.get();
  if (wen == nullptr) return false;
  const auto progress = ProgressFromWorker(Progress());
  wen->SetTargetAddress(m_strDeviceAddress);
  wen->StartDiscovery();
  if (!RunWhilePainting([wen, progress] { return wen->CheckActiveBySync(progress) ? 1 : 0; })) return false;
  AppendOutput(kRetrieveOk);
  const VkDiscovery::WEN_DIAGNOSE_RESULT answer = wen->GetResult();
  m_strDeviceType = answer.kind;
  m_strSerial = answer.serial;
  m_strDHCP = answer.dhcp;
  m_strSubnetMask = answer.subnet;
  m_strGateway = answer.gateway;
  // Kind 1 is the device type "Palvey", kind 2 any other type the Wen discovery reports.
  m_nDeviceKind = m_strDeviceType == "Palvey" ? 1 : 2;
  m_strBroadcast = BroadcastOf(answer.ip, m_strSubnetMask);
  m_pSheet->m_strBroadcast = m_strBroadcast;
  // Prepares a change request that changes nothing yet: old and new address are the same, and mask
  // and gateway are those reported. The second page replaces newSubnet before sending it. The
  // serial member carries the box's MAC, not the serial number shown on the page.
  CHANGE_IP_PARAM& change = m_pSheet->m_changeIP;
  change.serial = answer.mac;
  change.currentIP = m_strDeviceAddress;
  change.newIP = m_strDeviceAddress;
  change.newSubnet = m_strSubnetMask;
  change.newGateway = m_strGateway;
  change.dhcp = m_strDHCP;
  AppendOutput(kTryNetProperties);

  auto transport = std::make_unique<VkCommunication::CVkComEthernet>();
  // Host and port are set before the transport is moved into the protocol, as this pointer is
  // empty afterwards.
  transport->SetHostAndPort(m_strDeviceAddress, answer.port);
  auto protocol = std::make_shared<VkProtocol::CVkProtocolWen>();
  protocol->AttachCommunication(std::move(transport));
  std::shared_ptr<CVkEthernetBremtDevice> box = m_pSheet->m_pBox;
  if (!box) return false;
  box->SetIPAddress(m_strDeviceAddress);
  box->SetPort(answer.port);
  box->WireProtocol(*protocol);
  // A box that holds a view connection from an earlier test keeps it, and
  // this test fails.
  if (!box->SetViewProtocol(protocol)) return false;
  if (RunWhilePainting([box] { return box->Connect(); }) < 0) {
    // The box keeps no reference to a connection that failed.
    box->ClearViewProtocol();
    return false;
  }
  // The connection is left open, unlike in IdentifyP2. The second page can read the PC's local
  // address from it.
  return true;
}

}  // namespace NetworkCfg
