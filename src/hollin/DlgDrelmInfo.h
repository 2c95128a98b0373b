#pragma once
// The information page of a panel network: a picture of the panel model,
// the panel's id and connection state, the system controller it is
// connected to, its model, serial number, MAC address and software
// versions, four user fields (handed to the host on Enter) and the two
// button illumination levels (sliders or per-cent values). The dialog never
// talks to the panel: the host fills it and overrides the two hooks.
//
// Records come in as byte spans (big-endian fields); a span without data is
// a null record. The dialog keeps its own copies of the announcement and
// sub-info records, which the layout reads again on every resize.
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "vkdialog/DialogEx.h"
#include "vkshared/P2SubInfo.h"

class QSlider;

namespace VkControl {

class CDlgDrelmInfo : public CDialogEx {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 2100;
  // The sub-info record as the device keeps it.
  static constexpr size_t kSubInfoSize = P2SubInfo::kSize;
  static constexpr int kLevelMax = 4095;
  static constexpr int kButtonOnLevelMin = 1228;

  explicit CDlgDrelmInfo(QWidget* parent = nullptr);
  ~CDlgDrelmInfo() override;

  // Level (0..4095) to per-cent and back, rounding half up.
  static int LevelToPercent(int level);
  static int PercentToLevel(int percent);

  // Enter in a user field or a per-cent edit.
  bool PreTranslateMessage(QKeyEvent* key) override;

  // The user fields: the host reads them in DoSetDeviceUserInfo, after
  // reading the controls back with StoreFromControls.
  QString m_strLocation;
  QString m_strStation;
  QString m_strRoom;
  QString m_strUser;

 protected:
  // 1 normally; 0 when the picture cannot be drawn (nothing after it is filled).
  int InitParameters(int reduced, std::span<const uint8_t> announce, std::span<const uint8_t> subInfo,
                     std::span<const uint8_t> userInfo, std::span<const uint8_t> levels);
  void SetSystemCtrlName(int connected, const QString& name, const QString& address);
  // "%d.%d" of the first entry with that id in the stored sub-info record;
  // 0 (result unchanged) when there is none.
  int GetVersionInfo(QString& result, int versionId) const;
  // Grows the control's rectangle by the four margins.
  void MoveCtrlWindow(int id, int left, int right, int top, int bottom);

  // Hooks: Enter in a user field; a changed illumination level.
  virtual void DoSetDeviceUserInfo();
  virtual void DoSetBtnLedLevel(int buttonOnLevel, int backLightLevel);

  // Data exchange: members into the controls; controls into the members with
  // the range checks (false, with the kit's message, when one fails).
  void LoadToControls();
  bool StoreFromControls();

  // A slider moved (every scroll notification).
  void OnHScroll();
  void OnSize();
  void resizeEvent(QResizeEvent* e) override;

  // What the page shows, for the host and for checks.
  int PictureId() const { return m_nPictureId; }
  int PercentLimit() const { return m_nPercentLimit; }
  int BackLightLimit() const { return m_nBackLightLimit; }
  int ButtonOnPercent() const { return m_nBtnOnPercent; }
  int BackLightPercent() const { return m_nBackLightPercent; }
  // The stored announcement's model code (0 before the first record).
  uint32_t StoredModelCode() const;

 private:
  // Each text member with its edit.
  void ForEachText(const std::function<void(int id, QString& text)>& f);
  QSlider* Slider(int id) const;
  void SetSliderPos(int id, int pos);
  bool PercentEnter(int editId);
  void PaintStatus();
  void HideIllumination();
  bool DrawPicture(int pictureId);

  std::optional<std::vector<uint8_t>> m_announce;
  std::optional<std::vector<uint8_t>> m_subInfo;
  QString m_strPanelId;
  QString m_strSysCtrlName;
  QString m_strSysCtrlIP;
  QString m_strPanelStatus;
  QString m_strModel;
  QString m_strRedBoot;
  QString m_strSerial;
  QString m_strSWMain;
  QString m_strMAC;
  QString m_strSwitchCard;
  QString m_strFactoryApp;
  QString m_strBootstrap;
  int m_nBtnOnPercent = 0;
  int m_nBackLightPercent = 0;
  int m_bReduced = 0;
  int m_nPercentLimit = 8;
  int m_nBackLightLimit = 327;
  int m_nPictureId = 0;
};

}  // namespace VkControl
