#pragma once
// The panel models the information page knows, by model code: the model
// text, the picture (its resource id and size) and which version ids the
// SW Main, Factory App and Switch Card fields show.
#include <QSize>
#include <QString>
#include <cstdint>

namespace VkControl {

struct DrelmModel {
  QString text;
  int pictureId;
  QSize pictureSize;  // as drawn in the resources
};

// Codes above the table have no text and the generic picture.
DrelmModel DrelmModelOf(uint32_t code);

// Version ids of the SW Main, Factory App and Switch Card fields.
struct DrelmVersionIds {
  int swMain;
  int factoryApp;
  int switchCard;
};
DrelmVersionIds DrelmVersionIdsOf(uint32_t code);

inline constexpr int kRedBootVersionId = 37;
inline constexpr int kBootstrapVersionId = 36;
// The version whose minor part the reduced view appends to SW Main, for every
// model (the generic models' Factory App version).
inline constexpr int kReducedViewVersionId = 40;
inline constexpr uint32_t kPanelServerCode = 37;
inline constexpr uint32_t kTouchPanelCode = 38;
inline constexpr int kGenericPictureId = 3011;

// The resource path of a picture id.
QString DrelmPicturePath(int pictureId);

}  // namespace VkControl
