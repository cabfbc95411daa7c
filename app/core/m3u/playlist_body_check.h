#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <optional>

namespace tavix {

// Tells an answer that is not a playlist (a web page, JSON, binary or still
// compressed data) by its first bytes, as the body arrives, and hands the
// bytes of a playlist on. Bodies in UTF-16 or UTF-32 with a byte-order mark
// are text. The first few kilobytes wait here until they can be judged.
class PlaylistBodyCheck {
public:
    using Sink = std::function<void(QByteArrayView bytes)>;

    explicit PlaylistBodyCheck(Sink next) : m_next(std::move(next)) {}

    // The next bytes of the body; what the body is when it is not a playlist
    // (nothing more is handed on then).
    std::optional<QString> feed(QByteArrayView bytes);
    // The body has ended.
    std::optional<QString> finish();

    qint64 total() const { return m_total; }
    qsizetype heldBytes() const { return m_head.size(); }

private:
    enum class Stage { Head, FirstCharacter, Passing };

    std::optional<QString> judgeHead();
    std::optional<QString> judgeFirstCharacter(QByteArrayView bytes);

    Sink m_next;
    Stage m_stage = Stage::Head;
    QByteArray m_head;
    qint64 m_total = 0;
};

}  // namespace tavix
