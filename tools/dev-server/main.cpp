// tavix-dev-server: a stand-in backend and Xtream panel on 127.0.0.1 with a
// generated catalogue, a guide with catch-up, and short test streams, for
// running the app without any outside service (`make run`).
//
//   tavix-dev-server [--port N] [--panel-port N] [--picture-port N] [--live N] [--films N] [--series N]
//                    [--media-dir DIR] [--no-ffmpeg] [--ready-file PATH] ...
//
// Everything lives in memory: stopping the server forgets the accounts,
// profiles and sources created meanwhile.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>
#include <optional>

#include "fakes/dev/dev_environment.h"
#include "stop_signals.h"

using tavix::fakes::DevEnvironment;
using tavix::fakes::DevEnvironmentOptions;

namespace {

// Used when a port option is absent. The help texts in parseSettings repeat these numbers as plain
// text, so a change here needs one there too.
constexpr quint16 kDefaultBackendPort = 8787;
constexpr quint16 kDefaultPanelPort = 8788;
constexpr quint16 kDefaultPicturePort = 8789;

// Built on first use and shared by every caller, so all output goes through one buffer in order.
// Text ended with '\n' may stay in that buffer; Qt::endl writes it out.
QTextStream& out() {
    static QTextStream stream(stdout);
    return stream;
}

QTextStream& err() {
    static QTextStream stream(stderr);
    return stream;
}

struct Settings {
    DevEnvironmentOptions environment;
    QString readyFile;
};

// Gives the option's number, the fallback when the option is absent, or nullopt after printing a
// message. The fallback is returned as it is, without a check against max. With max 50,
// "--seasons=50" gives 50, while "--seasons=51", "--seasons=-1" and "--seasons=x" give nullopt.
std::optional<int> countOption(const QCommandLineParser& parser, const QCommandLineOption& option,
                               int fallback, int max) {
    if (!parser.isSet(option))
        return fallback;
    bool ok = false;
    const int value = parser.value(option).toInt(&ok);
    // toInt also clears ok for a number too large for int, such as 3000000000, so overflow is
    // refused like text that is no number.
    if (!ok || value < 0 || value > max) {
        err() << "tavix-dev-server: --" << option.names().first() << " wants a whole number from 0 to " << max
              << Qt::endl;
        return std::nullopt;
    }
    return value;
}

// Declares the options, reads them and builds the settings, in that order. A nullopt means the
// reason has already been printed, and main only has to exit with 2.
std::optional<Settings> parseSettings(const QCoreApplication& app) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Stand-in backend and Xtream panel with generated content for running Tavix locally."));
    parser.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Backend port (default 8787)."),
                                  QStringLiteral("N"));
    const QCommandLineOption panelPort(QStringLiteral("panel-port"),
                                       QStringLiteral("Panel port (default 8788)."), QStringLiteral("N"));
    const QCommandLineOption picturePort(QStringLiteral("picture-port"),
                                         QStringLiteral("Port of the posters and logos (default 8789)."),
                                         QStringLiteral("N"));
    const QCommandLineOption live(QStringLiteral("live"), QStringLiteral("Live channels (default 300)."),
                                  QStringLiteral("N"));
    const QCommandLineOption films(QStringLiteral("films"), QStringLiteral("Films (default 500)."),
                                   QStringLiteral("N"));
    const QCommandLineOption series(QStringLiteral("series"), QStringLiteral("Series (default 100)."),
                                    QStringLiteral("N"));
    const QCommandLineOption seasons(QStringLiteral("seasons"),
                                     QStringLiteral("Seasons per series (default 3)."), QStringLiteral("N"));
    const QCommandLineOption episodes(
        QStringLiteral("episodes"), QStringLiteral("Episodes per season (default 8)."), QStringLiteral("N"));
    const QCommandLineOption categories(QStringLiteral("categories"),
                                        QStringLiteral("Categories per kind (default 12)."),
                                        QStringLiteral("N"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Catalogue seed (default 7)."),
                                  QStringLiteral("N"));
    const QCommandLineOption email(QStringLiteral("email"),
                                   QStringLiteral("Demo account e-mail (default demo@tavix.test)."),
                                   QStringLiteral("ADDRESS"));
    const QCommandLineOption password(QStringLiteral("password"),
                                      QStringLiteral("Demo account password (default: random for this run)."),
                                      QStringLiteral("TEXT"));
    const QCommandLineOption panelUser(QStringLiteral("panel-user"),
                                       QStringLiteral("Panel user name (default demo)."),
                                       QStringLiteral("NAME"));
    const QCommandLineOption panelPassword(QStringLiteral("panel-password"),
                                           QStringLiteral("Panel password (default: random for this run)."),
                                           QStringLiteral("TEXT"));
    const QCommandLineOption mediaDir(
        QStringLiteral("media-dir"),
        QStringLiteral("Folder of the generated test streams, reused between runs "
                       "(default: dev-server-media beside the build's bin folder)."),
        QStringLiteral("DIR"));
    const QCommandLineOption noFfmpeg(
        QStringLiteral("no-ffmpeg"),
        QStringLiteral("Serve placeholder bodies instead of real test streams."));
    const QCommandLineOption ffmpeg(QStringLiteral("ffmpeg"),
                                    QStringLiteral("The ffmpeg program (default /usr/bin/ffmpeg)."),
                                    QStringLiteral("PATH"));
    const QCommandLineOption readyFile(
        QStringLiteral("ready-file"),
        QStringLiteral("Written once the servers listen (backend_url=…, "
                       "panel_url=…, avatar_url=…, tmdb_image_url=…, web_url=…); removed on exit."),
        QStringLiteral("PATH"));
    parser.addOptions({port, panelPort, picturePort, live, films, series, seasons, episodes, categories, seed,
                       email, password, panelUser, panelPassword, mediaDir, noFfmpeg, ffmpeg, readyFile});
    // Ends the process by itself for --help, an unknown option or a missing value, so the code
    // after it sees a command line that parsed. The value calls below depend on it having run.
    parser.process(app);

    Settings settings;
    DevEnvironmentOptions& options = settings.environment;
    // All ten numbers are read before the check that gives up, so a command line with several bad
    // ones gets a message for each.
    const auto backendPortValue = countOption(parser, port, kDefaultBackendPort, 65535);
    const auto panelPortValue = countOption(parser, panelPort, kDefaultPanelPort, 65535);
    const auto picturePortValue = countOption(parser, picturePort, kDefaultPicturePort, 65535);
    // The catalogue's fallbacks are the values a default-constructed options struct holds, so its
    // own defaults stay in force; the numbers in the help texts are written separately.
    const auto liveValue = countOption(parser, live, options.catalogue.liveChannels, 100000);
    const auto filmsValue = countOption(parser, films, options.catalogue.films, 1000000);
    const auto seriesValue = countOption(parser, series, options.catalogue.series, 100000);
    const auto seasonsValue = countOption(parser, seasons, options.catalogue.seasonsPerSeries, 50);
    const auto episodesValue = countOption(parser, episodes, options.catalogue.episodesPerSeason, 99);
    const auto categoriesValue = countOption(parser, categories, options.catalogue.categoriesPerKind, 1000);
    // 1 << 30 is 1073741824, which fits in int, and with the lower bound of 0 the later cast to
    // quint32 keeps the value.
    const auto seedValue = countOption(parser, seed, int(options.catalogue.seed), 1 << 30);
    if (!backendPortValue || !panelPortValue || !picturePortValue || !liveValue || !filmsValue ||
        !seriesValue || !seasonsValue || !episodesValue || !categoriesValue || !seedValue)
        return std::nullopt;
    options.backendPort = quint16(*backendPortValue);
    options.panelPort = quint16(*panelPortValue);
    options.picturePort = quint16(*picturePortValue);
    options.catalogue.liveChannels = *liveValue;
    options.catalogue.films = *filmsValue;
    options.catalogue.series = *seriesValue;
    options.catalogue.seasonsPerSeries = *seasonsValue;
    options.catalogue.episodesPerSeason = *episodesValue;
    // 0 passes countOption but is raised to 1 here, so the environment is not handed a count below
    // one category per kind.
    options.catalogue.categoriesPerKind = std::max(1, *categoriesValue);
    options.catalogue.seed = quint32(*seedValue);
    // Overwritten only when given, since value() of an absent option without a default is empty
    // and would wipe the preset address. The panel user name and the ffmpeg path below are treated
    // the same way.
    if (parser.isSet(email))
        options.demoEmail = parser.value(email);
    // Taken without an isSet check: an absent password and an empty one both arrive as an empty
    // string. The panel password works likewise.
    options.demoPassword = parser.value(password);
    if (parser.isSet(panelUser))
        options.panelUsername = parser.value(panelUser);
    options.panelPassword = parser.value(panelPassword);
    options.media.useFfmpeg = !parser.isSet(noFfmpeg);
    // The demo profile shows how a hidden category keeps its titles off the home rows.
    options.hideFilmCategory = true;
    // Enough favourite films for the favourites rows' See All.
    options.extraFavoriteFilms = 20;
    if (parser.isSet(ffmpeg))
        options.media.ffmpeg = parser.value(ffmpeg);
    // A given folder is taken relative to the working directory, the default relative to the
    // program. absolutePath also resolves the "..": a program in /src/build/bin gets
    // /src/build/dev-server-media.
    options.media.folder =
        parser.isSet(mediaDir)
            ? QDir(parser.value(mediaDir)).absolutePath()
            : QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../dev-server-media"))
                  .absolutePath();
    settings.readyFile = parser.value(readyFile);
    // Checked after the assignments because --email "" counts as set and replaces the preset with
    // nothing.
    if (options.demoEmail.isEmpty() || options.panelUsername.isEmpty()) {
        err() << "tavix-dev-server: --email and --panel-user must not be empty" << Qt::endl;
        return std::nullopt;
    }
    return settings;
}

