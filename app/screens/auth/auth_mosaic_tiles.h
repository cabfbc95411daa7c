#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QStringList>
#include <QVariantList>

namespace tavix {

// The tiles of the sign-in pages' poster wall for QML, recomputed whenever
// the size, the column count or the posters change.
class AuthMosaicTiles : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY inputsChanged)
    Q_PROPERTY(double height READ height WRITE setHeight NOTIFY inputsChanged)
    Q_PROPERTY(int columns READ columns WRITE setColumns NOTIFY inputsChanged)
    Q_PROPERTY(QStringList posters READ posters WRITE setPosters NOTIFY inputsChanged)
    // Maps with number, x, y, width, height, poster, fromColor, toColor.
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY inputsChanged)
public:
    explicit AuthMosaicTiles(QObject* parent = nullptr);

    double width() const { return m_width; }
    void setWidth(double width);
    double height() const { return m_height; }
    void setHeight(double height);
    int columns() const { return m_columns; }
    void setColumns(int columns);
    QStringList posters() const { return m_posters; }
    void setPosters(const QStringList& posters);
    QVariantList tiles() const;

Q_SIGNALS:
    void inputsChanged();

private:
    double m_width = 0;
    double m_height = 0;
    int m_columns = 3;
    QStringList m_posters;
};

}  // namespace tavix
