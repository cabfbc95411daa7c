<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="tr" sourcelanguage="en">
<context>
    <name></name>
    <message id="play_launcher_unavailable">
        <location filename="../core/playback/play_launcher.cpp"/>
        <source>Playback unavailable, check your source</source>
        <translation>Oynatma kullanılamıyor, kaynağını kontrol et</translation>
    </message>
    <message id="detail_play_play">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>Play</source>
        <translation>Oynat</translation>
    </message>
    <message id="detail_mark_as_watched">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>Mark as watched</source>
        <translation>İzlendi olarak işaretle</translation>
    </message>
    <message id="detail_mark_as_unwatched">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>Mark as unwatched</source>
        <translation>İzlenmedi olarak işaretle</translation>
    </message>
    <message id="detail_marked_watched">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>Marked as watched</source>
        <translation>İzlendi olarak işaretlendi</translation>
    </message>
    <message id="detail_marked_unwatched">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>Marked as unwatched</source>
        <translation>İzlenmedi olarak işaretlendi</translation>
    </message>
    <message id="detail_mark_watched_failed">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>Failed to mark as watched</source>
        <translation>İzlendi olarak işaretlenemedi</translation>
    </message>
    <message id="detail_mark_unwatched_failed">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>Failed to mark as unwatched</source>
        <translation>İzlenmedi olarak işaretlenemedi</translation>
    </message>
    <message id="detail_mark_previous_title">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>Mark previous episodes as watched?</source>
        <translation>Önceki bölümler izlendi olarak işaretlensin mi?</translation>
    </message>
    <message id="detail_mark_previous_question">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>Do you also want to mark all episodes before S%1E%2 as watched?</source>
        <translation>S%1E%2'dan önceki tüm bölümleri de izlendi olarak işaretlemek ister misin?</translation>
    </message>
    <message id="detail_only_this_episode">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>Only this episode</source>
        <translation>Yalnızca bu bölüm</translation>
    </message>
    <message id="detail_mark_all_watched">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>Mark all as watched</source>
        <translation>Tümünü izlendi olarak işaretle</translation>
    </message>
    <message id="detail_episode_count_one">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>%1 episode</source>
        <translation>%1 bölüm</translation>
    </message>
    <message id="detail_episode_count_other">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>%1 episodes</source>
        <translation>%1 bölüm</translation>
    </message>
    <message id="detail_episode_heading">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>E%1 - %2</source>
        <translation>B%1 - %2</translation>
    </message>
    <message id="detail_download">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>Download</source>
        <translation>İndir</translation>
    </message>
    <message id="detail_episodes_failed">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>Failed to load: %1</source>
        <translation>Yüklenemedi: %1</translation>
    </message>
    <message id="quality_picker_title">
        <location filename="../core/playback/quality_picker_service.cpp"/>
        <source>Choose quality</source>
        <translation>Kalite seç</translation>
    </message>
    <message id="error_network">
        <location filename="../core/api/humanize_error.cpp"/>
        <source>You appear to be offline. Check your connection and try again.</source>
        <translation>Çevrimdışı görünüyorsunuz. Bağlantınızı kontrol edip tekrar deneyin.</translation>
    </message>
    <message id="error_timeout">
        <location filename="../core/api/humanize_error.cpp"/>
        <source>The request took too long. Please try again.</source>
        <translation>İstek çok uzun sürdü. Lütfen tekrar deneyin.</translation>
    </message>
    <message id="error_server">
        <location filename="../core/api/humanize_error.cpp"/>
        <source>Something went wrong on our side. Please try again. If it keeps failing, report it.</source>
        <translation>Bizim tarafımızda bir sorun oluştu. Lütfen tekrar deneyin. Sorun devam ederse bildirin.</translation>
    </message>
    <message id="error_maintenance">
        <location filename="../core/api/humanize_error.cpp"/>
        <source>Tavix is briefly under maintenance. Try again in a few minutes.</source>
        <translation>Tavix kısa süreli bakımda. Birkaç dakika sonra tekrar deneyin.</translation>
    </message>
    <message id="error_client">
        <location filename="../core/api/humanize_error.cpp"/>
        <source>The server rejected the request. Please check the input and try again.</source>
        <translation>Sunucu isteği reddetti. Lütfen girişi kontrol edip tekrar deneyin.</translation>
    </message>
    <message id="error_auth">
        <location filename="../core/api/humanize_error.cpp"/>
        <source>Your session has expired. Please sign in again.</source>
        <translation>Oturumunuzun süresi doldu. Lütfen tekrar giriş yapın.</translation>
    </message>
    <message id="error_rate_limited">
        <location filename="../core/api/humanize_error.cpp"/>
        <source>Too many attempts. Please wait a moment.</source>
        <translation>Çok fazla deneme. Lütfen biraz bekleyin.</translation>
    </message>
    <message id="error_generic">
        <location filename="../core/api/humanize_error.cpp"/>
        <source>Something didn't work. Please try again. If it keeps failing, please report it.</source>
        <translation>Bir şeyler çalışmadı. Lütfen tekrar deneyin. Sorun devam ederse lütfen bildirin.</translation>
    </message>
</context>
<context>
    <name>sources</name>
    <message id="sources_sync_error_title_provider_unauthorized">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>Invalid credentials</source>
        <translation>Geçersiz kimlik bilgileri</translation>
    </message>
    <message id="sources_sync_error_title_provider_not_found">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>Source not found</source>
        <translation>Kaynak bulunamadı</translation>
    </message>
    <message id="sources_sync_error_title_parse_failed">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>Could not read the source</source>
        <translation>Kaynak okunamadı</translation>
    </message>
    <message id="sources_sync_error_title_provider_unreachable">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>Provider unreachable</source>
        <translation>Sağlayıcıya ulaşılamıyor</translation>
    </message>
    <message id="sources_sync_error_title_provider_rate_limited">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>Provider is rate-limiting us</source>
        <translation>Sağlayıcı bizi sınırlandırıyor</translation>
    </message>
    <message id="sources_sync_error_title_provider_proxy_required">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>Provider is behind a proxy</source>
        <translation>Sağlayıcı bir proxy arkasında</translation>
    </message>
    <message id="sources_sync_error_title_provider_blocked">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>Provider rejected the request</source>
        <translation>Sağlayıcı isteği reddetti</translation>
    </message>
    <message id="sources_sync_error_title_backend_internal">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>Tavix server error</source>
        <translation>Tavix sunucu hatası</translation>
    </message>
    <message id="sources_sync_error_title_generic">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>Synchronization failed</source>
        <translation>Senkronizasyon başarısız</translation>
    </message>
    <message id="sources_sync_error_body_provider_unauthorized">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>The username or password your provider gave you is no longer accepted. Open the source and double-check the credentials, then try again.</source>
        <translation>Sağlayıcınızın verdiği kullanıcı adı veya parola artık kabul edilmiyor. Kaynağı açın, kimlik bilgilerini kontrol edin ve tekrar deneyin.</translation>
    </message>
    <message id="sources_sync_error_body_provider_not_found">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>The provider URL no longer exists. Open the source, verify the URL with your provider, and update it if needed.</source>
        <translation>Sağlayıcı URL'si artık mevcut değil. Kaynağı açın, URL'yi sağlayıcınızla doğrulayın ve gerekirse güncelleyin.</translation>
    </message>
    <message id="sources_sync_error_body_parse_failed">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>We could read the response, but it wasn't a valid playlist. Your provider may be returning an error page instead of data. Contact them to confirm the account is active.</source>
        <translation>Yanıtı okuyabildik ama geçerli bir oynatma listesi değildi. Sağlayıcınız veri yerine bir hata sayfası döndürüyor olabilir. Hesabın aktif olduğunu doğrulamak için kendileriyle iletişime geçin.</translation>
    </message>
    <message id="sources_sync_error_body_provider_unreachable">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>We couldn't reach your provider's server. This is usually one of: the provider is offline, your phone or Wi-Fi is offline, or the host has changed. Check your connection, then retry. If it keeps failing, ask your provider whether their server is up.</source>
        <translation>Sağlayıcınızın sunucusuna ulaşamadık. Genellikle şu sebeplerden biri: sağlayıcı çevrimdışı, telefonunuz veya Wi-Fi'niz çevrimdışı, veya adres değişmiş. Bağlantınızı kontrol edip tekrar deneyin. Sorun devam ederse sağlayıcınıza sunucularının çalışıp çalışmadığını sorun.</translation>
    </message>
    <message id="sources_sync_error_body_provider_rate_limited">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>Your provider temporarily blocked us for too many requests. Wait a few minutes and try again. If it keeps happening, your account may have a connection limit.</source>
        <translation>Sağlayıcınız çok fazla istek nedeniyle bizi geçici olarak engelledi. Birkaç dakika bekleyip tekrar deneyin. Sorun tekrarlanırsa hesabınızın bir bağlantı limiti olabilir.</translation>
    </message>
    <message id="sources_sync_error_body_provider_proxy_required">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>Your provider's server is sitting behind a corporate proxy that requires its own authentication. The Tavix server can't reach this kind of provider. Contact your provider to ask whether a direct address is available.</source>
        <translation>Sağlayıcınızın sunucusu, kendi kimlik doğrulaması gerektiren bir kurumsal proxy arkasında. Tavix sunucusu bu tür bir sağlayıcıya ulaşamıyor. Doğrudan bir adresin mevcut olup olmadığını sağlayıcınıza sorun.</translation>
    </message>
    <message id="sources_sync_error_body_provider_blocked">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>Your provider returned an error that doesn't match a known case. This usually means the account is suspended, the region is blocked, or the URL is no longer valid. Contact your provider.</source>
        <translation>Sağlayıcınız bilinen bir durumla eşleşmeyen bir hata döndürdü. Bu genellikle hesabın askıya alındığı, bölgenin engellendiği veya URL'nin artık geçerli olmadığı anlamına gelir. Sağlayıcınızla iletişime geçin.</translation>
    </message>
    <message id="sources_sync_error_body_backend_internal">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>Something went wrong on the Tavix server while syncing. This is on us, not on you or your provider. Please retry in a few minutes. If it keeps happening, please report it.</source>
        <translation>Senkronizasyon sırasında Tavix sunucusunda bir şeyler ters gitti. Bu bizim hatamız, sizin veya sağlayıcınızın değil. Lütfen birkaç dakika sonra tekrar deneyin. Sorun devam ederse lütfen bildirin.</translation>
    </message>
</context>
<context>
    <name>widgets</name>
    <message id="widgets_error_network">
        <location filename="../widgets/"/>
        <source>No internet connection.</source>
        <translation>İnternet bağlantısı yok.</translation>
    </message>
    <message id="widgets_error_generic">
        <location filename="../widgets/"/>
        <source>Something went wrong</source>
        <translation>Bir şeyler ters gitti</translation>
    </message>
    <message id="widgets_error_server">
        <location filename="../widgets/"/>
        <source>Tavix is temporarily unavailable. We'll retry automatically.</source>
        <translation>Tavix geçici olarak kullanılamıyor. Otomatik olarak tekrar denenecek.</translation>
    </message>
    <message id="widgets_error_timeout">
        <location filename="../widgets/"/>
        <source>This is taking longer than expected. Check your connection or try again.</source>
        <translation>Bu beklenenden uzun sürüyor. Bağlantını kontrol et veya tekrar dene.</translation>
    </message>
    <message id="widgets_error_maintenance">
        <location filename="../widgets/"/>
        <source>Tavix is in maintenance. Please try again in a few minutes.</source>
        <translation>Tavix bakımda. Lütfen birkaç dakika sonra tekrar deneyin.</translation>
    </message>
    <message id="widgets_error_rate_limited">
        <location filename="../widgets/"/>
        <source>Too many attempts. Please wait a moment.</source>
        <translation>Çok fazla deneme. Lütfen biraz bekleyin.</translation>
    </message>
    <message id="widgets_error_auth">
        <location filename="../widgets/"/>
        <source>Your session expired. Please log in again.</source>
        <translation>Oturumunuzun süresi doldu. Lütfen tekrar giriş yapın.</translation>
    </message>
    <message id="widgets_retry">
        <location filename="../widgets/"/>
        <source>Retry</source>
        <translation>Tekrar dene</translation>
    </message>
    <message id="widgets_retrying_in">
        <location filename="../widgets/"/>
        <source>Retrying in %1s…</source>
        <translation>%1 saniye sonra tekrar denenecek...</translation>
    </message>
    <message id="widgets_log_out">
        <location filename="../widgets/"/>
        <source>Log out</source>
        <translation>Çıkış yap</translation>
    </message>
    <message id="widgets_see_all">
        <location filename="../widgets/"/>
        <source>See All</source>
        <translation>Tümünü Gör</translation>
    </message>
    <message id="widgets_card_new">
        <location filename="../widgets/"/>
        <source>NEW</source>
        <translation>YENİ</translation>
    </message>
    <message id="widgets_card_not_available">
        <location filename="../widgets/"/>
        <source>Not Available</source>
        <translation>Kullanılamıyor</translation>
    </message>
    <message id="widgets_card_watched">
        <location filename="../widgets/"/>
        <source>Watched</source>
        <translation>İzlendi</translation>
    </message>
