#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <optional>

#include "models/source.h"

namespace tavix {

// How far the backend's sync of one source has come, as the source record
// reports it: one of four steps with its label, and the count ratio.
class SyncProgressModel : public QObject {
    Q_OBJECT
    // The source's "sync_phase"; empty for none.
    Q_PROPERTY(QString phase READ phase WRITE setPhase NOTIFY changed)
    // "sync_current" and "sync_total": whole numbers, or undefined/null for none.
    Q_PROPERTY(QVariant current READ current WRITE setCurrent NOTIFY changed)
    Q_PROPERTY(QVariant total READ total WRITE setTotal NOTIFY changed)
    // The display language; empty: the platform's languages decide.
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY changed)
    Q_PROPERTY(int step READ step NOTIFY changed)
    Q_PROPERTY(QString stepLine READ stepLine NOTIFY changed)
    Q_PROPERTY(QString stepLabel READ stepLabel NOTIFY changed)
    Q_PROPERTY(bool hasFraction READ hasFraction NOTIFY changed)
    // 0 to 1; meaningful only with a fraction.
    Q_PROPERTY(double fraction READ fractionValue NOTIFY changed)
    // "current / total", raw; empty without a fraction.
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
public:
    static constexpr int kSteps = 4;

    explicit SyncProgressModel(QObject* parent = nullptr);

    // The step 1..4 of a phase text; an unknown or missing phase is step 1.
    static int stepOf(const std::optional<QString>& phase);
    // current / total limited to 0..1; none when the total is not above 0.
    static std::optional<double> fractionOf(std::optional<qint64> current, std::optional<qint64> total);

    // Takes the three fields of the source.
    void setSource(const Source& source);

    QString phase() const { return m_phase.value_or(QString()); }
    void setPhase(const QString& phase);
    QVariant current() const;
    void setCurrent(const QVariant& value);
    QVariant total() const;
    void setTotal(const QVariant& value);
    QString language() const { return m_language; }
    void setLanguage(const QString& language);

    int step() const { return stepOf(m_phase); }
    QString stepLine() const;
    QString stepLabel() const;
    bool hasFraction() const { return fractionOf(m_current, m_total).has_value(); }
    double fractionValue() const { return fractionOf(m_current, m_total).value_or(0.0); }
    QString countText() const;

Q_SIGNALS:
    void changed();

private:
    QString effectiveLanguage() const;

    std::optional<QString> m_phase;
    std::optional<qint64> m_current;
    std::optional<qint64> m_total;
    QString m_language;
};

}  // namespace tavix
