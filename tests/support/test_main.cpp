#include "platform/NumericLocale.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char* argv[])
{
    // Windows are driven offscreen unless a display was asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings and registry values written by tests never reach the user's own files.
    QTemporaryDir scratch;
    qputenv("LUMIVART_SETTINGS", QFile::encodeName(scratch.filePath(QStringLiteral("settings.ini"))));
    qputenv("LUMIVART_REGISTRY", QFile::encodeName(scratch.filePath(QStringLiteral("registry.json"))));
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    lv::keepCNumbers();
    QApplication::setApplicationName(QStringLiteral("lumivart_tests"));
    return RUN_ALL_TESTS();
}
