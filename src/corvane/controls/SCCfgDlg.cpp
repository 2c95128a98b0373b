/*
 * Decides whether a change request may go ahead and switches a dialog's own controls between
 * usable and locked. While IsOnlineUpdate is false, IsCanUpdate allows every request; otherwise it
 * hands the kind bits to the rule of the first matching entry in kPermissions. EnableAllSubCtrls
 * does not ask for permission itself: the caller passes the answer in. It respects the mark that
 * KeepReadOnly leaves on an edit.
 */
#include "corvane/controls/SCCfgDlg.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace VkControl {

namespace {

// True as soon as the add or modify bit is set, even beside the delete bit; delete alone, or no
// kind bit, gives false.
bool AddOrChange(uint32_t kind) { return (kind & (SCCFG_ADD | SCCFG_MODIFY)) != 0; }

// The property that marks an edit kept read-only.
constexpr char kKeptReadOnly[] = "vkKeptReadOnly";

// These classes share no setReadOnly in a common base, hence the chain of casts; other widgets are
// left untouched. Unlike a disabled edit, a read-only one still lets the user select and copy its
// text.
void SetReadOnly(QWidget* w, bool readOnly) {
  if (auto* e = qobject_cast<QLineEdit*>(w))
    e->setReadOnly(readOnly);
  else if (auto* t = qobject_cast<QTextEdit*>(w))
    t->setReadOnly(readOnly);
  else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
    p->setReadOnly(readOnly);
  else if (auto* s = qobject_cast<QAbstractSpinBox*>(w))
    s->setReadOnly(readOnly);
}

}  // namespace

// Tested in this order; the first entity bit set answers.
const CSCCfgDlg::Permission CSCCfgDlg::kPermissions[17] = {
    {SCCFG_SYSTEM_PARAMS, &CSCCfgDlg::IsCanOnlineUpdateSysParam},
    {SCCFG_LEVEL, &CSCCfgDlg::IsCanOnlineUpdateLevel},
    {SCCFG_COMPONENT, &CSCCfgDlg::IsCanOnlineUpdateComponent},
    {SCCFG_CATEGORY, &CSCCfgDlg::IsCanOnlineUpdateCategary},
    {SCCFG_SOURCE, &CSCCfgDlg::IsCanOnlineUpdateSource},
    {SCCFG_DESTINATION, &CSCCfgDlg::IsCanOnlineUpdateDestination},
    {SCCFG_BLOCK, &CSCCfgDlg::IsCanOnlineUpdateBlock},
    {SCCFG_SALVO_GROUP, &CSCCfgDlg::IsCanOnlineUpdateSalvoGrp},
    {SCCFG_LEVEL_INCLUDE, &CSCCfgDlg::IsCanOnlineUpdateLevInclude},
    {SCCFG_DATA_KEY, &CSCCfgDlg::IsCanOnlineUpdateDataKey},
    {SCCFG_SALVO_KEY, &CSCCfgDlg::IsCanOnlineUpdateSalvoKey},
    {SCCFG_SALVO_INCLUDE, &CSCCfgDlg::IsCanOnlineUpdateSalvoInclude},
    {SCCFG_SOURCE_INCLUDE, &CSCCfgDlg::IsCanOnlineUpdateSrcInclude},
    {SCCFG_DEST_INCLUDE, &CSCCfgDlg::IsCanOnlineUpdateDesInclude},
    {SCCFG_PANEL, &CSCCfgDlg::IsCanOnlineUpdatePanel},
    {SCCFG_REENTRY, &CSCCfgDlg::IsCanOnlineUpdateReentry},
    {SCCFG_TIELINE, &CSCCfgDlg::IsCanOnlineUpdateTieline},
};

CSCCfgDlg::CSCCfgDlg(unsigned templateId, QWidget* parent) : CDialogEx(templateId, parent) {}

CSCCfgDlg::~CSCCfgDlg() = default;

void CSCCfgDlg::CheckForChangedData() {}

bool CSCCfgDlg::IsOnlineUpdate() { return false; }

