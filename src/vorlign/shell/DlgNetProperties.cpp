// Ahead of Qt, which takes the word "slots" for itself.
#include "vorlign/registry/VkDiscoveryWenPDiagnose.h"

#include "vorlign/shell/DlgNetProperties.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QStackedWidget>

#include "vkdialog/DialogLayout.h"
#include "vkdialog/ThreadHandover.h"
#include "vorlign/communication/VkDiscoveryP2Diagnose.h"
#include "vorlign/communication/VkSubnetManager.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkTool.h"
#include "vorlign/devices/VkDiagnoseP2Controller.h"
#include "vorlign/devices/VkEthernetBremtDevice.h"
#include "vorlign/shell/DlgNetworkCorrect.h"
#include "vorlign/shell/DlgNetworkDiagnose.h"

namespace NetworkCfg {

namespace {

// Page size in dialog units. The sheet is 26 units taller: buttons start at 351 + 6 = 357, end at
// 371, and 6 units remain below them.
constexpr int kPageWidth = 408;
constexpr int kPageHeight = 351;

}  // namespace

int RunWhilePainting(const std::function<int()>& work) {
  int result = 0;
  // Capturing by reference is sound because the call returns only after the work has ended.
  vkui::RunServingEvents([&] { result = work(); });
  return result;
}

CDlgNetProperties::CDlgNetProperties(const QString& caption, QWidget* parent, int startPage,
                                     const DiagnoseOptions& options)
    : vkui::DialogBase(0, parent), m_options(options), m_nStartPage(startPage) {
  setObjectName("DlgNetProperties");
  setWindowTitle(caption);
  // The working objects come before the pages, which use them.
  CreateWorkingObjects();
  m_pStack = new QStackedWidget(this);
  const QSize page = MapDialogSize(QSize(kPageWidth, kPageHeight));
  m_pStack->setGeometry(QRect(QPoint(0, 0), page));
  m_pDiagnose = new CDlgNetworkDiagnose(this);
  m_pCorrect = new CDlgNetworkCorrect(this);
  for (vkui::DialogBase* p :
       {static_cast<vkui::DialogBase*>(m_pDiagnose), static_cast<vkui::DialogBase*>(m_pCorrect)}) {
    // The pages are dialogs and would open as windows of their own; the plain widget flag lets the
    // stack embed them.
    p->setWindowFlags(Qt::Widget);
    m_pStack->addWidget(p);
  }
  const struct {
    int id;
    const char* text;
    int x;
  } buttons[] = {{ID_WIZBACK, "< &Back", 190},
                 {ID_WIZNEXT, "&Next >", 240},
                 {ID_WIZFINISH, "Finish", 298},
                 {IDCANCEL, "Cancel", 352}};
  for (const auto& b : buttons) vkui::AddButton(*this, b.id, b.text, QRect(b.x, kPageHeight + 6, 50, 14));
  setFixedSize(MapDialogSize(QSize(kPageWidth, kPageHeight + 26)));
  // A start page other than 1 falls back to the diagnosis page. Its OnSetActive is not run here
  // but at the first show.
  m_pStack->setCurrentIndex(m_nStartPage == 1 ? 1 : 0);
  // Needs the four buttons to exist. No wizard flags are set yet, so Back and Next start disabled
  // until SetWizardButtons is called.
  UpdateButtons();
}

// The controller and the box are shared pointers that another holder could keep alive, so their
// connections are ended here explicitly and not left to their destructors.
CDlgNetProperties::~CDlgNetProperties() {
  VK_TRY
    if (m_pController) m_pController->Disconnect();
    if (m_pBox) {
      m_pBox->Disconnect();
      m_pBox->ClearViewProtocol();
    }
  VK_CATCH_VOID("CDlgNetProperties::~CDlgNetProperties()")
}

void CDlgNetProperties::CreateWorkingObjects() {
  CVkSubnetManager* subnets = &SubnetManager();
  m_pWenPDiagnose = std::make_unique<VkDiscovery::CVkDiscoveryWenPDiagnose>(subnets);
  m_pP2Diagnose = std::make_unique<VkDiscovery::CVkDiscoveryP2Diagnose>(subnets);
  m_pController = std::make_shared<CVkDiagnoseP2Controller>();
  m_pBox = std::make_shared<CVkEthernetBremtDevice>();
  // A port of 0 leaves the object's built-in port alone, and so does a change wait of 0 or less
  // for the wait. The step and response times below are applied unconditionally.
  if (m_options.p2DiscoveryPort != 0) m_pP2Diagnose->SetDestinationPort(m_options.p2DiscoveryPort);
  if (m_options.wenDiscoveryPort != 0) m_pWenPDiagnose->SetDestinationPort(m_options.wenDiscoveryPort);
  if (m_options.controllerPort != 0) m_pController->SetAttachPort(m_options.controllerPort);
  if (m_options.changeWaitMs > 0) m_pWenPDiagnose->SetChangeWait(m_options.changeWaitMs);
  m_pP2Diagnose->SetWaitStep(m_options.waitStepMs);
  m_pWenPDiagnose->SetWaitStep(m_options.waitStepMs);
  m_pController->SetResponseTimeout(std::chrono::milliseconds(m_options.responseTimeoutMs));
}

CVkSubnetManager& CDlgNetProperties::SubnetManager() const {
  // A manager passed in the options is not owned by the sheet and has to outlive it.
  return m_options.subnets ? *m_options.subnets : *CVkSubnetManager::GetInstance();
}

bool CDlgNetProperties::Ping(const std::string& address) const {
  if (m_options.ping) return m_options.ping(address);
  CIcmpPing::PingResult reply;
  // Only success or failure is passed on; the reply details are dropped.
  return CIcmpPing::GetInstance().Ping(address.c_str(), reply, 10, 2000, 32);
}

QPushButton* CDlgNetProperties::Button(int id) const {
  // The sheet's own buttons, not the pages'.
  for (QPushButton* b : findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
    if (vkui::CtrlId(b) == id) return b;
  return nullptr;
}

void CDlgNetProperties::showEvent(QShowEvent* e) {
  vkui::DialogBase::showEvent(e);
  // Qt sends a show event again after each hide, but the start page may be activated only once.
  if (m_bActivated) return;
  m_bActivated = true;
  SetActivePage(m_pStack->currentIndex());
}

int CDlgNetProperties::GetActiveIndex() const { return m_pStack->currentIndex(); }

void CDlgNetProperties::SetActivePage(int index) {
  m_pStack->setCurrentIndex(index);
  // Also set here, so that a page chosen before the sheet is shown is not activated a second time
  // by showEvent.
  m_bActivated = true;
  if (index == 0) {
    m_pDiagnose->OnSetActive();
  } else {
    m_pCorrect->OnSetActive();
  }
}

void CDlgNetProperties::SetWizardButtons(int flags) {
  m_nWizardButtons = flags;
  UpdateButtons();
}

void CDlgNetProperties::SetBusy(bool busy) {
  m_bBusy = busy;
  UpdateButtons();
}

void CDlgNetProperties::UpdateButtons() {
  // On the last page Next stays disabled even if the page asks for it: with two pages, index 1
  // equals 2 - 1.
  const bool last = m_pStack->currentIndex() == m_pStack->count() - 1;
  Button(ID_WIZBACK)->setEnabled(!m_bBusy && (m_nWizardButtons & PSWIZB_BACK) != 0);
  Button(ID_WIZNEXT)->setEnabled(!m_bBusy && !last && (m_nWizardButtons & PSWIZB_NEXT) != 0);
  Button(ID_WIZFINISH)->setEnabled(!m_bBusy);
  Button(IDCANCEL)->setEnabled(!m_bBusy);
}

bool CDlgNetProperties::OnCommand(int id) {
  // Reported as handled, so that the base class does not act on a command that arrives during a
  // test.
  if (m_bBusy) return true;
  switch (id) {
    case ID_WIZBACK:
      if (m_pStack->currentIndex() > 0) SetActivePage(m_pStack->currentIndex() - 1);
      return true;
    case ID_WIZNEXT:
      if (m_pStack->currentIndex() + 1 < m_pStack->count()) SetActivePage(m_pStack->currentIndex() + 1);
      return true;
    case ID_WIZFINISH:
      EndDialog(ID_WIZFINISH);
      return true;
    default:
      return vkui::DialogBase::OnCommand(id);
  }
}

// Covers Escape, which reaches reject() without passing through OnCommand; closeEvent guards the
// window's close button in the same way.
void CDlgNetProperties::reject() {
  if (!m_bBusy) vkui::DialogBase::reject();
}

void CDlgNetProperties::closeEvent(QCloseEvent* e) {
  if (m_bBusy) {
    e->ignore();
    return;
  }
  vkui::DialogBase::closeEvent(e);
}

}  // namespace NetworkCfg
