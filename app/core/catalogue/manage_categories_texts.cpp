/*
 * Supplies the translated texts of the category sheet; a type other than movie or series gets the
 * live label. Each //% line holds the source text for the id below it, so the two must stay
 * together.
 */
#include "core/catalogue/manage_categories_texts.h"

#include <QCoreApplication>

namespace tavix::manage_categories_texts {

QString somethingWentWrong() {
    //% "Something went wrong"
    return qtTrId("manage_categories_failed");
}

QString title(const QString& type) {
    QString label;
    if (type == QLatin1String("movie")) {
        //% "Movies"
        label = qtTrId("manage_categories_movies");
    } else if (type == QLatin1String("series")) {
        //% "Series"
        label = qtTrId("manage_categories_series");
    } else {
        //% "Live TV"
        label = qtTrId("manage_categories_live");
    }
    //% "Manage %1 Categories"
    return qtTrId("manage_categories_title").arg(label);
}

}  // namespace tavix::manage_categories_texts