bool CSCCfgDlg::IsCanUpdate(uint32_t request) {
  if (!IsOnlineUpdate()) return true;
  // Entity bits start at 0x1000, so the low twelve bits carry only the kind. SCCFG_CATEGORY |
  // SCCFG_MODIFY is 0x4004: it matches the category entry and passes 4 to the rule, which allows
  // it.
  const uint32_t kind = request & 0xFFF;
  for (const Permission& p : kPermissions)
    if (request & p.entity) return (this->*p.rule)(kind);
  // Reached when no entity bit of the table is set; such a request is allowed even online.
  return true;
}

// Only the add bit is refused; modifying and deleting pass.
bool CSCCfgDlg::IsCanOnlineUpdateSysParam(uint32_t kind) { return (kind & SCCFG_ADD) == 0; }
// Fixed while online, whatever the kind; components, salvo groups, reentries and tielines follow
// the same rule.
bool CSCCfgDlg::IsCanOnlineUpdateLevel(uint32_t) { return false; }
bool CSCCfgDlg::IsCanOnlineUpdateComponent(uint32_t) { return false; }
bool CSCCfgDlg::IsCanOnlineUpdateCategary(uint32_t kind) { return AddOrChange(kind); }
bool CSCCfgDlg::IsCanOnlineUpdateSource(uint32_t kind) { return AddOrChange(kind); }
bool CSCCfgDlg::IsCanOnlineUpdateDestination(uint32_t kind) { return AddOrChange(kind); }
// The one entity whose rule also lets a plain delete through online.
bool CSCCfgDlg::IsCanOnlineUpdateBlock(uint32_t) { return true; }
bool CSCCfgDlg::IsCanOnlineUpdateSalvoGrp(uint32_t) { return false; }
bool CSCCfgDlg::IsCanOnlineUpdateLevInclude(uint32_t kind) { return AddOrChange(kind); }
bool CSCCfgDlg::IsCanOnlineUpdateDataKey(uint32_t kind) { return AddOrChange(kind); }
bool CSCCfgDlg::IsCanOnlineUpdateSalvoKey(uint32_t kind) { return AddOrChange(kind); }
bool CSCCfgDlg::IsCanOnlineUpdateSalvoInclude(uint32_t kind) { return AddOrChange(kind); }
bool CSCCfgDlg::IsCanOnlineUpdateSrcInclude(uint32_t kind) { return AddOrChange(kind); }
bool CSCCfgDlg::IsCanOnlineUpdateDesInclude(uint32_t kind) { return AddOrChange(kind); }
bool CSCCfgDlg::IsCanOnlineUpdatePanel(uint32_t kind) { return AddOrChange(kind); }
bool CSCCfgDlg::IsCanOnlineUpdateReentry(uint32_t) { return false; }
bool CSCCfgDlg::IsCanOnlineUpdateTieline(uint32_t) { return false; }

void CSCCfgDlg::EnableAllSubCtrls(bool enable) {
  // Controls of a dialog embedded in this one are that dialog's to switch.
  for (QWidget* w : OwnControls()) {
    const QString windowClass = vkui::WindowClassName(w);
    if (windowClass == QLatin1String("Edit")) {
      // An edit without the mark returns an invalid variant, which reads as false, so only marked
      // edits stay read-only when the controls are enabled.
      SetReadOnly(w, !enable || w->property(kKeptReadOnly).toBool());
    } else if (windowClass == QLatin1String("Static")) {
      // Only a plain grid is switched as a window; its subclasses and the
      // labels stay as they are.
      if (QLatin1String(w->metaObject()->className()) == QLatin1String("MyCug")) w->setEnabled(enable);
    } else {
      w->setEnabled(enable);
    }
  }
}

void CSCCfgDlg::KeepReadOnly(QLineEdit* edit) {
  if (!edit) return;
  // The property is what lasts: setReadOnly alone would be undone by the next
  // EnableAllSubCtrls(true).
  edit->setProperty(kKeptReadOnly, true);
  edit->setReadOnly(true);
}

}  // namespace VkControl
