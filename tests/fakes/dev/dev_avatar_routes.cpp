/*
 * Draws a deterministic face as SVG text and serves it under a path prefix. The route takes the
 * style from the path and the seed from the query and passes both to svg(), which hashes them and
 * takes colours and eye distance from bits of the hash. An empty picture means an unknown style
 * and becomes a 404.
 */
#include "fakes/dev/dev_avatar_routes.h"

#include <QStringList>

#include "fakes/http/fake_http_server.h"

namespace tavix::fakes {

namespace {

// The 32-bit FNV-1a hash, relying on unsigned wraparound. The cast to quint8 keeps bytes above
// 0x7F from being sign-extended where char is signed.
quint32 fnv1a(const QByteArray& bytes) {
    quint32 hash = 2166136261u;
    for (const char byte : bytes)
        hash = (hash ^ quint32(quint8(byte))) * 16777619u;
    return hash;
}

// Uses the low 24 bits, padded to six digits: 255 gives #0000ff.
QByteArray colour(quint32 value) {
    return QByteArray("#") + QByteArray::number(value & 0xFFFFFF, 16).rightJustified(6, '0');
}

}  // namespace

QByteArray DevAvatarRoutes::svg(const QString& style, const QString& seed) {
    static const QStringList styles{QStringLiteral("lorelei"), QStringLiteral("notionists"),
                                    QStringLiteral("thumbs")};
    const int styleIndex = int(styles.indexOf(style));
    if (styleIndex < 0)
        return {};
    // The separator keeps style and seed apart, so the same letters split differently hash
    // differently.
    const quint32 hash = fnv1a(style.toUtf8() + ':' + seed.toUtf8());
    const QByteArray background = colour(hash);
    // The mask changes the low four bits of each channel, so red stays within F0 to FF, green
    // within C0 to CF and blue within A0 to AF.
    const QByteArray skin = colour(0xF0C8A0 ^ ((hash >> 8) & 0x0F0F0F));
    // The offset is 10 to 15, which puts the eyes at x 35 to 40 and 60 to 65.
    const int eyeOffset = 10 + int((hash >> 24) % 6);
    // A face: round for lorelei, square for notionists, a thumb-like oval.
    QByteArray head;
    switch (styleIndex) {
        case 0:
            head = "<circle cx=\"50\" cy=\"52\" r=\"30\" fill=\"" + skin + "\"/>";
            break;
        case 1:
            head = "<rect x=\"22\" y=\"24\" width=\"56\" height=\"56\" rx=\"10\" fill=\"" + skin + "\"/>";
            break;
        default:
            head = "<ellipse cx=\"50\" cy=\"55\" rx=\"26\" ry=\"34\" fill=\"" + skin + "\"/>";
            break;
    }
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 100\" width=\"100\" height=\"100\">"
           "<rect width=\"100\" height=\"100\" fill=\"" +
           background + "\"/>" + head + "<circle cx=\"" + QByteArray::number(50 - eyeOffset) +
           "\" cy=\"48\" r=\"4\" fill=\"#222\"/><circle cx=\"" + QByteArray::number(50 + eyeOffset) +
           "\" cy=\"48\" r=\"4\" fill=\"#222\"/>"
           "<path d=\"M38 64 Q50 74 62 64\" stroke=\"#222\" stroke-width=\"3\" fill=\"none\"/></svg>";
}

void DevAvatarRoutes::install(FakeHttpServer& server) {
    const QString prefix = QLatin1String(kPrefix) + QStringLiteral("/9.x/");
    server.routePrefix("GET", prefix, [prefix](const RecordedRequest& request) {
        // Exactly two parts are accepted: "lorelei/svg" passes, while "lorelei/svg/" splits into
        // three and is refused.
        const QStringList rest = request.path.mid(prefix.size()).split(QLatin1Char('/'));
        if (rest.size() != 2 || rest.at(1) != QLatin1String("svg"))
            return FakeResponse::text(QStringLiteral("not found"), 404);
        const QByteArray picture = svg(rest.at(0), request.queryValue(QStringLiteral("seed")));
        if (picture.isEmpty())
            return FakeResponse::text(QStringLiteral("unknown style"), 404);
        return FakeResponse::bytes(picture, "image/svg+xml");
    });
}

}  // namespace tavix::fakes
