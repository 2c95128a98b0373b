#pragma once
// Which matrix card of a frame is active or standby, as text and on a
// picture of the frame whose card slots take the state colours, and the
// "Change Active State" button that hands the change to the host.
#include <QImage>

#include "vkdialog/DialogEx.h"

class QPainter;

namespace VkControl {

class CDlgMatrixControl : public CDialogEx {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 1807;
  static constexpr int kFrameId = 6230;
  enum enumMode : int { kNotFound = 0, kActive = 1, kStandby = 2 };
  enum enumImageType : int { kImageNone = 0, kImage1821 = 1, kImage1822 = 2 };

  explicit CDlgMatrixControl(QWidget* parent = nullptr);
  ~CDlgMatrixControl() override;

  void InitData(enumMode primaryMode, bool primaryValid, enumMode redundantMode, bool redundantValid);
  void EnableControl(int enable);

  enumImageType GetImageType() const { return m_nImageType; }
  const QImage& GetPicture() const { return m_picture; }
  // Draws the picture with its slots into the frame's rectangle (the paint).
  void PaintPicture(QPainter& painter, const QRect& rect) const;

 protected:
  void LoadImageW(enumImageType type);
  QColor GetBrush(enumMode mode, bool valid) const;
  void FillSlot(QPainter& painter) const;
  void FillSlot(QPainter& painter, const QColor& brush, const QRect* rectangles, int count) const;

  bool OnCommand(int id) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  void OnBtnChangeState();

  enumMode m_nPrimaryMode = kNotFound;
  enumMode m_nRedundantMode = kNotFound;
  bool m_bPrimaryValid = true;
  bool m_bRedundantValid = true;
  enumImageType m_nImageType = kImageNone;
  QImage m_picture;
};

}  // namespace VkControl
