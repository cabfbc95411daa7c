/*
 * Pins the title and body that describeSyncError gives for a source, word for word, in English,
 * Spanish, French and Turkish. A table holds the expected texts by language and error code, and
 * one test walks it, building a source record and the texts of the language for each row. The
 * other tests cover what the table does not: codes that match no entry, a raw backend message
 * carried by the source, and a language that has to fall back. Since the comparison is exact, a
 * change of wording has to be made in the table as well.
 */
#include <gtest/gtest.h>

#include "core/sources/sync_error_presentation.h"
#include "source_test_support.h"

namespace tavix {
namespace {

// One table row: language and code are the input, title and body the expected output. The
// initialisers are positional and the four fields have the same type, so two swapped values still
// compile and show up only as a failed comparison.
struct PresentationCase {
    // Read as Latin-1, which is enough for the plain tags en, es, fr and tr.
    const char* language;
    // Empty: the source carries no code.
    const char* code;
    // Within each language the row without a code and the backend_internal row have the same body,
    // so the title alone tells them apart. In English the row without a code expects
    // Synchronization failed.
    const char* title;
    // Adjacent literals are joined with nothing in between, so a space at the end of a piece is
    // part of the expected text. Dropping it would glue two words together and fail the row.
    const char* body;
};

// Every code in every language, with the generic title and server-side body for
// a source without a code.
const PresentationCase kCases[] = {
    {"en", "provider_unauthorized", "Invalid credentials",
     "The username or password your provider gave you is no longer accepted. Open the source and "
     "double-check the credentials, then try again."},
    {"en", "provider_not_found", "Source not found",
     "The provider URL no longer exists. Open the source, verify the URL with your provider, and update it "
     "if needed."},
    {"en", "parse_failed", "Could not read the source",
     "We could read the response, but it wasn't a valid playlist. Your provider may be returning an error "
     "page instead of data. Contact them to confirm the account is active."},
    {"en", "provider_unreachable", "Provider unreachable",
     "We couldn't reach your provider's server. This is usually one of: the provider is offline, your phone "
     "or Wi-Fi is offline, or the host has changed. Check your connection, then retry. If it keeps failing, "
     "ask your provider whether their server is up."},
    {"en", "provider_rate_limited", "Provider is rate-limiting us",
     "Your provider temporarily blocked us for too many requests. Wait a few minutes and try again. If it "
     "keeps happening, your account may have a connection limit."},
    {"en", "provider_proxy_required", "Provider is behind a proxy",
     "Your provider's server is sitting behind a corporate proxy that requires its own authentication. The "
     "Tavix server can't reach this kind of provider. Contact your provider to ask whether a direct address "
     "is available."},
    {"en", "provider_blocked", "Provider rejected the request",
     "Your provider returned an error that doesn't match a known case. This usually means the account is "
     "suspended, the region is blocked, or the URL is no longer valid. Contact your provider."},
    {"en", "backend_internal", "Tavix server error",
     "Something went wrong on the Tavix server while syncing. This is on us, not on you or your provider. "
     "Please retry in a few minutes. If it keeps happening, please report it."},
    {"en", "", "Synchronization failed",
     "Something went wrong on the Tavix server while syncing. This is on us, not on you or your provider. "
     "Please retry in a few minutes. If it keeps happening, please report it."},
    {"es", "provider_unauthorized", "Credenciales no válidas",
     "El usuario o contraseña que te dio tu proveedor ya no se aceptan. Abre la fuente, revisa las "
     "credenciales e inténtalo de nuevo."},
    {"es", "provider_not_found", "Fuente no encontrada",
     "La URL del proveedor ya no existe. Abre la fuente, verifica la URL con tu proveedor y actualízala si "
     "hace falta."},
    {"es", "parse_failed", "No se pudo leer la fuente",
     "Hemos podido leer la respuesta, pero no era una lista de reproducción válida. Tu proveedor podría "
     "estar devolviendo una página de error en lugar de datos. Contáctalo para confirmar que la cuenta sigue "
     "activa."},
    {"es", "provider_unreachable", "Proveedor inalcanzable",
     "No hemos podido llegar al servidor de tu proveedor. Suele ser por una de estas causas: el proveedor "
     "está fuera de línea, tu móvil o tu Wi-Fi no tienen conexión, o el host ha cambiado. Revisa tu conexión "
     "e inténtalo de nuevo. Si sigue fallando, pregunta a tu proveedor si su servidor funciona."},
    {"es", "provider_rate_limited", "El proveedor nos está limitando",
     "Tu proveedor nos ha bloqueado temporalmente por hacer demasiadas peticiones. Espera unos minutos e "
     "inténtalo de nuevo. Si sigue ocurriendo, tu cuenta podría tener un límite de conexiones."},
    {"es", "provider_proxy_required", "El proveedor está detrás de un proxy",
     "El servidor de tu proveedor está detrás de un proxy corporativo que requiere su propia autenticación. "
     "El servidor Tavix no puede llegar a este tipo de proveedores. Contacta con tu proveedor para preguntar "
     "si dispone de una dirección directa."},
    {"es", "provider_blocked", "El proveedor rechazó la solicitud",
     "Tu proveedor devolvió un error que no coincide con ningún caso conocido. Normalmente significa que la "
     "cuenta está suspendida, la región está bloqueada o la URL ya no es válida. Contacta con tu proveedor."},
    {"es", "backend_internal", "Error del servidor Tavix",
     "Algo ha fallado en el servidor Tavix durante la sincronización. Es problema nuestro, no tuyo ni de tu "
     "proveedor. Inténtalo de nuevo en unos minutos. Si sigue ocurriendo, repórtalo."},
    {"es", "", "La sincronización ha fallado",
     "Algo ha fallado en el servidor Tavix durante la sincronización. Es problema nuestro, no tuyo ni de tu "
     "proveedor. Inténtalo de nuevo en unos minutos. Si sigue ocurriendo, repórtalo."},
    {"fr", "provider_unauthorized", "Identifiants invalides",
     "Le nom d'utilisateur ou le mot de passe fourni par votre fournisseur n'est plus accepté. Ouvrez la "
     "source, vérifiez les identifiants, puis réessayez."},
    {"fr", "provider_not_found", "Source introuvable",
     "L'URL du fournisseur n'existe plus. Ouvrez la source, vérifiez l'URL auprès de votre fournisseur et "
     "mettez-la à jour si nécessaire."},
    {"fr", "parse_failed", "Impossible de lire la source",
     "Nous avons reçu une réponse, mais ce n'était pas une playlist valide. Votre fournisseur renvoie "
     "peut-être une page d'erreur au lieu des données. Contactez-le pour vérifier que votre compte est "
     "actif."},
    {"fr", "provider_unreachable", "Fournisseur injoignable",
     "Impossible de joindre le serveur de votre fournisseur. Trois causes habituelles : le fournisseur est "
     "hors ligne, votre téléphone ou votre Wi-Fi est hors ligne, ou l'hôte a changé. Vérifiez votre "
     "connexion puis réessayez. Si l'erreur persiste, demandez à votre fournisseur si son serveur "
     "fonctionne."},
    {"fr", "provider_rate_limited", "Le fournisseur nous limite",
     "Votre fournisseur nous a bloqués temporairement pour avoir fait trop de requêtes. Patientez quelques "
     "minutes et réessayez. Si l'erreur revient, votre compte a peut-être une limite de connexions "
     "simultanées."},
    {"fr", "provider_proxy_required", "Le fournisseur est derrière un proxy",
     "Le serveur de votre fournisseur est derrière un proxy d'entreprise qui exige sa propre "
     "authentification. Tavix ne peut pas atteindre ce type de fournisseur. Contactez votre fournisseur pour "
     "savoir si une adresse directe existe."},
    {"fr", "provider_blocked", "Le fournisseur a refusé la requête",
     "Votre fournisseur a renvoyé une erreur qui ne correspond à aucun cas connu. Cela signifie en général "
     "que le compte est suspendu, que la région est bloquée, ou que l'URL n'est plus valide. Contactez votre "
     "fournisseur."},
    {"fr", "backend_internal", "Erreur du serveur Tavix",
     "Quelque chose s'est mal passé côté serveur Tavix pendant la synchronisation. C'est de notre côté, pas "
     "du vôtre ni de celui de votre fournisseur. Réessayez dans quelques minutes. Si l'erreur persiste, "
     "signalez-la nous."},
    {"fr", "", "La synchronisation a échoué",
     "Quelque chose s'est mal passé côté serveur Tavix pendant la synchronisation. C'est de notre côté, pas "
     "du vôtre ni de celui de votre fournisseur. Réessayez dans quelques minutes. Si l'erreur persiste, "
     "signalez-la nous."},
    {"tr", "provider_unauthorized", "Geçersiz kimlik bilgileri",
     "Sağlayıcınızın verdiği kullanıcı adı veya parola artık kabul edilmiyor. Kaynağı açın, kimlik "
     "bilgilerini kontrol edin ve tekrar deneyin."},
    {"tr", "provider_not_found", "Kaynak bulunamadı",
     "Sağlayıcı URL'si artık mevcut değil. Kaynağı açın, URL'yi sağlayıcınızla doğrulayın ve gerekirse "
     "güncelleyin."},
    {"tr", "parse_failed", "Kaynak okunamadı",
     "Yanıtı okuyabildik ama geçerli bir oynatma listesi değildi. Sağlayıcınız veri yerine bir hata sayfası "
     "döndürüyor olabilir. Hesabın aktif olduğunu doğrulamak için kendileriyle iletişime geçin."},
    {"tr", "provider_unreachable", "Sağlayıcıya ulaşılamıyor",
     "Sağlayıcınızın sunucusuna ulaşamadık. Genellikle şu sebeplerden biri: sağlayıcı çevrimdışı, "
     "telefonunuz veya Wi-Fi'niz çevrimdışı, veya adres değişmiş. Bağlantınızı kontrol edip tekrar deneyin. "
     "Sorun devam ederse sağlayıcınıza sunucularının çalışıp çalışmadığını sorun."},
    {"tr", "provider_rate_limited", "Sağlayıcı bizi sınırlandırıyor",
     "Sağlayıcınız çok fazla istek nedeniyle bizi geçici olarak engelledi. Birkaç dakika bekleyip tekrar "
     "deneyin. Sorun tekrarlanırsa hesabınızın bir bağlantı limiti olabilir."},
    {"tr", "provider_proxy_required", "Sağlayıcı bir proxy arkasında",
     "Sağlayıcınızın sunucusu, kendi kimlik doğrulaması gerektiren bir kurumsal proxy arkasında. Tavix "
     "sunucusu bu tür bir sağlayıcıya ulaşamıyor. Doğrudan bir adresin mevcut olup olmadığını sağlayıcınıza "
     "sorun."},
    {"tr", "provider_blocked", "Sağlayıcı isteği reddetti",
     "Sağlayıcınız bilinen bir durumla eşleşmeyen bir hata döndürdü. Bu genellikle hesabın askıya alındığı, "
     "bölgenin engellendiği veya URL'nin artık geçerli olmadığı anlamına gelir. Sağlayıcınızla iletişime "
     "geçin."},
    {"tr", "backend_internal", "Tavix sunucu hatası",
     "Senkronizasyon sırasında Tavix sunucusunda bir şeyler ters gitti. Bu bizim hatamız, sizin veya "
     "sağlayıcınızın değil. Lütfen birkaç dakika sonra tekrar deneyin. Sorun devam ederse lütfen bildirin."},
    {"tr", "", "Senkronizasyon başarısız",
     "Senkronizasyon sırasında Tavix sunucusunda bir şeyler ters gitti. Bu bizim hatamız, sizin veya "
     "sağlayıcınızın değil. Lütfen birkaç dakika sonra tekrar deneyin. Sorun devam ederse lütfen bildirin."},
};

// Both helpers are static and build a new value on each call, so the tests share no state and can
// run in any order.
class SyncErrorPresentationTest : public ::testing::Test {
protected:
    // Expects a tag that is already settled. The fallback test puts its tag through
    // resolveLanguage first, while the others pass en, fr or a tag from the table directly.
    static AppLocalizations texts(const QString& language) { return AppLocalizations::lookup(language); }

