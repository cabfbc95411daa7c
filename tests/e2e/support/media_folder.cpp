#include "support/media_folder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>

namespace tavix::e2e {

QString mediaFolder() {
    // CTest runs each suite of the one e2e program in a process of its own,
    // several at once: the suite names the folder. Outside a test (a
    // benchmark), the program does.
    const ::testing::TestSuite* suite = ::testing::UnitTest::GetInstance()->current_test_suite();
    const QString owner = suite ? QString::fromUtf8(suite->name())
                                : QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return QStringLiteral(TAVIX_E2E_MEDIA_ROOT "/") + owner;
}

}  // namespace tavix::e2e
