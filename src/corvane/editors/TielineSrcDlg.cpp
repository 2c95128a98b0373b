/*
 * Collects the level and input that feed a source over a tieline. The caller sets the
 * configuration, the source's name and level and the earlier choice, then calls DoModal; set-up
 * lists the levels, restores the choice and fills the inputs of that level. A change of level by
 * the user refills the inputs through FillInputs, while m_bFilling keeps changes made by the code
 * from doing the same. OK leaves the choice in the public members.
 */
#include "corvane/editors/TielineSrcDlg.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>

#include "corvane/controls/NameHelpers.h"
#include "corvane/model/CfgFieldText.h"
#include "corvane/model/SCCommonCfg.h"
#include "vkdialog/DialogLayout.h"

namespace {

// Corvane's pictures join the search path of the bitmap dialogs.
void AddCorvanePictures() {
  // A local static is initialised once per process, so opening the dialog again does not add the
  // same search path twice.
  static const bool added = [] {
    QDir::addSearchPath(QString::fromLatin1(kBitmapSearchPrefix), QStringLiteral(":/corvane/bitmaps"));
    return true;
  }();
  (void)added;
}

}  // namespace

CTielineSrcDlg::CTielineSrcDlg(QWidget* parent) : CBDialog(IDD, parent) {
  AddCorvanePictures();
  setWindowTitle(QStringLiteral("Tieline Source Definition"));
  setFixedSize(MapDialogSize(QSize(457, 268)));

  m_btnOK = vkui::PlaceAt(*this, new QPushButton(QStringLiteral("OK"), this), IDOK, QRect(338, 244, 50, 14));
  m_btnOK->setDefault(true);
  m_btnCancel =
      vkui::PlaceAt(*this, new QPushButton(QStringLiteral("Cancel"), this), IDCANCEL, QRect(396, 244, 50, 14));

  m_stSourceLevel = vkui::AddLabel(*this, IDC_SOURCE_LEVEL, QStringLiteral("Level:"), QRect(30, 60, 120, 10));

  vkui::AddLabel(*this, IDC_LEVEL_LABEL, QStringLiteral("Level:"), QRect(250, 42, 60, 10));
  m_cbLevel = vkui::PlaceAt(*this, new QComboBox(this), IDC_LEVEL_LIST, QRect(250, 54, 80, 14));

  vkui::AddLabel(*this, IDC_INPUT_LABEL, QStringLiteral("Input #:"), QRect(350, 42, 60, 10));
  m_cbInput = vkui::PlaceAt(*this, new QComboBox(this), IDC_INPUT_LIST, QRect(350, 54, 80, 14));

  connect(m_cbLevel, &QComboBox::currentIndexChanged, this, [this] {
    if (!m_bFilling) OnSelchangeLevel();
  });
}

CTielineSrcDlg::~CTielineSrcDlg() = default;

int CTielineSrcDlg::DoModal() {
  OnInitDialog();
  return CBDialog::DoModal();
}

// Leaves the input list as it was when it returns false, so a caller that wants an empty list then
// must clear it first. The selection is also left to the caller.
bool CTielineSrcDlg::FillInputs(const QString& levelNickName) {
  if (!m_pConfig) return false;
  p2_com_level_data level{};
  const std::string ansi = corvane::cfgtext::ToAnsi(levelNickName.toStdString());
  if (!m_pConfig->Config_Get_Level_ByNickName(ansi.c_str(), &level)) return false;
  m_bFilling = true;
  m_cbInput->clear();
  QStringList inputs;
  inputs.reserve(level.numInputs);
  for (int i = 1; i <= level.numInputs; ++i) inputs << QString::number(i);
  m_cbInput->addItems(inputs);
  m_bFilling = false;
  return true;
}

void CTielineSrcDlg::OnInitDialog() {
  SetDrawMode(kStretch);
  SetBitmap(IDB_BACKGROUND, IDB_BACKGROUND_MASK);
  if (!m_strSourceName.isEmpty())
    setWindowTitle(QStringLiteral("Tieline Source Definition For Source Group: ") + m_strSourceName);

  m_bFilling = true;
  m_cbLevel->clear();
  if (m_pConfig) {
    // Every level but the source's own, in ascending id.
    p2_com_level_data level{};
    for (int ok = m_pConfig->Get_First_Level_Data(&level); ok; ok = m_pConfig->Get_Next_Level_Data(&level)) {
      const QString nickName = QString::fromStdString(VkControl::CStringFromCharBuf(level.nickName, 8));
      // Leaving out the source's own level means that a position in this list is not a level id;
      // m_nLevelIndex is such a position.
      if (nickName != m_strSourceLevel) m_cbLevel->addItem(nickName);
    }
  }
  if (m_strTielineLevel.isEmpty()) {
    m_cbLevel->setCurrentIndex(m_nLevelIndex >= 0 && m_nLevelIndex < m_cbLevel->count() ? m_nLevelIndex : -1);
  } else {
    // The first item from the second on (wrapping) that begins with the text.
    const int n = m_cbLevel->count();
    m_nLevelIndex = -1;
    for (int k = 1; k <= n; ++k) {
      // With three items k = 1, 2, 3 visits 1, 2, 0, so the first item is tried last. An empty
      // list skips the loop and leaves -1.
      const int i = k % n;
      if (m_cbLevel->itemText(i).startsWith(m_strTielineLevel, Qt::CaseInsensitive)) {
        m_nLevelIndex = i;
        break;
      }
    }
    m_cbLevel->setCurrentIndex(m_nLevelIndex);
  }
  m_bFilling = false;

  // Cleared here because FillInputs does not touch the list when no level is selected or the name
  // is unknown.
  m_cbInput->clear();
  if (FillInputs(m_cbLevel->currentText()))
    m_cbInput->setCurrentIndex(m_nInputIndex >= 0 && m_nInputIndex < m_cbInput->count() ? m_nInputIndex : -1);
  m_stSourceLevel->setText(QStringLiteral("Level: ") + m_strSourceLevel);
}

void CTielineSrcDlg::OnSelchangeLevel() {
  if (!m_pConfig || !FillInputs(m_cbLevel->currentText())) return;
  // The old input number belongs to another level, so the choice restarts at the first input.
  m_nInputIndex = 0;
  m_cbInput->setCurrentIndex(m_cbInput->count() > 0 ? 0 : -1);
}

void CTielineSrcDlg::OnOK() {
  m_strTielineLevel = m_cbLevel->currentText();
  // These are list positions: index 0 is input 1, and -1 means that nothing was selected.
  m_nInputIndex = m_cbInput->currentIndex();
  m_nLevelIndex = m_cbLevel->currentIndex();
  EndDialog(IDOK);
}
