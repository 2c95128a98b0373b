#pragma once
// A static text that draws itself in its own colours and font; the editors'
// status line. Its alignment is the static's style: horizontal centre or
// right as given, and a vertically centred single line (SS_CENTERIMAGE) only
// when the vertical centre is asked for; otherwise the text is word-wrapped
// from the top.
#include <QFont>
#include <QLabel>

#include "vkdialog/ColorConvert.h"

namespace VkControl {

class CStatusDisplay : public QLabel {
  Q_OBJECT

 public:
  explicit CStatusDisplay(QWidget* parent = nullptr);
  ~CStatusDisplay() override;

  // Takes the control's current font (or the GUI font) as the drawing font.
  void PreSubclassWindow();

  void SetTextColor(COLORREF color, bool redraw = true);
  void SetBackgroundColor(COLORREF color, bool redraw = true);
  // A null font changes nothing; the weight follows the bold flag.
  void SetFont(const QFont* font, bool redraw = true);
  // A null face takes the control's current font; a face is cut to 31
  // characters; the height comes from the point size.
  void SetFont(const QString& faceName, int pointSize, bool redraw = true);
  // Rebuilds the font from the control's current font, bold or normal.
  void SetBold(bool bold, bool redraw = true);

  // Minus the point size in pixels of the display (MulDiv rounding).
  static int GetFontHeight(int pointSize);

  COLORREF GetTextColor() const { return textColor_; }
  COLORREF GetBackgroundColor() const { return backColor_; }
  const QFont& GetDrawFont() const { return font_; }
  bool IsBold() const { return bold_; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  void ApplyFont(QFont font, bool redraw);
  void Redraw(bool redraw);

  QFont font_;
  COLORREF textColor_;
  COLORREF backColor_ = 0xFFFFFF;
  bool bold_ = false;
};

}  // namespace VkControl
