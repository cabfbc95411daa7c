/*
 * Fetches files, the guide and the playlist from a fake panel over HTTP and checks status, body,
 * content type and byte ranges. Each test sets the panel up with hostFile, setGuide or injectPath,
 * takes the URL from the panel and fetches it through one coroutine that boils the reply down to
 * an Answer. Injected answers are used up before the hosted file shows again, so the order of the
 * requests matters there.
 */
#include <gtest/gtest.h>

#include <qcoro/qcoronetworkreply.h>
#include <qcoro/qcorotask.h>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <memory>

#include "fakes/compression/compression.h"
#include "fakes/xtream/fake_xtream_panel.h"
#include "wait_for.h"

namespace tavix::fakes {
namespace {

struct Answer {
    int status = 0;
    QByteArray body;
    QByteArray contentType;
    QByteArray contentRange;
};

// The URL and range are copies, so they stay valid while the coroutine is suspended; the manager
// must outlive it. An empty range sends no Range header at all. Network errors are not recorded,
// so a request without an HTTP answer ends with status 0.
QCoro::Task<Answer> fetch(QNetworkAccessManager& network, QString url, QByteArray range, bool head) {
    QNetworkRequest request{QUrl(url)};
    if (!range.isEmpty()) {
        request.setRawHeader("Range", range);
    }
    std::unique_ptr<QNetworkReply> reply(head ? network.head(request) : network.get(request));
    co_await reply.get();
    Answer answer;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.body = reply->readAll();
    answer.contentType = reply->rawHeader("Content-Type");
    answer.contentRange = reply->rawHeader("Content-Range");
    co_return answer;
}

class PanelFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_network.setProxy(QNetworkProxy::NoProxy);
        ASSERT_TRUE(m_panel.start());
    }
    Answer get(const QString& url, const QByteArray& range = {}, bool head = false) {
        return test::waitFor(fetch(m_network, url, range, head));
    }

    QNetworkAccessManager m_network;
    // The account holds a space, a non-ASCII letter, & and #. In a URL an unescaped & would start
    // a new parameter and # the fragment, so a URL that carries the account has to escape them.
    FakeXtreamPanel m_panel{QString::fromUtf8("u sér"), QStringLiteral("p&w#1")};
    const QByteArray m_xml = QByteArray("<?xml version=\"1.0\"?><tv><channel id=\"a\"/></tv>").repeated(40);
};

TEST_F(PanelFilesTest, HostedFilesArePackedAsAskedWithTheirContentType) {
    struct Case {
        const char* path;
        Compression compression;
        QByteArray expectedBody;
        QByteArray contentType;
    };
    // The .xml and .m3u rows host the same bytes without compression, so their differing content
    // types have to come from the path.
    const Case cases[] = {
        {"/epg/guide.xml", Compression::None, m_xml, "application/xml"},
        {"/epg/guide.xml.gz", Compression::Gzip, gzipCompress(m_xml), "application/gzip"},
        {"/epg/guide.xml.xz", Compression::Xz, xzCompress(m_xml), "application/x-xz"},
        {"/epg/guide.xml.zip", Compression::Zip, zipArchive(QStringLiteral("guide.xml"), m_xml),
         "application/zip"},
        {"/lists/all.m3u", Compression::None, m_xml, "audio/x-mpegurl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        m_panel.hostFile(QString::fromLatin1(c.path), m_xml, c.compression);
        const Answer answer = get(m_panel.fileUrl(QString::fromLatin1(c.path)));
        EXPECT_EQ(answer.status, 200);
        EXPECT_EQ(answer.contentType, c.contentType);
        // Packed by the panel the way the helpers pack (xz and zip carry no
        // time stamps that differ between two runs).
        EXPECT_EQ(answer.body.size(), c.expectedBody.size());
        EXPECT_EQ(answer.body.left(4), c.expectedBody.left(4));
    }
}

TEST_F(PanelFilesTest, RangesOfHostedFilesAndTheGuide) {
    m_panel.hostFile(QStringLiteral("/g.xml"), m_xml);
    const QString url = m_panel.fileUrl(QStringLiteral("/g.xml"));
    const QByteArray total = QByteArray::number(m_xml.size());
    struct Case {
        QByteArray range;
        int status;
        QByteArray body;
        QByteArray contentRange;
    };
    // The text is 47 bytes repeated 40 times, 1880 in all. Both ends of a range are inclusive, so
    // 0-63 is 64 bytes; -5 means the last five, 1875-1879; an end past the file is clamped to
    // 1879; a start past it gives 416 with just the total.
    const Case cases[] = {
        {"bytes=0-63", 206, m_xml.left(64), "bytes 0-63/" + total},
        {"bytes=10-", 206, m_xml.mid(10), "bytes 10-" + QByteArray::number(m_xml.size() - 1) + "/" + total},
        {"bytes=-5", 206, m_xml.right(5),
         "bytes " + QByteArray::number(m_xml.size() - 5) + "-" + QByteArray::number(m_xml.size() - 1) + "/" +
             total},
        {"bytes=0-999999", 206, m_xml, "bytes 0-" + QByteArray::number(m_xml.size() - 1) + "/" + total},
        {"bytes=999999-", 416, QByteArray(), "bytes */" + total},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range.toStdString());
        const Answer answer = get(url, c.range);
        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(answer.body, c.body);
        EXPECT_EQ(answer.contentRange, c.contentRange);
    }
    m_panel.setGuide(m_xml, Compression::Gzip);
    // The range counts packed bytes, not text: the first two are the gzip signature.
    const Answer head = get(m_panel.guideUrl(), "bytes=0-1");
    EXPECT_EQ(head.status, 206);
    EXPECT_EQ(head.body, QByteArray("\x1f\x8b"));
}

TEST_F(PanelFilesTest, GuideAndPlaylistAnswerOnlyThePanelAccount) {
    m_panel.setGuide(m_xml);
    EXPECT_EQ(get(m_panel.guideUrl()).body, m_xml);
    EXPECT_TRUE(get(m_panel.playlistUrl()).body.startsWith("#EXTM3U"));
    // Built by hand, since guideUrl() and playlistUrl() give addresses that the panel accepts.
    const QString wrong = m_panel.host() + QStringLiteral("/xmltv.php?username=x&password=y");
    EXPECT_EQ(get(wrong).status, 401);
    EXPECT_EQ(get(m_panel.host() + QStringLiteral("/get.php?username=x&password=y")).status, 401);
}

TEST_F(PanelFilesTest, InjectedAnswersComeFirstThenTheFileAgain) {
    m_panel.hostFile(QStringLiteral("/l.m3u"), "#EXTM3U\n");
    // The two answers are served in the order given, one per request; the third request reaches
    // the file.
    m_panel.injectPath(QStringLiteral("/l.m3u"),
                       {FakeResponse::text("<html>busy</html>", 503), FakeResponse::empty(403)});
    const QString url = m_panel.fileUrl(QStringLiteral("/l.m3u"));
    EXPECT_EQ(get(url).status, 503);
    EXPECT_EQ(get(url).status, 403);
    const Answer answer = get(url);
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, QByteArray("#EXTM3U\n"));
    EXPECT_EQ(get(url, {}, true).status, 200);
}

}  // namespace
}  // namespace tavix::fakes
