/*
 * Builds the command bar as a tree of tabs, groups and tool buttons, and turns button clicks into
 * one signal carrying the command id. Tabs and groups are found again by a string id kept as a
 * widget property, so adding the same one twice returns the first. Group widgets also carry the
 * grid cell for their next control, which AddControl reads, advances and writes back. A group
 * needs a tab made by AddTab, and a control needs a group made by AddGroup, because each step
 * relies on the layout the step before created.
 */
#include "vorlign/shell/RibbonBar.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const char* const kStringId = "stringId";
const char* const kCtrlId = "ctrlId";
// Small controls are stacked three to a column, as in a ribbon group.
constexpr int kRowsPerColumn = 3;

// A widget without the property reads as 0, so 0 does not work as a distinguishing string id.
int StringIdOf(const QWidget* w) { return w->property(kStringId).toInt(); }

// The group's grid and where its next control goes.
struct GroupSlots {
  QGridLayout* grid;
  int column;
  int row;
};

// A new group has neither property yet, and both then read as 0, so its first control lands in row
// 0 of column 0.
GroupSlots SlotsOf(QWidget* group) {
  return {group->findChild<QGridLayout*>(), group->property("nextColumn").toInt(), group->property("nextRow").toInt()};
}

}  // namespace

CRibbonBar::CRibbonBar(QWidget* parent) : QTabWidget(parent) {
  setObjectName("RibbonBar");
  setDocumentMode(true);
  setUsesScrollButtons(true);
  rightCorner_ = new QWidget(this);
  rightLayout_ = new QHBoxLayout(rightCorner_);
  rightLayout_->setContentsMargins(0, 0, 4, 0);
  rightLayout_->setSpacing(2);
  setCornerWidget(rightCorner_, Qt::TopRightCorner);
  // Double-clicking a tab minimises or restores; a single click only selects
  // the tab (the tab bar sends a click after the double-click too).
  connect(tabBar(), &QTabBar::tabBarDoubleClicked, this, [this](int index) {
    // Qt reports index -1 for a double-click beside the tabs, which must not toggle the bar.
    if (index >= 0) SetMinimized(!minimized_);
  });
}

// Yields 0 for a null control and for one without the property, so 0 means "carries no command".
int CRibbonBar::ControlId(const QToolButton* control) {
  bool ok = false;
  int id = control ? control->property(kCtrlId).toInt(&ok) : 0;
  return ok ? id : 0;
}

QWidget* CRibbonBar::AddTab(int stringId, const QString& caption) {
  for (int i = 0; i < count(); ++i)
    if (StringIdOf(widget(i)) == stringId) return widget(i);
  auto* page = new QWidget;
  page->setObjectName(QString("RibbonTab%1").arg(stringId));
  page->setProperty(kStringId, stringId);
  auto* row = new QHBoxLayout(page);
  row->setContentsMargins(2, 2, 2, 2);
  row->setSpacing(0);
  // The stretch stays the last item of the row and keeps the groups packed to the left.
  row->addStretch(1);
  addTab(page, caption);
  return page;
}

