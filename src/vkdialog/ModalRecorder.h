#pragma once
// The seam's test double: records every box, modal dialog, pop-up menu and
// file dialog and answers from a script, or with the default button when the
// script is empty.
// Installs itself for its lifetime.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "vkdialog/ModalSeam.h"

namespace vkui {

class ModalRecorder : public ModalSeam {
 public:
  struct Box {
    QString text;
    QString caption;
    unsigned type = 0;
    int answer = 0;
  };
  struct Modal {
    QString className;  // the dialog's run-time class name
    QString title;
    int answer = 0;
  };
  struct Menu {
    std::vector<MenuItem> items;
    int answer = 0;
  };
  struct File {
    bool save = false;
    FileChoice choice;
    QString answer;  // empty: cancelled
  };

  ModalRecorder();
  ~ModalRecorder() override;
  ModalRecorder(const ModalRecorder&) = delete;
  ModalRecorder& operator=(const ModalRecorder&) = delete;

  int MessageBox(QWidget* parent, const QString& text, const QString& caption, unsigned type) override;
  int RunModal(QDialog& dialog) override;
  int TrackPopupMenu(QWidget* parent, const std::vector<MenuItem>& items, const QPoint& globalPos) override;
  QString ChooseOpenFile(QWidget* parent, const FileChoice& choice) override;
  QString ChooseSaveFile(QWidget* parent, const FileChoice& choice) override;

  // Answers for the next boxes, in order.
  void AnswerBoxes(std::initializer_list<int> answers) { boxAnswers_.insert(boxAnswers_.end(), answers); }
  // Handles the next modal dialogs, in order: the function may fill the
  // dialog's controls and returns its end code. Without one: IDCANCEL.
  void AnswerModal(std::function<int(QDialog&)> answer) { modalAnswers_.push_back(std::move(answer)); }
  // Command ids chosen in the next pop-up menus (0: none chosen).
  void AnswerMenus(std::initializer_list<int> ids) { menuAnswers_.insert(menuAnswers_.end(), ids); }
  // Paths chosen in the next file dialogs, open or save (empty: cancelled).
  // Without one the dialog is cancelled.
  void AnswerFiles(std::initializer_list<QString> paths) { fileAnswers_.insert(fileAnswers_.end(), paths); }

  const std::vector<Box>& Boxes() const { return boxes_; }
  const std::vector<Modal>& Modals() const { return modals_; }
  const std::vector<Menu>& Menus() const { return menus_; }
  const std::vector<File>& Files() const { return files_; }
  void Clear();

 private:
  ModalSeam* previous_;
  std::vector<Box> boxes_;
  std::vector<Modal> modals_;
  std::vector<Menu> menus_;
  std::vector<File> files_;
  std::deque<int> boxAnswers_;
  std::deque<std::function<int(QDialog&)>> modalAnswers_;
  std::deque<int> menuAnswers_;
  std::deque<QString> fileAnswers_;

  QString ChooseFile(bool save, const FileChoice& choice);
};

}  // namespace vkui
