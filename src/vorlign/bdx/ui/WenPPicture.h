#pragma once
// A product picture named by the description; unknown names show nothing.
#include <QPixmap>
#include <map>
#include <string>

#include "vorlign/bdx/ui/VkStaticEx.h"
#include "vorlign/bdx/ui/WenPControl.h"

namespace VkControl {

class CWenPPicture : public CVkStaticEx, public IWenPControl {
  Q_OBJECT

 public:
  using PictureTable = std::map<std::string, int>;

  explicit CWenPPicture(QWidget* parent = nullptr);
  ~CWenPPicture() override;

  // Picture names and the bitmap each stands for.
  static const PictureTable& Pictures();
  // The bitmap of an id; null for an id the program does not have.
  static QPixmap LoadBitmap(int id);

  void InitControl() override;
  void RefreshControl() override;

  // The bitmap shown; 0 while none is.
  int GetBitmapId() const { return bitmapId_; }

 private:
  int bitmapId_ = 0;
};

}  // namespace VkControl
