// File dialogs through the modal seam: the recorder answers them from its
// script and keeps what was asked; the Qt seam shows a file dialog with the
// filter, default extension, start folder and overwrite question asked for.
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "vkdialog/ModalRecorder.h"
#include "QtTestMain.h"

namespace modalfilechoices {

// The filter is a list of name and pattern pairs parted by single bars and closed by two.
vkui::FileChoice BitmapChoice(const QString& folder) {
  vkui::FileChoice choice;
  choice.filter = QStringLiteral("Bitmap Files(*.bmp)|*.bmp|All Files(*.*)|*.*||");
  choice.defaultExtension = QStringLiteral("bmp");
  choice.startFolder = folder;
  return choice;
}

}  // namespace modalfilechoices

class ModalFileChoicesTest : public QObject {
  Q_OBJECT

 private slots:
  // Covers both forms of a name: one that already shows its pattern is left as it is, while
  // "Firmware" gets its patterns added in brackets, the semicolon between them turned into a
  // space.
  void filtersOfTheTemplatesBecomeQtNameFilters_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("qt");
    QTest::newRow("patterns in the text") << "Bitmap Files(*.bmp)|*.bmp|All Files(*.*)|*.*||"
                                          << "Bitmap Files(*.bmp);;All Files(*.*)";
    QTest::newRow("patterns added") << "Firmware|*.kbn;*.bin||"
                                    << "Firmware (*.kbn *.bin)";
    QTest::newRow("empty") << ""
                           << "";
  }
  void filtersOfTheTemplatesBecomeQtNameFilters() {
    QFETCH(QString, filter);
    QFETCH(QString, qt);
    QCOMPARE(vkui::QtNameFilters(filter), qt);
  }

  // While the recorder exists, vkui::Modal() answers from it, so no dialog opens and no event loop
  // is needed.
  void theRecorderAnswersInOrderAndCancelsWithoutAScript() {
    vkui::ModalRecorder recorder;
    // An empty path in the script stands for a cancelled dialog.
    recorder.AnswerFiles({QStringLiteral("/tmp/a.bmp"), QString()});
    const auto choice = modalfilechoices::BitmapChoice(QStringLiteral("/tmp"));
    QCOMPARE(vkui::Modal().ChooseSaveFile(nullptr, choice), QStringLiteral("/tmp/a.bmp"));
    QCOMPARE(vkui::Modal().ChooseOpenFile(nullptr, choice), QString());
    QCOMPARE(vkui::Modal().ChooseOpenFile(nullptr, choice), QString());  // no script: cancelled
    // The request that found no script left is recorded as well.
    QCOMPARE(recorder.Files().size(), size_t(3));
    QVERIFY(recorder.Files()[0].save);
    QVERIFY(!recorder.Files()[1].save);
    QCOMPARE(recorder.Files()[0].choice.defaultExtension, QStringLiteral("bmp"));
    QCOMPARE(recorder.Files()[0].choice.startFolder, QStringLiteral("/tmp"));
    recorder.Clear();
    QVERIFY(recorder.Files().empty());
  }

  // The Qt seam's save dialog, answered by typing a name without extension.
  void theQtSeamShowsWhatWasAskedAndAddsTheExtension() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    vkui::QtModalSeam seam;
    // Filled in while the dialog is open and compared afterwards, when the dialog is no longer
    // there to ask.
    QStringList filters;
    QString suffix;
    bool confirms = false;
    QString directory;
    // Queued before the call because ChooseSaveFile blocks; the timer fires in the dialog's own
    // event loop, when the dialog is the active modal widget.
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      filters = dialog->nameFilters();
      suffix = dialog->defaultSuffix();
      // Qt's option switches the question off, so the test is negated.
      confirms = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
      directory = dialog->directory().absolutePath();
      dialog->selectFile(QStringLiteral("key"));
      // Called by name because QFileDialog::accept is protected.
      QMetaObject::invokeMethod(dialog, "accept");
    });
    const QString chosen = seam.ChooseSaveFile(nullptr, modalfilechoices::BitmapChoice(folder.path()));
    QCOMPARE(filters, (QStringList{"Bitmap Files(*.bmp)", "All Files(*.*)"}));
    QCOMPARE(suffix, QStringLiteral("bmp"));
    QVERIFY(confirms);
    QCOMPARE(directory, QDir(folder.path()).absolutePath());
    // The typed "key" comes back as "key.bmp" in the start folder.
    QCOMPARE(chosen, QDir(folder.path()).absoluteFilePath(QStringLiteral("key.bmp")));
  }

  void theQtSeamsCancelGivesNoPath() {
    vkui::QtModalSeam seam;
    // As above, the answer must be queued before the blocking call.
    QTimer::singleShot(0, [] {
      if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) dialog->reject();
    });
    QCOMPARE(seam.ChooseOpenFile(nullptr, modalfilechoices::BitmapChoice(QDir::tempPath())), QString());
  }
};

VK_QTEST_MAIN(ModalFileChoicesTest)
#include "test_modal_file_choices.moc"