</context>
<context>
    <name>signin</name>
    <message id="signin_title_login">
        <source>Welcome back</source>
        <translation>Tekrar hoş geldin</translation>
    </message>
    <message id="signin_title_register">
        <source>Create your account</source>
        <translation>Hesabını oluştur</translation>
    </message>
    <message id="signin_email_hint">
        <source>Email</source>
        <translation>E-posta</translation>
    </message>
    <message id="signin_password_hint">
        <source>Password</source>
        <translation>Parola</translation>
    </message>
    <message id="signin_confirm_hint">
        <source>Confirm password</source>
        <translation>Parolayı onayla</translation>
    </message>
    <message id="signin_log_in">
        <source>Log in</source>
        <translation>Giriş yap</translation>
    </message>
    <message id="signin_create_account">
        <source>Create account</source>
        <translation>Hesap oluştur</translation>
    </message>
    <message id="signin_prompt_login">
        <source>No account? Create one</source>
        <translation>Hesabın yok mu? Bir tane oluştur</translation>
    </message>
    <message id="signin_prompt_register">
        <source>Already have an account? Log in</source>
        <translation>Zaten hesabın var mı? Giriş yap</translation>
    </message>
    <message id="signin_invalid_email">
        <location filename="../core/signin/signin_texts.cpp"/>
        <source>Please enter a valid email address</source>
        <translation>Lütfen geçerli bir e-posta adresi girin</translation>
    </message>
    <message id="signin_short_password">
        <location filename="../core/signin/signin_texts.cpp"/>
        <source>Password must be at least 8 characters</source>
        <translation>Parola en az 8 karakter olmalıdır</translation>
    </message>
    <message id="signin_password_mismatch">
        <location filename="../core/signin/signin_texts.cpp"/>
        <source>Passwords do not match</source>
        <translation>Parolalar eşleşmiyor</translation>
    </message>
    <message id="signin_servers_trouble">
        <location filename="../core/signin/signin_texts.cpp"/>
        <source>Our servers are having trouble. Please try again in a few minutes.</source>
        <translation>Sunucularımızda sorun var. Lütfen birkaç dakika sonra tekrar deneyin.</translation>
    </message>
    <message id="signin_follow_incident">
        <location filename="../core/signin/signin_texts.cpp"/>
        <source>Follow the incident on Discord</source>
        <translation>Olayı Discord'da takip et</translation>
    </message>
    <message id="signin_strength_weak">
        <location filename="../core/signin/signin_texts.cpp"/>
        <source>Weak password</source>
        <translation>Zayıf parola</translation>
    </message>
    <message id="signin_strength_medium">
        <location filename="../core/signin/signin_texts.cpp"/>
        <source>Medium password</source>
        <translation>Orta parola</translation>
    </message>
    <message id="signin_strength_strong">
        <location filename="../core/signin/signin_texts.cpp"/>
        <source>Strong password</source>
        <translation>Güçlü parola</translation>
    </message>
    <message id="signin_tv_title">
        <source>Sign in on your TV</source>
        <translation>TV'nde giriş yap</translation>
    </message>
    <message id="signin_tv_loading">
        <source>Loading...</source>
        <translation>Yükleniyor...</translation>
    </message>
    <message id="signin_tv_instruction">
        <source>On your phone, open Tavix Player → Settings → Link a device</source>
        <translation>Telefonunda Tavix Player'ı aç -&gt; Ayarlar -&gt; Cihaz bağla</translation>
    </message>
    <message id="signin_tv_waiting">
        <source>Waiting for confirmation...</source>
        <translation>Onay bekleniyor...</translation>
    </message>
    <message id="signin_tv_expired">
        <source>Code expired</source>
        <translation>Kodun süresi doldu</translation>
    </message>
    <message id="signin_tv_new_code">
        <source>Get new code</source>
        <translation>Yeni kod al</translation>
    </message>
    <message id="signin_tv_code_failed">
        <location filename="../core/signin/signin_texts.cpp"/>
        <source>Failed to generate code</source>
        <translation>Kod oluşturulamadı</translation>
    </message>
    <message id="signin_tv_or">
        <source>or</source>
        <translation>veya</translation>
    </message>
    <message id="signin_tv_email_button">
        <source>Or sign in with email</source>
        <translation>Veya e-posta ile giriş yap</translation>
    </message>
    <message id="signin_link_title">
        <source>Link a device</source>
        <translation>Cihaz bağla</translation>
    </message>
    <message id="signin_link_heading">
        <source>Link TV</source>
        <translation>TV Bağla</translation>
    </message>
    <message id="signin_link_instruction">
        <source>Enter the code shown on your TV</source>
        <translation>TV'nde görünen kodu gir</translation>
    </message>
    <message id="signin_link_confirm">
        <source>Confirm</source>
        <translation>Onayla</translation>
    </message>
    <message id="signin_link_success">
        <location filename="../core/signin/signin_texts.cpp"/>
        <source>TV linked successfully!</source>
        <translation>TV başarıyla bağlandı!</translation>
    </message>
    <message id="signin_link_not_found">
        <location filename="../core/signin/signin_texts.cpp"/>
        <source>Code not found or expired</source>
        <translation>Kod bulunamadı veya süresi doldu</translation>
    </message>
    <message id="signin_link_failed">
        <location filename="../core/signin/signin_texts.cpp"/>
        <source>Failed to link TV</source>
        <translation>TV bağlanamadı</translation>
    </message>
    <message id="signin_link_ask_title">
        <source>Link this TV?</source>
        <translation>Bu TV bağlansın mı?</translation>
    </message>
    <message id="signin_link_ask_body">
        <source>This code came from a link. Confirm it only if it is shown on your own TV: that TV will be signed in to your account.</source>
        <translation>Bu kod bir bağlantıdan geldi. Yalnızca kendi TV'nde görünüyorsa onayla: o TV hesabına giriş yapacak.</translation>
    </message>
    <message id="signin_link_ask_accept">
        <source>Link</source>
        <translation>Bağla</translation>
    </message>
    <message id="signin_link_ask_cancel">
        <source>Cancel</source>
        <translation>İptal</translation>
    </message>
</context>
<context>
    <name>core</name>
    <message id="common_year">
        <source>Year</source>
        <translation>Yıl</translation>
    </message>
    <message id="common_rating">
        <source>Rating</source>
        <translation>Puan</translation>
    </message>
    <message id="common_add">
        <source>Add</source>
        <translation>Ekle</translation>
    </message>
    <message id="common_quality">
        <source>Version</source>
        <translation>Sürüm</translation>
    </message>
    <message id="common_name">
        <source>Name</source>
        <translation>Ad</translation>
    </message>
    <message id="router_page_not_found">
        <source>Page not found</source>
        <translation>Sayfa bulunamadı</translation>
    </message>
    <message id="router_invalid_detail_link">
        <source>Invalid detail link</source>
        <translation>Geçersiz detay bağlantısı</translation>
    </message>
    <message id="bootstrap_sync_failed">
        <source>Sync failed</source>
        <translation>Senkronizasyon başarısız</translation>
    </message>
    <message id="bootstrap_retry">
        <source>Retry</source>
        <translation>Tekrar dene</translation>
    </message>
    <message id="bootstrap_preparing">
        <source>Preparing your catalogue</source>
        <translation>Kataloğun hazırlanıyor</translation>
    </message>
    <message id="bootstrap_continue_anyway">
        <source>Continue anyway</source>
        <translation>Yine de devam et</translation>
    </message>
    <message id="bootstrap_note">
        <source>This may take 30-60 seconds. None of your data is lost.</source>
        <translation>Bu 30-60 saniye sürebilir. Hiçbir verin kaybolmaz.</translation>
    </message>
    <message id="count_new_items_added_one">
        <source>%1 new item added</source>
        <translation>%1 yeni öğe eklendi</translation>
    </message>
    <message id="count_new_items_added_other">
        <source>%1 new items added</source>
        <translation>%1 yeni öğe eklendi</translation>
    </message>
