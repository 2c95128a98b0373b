#pragma once
// Pictures of widgets saved into the test output folder for a person to
// look at (Qt Test programs only: they define VK_TEST_OUTPUT_DIR).
#include <QDir>
#include <QString>
#include <QWidget>
#include <QtTest>

namespace vktest {

// Saves a picture of a populated widget; a failed save fails the test.
inline void SaveShot(QWidget* w, const QString& name) {
  QDir().mkpath(QStringLiteral(VK_TEST_OUTPUT_DIR));
  QVERIFY(w->grab().save(QStringLiteral(VK_TEST_OUTPUT_DIR "/%1.png").arg(name)));
}

// Saves a picture of a widget; unlike SaveShot a failed save fails no test.
inline void SavePng(QWidget& w, const char* name) {
  QDir().mkpath(QStringLiteral(VK_TEST_OUTPUT_DIR));
  w.grab().save(QStringLiteral(VK_TEST_OUTPUT_DIR "/") + QLatin1String(name) + QStringLiteral(".png"));
}

}  // namespace vktest
