#pragma once

#include "platform/WebViewPreparation.h"

#include <QApplication>
#include <QTest>

// The main of a test that drives the whole application: a widgets application (the box's
// charts need one), ready for the consumption view's web engine, under the application's
// organisation, so that preferences land in the test's own home.
#define ZELVORA_GUI_TEST_MAIN(TestClass)                                                           \
    int main(int argc, char* argv[])                                                               \
    {                                                                                              \
        prepareWebView();                                                                          \
        QApplication app(argc, argv);                                                              \
        QApplication::setOrganizationName(QStringLiteral("Zelvora"));                              \
        QApplication::setApplicationName(QStringLiteral("ZelvoraGuiTest"));                        \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
