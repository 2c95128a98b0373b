/*
 * Builds and runs a dialog page with a panel's picture, announced data, versions, user texts and
 * two illumination levels. InitParameters decodes the raw records into members, LoadToControls
 * copies the members to the edits, and StoreFromControls copies them back. Sliders and percent
 * edits are kept in step by OnHScroll in one direction and PercentEnter in the other, and both
 * report new levels through DoSetBtnLedLevel. OnSize stacks the groups downward from the picture's
 * bottom edge, so it has to run again once the picture has changed.
 */
#include "hollin/DlgDrelmInfo.h"

#include <QApplication>
#include <QColor>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <utility>
#include <initializer_list>

#include "hollin/DrelmModels.h"
#include "platform/Ansi.h"
#include "platform/ByteOrder.h"
#include "vkdialog/DataExchange.h"
#include "vkdialog/DialogLayout.h"
#include "vkshared/P2Announce.h"
#include "vkshared/P2SubInfo.h"

namespace VkControl {

namespace {

// Control ids of template 2100.
enum : int {
  kPanelId = 1000,
  kSysCtrlName = 1001,
  kPanelStatus = 1002,
  kModel = 1003,
  kSerial = 1004,
  kMac = 1005,
  kRedBoot = 1006,
  kSwMain = 1007,
  kSwitchCard = 1008,
  kLocation = 1009,
  kRoom = 1010,
  kStation = 1011,
  kUser = 1012,
  kButtonOnSlider = 1013,
  kButtonOnPercent = 1014,
  kBackLightSlider = 1015,
  kBackLightPercent = 1016,
  kFactoryApp = 1017,
  kBootstrap = 1018,
  kSysCtrlIp = 1019,
  kIlluminationGroup = 2000,
  kButtonOnLabel = 2001,
  kBackLightLabel = 2002,
  kSwitchCardLabel = 2005,
  kInformationGroup = 2006,
  kUserGroup = 2007,
  kIpLabel = 2015,
  kPicture = 2016,
  kStatusGroup = 2017,
  kPanelIdLabel = 2018,
  kSysCtrlGroup = 2020,
};

// The records' offsets.
constexpr size_t kModelCodeAt = p2_announce_data::kEntitySubtype;
constexpr size_t kSerialAt = p2_announce_data::kSerial;
constexpr size_t kSerialSize = p2_announce_data::kSerialSize;
constexpr size_t kMacAt = p2_announce_data::kMac;
constexpr size_t kPanelIdAt = p2_announce_data::kPanelId;
// The user information: four texts of one size, one after the other.
constexpr size_t kUserFieldSize = 64;
// The record holds location, station, room and user in this order, at offsets 0, 64, 128 and 192.
constexpr size_t kLocationAt = 0;
constexpr size_t kStationAt = kLocationAt + kUserFieldSize;
constexpr size_t kRoomAt = kStationAt + kUserFieldSize;
constexpr size_t kUserAt = kRoomAt + kUserFieldSize;
constexpr size_t kButtonOnLevelAt = 0;   // u16
constexpr size_t kBackLightLevelAt = 2;  // u16
// An address text starting so is no address.
const QString kNoAddressPrefix = QStringLiteral("0.");
const QString kConnected = QStringLiteral("Connected");

// The labels and edits of one template row.
struct RowIds {
  int label;
  int edit;
};
constexpr RowIds kPanelIdRow{2018, kPanelId}, kPanelStatusRow{2019, kPanelStatus};
constexpr RowIds kNameRow{2021, kSysCtrlName}, kIpRow{2015, kSysCtrlIp};
// The array order is the row order on the page. The caption arrays in the constructor run parallel
// to these two, and the reduced view drops the last left row, so a change here has to be matched
// there and in OnSize.
constexpr RowIds kInfoLeft[4] = {{2022, kModel}, {2023, kMac}, {2024, kSwMain}, {2014, kBootstrap}};
constexpr RowIds kInfoRight[4] = {{2004, kSerial}, {2003, kRedBoot}, {2025, kFactoryApp}, {2005, kSwitchCard}};
constexpr RowIds kUserLeft[2] = {{2008, kLocation}, {2009, kStation}};
constexpr RowIds kUserRight[2] = {{2010, kRoom}, {2011, kUser}};

// What the reduced view hides.
constexpr int kReducedHidden[] = {2004,        kSerial, 2003,        kRedBoot, 2005,
                                  kSwitchCard, 2025,    kFactoryApp, 2014,     kBootstrap};
constexpr int kIlluminationIds[] = {kButtonOnSlider, kBackLightSlider, kIlluminationGroup, kButtonOnLabel,
                                    kBackLightLabel, kButtonOnPercent, kBackLightPercent};

// A NUL-terminated narrow text in a field of the record.
QString TextAt(std::span<const uint8_t> r, size_t at, size_t width) {
  // A field that starts past the end reads as empty, and one that runs over the end is cut: a
  // 64-byte field at 192 in a 200-byte record reads 8 bytes.
  if (at >= r.size()) return QString();
  return QString::fromStdString(platform::ansi::ReadField(r.data() + at, std::min(width, r.size() - at)));
}

// Windows' exclusive right and bottom edges.
int Right(const QRect& r) { return r.x() + r.width(); }
int Bottom(const QRect& r) { return r.y() + r.height(); }

}  // namespace

CDlgDrelmInfo::CDlgDrelmInfo(QWidget* parent) : CDialogEx(IDD, parent) {
  // The template's size is the least the page takes; it may grow.
  setMinimumSize(MapDialogSize(QSize(455, 395)));
  resize(minimumSize());
  auto label = [&](int id, const char* caption, int x, int y) {
    return vkui::AddLabel(*this, id, QString::fromLatin1(caption), QRect(x, y + 2, 60, 10));
  };
  auto edit = [&](int id, bool readOnly, int x, int y, int width = 110) {
    const QRect dlu(x, y, width, 12);
    return readOnly ? vkui::AddReadOnlyEdit(*this, id, dlu) : vkui::AddEdit(*this, id, dlu);
  };
  // Group boxes first: the controls drawn over them come later.
  vkui::AddGroup(*this, kStatusGroup, QStringLiteral("Status Overview"), QRect(0, 40, 200, 50));
  vkui::AddGroup(*this, kSysCtrlGroup, QStringLiteral("System Controller"), QRect(202, 40, 200, 50));
  vkui::AddGroup(*this, kInformationGroup, QStringLiteral("Information"), QRect(0, 95, 402, 90));
  vkui::AddGroup(*this, kUserGroup, QStringLiteral("User Fields"), QRect(0, 190, 402, 50));
  vkui::AddGroup(*this, kIlluminationGroup, QStringLiteral("Button Illumination"), QRect(0, 245, 402, 50));

  // Scaled contents make the pixmap fill the label, whose size DrawPicture works out.
  vkui::PlaceAt(*this, new QLabel(this), kPicture, QRect(0, 0, 336, 32))->setScaledContents(true);

  label(kPanelIdLabel, "Panel ID", 10, 52)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  edit(kPanelId, true, 75, 52);
  label(2019, "Panel Status", 10, 68);
  edit(kPanelStatus, true, 75, 68);
  label(2021, "Name", 212, 52);
  edit(kSysCtrlName, true, 277, 52);
  label(kIpLabel, "IP Address", 212, 68);
  edit(kSysCtrlIp, true, 277, 68);
  const char* left[4] = {"Model", "MAC Address", "SW Main", "Bootstrap"};
  const char* right[4] = {"Serial No.", "RedBoot", "Factory App", "Switch Card"};
  for (int i = 0; i < 4; ++i) {
    label(kInfoLeft[i].label, left[i], 10, 107 + 18 * i);
    edit(kInfoLeft[i].edit, true, 75, 107 + 18 * i);
    label(kInfoRight[i].label, right[i], 212, 107 + 18 * i);
    edit(kInfoRight[i].edit, true, 277, 107 + 18 * i);
  }
  label(2008, "Location", 10, 202);
  edit(kLocation, false, 75, 202);
  label(2010, "Room", 212, 202);
  edit(kRoom, false, 277, 202);
  label(2009, "Station", 10, 220);
  edit(kStation, false, 75, 220);
  label(2011, "User", 212, 220);
  edit(kUser, false, 277, 220);

  const char* levelLabels[2] = {"Button ON Intensity", "Back light Intensity"};
  const int sliderIds[2] = {kButtonOnSlider, kBackLightSlider};
  const int percentIds[2] = {kButtonOnPercent, kBackLightPercent};
  for (int i = 0; i < 2; ++i) {
    // The second label's id is reached by adding 1, so kButtonOnLabel and kBackLightLabel must
    // stay consecutive.
    vkui::AddLabel(*this, kButtonOnLabel + i, QString::fromLatin1(levelLabels[i]), QRect(30, 259 + 18 * i, 80, 10));
    auto* slider =
        vkui::PlaceAt(*this, new QSlider(Qt::Horizontal, this), sliderIds[i], QRect(120, 257 + 18 * i, 180, 14));
    // Both sliders share one handler, which reads both positions itself and so needs no argument.
    connect(slider, &QSlider::valueChanged, this, [this] { OnHScroll(); });
    QLineEdit* percent = edit(percentIds[i], false, 310, 257 + 18 * i, 30);
    vkui::SetDigitsOnly(percent);
    if (i == 0) percent->setAlignment(Qt::AlignCenter);
  }
  connect(findControl<QLineEdit>(kPanelStatus), &QLineEdit::textChanged, this, [this] { PaintStatus(); });
  LoadToControls();
  // The positions given above are only a start; OnSize sets the final ones from the control sizes.
  OnSize();
}

CDlgDrelmInfo::~CDlgDrelmInfo() = default;

// Adding 0.5 before the cut rounds to the nearest whole number, as levels are not negative.
// Several neighbouring levels can share one percent, so a level turned into percent and back need
// not return unchanged.
int CDlgDrelmInfo::LevelToPercent(int level) { return static_cast<int>(level * 100.0 / kLevelMax + 0.5); }
int CDlgDrelmInfo::PercentToLevel(int percent) { return static_cast<int>(percent * double(kLevelMax) / 100.0 + 0.5); }

QSlider* CDlgDrelmInfo::Slider(int id) const { return findControl<QSlider>(id); }

// Positions and ranges set here are no scroll notifications.
void CDlgDrelmInfo::SetSliderPos(int id, int pos) {
  if (QSlider* s = Slider(id)) {
    // Unblocked, setValue would run OnHScroll, which could reload the edits and call
    // DoSetBtnLedLevel although the user moved nothing.
    const QSignalBlocker quiet(s);
    s->setValue(pos);
  }
}

namespace {

void SetSliderRange(QSlider* s, int min, int max) {
  if (!s) return;
  // A new range can push the slider's value to a limit, and that too would emit valueChanged.
  const QSignalBlocker quiet(s);
  s->setRange(min, max);
}

void ShowIds(const CDlgDrelmInfo& dlg, std::span<const int> ids, bool show) {
  for (int id : ids)
    if (QWidget* w = dlg.findControl(id)) w->setVisible(show);
}

}  // namespace

uint32_t CDlgDrelmInfo::StoredModelCode() const {
  // The code comes from the stored copy: until InitParameters replaces m_announce it is the
  // previous panel's, afterwards the new one's. Without an announcement it is 0.
  return m_announce ? platform::PayloadReader(*m_announce).BE32(kModelCodeAt) : 0;
}

// Each record may be absent, given as a span with a null pointer. The texts and levels are decoded
// only when all four are present; otherwise just the limits, the stored copies and the layout are
// renewed. The result is 0 only when the panel's picture cannot be drawn, and 1 in all other
// cases, absent records included.
int CDlgDrelmInfo::InitParameters(int reduced, std::span<const uint8_t> announce, std::span<const uint8_t> subInfo,
                                  std::span<const uint8_t> userInfo, std::span<const uint8_t> levels) {
  m_bReduced = reduced;
  if (m_bReduced) ShowIds(*this, kReducedHidden, false);
  SetSliderRange(Slider(kButtonOnSlider), kButtonOnLevelMin, kLevelMax);
  // The back-light limit follows the panel of the previous call.
  if (m_announce) {
    const bool touch = StoredModelCode() == kTouchPanelCode;
    // The two limits belong together: this one bounds the slider and the stored level, the next
    // one the percent that StoreFromControls accepts. With no announcement stored yet, both keep
    // their earlier values.
    m_nBackLightLimit = touch ? 123 : 327;
    m_nPercentLimit = touch ? 3 : 8;
  }
  SetSliderRange(Slider(kBackLightSlider), 0, m_nBackLightLimit);
  m_announce.reset();
  // The pointer decides, not the size, so an empty but non-null span still counts as given. The
  // copy is needed because OnSize asks for the model code long after this call.
  if (announce.data()) m_announce.emplace(announce.begin(), announce.end());
  m_subInfo.reset();
  if (subInfo.data()) m_subInfo.emplace(subInfo.begin(), subInfo.begin() + std::min(subInfo.size(), kSubInfoSize));

  if (announce.data() && subInfo.data() && userInfo.data() && levels.data()) {
    const platform::PayloadReader a(*m_announce);
    m_strMAC = QString::asprintf("%02X-%02X-%02X-%02X-%02X-%02X", a.U8(kMacAt), a.U8(kMacAt + 1), a.U8(kMacAt + 2),
                                 a.U8(kMacAt + 3), a.U8(kMacAt + 4), a.U8(kMacAt + 5));
    m_strSerial = TextAt(announce, kSerialAt, kSerialSize);
    // The high byte comes first: 0x01 0x2C is panel 300.
    m_strPanelId = QString::number(a.BE16(kPanelIdAt));

    const uint32_t code = StoredModelCode();
    const DrelmModel model = DrelmModelOf(code);
    m_strModel = model.text;
    // Leaving here skips the versions, user texts and levels, and also the reload of the edits at
    // the end.
    if (!DrawPicture(model.pictureId)) return 0;

    const DrelmVersionIds ids = DrelmVersionIdsOf(code);
    GetVersionInfo(m_strRedBoot, kRedBootVersionId);
    GetVersionInfo(m_strBootstrap, kBootstrapVersionId);
    GetVersionInfo(m_strSWMain, ids.swMain);
    GetVersionInfo(m_strFactoryApp, ids.factoryApp);
    GetVersionInfo(m_strSwitchCard, ids.switchCard);
    if (code == kPanelServerCode)
      if (auto* l = findControl<QLabel>(kSwitchCardLabel)) l->setText(QStringLiteral("I/O Board FPGA"));
    if (m_bReduced) {
      QString factory;
      GetVersionInfo(factory, kReducedViewVersionId);
      // The part after the first dot is appended to the main version: "2.5" and a factory version
      // "1.7" give "2.5:7". If that version is not found, only the colon is added.
      const int dot = factory.indexOf(QLatin1Char('.'));
      m_strSWMain += QLatin1Char(':') + (dot < 0 ? QString() : factory.mid(dot + 1));
    }

    m_strLocation = TextAt(userInfo, kLocationAt, kUserFieldSize);
    m_strStation = TextAt(userInfo, kStationAt, kUserFieldSize);
    m_strRoom = TextAt(userInfo, kRoomAt, kUserFieldSize);
    m_strUser = TextAt(userInfo, kUserAt, kUserFieldSize);

    // These panels leave the sliders and percents at their earlier values, as the levels are not
    // read at all.
    if (m_bReduced || code == kPanelServerCode) {
      HideIllumination();
    } else {
      const platform::PayloadReader l(levels.data(), levels.size());
      // The record's 16-bit value can be anything up to 65535, so it is held to the slider's range
      // first. With a back-light limit of 327, a stored 1000 becomes 327, and the percent is
      // worked out from that.
      const int on = std::clamp<int>(l.BE16(kButtonOnLevelAt), kButtonOnLevelMin, kLevelMax);
      const int back = std::clamp<int>(l.BE16(kBackLightLevelAt), 0, m_nBackLightLimit);
      SetSliderPos(kButtonOnSlider, on);
      SetSliderPos(kBackLightSlider, back);
      m_nBtnOnPercent = LevelToPercent(on);
      m_nBackLightPercent = LevelToPercent(back);
      // The touch panel's levels are taken over before its controls are hidden, so sliders and
      // percents still hold them.
      if (code == kTouchPanelCode) HideIllumination();
    }
  }
  // The picture's height may have changed: lay out again, then redraw.
  OnSize();
  update();
  LoadToControls();
  return 1;
}

// Returns false, with the old picture left in place, when the file does not load or the label is
// missing.
bool CDlgDrelmInfo::DrawPicture(int pictureId) {
  const QPixmap picture(DrelmPicturePath(pictureId));
  if (picture.isNull()) return false;
  m_nPictureId = pictureId;
  int w = picture.width(), h = picture.height();
  // Widths from 500 to 508 are kept as they are. Any other picture is scaled to width 504 in
  // proportion: 1008 by 100 becomes 504 by 50.
  if (std::abs(w - 504) > 4) {
    h = h * 504 / w;
    w = 504;
  }
  auto* control = findControl<QLabel>(kPicture);
  if (!control) return false;
  QRect r = control->geometry();
  if (h > r.height()) r.setHeight(h + 2);
  update(r);  // the dialog's own white shows where the old picture was
  // The label takes exactly the picture's size, because OnSize starts the layout from its bottom
  // edge.
  control->setGeometry(0, 0, w, h);
  control->setPixmap(picture);
  return true;
}

void CDlgDrelmInfo::HideIllumination() { ShowIds(*this, kIlluminationIds, false); }

// Returns 1 with the text in result, or 0 with result untouched when there is no stored record,
// the id is out of range or the version is not found.
int CDlgDrelmInfo::GetVersionInfo(QString& result, int versionId) const {
  if (!m_subInfo) return 0;
  uint16_t value = 0;
  // The range is checked before the cast to 16 bits, which would turn -1 into 0xFFFF and 0x10005
  // into 5 and so ask for a different version.
  if (versionId < 0 || versionId > 0xFFFF ||
      !P2SubInfo::FindVersion(platform::PayloadReader(*m_subInfo), static_cast<uint16_t>(versionId), value))
    return 0;
  // The high byte is the part before the dot: 0x0207 gives "2.7".
  result = QString::asprintf("%d.%d", value >> 8, value & 0xFF);
  return 1;
}

void CDlgDrelmInfo::SetSystemCtrlName(int connected, const QString& name, const QString& address) {
  if (connected) {
    m_strSysCtrlName = name;
    m_strSysCtrlIP = address;
    if (address.left(2) == kNoAddressPrefix) {
      if (QWidget* w = findControl(kSysCtrlIp)) w->hide();
      if (auto* l = findControl<QLabel>(kIpLabel)) l->setText(QString());
    }
    // PaintStatus compares the edit's text with this same constant, so the wording also decides
    // the colour.
    m_strPanelStatus = kConnected;
  } else {
    m_strSysCtrlName.clear();
    m_strSysCtrlIP.clear();
    m_strPanelStatus = QStringLiteral("Not Connected");
  }
  LoadToControls();
}

// Each amount pushes its edge outward, and a negative one pulls it in. Left 5 and right 10 start
// the control 5 further left and make it 15 wider.
void CDlgDrelmInfo::MoveCtrlWindow(int id, int left, int right, int top, int bottom) {
  QWidget* w = findControl(id);
  if (!w) return;
  w->setGeometry(w->geometry().adjusted(-left, -top, right, bottom));
}

void CDlgDrelmInfo::DoSetDeviceUserInfo() {}
// The button level comes first and the back-light level second; both callers pass the two together
// even when only one has changed.
void CDlgDrelmInfo::DoSetBtnLedLevel(int, int) {}

// One table serves both directions: LoadToControls reads through the reference and
// StoreFromControls writes through it. A text left out here would be neither shown nor stored. The
// two percents are numbers and are handled by the callers.
void CDlgDrelmInfo::ForEachText(const std::function<void(int id, QString& text)>& f) {
  const std::pair<int, QString CDlgDrelmInfo::*> texts[] = {{kPanelId, &CDlgDrelmInfo::m_strPanelId},
                                                            {kSysCtrlName, &CDlgDrelmInfo::m_strSysCtrlName},
                                                            {kSysCtrlIp, &CDlgDrelmInfo::m_strSysCtrlIP},
                                                            {kPanelStatus, &CDlgDrelmInfo::m_strPanelStatus},
                                                            {kModel, &CDlgDrelmInfo::m_strModel},
                                                            {kRedBoot, &CDlgDrelmInfo::m_strRedBoot},
                                                            {kSerial, &CDlgDrelmInfo::m_strSerial},
                                                            {kSwMain, &CDlgDrelmInfo::m_strSWMain},
                                                            {kMac, &CDlgDrelmInfo::m_strMAC},
                                                            {kSwitchCard, &CDlgDrelmInfo::m_strSwitchCard},
                                                            {kLocation, &CDlgDrelmInfo::m_strLocation},
                                                            {kStation, &CDlgDrelmInfo::m_strStation},
                                                            {kRoom, &CDlgDrelmInfo::m_strRoom},
                                                            {kUser, &CDlgDrelmInfo::m_strUser},
                                                            {kFactoryApp, &CDlgDrelmInfo::m_strFactoryApp},
                                                            {kBootstrap, &CDlgDrelmInfo::m_strBootstrap}};
  for (const auto& [id, member] : texts) f(id, this->*member);
}

void CDlgDrelmInfo::LoadToControls() {
  // The members win here: text typed since the last StoreFromControls is replaced.
  ForEachText([this](int id, QString& text) {
    if (auto* e = findControl<QLineEdit>(id)) e->setText(text);
  });
  if (auto* e = findControl<QLineEdit>(kButtonOnPercent)) e->setText(QString::number(m_nBtnOnPercent));
  if (auto* e = findControl<QLineEdit>(kBackLightPercent)) e->setText(QString::number(m_nBackLightPercent));
  // textChanged stays silent when the text is the same as before, as with an empty status at the
  // start, so the colour is set here too.
  PaintStatus();
}

// The texts are taken over before the percents are checked, so they stay stored even when the
// result is false. The checks stop at the first failure, and the back-light percent is then not
// read.
bool CDlgDrelmInfo::StoreFromControls() {
  ForEachText([this](int id, QString& text) {
    if (auto* e = findControl<QLineEdit>(id)) text = e->text();
  });
  // A hidden per-cent edit (a panel without illumination) is not checked:
  // the user cannot mend what is not shown.
  auto exchange = [this](int id, int& value, int min, int max) {
    QWidget* w = findControl(id);
    // isHidden is true only for a control that was itself hidden, not for one whose dialog is not
    // on screen yet, so the check does not depend on the page being visible.
    if (!w || w->isHidden()) return true;
    return vkui::ExchangeInt(*this, id, value) && vkui::ValidateIntRange(*this, id, value, min, max);
  };
  return exchange(kButtonOnPercent, m_nBtnOnPercent, 30, 100) &&
         exchange(kBackLightPercent, m_nBackLightPercent, 0, m_nPercentLimit);
}

bool CDlgDrelmInfo::PreTranslateMessage(QKeyEvent* key) {
  const bool enter = key->type() == QEvent::KeyPress && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter);
  QWidget* focus = QApplication::focusWidget();
  // Ids are compared only for a focused control inside this page, since a control elsewhere could
  // carry the same number.
  if (enter && focus && isAncestorOf(focus)) {
    switch (vkui::CtrlId(focus)) {
      case kLocation:
      case kRoom:
      case kStation:
      case kUser:
        DoSetDeviceUserInfo();
        return true;
      case kButtonOnPercent:
      case kBackLightPercent:
        // Enter never closes the page (the base's handling); consumed here
        // so that it is not offered again on its way up from the edit.
        PercentEnter(vkui::CtrlId(focus));
        CDialogEx::PreTranslateMessage(key);
        return true;
      default:
        break;
    }
  }
  return CDialogEx::PreTranslateMessage(key);
}

