/*
 * Pins down how pathSegment() percent-encodes text for one URL path segment, which characters its
 * second argument spares, and which texts it refuses.
 */
#include <gtest/gtest.h>

#include "core/api/path_segment.h"

namespace tavix {
namespace {

// Encoding works on UTF-8 bytes, so é becomes %C3%A9, and a space becomes %20 rather than a plus.
// Dots pass unless they are the whole of "." or "..".
TEST(PathSegment, EncodesEverythingThatCouldLeaveTheSegment) {
    const struct {
        QString text;
        QByteArray keep;
        QString expected;
    } cases[] = {
        {QStringLiteral("abc-1_2.3~"), {}, QStringLiteral("abc-1_2.3~")},
        {QStringLiteral("a/b?c#d"), {}, QStringLiteral("a%2Fb%3Fc%23d")},
        {QStringLiteral("../x"), {}, QStringLiteral("..%2Fx")},
        {QStringLiteral("..."), {}, QStringLiteral("...")},
        {QStringLiteral(".hidden"), {}, QStringLiteral(".hidden")},
        {QStringLiteral("p ss+w=1&é"), {}, QStringLiteral("p%20ss%2Bw%3D1%26%C3%A9")},
        {QStringLiteral("it's(ok)!*"), {}, QStringLiteral("it%27s%28ok%29%21%2A")},
        {QStringLiteral("it's(ok)!*"), QByteArrayLiteral("!*'()"), QStringLiteral("it's(ok)!*")},
        {QString(), {}, QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pathSegment(c.text, c.keep), c.expected) << c.text.toStdString();
}

// Dots need no escaping, so encoding cannot disarm these two, which URL resolution reads as the
// current and the parent level.
TEST(PathSegment, RefusesDotSegments) {
    for (const char* text : {".", ".."}) {
        EXPECT_THROW(pathSegment(QString::fromLatin1(text)), UnusablePathSegment) << text;
        EXPECT_THROW(pathSegment(QString::fromLatin1(text), QByteArrayLiteral("!*'()")), UnusablePathSegment)
            << text;
    }
}

TEST(PathSegment, TheRefusalLeavesTheTextOutOfItsMessage) {
    try {
        pathSegment(QStringLiteral(".."));
        FAIL() << "no refusal";
    } catch (const UnusablePathSegment& error) {
        // The message must not contain two dots in a row at all, so an ellipsis there would fail
        // too.
        EXPECT_EQ(std::string(error.what()).find(".."), std::string::npos);
    }
}

}  // namespace
}  // namespace tavix
