#pragma once
// The identity of a frame's primary and redundant matrix cards side by side:
// type, mode, port and revision. A card that is not there is shown by its
// zone's "Matrix Card Not Found"; a frame with one card shows one zone.
#include "vkdialog/DialogEx.h"

namespace VkControl {

class CDlgMatrixInfo : public CDialogEx {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 1806;

  explicit CDlgMatrixInfo(QWidget* parent = nullptr);
  ~CDlgMatrixInfo() override;

 protected:
  void InitPrimaryData(const QString& type, const QString& mode, const QString& port, const QString& revision,
                       bool found);
  void InitRedundantData(const QString& type, const QString& mode, const QString& port, const QString& revision,
                         bool found);
  void SetPriZoneStatus(bool visible);
  void SetRedZoneStatus(bool visible);
  void SetSingleStatus();

 private:
  void InitZone(int side, const QString& type, const QString& mode, const QString& port, const QString& revision,
                bool found);
};

}  // namespace VkControl
