#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace tavix {

// The quality label of a copy: its own quality text when it has one
// (unchanged, so catalogue texts such as "1080p HDR" pass through), else
// guessed from its name, group title and extra texts: "4K DV", "4K HDR10+",
// "4K HDR10", "4K HDR", "4K", "HEVC", "1080p", "720p", "SD" or the empty label.
QString resolveQuality(const std::optional<QString>& quality, const QString& name, const QString& groupTitle,
                       const QStringList& extraTexts);

// 1 ("4K DV") to 10 (nothing recognised); labels are compared by prefix where
// a catalogue text may carry more words ("1080p HDR" ranks as 1080p).
int qualityRank(const QString& label);

// Whether `label` is in the family of the preferred quality. The empty label
// counts as 1080p, and only for that family.
bool matchesQualityFamily(const std::optional<QString>& preferred, const QString& label);

// One copy of a title offered to pickPreferredVariant.
struct QualityCandidate {
    QString quality;
    QString name;
    QString groupTitle;
    QStringList extraTokens;
    QString rawName;
    QString id;
    // What the caller needs to open the copy; never looked at by the choice.
    QVariant payload;

    // The tag of the raw name, or of the name when there is no raw name.
    std::optional<QString> languageTag() const;
    QString label() const;
    QString enrichedLabel() const;
    // rawName, or name when rawName is empty.
    const QString& displayName() const;
};

// The copy to open: the one played last, else the one whose remembered
// label matches, else the best of the preferred quality's family, else the
// best overall (rank, then language, then display name). None only for an
// empty list.
std::optional<QualityCandidate> pickPreferredVariant(const QList<QualityCandidate>& candidates,
                                                     const std::optional<QString>& preferredQuality,
                                                     const std::optional<QString>& lastLabel,
                                                     const std::optional<QString>& lastVariantId);

}  // namespace tavix
