/*
 * Looks up a genre's display name in a fixed table compiled into the program. The lookup scans for
 * the id first and picks the language column afterwards, so an unknown id gives no name whatever
 * the language is.
 */
#include "models/tmdb_genres.h"

#include <array>

namespace tavix {

namespace {

// One table row, filled by position, so the texts must stay in the order en, fr, es, tr. When
// adding a row, raise the array size too: a size larger than the number of rows would leave zeroed
// entries with null names.
struct GenreNames {
    qint64 id;
    const char* en;
    const char* fr;
    const char* es;
    const char* tr;
};

// UTF-8 texts.
constexpr std::array<GenreNames, 27> kGenres{{
    {28, "Action", "Action", "Acción", "Aksiyon"},
    {12, "Adventure", "Aventure", "Aventura", "Macera"},
    {16, "Animation", "Animation", "Animación", "Animasyon"},
    {35, "Comedy", "Comédie", "Comedia", "Komedi"},
    {80, "Crime", "Crime", "Crimen", "Suç"},
    {99, "Documentary", "Documentaire", "Documental", "Belgesel"},
    {18, "Drama", "Drame", "Drama", "Dram"},
    {10751, "Family", "Familial", "Familiar", "Aile"},
    {14, "Fantasy", "Fantastique", "Fantasía", "Fantastik"},
    {36, "History", "Histoire", "Historia", "Tarih"},
    {27, "Horror", "Horreur", "Terror", "Korku"},
    {10402, "Music", "Musique", "Música", "Müzik"},
    {9648, "Mystery", "Mystère", "Misterio", "Gizem"},
    {10749, "Romance", "Romance", "Romance", "Romantik"},
    {878, "Science Fiction", "Science-Fiction", "Ciencia ficción", "Bilim kurgu"},
    {10770, "TV Movie", "Téléfilm", "Película de TV", "TV Filmi"},
    {53, "Thriller", "Thriller", "Suspense", "Gerilim"},
    {10752, "War", "Guerre", "Guerra", "Savaş"},
    {37, "Western", "Western", "Western", "Western"},
    {10759, "Action & Adventure", "Action & Aventure", "Acción y aventura", "Aksiyon ve Macera"},
    {10762, "Kids", "Enfants", "Infantil", "Çocuk"},
    {10763, "News", "Actualités", "Noticias", "Haberler"},
    {10764, "Reality", "Téléréalité", "Reality", "Reality"},
    {10765, "Sci-Fi & Fantasy", "SF & Fantastique", "Ciencia ficción y fantasía", "Bilim kurgu ve Fantastik"},
    {10766, "Soap", "Soap", "Telenovela", "Dizi"},
    {10767, "Talk", "Talk-show", "Programa de entrevistas", "Talk Show"},
    {10768, "War & Politics", "Guerre & Politique", "Guerra y política", "Savaş ve Politika"},
}};

}  // namespace

// The code is compared exactly, so "FR" or "fr-CA" falls back to English. For example, 10770 with
// "tr" gives "TV Filmi", and 18 with "de" gives "Drama".
std::optional<QString> tmdbGenreName(qint64 genreId, const QString& languageCode) {
    for (const GenreNames& genre : kGenres) {
        if (genre.id != genreId) {
            continue;
        }
        const char* name = genre.en;
        if (languageCode == u"fr") {
            name = genre.fr;
        } else if (languageCode == u"es") {
            name = genre.es;
        } else if (languageCode == u"tr") {
            name = genre.tr;
        }
        // The table holds raw UTF-8 bytes, so they must be decoded as such to keep letters like
        // "ş" and "é".
        return QString::fromUtf8(name);
    }
    return std::nullopt;
}

}  // namespace tavix
