/*
 * Answers dialog requests from scripted queues, one queue for each kind of request. A request
 * takes the front answer, or a fixed default when its queue is empty, and is then recorded
 * together with that answer. Each recorder remembers the seam that was in force before it, so
 * recorders can nest but must be destroyed in reverse order of creation.
 */
#include "vkdialog/ModalRecorder.h"

#include <QDialog>

namespace vkui {

ModalRecorder::ModalRecorder() : previous_(&vkui::Modal()) { SetModalSeam(this); }

ModalRecorder::~ModalRecorder() {
  // The Qt seam is the default; any other previous seam is put back.
  SetModalSeam(dynamic_cast<QtModalSeam*>(previous_) ? nullptr : previous_);
}

int ModalRecorder::MessageBox(QWidget*, const QString& text, const QString& caption, unsigned type) {
  int answer = DefaultAnswer(type);
  if (!boxAnswers_.empty()) {
    answer = boxAnswers_.front();
    boxAnswers_.pop_front();
  }
  boxes_.push_back({text, caption, type, answer});
  return answer;
}

int ModalRecorder::RunModal(QDialog& dialog) {
  int answer = IDCANCEL;
  if (!modalAnswers_.empty()) {
    // The handler leaves the queue before it runs, so a dialog it opens itself takes the next
    // handler and is recorded ahead of this one.
    auto f = std::move(modalAnswers_.front());
    modalAnswers_.pop_front();
    if (f) answer = f(dialog);
  }
  modals_.push_back({QString::fromLatin1(dialog.metaObject()->className()), dialog.windowTitle(), answer});
  return answer;
}

int ModalRecorder::TrackPopupMenu(QWidget*, const std::vector<MenuItem>& items, const QPoint&) {
  int answer = 0;
  if (!menuAnswers_.empty()) {
    answer = menuAnswers_.front();
    menuAnswers_.pop_front();
  }
  menus_.push_back({items, answer});
  return answer;
}

QString ModalRecorder::ChooseFile(bool save, const FileChoice& choice) {
  QString answer;
  if (!fileAnswers_.empty()) {
    answer = fileAnswers_.front();
    fileAnswers_.pop_front();
  }
  files_.push_back({save, choice, answer});
  return answer;
}

QString ModalRecorder::ChooseOpenFile(QWidget*, const FileChoice& choice) { return ChooseFile(false, choice); }

QString ModalRecorder::ChooseSaveFile(QWidget*, const FileChoice& choice) { return ChooseFile(true, choice); }

// Empties the records only; answers still queued stay for later requests.
void ModalRecorder::Clear() {
  boxes_.clear();
  modals_.clear();
  menus_.clear();
  files_.clear();
}

}  // namespace vkui