// Takes the percent typed into one of the two edits over to its slider and returns whether the
// input was accepted. Both percents are checked, so a bad value in the other edit refuses this one
// as well.
bool CDlgDrelmInfo::PercentEnter(int editId) {
  const bool buttonOn = editId == kButtonOnPercent;
  int& percent = buttonOn ? m_nBtnOnPercent : m_nBackLightPercent;
  // The exchange writes into the member before the range is checked, so a refused 20 for the
  // buttons, whose minimum is 30, has to be undone from this copy.
  const int remembered = percent;
  const bool ok = StoreFromControls();
  if (ok) {
    const int level = PercentToLevel(percent);
    const int sliderId = buttonOn ? kButtonOnSlider : kBackLightSlider;
    QSlider* slider = Slider(sliderId);
    // A level the slider already has is not reported again.
    if (slider && level != slider->value()) {
      // The quiet setter keeps OnHScroll out of this, so DoSetBtnLedLevel is called once, below.
      SetSliderPos(sliderId, level);
      QSlider* other = Slider(buttonOn ? kBackLightSlider : kButtonOnSlider);
      const int otherPos = other ? other->value() : 0;
      if (buttonOn) {
        DoSetBtnLedLevel(level, otherPos);
      } else {
        DoSetBtnLedLevel(otherPos, level);
      }
    }
  } else {
    percent = remembered;
  }
  if (auto* e = findControl<QLineEdit>(editId)) {
    // The edit is rewritten in both cases: a refused entry goes back to the remembered number, and
    // an accepted "045" becomes "45".
    e->setText(QString::number(percent));
    e->setFocus();
  }
  return ok;
}