</context>
<context>
    <name>source_setup</name>
    <message id="source_setup_title">
        <location filename="../screens/sources/SourceSetupScreen.qml"/>
        <source>Add Source</source>
        <translation>Kaynak Ekle</translation>
    </message>
    <message id="source_setup_new">
        <location filename="../screens/sources/SourceSetupScreen.qml"/>
        <source>New</source>
        <translation>Yeni</translation>
    </message>
    <message id="source_setup_existing">
        <location filename="../screens/sources/SourceSetupScreen.qml"/>
        <source>Existing</source>
        <translation>Mevcut</translation>
    </message>
    <message id="source_setup_all_linked">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>All your sources are already linked to this profile</source>
        <translation>Tüm kaynakların zaten bu profile bağlı</translation>
    </message>
    <message id="source_setup_linked">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Source linked successfully</source>
        <translation>Kaynak başarıyla bağlandı</translation>
    </message>
    <message id="source_setup_failed_prefix">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Failed: </source>
        <translation>Başarısız: </translation>
    </message>
    <message id="source_setup_name">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>Source name</source>
        <translation>Kaynak adı</translation>
    </message>
    <message id="source_setup_auto_sync">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>Enable automatic sync</source>
        <translation>Otomatik senkronizasyonu etkinleştir</translation>
    </message>
    <message id="source_setup_auto_sync_subtitle">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>Sync this source automatically in the background.</source>
        <translation>Bu kaynağı arka planda otomatik senkronize et.</translation>
    </message>
    <message id="source_setup_days">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>Auto-sync every X days</source>
        <translation>Otomatik senkronizasyon her X günde bir</translation>
    </message>
    <message id="source_setup_days_help">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>Optional. Leave empty to sync manually only.</source>
        <translation>İsteğe bağlı. Yalnızca manuel senkronize etmek için boş bırakın.</translation>
    </message>
    <message id="source_setup_server">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>Server URL</source>
        <translation>Sunucu URL</translation>
    </message>
    <message id="source_setup_server_hint">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>e.g. http://provider.example:8080</source>
        <translation>örn. http://saglayici.example:8080</translation>
    </message>
    <message id="source_setup_username">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>Username</source>
        <translation>Kullanıcı adı</translation>
    </message>
    <message id="source_setup_password">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>Password</source>
        <translation>Parola</translation>
    </message>
    <message id="source_setup_m3u_hint">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>e.g. https://provider.example/playlist.m3u</source>
        <translation>örn. https://saglayici.example/liste.m3u</translation>
    </message>
    <message id="source_setup_epg">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>EPG URL (XMLTV)</source>
        <translation>EPG URL (XMLTV)</translation>
    </message>
    <message id="source_setup_epg_help">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>Leave empty to use the source's EPG</source>
        <translation>Kaynağın EPG'sini kullanmak için boş bırak</translation>
    </message>
    <message id="source_setup_submit">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>Add &amp; Sync</source>
        <translation>Ekle ve Senkronize Et</translation>
    </message>
    <message id="source_setup_verifying">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Verifying source...</source>
        <translation>Kaynak doğrulanıyor...</translation>
    </message>
    <message id="source_setup_creating">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Creating source...</source>
        <translation>Kaynak oluşturuluyor...</translation>
    </message>
    <message id="source_setup_loading_subtitle">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>Fetching movie and series information. This will only take a moment.</source>
        <translation>Film ve dizi bilgileri alınıyor. Bu sadece bir an sürecek.</translation>
    </message>
    <message id="source_setup_name_required">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Name is required</source>
        <translation>Ad gerekli</translation>
    </message>
    <message id="source_setup_fields_required">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>All fields are required</source>
        <translation>Tüm alanlar zorunlu</translation>
    </message>
    <message id="source_setup_url_required">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>URL is required</source>
        <translation>URL gerekli</translation>
    </message>
    <message id="source_setup_days_not_integer">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Auto-sync frequency must be a whole number</source>
        <translation>Otomatik senkronizasyon sıklığı tam sayı olmalıdır</translation>
    </message>
    <message id="source_setup_days_range">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Auto-sync frequency must be between 1 and 365 days</source>
        <translation>Otomatik senkronizasyon sıklığı 1 ile 365 gün arasında olmalıdır</translation>
    </message>
    <message id="source_setup_invalid_url">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Enter a valid URL</source>
        <translation>Geçerli bir URL gir</translation>
    </message>
    <message id="source_setup_unsupported_epg">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Unsupported EPG format. Use .xml, .xml.gz, .xz or .zip (7-Zip isn't supported).</source>
        <translation>Desteklenmeyen EPG biçimi. .xml, .xml.gz, .xz veya .zip kullan (7-Zip desteklenmiyor).</translation>
    </message>
    <message id="source_setup_already_exists">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>This source already exists on this account. You can link it to the profile directly instead of recreating it.</source>
        <translation>Bu kaynak bu hesapta zaten mevcut. Yeniden oluşturmak yerine doğrudan profile bağlayabilirsiniz.</translation>
    </message>
    <message id="source_setup_http_notice">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Connection established over HTTP (not encrypted). The server didn't accept HTTPS on this port.</source>
        <translation>Bağlantı HTTP üzerinden kuruldu (şifrelenmemiş). Sunucu bu portta HTTPS kabul etmedi.</translation>
    </message>
    <message id="source_setup_http_question">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>The server didn't accept HTTPS on this port. Connect over plain HTTP instead? The connection will not be encrypted, and the source will be saved with an http:// address.</source>
        <translation>Sunucu bu portta HTTPS kabul etmedi. Bunun yerine düz HTTP ile bağlanılsın mı? Bağlantı şifrelenmeyecek ve kaynak http:// adresiyle kaydedilecek.</translation>
    </message>
    <message id="source_setup_http_accept">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>Use HTTP</source>
        <translation>HTTP kullan</translation>
    </message>
    <message id="source_setup_http_decline">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>Cancel</source>
        <translation>İptal</translation>
    </message>
    <message id="boot_sync_title">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Updating your catalogue</source>
        <translation>Kataloğun güncelleniyor</translation>
    </message>
    <message id="boot_sync_explanation">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Fetching the latest changes from your providers.</source>
        <translation>Sağlayıcılarından en son değişiklikler alınıyor.</translation>
    </message>
    <message id="boot_sync_cancel">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Cancel</source>
        <translation>İptal</translation>
    </message>
    <message id="boot_sync_source_word">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Source </source>
        <translation>Kaynak </translation>
    </message>
    <message id="boot_sync_phase_connecting">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Connecting</source>
        <translation>Bağlanıyor</translation>
    </message>
    <message id="boot_sync_phase_downloading">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Downloading</source>
        <translation>İndiriliyor</translation>
    </message>
    <message id="boot_sync_phase_parsing">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Parsing</source>
        <translation>Ayrıştırılıyor</translation>
    </message>
    <message id="boot_sync_phase_storing">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Storing</source>
        <translation>Kaydediliyor</translation>
    </message>
    <message id="boot_sync_phase_matching">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Matching TMDB</source>
        <translation>TMDB eşleştiriliyor</translation>
    </message>
    <message id="boot_sync_phase_recommendations">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Updating recommendations</source>
        <translation>Öneriler güncelleniyor</translation>
    </message>
    <message id="boot_sync_phase_guide">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Syncing TV guide</source>
        <translation>TV rehberi senkronize</translation>
    </message>
    <message id="boot_sync_recap_title">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Sync finished with errors</source>
        <translation>Senkronizasyon hatalarla tamamlandı</translation>
    </message>
    <message id="boot_sync_recap_body">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>You can continue to the app. Failed sources will keep their previous data.</source>
        <translation>Uygulamaya devam edebilirsin. Başarısız olan kaynaklar önceki verilerini koruyacak.</translation>
    </message>
    <message id="boot_sync_continue">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Continue</source>
        <translation>Devam et</translation>
    </message>
    <message id="boot_sync_row_success">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Up to date</source>
        <translation>Güncel</translation>
    </message>
    <message id="boot_sync_row_error">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Failed</source>
        <translation>Başarısız</translation>
    </message>
    <message id="boot_sync_row_timeout">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Timed out</source>
        <translation>Zaman aşımı</translation>
    </message>
    <message id="sync_progress_step_word">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Step </source>
        <translation>Adım </translation>
    </message>
    <message id="sync_progress_step_1">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Connecting to your provider</source>
        <translation>Sağlayıcına bağlanılıyor</translation>
    </message>
    <message id="sync_progress_step_2">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Analysing the catalogue</source>
        <translation>Katalog analiz ediliyor</translation>
    </message>
    <message id="sync_progress_step_3">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Saving channels</source>
        <translation>Kanallar kaydediliyor</translation>
    </message>
    <message id="sync_progress_step_4">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Finishing up</source>
        <translation>Tamamlanıyor</translation>
    </message>
</context>
<context>
    <name>firstrun</name>
    <message id="disclaimer_title">
        <source>Important Notice</source>
        <translation>Önemli Uyarı</translation>
    </message>
    <message id="disclaimer_point_player">
        <source>Tavix Player is strictly a media player application.</source>
        <translation>Tavix Player kesinlikle bir medya oynatıcı uygulamasıdır.</translation>
    </message>
    <message id="disclaimer_point_no_content">
        <source>The app does not provide, include, or sell any media content, subscriptions, or playlists.</source>
        <translation>Uygulama herhangi bir medya içeriği, abonelik veya oynatma listesi sağlamaz, içermez veya satmaz.</translation>
    </message>
    <message id="disclaimer_point_own_content">
        <source>You must provide your own content via M3U playlists, Xtream Codes, or other compatible formats.</source>
        <translation>Kendi içeriğini M3U oynatma listeleri, Xtream Codes veya diğer uyumlu biçimlerle sağlamalısın.</translation>
    </message>
    <message id="disclaimer_point_responsibility">
        <source>You are solely responsible for ensuring the legality of the content you access. We do not endorse or support the streaming of copyright-protected material without permission from the copyright holder.</source>
        <translation>Eriştiğin içeriğin yasallığından yalnızca sen sorumlusun. Telif hakkı sahibinin izni olmadan telif hakkıyla korunan materyalin yayınlanmasını onaylamıyor veya desteklemiyoruz.</translation>
    </message>
    <message id="disclaimer_note">
        <source>By continuing, you acknowledge that you understand and agree to these terms.</source>
        <translation>Devam ederek bu koşulları anladığını ve kabul ettiğini onaylamış olursun.</translation>
    </message>
    <message id="disclaimer_accept">
        <source>I understand and agree</source>
        <translation>Anlıyorum ve kabul ediyorum</translation>
    </message>
    <message id="debug_logs_title">
        <source>Debug Logs</source>
        <translation>Hata ayıklama logları</translation>
    </message>
    <message id="debug_logs_filter_tooltip">
        <source>Filter by level</source>
        <translation>Düzeye göre filtrele</translation>
    </message>
    <message id="debug_logs_send">
        <source>Send Logs</source>
        <translation>Logları gönder</translation>
    </message>
    <message id="debug_logs_clear">
        <source>Clear</source>
        <translation>Temizle</translation>
    </message>
    <message id="debug_logs_empty">
        <source>No logs yet</source>
        <translation>Henüz log yok</translation>
    </message>
</context>
<context>
    <name>shell</name>
    <message id="shell_offline_banner">
        <source>No internet connection</source>
        <translation>İnternet bağlantısı yok</translation>
    </message>
</context>
<context>
    <name>onboarding</name>
    <message id="onboarding_pin_four_digits">
        <source>PIN must be exactly 4 digits</source>
        <translation>PIN tam olarak 4 hane olmalıdır</translation>
    </message>
    <message id="onboarding_pins_mismatch">
        <source>Passwords do not match</source>
        <translation>Şifreler eşleşmiyor</translation>
    </message>
    <message id="onboarding_source_exists">
        <source>This source already exists on this account. You can link it to the profile directly instead of recreating it.</source>
        <translation>Bu kaynak bu hesapta zaten mevcut. Yeniden oluşturmak yerine doğrudan profile bağlayabilirsiniz.</translation>
    </message>
    <message id="onboarding_profile_limit">
        <source>Profile limit reached. You cannot create more than 6 profiles.</source>
        <translation>Profil sınırına ulaşıldı. 6'dan fazla profil oluşturamazsın.</translation>
    </message>
    <message id="onboarding_epg_unsupported">
        <source>Unsupported EPG format. Use .xml, .xml.gz, .xz or .zip (7-Zip isn't supported).</source>
        <translation>Desteklenmeyen EPG biçimi. .xml, .xml.gz, .xz veya .zip kullan (7-Zip desteklenmez).</translation>
    </message>
    <message id="onboarding_no_internet">
        <source>No internet connection.</source>
        <translation>İnternet bağlantısı yok.</translation>
    </message>
    <message id="onboarding_taking_longer">
        <source>This is taking longer than expected. Check your connection or try again.</source>
        <translation>Bu beklenenden uzun sürüyor. Bağlantını kontrol et veya tekrar dene.</translation>
    </message>
    <message id="onboarding_unavailable">
        <source>Tavix is temporarily unavailable. We'll retry automatically.</source>
        <translation>Tavix geçici olarak kullanılamıyor. Otomatik olarak tekrar denenecek.</translation>
    </message>
    <message id="onboarding_maintenance">
        <source>Tavix is in maintenance. Please try again in a few minutes.</source>
        <translation>Tavix bakımda. Lütfen birkaç dakika sonra tekrar deneyin.</translation>
    </message>
    <message id="onboarding_too_many_attempts">
        <source>Too many attempts. Please wait a moment.</source>
        <translation>Çok fazla deneme. Lütfen biraz bekleyin.</translation>
    </message>
    <message id="onboarding_create_failed">
        <source>Failed to create profile</source>
        <translation>Profil oluşturulamadı</translation>
    </message>
    <message id="onboarding_retry">
        <source>Retry</source>
        <translation>Tekrar dene</translation>
    </message>
    <message id="wizard_title">
        <source>New profile · %1/3</source>
        <translation>Yeni profil · %1/3</translation>
    </message>
    <message id="onboarding_add_profile">
        <source>Add Profile</source>
        <translation>Profil Ekle</translation>
    </message>
    <message id="onboarding_personalise">
        <source>Personalise your experience</source>
        <translation>Deneyimini kişiselleştir</translation>
    </message>
    <message id="onboarding_name">
        <source>Name</source>
        <translation>Ad</translation>
    </message>
    <message id="onboarding_icon">
        <source>Icon</source>
        <translation>Simge</translation>
    </message>
    <message id="onboarding_profile_pin">
        <source>Profile PIN</source>
        <translation>Profil PIN</translation>
    </message>
    <message id="onboarding_profile_pin_line">
        <source>Require a PIN when selecting this profile</source>
        <translation>Bu profili seçerken PIN iste</translation>
    </message>
    <message id="onboarding_pin">
        <source>PIN</source>
        <translation>PIN</translation>
    </message>
    <message id="onboarding_pin_hint">
        <source>4 digits</source>
        <translation>4 hane</translation>
    </message>
    <message id="onboarding_kids_profile">
        <source>Kids profile</source>
        <translation>Çocuk profili</translation>
    </message>
    <message id="onboarding_kids_line">
        <source>Show only kids-friendly content</source>
        <translation>Yalnızca çocuklara uygun içeriği göster</translation>
    </message>
    <message id="onboarding_get_started">
        <source>Get Started</source>
        <translation>Başla</translation>
    </message>
    <message id="wizard_identity">
        <source>Identity</source>
        <translation>Kimlik</translation>
    </message>
    <message id="wizard_identity_line">
        <source>Give this profile a name and pick a figure.</source>
        <translation>Bu profile bir ad ver ve bir figür seç.</translation>
    </message>
    <message id="wizard_restrictions">
        <source>Restrictions</source>
        <translation>Kısıtlamalar</translation>
    </message>
    <message id="wizard_restrictions_line">
        <source>Protect this profile and limit what it can see.</source>
        <translation>Bu profili koru ve görebileceklerini sınırla.</translation>
    </message>
    <message id="wizard_confirm">
        <source>Confirm</source>
        <translation>Onayla</translation>
    </message>
    <message id="wizard_source">
        <source>Source</source>
        <translation>Kaynak</translation>
    </message>
    <message id="wizard_source_line">
        <source>Link this profile to an IPTV source. Sources are tied to your account.</source>
        <translation>Bu profili bir IPTV kaynağına bağla. Kaynaklar hesabına bağlıdır.</translation>
    </message>
    <message id="wizard_existing_source">
        <source>Existing source</source>
        <translation>Mevcut kaynak</translation>
    </message>
    <message id="wizard_existing_source_line">
        <source>Use a source already added to your account.</source>
        <translation>Hesabına önceden eklenmiş bir kaynağı kullan.</translation>
    </message>
    <message id="wizard_new_source">
        <source>New source</source>
        <translation>Yeni kaynak</translation>
    </message>
    <message id="wizard_new_source_line">
        <source>Add a new source to your account.</source>
        <translation>Hesabına yeni bir kaynak ekle.</translation>
    </message>
    <message id="wizard_no_source">
        <source>No source available</source>
        <translation>Kullanılabilir kaynak yok</translation>
    </message>
    <message id="wizard_choose_source">
        <source>Choose a source</source>
        <translation>Bir kaynak seç</translation>
    </message>
    <message id="wizard_continue">
        <source>Continue</source>
        <translation>Devam</translation>
    </message>
    <message id="wizard_previous">
        <source>Previous</source>
        <translation>Geri</translation>
    </message>
    <message id="wizard_create_profile">
        <source>Create profile</source>
        <translation>Profil oluştur</translation>
    </message>
    <message id="source_form_name">
        <source>Source name</source>
        <translation>Kaynak adı</translation>
    </message>
    <message id="source_form_auto_sync">
        <source>Enable automatic sync</source>
        <translation>Otomatik senkronizasyonu etkinleştir</translation>
    </message>
    <message id="source_form_auto_sync_line">
        <source>Sync this source automatically in the background.</source>
        <translation>Bu kaynağı arka planda otomatik senkronize et.</translation>
    </message>
    <message id="source_form_days">
        <source>Auto-sync every X days</source>
        <translation>Otomatik senkronizasyon her X günde bir</translation>
    </message>
    <message id="source_form_days_help">
        <source>Optional. Leave empty to sync manually only.</source>
        <translation>İsteğe bağlı. Yalnızca manuel senkronize etmek için boş bırakın.</translation>
    </message>
    <message id="source_form_server">
        <source>Server URL</source>
        <translation>Sunucu URL</translation>
    </message>
    <message id="source_form_username">
        <source>Username</source>
        <translation>Kullanıcı adı</translation>
    </message>
    <message id="source_form_password">
        <source>Password</source>
        <translation>Parola</translation>
    </message>
    <message id="source_form_epg">
        <source>EPG URL (XMLTV)</source>
        <translation>EPG URL (XMLTV)</translation>
    </message>
    <message id="source_form_epg_help">
        <source>Leave empty to use the source's EPG</source>
        <translation>Kaynağın EPG'sini kullanmak için boş bırak</translation>
    </message>
</context>
<context>
    <name>history</name>
    <message id="history_episodes_watched">
        <source>%1 ep. watched</source>
        <translation>%1 bölüm izlendi</translation>
    </message>
    <message id="history_left_hours_minutes">
        <source>%1h %2min left</source>
        <translation>%1sa %2dk kaldı</translation>
    </message>
    <message id="history_left_hours">
        <source>%1h left</source>
        <translation>%1sa kaldı</translation>
    </message>
    <message id="history_left_under_minute">
        <source>&lt;1min left</source>
        <translation>&lt;1dk kaldı</translation>
    </message>
    <message id="history_left_minutes">
        <source>%1min left</source>
        <translation>%1dk kaldı</translation>
    </message>
    <message id="catalogue_category_failed">
        <location filename="../screens/catalogue/"/>
        <source>Failed to load category</source>
        <translation>Kategori yüklenemedi</translation>
    </message>
    <message id="catalogue_items">
        <location filename="../screens/catalogue/"/>
        <source>%1 items</source>
        <translation>%1 öğe</translation>
    </message>
    <message id="catalogue_channels">
        <location filename="../screens/catalogue/"/>
        <source>%1 channels</source>
        <translation>%1 kanal</translation>
    </message>
    <message id="catalogue_loading">
        <location filename="../screens/catalogue/"/>
        <source>Loading...</source>
        <translation>Yükleniyor...</translation>
    </message>
    <message id="catalogue_no_live_channels">
        <location filename="../screens/catalogue/"/>
        <source>No live channels</source>
        <translation>Canlı kanal yok</translation>
    </message>
    <message id="catalogue_no_live_channels_hint">
        <location filename="../screens/catalogue/"/>
        <source>Add a source with live TV content to get started</source>
        <translation>Başlamak için canlı TV içeriği olan bir kaynak ekle</translation>
    </message>
    <message id="profiles_select">
        <source>Select Profile</source>
        <translation>Profil seç</translation>
    </message>
    <message id="profiles_loading">
        <source>Loading...</source>
        <translation>Yükleniyor...</translation>
    </message>
    <message id="profiles_whos_watching">
        <source>Who's watching?</source>
        <translation>Kim izliyor?</translation>
    </message>
    <message id="profiles_add_profile">
        <source>Add Profile</source>
        <translation>Profil ekle</translation>
    </message>
    <message id="profiles_manage">
        <source>Manage profiles</source>
        <translation>Profilleri yönet</translation>
    </message>
    <message id="profiles_load_failed">
        <source>Failed to load profiles</source>
        <translation>Profiller yüklenemedi</translation>
    </message>
    <message id="profiles_start_creating">
        <source>Start by creating a profile to personalize your experience.</source>
        <translation>Deneyiminizi kişiselleştirmek için bir profil oluşturarak başlayın.</translation>
    </message>
    <message id="profiles_add">
        <source>Add</source>
        <translation>Ekle</translation>
    </message>
    <message id="profiles_kids_badge">
        <source>KIDS</source>
        <translation>ÇOCUK</translation>
    </message>
    <message id="profiles_enter_pin">
        <source>Enter PIN</source>
        <translation>PIN girin</translation>
    </message>
    <message id="profiles_pin">
        <source>PIN</source>
        <translation>PIN</translation>
    </message>
    <message id="profiles_four_digits">
        <source>4 digits</source>
        <translation>4 hane</translation>
    </message>
    <message id="profiles_incorrect_pin">
        <source>Incorrect PIN</source>
        <translation>Yanlış PIN</translation>
    </message>
    <message id="profiles_unlock_failed">
        <source>Failed to unlock profile</source>
        <translation>Profilin kilidi açılamadı</translation>
    </message>
    <message id="profiles_quit_title">
        <source>Quit Tavix Player?</source>
        <translation>Tavix Player'dan çıkılsın mı?</translation>
    </message>
    <message id="profiles_quit_text">
        <source>Are you sure you want to quit the application?</source>
        <translation>Uygulamadan çıkmak istediğinizden emin misiniz?</translation>
    </message>
    <message id="profiles_cancel">
        <source>Cancel</source>
        <translation>İptal</translation>
    </message>
    <message id="profiles_confirm">
        <source>Confirm</source>
        <translation>Onayla</translation>
    </message>
    <message id="profiles_quit">
        <source>Quit</source>
        <translation>Çık</translation>
    </message>
    <message id="profiles_retry">
        <source>Retry</source>
        <translation>Tekrar dene</translation>
    </message>
    <message id="profiles_sign_out">
        <source>Sign out</source>
        <translation>Oturumu kapat</translation>
    </message>
    <message id="profiles_protected_by_pin">
        <source>Protected by PIN</source>
        <translation>PIN ile korunuyor</translation>
    </message>
    <message id="profiles_kids_profile">
        <source>Kids profile</source>
        <translation>Çocuk profili</translation>
    </message>
    <message id="profiles_select_to_manage">
        <source>Select a profile to manage</source>
        <translation>Yönetmek için bir profil seçin</translation>
    </message>
    <message id="profiles_edit_profile">
        <source>Edit profile</source>
        <translation>Profili düzenle</translation>
    </message>
    <message id="profiles_move_up">
        <source>Move up</source>
        <translation>Yukarı taşı</translation>
    </message>
    <message id="profiles_move_down">
        <source>Move down</source>
        <translation>Aşağı taşı</translation>
    </message>
    <message id="profiles_delete_profile">
        <source>Delete Profile</source>
        <translation>Profili sil</translation>
    </message>
    <message id="profiles_delete">
        <source>Delete</source>
        <translation>Sil</translation>
    </message>
    <message id="profiles_log_out">
        <source>Log out</source>
        <translation>Çıkış yap</translation>
    </message>
    <message id="profiles_reorder_failed">
        <source>Failed to reorder profiles</source>
        <translation>Profiller yeniden sıralanamadı</translation>
    </message>
    <message id="profiles_delete_failed">
        <source>Failed to delete</source>
        <translation>Silinemedi</translation>
    </message>
    <message id="profiles_update_failed">
        <source>Failed to update profile</source>
        <translation>Profil güncellenemedi</translation>
    </message>
    <message id="profiles_save">
        <source>Save</source>
        <translation>Kaydet</translation>
    </message>
    <message id="profiles_name">
        <source>Name</source>
        <translation>Ad</translation>
    </message>
    <message id="profiles_profile_pin">
        <source>Profile PIN</source>
        <translation>Profil PIN'i</translation>
    </message>
    <message id="profiles_profile_pin_line">
        <source>Require a PIN when selecting this profile</source>
        <translation>Bu profil seçilirken PIN iste</translation>
    </message>
    <message id="profiles_icon">
        <source>Icon</source>
        <translation>Simge</translation>
    </message>
    <message id="profiles_kids_profile_line">
        <source>Show only kids-friendly content</source>
        <translation>Yalnızca çocuklara uygun içerik göster</translation>
    </message>
    <message id="profiles_enter_pin_for">
        <source>Enter the PIN for "%1"</source>
        <translation>"%1" için PIN girin</translation>
    </message>
    <message id="profiles_too_many_attempts">
        <source>Too many attempts. Try again in %1 s.</source>
        <translation>Çok fazla deneme. %1 sn sonra tekrar deneyin.</translation>
    </message>
    <message id="profiles_parent_pin_for">
        <source>A parent's PIN is needed: enter the PIN for "%1"</source>
        <translation>Ebeveyn PIN'i gerekli: "%1" için PIN girin</translation>
    </message>
    <message id="profiles_delete_confirm">
        <source>Delete "%1"? This will remove all associated data.</source>
        <translation>"%1" silinsin mi? İlişkili tüm veriler kaldırılacak.</translation>
    </message>
    <message id="player_go_back">
        <source>Go back</source>
        <translation>Geri dön</translation>
    </message>
    <message id="player_live">
        <source>Live</source>
        <translation>Canlı</translation>
    </message>
    <message id="player_live_broadcast">
        <source>Live broadcast</source>
        <translation>Canlı yayın</translation>
    </message>
    <message id="player_change_quality">
        <source>Change quality</source>
        <translation>Kaliteyi değiştir</translation>
    </message>
    <message id="player_statistics">
        <source>Statistics</source>
        <translation>İstatistikler</translation>
    </message>
    <message id="player_format">
        <source>Format</source>
        <translation>Biçim</translation>
    </message>
    <message id="player_full_screen">
        <source>Full Screen</source>
        <translation>Tam Ekran</translation>
    </message>
    <message id="player_exit_full_screen">
        <source>Exit Full Screen</source>
        <translation>Tam Ekrandan Çık</translation>
    </message>
    <message id="player_backward_10">
        <source>Backward 10 seconds</source>
        <translation>10 saniye geri</translation>
    </message>
    <message id="player_forward_10">
        <source>Forward 10 seconds</source>
        <translation>10 saniye ileri</translation>
    </message>
    <message id="player_seek_bar">
        <source>Seek bar, %1 of %2</source>
        <translation>İlerleme çubuğu, %2 süresinin %1 noktası</translation>
    </message>
    <message id="player_next_episode">
        <source>Next Episode</source>
        <translation>Sonraki Bölüm</translation>
    </message>
    <message id="player_back_to_live">
        <source>Back to live</source>
        <translation>Canlıya dön</translation>
    </message>
    <message id="player_audio_subtitles">
        <source>Audio &amp; Subtitles</source>
        <translation>Ses ve Altyazı</translation>
    </message>
    <message id="player_playback_speed">
        <source>Playback speed</source>
        <translation>Oynatma hızı</translation>
    </message>
    <message id="player_mode_fit">
        <source>Fit</source>
        <translation>Sığdır</translation>
    </message>
    <message id="player_mode_fill">
        <source>Fill</source>
        <translation>Doldur</translation>
    </message>
    <message id="player_mode_zoom">
        <source>Zoom</source>
        <translation>Yakınlaştır</translation>
    </message>
    <message id="player_mode_fixed_height">
        <source>Fixed Height</source>
        <translation>Sabit Yükseklik</translation>
    </message>
    <message id="player_mode_fixed_width">
        <source>Fixed Width</source>
        <translation>Sabit Genişlik</translation>
    </message>
    <message id="player_connections_title">
        <source>All connections in use</source>
        <translation>Tüm bağlantılar kullanımda</translation>
    </message>
    <message id="player_connections_text">
        <source>All connections of your subscription are currently in use. Starting playback may interrupt another session.</source>
        <translation>Aboneliğinizin tüm bağlantıları şu anda kullanımda. Oynatmayı başlatmak başka bir oturumu kesintiye uğratabilir.</translation>
    </message>
    <message id="player_cancel">
        <source>Cancel</source>
        <translation>İptal</translation>
    </message>
    <message id="player_continue">
        <source>Continue</source>
        <translation>Devam et</translation>
    </message>
    <message id="player_unavailable_title">
        <source>Playback unavailable</source>
        <translation>Oynatma kullanılamıyor</translation>
    </message>
    <message id="player_ok">
        <source>OK</source>
        <translation>Tamam</translation>
    </message>
    <message id="player_no_source_free">
        <source>No stream available. All sources are currently in use.</source>
        <translation>Yayın kullanılamıyor. Tüm kaynaklar şu anda kullanımda.</translation>
    </message>
    <message id="player_in_use_by_on">
        <source>Source already in use by %1 on %2</source>
        <translation>Kaynak %2 cihazında %1 tarafından zaten kullanımda</translation>
    </message>
    <message id="player_in_use_elsewhere">
        <source>This content is already being played on another device. Please stop playback on the other device and try again.</source>
        <translation>Bu içerik zaten başka bir cihazda oynatılıyor. Lütfen diğer cihazda oynatmayı durdurun ve tekrar deneyin.</translation>
    </message>
    <message id="player_in_use_by_other_device">
        <source>Source already in use by %1 on another device</source>
        <translation>Kaynak başka bir cihazda %1 tarafından zaten kullanımda</translation>
    </message>
    <message id="player_stream_unstable">
        <source>Stream unstable — your network may be too slow for this quality. Try a lower quality channel or check your connection.</source>
        <translation>Yayın dengesiz - bağlantın bu kalite için çok yavaş olabilir. Daha düşük kaliteli bir kanal dene veya bağlantını kontrol et.</translation>
    </message>
    <message id="player_channel_list">
        <source>Channel list</source>
        <translation>Kanal listesi</translation>
    </message>
    <message id="player_timeshift_unavailable">
        <source>Timeshift is unavailable for this channel</source>
        <translation>Bu kanal için timeshift kullanılamıyor</translation>
    </message>
    <message id="player_start_failed">
        <source>Unable to start replay playback</source>
        <translation>Tekrar oynatma başlatılamadı</translation>
    </message>
    <message id="home_my_lists">
        <location filename="../widgets/home/"/>
        <source>My Lists</source>
        <translation>Listelerim</translation>
    </message>
    <message id="home_list_items">
        <location filename="../widgets/home/"/>
        <source>%1 items</source>
        <translation>%1 öğe</translation>
    </message>
    <message id="home_not_available">
        <location filename="../widgets/home/"/>
        <source>Not Available</source>
        <translation>Kullanılamıyor</translation>
    </message>
    <message id="detail_section_videos">
        <location filename="../screens/detail/"/>
        <source>Videos</source>
        <translation>Videolar</translation>
    </message>
    <message id="detail_section_cast">
        <location filename="../screens/detail/"/>
        <source>Cast</source>
        <translation>Oyuncular</translation>
    </message>
    <message id="detail_section_similar">
        <location filename="../screens/detail/"/>
        <source>You May Also Like</source>
        <translation>Beğenebileceklerin</translation>
    </message>
    <message id="detail_section_collection">
        <location filename="../screens/detail/"/>
        <source>Collection</source>
        <translation>Koleksiyon</translation>
    </message>
    <message id="detail_director">
        <location filename="../screens/detail/"/>
        <source>Director</source>
        <translation>Yönetmen</translation>
    </message>
    <message id="detail_season">
        <location filename="../screens/detail/"/>
        <source>Season %1</source>
        <translation>Sezon %1</translation>
    </message>
    <message id="detail_episodes_heading">
        <location filename="../widgets/detail/"/>
        <source>Episodes</source>
        <translation>Bölümler</translation>
    </message>
    <message id="detail_copies">
        <location filename="../screens/detail/"/>
        <source>Copies</source>
        <translation>Kopyalar</translation>
    </message>
    <message id="home_section_continue_watching">
        <location filename="../core/home/"/>
        <source>Continue Watching</source>
        <translation>İzlemeye Devam Et</translation>
    </message>
    <message id="home_section_my_lists">
        <location filename="../core/home/"/>
        <source>My Lists</source>
        <translation>Listelerim</translation>
    </message>
    <message id="home_section_new">
        <location filename="../core/home/"/>
        <source>New</source>
        <translation>Yeni</translation>
    </message>
    <message id="home_section_popular_movies">
        <location filename="../core/home/"/>
        <source>Popular Movies</source>
        <translation>Popüler Filmler</translation>
    </message>
    <message id="home_section_popular_series">
        <location filename="../core/home/"/>
        <source>Popular Series</source>
        <translation>Popüler Diziler</translation>
    </message>
    <message id="home_section_recommendations">
        <location filename="../core/home/"/>
        <source>Recommended for You</source>
        <translation>Sana Önerilenler</translation>
    </message>
    <message id="home_section_coming_soon">
        <location filename="../core/home/"/>
        <source>Coming Soon</source>
        <translation>Yakında</translation>
    </message>
    <message id="home_section_recent_movies">
        <location filename="../core/home/"/>
        <source>Recently Added Movies</source>
        <translation>Son Eklenen Filmler</translation>
    </message>
    <message id="home_section_recent_series">
        <location filename="../core/home/"/>
        <source>Recently Added Series</source>
        <translation>Son Eklenen Diziler</translation>
    </message>
    <message id="home_section_favorite_movies">
        <location filename="../core/home/"/>
        <source>Favorite Movies</source>
        <translation>Favori Filmler</translation>
    </message>
    <message id="home_section_favorite_series">
        <location filename="../core/home/"/>
        <source>Favorite Series</source>
        <translation>Favori Diziler</translation>
    </message>
    <message id="home_section_favorite_channels">
        <location filename="../core/home/"/>
        <source>Favorite Channels</source>
        <translation>Favori Kanallar</translation>
    </message>
    <message id="home_section_recently_watched">
        <location filename="../core/home/"/>
        <source>Recently Watched</source>
        <translation>Son İzlenenler</translation>
    </message>
    <message id="home_empty_title">
        <location filename="../core/home/"/>
        <source>Your home screen</source>
        <translation>Ana sayfan</translation>
    </message>
    <message id="home_empty_message">
        <location filename="../core/home/"/>
        <source>Favorites and watch history will appear here</source>
        <translation>Favoriler ve izleme geçmişi burada görünecek</translation>
    </message>
    <message id="hero_featured">
        <location filename="../core/home/"/>
        <source>Featured</source>
        <translation>Öne Çıkanlar</translation>
    </message>
    <message id="hero_play">
        <location filename="../core/home/"/>
        <source>Play</source>
        <translation>Oynat</translation>
    </message>
    <message id="hero_info">
        <location filename="../core/home/"/>
        <source>Info</source>
        <translation>Bilgi</translation>
    </message>
    <message id="hero_explore">
        <location filename="../core/home/"/>
        <source>Explore</source>
        <translation>Keşfet</translation>
    </message>
</context>
<context>
    <name>shell</name>
    <message id="shell_sync_connecting">
        <location filename="../core/home/main_shell_model.cpp"/>
        <source>Connecting</source>
        <translation>Bağlanıyor</translation>
    </message>
    <message id="shell_sync_downloading">
        <location filename="../core/home/main_shell_model.cpp"/>
        <source>Downloading</source>
        <translation>İndiriliyor</translation>
    </message>
    <message id="shell_sync_parsing">
        <location filename="../core/home/main_shell_model.cpp"/>
        <source>Parsing</source>
        <translation>Ayrıştırılıyor</translation>
    </message>
    <message id="shell_sync_storing">
        <location filename="../core/home/main_shell_model.cpp"/>
        <source>Storing</source>
        <translation>Kaydediliyor</translation>
    </message>
    <message id="shell_sync_pushing">
        <location filename="../core/home/main_shell_model.cpp"/>
        <source>Updating recommendations</source>
        <translation>Öneriler güncelleniyor</translation>
    </message>
    <message id="shell_tmdb_enriching">
        <location filename="../core/home/main_shell_model.cpp"/>
        <source>Enriching artwork…</source>
        <translation>Görseller zenginleştiriliyor...</translation>
    </message>
    <message id="home_gate_loading_title">
        <location filename="../widgets/shell/"/>
        <source>Preparing your content...</source>
        <translation>İçeriğin hazırlanıyor...</translation>
    </message>
    <message id="home_gate_loading_message">
        <location filename="../widgets/shell/"/>
        <source>Fetching movie and series information. This will only take a moment.</source>
        <translation>Film ve dizi bilgileri alınıyor. Bu sadece bir an sürecek.</translation>
    </message>
    <message id="shell_nav_home">
        <location filename="../widgets/shell/"/>
        <source>Home</source>
        <translation>Ana sayfa</translation>
    </message>
    <message id="shell_nav_movies">
        <location filename="../widgets/shell/"/>
        <source>Movies</source>
        <translation>Filmler</translation>
    </message>
    <message id="shell_nav_series">
        <location filename="../widgets/shell/"/>
        <source>Series</source>
        <translation>Diziler</translation>
    </message>
    <message id="shell_nav_live">
        <location filename="../widgets/shell/"/>
        <source>Live</source>
        <translation>Canlı</translation>
    </message>
    <message id="shell_nav_my_lists">
        <location filename="../widgets/shell/"/>
        <source>My Lists</source>
        <translation>Listelerim</translation>
    </message>
    <message id="shell_nav_search">
        <location filename="../widgets/shell/"/>
        <source>Search</source>
        <translation>Ara</translation>
    </message>
    <message id="shell_settings">
        <location filename="../widgets/shell/"/>
        <source>Settings</source>
        <translation>Ayarlar</translation>
    </message>
    <message id="shell_manage_profiles">
        <location filename="../widgets/shell/"/>
        <source>Manage profiles</source>
        <translation>Profilleri yönet</translation>
    </message>
    <message id="shell_exit_title">
        <location filename="../widgets/shell/"/>
        <source>Quit Tavix Player?</source>
        <translation>Tavix Player'dan çıkılsın mı?</translation>
    </message>
    <message id="shell_exit_message">
        <location filename="../widgets/shell/"/>
        <source>Are you sure you want to quit the application?</source>
        <translation>Uygulamadan çıkmak istediğinizden emin misiniz?</translation>
    </message>
    <message id="shell_exit_cancel">
        <location filename="../widgets/shell/"/>
        <source>Cancel</source>
        <translation>İptal</translation>
    </message>
    <message id="shell_exit_quit">
        <location filename="../widgets/shell/"/>
        <source>Quit</source>
        <translation>Çık</translation>
    </message>
    <message id="catalogue_manage_movies">
        <location filename="../widgets/catalogue/"/>
        <source>Manage Movies Categories</source>
        <translation>Filmler Kategorilerini Yönet</translation>
    </message>
    <message id="catalogue_manage_series">
        <location filename="../widgets/catalogue/"/>
        <source>Manage Series Categories</source>
        <translation>Diziler Kategorilerini Yönet</translation>
    </message>
    <message id="catalogue_popular">
        <location filename="../widgets/catalogue/"/>
        <source>Popular</source>
        <translation>Popüler</translation>
    </message>
    <message id="catalogue_all">
        <location filename="../widgets/catalogue/"/>
        <source>All</source>
        <translation>Tümü</translation>
    </message>
    <message id="catalogue_no_movies">
        <location filename="../widgets/catalogue/"/>
        <source>No movies</source>
        <translation>Film yok</translation>
    </message>
    <message id="catalogue_no_movies_hint">
        <location filename="../widgets/catalogue/"/>
        <source>Add a source with movie content to get started</source>
        <translation>Başlamak için film içeriği olan bir kaynak ekle</translation>
    </message>
    <message id="catalogue_no_series">
        <location filename="../widgets/catalogue/"/>
        <source>No series</source>
        <translation>Dizi yok</translation>
    </message>
    <message id="catalogue_no_series_hint">
        <location filename="../widgets/catalogue/"/>
        <source>Add a source with series content to get started</source>
        <translation>Başlamak için dizi içeriği olan bir kaynak ekle</translation>
    </message>
    <message id="catalogue_load_failed">
        <location filename="../widgets/catalogue/"/>
        <source>Failed to load content</source>
        <translation>İçerik yüklenemedi</translation>
    </message>
    <message id="catalogue_see_all_named">
        <location filename="../widgets/catalogue/"/>
        <source>See all %1</source>
        <translation>Tümünü gör: %1</translation>
    </message>
    <message id="browse_all_categories">
        <location filename="../widgets/catalogue/"/>
        <source>All Categories</source>
        <translation>Tüm Kategoriler</translation>
    </message>
    <message id="browse_results">
        <location filename="../widgets/catalogue/"/>
        <source>%1 results</source>
        <translation>%1 sonuç</translation>
    </message>
    <message id="browse_title_browse">
        <location filename="../widgets/catalogue/"/>
        <source>Browse</source>
        <translation>Göz at</translation>
    </message>
    <message id="browse_no_results">
        <location filename="../widgets/catalogue/"/>
        <source>No results match your filters</source>
        <translation>Filtrelerle eşleşen sonuç yok</translation>
    </message>
    <message id="detail_load_failed">
        <location filename="../screens/detail/"/>
        <source>Failed to load content details</source>
        <translation>İçerik detayları yüklenemedi</translation>
    </message>
    <message id="detail_resume">
        <location filename="../screens/detail/"/>
        <source>Resume</source>
        <translation>Devam et</translation>
    </message>
    <message id="detail_favorite_failed">
        <location filename="../screens/detail/"/>
        <source>Failed to load content</source>
        <translation>İçerik yüklenemedi</translation>
    </message>
    <message id="detail_back_in_recommendations">
        <location filename="../screens/detail/"/>
        <source>Back in recommendations</source>
        <translation>Önerilere geri eklendi</translation>
    </message>
    <message id="detail_dismissed_from_recommendations">
        <location filename="../screens/detail/"/>
        <source>Dismissed from recommendations</source>
        <translation>Önerilerden kaldırıldı</translation>
    </message>
    <message id="detail_share_copied">
        <location filename="../screens/detail/"/>
        <source>Share text copied to the clipboard</source>
        <translation>Paylaşım metni panoya kopyalandı</translation>
    </message>
    <message id="detail_share_text">
        <location filename="../screens/detail/"/>
        <source>Check out %1 on Tavix:
%2</source>
        <translation>Tavix'de %1'i keşfet:
%2</translation>
    </message>
    <message id="detail_more">
        <location filename="../screens/detail/"/>
        <source>More</source>
        <translation>Daha fazla</translation>
    </message>
    <message id="detail_mark_watched">
        <location filename="../screens/detail/"/>
        <source>Mark as watched</source>
        <translation>İzlendi olarak işaretle</translation>
    </message>
    <message id="detail_version">
        <location filename="../widgets/detail/"/>
        <source>Version</source>
        <translation>Sürüm</translation>
    </message>
    <message id="detail_add_to_list">
        <location filename="../screens/detail/"/>
        <source>Add to list</source>
        <translation>Listeye ekle</translation>
    </message>
    <message id="detail_share">
        <location filename="../screens/detail/"/>
        <source>Share</source>
        <translation>Paylaş</translation>
    </message>
    <message id="detail_not_interested">
        <location filename="../screens/detail/"/>
        <source>Not interested</source>
        <translation>İlgimi çekmiyor</translation>
    </message>
    <message id="detail_undo">
        <location filename="../screens/detail/"/>
        <source>Undo</source>
        <translation>Geri al</translation>
    </message>
    <message id="detail_add_favorite">
        <location filename="../screens/detail/"/>
        <source>Add to favorites</source>
        <translation>Add to favorites</translation>
    </message>
    <message id="detail_remove_favorite">
        <location filename="../screens/detail/"/>
        <source>Remove from favorites</source>
        <translation>Remove from favorites</translation>
    </message>
    <message id="actor_known_for">
        <location filename="../screens/detail/"/>
        <source>Known for %1</source>
        <translation>%1 ile tanınıyor</translation>
    </message>
    <message id="actor_born">
        <location filename="../screens/detail/"/>
        <source>Born %1</source>
        <translation>Doğum: %1</translation>
    </message>
    <message id="actor_place_of_birth">
        <location filename="../screens/detail/"/>
        <source>in %1</source>
        <translation>%1 içinde</translation>
    </message>
    <message id="actor_died">
        <location filename="../screens/detail/"/>
        <source>Died %1</source>
        <translation>Vefat: %1</translation>
    </message>
    <message id="actor_movies">
        <location filename="../screens/detail/"/>
        <source>Movies</source>
        <translation>Filmler</translation>
    </message>
    <message id="actor_series">
        <location filename="../screens/detail/"/>
        <source>Series</source>
        <translation>Diziler</translation>
    </message>
    <message id="actor_no_content">
        <location filename="../screens/detail/"/>
        <source>No content available from this actor in your source</source>
        <translation>Bu oyuncudan kaynağında içerik bulunmuyor</translation>
    </message>
    <message id="player_playing_in">
        <source>Playing in %1...</source>
        <translation>%1 içinde oynatılıyor...</translation>
    </message>
    <message id="player_play_now">
        <source>Play Now</source>
        <translation>Şimdi Oynat</translation>
    </message>
    <message id="player_skip_intro">
        <source>Skip intro</source>
        <translation>Girişi atla</translation>
    </message>
    <message id="player_skip_recap">
        <source>Skip recap</source>
        <translation>Özeti atla</translation>
    </message>
    <message id="player_skip_credits">
        <source>Skip credits</source>
        <translation>Jeneriği atla</translation>
    </message>
    <message id="player_audio">
        <source>Audio</source>
        <translation>Ses</translation>
    </message>
    <message id="player_subtitles">
        <source>Subtitles</source>
        <translation>Altyazı</translation>
    </message>
    <message id="player_subtitles_off">
        <source>Off</source>
        <translation>Kapalı</translation>
    </message>
    <message id="player_customize_subtitles">
        <source>Customize subtitles</source>
        <translation>Altyazıları özelleştir</translation>
    </message>
    <message id="subtitle_size">
        <source>Subtitle size</source>
        <translation>Altyazı boyutu</translation>
    </message>
    <message id="subtitle_color">
        <source>Subtitle color</source>
        <translation>Altyazı rengi</translation>
    </message>
    <message id="subtitle_color_white">
        <source>White</source>
        <translation>Beyaz</translation>
    </message>
    <message id="subtitle_color_yellow">
        <source>Yellow</source>
        <translation>Sarı</translation>
    </message>
    <message id="subtitle_color_green">
        <source>Green</source>
        <translation>Yeşil</translation>
    </message>
    <message id="subtitle_color_cyan">
        <source>Cyan</source>
        <translation>Camgöbeği</translation>
    </message>
    <message id="subtitle_color_magenta">
        <source>Magenta</source>
        <translation>Eflatun</translation>
    </message>
    <message id="subtitle_color_black">
        <source>Black</source>
        <translation>Siyah</translation>
    </message>
    <message id="subtitle_background">
        <source>Subtitle background</source>
        <translation>Altyazı arka planı</translation>
    </message>
    <message id="subtitle_none">
        <source>None</source>
        <translation>Yok</translation>
    </message>
    <message id="subtitle_background_light">
        <source>Light</source>
        <translation>Hafif</translation>
    </message>
    <message id="subtitle_background_strong">
        <source>Strong</source>
        <translation>Güçlü</translation>
    </message>
    <message id="subtitle_background_solid">
        <source>Solid</source>
        <translation>Düz</translation>
    </message>
    <message id="subtitle_edge_style">
        <source>Edge style</source>
        <translation>Kenar stili</translation>
    </message>
    <message id="subtitle_edge_outline">
        <source>Outline</source>
        <translation>Dış çizgi</translation>
    </message>
    <message id="subtitle_edge_shadow">
        <source>Drop shadow</source>
        <translation>Gölge</translation>
    </message>
    <message id="subtitle_font">
        <source>Font</source>
        <translation>Yazı tipi</translation>
    </message>
    <message id="subtitle_font_default">
        <source>Default</source>
        <translation>Varsayılan</translation>
    </message>
    <message id="subtitle_reset">
        <source>Reset</source>
        <translation>Sıfırla</translation>
    </message>
    <message id="subtitle_back">
        <source>Back</source>
        <translation>Geri</translation>
    </message>
    <message id="subtitle_preview_sample">
        <source>The quick brown fox</source>
        <translation>Hızlı kahverengi tilki</translation>
    </message>
    <message id="player_stats_source">
        <source>Source</source>
        <translation>Kaynak</translation>
    </message>
    <message id="player_stats_quality">
        <source>Quality</source>
        <translation>Kalite</translation>
    </message>
    <message id="player_stats_container">
        <source>Container</source>
        <translation>Kapsayıcı</translation>
    </message>
    <message id="player_stats_resolution">
        <source>Resolution</source>
        <translation>Çözünürlük</translation>
    </message>
    <message id="player_stats_video_codec">
        <source>Video codec</source>
        <translation>Video codec</translation>
    </message>
    <message id="player_stats_fps">
        <source>FPS</source>
        <translation>FPS</translation>
    </message>
    <message id="player_stats_frames_dropped">
        <source>Frames dropped</source>
        <translation>Düşen kare</translation>
    </message>
    <message id="player_stats_color_space">
        <source>Color space</source>
        <translation>Renk uzayı</translation>
    </message>
    <message id="player_stats_color_range">
        <source>Color range</source>
        <translation>Renk aralığı</translation>
    </message>
    <message id="player_stats_audio_codec">
        <source>Audio codec</source>
        <translation>Ses codec</translation>
    </message>
    <message id="player_stats_channels">
        <source>Channels</source>
        <translation>Kanallar</translation>
    </message>
    <message id="player_stats_sample_rate">
        <source>Sample rate</source>
        <translation>Örnekleme hızı</translation>
    </message>
    <message id="player_stats_bitrate">
        <source>Bitrate</source>
        <translation>Bit hızı</translation>
    </message>
    <message id="player_stats_buffer">
        <source>Buffer</source>
        <translation>Arabellek</translation>
    </message>
    <message id="player_stats_decoder">
        <source>Decoder</source>
        <translation>Çözücü</translation>
    </message>
    <message id="player_stats_device">
        <source>Device</source>
        <translation>Cihaz</translation>
    </message>
    <message id="search_hint">
        <location filename="../screens/search/"/>
        <source>Search movies, series, channels...</source>
        <translation>Film, dizi, kanal ara...</translation>
    </message>
    <message id="search_idle_title">
        <location filename="../screens/search/"/>
        <source>Search for content</source>
        <translation>İçerik ara</translation>
    </message>
    <message id="search_recent_title">
        <location filename="../screens/search/"/>
        <source>Recent searches</source>
        <translation>Son aramalar</translation>
    </message>
    <message id="search_recent_clear">
        <location filename="../screens/search/"/>
        <source>Clear</source>
        <translation>Temizle</translation>
    </message>
    <message id="search_filter_all">
        <location filename="../screens/search/"/>
        <source>All</source>
        <translation>Tümü</translation>
    </message>
    <message id="search_filter_movies">
        <location filename="../screens/search/"/>
        <source>Movies</source>
        <translation>Filmler</translation>
    </message>
    <message id="search_filter_series">
        <location filename="../screens/search/"/>
        <source>Series</source>
        <translation>Diziler</translation>
    </message>
    <message id="search_filter_live">
        <location filename="../screens/search/"/>
        <source>Live</source>
        <translation>Canlı</translation>
    </message>
    <message id="search_filter_cast">
        <location filename="../screens/search/"/>
        <source>Cast</source>
        <translation>Oyuncular</translation>
    </message>
    <message id="search_count_one">
        <location filename="../screens/search/"/>
        <source>1 result</source>
        <translation>1 sonuç</translation>
    </message>
    <message id="search_count_many">
        <location filename="../screens/search/"/>
        <source>%1 results</source>
        <translation>%1 sonuç</translation>
    </message>
    <message id="search_local_note">
        <location filename="../screens/search/"/>
        <source>Local search, limited results</source>
        <translation>Yerel arama, sınırlı sonuçlar</translation>
    </message>
    <message id="search_loading">
        <location filename="../screens/search/"/>
        <source>Loading...</source>
        <translation>Yükleniyor...</translation>
    </message>
    <message id="search_no_results">
        <location filename="../screens/search/"/>
        <source>No results for %1</source>
        <translation>%1 için sonuç yok</translation>
    </message>
    <message id="search_section_movies">
        <location filename="../screens/search/"/>
        <source>Movies</source>
        <translation>Filmler</translation>
    </message>
    <message id="search_section_series">
        <location filename="../screens/search/"/>
        <source>Series</source>
        <translation>Diziler</translation>
    </message>
    <message id="search_section_live">
        <location filename="../screens/search/"/>
        <source>Live</source>
        <translation>Canlı</translation>
    </message>
    <message id="search_section_cast">
        <location filename="../screens/search/"/>
        <source>Cast</source>
        <translation>Oyuncular</translation>
    </message>
    <message id="search_discover_title">
        <location filename="../screens/search/"/>
        <source>Find something to watch</source>
        <translation>İzleyecek bir şey bul</translation>
    </message>
    <message id="search_discover_line">
        <location filename="../screens/search/"/>
        <source>Describe your mood, get a selection</source>
        <translation>Ruh halini anlat, bir seçki al</translation>
    </message>
    <message id="discover_title">
        <location filename="../screens/search/"/>
        <source>Find something to watch</source>
        <translation>İzleyecek bir şey bul</translation>
    </message>
    <message id="discover_title_picks">
        <location filename="../screens/search/"/>
        <source>Your picks</source>
        <translation>Seçimlerin</translation>
    </message>
    <message id="discover_back">
        <location filename="../screens/search/"/>
        <source>Back</source>
        <translation>Geri</translation>
    </message>
    <message id="discover_continue">
        <location filename="../screens/search/"/>
        <source>Continue</source>
        <translation>Devam</translation>
    </message>
    <message id="discover_see_results">
        <location filename="../screens/search/"/>
        <source>See results</source>
        <translation>Sonuçları gör</translation>
    </message>
    <message id="discover_step_type">
        <location filename="../screens/search/"/>
        <source>What do you want to watch?</source>
        <translation>Ne izlemek istersin?</translation>
    </message>
    <message id="discover_step_type_helper">
        <location filename="../screens/search/"/>
        <source>Pick a format</source>
        <translation>Bir format seç</translation>
    </message>
    <message id="discover_type_movie">
        <location filename="../screens/search/"/>
        <source>Movie</source>
        <translation>Film</translation>
    </message>
    <message id="discover_type_series">
        <location filename="../screens/search/"/>
        <source>Series</source>
        <translation>Dizi</translation>
    </message>
    <message id="discover_type_any">
        <location filename="../screens/search/"/>
        <source>Anything</source>
        <translation>Fark etmez</translation>
    </message>
    <message id="discover_step_mood">
        <location filename="../screens/search/"/>
        <source>In the mood for?</source>
        <translation>Canın ne istiyor?</translation>
    </message>
    <message id="discover_step_mood_helper">
        <location filename="../screens/search/"/>
        <source>Pick one or more vibes</source>
        <translation>Bir veya daha fazla tarz seç</translation>
    </message>
    <message id="discover_step_refine">
        <location filename="../screens/search/"/>
        <source>Refine</source>
        <translation>Daralt</translation>
    </message>
    <message id="discover_step_refine_helper">
        <location filename="../screens/search/"/>
        <source>Optional — skip to see everything</source>
        <translation>İsteğe bağlı — hepsini görmek için geç</translation>
    </message>
    <message id="discover_length">
        <location filename="../screens/search/"/>
        <source>Length</source>
        <translation>Süre</translation>
    </message>
    <message id="discover_any">
        <location filename="../screens/search/"/>
        <source>Any</source>
        <translation>Hepsi</translation>
    </message>
    <message id="discover_length_short">
        <location filename="../screens/search/"/>
        <source>Short (&lt;90m)</source>
        <translation>Kısa (&lt;90dk)</translation>
    </message>
    <message id="discover_length_standard">
        <location filename="../screens/search/"/>
        <source>Standard</source>
        <translation>Standart</translation>
    </message>
    <message id="discover_length_long">
        <location filename="../screens/search/"/>
        <source>Long (&gt;120m)</source>
        <translation>Uzun (&gt;120dk)</translation>
    </message>
    <message id="discover_era">
        <location filename="../screens/search/"/>
        <source>Era</source>
        <translation>Dönem</translation>
    </message>
    <message id="discover_era_recent">
        <location filename="../screens/search/"/>
        <source>Recent</source>
        <translation>Yeni</translation>
    </message>
    <message id="discover_era_classic">
        <location filename="../screens/search/"/>
        <source>Classic</source>
        <translation>Klasik</translation>
    </message>
    <message id="discover_origin">
        <location filename="../screens/search/"/>
        <source>Origin</source>
        <translation>Köken</translation>
    </message>
    <message id="discover_good_only">
        <location filename="../screens/search/"/>
        <source>Good ratings only</source>
        <translation>Yalnızca yüksek puanlılar</translation>
    </message>
    <message id="discover_good_only_line">
        <location filename="../screens/search/"/>
        <source>Hide titles rated below 6/10 on TMDB</source>
        <translation>TMDB'de 6/10 altındaki yapımları gizle</translation>
    </message>
    <message id="discover_hide_watched">
        <location filename="../screens/search/"/>
        <source>Hide already watched</source>
        <translation>İzlenenleri gizle</translation>
    </message>
    <message id="discover_hide_watched_line">
        <location filename="../screens/search/"/>
        <source>Exclude titles you've already started</source>
        <translation>Başladığın yapımları hariç tut</translation>
    </message>
    <message id="discover_habits">
        <location filename="../screens/search/"/>
        <source>Like my habits</source>
        <translation>Alışkanlıklarıma göre</translation>
    </message>
    <message id="discover_habits_line">
        <location filename="../screens/search/"/>
        <source>Boost titles matching your favorite genres</source>
        <translation>Favori türlerine uyan yapımları öne çıkar</translation>
    </message>
    <message id="discover_hide_animation">
        <location filename="../screens/search/"/>
        <source>Hide animation</source>
        <translation>Animasyonu gizle</translation>
    </message>
    <message id="discover_hide_animation_line">
        <location filename="../screens/search/"/>
        <source>Exclude animated titles from results</source>
        <translation>Animasyon yapımları sonuçlardan çıkar</translation>
    </message>
    <message id="discover_loading">
        <location filename="../screens/search/"/>
        <source>Finding titles…</source>
        <translation>Yapımlar bulunuyor…</translation>
    </message>
    <message id="discover_empty">
        <location filename="../screens/search/"/>
        <source>No titles match your mood. Try refining differently.</source>
        <translation>Ruh haline uyan yapım yok. Farklı şekilde daraltmayı dene.</translation>
    </message>
    <message id="discover_refine">
        <location filename="../screens/search/"/>
        <source>Refine</source>
        <translation>Daralt</translation>
    </message>
    <message id="discover_new_picks">
        <location filename="../screens/search/"/>
        <source>New picks</source>
        <translation>Yeni seçimler</translation>
    </message>
    <message id="discover_pick_count">
        <location filename="../screens/search/"/>
        <source>%1 picks</source>
        <translation>%1 öneri</translation>
    </message>
    <message id="live_tile_qualities">
        <location filename="../widgets/live/"/>
        <source>%1 qualities</source>
        <translation>%1 kalite</translation>
    </message>
    <message id="guide_categories">
        <location filename="../widgets/live/"/>
        <source>Categories</source>
        <translation>Kategoriler</translation>
    </message>
    <message id="guide_favorites">
        <location filename="../widgets/live/"/>
        <source>Favorites</source>
        <translation>Favoriler</translation>
    </message>
    <message id="guide_select_channel">
        <location filename="../widgets/live/"/>
        <source>Select a channel</source>
        <translation>Bir kanal seç</translation>
    </message>
    <message id="guide_no_programs">
        <location filename="../widgets/live/"/>
        <source>No programs available</source>
        <translation>Yayın akışı yok</translation>
    </message>
    <message id="guide_now">
        <location filename="../widgets/live/"/>
        <source>Now</source>
        <translation>Şimdi</translation>
    </message>
    <message id="catchup_days_of_replay">
        <location filename="../core/catchup/"/>
        <source>%1 days of replay</source>
        <translation>%1 günlük tekrar</translation>
    </message>
    <message id="catchup_failed_to_load">
        <location filename="../widgets/live/"/>
        <source>Failed to load replay data</source>
        <translation>Tekrar verileri yüklenemedi</translation>
    </message>
    <message id="catchup_no_programs">
        <location filename="../widgets/live/"/>
        <source>No programs available</source>
        <translation>Program yok</translation>
    </message>
    <message id="catchup_no_programs_subtitle">
        <location filename="../widgets/live/"/>
        <source>Past programs for this channel will appear here</source>
        <translation>Bu kanalın geçmiş programları burada görünecek</translation>
    </message>
    <message id="catchup_no_channels">
        <location filename="../widgets/live/"/>
        <source>No catch-up channels available</source>
        <translation>Tekrar izlenebilen kanal yok</translation>
    </message>
    <message id="catchup_no_channels_subtitle">
        <location filename="../widgets/live/"/>
        <source>Channels with replay will appear here when available</source>
        <translation>Tekrar özelliği olan kanallar mevcut olduğunda burada görünecek</translation>
    </message>
    <message id="catchup_replay">
        <location filename="../widgets/live/"/>
        <source>Replay</source>
        <translation>Tekrar</translation>
    </message>
    <message id="live_tab_live">
        <location filename="../widgets/live/"/>
        <source>Live</source>
        <translation>Canlı</translation>
    </message>
    <message id="manage_categories_title">
        <location filename="../widgets/catalogue/"/>
        <source>Manage %1 Categories</source>
        <translation>%1 Kategorilerini Yönet</translation>
    </message>
    <message id="manage_categories_movies">
        <location filename="../widgets/catalogue/"/>
        <source>Movies</source>
        <translation>Film</translation>
    </message>
    <message id="manage_categories_series">
        <location filename="../widgets/catalogue/"/>
        <source>Series</source>
        <translation>Dizi</translation>
    </message>
    <message id="manage_categories_live">
        <location filename="../widgets/catalogue/"/>
        <source>Live TV</source>
        <translation>Canlı TV</translation>
    </message>
    <message id="manage_categories_reset">
        <location filename="../widgets/catalogue/"/>
        <source>Reset to Default</source>
        <translation>Varsayılana Sıfırla</translation>
    </message>
    <message id="manage_categories_hint_tv">
        <location filename="../widgets/catalogue/"/>
        <source>Use the Up and Down buttons to reorder sections with your remote.</source>
        <translation>Bölümleri yeniden sıralamak için kumandanızdaki Yukarı ve Aşağı düğmelerini kullanın.</translation>
    </message>
    <message id="manage_categories_hint_touch">
        <location filename="../widgets/catalogue/"/>
        <source>Drag to reorder categories. Tap the eye icon to show or hide.</source>
        <translation>Kategorileri yeniden sıralamak için sürükleyin. Göstermek veya gizlemek için göz simgesine dokunun.</translation>
    </message>
    <message id="manage_categories_save">
        <location filename="../widgets/catalogue/"/>
        <source>Save</source>
        <translation>Kaydet</translation>
    </message>
    <message id="manage_categories_first">
        <location filename="../widgets/catalogue/"/>
        <source>Shown first on home</source>
        <translation>Ana sayfada ilk gösterilir</translation>
    </message>
    <message id="manage_categories_position">
        <location filename="../widgets/catalogue/"/>
        <source>Position %1</source>
        <translation>Sıra %1</translation>
    </message>
    <message id="manage_categories_up">
        <location filename="../widgets/catalogue/"/>
        <source>Up</source>
        <translation>Yukarı</translation>
    </message>
    <message id="manage_categories_down">
        <location filename="../widgets/catalogue/"/>
        <source>Down</source>
        <translation>Aşağı</translation>
    </message>
    <message id="manage_categories_hide">
        <location filename="../widgets/catalogue/"/>
        <source>Hide</source>
        <translation>Gizle</translation>
    </message>
    <message id="manage_categories_show">
        <location filename="../widgets/catalogue/"/>
        <source>Show</source>
        <translation>Göster</translation>
    </message>
    <message id="manage_categories_reset_text">
        <location filename="../widgets/catalogue/"/>
        <source>This will remove your custom category order. Continue?</source>
        <translation>Özel kategori sıralamanız kaldırılacak. Devam edilsin mi?</translation>
    </message>
    <message id="manage_categories_cancel">
        <location filename="../widgets/catalogue/"/>
        <source>Cancel</source>
        <translation>İptal</translation>
    </message>
    <message id="manage_categories_failed">
        <location filename="../widgets/catalogue/"/>
        <source>Something went wrong</source>
        <translation>Bir şeyler ters gitti</translation>
    </message>
    <message id="manage_categories_open">
        <location filename="../widgets/catalogue/"/>
        <source>Manage categories</source>
        <translation>Kategorileri yönet</translation>
    </message>
</context>
<context>
    <name>quick</name>
    <message id="quick_type_live">
        <source>Live</source>
        <translation>Canlı</translation>
    </message>
    <message id="quick_type_series">
        <source>Series</source>
        <translation>Diziler</translation>
    </message>
    <message id="quick_type_movies">
        <source>Movies</source>
        <translation>Filmler</translation>
    </message>
    <message id="quick_favorites">
        <source>Favorites</source>
        <translation>Favoriler</translation>
    </message>
    <message id="quick_watched">
        <source>Watched</source>
        <translation>İzlendi</translation>
    </message>
    <message id="quick_percent_watched">
        <source>%1% watched</source>
        <translation>%%1 izlendi</translation>
    </message>
    <message id="quick_continue_watching">
        <source>Continue Watching</source>
        <translation>İzlemeye Devam Et</translation>
    </message>
    <message id="quick_add_favorite">
        <source>Add to favorites</source>
        <translation>Favorilere ekle</translation>
    </message>
    <message id="quick_remove_favorite">
        <source>Remove from favorites</source>
        <translation>Favorilerden çıkar</translation>
    </message>
    <message id="quick_replay">
        <source>Replay</source>
        <translation>Tekrar</translation>
    </message>
    <message id="quick_replay_days">
        <source>%1 days of replay</source>
        <translation>%1 gün tekrar</translation>
    </message>
    <message id="quick_change_quality">
        <source>Change quality</source>
        <translation>Kaliteyi değiştir</translation>
    </message>
    <message id="quick_qualities">
        <source>%1 qualities</source>
        <translation>%1 kalite</translation>
    </message>
    <message id="quick_mark_watched">
        <source>Mark as watched</source>
        <translation>İzlendi olarak işaretle</translation>
    </message>
    <message id="quick_mark_unwatched">
        <source>Mark as unwatched</source>
        <translation>İzlenmedi olarak işaretle</translation>
    </message>
    <message id="quick_my_lists">
        <source>My Lists</source>
        <translation>Listelerim</translation>
    </message>
    <message id="quick_add_to_list">
        <source>Add to list</source>
        <translation>Listeye ekle</translation>
    </message>
    <message id="quick_items">
        <source>%1 items</source>
        <translation>%1 öğe</translation>
    </message>
    <message id="quick_remove_history">
        <source>Remove from history</source>
        <translation>Geçmişten kaldır</translation>
    </message>
    <message id="quick_watch_history">
        <source>Watch History</source>
        <translation>İzleme Geçmişi</translation>
    </message>
    <message id="quick_not_interested">
        <source>Not interested</source>
        <translation>İlgimi çekmiyor</translation>
    </message>
    <message id="quick_undo">
        <source>Undo</source>
        <translation>Geri al</translation>
    </message>
    <message id="quick_recommendations">
        <source>Recommendations</source>
        <translation>Öneriler</translation>
    </message>
    <message id="quick_marked_watched">
        <source>Marked as watched</source>
        <translation>İzlendi olarak işaretlendi</translation>
    </message>
    <message id="quick_marked_unwatched">
        <source>Marked as unwatched</source>
        <translation>İzlenmedi olarak işaretlendi</translation>
    </message>
    <message id="quick_mark_watched_failed">
        <source>Failed to mark as watched</source>
        <translation>İzlendi olarak işaretlenemedi</translation>
    </message>
    <message id="quick_mark_unwatched_failed">
        <source>Failed to mark as unwatched</source>
        <translation>İzlenmedi olarak işaretlenemedi</translation>
    </message>
    <message id="quick_removed_history">
        <source>Removed from history</source>
        <translation>Geçmişten kaldırıldı</translation>
    </message>
    <message id="quick_remove_history_failed">
        <source>Failed to remove from history</source>
        <translation>Geçmişten kaldırma başarısız</translation>
    </message>
    <message id="quick_dismissed">
        <source>Dismissed from recommendations</source>
        <translation>Önerilerden kaldırıldı</translation>
    </message>
    <message id="quick_undismissed">
        <source>Back in recommendations</source>
        <translation>Önerilere geri eklendi</translation>
    </message>
    <message id="quick_load_failed">
        <source>Failed to load content</source>
        <translation>İçerik yüklenemedi</translation>
    </message>
    <message id="lists_create_new">
        <source>Create new list</source>
        <translation>Yeni liste oluştur</translation>
    </message>
    <message id="lists_empty">
        <source>No lists yet. Create one below.</source>
        <translation>Henüz liste yok. Aşağıdan oluştur.</translation>
    </message>
    <message id="lists_load_failed">
        <source>Failed to load lists: </source>
        <translation>Listeler yüklenemedi: </translation>
    </message>
    <message id="lists_name">
        <source>List name</source>
        <translation>Liste adı</translation>
    </message>
    <message id="lists_cancel">
        <source>Cancel</source>
        <translation>İptal</translation>
    </message>
    <message id="lists_save">
        <source>Save</source>
        <translation>Kaydet</translation>
    </message>
    <message id="lists_create">
        <source>Create</source>
        <translation>Oluştur</translation>
    </message>
    <message id="lists_new_list">
        <source>New list</source>
        <translation>Yeni liste</translation>
    </message>
    <message id="lists_failed">
        <source>Failed: </source>
        <translation>Başarısız: </translation>
    </message>
    <message id="lists_create_failed">
        <source>Error creating list: </source>
        <translation>Liste oluşturma hatası: </translation>
    </message>
    <message id="lists_loading">
        <source>Loading...</source>
        <translation>Yükleniyor...</translation>
    </message>
    <message id="lists_unknown_error">
        <source>Unknown error</source>
        <translation>Bilinmeyen hata</translation>
    </message>
    <message id="favorites_page_empty">
        <source>No favorites yet</source>
        <translation>Henüz favori yok</translation>
    </message>
    <message id="favorites_page_items">
        <source>%1 items</source>
        <translation>%1 öğe</translation>
    </message>
    <message id="favorites_page_channels">
        <source>%1 channels</source>
        <translation>%1 kanal</translation>
    </message>
    <message id="player_subtitle_packs">
        <source>Subtitle packs</source>
        <translation>Altyazı paketleri</translation>
    </message>
    <message id="os_search_failed">
        <source>Search failed. Check your connection and try again.</source>
        <translation>Arama başarısız. Bağlantını kontrol et ve tekrar dene.</translation>
    </message>
    <message id="os_download_quota_exceeded">
        <source>Download quota exceeded. Connect your OpenSubtitles account in Settings for more downloads (20/day free).</source>
        <translation>İndirme kotası aşıldı. Daha fazla indirme için Ayarlar'dan OpenSubtitles hesabını bağla (günde 20 ücretsiz).</translation>
    </message>
    <message id="os_download_failed">
        <source>Download failed. Check your connection and try again.</source>
        <translation>İndirme başarısız. Bağlantını kontrol et ve tekrar dene.</translation>
    </message>
    <message id="os_subtitle_fallback_title">
        <source>Subtitle %1</source>
        <translation>Altyazı %1</translation>
    </message>
    <message id="os_forced">
        <source>Forced</source>
        <translation>Zorunlu</translation>
    </message>
    <message id="os_retry">
        <source>Retry</source>
        <translation>Tekrar dene</translation>
    </message>
    <message id="os_no_results">
        <source>No subtitles found for this content</source>
        <translation>Bu içerik için altyazı bulunamadı</translation>
    </message>
    <message id="os_download">
        <source>Download</source>
        <translation>İndir</translation>
    </message>
    <message id="platforms_manage">
        <location filename="../widgets/catalogue/"/>
        <source>Manage</source>
        <translation>Yönet</translation>
    </message>
    <message id="platforms_manage_title">
        <location filename="../widgets/catalogue/"/>
        <source>Manage platforms</source>
        <translation>Platformları yönet</translation>
    </message>
    <message id="platforms_reset">
        <location filename="../widgets/catalogue/"/>
        <source>Reset</source>
        <translation>Sıfırla</translation>
    </message>
    <message id="platforms_manage_hint">
        <location filename="../widgets/catalogue/"/>
        <source>Hide, show, and reorder the platforms in the slider. Hidden platforms still have their content available elsewhere.</source>
        <translation>Slayderdeki platformları gizle, göster ve yeniden sırala. Gizli platformların içeriği uygulamada başka yerlerde hala kullanılabilir.</translation>
    </message>
    <message id="platforms_empty">
        <location filename="../widgets/catalogue/"/>
        <source>No platforms available yet</source>
        <translation>Henüz platform mevcut değil</translation>
    </message>
    <message id="platforms_show">
        <location filename="../widgets/catalogue/"/>
        <source>Show</source>
        <translation>Göster</translation>
    </message>
    <message id="platforms_hide">
        <location filename="../widgets/catalogue/"/>
        <source>Hide</source>
        <translation>Gizle</translation>
    </message>
    <message id="platforms_up">
        <location filename="../widgets/catalogue/"/>
        <source>Up</source>
        <translation>Yukarı</translation>
    </message>
    <message id="platforms_down">
        <location filename="../widgets/catalogue/"/>
        <source>Down</source>
        <translation>Aşağı</translation>
    </message>
    <message id="platforms_loading">
        <location filename="../widgets/catalogue/"/>
        <source>Loading...</source>
        <translation>Yükleniyor...</translation>
    </message>
    <message id="live_favorites_reorder">
        <location filename="../widgets/live/LiveCatalogueView.qml"/>
        <source>Reorder</source>
        <translation>Yeniden sırala</translation>
    </message>
    <message id="live_favorites_empty_hint">
        <location filename="../widgets/live/LiveFavoritesFeed.qml"/>
        <source>Long press a channel to add it to your favorites</source>
        <translation>Favorilere eklemek için bir kanala uzun basın</translation>
    </message>
    <message id="live_favorites_reorder_failed">
        <location filename="../core/live/live_favorites_feed_model.cpp"/>
        <source>Failed to reorder favorites</source>
        <translation>Favoriler yeniden sıralanamadı</translation>
    </message>
</context>
</TS>
