/*
 * Edits the tielines of a configuration one at a time through a working copy, m_Tieline, whose id
 * is 0 while the tieline is not stored yet. Selecting a row loads the copy and the fields; leaving
 * a field or the row compares the field with the copy and commits a difference. Each commit
 * changes the copy and hands it to SetTielineData, which stores the whole record, updates the list
 * and shows a refusal in the status line. Hooks run after the store: one for an added tieline, or
 * one for the changed field. InitData must supply the configuration first, as the handlers do
 * nothing without it.
 */
#include "corvane/editors/DlgTielineEditor.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <algorithm>
#include <functional>
#include <string>

#include "corvane/controls/RecordEditorFields.h"
#include "corvane/controls/TemplateControls.h"
#include "corvane/model/CfgFieldText.h"
#include "corvane/model/SCCommonCfg.h"
#include "vkdialog/DialogLayout.h"
#include "vkdialog/GridCtrl.h"
#include "vkdialog/ListCtrlEx.h"
#include "vkdialog/StatusDisplay.h"

namespace VkControl {

namespace {

constexpr COLORREF kTielineEditorRed = RGB(255, 0, 0);

// The model's refusal codes and what the status line says of them.
struct TielineRefusal {
  int code;
  const char* text;
};
// RefusalText searches this table by code. A code without a row here, such as -1, gets the text
// for missing data, so a new refusal code needs its own row to be told apart.
constexpr TielineRefusal kTielineRefusals[] = {
    {-2, "The Tieline ID is invalid, unable to add/update tieline."},
    {-3, "The Tieline Engineering Name is invalid, unable to add/update tieline."},
    {-4, "The Tieline Nick Name is invalid, unable to add/update tieline."},
    {-5, "The Tieline Name is invalid, unable to add/update tieline."},
    {-6, "The Tieline Output Level Name is invalid, unable to add/update tieline."},
    {-7,
     "The Tieline Output Number is unable to beyond the output range of the Output Level, unable to add/update "
     "tieline."},
    {-8,
     "The Tieline Output Number must be not already in use for the Output level from the Destination menu, "
     "unable to add/update tieline."},
    {-9, "The Tieline Input Level Name is invalid, unable to add/update tieline."},
    {-10,
     "The Tieline Input Number is unable to beyond the input range of the Input Level, unable to add/update "
     "tieline."},
    {-11,
     "The Tieline Input Number must be not already in use for the Input level from the Source menu, unable to "
     "add/update tieline."},
    {-12,
     "The Tieline Output Number must be not already in use for the Output level from the other Tieline items, "
     "unable to add/update tieline."},
    {-13,
     "The Tieline Input Number must be not already in use for the Input level from the other Tieline items, "
     "unable to add/update tieline."},
};
constexpr const char* kTielineMissing = "Required data missing, unable to add/update tieline.";

// Corvane's icon resources by id.
QIcon TielineIcon(int id) { return QIcon(QStringLiteral(":/corvane/icons/%1.png").arg(id)); }

}  // namespace

CDlgTielineEditor::CDlgTielineEditor(QWidget* parent) : CSCCfgDlg(IDD, parent) {
  // With a parent the page is a child widget inside it instead of a window of its own.
  if (parent) setWindowFlags(Qt::Widget);
  resize(MapDialogSize(QSize(389, 225)));
  CDialogEx& d = *this;
  vkui::AddGroup(d, -1, QStringLiteral("Tielines"), QRect(1, 0, 153, 176));
  m_lstTielines = new CListCtrlEx;
  PlaceTemplateList(d, *m_lstTielines, IDC_TIELINES, QRect(9, 15, 136, 131));
  vkui::AddButton(d, IDC_ADD, QStringLiteral("Add"), QRect(9, 154, 63, 15));
  vkui::AddButton(d, IDC_DELETE, QStringLiteral("Delete"), QRect(82, 154, 63, 15));
  vkui::AddGroup(d, -1, QStringLiteral("Information"), QRect(163, 1, 221, 176));
  vkui::AddLabel(d, 1093, QStringLiteral("Engineering Name  *"), QRect(170, 21, 69, 11), vkui::LabelAlign::Right);
  m_edEngName = vkui::AddEdit(d, IDC_ENG_NAME, QRect(244, 21, 120, 12));
  vkui::AddLabel(d, 1094, QStringLiteral("Nickname  *"), QRect(170, 41, 69, 11), vkui::LabelAlign::Right);
  m_edNickName = vkui::AddEdit(d, IDC_NICKNAME, QRect(244, 41, 120, 12));
  vkui::AddLabel(d, 1075, QStringLiteral("Name  *"), QRect(170, 61, 69, 11), vkui::LabelAlign::Right);
  m_edName = vkui::AddEdit(d, IDC_NAME, QRect(244, 61, 120, 12));
  vkui::AddLabel(d, 1079, QStringLiteral("Output Level Name  *"), QRect(188, 97, 72, 10), vkui::LabelAlign::Left);
  m_cbOutputLevel = TemplateDropList(d, IDC_OUTPUT_LEVEL, QRect(188, 111, 75, 52));
  vkui::AddLabel(d, 1085, QStringLiteral("Output Number  *"), QRect(290, 97, 65, 11), vkui::LabelAlign::Left);
  m_edOutputNumber = vkui::AddEdit(d, IDC_OUTPUT_NUMBER, QRect(290, 111, 65, 12));
  vkui::AddLabel(d, 1080, QStringLiteral("Input Level Name  *"), QRect(188, 135, 73, 9), vkui::LabelAlign::Left);
  m_cbInputLevel = TemplateDropList(d, IDC_INPUT_LEVEL, QRect(188, 149, 75, 52));
  vkui::AddLabel(d, 1082, QStringLiteral("Input Number  *"), QRect(290, 135, 65, 11), vkui::LabelAlign::Left);
  m_edInputNumber = vkui::AddEdit(d, IDC_INPUT_NUMBER, QRect(290, 149, 65, 12));
  m_pStatus = vkui::PlaceAt(d, new CStatusDisplay(this), IDC_STATUS, QRect(1, 187, 251, 26));
  m_pStatus->setText(QStringLiteral("Static"));
  m_pLegend = vkui::PlaceAt(d, new QLabel(this), IDC_LEGEND, QRect(328, 185, 21, 20));
  m_pLegend->setPixmap(TielineIcon(6).pixmap(16, 16));
  m_pLegend->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  vkui::AddLabel(d, 1307, QStringLiteral("=Invalid"), QRect(343, 185, 34, 8), vkui::LabelAlign::Right);
  vkui::AddLabel(d, 1305, QStringLiteral("*=Required"), QRect(272, 206, 105, 8), vkui::LabelAlign::Right);
  // Comes last because it sets up the list, the status line and the edits created above.
  OnInitDialog();
}

CDlgTielineEditor::~CDlgTielineEditor() = default;

void CDlgTielineEditor::OnInitDialog() {
  m_lstTielines->SetExtendedStyle(m_lstTielines->GetExtendedStyle() | vkui::LVS_EX_FULLROWSELECT);
  m_lstTielines->InsertColumn(0, QStringLiteral("Tieline Engineering Name"), vkui::LVCFMT_LEFT, 200);
  // The row icons are positions in this list, so its order must agree with kValidIcon and
  // kInvalidIcon. Icon 6, the second, is also the one the legend explains as invalid.
  m_lstTielines->SetSmallImageList({TielineIcon(5), TielineIcon(6)});
  m_pStatus->setText(QString());
  m_pStatus->SetBold(true, true);
  vkui::LimitText(m_edNickName, 8);
  vkui::LimitText(m_edName, 32);
  vkui::LimitText(m_edEngName, 8);
}

bool CDlgTielineEditor::IsOnlineUpdate() { return m_pConfig && m_pConfig->IsOnlineUpdating(); }

// --- filling ------------------------------------------------------------------------------

bool CDlgTielineEditor::FitsItsLevels(const p2_tieline_data& tieline) {
  p2_com_level_data input{}, output{};
  if (!m_pConfig->Config_Get_Level_ByID(tieline.srcLevel, &input)) return false;
  // Numbers count from 1, so 0 is no input. With 16 inputs on the level, 16 fits and 17 does not.
  // The source level bounds the input number and the destination level the output number.
  if (tieline.inputNumber == 0 || tieline.inputNumber > input.numInputs) return false;
  if (!m_pConfig->Config_Get_Level_ByID(tieline.destLevel, &output)) return false;
  return tieline.outputNumber != 0 && tieline.outputNumber <= output.numOutputs;
}

void CDlgTielineEditor::InitData(CSCCommonCfg* config) {
  m_pConfig = config;
  if (!m_pConfig) return;
  // The level boxes are filled before a row is selected, because showing a tieline looks its
  // levels up in them. Levels without a nickname are left out, as the boxes identify a level by
  // nickname alone. Nothing is cleared first, so the lists are expected to be empty here.
  p2_com_level_data level{};
  for (int ok = m_pConfig->Get_First_Level_Data(&level); ok; ok = m_pConfig->Get_Next_Level_Data(&level)) {
    if (corvane::cfgtext::Field(level.nickName).empty()) continue;
    m_cbOutputLevel->addItem(RecordFieldText(level.nickName));
    m_cbInputLevel->addItem(RecordFieldText(level.nickName));
  }
  for (const auto& tieline : m_pConfig->GetTielinesInfo()) {
    if (!tieline) continue;
    const int row = m_lstTielines->InsertItem(m_lstTielines->GetItemCount(), RecordFieldText(tieline->engName),
                                              FitsItsLevels(*tieline) ? kValidIcon : kInvalidIcon);
    // The item data carries the tieline's id. OnListNotify, FindRow and the deletion find the
    // record by it, not by row number or name.
    m_lstTielines->SetItemData(row, tieline->id);
  }
  // Selecting the first row makes OnListNotify load its tieline into the working copy and the
  // fields.
  if (m_lstTielines->GetItemCount() > 0) SelectAndFocusRow(*m_lstTielines, 0);
  // During an online update the tielines are not changed at all.
  EnableAllSubCtrls(IsCanUpdate(SCCFG_TIELINE | SCCFG_MODIFY));
}

// An unknown level id, or a nickname that the box does not list, leaves the box with no selection.
void CDlgTielineEditor::SelectLevel(QComboBox* box, uint16_t levelId) {
  std::string nick;
  box->setCurrentIndex(m_pConfig->Config_Get_LevelNickName_ByID(levelId, nick)
                           ? box->findText(QString::fromStdString(nick), Qt::MatchExactly)
                           : -1);
}

// Fills the fields from the working copy, replacing whatever was typed, and clears the status
// line. Pending edits must be committed before this runs.
void CDlgTielineEditor::UpdateValToCtrl() {
  if (!m_pConfig) return;
  m_edEngName->setText(RecordFieldText(m_Tieline.engName));
  m_edNickName->setText(RecordFieldText(m_Tieline.nickName));
  m_edName->setText(RecordFieldText(m_Tieline.name));
  SelectLevel(m_cbOutputLevel, m_Tieline.destLevel);
  SelectLevel(m_cbInputLevel, m_Tieline.srcLevel);
  m_edOutputNumber->setText(QString::number(m_Tieline.outputNumber));
  m_edInputNumber->setText(QString::number(m_Tieline.inputNumber));
  ClearStatus();
}

int CDlgTielineEditor::FindRow(uint16_t id) const {
  for (int row = 0; row < m_lstTielines->GetItemCount(); ++row)
    if (m_lstTielines->GetItemData(row) == id) return row;
  return -1;
}

void CDlgTielineEditor::ShowError(const QString& text) {
  m_pStatus->SetTextColor(kTielineEditorRed, true);
  m_pStatus->setText(text);
}

void CDlgTielineEditor::ClearStatus() { ShowError(QString()); }

QString CDlgTielineEditor::RefusalText(int code) {
  for (const TielineRefusal& r : kTielineRefusals)
    if (r.code == code) return QString::fromLatin1(r.text);
  return QString::fromLatin1(kTielineMissing);
}

// Stores the working copy as a whole, adding it when its id is 0 and updating it otherwise.
// Callers change the copy first and call this afterwards; true means that the configuration holds
// the record. For a new tieline it also reports the addition, so callers must not report a field
// change as well.
bool CDlgTielineEditor::SetTielineData() {
  if (!m_pConfig) {
    ShowError(QString::fromLatin1(kTielineMissing));
    return false;
  }
  const bool isNew = m_Tieline.id == 0;
  if (isNew) {
    uint16_t id = 0;
    if (!m_pConfig->Config_Get_NewTielineID(id)) {
      ShowError(QStringLiteral("Failed get new Tieline ID (Maybe you have added %1 Tieline items), unable to "
                               "add/update tieline.")
                    .arg(m_pConfig->GetMaxTielineCount()));
      return false;
    }
    m_Tieline.id = id;
  }
  // Here 0 is success and any other value a refusal code, unlike the id call above, where 0 is the
  // failure.
  const int code = m_pConfig->Config_Set_TielineData(&m_Tieline);
  if (code != 0) {
    // Taking the id back keeps the tieline new, so the next commit from any field tries again to
    // add it. That is how a new tieline can be completed field by field until the configuration
    // accepts it.
    if (isNew) m_Tieline.id = 0;
    ShowError(RefusalText(code));
    return false;
  }
  const QString engName = RecordFieldText(m_Tieline.engName);
  if (!isNew) {
    const int row = FindRow(m_Tieline.id);
    if (row >= 0) m_lstTielines->SetItemText(row, 0, engName);
    return true;
  }
  const int row = m_lstTielines->InsertItem(m_lstTielines->GetItemCount(), engName, kValidIcon);
  // The id has to be on the row before the row is selected, since the selection handler loads the
  // tieline by that id.
  m_lstTielines->SetItemData(row, m_Tieline.id);
  SelectAndFocusRow(*m_lstTielines, row);
  DoAddTieline();
  return true;
}

// --- committing fields --------------------------------------------------------------------

void CDlgTielineEditor::CommitText(Text which) {
  if (!m_pConfig) return;
  struct Field {
    char* bytes;
    size_t width;
    QLineEdit* edit;
  };
  // The three names differ only in buffer, width and edit, so one path serves them all. The
  // pointers lead into the working copy, and writing through them changes it directly.
  const Field field = which == Text::EngName    ? Field{m_Tieline.engName, sizeof m_Tieline.engName, m_edEngName}
                      : which == Text::NickName ? Field{m_Tieline.nickName, sizeof m_Tieline.nickName, m_edNickName}
                                                : Field{m_Tieline.name, sizeof m_Tieline.name, m_edName};
  const QString text = field.edit->text();
  const QString stored = RecordFieldText(field.bytes, field.width);
  // Noted before the store, because SetTielineData gives a new tieline its id and the question
  // could not be answered afterwards.
  const bool isNew = m_Tieline.id == 0;
  // A stored tieline cannot lose its engineering name; clearing the field brings the stored name
  // back.
  if (which == Text::EngName && text.isEmpty() && !isNew) {
    field.edit->setText(stored);
    return;
  }
  if (text == stored) return;
  if (!EditCharactersHeld(field.edit, stored)) return;
  const std::string utf8 = text.toStdString();
  const int valid = which == Text::EngName    ? m_pConfig->Config_IsValidTielineEngName(utf8, m_Tieline.id)
                    : which == Text::NickName ? m_pConfig->Config_IsValidTielineNickName(utf8, m_Tieline.id)
                                              : m_pConfig->Config_IsValidTielineName(utf8, m_Tieline.id);
  if (!valid) {
    // A stored tieline shows its name again; a new one keeps what was typed.
    if (!isNew) field.edit->setText(stored);
    return;
  }
  const QString now = PutRecordText(field.bytes, field.width, text);
  // A new engineering name also fills a nickname or name that is still empty, while one that is
  // already set is kept. With "TIE7" typed and only the name set, the nickname becomes "TIE7" as
  // well.
  if (which == Text::EngName) {
    if (corvane::cfgtext::Field(m_Tieline.nickName).empty())
      PutRecordText(m_Tieline.nickName, sizeof m_Tieline.nickName, text);
    if (corvane::cfgtext::Field(m_Tieline.name).empty()) PutRecordText(m_Tieline.name, sizeof m_Tieline.name, text);
  }
  if (!SetTielineData()) return;
  ClearStatus();
  // The addition was already reported by SetTielineData, so no field hook follows for a new
  // tieline.
  if (isNew) return;
  if (which == Text::EngName) DoUpdateEngName(stored, now);
  if (which == Text::NickName) DoUpdateNickName(stored, now);
  if (which == Text::Name) DoUpdateName(stored, now);
}

void CDlgTielineEditor::OnKillfocusTieEngName() { CommitText(Text::EngName); }
void CDlgTielineEditor::OnKillfocusTieNickname() { CommitText(Text::NickName); }
void CDlgTielineEditor::OnKillfocusTielineName() { CommitText(Text::Name); }

// Commits the output or the input level, chosen by nickname in its box. A nickname that the
// configuration does not know, or the level already set, changes nothing.
void CDlgTielineEditor::CommitLevel(bool output) {
  if (!m_pConfig) return;
  QComboBox* box = output ? m_cbOutputLevel : m_cbInputLevel;
  const QString nick = box->currentIndex() >= 0 ? box->currentText() : QString();
  p2_com_level_data level{};
  const std::string ansi = corvane::cfgtext::ToAnsi(nick.toStdString());
  uint16_t& field = output ? m_Tieline.destLevel : m_Tieline.srcLevel;
  if (!m_pConfig->Config_Get_Level_ByNickName(ansi.c_str(), &level) || level.id == field) return;
  // The old id and level are read before the field is overwritten, since the hook reports old and
  // new together.
  const int oldId = field;
  p2_com_level_data oldLevel{};
  m_pConfig->Config_Get_Level_ByID(field, &oldLevel);
  const bool isNew = m_Tieline.id == 0;
  field = level.id;
  if (!SetTielineData()) return;
  ClearStatus();
  if (isNew) return;
  const QString oldNick = RecordFieldText(oldLevel.nickName), newNick = RecordFieldText(level.nickName);
  if (output) {
    DoUpdateOutputLev(oldId, level.id, oldNick, newNick);
  } else {
    DoUpdateInputLev(oldId, level.id, oldNick, newNick);
  }
}

void CDlgTielineEditor::OnKillfocusOutputLevelname() { CommitLevel(true); }
void CDlgTielineEditor::OnKillfocusInputLevelname() { CommitLevel(false); }

void CDlgTielineEditor::CommitNumber(bool output) {
  if (!m_pConfig) return;
  QLineEdit* edit = output ? m_edOutputNumber : m_edInputNumber;
  uint16_t& field = output ? m_Tieline.outputNumber : m_Tieline.inputNumber;
  // Above the 16 bits the value would wrap into a number the model may take.
  const auto now = static_cast<uint16_t>(std::min<uint64_t>(EditNumber(edit->text()), 65535));
  if (static_cast<int16_t>(now) == static_cast<int16_t>(field)) return;
  const int old = field;
  const bool isNew = m_Tieline.id == 0;
  // The field is a reference into the working copy, so the old value had to be saved above. If the
  // store is refused, the new number stays in the copy and goes along with the next commit, for
  // instance that of a matching level.
  field = now;
  if (!SetTielineData()) return;
  ClearStatus();
  if (isNew) return;
  if (output) {
    DoUpdateOutputNum(old, now);
  } else {
    DoUpdateInputNum(old, now);
  }
}

void CDlgTielineEditor::OnKillfocusOutputNumber() { CommitNumber(true); }
void CDlgTielineEditor::OnKillfocusInputNumber() { CommitNumber(false); }

// Commits every field in turn; unchanged ones return early, so calling this often is cheap. Each
// level goes before its number, so that the number is stored together with the level chosen for
// it.
void CDlgTielineEditor::CheckForChangedData() {
  if (!m_pConfig) return;
  OnKillfocusInputLevelname();
  OnKillfocusInputNumber();
  OnKillfocusOutputLevelname();
  OnKillfocusOutputNumber();
  OnKillfocusTieEngName();
  OnKillfocusTielineName();
  OnKillfocusTieNickname();
}

// --- adding and deleting ------------------------------------------------------------------

void CDlgTielineEditor::OnBnClickedButtonAddTieline() {
  if (!m_pConfig) return;
  // Leaving the selected tieline commits its pending edits.
  const int selected = FirstSelectedRow(*m_lstTielines);
  // This has to come before the working copy is replaced below, as the pending edits are written
  // into that copy.
  if (selected >= 0) m_lstTielines->SetItemState(selected, 0, vkui::LVIS_SELECTED);
  QString name;
  // Takes the first free name: with TIE1 and TIE2 in use it is TIE3. The maximum tieline count
  // bounds the search, so the loop ends even when all the names tried are taken.
  for (int n = 1;; ++n) {
    name = QStringLiteral("TIE%1").arg(n);
    p2_tieline_data taken{};
    if (!m_pConfig->Config_GetTielineData_ByEngName(name.toStdString(), &taken) || n >= m_pConfig->GetMaxTielineCount())
      break;
  }
  m_Tieline = p2_tieline_data{};
  PutRecordText(m_Tieline.engName, sizeof m_Tieline.engName, name);
  PutRecordText(m_Tieline.nickName, sizeof m_Tieline.nickName, name);
  PutRecordText(m_Tieline.name, sizeof m_Tieline.name, name);
  if (SetTielineData()) {
    ClearStatus();
  } else {
    // A refused tieline stays in the working copy with id 0 and is shown in the fields, ready to
    // be completed. An accepted one needs no such call, because selecting its new row has filled
    // them.
    UpdateValToCtrl();
  }
  m_edEngName->setFocus();
  m_edEngName->selectAll();
}

void CDlgTielineEditor::OnBnClickedButtonDelTieline() {
  if (!m_pConfig) return;
  if (m_pConfig->IsOnlineUpdating()) {
    MessageBox(QStringLiteral("Cannot delete tieline data in online mode."));
    return;
  }
  int row = FirstSelectedRow(*m_lstTielines);
  if (row < 0) return;
  // The configuration deletes first, so that a failure leaves the row in place and the list in
  // step with the model.
  if (!m_pConfig->Config_Delete_Tieline(static_cast<uint16_t>(m_lstTielines->GetItemData(row)))) {
    MessageBox(QStringLiteral("Failed to delete this tieline data from configuration."), QStringLiteral("Warning"),
               MB_OK | MB_ICONWARNING);
    return;
  }
  // The row that moves up into the gap is selected next. If the last row went, the one before it
  // is taken: deleting row 2 of three leaves two rows and selects row 1. Deleting the only row
  // ends at -1, which empties the working copy and the fields.
  m_lstTielines->DeleteItem(row);
  while (row >= m_lstTielines->GetItemCount() && row >= 0) --row;
  if (row >= 0) {
    SelectAndFocusRow(*m_lstTielines, row);
  } else {
    m_Tieline = p2_tieline_data{};
    UpdateValToCtrl();
    ClearStatus();
  }
}

// --- notifications ------------------------------------------------------------------------

bool CDlgTielineEditor::OnCommand(int id) {
  if (id == IDC_ADD) {
    OnBnClickedButtonAddTieline();
    return true;
  }
  if (id == IDC_DELETE) {
    OnBnClickedButtonDelTieline();
    return true;
  }
  return CSCCfgDlg::OnCommand(id);
}

platform::LRESULT CDlgTielineEditor::OnListNotify(vkui::NMLISTVIEW& n) {
  if (n.idFrom != IDC_TIELINES) return 0;
  // The changing notice comes while the working copy still belongs to the row being left, so its
  // edits go to the right tieline. The changed notice then loads the new row; committing there
  // would be too late.
  if (n.code == vkui::LVN_ITEMCHANGING && n.Loses(vkui::LVIS_SELECTED)) {
    CheckForChangedData();
  } else if (n.code == vkui::LVN_ITEMCHANGED && n.Gains(vkui::LVIS_SELECTED) && m_pConfig) {
    if (const p2_tieline_data* stored = m_pConfig->Config_Get_Tieline(static_cast<uint16_t>(n.lParam))) {
      // A copy is taken, so edits do not reach the stored record until SetTielineData hands them
      // over.
      m_Tieline = *stored;
      UpdateValToCtrl();
    }
  } else if (n.code == vkui::LVN_KEYDOWN && n.wVKey == vkgrid::VK_DELETE) {
    OnBnClickedButtonDelTieline();
  }
  return 0;
}

void CDlgTielineEditor::OnCtrlNotify(int id, int code) {
  // Fields may still lose focus while the page goes away; after OnDestroy such notices must not
  // commit again.
  if (m_bDestroyed) return;
  if (code == vkui::CBN_KILLFOCUS) {
    if (id == IDC_OUTPUT_LEVEL) OnKillfocusOutputLevelname();
    if (id == IDC_INPUT_LEVEL) OnKillfocusInputLevelname();
    return;
  }
  if (code != vkui::EN_KILLFOCUS) return;
  switch (id) {
    case IDC_ENG_NAME:
      OnKillfocusTieEngName();
      break;
    case IDC_NICKNAME:
      OnKillfocusTieNickname();
      break;
    case IDC_NAME:
      OnKillfocusTielineName();
      break;
    case IDC_OUTPUT_NUMBER:
      OnKillfocusOutputNumber();
      break;
    case IDC_INPUT_NUMBER:
      OnKillfocusInputNumber();
      break;
    default:
      break;
  }
}

void CDlgTielineEditor::OnDestroy() {
  if (m_bDestroyed) return;
  // The last pending edits are stored before the flag is set. The flag also makes a repeated call
  // harmless, so the final commit happens once.
  CheckForChangedData();
  m_bDestroyed = true;
}

void CDlgTielineEditor::closeEvent(QCloseEvent* e) {
  // The commit runs before the base class handles the closing, while the fields can still be read.
  OnDestroy();
  CSCCfgDlg::closeEvent(e);
}

// --- hooks --------------------------------------------------------------------------------

void CDlgTielineEditor::DoUpdateEngName(const QString&, const QString&) {}
// The hooks do nothing here, so the page works without a host that overrides them. They run after
// the store and cannot refuse a change.
void CDlgTielineEditor::DoUpdateNickName(const QString&, const QString&) {}
void CDlgTielineEditor::DoUpdateName(const QString&, const QString&) {}
void CDlgTielineEditor::DoUpdateOutputLev(int, int, const QString&, const QString&) {}
void CDlgTielineEditor::DoUpdateOutputNum(int, int) {}
void CDlgTielineEditor::DoUpdateInputLev(int, int, const QString&, const QString&) {}
void CDlgTielineEditor::DoUpdateInputNum(int, int) {}
void CDlgTielineEditor::DoAddTieline() {}

}  // namespace VkControl