void CDlgDrelmInfo::OnHScroll() {
  QSlider* on = Slider(kButtonOnSlider);
  QSlider* back = Slider(kBackLightSlider);
  if (!on || !back) return;
  const int onPercent = LevelToPercent(on->value());
  const int backPercent = LevelToPercent(back->value());
  // Percents are compared, not levels, so a move too small to change either rounded percent is not
  // reported.
  if (onPercent == m_nBtnOnPercent && backPercent == m_nBackLightPercent) return;
  m_nBtnOnPercent = onPercent;
  m_nBackLightPercent = backPercent;
  LoadToControls();
  DoSetBtnLedLevel(on->value(), back->value());
}

void CDlgDrelmInfo::PaintStatus() {
  auto* status = findControl<QLineEdit>(kPanelStatus);
  if (!status) return;
  // Any other text counts as not connected, including the empty one before SetSystemCtrlName has
  // been called.
  const bool connected = status->text() == kConnected;
  vkui::SetEditBackground(status, connected ? QColor(0x00, 0xFF, 0x00) : QColor(0xFF, 0xFF, 0x00));
}

void CDlgDrelmInfo::resizeEvent(QResizeEvent* e) {
  CDialogEx::resizeEvent(e);
  OnSize();
}

// Moves the groups into place from top to bottom: status beside system controller, then
// information, user fields and illumination. Widths come from the controls' present geometry,
// while heights follow from the rows, so repeated calls give the same layout.
void CDlgDrelmInfo::OnSize() {
  QWidget* picture = findControl(kPicture);
  QWidget* panelIdLabel = findControl(kPanelIdLabel);
  QWidget* panelIdEdit = findControl(kPanelId);
  if (!picture || !panelIdLabel || !panelIdEdit) return;
  // The panel id's label and edit set the size for every row that the rows helper places.
  const QSize labelSize = panelIdLabel->size(), editSize = panelIdEdit->size();
  auto geometry = [this](int id) {
    QWidget* w = findControl(id);
    return w ? w->geometry() : QRect();
  };
  auto move = [this](int id, const QRect& r) {
    if (QWidget* w = findControl(id)) w->setGeometry(r);
  };
  // Lays out rows of one column from the group's top; returns the last edit's bottom.
  auto rows = [&](std::span<const RowIds> ids, int labelX, int groupTop) {
    // With a group top of 100, labels 20 high and edits 24 high, two rows start at 120 and 155,
    // and the result is 179.
    int top = groupTop + 20, editBottom = groupTop;
    for (const RowIds& row : ids) {
      move(row.label, QRect(QPoint(labelX, top), labelSize));
      const QRect edit(QPoint(labelX + labelSize.width() + 15, top), editSize);
      move(row.edit, edit);
      editBottom = Bottom(edit);
      top += labelSize.height() + 15;
    }
    return editBottom;
  };
  auto placeGroup = [&](int id, int left, int top, int right, int bottom) {
    move(id, QRect(left, top, right - left, bottom - top));
  };

  const QRect pic = picture->geometry();
  const int statusWidth = geometry(kStatusGroup).width();
  const int statusTop = Bottom(pic) + 10;
  const int leftLabelX = pic.x() + 15;
  const RowIds statusRows[2] = {kPanelIdRow, kPanelStatusRow};
  const int statusBottom = rows(statusRows, leftLabelX, statusTop) + 15;
  placeGroup(kStatusGroup, pic.x(), statusTop, pic.x() + statusWidth, statusBottom);

  const int sysLeft = pic.x() + statusWidth + 2;
  const int rightLabelX = sysLeft + 15;
  const RowIds sysRows[2] = {kNameRow, kIpRow};
  // The returned bottom is not needed: this group also has two rows and takes the status group's
  // bottom, so the two boxes line up.
  rows(sysRows, rightLabelX, statusTop);
  placeGroup(kSysCtrlGroup, sysLeft, statusTop, sysLeft + geometry(kSysCtrlGroup).width(), statusBottom);
  // Read back after the group was placed, as this is the right edge of all the groups below.
  const int right = Right(geometry(kSysCtrlGroup));

  const int infoTop = statusBottom + 10;
  // The reduced view hides the bootstrap row, the last on the left, and the whole right column, so
  // neither may add to the group's height.
  const size_t infoRows = m_bReduced ? 3 : 4;
  int infoBottom = rows(std::span(kInfoLeft, infoRows), leftLabelX, infoTop);
  if (!m_bReduced) infoBottom = std::max(infoBottom, rows(kInfoRight, rightLabelX, infoTop));
  placeGroup(kInformationGroup, pic.x(), infoTop, right, infoBottom + 15);

  // infoBottom is the last edit's bottom without margin: 15 closes the information group and 10 is
  // the gap to the next.
  const int userTop = infoBottom + 15 + 10;
  const int userBottom = std::max(rows(kUserLeft, leftLabelX, userTop), rows(kUserRight, rightLabelX, userTop)) + 15;
  placeGroup(kUserGroup, pic.x(), userTop, right, userBottom);

  // The illumination group is hidden for these panels, so the user fields end the layout.
  if (m_bReduced || StoredModelCode() == kPanelServerCode) return;
  const int lightTop = userBottom + 10;
  if (StoredModelCode() != kTouchPanelCode) {
    const QRect label1(QPoint(pic.x() + 45, lightTop + 20), geometry(kButtonOnLabel).size());
    move(kButtonOnLabel, label1);
    const QRect slider1(QPoint(Right(label1) + 15, label1.y()), geometry(kButtonOnSlider).size());
    move(kButtonOnSlider, slider1);
    const QRect edit1(QPoint(Right(slider1) + 15, label1.y()), geometry(kButtonOnPercent).size());
    move(kButtonOnPercent, edit1);
    // The second row copies the first one's x positions and sizes, which keeps labels, sliders and
    // edits in columns.
    const int secondTop = Bottom(label1) + 15;
    move(kBackLightLabel, QRect(QPoint(label1.x(), secondTop), label1.size()));
    move(kBackLightSlider, QRect(QPoint(slider1.x(), secondTop), slider1.size()));
    move(kBackLightPercent, QRect(QPoint(edit1.x(), secondTop), edit1.size()));
  }
  placeGroup(kIlluminationGroup, pic.x(), lightTop, right, Bottom(geometry(kBackLightPercent)) + 15);
}

}  // namespace VkControl
