#pragma once
// The Information page of an active/standby system-controller pair (control
// type 117): both units with their identity and pairing state, and the
// pair's commands: switch the active unit, automatic or manual change-over,
// power a unit off, pair with a redundant controller and unpair.
#include "corvane/status/DlgSystemInfoActiveStandby.h"
#include "vorlign/controls/SCConfigControl.h"
#include "vorlign/devices/VkSystemController.h"

namespace VkControl {

class CSCSysInformationActiveStandbyCtrl : public CDlgSystemInfoActiveStandby, public CSCConfigControl {
 public:
  explicit CSCSysInformationActiveStandbyCtrl(QWidget* parent = nullptr);
  ~CSCSysInformationActiveStandbyCtrl() override;

  void InitControl() override;
  void RefreshNotify(const P2_STATUS_NOTIFY* notify) override;

  // The address record of a controller in the pairing commands: its IP
  // address, subnet mask and gateway at bytes 1, 18 and 35.
  static P2PairControllerRecord PairRecordOf(const CVkSystemController& controller);
  static P2MacAddress MacOf(const CVkSystemController& controller);
  const CVkDeviceList& GetCandidates() const { return m_candidates; }

 protected:
  void DoPair(const QString& address) override;
  void DoUnPair(const QString& address) override;
  void GetUnpairDeviceList(std::vector<QString>& list) override;
  platform::LRESULT OnMessage(platform::Message& m) override;

  void SetChangeOverMode(bool manual);
  void PowerOff(bool primary);

  // The partners "Add Redundant" offered, from the device registry.
  CVkDeviceList m_candidates;
};

}  // namespace VkControl
