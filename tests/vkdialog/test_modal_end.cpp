// The program ending with nobody to answer: the Qt seam's open boxes close
// with their default answers, its open dialogs as cancelled, and what is
// asked for later is answered so at once, without showing, until the seam
// resumes.
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <string>
#include <vector>

#include "vkdialog/ModalSeam.h"
#include "QtTestMain.h"
#include "QtWait.h"

namespace modalend {

// Ends the modals from the loop of the first box or dialog that shows, as a
// signal read there does; counts what shows.
class EndOnShow : public QObject {
 public:
  int shown = 0;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() != QEvent::Show || !qobject_cast<QDialog*>(object)) return false;
    if (++shown == 1)
      QMetaObject::invokeMethod(
          qApp, [] { vkui::EndModals(); }, Qt::QueuedConnection);
    return false;
  }
};

// Calls `act` once, from a timer (which runs in every box's and dialog's
// loop), as soon as `ready` holds.
class WhenReady : public QObject {
 public:
  WhenReady(std::function<bool()> ready, std::function<void()> act) : ready_(std::move(ready)), act_(std::move(act)) {
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this, timer] {
      if (!ready_()) return;
      timer->stop();
      act_();
    });
    timer->start(5);
  }

 private:
  std::function<bool()> ready_;
  std::function<void()> act_;
};

QMessageBox* OpenBox() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) return box;
  return nullptr;
}

// A dialog whose Cancel needs the box opened in its loop to have returned, as
// a dialog that waits for the worker for which the box is shown: it notes
// whether the box's loop was still running when it was asked to end.
class WaitingDialog : public QDialog {
 public:
  std::vector<std::string>* order = nullptr;
  bool boxReturned = false;
  bool refuses = false;
  void reject() override {
    order->push_back(boxReturned ? "dialog ended after the box returned" : "dialog ended inside the box's loop");
    if (!refuses) QDialog::reject();
  }
};

}  // namespace modalend

class ModalEndTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { vkui::ResumeModals(); }

  void anOpenBoxTakesItsDefaultAnswerAndLaterOnesAreNotShown_data() {
    QTest::addColumn<unsigned>("type");
    QTest::addColumn<int>("answer");
    QTest::newRow("OK") << unsigned(MB_OK | MB_ICONWARNING) << int(IDOK);
    QTest::newRow("OK, Cancel") << unsigned(MB_OKCANCEL) << int(IDOK);
    QTest::newRow("OK, Cancel: Cancel default") << unsigned(MB_OKCANCEL | MB_DEFBUTTON2) << int(IDCANCEL);
    QTest::newRow("Yes, No") << unsigned(MB_YESNO | MB_ICONQUESTION) << int(IDYES);
    QTest::newRow("Yes, No: No default") << unsigned(MB_YESNO | MB_DEFBUTTON2) << int(IDNO);
    QTest::newRow("Yes, No, Cancel") << unsigned(MB_YESNOCANCEL) << int(IDYES);
  }
  void anOpenBoxTakesItsDefaultAnswerAndLaterOnesAreNotShown() {
    QFETCH(unsigned, type);
    QFETCH(int, answer);
    vkui::QtModalSeam seam;
    modalend::EndOnShow ender;
    qApp->installEventFilter(&ender);
    const int first = seam.MessageBox(nullptr, "first", "Vorlign", type);
    const int later = seam.MessageBox(nullptr, "later", "Vorlign", type);
    QDialog dialog;
    const int dialogAnswer = seam.RunModal(dialog);
    qApp->removeEventFilter(&ender);
    QCOMPARE(first, answer);
    QCOMPARE(later, answer);
    QCOMPARE(dialogAnswer, int(IDCANCEL));
    QCOMPARE(ender.shown, 1);
    QVERIFY(vkui::ModalsEnded());
    QVERIFY(seam.ChooseOpenFile(nullptr, vkui::FileChoice()).isEmpty());
    QCOMPARE(seam.TrackPopupMenu(nullptr, {{1, "One"}}, QPoint()), 0);
    QCOMPARE(ender.shown, 1);
  }

  // A dialog running modally closes as cancelled, whatever it would answer.
  void anOpenDialogEndsCancelled() {
    vkui::QtModalSeam seam;
    modalend::EndOnShow ender;
    qApp->installEventFilter(&ender);
    QDialog dialog;
    const int result = seam.RunModal(dialog);
    qApp->removeEventFilter(&ender);
    QCOMPARE(result, int(IDCANCEL));
    QCOMPARE(ender.shown, 1);
    QVERIFY(dialog.isHidden());
  }

  // A signal read in the loop of a box shown inside a dialog's loop: the
  // box ends first with its escape answer, and the dialog is asked to end
  // only once the box's loop has returned; what follows runs once no loop is
  // left. What is asked for afterwards takes its escape answer unshown.
  void endingOnASignalGoesFromTheInnermostLoopOutward_data() {
    QTest::addColumn<unsigned>("type");
    QTest::addColumn<int>("answer");
    QTest::newRow("OK") << unsigned(MB_OK | MB_ICONINFORMATION) << int(IDOK);
    QTest::newRow("OK, Cancel") << unsigned(MB_OKCANCEL) << int(IDCANCEL);
    QTest::newRow("Yes, No") << unsigned(MB_YESNO | MB_ICONQUESTION) << int(IDNO);
    QTest::newRow("Yes, No, Cancel") << unsigned(MB_YESNOCANCEL | MB_ICONWARNING) << int(IDCANCEL);
  }
  void endingOnASignalGoesFromTheInnermostLoopOutward() {
    QFETCH(unsigned, type);
    QFETCH(int, answer);
    vkui::QtModalSeam seam;
    std::vector<std::string> order;
    modalend::WaitingDialog dialog;
    dialog.order = &order;
    int boxAnswer = 0;
    int later = 0;
    modalend::WhenReady openBox([&dialog] { return dialog.isVisible(); },
                                [&] {
                                  boxAnswer = seam.MessageBox(&dialog, "asked in the dialog", "Vorlign", type);
                                  order.push_back("box returned");
                                  dialog.boxReturned = true;
                                });
    modalend::WhenReady signal([] { return modalend::OpenBox() != nullptr; },
                               [&] {
                                 QVERIFY(vkui::ModalLoopRuns());
                                 vkui::EndModalsThen([&] {
                                   order.push_back(vkui::ModalLoopRuns() ? "then, inside a loop" : "then");
                                   later = seam.MessageBox(nullptr, "asked later", "Vorlign", type);
                                 });
                               });
    const int dialogAnswer = seam.RunModal(dialog);
    VK_TRY_VERIFY(!order.empty() && order.back() != "box returned" && order.size() >= 3);
    QCOMPARE(order, std::vector<std::string>({"box returned", "dialog ended after the box returned", "then"}));
    QCOMPARE(boxAnswer, answer);
    QCOMPARE(dialogAnswer, int(IDCANCEL));
    QCOMPARE(later, answer);
    QVERIFY(modalend::OpenBox() == nullptr);
    QVERIFY(!vkui::ModalLoopRuns());
  }

  // A dialog that will not end leaves what follows to run inside its loop;
  // with nothing open it runs at once.
  void endingOnASignalDoesNotWaitForADialogThatStays() {
    vkui::QtModalSeam seam;
    std::vector<std::string> order;
    modalend::WaitingDialog dialog;
    dialog.order = &order;
    dialog.refuses = true;
    dialog.boxReturned = true;
    modalend::WhenReady signal([&dialog] { return dialog.isVisible(); },
                               [&] {
                                 vkui::EndModalsThen([&] {
                                   order.push_back(vkui::ModalLoopRuns() ? "then, inside its loop" : "then");
                                   dialog.done(IDOK);
                                 });
                               });
    const int result = seam.RunModal(dialog);
    QCOMPARE(order, std::vector<std::string>({"dialog ended after the box returned", "then, inside its loop"}));
    QCOMPARE(result, int(IDOK));

    vkui::ResumeModals();
    bool ran = false;
    vkui::EndModalsThen([&ran] { ran = true; });
    QVERIFY(ran);
  }

  // Resumed, the seam shows its boxes again and waits for their answers.
  void resumedTheBoxesShowAgain() {
    vkui::EndModals();
    vkui::ResumeModals();
    QVERIFY(!vkui::ModalsEnded());
    vkui::QtModalSeam seam;
    class AnswerNo : public QObject {
     public:
      int shown = 0;

     protected:
      bool eventFilter(QObject* object, QEvent* event) override {
        auto* box = qobject_cast<QMessageBox*>(object);
        if (box == nullptr || event->type() != QEvent::Show) return false;
        ++shown;
        for (QAbstractButton* button : box->buttons())
          if (box->standardButton(button) == QMessageBox::No)
            QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
        return false;
      }
    } answerNo;
    qApp->installEventFilter(&answerNo);
    const int answer = seam.MessageBox(nullptr, "asked", "Vorlign", MB_YESNO);
    qApp->removeEventFilter(&answerNo);
    QCOMPARE(answer, int(IDNO));
    QCOMPARE(answerNo.shown, 1);
  }
};

VK_QTEST_MAIN(ModalEndTest)
#include "test_modal_end.moc"
