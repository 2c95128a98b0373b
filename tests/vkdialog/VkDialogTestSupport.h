#pragma once
// A library dialog that records every grid notification and message it gets
// and answers them from a table, plus the helpers the dialog tests share
// (the picture helpers are in VkDialogPictures.h).
#include <QLabel>
#include <QWidget>
#include <QtTest>
#include <functional>
#include <map>
#include <vector>

#include "VkDialogPictures.h"
#include "vkdialog/DialogEx.h"
#include "vkdialog/MyCug.h"

namespace vktest {

struct Notification {
  int id = 0;
  int code = 0;
  intptr_t w1 = 0, w2 = 0, w3 = 0, w4 = 0, w5 = 0;
  bool posted = false;
};

struct ReceivedMessage {
  uint32_t msg = 0;
  platform::WPARAM wParam = 0;
  platform::LPARAM lParam = 0;
};

class RecordingDialog : public VkControl::CDialogEx {
 public:
  explicit RecordingDialog(QWidget* parent = nullptr) : VkControl::CDialogEx(100, parent) {}
  ~RecordingDialog() override { DetachHandle(); }

  std::vector<Notification> notes;
  std::vector<ReceivedMessage> messages;
  // Answers by code; without one the answer is 0.
  std::map<int, std::function<platform::LRESULT(MyCugNotify&)>> answers;
  int cancels = 0;
  int oks = 0;

  platform::LRESULT OnGridNotify(MyCugNotify& n) override {
    // Code 7 is the only one that arrives through the message queue.
    notes.push_back(
        {n.hdr.idFrom, n.hdr.code, n.word1, n.word2, n.word3, n.word4, n.word5, n.hdr.code == MYCUG_EDITFINISH});
    auto it = answers.find(n.hdr.code);
    return it == answers.end() ? 0 : it->second(n);
  }

  std::vector<Notification> Codes(int code) const {
    std::vector<Notification> out;
    for (const auto& n : notes)
      if (n.code == code) out.push_back(n);
    return out;
  }
  size_t Count(int code) const { return Codes(code).size(); }

 protected:
  platform::LRESULT OnMessage(platform::Message& m) override {
    messages.push_back({m.msg, m.wParam, m.lParam});
    return 0;
  }
  void OnCancel() override {
    ++cancels;
    CDialogEx::OnCancel();
  }
  void OnOK() override {
    ++oks;
    CDialogEx::OnOK();
  }
};

// A label placeholder with a control id, as the dialog templates have.
inline QLabel* AddPlaceholder(QWidget* dialog, int id, const QRect& geometry, const QString& text = QString()) {
  auto* label = new QLabel(text, dialog);
  label->setGeometry(geometry);
  vkui::SetCtrlId(label, id);
  return label;
}

}  // namespace vktest
