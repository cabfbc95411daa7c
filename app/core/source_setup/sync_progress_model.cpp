/*
 * Turns a source's sync phase and its two counts into display values: step, label, fraction and
 * count text. Only the inputs and the language are stored; the rest is computed at each read,
 * which is why one changed() signal serves all properties. The single setters stay silent on an
 * equal value, while setSource() takes three fields and signals once in any case.
 */
#include "core/source_setup/sync_progress_model.h"

#include <QLocale>
#include <algorithm>

#include "core/l10n/app_localizations.h"
#include "core/source_setup/source_setup_texts.h"

namespace tavix {

namespace {

std::optional<qint64> wholeNumber(const QVariant& value) {
    // No value is kept apart from 0: it becomes nullopt here and an invalid QVariant again in
    // toVariant().
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool ok = false;
    // Text that is no number clears ok and so counts as no value, not as 0.
    const qint64 number = value.toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

QVariant toVariant(const std::optional<qint64>& value) {
    return value ? QVariant(*value) : QVariant();
}

}  // namespace

SyncProgressModel::SyncProgressModel(QObject* parent) : QObject(parent) {}

int SyncProgressModel::stepOf(const std::optional<QString>& phase) {
    if (!phase)
        return 1;
    // Phases not named in this function, such as "connecting" or "fetching", end up as step 1.
    if (*phase == QLatin1String("downloading") || *phase == QLatin1String("parsing"))
        return 2;
    if (*phase == QLatin1String("storing") || *phase == QLatin1String("storing_live"))
        return 3;
    if (*phase == QLatin1String("categories") || *phase == QLatin1String("cleanup"))
        return 4;
    return 1;
}

std::optional<double> SyncProgressModel::fractionOf(std::optional<qint64> current,
                                                    std::optional<qint64> total) {
    // A missing total counts as 0, so the check below also keeps the division away from zero.
    const qint64 all = total.value_or(0);
    if (all <= 0)
        return std::nullopt;
    // 30 of 120 gives 0.25; 150 of 120 gives 1.25 and is cut to 1. A missing current counts as 0.
    const double ratio = static_cast<double>(current.value_or(0)) / static_cast<double>(all);
    return std::clamp(ratio, 0.0, 1.0);
}

void SyncProgressModel::setSource(const Source& source) {
    m_phase = source.syncPhase();
    m_current = source.syncCurrent();
    m_total = source.syncTotal();
    Q_EMIT changed();
}

void SyncProgressModel::setPhase(const QString& phase) {
    // Empty text is stored as none, so that setting "" on a model without a phase changes nothing.
    const std::optional<QString> next = phase.isEmpty() ? std::nullopt : std::optional<QString>(phase);
    if (next == m_phase)
        return;
    m_phase = next;
    Q_EMIT changed();
}

QVariant SyncProgressModel::current() const {
    return toVariant(m_current);
}

void SyncProgressModel::setCurrent(const QVariant& value) {
    const auto next = wholeNumber(value);
    if (next == m_current)
        return;
    m_current = next;
    Q_EMIT changed();
}

QVariant SyncProgressModel::total() const {
    return toVariant(m_total);
}

void SyncProgressModel::setTotal(const QVariant& value) {
    const auto next = wholeNumber(value);
    if (next == m_total)
        return;
    m_total = next;
    Q_EMIT changed();
}

void SyncProgressModel::setLanguage(const QString& language) {
    if (language == m_language)
        return;
    m_language = language;
    Q_EMIT changed();
}

QString SyncProgressModel::effectiveLanguage() const {
    if (!m_language.isEmpty())
        return m_language;
    return AppLocalizations::resolveLanguage(QLocale::system().uiLanguages());
}

QString SyncProgressModel::stepLine() const {
    // For step 3 this gives the word followed by "3/4"; no space is added here.
    return source_setup_texts::stepWord(source_setup_texts::localizationsFor(effectiveLanguage())) +
           QString::number(step()) + QLatin1Char('/') + QString::number(kSteps);
}

QString SyncProgressModel::stepLabel() const {
    return source_setup_texts::stepLabel(source_setup_texts::localizationsFor(effectiveLanguage()), step());
}

QString SyncProgressModel::countText() const {
    if (!hasFraction())
        return QString();
    // hasFraction() has made sure that m_total holds a value above 0. The counts are not limited
    // as the fraction is: 150 of 120 reads "150 / 120".
    return QString::number(m_current.value_or(0)) + QStringLiteral(" / ") + QString::number(*m_total);
}

}  // namespace tavix
