#pragma once

#include <QByteArrayView>
#include <functional>
#include <memory>
#include <stdexcept>

namespace tavix {

// Thrown by GzipInflater for input that is not gzip data, is damaged, or ends
// before its last member does.
class GzipError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Unpacks gzip data handed in pieces as they arrive, without ever holding the
// whole of it: each piece's output goes to the sink as it is produced. Every
// member's CRC-32 and length trailer is checked, so a cut or damaged body is
// an error rather than a shorter document; members that follow one another
// are read as one document.
class GzipInflater {
public:
    using Sink = std::function<void(QByteArrayView unpacked)>;

    explicit GzipInflater(Sink sink);
    ~GzipInflater();
    GzipInflater(const GzipInflater&) = delete;
    GzipInflater& operator=(const GzipInflater&) = delete;

    // Throws GzipError; an exception thrown by the sink passes through.
    void feed(QByteArrayView packed);
    // The input has ended: throws GzipError when it ended inside a member or
    // held no member at all.
    void finish();

private:
    struct Stream;
    std::unique_ptr<Stream> m_stream;
    Sink m_sink;
};

}  // namespace tavix
