/*
 * Turns the channel list and the guide's window, programmes and focus into rows for a list view.
 * Cells are not stored but computed on each read of CellsRole, so whoever moves the window, the
 * focus or the programmes has to call cellsChanged() for the view to ask again. setChannels()
 * resets the model only when the shared rows no longer match.
 */
#include "core/guide/guide_rows_model.h"

#include <algorithm>

#include <QVariantMap>

namespace tavix {

QString guideImageUrlOf(const Channel& channel) {
    // An empty address counts as missing, so a blank logo still falls through to the cover.
    for (const auto* address : {&channel.logoUrl(), &channel.coverUrl(), &channel.tmdbPosterUrl()}) {
        if (*address && !(*address)->isEmpty())
            return **address;
    }
    return QString();
}

GuideRowsModel::GuideRowsModel(Inputs inputs, QObject* parent)
    : QAbstractListModel(parent), m_inputs(std::move(inputs)) {}

void GuideRowsModel::setChannels(QList<Channel> channels) {
    const qsizetype before = m_channels.size();
    const qsizetype after = channels.size();
    const qsizetype kept = std::min(before, after);
    // A page appended, a reload of the same rows or fewer pages after one:
    // rows that keep their channel keep their delegates, and the focused row
    // its focus; a key pressed meanwhile still finds it.
    qsizetype same = 0;
    while (same < kept && channels.at(same).id() == m_channels.at(same).id())
        ++same;
    // Either list being empty, or one differing id among the shared rows, means a full reset.
    if (kept == 0 || same < kept) {
        beginResetModel();
        m_channels = std::move(channels);
        endResetModel();
        return;
    }
    if (after > before) {
        // Growing from 50 to 100 rows announces 50..99. The list has to be swapped between the
        // begin and end calls, because the view expects rowCount() to change exactly there.
        beginInsertRows(QModelIndex(), int(before), int(after - 1));
        m_channels = std::move(channels);
        endInsertRows();
    } else if (after < before) {
        beginRemoveRows(QModelIndex(), int(after), int(before - 1));
        m_channels = std::move(channels);
        endRemoveRows();
    } else {
        m_channels = std::move(channels);
    }
    // The ids match but titles, logos or programmes may not, so the surviving rows are read again
    // in full.
    Q_EMIT dataChanged(index(0), index(int(kept) - 1));
}

void GuideRowsModel::setTimelineWidth(double width) {
    // qFuzzyCompare is relative and does not work against 0, the initial width; adding 1 to both
    // sides avoids that.
    if (qFuzzyCompare(width + 1, m_width + 1))
        return;
    m_width = width;
    cellsChanged();
}

void GuideRowsModel::cellsChanged() {
    // An empty model has no first row to report. Naming the role spares delegates from rereading
    // titles and logos.
    if (!m_channels.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_channels.size()) - 1), {CellsRole});
}

void GuideRowsModel::cellsChanged(int row) {
    if (row >= 0 && row < m_channels.size())
        Q_EMIT dataChanged(index(row), index(row), {CellsRole});
}

QVariantList GuideRowsModel::cellsOf(int row) const {
    QVariantList cells;
    if (!m_inputs.window || !m_inputs.programsOf || m_width <= 0)
        return cells;
    const GuideWindow& window = *m_inputs.window;
    // Without a focus source, row -1 matches nothing; at live there is no id, so no cell is marked
    // either.
    const auto [focusedRow, focusedId] =
        m_inputs.focus ? m_inputs.focus() : std::pair{-1, std::optional<QString>()};
    for (const EpgProgram& program : window.visiblePrograms(m_inputs.programsOf(row))) {
        const auto cell = window.cellFor(program, m_width);
        if (!cell)
            continue;
        const bool current = window.isCurrent(program);
        cells.append(QVariantMap{
            {QStringLiteral("x"), cell->x},
            {QStringLiteral("width"), cell->width},
            {QStringLiteral("title"), program.title().isEmpty() ? QStringLiteral("...") : program.title()},
            {QStringLiteral("current"), current},
            {QStringLiteral("focused"), row == focusedRow && focusedId && *focusedId == program.id()},
            {QStringLiteral("progress"), current ? window.progressOf(program) : 0.0},
        });
    }
    return cells;
}

int GuideRowsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_channels.size());
}

QVariant GuideRowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_channels.size())
        return {};
    const Channel& channel = m_channels[index.row()];
    switch (role) {
        case ChannelIdRole:
            return channel.id();
        case NumberRole:
            return index.row() + 1;
        case TitleRole:
            return channel.localizedTitle(m_inputs.language);
        case LogoUrlRole:
            return guideImageUrlOf(channel);
        case ArchiveRole:
            return channel.tvArchive();
        case CellsRole:
            return cellsOf(index.row());
        default:
            return {};
    }
}

QHash<int, QByteArray> GuideRowsModel::roleNames() const {
    return {{ChannelIdRole, "channelId"}, {NumberRole, "number"},   {TitleRole, "title"},
            {LogoUrlRole, "logoUrl"},     {ArchiveRole, "archive"}, {CellsRole, "cells"}};
}

}  // namespace tavix
