#pragma once

#include <QList>
#include <QNetworkAccessManager>
#include <QPointer>

namespace tavix {

class DeferredNetworkReply;

// A network access manager that runs at most `limit` downloads at once (the
// rest wait in the order they were asked for), so a screen full of posters
// does not open dozens of connections at a time. Requests with a body
// (uploads) are not held back.
class LimitedNetworkAccessManager : public QNetworkAccessManager {
    Q_OBJECT
public:
    explicit LimitedNetworkAccessManager(int limit, QObject* parent = nullptr);
    ~LimitedNetworkAccessManager() override;

    int limit() const { return m_limit; }
    int running() const { return m_running; }
    // The most downloads that ever ran at the same time.
    int mostRunning() const { return m_mostRunning; }

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                                 QIODevice* outgoingData) override;

private:
    struct Waiting {
        Operation operation;
        QNetworkRequest request;
        QPointer<DeferredNetworkReply> reply;
    };

    void startWaiting();

    int m_limit;
    int m_running = 0;
    int m_mostRunning = 0;
    // Set once the manager is going: the base class then deletes the replies,
    // and a running download's end must not start a waiting one.
    bool m_closing = false;
    QList<Waiting> m_waiting;
    // The downloads under way: the base class aborts them as it goes, after
    // this class's own part is gone, so they are cut from it first.
    QList<QPointer<QNetworkReply>> m_active;
};

}  // namespace tavix
