// The host's browser opener, with handlers of its own in place of the
// desktop's: only web addresses may reach a handler, whatever the caller
// checked before.

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QObject>
#include <QUrl>

#include "desktop_services.h"

namespace tavix {
namespace {

class Handler : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;

public Q_SLOTS:
    // Has to be a slot called open, because setUrlHandler finds it by that name through the
    // meta-object system.
    void open(const QUrl& url) { opened.append(url); }
};

TEST(DesktopUrlOpener, OpensOnlyWebAddresses) {
    Handler handler;
    // The schemes to be refused get a handler too, so an address wrongly let through lands in the
    // opened list and fails the count check.
    const QStringList schemes = {"http", "https", "file", "javascript", "ftp", "mailto", "smb", "x-custom"};
    for (const QString& scheme : schemes)
        QDesktopServices::setUrlHandler(scheme, &handler, "open");

    host::DesktopUrlOpener opener;
    const struct {
        const char* address;
        bool opens;
    } cases[] = {
        {"https://tavix.example/help", true},
        {"http://tavix.example/", true},
        {"HTTPS://tavix.example/upper", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://files.example/x", false},
        {"mailto:someone@example.com", false},
        {"smb://share/x", false},
        {"x-custom://run?cmd=1", false},
        {"https:///no-host", false},
        {"/etc/passwd", false},
    };
    // QUrl lowercases the scheme, so the address in capitals counts as https. The last two cases
    // lack a host and a scheme.
    for (const auto& c : cases) {
        handler.opened.clear();
        const QUrl url(QString::fromLatin1(c.address));
        EXPECT_EQ(opener.openUrl(url), c.opens) << c.address;
        EXPECT_EQ(handler.opened.size(), c.opens ? 1 : 0) << c.address;
    }
    // Handlers are registered for the whole process, so they are removed before the local object
    // they point to is destroyed.
    for (const QString& scheme : schemes)
        QDesktopServices::unsetUrlHandler(scheme);
}

}  // namespace
}  // namespace tavix

#include "url_opener_test.moc"
