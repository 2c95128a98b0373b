// The program ending with nobody to answer: the Qt seam's open boxes close
// with their default answers, its open dialogs as cancelled, and what is
// asked for later is answered so at once, without showing, until the seam
// resumes.
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QtTest>

#include "vkdialog/ModalSeam.h"
#include "QtTestMain.h"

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
