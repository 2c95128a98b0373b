/*
 * Shows the state of two cards twice, as coloured text and as coloured slots on a picture, and
 * asks for a state change. InitData stores the modes and writes the texts, LoadImageW chooses the
 * picture, and both request a repaint. The child frame then calls back into PaintPicture, which
 * reads the stored modes, so texts and slots come from the same data. The button changes no state
 * here: after a confirmation it only sends a message.
 */
#include "tellan/DlgMatrixControl.h"

#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include "tellan/FcDialogSupport.h"
#include "vkdialog/DialogLayout.h"
#include "vkshared/FcDialogMessages.h"

namespace VkControl {

namespace {

// These texts are written to the edits and also searched for to pick the colour, so a change here
// affects both uses.
const QString kStateActive = QStringLiteral(" Active");
const QString kStateStandby = QStringLiteral(" Standby");
const QString kStateNotFound = QStringLiteral(" Not Found");
const QString kStateAlarm = QStringLiteral(" - Alarm");
const QColor kStateRed(255, 0, 0);
const QColor kStateYellow(255, 255, 0);
const QColor kStateGreen(0, 255, 0);

// Each card's two slot rectangles (left, top, right, bottom) per picture.
struct SlotRects {
  QRect primary[2];
  QRect redundant[2];
};
// QRect takes its bottom right corner as inside the rectangle, hence the minus one: 206, 14, 514,
// 24 becomes 308 wide and 10 high.
QRect SlotRect(int left, int top, int right, int bottom) {
  return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}
// The picture must be 1 or 2, the values of the image types that have a picture; 0 would index
// before the table, so callers rule out kImageNone first.
const SlotRects& SlotsOf(int picture) {
  static const SlotRects kSlots[2] = {
      {{SlotRect(206, 14, 514, 24), SlotRect(260, 24, 460, 32)},
       {SlotRect(206, 42, 514, 52), SlotRect(260, 52, 460, 60)}},
      {{SlotRect(422, 50, 430, 162), SlotRect(430, 18, 440, 193)},
       {SlotRect(470, 50, 478, 162), SlotRect(478, 18, 488, 193)}},
  };
  return kSlots[picture - 1];
}

// The frame the picture is drawn in.
class MatrixFramePicture : public QWidget {
 public:
  MatrixFramePicture(CDlgMatrixControl& dlg) : QWidget(&dlg), dlg_(dlg) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    dlg_.PaintPicture(painter, rect());
  }

 private:
  CDlgMatrixControl& dlg_;
};

}  // namespace

CDlgMatrixControl::CDlgMatrixControl(QWidget* parent) : CDialogEx(IDD, parent) {
  setFixedSize(MapDialogSize(QSize(523, 155)));
  vkui::AddLabel(*this, -1, QStringLiteral("Primary"), QRect(7, 10, 40, 10));
  QLineEdit* primary = vkui::AddReadOnlyEdit(*this, 6227, QRect(50, 7, 110, 14));
  vkui::AddLabel(*this, -1, QStringLiteral("Redundant"), QRect(172, 10, 40, 10));
  QLineEdit* redundant = vkui::AddReadOnlyEdit(*this, 6228, QRect(215, 7, 110, 14));
  vkui::AddButton(*this, 6226, QStringLiteral("Change Active State"), QRect(340, 6, 90, 16));
  auto* frame = vkui::PlaceAt(*this, new MatrixFramePicture(*this), kFrameId, QRect(7, 28, 509, 120));
  frame->hide();  // no picture yet
  // The state colours by substring, in this order: an active or standby card
  // in alarm is red.
  for (QLineEdit* edit : {primary, redundant})
    tellan::ColourEditByText(edit, [](const QString& text) -> std::optional<QColor> {
      if (text.contains(kStateAlarm)) return kStateRed;
      if (text.contains(kStateActive)) return kStateGreen;
      if (text.contains(kStateStandby)) return kStateYellow;
      if (text.contains(kStateNotFound)) return kStateRed;
      return std::nullopt;
    });
}

CDlgMatrixControl::~CDlgMatrixControl() = default;

void CDlgMatrixControl::InitData(enumMode primaryMode, bool primaryValid, enumMode redundantMode, bool redundantValid) {
  m_nPrimaryMode = primaryMode;
  m_bPrimaryValid = primaryValid;
  m_nRedundantMode = redundantMode;
  m_bRedundantValid = redundantValid;
  const struct {
    int id;
    enumMode mode;
    bool valid;
  } sides[2] = {{6227, primaryMode, primaryValid}, {6228, redundantMode, redundantValid}};
  for (const auto& side : sides) {
    // An active card that is not valid reads " Active - Alarm" and turns red, since the alarm text
    // is tested first. A card not found gets no suffix, and a mode outside the three leaves the
    // old text standing.
    const QString suffix = side.valid ? QString() : kStateAlarm;
    if (side.mode == kActive) {
      vkui::SetControlText(*this, side.id, kStateActive + suffix);
    } else if (side.mode == kStandby) {
      vkui::SetControlText(*this, side.id, kStateStandby + suffix);
    } else if (side.mode == kNotFound) {
      vkui::SetControlText(*this, side.id, kStateNotFound);
    }
  }
  update();
  // The picture is drawn by the child frame, so the frame needs its own update.
  if (QWidget* frame = findControl(kFrameId)) frame->update();
}