// Publishes the addresses as key=value lines. QSaveFile writes to a temporary file and puts it in
// place on commit, so a process waiting for the path never reads half of it; on failure a file
// already there stays as it was.
bool writeReadyFile(const QString& path, const DevEnvironment& environment) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray text = "backend_url=" + environment.backendUrl().toUtf8() +
                            "\npanel_url=" + environment.panelUrl().toUtf8() +
                            "\navatar_url=" + environment.avatarUrl().toUtf8() +
                            "\ntmdb_image_url=" + environment.tmdbImageBaseUrl().toUtf8() +
                            "\nweb_url=" + environment.webUrl().toUtf8() +
                            "\nsubtitles_url=" + environment.subtitlesUrl().toUtf8() +
                            "\nsubtitles_api_key=" + environment.subtitlesApiKey().toUtf8() + '\n';
    // The result is not looked at here because commit() returns false after a failed write.
    file.write(text);
    return file.commit();
}

// Needs a started environment, whose addresses and accounts it prints. The passwords come from the
// environment too, as the parsed options hold an empty one when none was given.
void printSummary(DevEnvironment& environment) {
    const auto& options = environment.options();
    out() << "tavix-dev-server is running.\n"
          << "  backend        " << environment.backendUrl() << "   (TAVIX_BACKEND_URL)\n"
          << "  avatars        " << environment.avatarUrl() << "   (TAVIX_AVATAR_URL)\n"
          << "  demo account   " << environment.demoEmail() << " / " << environment.demoPassword() << '\n'
          << "  Xtream panel   " << environment.panelUrl() << "   user " << environment.panelUsername()
          << "   password " << environment.panelPassword() << '\n'
          << "  pictures       " << environment.pictureUrl() << "   (posters and logos)\n"
          << "  subtitles      " << environment.subtitlesUrl() << "   (TAVIX_SUBTITLES_URL)\n"
          << "  catalogue      " << options.catalogue.liveChannels << " live, " << options.catalogue.films
          << " films, " << options.catalogue.series << " series (" << options.catalogue.seasonsPerSeries
          << " seasons of " << options.catalogue.episodesPerSeason << " episodes), "
          << options.catalogue.categoriesPerKind << " categories per kind\n"
          << "  guide          " << environment.guideProgrammes() << " programmes, " << options.guideDaysBack
          << " days back to " << options.guideDaysAhead << " ahead\n";
    if (environment.media().isEncoded()) {
        out() << "  test streams   " << options.media.folder << '\n';
    } else {
        out() << "  test streams   placeholders (not playable)";
        if (!environment.media().problem().isEmpty())
            out() << ": " << environment.media().problem();
        out() << '\n';
    }
    // Qt::endl pushes out the whole summary before main enters the event loop, where nothing here
    // would flush it.
    out() << "The demo account has no profile and no source: onboarding asks for the panel above.\n"
          << "Stop with Ctrl+C." << Qt::endl;
}

}  // namespace

