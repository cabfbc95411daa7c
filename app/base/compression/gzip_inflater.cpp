#include "base/compression/gzip_inflater.h"

#include <zlib.h>
#include <array>
#include <string>

namespace tavix {

namespace {

constexpr int kGzipInflateWindow = 16 + MAX_WBITS;  // a gzip wrapper, not zlib's own
constexpr size_t kGzipInflateOutputBytes = 64 * 1024;

}  // namespace

struct GzipInflater::Stream {
    z_stream z{};
    bool ready = false;
    // Bytes of the first member's magic still to be checked.
    int magicSeen = 0;
    // Input has started a member whose trailer has not been read yet.
    bool inMember = false;
    bool anyMember = false;
    std::array<unsigned char, kGzipInflateOutputBytes> out{};
};

GzipInflater::GzipInflater(Sink sink) : m_stream(std::make_unique<Stream>()), m_sink(std::move(sink)) {
    if (inflateInit2(&m_stream->z, kGzipInflateWindow) != Z_OK)
        throw GzipError("cannot start the gzip reader");
    m_stream->ready = true;
}

GzipInflater::~GzipInflater() {
    if (m_stream->ready)
        inflateEnd(&m_stream->z);
}

void GzipInflater::feed(QByteArrayView packed) {
    Stream& s = *m_stream;
    // zlib names a wrong magic "incorrect header check"; the reader of the
    // error needs to know the body was not gzip at all.
    static constexpr unsigned char kMagic[] = {0x1F, 0x8B};
    for (qsizetype i = 0; s.magicSeen < 2 && i < packed.size(); ++i, ++s.magicSeen) {
        if (static_cast<unsigned char>(packed[i]) != kMagic[s.magicSeen])
            throw GzipError("the body is not gzip data");
    }
    s.z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    qsizetype left = packed.size();
    for (;;) {
        if (s.z.avail_in == 0 && left > 0) {
            const uInt take = uInt(qMin<qsizetype>(left, 1 << 30));
            s.z.avail_in = take;
            left -= take;
        }
        if (!s.inMember) {
            if (s.z.avail_in == 0)
                break;
            // Another member follows the one that ended.
            if (s.anyMember && inflateReset(&s.z) != Z_OK)
                throw GzipError("cannot restart the gzip reader");
            s.inMember = true;
            s.anyMember = true;
        }
        s.z.next_out = s.out.data();
        s.z.avail_out = uInt(s.out.size());
        const int status = inflate(&s.z, Z_NO_FLUSH);
        const size_t produced = s.out.size() - s.z.avail_out;
        if (status == Z_DATA_ERROR || status == Z_NEED_DICT || status == Z_MEM_ERROR ||
            status == Z_STREAM_ERROR) {
            throw GzipError(std::string("damaged gzip data (") + (s.z.msg ? s.z.msg : "unreadable") + ")");
        }
        if (produced > 0)
            m_sink(QByteArrayView(reinterpret_cast<const char*>(s.out.data()), qsizetype(produced)));
        if (status == Z_STREAM_END) {
            s.inMember = false;
            continue;
        }
        // All of this piece taken and no output held back: the member goes
        // on in the next piece.
        if (s.z.avail_in == 0 && left == 0 && (s.z.avail_out != 0 || produced == 0))
            break;
    }
}

void GzipInflater::finish() {
    const Stream& s = *m_stream;
    if (s.magicSeen < 2)
        throw GzipError("the body is not gzip data");
    if (s.inMember)
        throw GzipError("the gzip data is cut short (its member has no end)");
}

}  // namespace tavix
