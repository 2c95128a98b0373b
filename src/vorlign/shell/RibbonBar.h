#pragma once
// The main frame's command bar: tabs of captioned groups of tool buttons, a
// system button with its menu at the left of the tab row and right-aligned
// popups at its right. Every control carries the command id it fires; the
// frame enables, checks and names them. Minimised, only the tab row shows.
#include <QList>
#include <QTabWidget>

class QHBoxLayout;
class QMenu;
class QToolButton;

class CRibbonBar : public QTabWidget {
  Q_OBJECT

 public:
  enum class Kind { Button, CheckBox, Popup };

  explicit CRibbonBar(QWidget* parent);

  // The tab of that string id, added at the end when new.
  QWidget* AddTab(int stringId, const QString& caption);
  // The group of that string id on the tab, added at the end when new.
  QWidget* AddGroup(QWidget* tab, int stringId, const QString& caption);
  QWidget* FindGroup(int stringId) const;
  // A control at the end of the group; a popup shows the menu when pressed.
  QToolButton* AddControl(QWidget* group, int id, Kind kind, const QString& caption, const QString& tooltip,
                          const QIcon& icon, QMenu* menu = nullptr);
  // Removes a control (a group's or a right-aligned one) and deletes it.
  void RemoveControl(QToolButton* control);

  QToolButton* SetSystemButton(const QIcon& icon, QMenu* menu);
  QToolButton* GetSystemButton() const { return systemButton_; }
  // A popup at the right end of the tab row; id 0 for none.
  QToolButton* AddRightControl(int id, const QString& caption, const QString& tooltip, const QIcon& icon, QMenu* menu);

  // Every control carrying the id (groups, right-aligned, system button).
  QList<QToolButton*> FindControls(int id) const;
  QList<QToolButton*> Controls() const;

  bool IsMinimized() const { return minimized_; }
  void SetMinimized(bool minimized);

  static int ControlId(const QToolButton* control);

 signals:
  // A button or check box was pressed.
  void commandFired(int id);
  void minimizedChanged(bool minimized);

 private:
  void ApplyHeight();
  void RelayoutCorner();

  QToolButton* systemButton_ = nullptr;
  QWidget* rightCorner_ = nullptr;
  QHBoxLayout* rightLayout_ = nullptr;
  bool minimized_ = false;
};
