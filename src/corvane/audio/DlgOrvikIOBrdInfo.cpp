/*
 * Builds a fixed set of labelled read-only edits, partly from a placement table, then fills them
 * with texts the caller has already formatted. The constructor creates the controls first, hands
 * each edit its colouring rule, and finally lets OnInitDialog put the gauge in place. SetBoardType
 * maps a numeric type to a kind, which selects the picture and which supply controls stay visible.
 * The Update methods only write to controls found by id, so they work in any order and whatever
 * the kind.
 */
#include "corvane/audio/DlgOrvikIOBrdInfo.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <array>

#include "corvane/audio/AudioPageKit.h"
#include "vkdialog/ColorConvert.h"
#include "vkdialog/DialogLayout.h"
#include "vkdialog/SliderCtrlEx.h"

namespace VkControl {

namespace dlgorvikiobrdinfo {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr std::array<const char*, 3> kRedWords = {"Error", "Low", "High"};
// The equals sign is part of the match, so a plain "N/A" gets no colour.
constexpr const char kYellowWord[] = "=N/A";

// Pictures and layouts by board kind.
enum class Kind { kMadi, kEmbedder, kOther };
struct KindRow {
  unsigned type;
  Kind kind;
};
// A type absent from this table falls through to kOther, so a new board needs a row here to get
// another picture or layout.
constexpr KindRow kKinds[] = {{37, Kind::kMadi},     {38, Kind::kMadi},     {39, Kind::kMadi},
                              {47, Kind::kEmbedder}, {48, Kind::kEmbedder}, {59, Kind::kEmbedder},
                              {60, Kind::kEmbedder}, {63, Kind::kEmbedder}, {64, Kind::kEmbedder},
                              {65, Kind::kEmbedder}, {66, Kind::kEmbedder}};
Kind KindOf(unsigned type) {
  for (const KindRow& r : kKinds)
    if (r.type == type) return r.kind;
  return Kind::kOther;
}
int PictureOf(Kind kind) { return kind == Kind::kMadi ? 934 : kind == Kind::kEmbedder ? 935 : 921; }

// x and y are the top left corner of the edit; the constructor derives the label's place from
// them. SetBoardType looks up the 24V label by its id to change its text.
struct EditPlace {
  int id;
  const char* label;
  int labelId;
  int x, y;
};
// The labelled edits of the template (dialog units of the edit).
constexpr EditPlace kEdits[] = {
    {CDlgOrvikIOBrdInfo::IDC_RANGE, "I/O Range", -1, 153, 82},
    {CDlgOrvikIOBrdInfo::IDC_CPLD, "CPLD", 1777, 50, 147},
    {CDlgOrvikIOBrdInfo::IDC_SERIAL, "Serial Number", 1771, 250, 147},
    {CDlgOrvikIOBrdInfo::IDC_FPGA, "FPGA", 2034, 50, 172},
    {CDlgOrvikIOBrdInfo::IDC_SYNC, "Sync Reference", 1775, 250, 172},
    {CDlgOrvikIOBrdInfo::IDC_VIO1, "VIO 1", -1, 89, 292},
    {CDlgOrvikIOBrdInfo::IDC_VIO2, "VIO 2", -1, 250, 292},
    {CDlgOrvikIOBrdInfo::IDC_1V2, "+1.2V", -1, 89, 317},
    {CDlgOrvikIOBrdInfo::IDC_3V3, "+3.3V", -1, 250, 317},
    {CDlgOrvikIOBrdInfo::IDC_24V, "+24V", CDlgOrvikIOBrdInfo::IDC_24V_LABEL, 89, 342},
    {CDlgOrvikIOBrdInfo::IDC_2V5, "+2.5V", -1, 250, 342},
};
constexpr int kEditWidth = 100, kEditHeight = 12;

}  // namespace dlgorvikiobrdinfo

// The red words are tried first and return at once, so a text holding both "Error" and "=N/A"
// comes out red.
std::optional<COLORREF> CDlgOrvikIOBrdInfo::AlarmColorOf(const QString& text) {
  for (const char* word : dlgorvikiobrdinfo::kRedWords)
    if (text.contains(QLatin1String(word), Qt::CaseSensitive)) return dlgorvikiobrdinfo::kRed;
  if (text.contains(QLatin1String(dlgorvikiobrdinfo::kYellowWord), Qt::CaseSensitive))
    return dlgorvikiobrdinfo::kYellow;
  return std::nullopt;
}

CDlgOrvikIOBrdInfo::CDlgOrvikIOBrdInfo(QWidget* parent) : CDialogEx(IDD, parent) {
  setFixedSize(MapDialogSize(QSize(377, 375)));
  vkui::PlaceAt(*this, new QLabel(this), IDC_PICTURE, QRect(0, 0, 377, 41));

  vkui::AddGroup(*this, IDC_LEFT_SUPPLY, QStringLiteral("Power Supply"), QRect(0, 53, 92, 66));
  vkui::AddReadOnlyEdit(*this, IDC_LEFT_UPPER, QRect(11, 71, 70, dlgorvikiobrdinfo::kEditHeight));
  vkui::AddReadOnlyEdit(*this, IDC_LEFT_LOWER, QRect(11, 95, 70, dlgorvikiobrdinfo::kEditHeight));
  vkui::AddGroup(*this, IDC_TYPE_GROUP, QStringLiteral("Board Type"), QRect(107, 55, 162, 66));
  vkui::AddGroup(*this, IDC_RIGHT_SUPPLY, QStringLiteral("Power Supply"), QRect(284, 55, 92, 66));
  vkui::AddReadOnlyEdit(*this, IDC_RIGHT_UPPER, QRect(296, 71, 70, dlgorvikiobrdinfo::kEditHeight));
  vkui::AddReadOnlyEdit(*this, IDC_RIGHT_LOWER, QRect(296, 95, 70, dlgorvikiobrdinfo::kEditHeight));
  vkui::AddGroup(*this, -1, QStringLiteral("Information"), QRect(0, 131, 376, 134));
  vkui::AddGroup(*this, -1, QStringLiteral("Temperature"), QRect(49, 202, 278, 50));
  // A hidden placeholder that marks the gauge's place; OnInitDialog passes its id on to have it
  // replaced.
  vkui::AddLabel(*this, IDC_GAUGE, QString(), QRect(55, 215, 266, 30))->hide();
  vkui::AddGroup(*this, -1, QStringLiteral("Power Rail"), QRect(0, 274, 376, 89));
  for (const dlgorvikiobrdinfo::EditPlace& e : dlgorvikiobrdinfo::kEdits) {
    // Each label ends 4 units before its edit. In the left column it starts at 4: x = 50 gives
    // width 42, from 4 to 46. The range label loses another 107 to stay inside the type group,
    // which starts there: 153 - 8 - 107 = 38, from 111 to 149. In the right column the width is
    // fixed at 60, so x = 250 gives 186 to 246.
    const bool left = e.x < 200;
    const int labelWidth = left ? e.x - 8 - (e.id == IDC_RANGE ? 107 : 0) : 60;
    const int labelX = left ? e.x - labelWidth - 4 : e.x - 64;
    vkui::AddLabel(*this, e.labelId, QString::fromLatin1(e.label), QRect(labelX, e.y + 2, labelWidth, 8))
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    vkui::AddReadOnlyEdit(
        *this, e.id,
        QRect(e.x, e.y, e.id == IDC_RANGE ? 108 : dlgorvikiobrdinfo::kEditWidth, dlgorvikiobrdinfo::kEditHeight))
        ->setAlignment(Qt::AlignCenter);
  }
  // The supply edits are not in the table, so the loop above has not centred them.
  for (int id : {IDC_LEFT_UPPER, IDC_LEFT_LOWER, IDC_RIGHT_UPPER, IDC_RIGHT_LOWER})
    findControl<QLineEdit>(id)->setAlignment(Qt::AlignCenter);
  // This has to follow the creation of all edits, because an edit added later would not be found
  // here and would miss its colouring.
  for (QLineEdit* edit : findChildren<QLineEdit*>()) OnCtlColor(edit);
  OnInitDialog();
}

CDlgOrvikIOBrdInfo::~CDlgOrvikIOBrdInfo() = default;

bool CDlgOrvikIOBrdInfo::OnInitDialog() {
  // The check keeps a repeated call from replacing a gauge that is already there.
  if (!m_pGauge) m_pGauge = audiokit::ReplaceWithTemperatureGauge(this, IDC_GAUGE);
  if (auto* picture = findControl<QLabel>(IDC_PICTURE)) picture->setAlignment(Qt::AlignCenter);
  return true;
}

void CDlgOrvikIOBrdInfo::OnCtlColor(QLineEdit* edit) {
  if (edit->isReadOnly()) audiokit::PaintByText(edit, &CDlgOrvikIOBrdInfo::AlarmColorOf);
}

// Type 37, for example, is kMadi and loads 934.png. The kind then adjusts the layout built by the
// constructor; kOther leaves it as it is.
void CDlgOrvikIOBrdInfo::SetBoardType(unsigned type) {
  const dlgorvikiobrdinfo::Kind kind = dlgorvikiobrdinfo::KindOf(type);
  m_nPicture = dlgorvikiobrdinfo::PictureOf(kind);
  if (auto* picture = findControl<QLabel>(IDC_PICTURE)) {
    const QPixmap pixmap(QStringLiteral(":/corvane/bitmaps/%1.png").arg(m_nPicture));
    // A pixmap that fails to load has size 0 x 0, so the expandedTo below keeps the label's size;
    // it can only enlarge, never shrink.
    picture->setPixmap(pixmap);
    // The board's picture is wider than the template's place on some fonts.
    picture->resize(picture->size().expandedTo(pixmap.size()));
    vkui::GrowToHold(*this, *picture);
  }
  if (kind == dlgorvikiobrdinfo::Kind::kMadi) {
    vkui::ShowControls(*this, {IDC_LEFT_LOWER}, false);
    vkui::ShowControls(*this, {IDC_RIGHT_LOWER}, false);
    // One text per supply, level with the I/O range.
    const QRect range = findControl(IDC_RANGE)->geometry();
    // Only top and height are taken from the range edit; x and width stay. These are widget
    // coordinates already, so no dialog unit mapping is applied.
    for (int id : {IDC_LEFT_UPPER, IDC_RIGHT_UPPER}) {
      QWidget* w = findControl(id);
      w->setGeometry(w->x(), range.top(), w->width(), range.height());
    }
  } else if (kind == dlgorvikiobrdinfo::Kind::kEmbedder) {
    for (int id : {IDC_LEFT_SUPPLY, IDC_RIGHT_SUPPLY, IDC_LEFT_UPPER, IDC_LEFT_LOWER, IDC_RIGHT_UPPER, IDC_RIGHT_LOWER})
      vkui::ShowControls(*this, {id}, false);
    // Only the caption changes: the value still arrives as v24 and goes to IDC_24V.
    if (auto* label = findControl<QLabel>(IDC_24V_LABEL)) label->setText(QStringLiteral("+28V"));
  }
}

void CDlgOrvikIOBrdInfo::UpdateBoardData(const QString& type, const QString& range) {
  if (auto* group = findControl<QGroupBox>(IDC_TYPE_GROUP)) group->setTitle(type);
  vkui::SetControlText(*this, IDC_RANGE, range);
}

// The temperature is passed on as a number without any unit conversion, and is skipped if there is
// no gauge.
void CDlgOrvikIOBrdInfo::UpdateBoardInfoData(const QString& serial, const QString& sync, const QString& cpld,
                                             const QString& fpga, uint32_t temperature) {
  vkui::SetControlText(*this, IDC_SERIAL, serial);
  vkui::SetControlText(*this, IDC_SYNC, sync);
  vkui::SetControlText(*this, IDC_CPLD, cpld);
  vkui::SetControlText(*this, IDC_FPGA, fpga);
  if (m_pGauge) m_pGauge->SetPosValue(static_cast<float>(temperature));
}

// All six parameters have the same type, so the compiler cannot catch swapped rails; keep callers
// in this order.
void CDlgOrvikIOBrdInfo::UpdatePowerRailData(const QString& vio1, const QString& vio2, const QString& v1p2,
                                             const QString& v3p3, const QString& v24, const QString& v2p5) {
  vkui::SetControlText(*this, IDC_VIO1, vio1);
  vkui::SetControlText(*this, IDC_VIO2, vio2);
  vkui::SetControlText(*this, IDC_1V2, v1p2);
  vkui::SetControlText(*this, IDC_3V3, v3p3);
  vkui::SetControlText(*this, IDC_24V, v24);
  vkui::SetControlText(*this, IDC_2V5, v2p5);
}

// Texts for edits that SetBoardType has hidden are still written, they just do not show.
void CDlgOrvikIOBrdInfo::UpdateFanCtrlData(const QString& leftUpper, const QString& leftLower,
                                           const QString& rightUpper, const QString& rightLower) {
  vkui::SetControlText(*this, IDC_LEFT_UPPER, leftUpper);
  vkui::SetControlText(*this, IDC_LEFT_LOWER, leftLower);
  vkui::SetControlText(*this, IDC_RIGHT_UPPER, rightUpper);
  vkui::SetControlText(*this, IDC_RIGHT_LOWER, rightLower);
}

QString CDlgOrvikIOBrdInfo::GetPowerText(bool first, bool second) { return audiokit::SupplyPowerText(first, second); }

QString CDlgOrvikIOBrdInfo::GetFanText(bool first, bool second) {
  return audiokit::SupplyFanText(first, second, QStringLiteral("Active"));
}

bool CDlgOrvikIOBrdInfo::IsPowerInstalled(bool first, bool second) {
  return audiokit::IsSupplyInstalled(first, second);
}

}  // namespace VkControl
