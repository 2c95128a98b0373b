/*
 * Answers every modal request at once, so code that waits for a user goes on without one: message
 * boxes get their default answer, the others IDCANCEL, 0 or an empty path.
 */
#include "vorlign/shell/ConsoleModalSeam.h"

#include <cstdio>

#include "vorlign/core/LogFile.h"

int CConsoleModalSeam::MessageBox(QWidget*, const QString& text, const QString& caption, unsigned type) {
  const QByteArray t = text.toUtf8();
  const QByteArray c = caption.toUtf8();
  // An empty caption prints as "Vorlign" here, while the log line keeps it empty.
  std::fprintf(stderr, "%s: %s\n", c.isEmpty() ? "Vorlign" : c.constData(), t.constData());
  CLogFile::GetInstance()->WriteLog(LOG_TYPE_INFO, "Message box [%s]: %s", c.constData(), t.constData());
  return vkui::DefaultAnswer(type);
}

int CConsoleModalSeam::RunModal(QDialog&) { return IDCANCEL; }

int CConsoleModalSeam::TrackPopupMenu(QWidget*, const std::vector<vkui::MenuItem>&, const QPoint&) { return 0; }

QString CConsoleModalSeam::ChooseOpenFile(QWidget*, const vkui::FileChoice&) { return QString(); }

QString CConsoleModalSeam::ChooseSaveFile(QWidget*, const vkui::FileChoice&) { return QString(); }
