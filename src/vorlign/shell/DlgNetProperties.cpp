// Ahead of Qt, which takes the word "slots" for itself.
#include "vorlign/registry/VkDiscoveryWenPDiagnose.h"

#include "vorlign/shell/DlgNetProperties.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QStackedWidget>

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

constexpr int kPageWidth = 408;
constexpr int kPageHeight = 351;

}  // namespace

int RunWhilePainting(const std::function<int()>& work) {
  int result = 0;
  vkui::RunServingEvents([&] { result = work(); });
  return result;
}

CDlgNetProperties::CDlgNetProperties(const QString& caption, QWidget* parent, int startPage,
                                     const DiagnoseOptions& options)
    : vkui::DialogBase(0, parent), options_(options), startPage_(startPage) {
  setObjectName("DlgNetProperties");
  setWindowTitle(caption);
  // The working objects come before the pages, which use them.
  CreateWorkingObjects();
  stack_ = new QStackedWidget(this);
  const QSize page = MapDialogSize(QSize(kPageWidth, kPageHeight));
  stack_->setGeometry(QRect(QPoint(0, 0), page));
  diagnose_ = new CDlgNetworkDiagnose(this);
  correct_ = new CDlgNetworkCorrect(this);
  for (vkui::DialogBase* p : {static_cast<vkui::DialogBase*>(diagnose_), static_cast<vkui::DialogBase*>(correct_)}) {
    p->setWindowFlags(Qt::Widget);
    stack_->addWidget(p);
  }
  const struct {
    int id;
    const char* text;
    int x;
  } buttons[] = {{ID_WIZBACK, "< &Back", 190},
                 {ID_WIZNEXT, "&Next >", 240},
                 {ID_WIZFINISH, "Finish", 298},
                 {IDCANCEL, "Cancel", 352}};
  for (const auto& b : buttons) {
    auto* button = new QPushButton(b.text, this);
    vkui::SetCtrlId(button, b.id);
    button->setAutoDefault(false);
    button->setGeometry(MapDialogRect(QRect(b.x, kPageHeight + 6, 50, 14)));
  }
  setFixedSize(MapDialogSize(QSize(kPageWidth, kPageHeight + 26)));
  stack_->setCurrentIndex(startPage_ == 1 ? 1 : 0);
  UpdateButtons();
}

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
  if (options_.p2DiscoveryPort != 0) m_pP2Diagnose->SetDestinationPort(options_.p2DiscoveryPort);
  if (options_.wenDiscoveryPort != 0) m_pWenPDiagnose->SetDestinationPort(options_.wenDiscoveryPort);
  if (options_.controllerPort != 0) m_pController->SetAttachPort(options_.controllerPort);
  if (options_.changeWaitMs > 0) m_pWenPDiagnose->SetChangeWait(options_.changeWaitMs);
  m_pP2Diagnose->SetWaitStep(options_.waitStepMs);
  m_pWenPDiagnose->SetWaitStep(options_.waitStepMs);
  m_pController->SetResponseTimeout(std::chrono::milliseconds(options_.responseTimeoutMs));
}

CVkSubnetManager& CDlgNetProperties::SubnetManager() const {
  return options_.subnets ? *options_.subnets : *CVkSubnetManager::GetInstance();
}

bool CDlgNetProperties::Ping(const std::string& address) const {
  if (options_.ping) return options_.ping(address);
  CIcmpPing::PingResult reply;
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
  if (activated_) return;
  activated_ = true;
  SetActivePage(stack_->currentIndex());
}

int CDlgNetProperties::GetActiveIndex() const { return stack_->currentIndex(); }

void CDlgNetProperties::SetActivePage(int index) {
  stack_->setCurrentIndex(index);
  activated_ = true;
  if (index == 0) {
    diagnose_->OnSetActive();
  } else {
    correct_->OnSetActive();
  }
}

void CDlgNetProperties::SetWizardButtons(int flags) {
  wizardButtons_ = flags;
  UpdateButtons();
}

void CDlgNetProperties::SetBusy(bool busy) {
  busy_ = busy;
  UpdateButtons();
}

void CDlgNetProperties::UpdateButtons() {
  const bool last = stack_->currentIndex() == stack_->count() - 1;
  Button(ID_WIZBACK)->setEnabled(!busy_ && (wizardButtons_ & PSWIZB_BACK) != 0);
  Button(ID_WIZNEXT)->setEnabled(!busy_ && !last && (wizardButtons_ & PSWIZB_NEXT) != 0);
  Button(ID_WIZFINISH)->setEnabled(!busy_);
  Button(IDCANCEL)->setEnabled(!busy_);
}

bool CDlgNetProperties::OnCommand(int id) {
  if (busy_) return true;
  switch (id) {
    case ID_WIZBACK:
      if (stack_->currentIndex() > 0) SetActivePage(stack_->currentIndex() - 1);
      return true;
    case ID_WIZNEXT:
      if (stack_->currentIndex() + 1 < stack_->count()) SetActivePage(stack_->currentIndex() + 1);
      return true;
    case ID_WIZFINISH:
      EndDialog(ID_WIZFINISH);
      return true;
    default:
      return vkui::DialogBase::OnCommand(id);
  }
}

void CDlgNetProperties::reject() {
  if (!busy_) vkui::DialogBase::reject();
}

void CDlgNetProperties::closeEvent(QCloseEvent* e) {
  if (busy_) {
    e->ignore();
    return;
  }
  vkui::DialogBase::closeEvent(e);
}

}  // namespace NetworkCfg
