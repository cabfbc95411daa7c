#pragma once

#include <QObject>
#include <QString>

namespace tavix {

class ProviderContainer;

// What a view hands a live catalogue id to: reads the row, counts its
// copies across the profile's sources and opens it through live navigation,
// with this object as the calling page (gone with its owner).
class LiveChannelOpener : public QObject {
    Q_OBJECT
public:
    LiveChannelOpener(ProviderContainer& container, QObject* parent = nullptr);

    // An empty category opens across every source.
    Q_INVOKABLE void open(const QString& channelId, const QString& liveCategoryId = QString());

private:
    ProviderContainer& m_container;
};

}  // namespace tavix
