#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace tavix {

// Bounds on the texts a provider's catalogue or guide may hand us, so that one
// absurd line cannot become a name of millions of characters. Sizes count
// UTF-8 bytes.
struct IngestBounds {
    // Names, titles, group titles and ids: longer ones are cut.
    static constexpr qsizetype kMaxNameBytes = 1024;
    // Descriptions: longer ones are cut.
    static constexpr qsizetype kMaxDescriptionBytes = 64 * 1024;
    // Stream, logo and poster addresses: a longer stream address skips its
    // entry, a longer image address is dropped.
    static constexpr qsizetype kMaxAddressBytes = 8 * 1024;
};

// `text` itself when its UTF-8 form fits in `maxBytes`, else its longest
// start that does, never splitting a character. `cut` is set when it cut.
QString boundedText(const QString& text, qsizetype maxBytes, bool* cut = nullptr);

// The length of the longest start of the UTF-8 bytes that fits in `maxBytes`
// without splitting a character.
qsizetype utf8CutLength(QByteArrayView bytes, qsizetype maxBytes);

// The UTF-8 length of `text` (unpaired surrogates count as U+FFFD).
qsizetype utf8Length(QStringView text);

// True for addresses the player may open (its network schemes, by the text
// before the first ":", in any case).
bool isPlayableStreamAddress(QStringView address);
// True for http and https addresses: the only images we fetch.
bool isWebImageAddress(QStringView address);

// What a parse left out or changed, for the sync's diagnostics.
struct ParseWarnings {
    qint64 repairedText = 0;   // invalid UTF-8 sequences replaced by U+FFFD
    qint64 cutTexts = 0;       // names, titles or descriptions cut to their bound
    qint64 longAddresses = 0;  // entries or images skipped for an over-long address
    qint64 unsafeStreams = 0;  // entries skipped for a stream scheme the player refuses
    qint64 unsafeImages = 0;   // logos and posters dropped for a scheme other than http(s)

    bool any() const { return repairedText || cutTexts || longAddresses || unsafeStreams || unsafeImages; }
    ParseWarnings& operator+=(const ParseWarnings& other);
    // "cut 2 texts, skipped 1 entry with an unsafe stream address, …"
    QString describe() const;
};

}  // namespace tavix
