// The fonts and pictures the program carries in its resources: the two design
// families resolve by name (every weight the theme uses) once loaded, and the
// icon and logo are drawable pictures of the expected shape.

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QImageReader>

#include "bundled_fonts.h"

namespace {

const QString kDisplay = QStringLiteral("Bricolage Grotesque");
const QString kText = QStringLiteral("Onest");

// Pixels a viewer would see: anything not fully transparent.
int visiblePixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0)
                ++count;
        }
    }
    return count;
}

TEST(BundledFonts, DesignFamiliesResolveInEveryThemeWeightOnceLoaded) {
    // Only where the machine has neither family does what resolves afterwards
    // prove it came from the resources.
    if (QFontDatabase::hasFamily(kDisplay) || QFontDatabase::hasFamily(kText))
        GTEST_SKIP() << "the design families are installed on this machine";

    const QStringList added = tavix::loadBundledFonts();
    EXPECT_TRUE(added.contains(kDisplay)) << added.join(QLatin1String(", ")).toStdString();
    EXPECT_TRUE(added.contains(kText)) << added.join(QLatin1String(", ")).toStdString();
    ASSERT_TRUE(QFontDatabase::hasFamily(kDisplay));
    ASSERT_TRUE(QFontDatabase::hasFamily(kText));

    for (const QString& family : {kDisplay, kText}) {
        for (const int weight : {400, 500, 600, 700}) {
            QFont font(family);
            font.setWeight(QFont::Weight(weight));
            const QFontInfo resolved(font);
            EXPECT_EQ(resolved.family(), family) << weight;
            EXPECT_EQ(resolved.weight(), weight) << family.toStdString();
        }
    }
}

TEST(BundledPictures, AppIconIsSquareAndDrawable) {
    const QIcon icon(QString::fromLatin1(tavix::kAppIconResource));
    ASSERT_FALSE(icon.isNull());
    const QImage image = icon.pixmap(QSize(64, 64)).toImage();
    ASSERT_EQ(image.size(), QSize(64, 64));
    // A drawn mark, not an empty or solid square.
    const int visible = visiblePixels(image);
    EXPECT_GT(visible, 64 * 64 / 2);
    EXPECT_LT(visible, 64 * 64);
}

TEST(BundledPictures, LogoKeepsTheLockupAspectAndRendersAtTheDecodeSize) {
    QImageReader reader(QStringLiteral(":/tavix/brand/logo.svg"));
    ASSERT_TRUE(reader.canRead()) << reader.errorString().toStdString();
    EXPECT_EQ(reader.size(), QSize(103, 122));
    // The lock-up decodes it at twice its drawn size (47 x 56 at size 28).
    reader.setScaledSize(QSize(47, 56));
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
    EXPECT_GT(visiblePixels(image), 47 * 56 / 2);
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
