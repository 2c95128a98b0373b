#pragma once
// The shape every audio board edit page's host shares (settings, delays,
// mux/demux, framed or standalone): the records reloaded on the two arrival
// notifications unless the user has edits not yet applied, both records
// fetched on the tick, the change test behind the authority, the page moved
// with the view, and the catches of the operations that touch the board.
// A host says how its dialog takes the records (LoadDialog) and which
// units it writes to the profile when it closes (SavesDelayUnits).
#include <QString>
#include <string>

#include "corvane/audio/AudioPageKit.h"
#include "vorlign/controls/OrvikEditRules.h"
#include "vorlign/controls/OrvikHost.h"
#include "vorlign/core/VkAuthorityInterface.h"
#include "vorlign/core/VkException.h"

namespace VkControl {

template <class Dialog, class Interface, class Rules>
class COrvikEditHost : public COrvikHost<Dialog, Interface> {
 public:
  COrvikEditHost(QWidget* parent, const char* name) : COrvikHost<Dialog, Interface>(parent), name_(name) {}

  void InitControl() override {
    VK_TRY
      if (!this->m_pDevice) return;
      p2_present_board_data data;
      p2_present_board_parameter_data params;
      const bool haveData = Rules::Records(*this->m_pDevice, data, params);
      LoadDialog(haveData ? &data : nullptr, &params, Rules::Enhanced(*this->m_pDevice),
                 Rules::DelayUnit(*this->m_pDevice));
    VK_CATCH_VOID(name_ + "::InitControl()")
  }

  // Pending edits are never overwritten.
  void RefreshNotify(const P2_STATUS_NOTIFY* notify) override {
    if (this->IsChangedParameter()) return;
    if (this->IsRebuildCode(notify, {orvikedit::kBoardDataArrived, orvikedit::kParametersArrived})) InitControl();
  }

  void RefreshOnTimer() override {
    if (this->m_pDevice) Rules::Fetch(*this->m_pDevice);
  }

  bool IsDataChanged() override {
    IVkAuthority* authority = VkAuthority();
    if (authority && !authority->IsCommandAllowed()) return false;
    return this->IsChangedParameter();
  }

  void EnableControl(bool enable) override { Dialog::EnableControl(enable); }

  void MoveControl(const VkBDXData::BDX_RECT& r) override {
    this->setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
    this->update();
  }

  void DoDestroy() override {
    VK_TRY
      int units = 0;
      if (SavesDelayUnits(units)) audiokit::SaveLastUsedDelayUnits(units);
      Dialog::close();
    VK_CATCH_VOID(name_ + "::DoDestroy()")
  }

 protected:
  // Hands the dialog the records (board data null: none yet), the layout
  // flag and the board's delay units.
  virtual void LoadDialog(const p2_present_board_data* data, const p2_present_board_parameter_data* params,
                          int enhanced, int delayUnit) = 0;
  // The units the host writes to the profile when it closes; false: none.
  virtual bool SavesDelayUnits(int& /*units*/) { return false; }

  // The hook answers, each guarded.
  uint16_t BoardMtxOffset() {
    VK_TRY
      return this->m_pDevice ? Rules::MtxOffset(*this->m_pDevice) : 0;
    VK_CATCH_RETURN(name_ + "::GetMtxOffset()", 0)
  }
  QString BoardBaseIP() {
    VK_TRY
      return this->m_pDevice ? QString::fromStdString(Rules::BaseIP(*this->m_pDevice)) : QString();
    VK_CATCH_RETURN(name_ + "::GetOrvikBaseIP()", QString())
  }
  COrvikMatrixCfgData* MatrixCfgData() {
    VK_TRY
      return orvikedit::MainFrameMatrixCfgData();
    VK_CATCH_RETURN(name_ + "::GetOrvikMatrixCfgDataPtr()", nullptr)
  }
  // Sends the applied records; true when the board's pair (or the board) exists.
  bool ApplyRecords(const p2_present_board_data* data, const p2_present_board_parameter_data* params) {
    VK_TRY
      if (!this->m_pDevice || !data || !params) return false;
      return Rules::Apply(*this->m_pDevice, *data, *params);
    VK_CATCH_RETURN(name_ + "::DoAudioDataChange()", false)
  }

  std::string name_;
};

}  // namespace VkControl