// Exits with 2 for a bad command line, 1 when the environment cannot start or the ready file
// cannot be written, and otherwise with the event loop's code.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tavix-dev-server"));
    const std::optional<Settings> settings = parseSettings(app);
    if (!settings)
        return 2;

    // Set up before the environment starts, so a signal during start() is kept as a byte in the
    // socket pair and acted on once exec() runs. Being declared first, it also outlives the
    // environment, and the default signal actions return only after the environment is gone.
    tavix::devserver::StopSignals stopSignals;
    QObject::connect(&stopSignals, &tavix::devserver::StopSignals::stopRequested, &app,
                     [](int) { QCoreApplication::quit(); });

    if (settings->environment.media.useFfmpeg)
        out() << "Preparing the test streams in " << settings->environment.media.folder << " ..." << Qt::endl;
    DevEnvironment environment(settings->environment);
    if (!environment.start()) {
        err() << "tavix-dev-server: " << environment.errorString() << Qt::endl;
        return 1;
    }
    // Comes after a successful start, so whoever finds the file can connect at once.
    if (!settings->readyFile.isEmpty() && !writeReadyFile(settings->readyFile, environment)) {
        err() << "tavix-dev-server: cannot write " << settings->readyFile << Qt::endl;
        return 1;
    }
    printSummary(environment);
    const int code = app.exec();
    // Removed while the environment still exists; a leftover file would tell the next waiting
    // process that servers are listening.
    if (!settings->readyFile.isEmpty())
        QFile::remove(settings->readyFile);
    out() << "tavix-dev-server stopped." << Qt::endl;
    return code;
}
