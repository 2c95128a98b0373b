/*
 * Runs a board settings page around one embedded grid dialog. UpdateCtrlData copies the host's
 * records and calls the derived InitParameters, which goes through AcceptBoard to pick the grid
 * page and to create or refresh the grid. The grid is given pointers to m_BoardData and
 * m_EditedParams, so it must be destroyed before them. Apply has the grid save its cells and
 * passes the records to DoAudioDataChange, with m_ReceivedParams as the copy to compare against.
 */
#include "corvane/audio/DlgOrvikIOBoardSettings.h"

#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <algorithm>
#include <cstring>

#include "corvane/audio/AudioPageKit.h"
#include "corvane/audio/DlgOrvikIOParam.h"
#include "platform/ByteOrder.h"
#include "platform/DialogResults.h"
#include "vkdialog/DialogLayout.h"

namespace VkControl {

namespace dlgorvikioboardsettings {

// The board types each page kind serves, with the grid page it shows.
struct Served {
  CDlgOrvikIOBoardSettings::PageKind kind;
  uint32_t type;
  int page;
};
using K = CDlgOrvikIOBoardSettings::PageKind;
// Types 39 to 43 appear under both the input and the output kind, and 44 and 45 under both the
// analog and the AES kind. The grid page tells the halves apart: type 40 gives page 0 for
// kInputPage and page 1 for kOutputPage.
constexpr Served kServed[] = {
    {K::kInputPage, 28, 0},  {K::kInputPage, 30, 0},  {K::kInputPage, 32, 0},    {K::kInputPage, 37, 0},
    {K::kInputPage, 47, 0},  {K::kInputPage, 59, 0},  {K::kInputPage, 63, 0},    {K::kInputPage, 65, 0},
    {K::kInputPage, 39, 0},  {K::kInputPage, 40, 0},  {K::kInputPage, 41, 0},    {K::kInputPage, 42, 0},
    {K::kInputPage, 43, 0},  {K::kOutputPage, 29, 0}, {K::kOutputPage, 31, 0},   {K::kOutputPage, 33, 0},
    {K::kOutputPage, 38, 0}, {K::kOutputPage, 48, 0}, {K::kOutputPage, 60, 0},   {K::kOutputPage, 64, 0},
    {K::kOutputPage, 66, 0}, {K::kOutputPage, 39, 1}, {K::kOutputPage, 40, 1},   {K::kOutputPage, 41, 1},
    {K::kOutputPage, 42, 1}, {K::kOutputPage, 43, 1}, {K::kAnalogIOPage, 44, 0}, {K::kAnalogIOPage, 45, 0},
    {K::kAESIOPage, 44, 1},  {K::kAESIOPage, 45, 1},
};

}  // namespace dlgorvikioboardsettings

using namespace dlgorvikioboardsettings;

// Page 0 is a valid answer, so callers must test for a negative result rather than for zero.
int CDlgOrvikIOBoardSettings::GridPageOf(PageKind kind, uint32_t boardType) {
  for (const Served& s : kServed)
    if (s.kind == kind && s.type == boardType) return s.page;
  return -1;
}

CDlgOrvikIOBoardSettings::CDlgOrvikIOBoardSettings(unsigned templateId, QWidget* parent)
    : CDialogEx(templateId, parent) {
  QFont tahoma(QStringLiteral("Tahoma"));
  tahoma.setPointSize(8);
  setFont(tahoma);
  resize(MapDialogSize(QSize(512, 270)));
  vkui::AddGroup(*this, IDC_PARAMETERS, QStringLiteral("Parameters"), QRect(2, 0, 507, 268));
  QLabel* placeholder = vkui::AddLabel(*this, IDC_PLACEHOLDER, QStringLiteral("Static"), QRect(12, 17, 485, 222));
  placeholder->hide();
  m_pApply = vkui::PlaceAt(*this, new QPushButton(QStringLiteral("Apply"), this), IDC_APPLY, QRect(272, 249, 76, 15));
  m_pDefault =
      vkui::PlaceAt(*this, new QPushButton(QStringLiteral("Default"), this), IDC_DEFAULT, QRect(185, 249, 76, 15));
  // The grid dialog object; its window comes with the first accepted record.
  m_pIOParam = new CDlgOrvikIOParam;
}

CDlgOrvikIOBoardSettings::~CDlgOrvikIOBoardSettings() {
  // The grid writes into this page's records when it is hidden: it goes first.
  DestroyParamDialog();
}

// The flag is cleared with the pointer, so OnSize and Apply return early afterwards. AcceptBoard
// then refuses every board, because only the constructor makes the grid object.
void CDlgOrvikIOBoardSettings::DestroyParamDialog() {
  delete m_pIOParam;
  m_pIOParam = nullptr;
  m_bGridCreated = 0;
}

// A null record leaves the page as it was. The copies come before InitParameters because
// AcceptBoard reads the type from m_BoardData and hands out the addresses of the copies.
void CDlgOrvikIOBoardSettings::UpdateCtrlData(const p2_present_board_data* board,
                                              const p2_present_board_parameter_data* params, int enhanced) {
  if (!board || !params) return;
  m_nEnhanced = enhanced;
  m_BoardData = *board;
  m_EditedParams = *params;
  m_ReceivedParams = m_EditedParams;
  ShowAllWnd(InitParameters());
}

bool CDlgOrvikIOBoardSettings::AcceptBoard(PageKind kind) {
  // The type is stored big-endian in the record. It is kept even when the board is then refused,
  // so GetBoardType reports the last type seen.
  m_nBoardType = platform::PayloadReader(m_BoardData.bytes).BE32(P2BoardRecord::kBoardType);
  const int page = GridPageOf(kind, m_nBoardType);
  if (page < 0 || !m_pIOParam) return false;
  CDlgOrvikIOParam* grid = m_pIOParam;
  // The grid gets all its inputs before it is created or refreshed, so that its first fill already
  // works on this board's records, page and offset.
  grid->SetBoardData(&m_BoardData);
  grid->SetParameterData(&m_EditedParams);
  grid->SetMtxOffset(static_cast<uint16_t>(GetMtxOffset()));
  grid->SetPage(page);
  grid->SetBaseIP(GetOrvikBaseIP());
  grid->SetMatrixCfgData(GetOrvikMatrixCfgDataPtr());
  grid->SetUnitsSel(m_nUnitSel);
  grid->SetEnhancedLayout(m_nEnhanced);
  if (grid->IsCreated()) {
    grid->RefreshParameters(false);
  } else {
    grid->Create(this);
    // The flag has to be set before OnSize, which does nothing without it; this call gives the new
    // grid its first position.
    m_bGridCreated = 1;
    OnSize(width(), height());
  }
  return true;
}

void CDlgOrvikIOBoardSettings::EnableControl(bool enable) { m_pApply->setEnabled(enable); }

bool CDlgOrvikIOBoardSettings::IsChangedParameter() {
  if (!m_pIOParam) return false;
  // Cells still being edited in the grid must reach m_EditedParams before the comparison, so
  // asking this question also updates that copy.
  m_pIOParam->SaveGridData();
  return audiokit::HasPendingEdits(m_BoardData, m_EditedParams, m_ReceivedParams);
}

void CDlgOrvikIOBoardSettings::ShowAllWnd(bool show) {
  if (QWidget* group = findControl(IDC_PARAMETERS)) group->hide();
  m_pApply->setVisible(show);
}

bool CDlgOrvikIOBoardSettings::OnCommand(int id) {
  if (id == IDC_APPLY) {
    OnCmdApplyParaChg();
    return true;
  }
  if (id == IDC_DEFAULT) {
    OnCmdSetDefaultPara();
    return true;
  }
  return CDialogEx::OnCommand(id);
}

void CDlgOrvikIOBoardSettings::OnCmdApplyParaChg() {
  if (!m_pIOParam || !m_bGridCreated) return;
  audiokit::ApplyBoardEdits(
      m_BoardData, m_EditedParams, m_ReceivedParams, m_nEnhanced, [this] { m_pIOParam->SaveGridData(); },
      [this](p2_present_board_data* board, p2_present_board_parameter_data* params) {
        DoAudioDataChange(board, params);
      });
}

// The defaults go into the grid only; this handler does not call DoAudioDataChange, so sending
// them is left to Apply.
void CDlgOrvikIOBoardSettings::OnCmdSetDefaultPara() {
  if (!audiokit::ConfirmDefaults(*this)) return;
  if (!m_pIOParam) return;
  m_pIOParam->SetBoardData(&m_BoardData);
  m_pIOParam->SetParameterData(&m_EditedParams);
  m_pIOParam->RefreshParameters(true);
}

void CDlgOrvikIOBoardSettings::resizeEvent(QResizeEvent* e) {
  CDialogEx::resizeEvent(e);
  OnSize(e->size().width(), e->size().height());
}

// The arguments are ignored in favour of the current client rectangle. With a 600 by 400 page and
// a 100 by 20 Apply button, the grid gets height 400 - 20 - 80 = 300, Apply sits at (250, 340) and
// Default at (100, 340). On a very low page the grid height stops at 0.
void CDlgOrvikIOBoardSettings::OnSize(int /*cx*/, int /*cy*/) {
  if (!m_pIOParam || !m_bGridCreated) return;
  const QRect c = rect();
  const int h = m_pApply->height();
  const int w = m_pApply->width();
  // Window rectangles: the bottom edge is the height.
  m_pIOParam->setGeometry(c.left(), c.top(), c.width(), std::max(0, c.height() - h - 2 * kMargin));
  const int top = c.height() - kMargin - h;
  const int left = c.left() + (c.width() - w) / 2;
  m_pApply->setGeometry(left, top, w, h);
  m_pDefault->setGeometry(left - kDefaultShift, top, w, h);
}

}  // namespace VkControl