void CDlgMatrixControl::EnableControl(int enable) {
  if (QWidget* button = findControl(6226)) button->setEnabled(enable != 0);
}

void CDlgMatrixControl::LoadImageW(enumImageType type) {
  m_nImageType = type;
  // The old picture stays in memory here, but PaintPicture tests the type first and does not draw
  // it.
  if (type == kImageNone) {
    if (QWidget* frame = findControl(kFrameId)) frame->hide();
    update();
    return;
  }
  // Cleared before loading, so that a failed load leaves no picture rather than the previous one
  // under the new type's slots.
  m_picture = QImage();
  const int id = type == kImage1821 ? 1821 : 1822;
  QImage picture(QStringLiteral(":/tellan/bitmaps/%1.png").arg(id));
  if (picture.isNull()) return;
  m_picture = picture.convertToFormat(QImage::Format_RGB32);
  if (QWidget* frame = findControl(kFrameId)) {
    // The slot rectangles are in picture pixels, so the frame takes the picture's exact size, and
    // the dialog grows if it needs to.
    frame->resize(m_picture.size());
    vkui::GrowToHold(*this, *frame);
    frame->show();
  }
  update();
}

// An invalid card is red whatever its mode; this matches the alarm rule of the text fields.
QColor CDlgMatrixControl::GetBrush(enumMode mode, bool valid) const {
  if (!valid) return kStateRed;
  if (mode == kActive) return kStateGreen;
  if (mode == kStandby) return kStateYellow;
  return kStateRed;
}

void CDlgMatrixControl::FillSlot(QPainter& painter) const {
  // SlotsOf has no entry for kImageNone, so this test must come before the lookup.
  if (m_nImageType == kImageNone) return;
  const SlotRects& slotRects = SlotsOf(m_nImageType);
  FillSlot(painter, GetBrush(m_nPrimaryMode, m_bPrimaryValid), slotRects.primary, 2);
  FillSlot(painter, GetBrush(m_nRedundantMode, m_bRedundantValid), slotRects.redundant, 2);
}

void CDlgMatrixControl::FillSlot(QPainter& painter, const QColor& brush, const QRect* rectangles, int count) const {
  for (int i = 0; i < count; ++i) painter.fillRect(rectangles[i], brush);
}

void CDlgMatrixControl::PaintPicture(QPainter& painter, const QRect& rect) const {
  if (m_nImageType == kImageNone || m_picture.isNull()) return;
  // The slots in their colours on white, ANDed over the picture: white
  // leaves the picture, a slot takes its card's colour.
  QImage slotImage(rect.size(), QImage::Format_RGB32);
  // White has all colour bits set, so the AND keeps the picture there. In a yellow slot, a white
  // picture pixel becomes 255, 255, 0, while a black one stays black and outlines survive.
  slotImage.fill(Qt::white);
  {
    // The inner block ends this painter before the image is drawn from below.
    QPainter slotPainter(&slotImage);
    FillSlot(slotPainter);
  }
  QImage out(rect.size(), QImage::Format_RGB32);
  {
    QPainter outPainter(&out);
    // A picture used as a brush repeats when the rectangle is larger than it; with the frame at
    // picture size it appears once.
    outPainter.fillRect(out.rect(), QBrush(m_picture));
    outPainter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    outPainter.drawImage(0, 0, slotImage);
  }
  painter.drawImage(rect.topLeft(), out);
}

void CDlgMatrixControl::paintEvent(QPaintEvent* e) {
  // Brings the frame's visibility back in line with the image type on each paint of the dialog.
  if (QWidget* frame = findControl(kFrameId)) frame->setVisible(m_nImageType != kImageNone);
  CDialogEx::paintEvent(e);
}

bool CDlgMatrixControl::OnCommand(int id) {
  if (id == 6226) {
    OnBtnChangeState();
    return true;
  }
  return CDialogEx::OnCommand(id);
}

void CDlgMatrixControl::OnBtnChangeState() {
  // Any answer but Yes leaves without sending.
  if (MessageBox(QStringLiteral("Do you want to change the mode?"), QStringLiteral("Change Mode"),
                 MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  // The message carries no data, and the shown modes stay as they are until InitData is called
  // again.
  tellan::SendToSelf(*this, vkmsg::WM_FCDLG_CHANGE_MODE, 0, 0);
}

}  // namespace VkControl
