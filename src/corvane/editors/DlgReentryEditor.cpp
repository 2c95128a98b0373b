/*
 * Edits the reentries of a configuration on one page, with the list on the left and the selected
 * reentry's names and numbers on the right. Selecting a row copies the stored record into
 * m_Reentry and the fields. A field that loses the focus is checked, written into m_Reentry and
 * stored through SetReentryData, which also keeps the list in step. A successful store is followed
 * by a hook, empty here: the one for the edited field, or DoAddReentry alone for a new record. An
 * id of 0 in m_Reentry marks a record not yet stored. InitData has to bind a configuration first,
 * as the edits and buttons do nothing without one.
 */
#include "corvane/editors/DlgReentryEditor.h"

#include <QCloseEvent>
#include <QLineEdit>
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

namespace VkControl {

CDlgReentryEditor::CDlgReentryEditor(QWidget* parent) : CSCCfgDlg(IDD, parent) {
  // With a parent the page is embedded as a plain child widget and must not become a window of its
  // own.
  if (parent) setWindowFlags(Qt::Widget);
  resize(MapDialogSize(QSize(411, 183)));
  CDialogEx& d = *this;
  vkui::AddGroup(d, -1, QStringLiteral("Reentries"), QRect(1, 0, 153, 158));
  vkui::AddGroup(d, -1, QStringLiteral("Information"), QRect(160, 0, 241, 158));
  m_edEngName = vkui::AddEdit(d, IDC_ENG_NAME, QRect(245, 22, 147, 12));
  m_edNickName = vkui::AddEdit(d, IDC_NICKNAME, QRect(245, 45, 147, 12));
  m_edName = vkui::AddEdit(d, IDC_NAME, QRect(245, 66, 147, 12));
  m_edSrcNumber = vkui::AddDigitsEdit(d, IDC_SRC_NUMBER, QRect(245, 91, 42, 12));
  m_edSrcNumber->setReadOnly(true);
  m_edDestNumber = vkui::AddDigitsEdit(d, IDC_DEST_NUMBER, QRect(245, 112, 42, 12));
  m_edDestNumber->setReadOnly(true);
  vkui::AddLabel(d, 1087, QStringLiteral("Engineering Name  *"), QRect(163, 22, 78, 11), vkui::LabelAlign::Right);
  vkui::AddLabel(d, 1088, QStringLiteral("Nickname  *"), QRect(163, 45, 78, 11), vkui::LabelAlign::Right);
  vkui::AddLabel(d, 1070, QStringLiteral("Name  *"), QRect(163, 66, 78, 11), vkui::LabelAlign::Right);
  vkui::AddLabel(d, 1060, QStringLiteral("Source Number"), QRect(163, 91, 78, 11), vkui::LabelAlign::Right);
  vkui::AddLabel(d, 1066, QStringLiteral("Destination Number"), QRect(163, 112, 78, 11), vkui::LabelAlign::Right);
  m_lstReentries = new CListCtrlEx;
  PlaceTemplateList(d, *m_lstReentries, IDC_REENTRIES, QRect(9, 14, 136, 115));
  vkui::AddButton(d, IDC_ADD, QStringLiteral("Add"), QRect(9, 137, 63, 15));
  vkui::AddButton(d, IDC_DELETE, QStringLiteral("Delete"), QRect(82, 137, 63, 15));
  vkui::AddLabel(d, 1305, QStringLiteral("*=Required"), QRect(292, 165, 105, 8), vkui::LabelAlign::Right);
  // Has to come last, since it uses the list and the edits created above.
  OnInitDialog();
}

CDlgReentryEditor::~CDlgReentryEditor() = default;

void CDlgReentryEditor::OnInitDialog() {
  m_lstReentries->SetExtendedStyle(m_lstReentries->GetExtendedStyle() | vkui::LVS_EX_FULLROWSELECT);
  m_lstReentries->InsertColumn(0, QStringLiteral("Reentry Engineering Name"), vkui::LVCFMT_LEFT, 200);
  vkui::LimitText(m_edNickName, 8);
  vkui::LimitText(m_edName, 32);
  vkui::LimitText(m_edEngName, 8);
}

bool CDlgReentryEditor::IsOnlineUpdate() { return m_pConfig && m_pConfig->IsOnlineUpdating(); }

// Decides whether the two number fields stand for ids or for editable numbers. Without a
// configuration the answer is false.
bool CDlgReentryEditor::IsV1() const { return m_pConfig && m_pConfig->GetConfigureVersion() == SC_CONFIGURE_V1; }

// --- filling ------------------------------------------------------------------------------

void CDlgReentryEditor::InitData(CSCCommonCfg* config) {
  m_pConfig = config;
  if (!m_pConfig) return;
  for (const auto& reentry : m_pConfig->GetReentriesInfo()) {
    if (!reentry) continue;
    const int row = m_lstReentries->InsertItem(m_lstReentries->GetItemCount(), RecordFieldText(reentry->engName));
    // The row carries the reentry's id, not its position. FindRow, the delete handler and the
    // selection handler all identify a reentry by it, so rows may shift when one is deleted.
    m_lstReentries->SetItemData(row, reentry->id);
  }
  // Selecting the first row is what fills the fields, by way of OnListNotify, so UpdateValToCtrl
  // is not called here.
  if (m_lstReentries->GetItemCount() > 0) SelectAndFocusRow(*m_lstReentries, 0);
  // The first variant shows the ids there, which are not edited.
  if (IsV1()) {
    KeepReadOnly(m_edSrcNumber);
    KeepReadOnly(m_edDestNumber);
  }
  EnableAllSubCtrls(IsCanUpdate(SCCFG_REENTRY | SCCFG_MODIFY));
}

// Shows m_Reentry in the fields. For V1 the number fields get srcId and destId instead of
// srcNumber and destNumber, which is why CommitNumber must not read them back in that variant.
void CDlgReentryEditor::UpdateValToCtrl() {
  m_edEngName->setText(RecordFieldText(m_Reentry.engName));
  m_edNickName->setText(RecordFieldText(m_Reentry.nickName));
  m_edName->setText(RecordFieldText(m_Reentry.name));
  const bool v1 = IsV1();
  m_edSrcNumber->setText(QString::number(v1 ? m_Reentry.srcId : m_Reentry.srcNumber));
  m_edDestNumber->setText(QString::number(v1 ? m_Reentry.destId : m_Reentry.destNumber));
}

// Searches the rows by the id kept as item data and gives -1 when no row has it.
int CDlgReentryEditor::FindRow(uint16_t id) const {
  for (int row = 0; row < m_lstReentries->GetItemCount(); ++row)
    if (m_lstReentries->GetItemData(row) == id) return row;
  return -1;
}

// Stores m_Reentry and brings the list in line with it. A record with id 0 first gets an id from
// the configuration, then a row, the selection and the DoAddReentry call; a known one only has its
// row text renewed. On false the list is unchanged.
bool CDlgReentryEditor::SetReentryData() {
  if (!m_pConfig) return false;
  const bool isNew = m_Reentry.id == 0;
  if (isNew) {
    uint16_t id = 0;
    if (!m_pConfig->Config_Get_NewReentryID(id)) return false;
    m_Reentry.id = id;
  }
  if (!m_pConfig->Config_Set_ReentryData(&m_Reentry)) {
    // Back to 0, so that the record still counts as new and the next commit asks for an id again.
    if (isNew) m_Reentry.id = 0;
    return false;
  }
  const QString engName = RecordFieldText(m_Reentry.engName);
  if (!isNew) {
    const int row = FindRow(m_Reentry.id);
    if (row >= 0) m_lstReentries->SetItemText(row, 0, engName);
    return true;
  }
  const int row = m_lstReentries->InsertItem(m_lstReentries->GetItemCount(), engName);
  // The id must be on the row before the row is selected, because OnListNotify uses it to look up
  // the record it loads into m_Reentry.
  m_lstReentries->SetItemData(row, m_Reentry.id);
  SelectAndFocusRow(*m_lstReentries, row);
  DoAddReentry(&m_Reentry);
  return true;
}

// --- committing fields --------------------------------------------------------------------

void CDlgReentryEditor::CommitText(Text which) {
  if (!m_pConfig) return;
  struct Field {
    char* bytes;
    size_t width;
    QLineEdit* edit;
  };
  // Picks the bytes, width and edit of one name, so that the three names share the steps below;
  // anything but Name and NickName means the engineering name.
  const Field field = which == Text::Name       ? Field{m_Reentry.name, sizeof m_Reentry.name, m_edName}
                      : which == Text::NickName ? Field{m_Reentry.nickName, sizeof m_Reentry.nickName, m_edNickName}
                                                : Field{m_Reentry.engName, sizeof m_Reentry.engName, m_edEngName};
  // A name must be free among the sources, the destinations and the other reentries.
  const uint16_t id = m_Reentry.id;
  CSCCommonCfg& cfg = *m_pConfig;
  const std::function<bool(const std::string&)> valid = [&cfg, which, id](const std::string& t) {
    switch (which) {
      case Text::Name:
        return cfg.Config_IsValidReentryName(t, id) != 0;
      case Text::NickName:
        return cfg.Config_IsValidReentryNickName(t, id) != 0;
      default:
        return cfg.Config_IsValidReentryEngName(t, id) != 0;
    }
  };
  QString stored, text;
  if (!TakeEditText(field.edit, field.bytes, field.width, valid, stored, text)) return;
  // Read before SetReentryData, which gives a new record its id and so removes the mark.
  const bool wasNew = m_Reentry.id == 0;
  const QString now = PutRecordText(field.bytes, field.width, text);
  // A new engineering name also goes into the nickname and the name where these are still empty in
  // the record; one already filled is kept.
  if (which == Text::EngName) {
    if (corvane::cfgtext::Field(m_Reentry.nickName).empty())
      PutRecordText(m_Reentry.nickName, sizeof m_Reentry.nickName, text);
    if (corvane::cfgtext::Field(m_Reentry.name).empty()) PutRecordText(m_Reentry.name, sizeof m_Reentry.name, text);
  }
  // A record that was new has already been reported by DoAddReentry, so no field hook follows for
  // it.
  if (!SetReentryData() || wasNew) return;
  if (which == Text::Name) DoUpdateName(&m_Reentry, stored, now);
  if (which == Text::NickName) DoUpdateNickName(&m_Reentry, stored, now);
  if (which == Text::EngName) DoUpdateEngName(&m_Reentry, stored, now);
}

void CDlgReentryEditor::OnKillfocusReentryName() { CommitText(Text::Name); }
void CDlgReentryEditor::OnKillfocusRtyNickname() { CommitText(Text::NickName); }
void CDlgReentryEditor::OnKillfocusRtyEngName() { CommitText(Text::EngName); }

// Commits the source or destination number. V1 returns at once, since its fields show ids and
// would otherwise be stored as numbers. Larger entries are held at the top of the range: 70000
// becomes 65535, where a plain cast would give 4464.
void CDlgReentryEditor::CommitNumber(bool source) {
  if (!m_pConfig || IsV1()) return;
  QLineEdit* edit = source ? m_edSrcNumber : m_edDestNumber;
  uint16_t& field = source ? m_Reentry.srcNumber : m_Reentry.destNumber;
  // Above the 16 bits the value would wrap into a number the model may take.
  const auto now = static_cast<uint16_t>(std::min<uint64_t>(EditNumber(edit->text()), 65535));
  // Copied now because field refers into m_Reentry and is overwritten below, while the hook still
  // needs the earlier value.
  const int old = field;
  if (now == old) return;
  std::string why;
  const int valid = source ? m_pConfig->Config_IsValidRentrySourceNumber(now, m_Reentry.id, why)
                           : m_pConfig->Config_IsValidRentryDestNumber(now, m_Reentry.id, why);
  // A refused number has not reached m_Reentry yet, so putting the old text back is enough. The
  // message is the reason given by the check.
  if (!valid) {
    MessageBox(QString::fromStdString(why));
    edit->setText(QString::number(old));
    edit->setFocus();
    return;
  }
  field = now;
  if (!SetReentryData()) {
    edit->setText(QString::number(old));
    edit->setFocus();
    return;
  }
  if (source) {
    DoUpdateSrcNumber(&m_Reentry, old, now);
  } else {
    DoUpdateDesNumber(&m_Reentry, old, now);
  }
}

void CDlgReentryEditor::OnKillfocusSrcId() { CommitNumber(true); }
void CDlgReentryEditor::OnKillfocusDstId() { CommitNumber(false); }

// Runs the same commits as the loss of focus, for edits whose field still has it. They write into
// m_Reentry, so this must run while m_Reentry is still the record the fields show.
void CDlgReentryEditor::CheckForChangedData() {
  if (!m_pConfig) return;
  OnKillfocusRtyNickname();
  OnKillfocusReentryName();
  OnKillfocusRtyEngName();
  OnKillfocusSrcId();
  OnKillfocusDstId();
}

// --- adding and deleting ------------------------------------------------------------------

void CDlgReentryEditor::OnBnClickedButtonAddReentry() {
  if (!m_pConfig) return;
  // Leaving the selected reentry commits its pending edits.
  const int selected = FirstSelectedRow(*m_lstReentries);
  // This has to happen before m_Reentry is replaced below. Otherwise the old row would lose its
  // selection only when the new one is selected, and the old field texts would be committed into
  // the new record.
  if (selected >= 0) m_lstReentries->SetItemState(selected, 0, vkui::LVIS_SELECTED);
  QString name;
  // The new reentry takes the text as all three names: it must be free as each.
  for (int n = 1;; ++n) {
    // Tries RENT1, RENT2 and so on. Up to RENT9999 the text fits the 8 characters allowed for the
    // nickname and the engineering name.
    name = QStringLiteral("RENT%1").arg(n);
    const std::string text = name.toStdString();
    const bool free = m_pConfig->Config_IsValidReentryEngName(text, 0) &&
                      m_pConfig->Config_IsValidReentryNickName(text, 0) &&
                      m_pConfig->Config_IsValidReentryName(text, 0);
    // The count limit ends the search even if no name is free.
    if (free || n > m_pConfig->GetMaxReentryCount()) break;
  }
  // Built apart from m_Reentry, so that a return below, when an id or number cannot be had, leaves
  // the current record alone. Its id stays 0, which makes SetReentryData add it.
  p2_com_reentry_data record{};
  PutRecordText(record.engName, sizeof record.engName, name);
  PutRecordText(record.name, sizeof record.name, name);
  PutRecordText(record.nickName, sizeof record.nickName, name);
  if (!m_pConfig->Config_Get_NewSrcID(record.srcId)) {
    MessageBox(QStringLiteral("Unable to get next source id."));
    return;
  }
  if (!m_pConfig->Config_Get_NewDestID(record.destId)) {
    MessageBox(QStringLiteral("Unable to get next destination id."));
    return;
  }
  if (!m_pConfig->Config_Get_NewSrcNumber(record.srcNumber)) {
    MessageBox(QStringLiteral("Unable to get next source number."));
    return;
  }
  if (!m_pConfig->Config_Get_NewDestNumber(record.destNumber)) {
    MessageBox(QStringLiteral("Unable to get next destination number."));
    return;
  }
  m_Reentry = record;
  // On success the selection of the new row fills the fields; after a failure nothing else would
  // show the record.
  if (!SetReentryData()) UpdateValToCtrl();
  m_edEngName->setFocus();
  m_edEngName->selectAll();
}

void CDlgReentryEditor::OnBnClickedButtonDelReentry() {
  if (!m_pConfig) return;
  if (m_pConfig->IsOnlineUpdating()) {
    MessageBox(QStringLiteral("Cannot delete reentry data in online mode."));
    return;
  }
  int row = FirstSelectedRow(*m_lstReentries);
  if (row < 0) return;
  // The configuration goes first; the row is removed only once the record is gone there.
  if (!m_pConfig->Config_Delete_Reentry(static_cast<uint16_t>(m_lstReentries->GetItemData(row)))) {
    MessageBox(QStringLiteral("Failed to delete this reentry data from configuration."), QStringLiteral("Warning"),
               MB_OK | MB_ICONWARNING);
    return;
  }
  m_lstReentries->DeleteItem(row);
  // Selects the row that moved up, or the new last one. Deleting row 2 of three gives min(2, 1) =
  // 1; deleting the only row gives min(0, -1) = -1, which leads to the empty record.
  row = std::min(row, m_lstReentries->GetItemCount() - 1);
  if (row >= 0) {
    SelectAndFocusRow(*m_lstReentries, row);
  } else {
    m_Reentry = p2_com_reentry_data{};
    UpdateValToCtrl();
  }
}

// --- notifications ------------------------------------------------------------------------

bool CDlgReentryEditor::OnCommand(int id) {
  if (id == IDC_ADD) {
    OnBnClickedButtonAddReentry();
    return true;
  }
  if (id == IDC_DELETE) {
    OnBnClickedButtonDelReentry();
    return true;
  }
  return CSCCfgDlg::OnCommand(id);
}

// Moves the page from one record to another in two steps. The changing notice comes while
// m_Reentry still holds the row being left, so its edits are committed there; the changed notice
// then loads the row gained. Returning 0 lets the selection change go ahead.
platform::LRESULT CDlgReentryEditor::OnListNotify(vkui::NMLISTVIEW& n) {
  if (n.idFrom != IDC_REENTRIES) return 0;
  if (n.code == vkui::LVN_ITEMCHANGING && n.Loses(vkui::LVIS_SELECTED)) {
    CheckForChangedData();
  } else if (n.code == vkui::LVN_ITEMCHANGED && n.Gains(vkui::LVIS_SELECTED) && m_pConfig) {
    if (const p2_com_reentry_data* stored = m_pConfig->Config_Get_Reentry(static_cast<uint16_t>(n.lParam))) {
      // A copy, so edits stay out of the configuration until SetReentryData stores them.
      m_Reentry = *stored;
      UpdateValToCtrl();
    }
  } else if (n.code == vkui::LVN_KEYDOWN && n.wVKey == vkgrid::VK_DELETE) {
    OnBnClickedButtonDelReentry();
  }
  return 0;
}

void CDlgReentryEditor::OnCtrlNotify(int id, int code) {
  // Once the page has been closed, a late loss of focus must not commit anything more.
  if (m_bDestroyed || code != vkui::EN_KILLFOCUS) return;
  switch (id) {
    case IDC_ENG_NAME:
      OnKillfocusRtyEngName();
      break;
    case IDC_NAME:
      OnKillfocusReentryName();
      break;
    case IDC_NICKNAME:
      OnKillfocusRtyNickname();
      break;
    case IDC_SRC_NUMBER:
      OnKillfocusSrcId();
      break;
    case IDC_DEST_NUMBER:
      OnKillfocusDstId();
      break;
    default:
      break;
  }
}

// Commits pending edits once; a second call returns at the flag.
void CDlgReentryEditor::OnDestroy() {
  if (m_bDestroyed) return;
  CheckForChangedData();
  m_bDestroyed = true;
}

void CDlgReentryEditor::closeEvent(QCloseEvent* e) {
  OnDestroy();
  CSCCfgDlg::closeEvent(e);
}

// --- hooks --------------------------------------------------------------------------------

void CDlgReentryEditor::DoUpdateName(p2_com_reentry_data*, const QString&, const QString&) {}
void CDlgReentryEditor::DoUpdateNickName(p2_com_reentry_data*, const QString&, const QString&) {}
void CDlgReentryEditor::DoUpdateEngName(p2_com_reentry_data*, const QString&, const QString&) {}
// The number hooks are called from CommitNumber alone, so they do not occur for V1.
void CDlgReentryEditor::DoUpdateSrcNumber(p2_com_reentry_data*, int, int) {}
void CDlgReentryEditor::DoUpdateDesNumber(p2_com_reentry_data*, int, int) {}
void CDlgReentryEditor::DoAddReentry(p2_com_reentry_data*) {}

}  // namespace VkControl
