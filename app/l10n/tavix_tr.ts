<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="tr" sourcelanguage="en">
<context>
    <name></name>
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
</TS>
