#pragma once
// The tabs of the "Consoles" pane: each tab is a console and can be closed
// with its close button, which closes the console.
#include <QTabWidget>

class CVkConsoleTab : public QTabWidget {
  Q_OBJECT

 public:
  enum { IDC_TAB = 70011 };
  explicit CVkConsoleTab(QWidget* parent);
};
