#pragma once

#include <QObject>
#include <QString>

namespace tavix {

class ProviderContainer;

// What a view hands a catalogue id to for playing it directly: reads the row
// and opens it through the play launcher (a film, an episode, or a single
// live channel without a zapping list), with this object as the calling page
// (gone with its owner: nothing opens then).
class ChannelPlayOpener : public QObject {
    Q_OBJECT
public:
    ChannelPlayOpener(ProviderContainer& container, QObject* parent = nullptr);

    // Nothing opens for an unknown id.
    Q_INVOKABLE void play(const QString& channelId);

private:
    ProviderContainer& m_container;
};

}  // namespace tavix
