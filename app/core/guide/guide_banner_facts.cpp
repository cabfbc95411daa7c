/*
 * Gathers the texts and progress of the guide's preview banner from a channel, an optional
 * programme and the given time. Without a programme, the channel's current one fills the texts and
 * the banner counts as live.
 */
#include "core/guide/guide_banner_facts.h"

#include <QLocale>

namespace tavix {

QString guideTimeText(const QDateTime& time) {
    return time.toLocalTime().toString(QStringLiteral("HH:mm"));
}

GuideBannerFacts GuideBannerFacts::of(const std::optional<Channel>& channel,
                                      const std::optional<EpgProgram>& program, const QDateTime& now,
                                      const QString& language, const QString& liveWord) {
    GuideBannerFacts facts;
    if (!channel)
        return facts;
    facts.hasChannel = true;
    facts.title = channel->localizedTitle(language);
    if (channel->logoUrl() && !channel->logoUrl()->isEmpty())
        facts.logoUrl = channel->logoUrl();

    std::optional<EpgProgram> shown = program;
    if (!shown && channel->epg())
        shown = channel->epg()->currentProgram();
    // Both ends are exclusive: a programme from 20:00 to 21:00 is not yet live at exactly 20:00,
    // and its badge then reads "20:00".
    facts.live = !program || (program->startTime() < now && now < program->endTime());
    if (facts.live)
        facts.progress = channel->currentProgramProgress(now);

    facts.badgeText = facts.live ? QLocale(language).toUpper(liveWord)
                      : shown    ? guideTimeText(shown->startTime())
                                 : QString();
    // With neither a given nor a current programme, these fields stay empty while the banner is
    // still live.
    if (shown) {
        facts.hasProgram = true;
        facts.programTitle = shown->title();
        facts.timeSpan =
            guideTimeText(shown->startTime()) + QStringLiteral(" - ") + guideTimeText(shown->endTime());
        facts.description = shown->description().value_or(QString());
    }
    return facts;
}

}  // namespace tavix
