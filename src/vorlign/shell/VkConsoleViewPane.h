#pragma once
// The "Consoles" pane (dock 53): one tab per open console, or the text "No
// console window has been opened." when there is no tab or no USB bridge is
// attached. The consoles belong to the main frame's console list.
#include <QWidget>
#include <functional>

class CVkConsoleTab;
class CVkDlgConsole;
class QLabel;

class CVkConsoleViewPane : public QWidget {
  Q_OBJECT

 public:
  enum { IDD = 103, IDC_NO_CONSOLE = 1036 };
  using PortsAttached = std::function<bool()>;

  // portsAttached: whether any USB bridge is attached (the registry's list
  // unless given).
  explicit CVkConsoleViewPane(QWidget* parent, PortsAttached portsAttached = nullptr);

  void AddConsole(CVkDlgConsole* console);
  void ActivateConsole(int index);
  void ActivateConsoleDialog(CVkDlgConsole* console);
  void SetConsoleCaption(CVkDlgConsole* console, const QString& text);
  void UpdateLayout();
  // The tab of a console that is going; the next tab is selected.
  void RemoveConsole(CVkDlgConsole* console);

  CVkConsoleTab* Tabs() const { return tab_; }
  QLabel* NoConsoleText() const { return text_; }

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void OnCloseTab(int index);

  CVkConsoleTab* tab_;
  QLabel* text_;
  CVkDlgConsole* last_ = nullptr;
  PortsAttached portsAttached_;
};
