#pragma once
// A library dialog that records every grid notification and message it gets
// and answers them from a table, plus the helpers the dialog tests share.
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QWidget>
#include <QtTest>
#include <functional>
#include <map>
#include <vector>

#include "vkdialog/DialogEx.h"
#include "vkdialog/MyCug.h"
#include "vkshared/ColorRef.h"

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

// Saves a picture of a populated widget into the test output folder.
inline void SaveShot(QWidget* w, const QString& name) {
  QDir().mkpath(QStringLiteral(VK_TEST_OUTPUT_DIR));
  QVERIFY(w->grab().save(QStringLiteral(VK_TEST_OUTPUT_DIR "/%1.png").arg(name)));
}

// Saves a picture of a widget into the test output folder, for a person to
// look at; unlike SaveShot a failed save fails no test.
inline void SavePng(QWidget& w, const char* name) {
  QDir().mkpath(QStringLiteral(VK_TEST_OUTPUT_DIR));
  w.grab().save(QStringLiteral(VK_TEST_OUTPUT_DIR "/") + QLatin1String(name) + QStringLiteral(".png"));
}

inline QColor PixelOf(QWidget* w, QPoint p) { return w->grab().toImage().pixelColor(p); }

inline QRgb Rgb(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }

// Pixels of the area within `tolerance` of the colour in each channel.
inline int CountColor(const QImage& image, const QRect& area, QRgb color, int tolerance = 0) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      if (!image.valid(x, y)) continue;
      const QRgb p = image.pixel(x, y);
      if (qAbs(qRed(p) - qRed(color)) <= tolerance && qAbs(qGreen(p) - qGreen(color)) <= tolerance &&
          qAbs(qBlue(p) - qBlue(color)) <= tolerance)
        ++n;
    }
  return n;
}

// A label placeholder with a control id, as the dialog templates have.
inline QLabel* AddPlaceholder(QWidget* dialog, int id, const QRect& geometry, const QString& text = QString()) {
  auto* label = new QLabel(text, dialog);
  label->setGeometry(geometry);
  vkui::SetCtrlId(label, id);
  return label;
}

}  // namespace vktest
