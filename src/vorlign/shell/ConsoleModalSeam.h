#pragma once
// Without a display nobody can answer a box: boxes are written to the
// standard error and to the log and answered with their default button;
// dialogs, menus and file dialogs are cancelled.
#include "vkdialog/ModalSeam.h"

class CConsoleModalSeam : public vkui::ModalSeam {
 public:
  int MessageBox(QWidget* parent, const QString& text, const QString& caption, unsigned type) override;
  int RunModal(QDialog& dialog) override;
  int TrackPopupMenu(QWidget* parent, const std::vector<vkui::MenuItem>& items, const QPoint& globalPos) override;
  QString ChooseOpenFile(QWidget* parent, const vkui::FileChoice& choice) override;
  QString ChooseSaveFile(QWidget* parent, const vkui::FileChoice& choice) override;
};
