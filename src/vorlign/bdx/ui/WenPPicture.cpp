/*
 * Turns the picture name in a control's description into a small pixmap drawn in code and shows it
 * in a label. InitControl does the work: it looks the name up in Pictures, hands the id to
 * LoadBitmap and places the label at the description's position and size. The drawings need no
 * image files or resources.
 */
#include "vorlign/bdx/ui/WenPPicture.h"

#include <QPainter>

#include "vorlign/bdx/VkPictureDefine.h"
#include "vorlign/core/VkException.h"

namespace VkControl {

namespace {

// Our own drawing of a converter box: a grey case with its name and the
// direction of its light.
QPixmap DrawBox(const QString& name, bool transmitter, bool networkEdition) {
  QPixmap pixmap(160, 60);
  pixmap.fill(Qt::white);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(60, 60, 60), 2));
  p.setBrush(networkEdition ? QColor(200, 214, 232) : QColor(214, 214, 214));
  p.drawRoundedRect(QRectF(4, 8, 120, 44), 6, 6);
  p.setPen(Qt::black);
  p.drawText(QRectF(8, 8, 112, 44), Qt::AlignCenter, name);
  const qreal y = 30;
  p.setPen(QPen(transmitter ? QColor(200, 0, 0) : QColor(0, 128, 0), 3));
  p.drawLine(QPointF(128, y), QPointF(154, y));
  // The two head strokes run from tip to back, so these values turn the arrow: a transmitter's tip
  // at 154 points away from the case, a receiver's at 128 points into it.
  const qreal tip = transmitter ? 154 : 128;
  const qreal back = transmitter ? 146 : 136;
  p.drawLine(QPointF(tip, y), QPointF(back, y - 6));
  p.drawLine(QPointF(tip, y), QPointF(back, y + 6));
  return pixmap;
}
}  // namespace

CWenPPicture::CWenPPicture(QWidget* parent) : CVkStaticEx(parent) { setAlignment(Qt::AlignCenter); }
CWenPPicture::~CWenPPicture() = default;

const CWenPPicture::PictureTable& CWenPPicture::Pictures() {
  static const PictureTable table = {
      {"Palvey-RX", 290}, {"Palvey-TX", 291}, {"Palvey-TX-NE", 293}, {"Palvey-RX-NE", 294}};
  return table;
}

QPixmap CWenPPicture::LoadBitmap(int id) {
  switch (id) {
    case 290:
      return DrawBox(QStringLiteral("RX"), false, false);
    case 291:
      return DrawBox(QStringLiteral("TX"), true, false);
    case 293:
      return DrawBox(QStringLiteral("TX NE"), true, true);
    case 294:
      return DrawBox(QStringLiteral("RX NE"), false, true);
    default:
      return {};
  }
}

void CWenPPicture::InitControl() {
  VK_TRY
    const auto* define = dynamic_cast<VkBDXData::CVkPictureDefine*>(m_pControlDefine);
    // The cast gives null for a missing description as well as for one of another kind. Each early
    // return leaves the pixmap and bitmapId_ as they were, because the id is stored only once a
    // drawing exists.
    if (!define) return;
    const auto it = Pictures().find(define->GetPicName());
    if (it == Pictures().end()) return;
    const QPixmap bitmap = LoadBitmap(it->second);
    if (bitmap.isNull()) return;
    bitmapId_ = it->second;
    setPixmap(bitmap);
    setGeometry(define->GetX(), define->GetY(), define->GetWidth(), define->GetHeight());
    update();
  VK_CATCH_VOID_IN(IWenPControl::kLogSource, "CWenPPicture::InitControl()")
}

void CWenPPicture::RefreshControl() {}

}  // namespace VkControl
