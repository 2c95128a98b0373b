/*
 * Shows the identity of the primary matrix card and, where the frame has redundant matrices, of
 * its partner. InitControl fills the whole page, and the listed notifications simply run it again.
 */
#include "vorlign/controls/FCMatrixInfoCtrl.h"

#include <array>

#include "vorlign/core/VkException.h"

namespace VkControl {

namespace {

using MatrixInfoStep = FcNotifyRow<CFCMatrixInfoCtrl>;
constexpr std::array<MatrixInfoStep, 5> kMatrixInfoNotifySteps = {{
    {0x2, &CFCMatrixInfoCtrl::InitControl},
    {0x100000, &CFCMatrixInfoCtrl::InitControl},
    {0x11111112, &CFCMatrixInfoCtrl::InitControl},
    {0x11111113, &CFCMatrixInfoCtrl::InitControl},
    {0x11111115, &CFCMatrixInfoCtrl::InitControl},
}};

// The texts of one side. While found is false they are all empty, and the flag tells the dialog
// that no card is online there.
struct MatrixInfoTexts {
  QString type, mode, port, revision;
  bool found = false;
};

MatrixInfoTexts InfoOf(const MatrixCardPtr& card) {
  MatrixInfoTexts t;
  // An offline card is treated like a missing one, so its last known texts are not shown as
  // current.
  if (!card || !card->IsActive()) return t;
  t.type = CardText(card->GetBoardTypeText());
  t.mode = CardText(card->GetRedundancyStateText());
  t.port = CardPortText(*card);
  t.revision = CardText(card->GetRevisionText());
  t.found = true;
  return t;
}

}  // namespace

CFCMatrixInfoCtrl::CFCMatrixInfoCtrl(QWidget* parent) : CFCCardHost(parent) {}
CFCMatrixInfoCtrl::~CFCMatrixInfoCtrl() = default;

void CFCMatrixInfoCtrl::InitControl() {
  VK_TRY
    if (!m_pDevice) return;
    // Starting from the primary card keeps the zones in place whichever card the page is bound to.
    const MatrixCardPtr primary = PrimaryMatrixCard(m_pDevice);
    const MatrixInfoTexts p = InfoOf(primary);
    InitPrimaryData(p.type, p.mode, p.port, p.revision, p.found);
    // An offline partner still gets its zone, filled with found false; the single view is for
    // frames without redundant matrices.
    if (HasRedundantMatrices(m_pDevice)) {
      const MatrixInfoTexts r = InfoOf(MatrixPartner(primary));
      InitRedundantData(r.type, r.mode, r.port, r.revision, r.found);
    } else {
      SetSingleStatus();
    }
  VK_CATCH_VOID("CFCMatrixInfoCtrl::InitControl()")
}

void CFCMatrixInfoCtrl::RefreshNotify(const P2_STATUS_NOTIFY* notify) {
  VK_TRY
    RunNotify<CFCMatrixInfoCtrl>(*this, kMatrixInfoNotifySteps, notify);
  VK_CATCH_VOID("CFCMatrixInfoCtrl::RefreshNotify()")
}

void CFCMatrixInfoCtrl::RefreshOnTimer() { RequestMatrixPairData(m_pDevice); }

}  // namespace VkControl
