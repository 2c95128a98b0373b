#pragma once
// Each matrix card's temperature, power rails, communication errors, type,
// mode, port and revision, and a button that switches the card's power after
// two questions. Rails in alarm read "Alarm" on red. The host rebuilds the
// page through RefreshDialog after every power button.
#include <cstdint>

#include "vkdialog/DialogEx.h"

class CSliderCtrlEx;

namespace VkControl {

class CFCDlgMatrixStatus : public CDialogEx {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 1808;
  static constexpr int kPrimaryGaugeId = 44000;
  static constexpr int kRedundantGaugeId = 44001;

  explicit CFCDlgMatrixStatus(QWidget* parent = nullptr);
  ~CFCDlgMatrixStatus() override;

  void InitPrimaryData(int temperature, const QString& v1, bool v1Valid, const QString& v2, bool v2Valid,
                       const QString& v3, bool v3Valid, const QString& v4, bool v4Valid, const QString& errors,
                       const QString& type, const QString& mode, const QString& port, const QString& revision,
                       bool found, uint16_t card);
  void InitRedundantData(int temperature, const QString& v1, bool v1Valid, const QString& v2, bool v2Valid,
                         const QString& v3, bool v3Valid, const QString& v4, bool v4Valid, const QString& errors,
                         const QString& type, const QString& mode, const QString& port, const QString& revision,
                         bool found, uint16_t card);
  void SetPriPowerStatusData(const QString& state);
  void SetRedPowerStatusData(const QString& state);

  CSliderCtrlEx* GetPrimaryGauge() const { return m_pGauges[0]; }
  CSliderCtrlEx* GetRedundantGauge() const { return m_pGauges[1]; }
  uint16_t GetPrimaryCard() const { return m_nCards[0]; }
  uint16_t GetRedundantCard() const { return m_nCards[1]; }

 protected:
  void SetSingleStatus();
  void SetPriZoneStatus(bool visible);
  void SetRedZoneStatus(bool visible);
  // Called after every power button, whatever the answers; nothing here.
  virtual void RefreshDialog();

  bool OnCommand(int id) override;

 private:
  struct RailTexts {
    QString text[4];
    bool valid[4];
  };
  void InitZone(int side, int temperature, const RailTexts& rails, const QString& errors, const QString& type,
                const QString& mode, const QString& port, const QString& revision, bool found, uint16_t card);
  void ShowZone(int side, bool visible);
  void OnBtnPower(int side);

  CSliderCtrlEx* m_pGauges[2] = {};
  uint16_t m_nCards[2] = {0, 0};
};

}  // namespace VkControl
