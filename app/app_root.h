#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QVariantMap>
#include <memory>

#include <qcoro/qcorotask.h>

namespace tavix {

class ProviderContainer;
class Router;

// The app's root scope for QML: owns the state container of the run, loads
// the start-up snapshot and the response cache before the first page, then
// hands the router to the page stack. It also picks the language from the
// system's list (again when that list changes) and reports the application's
// lifecycle changes to the tracker.
class AppRoot : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QObject* router READ router NOTIFY readyChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)
    Q_PROPERTY(QString language READ language NOTIFY languageChanged)
public:
    explicit AppRoot(QObject* parent = nullptr);
    ~AppRoot() override;

    QObject* router() const;
    bool ready() const { return m_router != nullptr; }
    const QString& language() const { return m_language; }

    // The view model of a screen's page, owned by `owner` (the page item) so it
    // goes with the page; null for screens that need none.
    Q_INVOKABLE QObject* createViewModel(const QString& screen, const QVariantMap& arguments, QObject* owner);

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void readyChanged();
    void languageChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCoro::Task<void> start();
    void chooseLanguage();

    std::unique_ptr<ProviderContainer> m_container;
    std::shared_ptr<Router> m_router;
    QString m_language;
};

}  // namespace tavix