QWidget* CRibbonBar::AddGroup(QWidget* tab, int stringId, const QString& caption) {
  // Only direct children are looked at, since the tab's groups are its immediate children while
  // captions and buttons sit deeper.
  for (QWidget* group : tab->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (StringIdOf(group) == stringId) return group;
  auto* group = new QFrame(tab);
  group->setObjectName(QString("RibbonGroup%1").arg(stringId));
  group->setProperty(kStringId, stringId);
  group->setFrameShape(QFrame::StyledPanel);
  group->setFrameShadow(QFrame::Sunken);
  auto* column = new QVBoxLayout(group);
  column->setContentsMargins(4, 2, 4, 1);
  column->setSpacing(1);
  auto* grid = new QGridLayout;
  grid->setSpacing(1);
  column->addLayout(grid, 1);
  auto* label = new QLabel(caption, group);
  label->setObjectName("GroupCaption");
  label->setAlignment(Qt::AlignHCenter);
  label->setTextFormat(Qt::PlainText);
  // "&Setting" reads as "Setting", "&&" as one "&".
  QString shown = caption;
  // The doubled ampersand is parked as a control character first, otherwise removing the single
  // ones would delete it too: "A && &B" becomes "A & B".
  shown.replace("&&", QChar(0x1)).remove('&').replace(QChar(0x1), "&");
  label->setText(shown);
  label->setEnabled(false);
  column->addWidget(label);
  auto* row = qobject_cast<QHBoxLayout*>(tab->layout());
  // An empty tab holds just the stretch, so the count is 1 and the group goes to index 0; with two
  // groups the count is 3 and the third goes to index 2.
  row->insertWidget(row->count() - 1, group);  // before the stretch
  return group;
}

// Searches the tabs from left to right and returns the first match, or null when no tab has the
// group.
QWidget* CRibbonBar::FindGroup(int stringId) const {
  for (int i = 0; i < count(); ++i)
    for (QWidget* group : widget(i)->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      if (StringIdOf(group) == stringId) return group;
  return nullptr;
}

QToolButton* CRibbonBar::AddControl(QWidget* group, int id, Kind kind, const QString& caption, const QString& tooltip,
                                    const QIcon& icon, QMenu* menu) {
  auto* button = new QToolButton(group);
  button->setObjectName(QString("Command%1").arg(id));
  button->setProperty(kCtrlId, id);
  button->setText(caption);
  button->setToolTip(tooltip);
  button->setIcon(icon);
  button->setAutoRaise(true);
  GroupSlots at = SlotsOf(group);
  if (kind == Kind::CheckBox) {
    // Small, beside its check mark, stacked in columns.
    button->setCheckable(true);
    // The check mark shows the state; no pressed frame around it.
    button->setStyleSheet("QToolButton { border: none; padding: 2px; background: transparent; }");
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setIconSize(QSize(13, 13));
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    at.grid->addWidget(button, at.row, at.column, Qt::AlignLeft | Qt::AlignTop);
    ++at.row;
    // Three check boxes fill rows 0, 1 and 2 of column 0; the fourth then starts at row 0 of
    // column 1.
    if (at.row == kRowsPerColumn) {
      at.row = 0;
      ++at.column;
    }
  } else {
    // Large, caption under the picture, a column of its own.
    if (at.row != 0) {
      // A partly filled column is closed first, because the large button spans all three rows.
      // After one check box in column 0 it takes column 1, and the next control starts in column
      // 2.
      at.row = 0;
      ++at.column;
    }
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    const QSize large(32, 32);
    button->setIconSize(large);
    // A style picture drawn only small is scaled up, so that every large
    // command shows its picture at one size.
    if (const QSize drawn = icon.actualSize(large); !icon.isNull() && std::max(drawn.width(), drawn.height()) < 32)
      button->setIcon(QIcon(icon.pixmap(drawn).scaled(large, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    button->setMinimumWidth(56);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    at.grid->addWidget(button, 0, at.column, kRowsPerColumn, 1);
    ++at.column;
  }
  // The cell is stored on the group itself, so the next AddControl call continues from here.
  group->setProperty("nextColumn", at.column);
  group->setProperty("nextRow", at.row);
  if (kind == Kind::Popup) {
    // The button does not take ownership of the menu, so the caller keeps it alive. A popup is not
    // connected to commandFired.
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
  } else {
    connect(button, &QToolButton::clicked, this, [this, id] { emit commandFired(id); });
  }
  return button;
}

void CRibbonBar::RelayoutCorner() {
  // Setting the corner again takes its new width (and hides the old one).
  rightCorner_->adjustSize();
  setCornerWidget(rightCorner_, Qt::TopRightCorner);
  rightCorner_->show();
}

void CRibbonBar::RemoveControl(QToolButton* control) {
  if (!control) return;
  // The parent has to be read before the delete. Only the corner needs a new layout pass, as its
  // width is fixed when it is set.
  const bool right = control->parentWidget() == rightCorner_;
  delete control;  // its layout lets go of it
  if (right) RelayoutCorner();
  updateGeometry();
}

QToolButton* CRibbonBar::SetSystemButton(const QIcon& icon, QMenu* menu) {
  // The button is created once; later calls only exchange its icon and menu, so pointers handed
  // out earlier remain valid.
  if (!systemButton_) {
    systemButton_ = new QToolButton(this);
    systemButton_->setObjectName("SystemButton");
    systemButton_->setAutoRaise(true);
    systemButton_->setPopupMode(QToolButton::InstantPopup);
    systemButton_->setIconSize(QSize(20, 20));
    setCornerWidget(systemButton_, Qt::TopLeftCorner);
  }
  systemButton_->setIcon(icon);
  systemButton_->setMenu(menu);
  return systemButton_;
}

QToolButton* CRibbonBar::AddRightControl(int id, const QString& caption, const QString& tooltip, const QIcon& icon,
                                         QMenu* menu) {
  auto* button = new QToolButton(rightCorner_);
  button->setObjectName(id != 0 ? QString("Command%1").arg(id) : QString("RightPopup"));
  // Without an id the property is left unset and ControlId gives 0. Unlike a group's buttons,
  // these are never connected to commandFired; they only open their menu.
  if (id != 0) button->setProperty(kCtrlId, id);
  button->setText(caption);
  button->setToolTip(tooltip);
  button->setIcon(icon);
  button->setIconSize(QSize(16, 16));
  button->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon);
  button->setAutoRaise(true);
  button->setMenu(menu);
  button->setPopupMode(QToolButton::InstantPopup);
  rightLayout_->addWidget(button);
  RelayoutCorner();
  return button;
}

QList<QToolButton*> CRibbonBar::Controls() const {
  QList<QToolButton*> controls;
  // The search is recursive, so it reaches the groups' controls, the right corner and the system
  // button alike.
  for (QToolButton* b : findChildren<QToolButton*>())
    if (!tabBar()->isAncestorOf(b)) controls << b;  // not the tab row's scroll arrows
  return controls;
}

QList<QToolButton*> CRibbonBar::FindControls(int id) const {
  QList<QToolButton*> found;
  for (QToolButton* b : Controls())
    if (ControlId(b) == id) found << b;
  return found;
}

void CRibbonBar::SetMinimized(bool minimized) {
  // An unchanged state returns early, so minimizedChanged is emitted only on a real change. The
  // flag is stored before ApplyHeight, which reads it.
  if (minimized_ == minimized) return;
  minimized_ = minimized;
  ApplyHeight();
  emit minimizedChanged(minimized_);
}

void CRibbonBar::ApplyHeight() {
  // The stacked widget is the one in which QTabWidget keeps its pages; hiding it leaves the tab
  // row.
  if (auto* stack = findChild<QStackedWidget*>()) stack->setVisible(!minimized_);
  if (minimized_) {
    setFixedHeight(tabBar()->sizeHint().height());
  } else {
    // setFixedHeight set both the minimum and the maximum, so both must be released for the bar to
    // grow back.
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
  }
  updateGeometry();
}
