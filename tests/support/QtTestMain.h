#pragma once
// Qt Test classes of one folder share a program; each class is still run by
// a process of its own, named on the command line:
//   qtest_<folder> <source file name> [Qt Test options]
// A test source ends with VK_QTEST_MAIN(Class) (or one of its variants) and
// includes its own .moc file.
#include <QApplication>
#include <QtTest>

namespace vktest {

using QtTestRun = int (*)(int argc, char** argv);

// Registers the run of one source's test class under the source's file name.
bool RegisterQtTest(const char* sourceFile, QtTestRun run);

}  // namespace vktest

#define VK_QTEST_CONCAT_(a, b) a##b
#define VK_QTEST_CONCAT(a, b) VK_QTEST_CONCAT_(a, b)

// Registers `run` (a function or captureless lambda taking argc and argv) for
// this source file.
#define VK_QTEST_REGISTER(...)                                                                                   \
  namespace {                                                                                                    \
  const bool VK_QTEST_CONCAT(vkQtTestRegistered,                                                                 \
                             __COUNTER__) = vktest::RegisterQtTest(__FILE__,                                     \
                                                                   static_cast<vktest::QtTestRun>(__VA_ARGS__)); \
  }

// As QTEST_MAIN: an application, then the test class.
#define VK_QTEST_MAIN(TestObject)               \
  VK_QTEST_REGISTER([](int argc, char** argv) { \
    QApplication app(argc, argv);               \
    app.setAttribute(Qt::AA_Use96Dpi, true);    \
    TestObject tc;                              \
    QTEST_SET_MAIN_SOURCE_PATH                  \
    return QTest::qExec(&tc, argc, argv);       \
  })

// As QTEST_APPLESS_MAIN: the test class without an application.
#define VK_QTEST_APPLESS_MAIN(TestObject)       \
  VK_QTEST_REGISTER([](int argc, char** argv) { \
    TestObject tc;                              \
    QTEST_SET_MAIN_SOURCE_PATH                  \
    return QTest::qExec(&tc, argc, argv);       \
  })
