#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "core/guide/guide_window.h"
#include "models/channel.h"

namespace tavix {

// The guide grid's rows for a ListView: per channel its number, title, logo,
// catch-up mark and the cells of the programmes inside the time window, in
// pixels of the shared timeline width.
class GuideRowsModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        ChannelIdRole = Qt::UserRole + 1,
        NumberRole,
        TitleRole,
        LogoUrlRole,
        ArchiveRole,
        // A list of {x, width, title, current, focused, progress}.
        CellsRole,
    };

    struct Inputs {
        const GuideWindow* window = nullptr;
        std::function<QList<EpgProgram>(int row)> programsOf;
        // The focused row and programme id (none at live).
        std::function<std::pair<int, std::optional<QString>>()> focus;
        QString language = QStringLiteral("en");
    };

    explicit GuideRowsModel(Inputs inputs, QObject* parent = nullptr);

    void setChannels(QList<Channel> channels);
    const QList<Channel>& channels() const { return m_channels; }
    void setTimelineWidth(double width);
    double timelineWidth() const { return m_width; }
    // The window, the programmes or the focus moved: every row's cells are
    // read again (only the built delegates ask).
    void cellsChanged();
    void cellsChanged(int row);

    QVariantList cellsOf(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    Inputs m_inputs;
    QList<Channel> m_channels;
    double m_width = 0;
};

// The address of a channel's picture: logo, else cover, else TMDB poster.
QString guideImageUrlOf(const Channel& channel);

}  // namespace tavix
