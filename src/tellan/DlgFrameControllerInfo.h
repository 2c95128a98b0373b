#pragma once
// The identity, software versions and strobe of both frame controllers of a
// frame side by side, and the frame's two sync references. A controller that
// is not there is shown by its group's "Frame Controller Not Found"; its
// fields keep their texts while hidden.
#include "vkdialog/DialogEx.h"

namespace VkControl {

class CDlgFrameControllerInfo : public CDialogEx {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 1800;

  explicit CDlgFrameControllerInfo(QWidget* parent = nullptr);
  ~CDlgFrameControllerInfo() override;

  void InitPrimaryData(const QString& frameType, const QString& mode, const QString& ip, const QString& serial,
                       const QString& mac, const QString& bootVersion, const QString& installerVersion,
                       const QString& applicationVersion, bool found, const QString& strobe);
  void InitRedundantData(const QString& frameType, const QString& mode, const QString& ip, const QString& serial,
                         const QString& mac, const QString& bootVersion, const QString& installerVersion,
                         const QString& applicationVersion, bool found, const QString& strobe);
  void InitSyncData(const QString& sync1Status, const QString& sync1Reference, const QString& sync2Status,
                    const QString& sync2Reference);

 protected:
  void SetPriZoneStatus(bool show);
  void SetRedZoneStatus(bool show);

 private:
  void InitZone(int side, const QString (&texts)[9], bool found);
};

}  // namespace VkControl
