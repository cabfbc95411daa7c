/*
 * Checks that pinning the local time zone fills in TZ only when it is unset, and restores the
 * variable afterwards because the whole process shares it.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QtGlobal>
#include <optional>

#include "base/time/local_time_zone.h"

namespace tavix {
namespace {

// Puts TZ back as the test found it.
class SavedTimeZone {
public:
    SavedTimeZone() {
        // An unset variable and one set to empty text are different states; the optional keeps
        // them apart for the restore.
        if (qEnvironmentVariableIsSet("TZ"))
            m_value = qgetenv("TZ");
    }
    ~SavedTimeZone() {
        if (m_value)
            qputenv("TZ", *m_value);
        else
            qunsetenv("TZ");
    }

private:
    std::optional<QByteArray> m_value;
};

TEST(LocalTimeZone, AnUnsetZoneNamesTheSystemFileAndASetOneStays) {
    const SavedTimeZone saved;
    qunsetenv("TZ");
    pinLocalTimeZone();
    if (QFileInfo::exists(QStringLiteral("/etc/localtime")))
        EXPECT_EQ(qgetenv("TZ"), QByteArrayLiteral(":/etc/localtime"));
    else
        EXPECT_FALSE(qEnvironmentVariableIsSet("TZ")) << "no system file to name";

    // Replaces whatever the first half left, so the second call meets a zone that was chosen
    // explicitly.
    qputenv("TZ", QByteArrayLiteral("Europe/Istanbul"));
    pinLocalTimeZone();
    EXPECT_EQ(qgetenv("TZ"), QByteArrayLiteral("Europe/Istanbul"));
}

}  // namespace
}  // namespace tavix