    // Varies nothing but the error code on the default record, so a difference between two
    // presentations in the same language comes from the code.
    static Source withCode(const QString& code) {
        // An empty code leaves the key out of the JSON instead of storing an empty string, so
        // these rows describe a source without a code and not one with a blank code.
        if (code.isEmpty())
            return test::makeSource(QStringLiteral("s"));
        // The code goes in as given, with its letter case and spaces, which the test of exact
        // comparison depends on.
        return test::makeSource(QStringLiteral("s"), {{QStringLiteral("sync_error_code"), code}});
    }
};

// The table has nine rows for each of the four languages, eight codes and one without a code,
// which makes 36 rows. Only rows that are present get checked, so a new code or language stays
// untested until its rows are added.
TEST_F(SyncErrorPresentationTest, WordsEveryCodeInTheFourLanguages) {
    for (const PresentationCase& c : kCases) {
        // For example, the row en with provider_not_found builds a source carrying that code and
        // expects the title Source not found. For a row with an empty code, fromUtf8 gives an
        // empty string, and withCode then omits the field.
        const SyncErrorPresentation shown =
            describeSyncError(withCode(QString::fromUtf8(c.code)), texts(QString::fromLatin1(c.language)));
        // EXPECT_EQ lets the loop go on after a mismatch, so one run reports all the wrong rows.
        // The language and code are added to the message because the line number is the same for
        // each row.
        EXPECT_EQ(shown.title, QString::fromUtf8(c.title)) << c.language << " " << c.code;
        // Checked apart from the title, so the report shows which of the two is off. The expected
        // texts contain letters such as é and ş, and decoding them as Latin-1 would garble them
        // and break the comparison.
        EXPECT_EQ(shown.body, QString::fromUtf8(c.body)) << c.language << " " << c.code;
    }
}

TEST_F(SyncErrorPresentationTest, CodesAreComparedExactlyAndUnknownOnesGetTheGenericTexts) {
    const AppLocalizations english = texts(QStringLiteral("en"));
    // Taken from a source without a code, so the loop can require that an unknown code looks just
    // like a missing one without spelling the texts out again.
    const SyncErrorPresentation generic = describeSyncError(withCode(QString()), english);
    // The first and last differ from the known provider_blocked only by letter case or a leading
    // space; the middle one resembles no code in the table. A lookup that trimmed or ignored case
    // would return the texts for a blocked provider and fail here.
    for (const QString& code : {QStringLiteral("PROVIDER_BLOCKED"), QStringLiteral("something_new"),
                                QStringLiteral(" provider_blocked")}) {
        // Compares the whole presentation at once, which needs an equality operator on
        // SyncErrorPresentation.
        EXPECT_EQ(describeSyncError(withCode(code), english), generic) << code.toStdString();
    }
    // Ties the reference to a fixed title. Without this check the loop would also pass if
    // describeSyncError gave the same wrong texts for every input.
    EXPECT_EQ(generic.title, QStringLiteral("Synchronization failed"));
}

TEST_F(SyncErrorPresentationTest, TheBackendMessageIsNeverShown) {
    // The code is a known one and the message sits beside it in the same record, so the test shows
    // that the texts follow from the code even when a message is at hand.
    const Source source = test::makeSource(
        QStringLiteral("s"), {{QStringLiteral("sync_error_code"), QStringLiteral("parse_failed")},
                              {QStringLiteral("sync_error_message"), QStringLiteral("raw backend text")}});
    const SyncErrorPresentation shown = describeSyncError(source, texts(QStringLiteral("fr")));
    // Searching for the message inside the title also catches it being appended to the proper
    // wording, which a plain test for inequality would miss.
    EXPECT_FALSE(shown.title.contains(QStringLiteral("raw backend text")));
    // Title and body are separate strings, and the message could turn up in either, so both are
    // searched.
    EXPECT_FALSE(shown.body.contains(QStringLiteral("raw backend text")));
}

TEST_F(SyncErrorPresentationTest, AnotherLanguageFallsBackToEnglish) {
    // The list offers German as the sole choice, for which the table has no rows. The lookup
    // receives what resolveLanguage returns and not the tag de itself.
    const AppLocalizations german = texts(AppLocalizations::resolveLanguage({QStringLiteral("de")}));
    // Checks the chosen language before the wording, so a failure here points to choosing the
    // language and not to describeSyncError.
    EXPECT_EQ(german.localeName(), QStringLiteral("en"));
    const SyncErrorPresentation shown =
        describeSyncError(withCode(QStringLiteral("provider_not_found")), german);
    // The same title as in the English row for this code. The body is not compared again, since
    // the table test already covers it.
    EXPECT_EQ(shown.title, QStringLiteral("Source not found"));
}

}  // namespace
}  // namespace tavix
