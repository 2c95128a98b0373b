/*
 * Shows a dialog page with five colour lists, each under a preview of its class name painted on a
 * background colour. The constructor builds the widgets and then runs OnInitDialog, which sets the
 * starting colours and paints the previews. A user's choice goes through a per-class handler to
 * OnClassChanged, which rereads the lists, updates m_colors and repaints one preview. Reset
 * replaces all of m_colors and repaints every preview without touching the lists. Colours are
 * passed around as positions in kColors.
 */
#include "corvane/panelconfig/DlgButtonColors.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "corvane/TextBitmap.h"
#include "corvane/controls/TemplateControls.h"
#include "vkdialog/DialogLayout.h"

namespace VkControl {

namespace {

constexpr int kPreviewWidth = 64, kPreviewHeight = 32;
constexpr int kPreviewFontHeight = 24;
const char* const kPreviewFace = "Arial Narrow";
// The template's entries; the lists sort them.
constexpr const char* kColorEntries[CDlgButtonColors::kColorCount] = {"Red",  "Orange", "Yellow", "Green",
                                                                      "Cyan", "Blue",   "Purple", "White"};
// Positions in kColors, one per class: Cyan, Green, Orange, Purple and Red.
constexpr std::array<int, CDlgButtonColors::kClassCount> kStartColors = {1, 2, 3, 4, 5};
constexpr std::array<int, CDlgButtonColors::kClassCount> kResetColors = {2, 4, 7, 0, 6};

}  // namespace

const std::array<const char*, CDlgButtonColors::kClassCount> CDlgButtonColors::kClassTexts = {"SOURCE", "DEST", "SALVO",
                                                                                              "LEVEL", "CTRL"};

// The order must match the lists after sorting, because a list position is used directly as an
// index here. Position 3 is Orange in both, although Orange is added to the list second.
const std::array<COLORREF, CDlgButtonColors::kColorCount> CDlgButtonColors::kColors = {
    RGB(0, 120, 255), RGB(0, 255, 255), RGB(0, 170, 0),     RGB(255, 128, 0),
    RGB(170, 0, 255), RGB(255, 0, 0),   RGB(224, 224, 170), RGB(255, 255, 0)};

CDlgButtonColors::CDlgButtonColors(QWidget* parent) : CSCCfgDlg(IDD, parent) {
  if (parent) setWindowFlags(Qt::Widget);
  resize(MapDialogSize(QSize(400, 150)));
  CDialogEx& d = *this;
  for (int i = 0; i < kClassCount; ++i) {
    const int x = 14 + 76 * i;
    auto* preview = vkui::PlaceAt(d, new QLabel(this), IDC_FIRST_PREVIEW + i, QRect(x, 20, 0, 0));
    preview->setFrameStyle(QFrame::Panel | QFrame::Raised);
    preview->setLineWidth(2);
    preview->setAlignment(Qt::AlignCenter);
    // The frame is 2 pixels wide on each side, so a label of 68 x 36 leaves exactly 64 x 32 for
    // the picture.
    preview->resize(kPreviewWidth + 4, kPreviewHeight + 4);
    m_previews[static_cast<size_t>(i)] = preview;
    QComboBox* list = TemplateDropList(d, IDC_FIRST_LIST + i, QRect(x, 60, 60, 100));
    for (const char* entry : kColorEntries) list->addItem(QString::fromLatin1(entry));
    list->model()->sort(0);
    m_lists[static_cast<size_t>(i)] = list;
    // The activated signal comes only from the user, so setting an index in OnInitDialog repaints
    // nothing. It also comes when the same entry is picked again, which lets the user bring a
    // list's colour back after Reset.
    connect(list, qOverload<int>(&QComboBox::activated), this, [this, i](int) {
      switch (i) {
        case 0:
          OnSourceChanged();
          break;
        case 1:
          OnDestinationChanged();
          break;
        case 2:
          OnSalvoChanged();
          break;
        case 3:
          OnLevelChanged();
          break;
        default:
          OnControlChanged();
          break;
      }
    });
  }
  vkui::AddButton(d, IDC_RESET, QStringLiteral("Reset"), QRect(14, 100, 50, 14));
  vkui::AddButton(d, IDC_BUTTON2, QStringLiteral("Button2"), QRect(90, 100, 50, 14));
  // Must stay last, since it uses the lists and labels created above.
  OnInitDialog();
}

CDlgButtonColors::~CDlgButtonColors() = default;

void CDlgButtonColors::InitData(CSCCommonCfg*) {}

void CDlgButtonColors::OnInitDialog() {
  for (size_t i = 0; i < m_lists.size(); ++i) m_lists[i]->setCurrentIndex(m_listIndexes[i]);
  m_colors = kStartColors;
  for (int cls = 0; cls < kClassCount; ++cls) ShowPreview(cls);
}

QImage CDlgButtonColors::GetPreview(int cls) const {
  const QPixmap pixmap = m_previews[static_cast<size_t>(cls)]->pixmap();
  return pixmap.isNull() ? QImage() : pixmap.toImage();
}

QImage CDlgButtonColors::GenerateTextBitmap(int color, const QString& text) {
  TextBitmap renderer(this, kPreviewHeight, kPreviewWidth);
  // An index outside 0 to 7 is pulled to the nearest end, so 9 would paint Yellow instead of
  // reading past the table.
  const COLORREF background = kColors[static_cast<size_t>(std::clamp(color, 0, kColorCount - 1))];
  m_picture = renderer.CreateBitmap(text, QString::fromLatin1(kPreviewFace), 1, background, kPreviewFontHeight, true);
  return m_picture;
}

void CDlgButtonColors::ShowPreview(int cls) {
  const QImage picture = GenerateTextBitmap(m_colors[static_cast<size_t>(cls)],
                                            QString::fromLatin1(kClassTexts[static_cast<size_t>(cls)]));
  m_previews[static_cast<size_t>(cls)]->setPixmap(QPixmap::fromImage(picture));
}

// An empty selection gives index -1, which the clamp turns into 0.
void CDlgButtonColors::LoadIndexesFromLists() {
  for (size_t i = 0; i < m_lists.size(); ++i)
    m_listIndexes[i] = std::clamp(m_lists[i]->currentIndex(), 0, kColorCount - 1);
}

void CDlgButtonColors::OnClassChanged(int cls) {
  LoadIndexesFromLists();
  // Only the changed class takes its list position. The other classes keep their colours, which
  // may come from kStartColors or kResetColors and differ from what their lists show.
  m_colors[static_cast<size_t>(cls)] = m_listIndexes[static_cast<size_t>(cls)];
  ShowPreview(cls);
}

void CDlgButtonColors::OnBnClickedButtonReset() {
  m_colors = kResetColors;
  for (int cls = 0; cls < kClassCount; ++cls) ShowPreview(cls);
}

bool CDlgButtonColors::OnCommand(int id) {
  if (id == IDC_RESET) {
    OnBnClickedButtonReset();
    return true;
  }
  if (id == IDC_BUTTON2) return true;  // the template's spare button does nothing
  return CSCCfgDlg::OnCommand(id);
}

}  // namespace VkControl
