<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name></name>
    <message id="play_launcher_unavailable">
        <location filename="../core/playback/play_launcher.cpp"/>
        <source>Playback unavailable, check your source</source>
        <translation>Reproducción no disponible, revisa tu fuente</translation>
    </message>
    <message id="detail_play_play">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>Play</source>
        <translation>Reproducir</translation>
    </message>
    <message id="detail_mark_as_watched">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>Mark as watched</source>
        <translation>Marcar como visto</translation>
    </message>
    <message id="detail_mark_as_unwatched">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>Mark as unwatched</source>
        <translation>Marcar como no visto</translation>
    </message>
    <message id="detail_marked_watched">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>Marked as watched</source>
        <translation>Marcado como visto</translation>
    </message>
    <message id="detail_marked_unwatched">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>Marked as unwatched</source>
        <translation>Marcado como no visto</translation>
    </message>
    <message id="detail_mark_watched_failed">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>Failed to mark as watched</source>
        <translation>Error al marcar como visto</translation>
    </message>
    <message id="detail_mark_unwatched_failed">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>Failed to mark as unwatched</source>
        <translation>Error al marcar como no visto</translation>
    </message>
    <message id="detail_mark_previous_title">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>Mark previous episodes as watched?</source>
        <translation>¿Marcar episodios anteriores como vistos?</translation>
    </message>
    <message id="detail_mark_previous_question">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>Do you also want to mark all episodes before S%1E%2 as watched?</source>
        <translation>¿También quieres marcar como vistos todos los episodios anteriores a T%1E%2?</translation>
    </message>
    <message id="detail_only_this_episode">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>Only this episode</source>
        <translation>Solo este episodio</translation>
    </message>
    <message id="detail_mark_all_watched">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>Mark all as watched</source>
        <translation>Marcar todos como vistos</translation>
    </message>
    <message id="detail_episode_count_one">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>%1 episode</source>
        <translation>%1 episodio</translation>
    </message>
    <message id="detail_episode_count_other">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>%1 episodes</source>
        <translation>%1 episodios</translation>
    </message>
    <message id="detail_episode_heading">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>E%1 - %2</source>
        <translation>E%1 - %2</translation>
    </message>
    <message id="detail_download">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>Download</source>
        <translation>Descargar</translation>
    </message>
    <message id="detail_episodes_failed">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>Failed to load: %1</source>
        <translation>Error al cargar: %1</translation>
    </message>
    <message id="quality_picker_title">
        <location filename="../core/playback/quality_picker_service.cpp"/>
        <source>Choose quality</source>
        <translation>Elegir calidad</translation>
    </message>
    <message id="error_network">
        <location filename="../core/api/humanize_error.cpp"/>
        <source>You appear to be offline. Check your connection and try again.</source>
        <translation>Parece que no tienes conexión. Revisa tu red e inténtalo de nuevo.</translation>
    </message>
    <message id="error_timeout">
        <location filename="../core/api/humanize_error.cpp"/>
        <source>The request took too long. Please try again.</source>
        <translation>La solicitud ha tardado demasiado. Inténtalo de nuevo.</translation>
    </message>
    <message id="error_server">
        <location filename="../core/api/humanize_error.cpp"/>
        <source>Something went wrong on our side. Please try again. If it keeps failing, report it.</source>
        <translation>Algo ha fallado por nuestra parte. Inténtalo de nuevo. Si sigue fallando, repórtalo.</translation>
    </message>
    <message id="error_maintenance">
        <location filename="../core/api/humanize_error.cpp"/>
        <source>Tavix is briefly under maintenance. Try again in a few minutes.</source>
        <translation>Tavix está en mantenimiento unos instantes. Inténtalo en unos minutos.</translation>
    </message>
    <message id="error_client">
        <location filename="../core/api/humanize_error.cpp"/>
        <source>The server rejected the request. Please check the input and try again.</source>
        <translation>El servidor rechazó la solicitud. Revisa los datos e inténtalo de nuevo.</translation>
    </message>
    <message id="error_auth">
        <location filename="../core/api/humanize_error.cpp"/>
        <source>Your session has expired. Please sign in again.</source>
        <translation>Tu sesión ha caducado. Inicia sesión de nuevo.</translation>
    </message>
    <message id="error_rate_limited">
        <location filename="../core/api/humanize_error.cpp"/>
        <source>Too many attempts. Please wait a moment.</source>
        <translation>Demasiados intentos. Espera un momento.</translation>
    </message>
    <message id="error_generic">
        <location filename="../core/api/humanize_error.cpp"/>
        <source>Something didn't work. Please try again. If it keeps failing, please report it.</source>
        <translation>Algo no ha funcionado. Inténtalo de nuevo. Si sigue fallando, repórtalo.</translation>
    </message>
</context>
<context>
    <name>sources</name>
    <message id="sources_sync_error_title_provider_unauthorized">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>Invalid credentials</source>
        <translation>Credenciales no válidas</translation>
    </message>
    <message id="sources_sync_error_title_provider_not_found">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>Source not found</source>
        <translation>Fuente no encontrada</translation>
    </message>
    <message id="sources_sync_error_title_parse_failed">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>Could not read the source</source>
        <translation>No se pudo leer la fuente</translation>
    </message>
    <message id="sources_sync_error_title_provider_unreachable">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>Provider unreachable</source>
        <translation>Proveedor inalcanzable</translation>
    </message>
    <message id="sources_sync_error_title_provider_rate_limited">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>Provider is rate-limiting us</source>
        <translation>El proveedor nos está limitando</translation>
    </message>
    <message id="sources_sync_error_title_provider_proxy_required">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>Provider is behind a proxy</source>
        <translation>El proveedor está detrás de un proxy</translation>
    </message>
    <message id="sources_sync_error_title_provider_blocked">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>Provider rejected the request</source>
        <translation>El proveedor rechazó la solicitud</translation>
    </message>
    <message id="sources_sync_error_title_backend_internal">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>Tavix server error</source>
        <translation>Error del servidor Tavix</translation>
    </message>
    <message id="sources_sync_error_title_generic">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>Synchronization failed</source>
        <translation>La sincronización ha fallado</translation>
    </message>
    <message id="sources_sync_error_body_provider_unauthorized">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>The username or password your provider gave you is no longer accepted. Open the source and double-check the credentials, then try again.</source>
        <translation>El usuario o contraseña que te dio tu proveedor ya no se aceptan. Abre la fuente, revisa las credenciales e inténtalo de nuevo.</translation>
    </message>
    <message id="sources_sync_error_body_provider_not_found">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>The provider URL no longer exists. Open the source, verify the URL with your provider, and update it if needed.</source>
        <translation>La URL del proveedor ya no existe. Abre la fuente, verifica la URL con tu proveedor y actualízala si hace falta.</translation>
    </message>
    <message id="sources_sync_error_body_parse_failed">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>We could read the response, but it wasn't a valid playlist. Your provider may be returning an error page instead of data. Contact them to confirm the account is active.</source>
        <translation>Hemos podido leer la respuesta, pero no era una lista de reproducción válida. Tu proveedor podría estar devolviendo una página de error en lugar de datos. Contáctalo para confirmar que la cuenta sigue activa.</translation>
    </message>
    <message id="sources_sync_error_body_provider_unreachable">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>We couldn't reach your provider's server. This is usually one of: the provider is offline, your phone or Wi-Fi is offline, or the host has changed. Check your connection, then retry. If it keeps failing, ask your provider whether their server is up.</source>
        <translation>No hemos podido llegar al servidor de tu proveedor. Suele ser por una de estas causas: el proveedor está fuera de línea, tu móvil o tu Wi-Fi no tienen conexión, o el host ha cambiado. Revisa tu conexión e inténtalo de nuevo. Si sigue fallando, pregunta a tu proveedor si su servidor funciona.</translation>
    </message>
    <message id="sources_sync_error_body_provider_rate_limited">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>Your provider temporarily blocked us for too many requests. Wait a few minutes and try again. If it keeps happening, your account may have a connection limit.</source>
        <translation>Tu proveedor nos ha bloqueado temporalmente por hacer demasiadas peticiones. Espera unos minutos e inténtalo de nuevo. Si sigue ocurriendo, tu cuenta podría tener un límite de conexiones.</translation>
    </message>
    <message id="sources_sync_error_body_provider_proxy_required">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>Your provider's server is sitting behind a corporate proxy that requires its own authentication. The Tavix server can't reach this kind of provider. Contact your provider to ask whether a direct address is available.</source>
        <translation>El servidor de tu proveedor está detrás de un proxy corporativo que requiere su propia autenticación. El servidor Tavix no puede llegar a este tipo de proveedores. Contacta con tu proveedor para preguntar si dispone de una dirección directa.</translation>
    </message>
    <message id="sources_sync_error_body_provider_blocked">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>Your provider returned an error that doesn't match a known case. This usually means the account is suspended, the region is blocked, or the URL is no longer valid. Contact your provider.</source>
        <translation>Tu proveedor devolvió un error que no coincide con ningún caso conocido. Normalmente significa que la cuenta está suspendida, la región está bloqueada o la URL ya no es válida. Contacta con tu proveedor.</translation>
    </message>
    <message id="sources_sync_error_body_backend_internal">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>Something went wrong on the Tavix server while syncing. This is on us, not on you or your provider. Please retry in a few minutes. If it keeps happening, please report it.</source>
        <translation>Algo ha fallado en el servidor Tavix durante la sincronización. Es problema nuestro, no tuyo ni de tu proveedor. Inténtalo de nuevo en unos minutos. Si sigue ocurriendo, repórtalo.</translation>
    </message>
</context>
<context>
    <name>widgets</name>
    <message id="widgets_error_network">
        <location filename="../widgets/"/>
        <source>No internet connection.</source>
        <translation>Sin conexión a internet.</translation>
    </message>
    <message id="widgets_error_generic">
        <location filename="../widgets/"/>
        <source>Something went wrong</source>
        <translation>Algo ha salido mal</translation>
    </message>
    <message id="widgets_error_server">
        <location filename="../widgets/"/>
        <source>Tavix is temporarily unavailable. We'll retry automatically.</source>
        <translation>Tavix no está disponible temporalmente. Reintentaremos automáticamente.</translation>
    </message>
    <message id="widgets_error_timeout">
        <location filename="../widgets/"/>
        <source>This is taking longer than expected. Check your connection or try again.</source>
        <translation>Está tardando más de lo esperado. Revisa tu conexión o inténtalo de nuevo.</translation>
    </message>
    <message id="widgets_error_maintenance">
        <location filename="../widgets/"/>
        <source>Tavix is in maintenance. Please try again in a few minutes.</source>
        <translation>Tavix está en mantenimiento. Inténtalo de nuevo en unos minutos.</translation>
    </message>
    <message id="widgets_error_rate_limited">
        <location filename="../widgets/"/>
        <source>Too many attempts. Please wait a moment.</source>
        <translation>Demasiados intentos. Espera un momento.</translation>
    </message>
    <message id="widgets_error_auth">
        <location filename="../widgets/"/>
        <source>Your session expired. Please log in again.</source>
        <translation>Tu sesión ha caducado. Inicia sesión de nuevo.</translation>
    </message>
    <message id="widgets_retry">
        <location filename="../widgets/"/>
        <source>Retry</source>
        <translation>Reintentar</translation>
    </message>
    <message id="widgets_retrying_in">
        <location filename="../widgets/"/>
        <source>Retrying in %1s…</source>
        <translation>Reintentando en %1s…</translation>
    </message>
    <message id="widgets_log_out">
        <location filename="../widgets/"/>
        <source>Log out</source>
        <translation>Cerrar sesión</translation>
    </message>
    <message id="widgets_see_all">
        <location filename="../widgets/"/>
        <source>See All</source>
        <translation>Ver todo</translation>
    </message>
    <message id="widgets_card_new">
        <location filename="../widgets/"/>
        <source>NEW</source>
        <translation>NUEVO</translation>
    </message>
    <message id="widgets_card_not_available">
        <location filename="../widgets/"/>
        <source>Not Available</source>
        <translation>No disponible</translation>
    </message>
    <message id="widgets_card_watched">
        <location filename="../widgets/"/>
        <source>Watched</source>
        <translation>Visto</translation>
    </message>
</context>
<context>
    <name>signin</name>
    <message id="signin_title_login">
        <source>Welcome back</source>
        <translation>Bienvenido de nuevo</translation>
    </message>
    <message id="signin_title_register">
        <source>Create your account</source>
        <translation>Crea tu cuenta</translation>
    </message>
    <message id="signin_email_hint">
        <source>Email</source>
        <translation>Email</translation>
    </message>
    <message id="signin_password_hint">
        <source>Password</source>
        <translation>Contraseña</translation>
    </message>
    <message id="signin_confirm_hint">
        <source>Confirm password</source>
        <translation>Confirmar contraseña</translation>
    </message>
    <message id="signin_log_in">
        <source>Log in</source>
        <translation>Iniciar sesión</translation>
    </message>
    <message id="signin_create_account">
        <source>Create account</source>
        <translation>Crear cuenta</translation>
    </message>
    <message id="signin_prompt_login">
        <source>No account? Create one</source>
        <translation>¿No tienes cuenta? Crea una</translation>
    </message>
    <message id="signin_prompt_register">
        <source>Already have an account? Log in</source>
        <translation>¿Ya tienes cuenta? Inicia sesión</translation>
    </message>
    <message id="signin_invalid_email">
        <location filename="../core/signin/signin_texts.cpp"/>
        <source>Please enter a valid email address</source>
        <translation>Introduce un email válido</translation>
    </message>
    <message id="signin_short_password">
        <location filename="../core/signin/signin_texts.cpp"/>
        <source>Password must be at least 8 characters</source>
        <translation>La contraseña debe tener al menos 8 caracteres</translation>
    </message>
    <message id="signin_password_mismatch">
        <location filename="../core/signin/signin_texts.cpp"/>
        <source>Passwords do not match</source>
        <translation>Las contraseñas no coinciden</translation>
    </message>
    <message id="signin_servers_trouble">
        <location filename="../core/signin/signin_texts.cpp"/>
        <source>Our servers are having trouble. Please try again in a few minutes.</source>
        <translation>Nuestros servidores están teniendo problemas. Inténtalo de nuevo en unos minutos.</translation>
    </message>
    <message id="signin_follow_incident">
        <location filename="../core/signin/signin_texts.cpp"/>
        <source>Follow the incident on Discord</source>
        <translation>Seguir el incidente en Discord</translation>
    </message>
    <message id="signin_strength_weak">
        <location filename="../core/signin/signin_texts.cpp"/>
        <source>Weak password</source>
        <translation>Contraseña débil</translation>
    </message>
    <message id="signin_strength_medium">
        <location filename="../core/signin/signin_texts.cpp"/>
        <source>Medium password</source>
        <translation>Contraseña media</translation>
    </message>
    <message id="signin_strength_strong">
        <location filename="../core/signin/signin_texts.cpp"/>
        <source>Strong password</source>
        <translation>Contraseña fuerte</translation>
    </message>
    <message id="signin_tv_title">
        <source>Sign in on your TV</source>
        <translation>Inicia sesión en tu TV</translation>
    </message>
    <message id="signin_tv_loading">
        <source>Loading...</source>
        <translation>Cargando...</translation>
    </message>
    <message id="signin_tv_instruction">
        <source>On your phone, open Tavix Player → Settings → Link a device</source>
        <translation>En tu móvil, abre Tavix Player &gt; Ajustes &gt; Vincular un dispositivo</translation>
    </message>
    <message id="signin_tv_waiting">
        <source>Waiting for confirmation...</source>
        <translation>Esperando confirmación...</translation>
    </message>
    <message id="signin_tv_expired">
        <source>Code expired</source>
        <translation>Código caducado</translation>
    </message>
    <message id="signin_tv_new_code">
        <source>Get new code</source>
        <translation>Obtener nuevo código</translation>
    </message>
    <message id="signin_tv_code_failed">
        <location filename="../core/signin/signin_texts.cpp"/>
        <source>Failed to generate code</source>
        <translation>Error al generar el código</translation>
    </message>
    <message id="signin_tv_or">
        <source>or</source>
        <translation>o</translation>
    </message>
    <message id="signin_tv_email_button">
        <source>Or sign in with email</source>
        <translation>O inicia sesión con email</translation>
    </message>
    <message id="signin_link_title">
        <source>Link a device</source>
        <translation>Vincular un dispositivo</translation>
    </message>
    <message id="signin_link_heading">
        <source>Link TV</source>
        <translation>Vincular TV</translation>
    </message>
    <message id="signin_link_instruction">
        <source>Enter the code shown on your TV</source>
        <translation>Introduce el código que aparece en tu TV</translation>
    </message>
    <message id="signin_link_confirm">
        <source>Confirm</source>
        <translation>Confirmar</translation>
    </message>
    <message id="signin_link_success">
        <location filename="../core/signin/signin_texts.cpp"/>
        <source>TV linked successfully!</source>
        <translation>¡TV vinculada correctamente!</translation>
    </message>
    <message id="signin_link_not_found">
        <location filename="../core/signin/signin_texts.cpp"/>
        <source>Code not found or expired</source>
        <translation>Código no encontrado o caducado</translation>
    </message>
    <message id="signin_link_failed">
        <location filename="../core/signin/signin_texts.cpp"/>
        <source>Failed to link TV</source>
        <translation>Error al vincular la TV</translation>
    </message>
    <message id="signin_link_ask_title">
        <source>Link this TV?</source>
        <translation>¿Vincular esta TV?</translation>
    </message>
    <message id="signin_link_ask_body">
        <source>This code came from a link. Confirm it only if it is shown on your own TV: that TV will be signed in to your account.</source>
        <translation>Este código viene de un enlace. Confírmalo solo si aparece en tu propia TV: esa TV iniciará sesión en tu cuenta.</translation>
    </message>
    <message id="signin_link_ask_accept">
        <source>Link</source>
        <translation>Vincular</translation>
    </message>
    <message id="signin_link_ask_cancel">
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>core</name>
    <message id="common_year">
        <source>Year</source>
        <translation>Año</translation>
    </message>
    <message id="common_rating">
        <source>Rating</source>
        <translation>Valoración</translation>
    </message>
    <message id="common_add">
        <source>Add</source>
        <translation>Añadir</translation>
    </message>
    <message id="common_quality">
        <source>Version</source>
        <translation>Versión</translation>
    </message>
    <message id="common_name">
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message id="router_page_not_found">
        <source>Page not found</source>
        <translation>Página no encontrada</translation>
    </message>
    <message id="router_invalid_detail_link">
        <source>Invalid detail link</source>
        <translation>Enlace de detalle no válido</translation>
    </message>
    <message id="bootstrap_sync_failed">
        <source>Sync failed</source>
        <translation>Error de sincronización</translation>
    </message>
    <message id="bootstrap_retry">
        <source>Retry</source>
        <translation>Reintentar</translation>
    </message>
    <message id="bootstrap_preparing">
        <source>Preparing your catalogue</source>
        <translation>Preparando tu catálogo</translation>
    </message>
    <message id="bootstrap_continue_anyway">
        <source>Continue anyway</source>
        <translation>Continuar de todas formas</translation>
    </message>
    <message id="bootstrap_note">
        <source>This may take 30-60 seconds. None of your data is lost.</source>
        <translation>Puede tardar 30-60 segundos. No se pierde ningún dato.</translation>
    </message>
    <message id="count_new_items_added_one">
        <source>%1 new item added</source>
        <translation>%1 nuevo elemento añadido</translation>
    </message>
    <message id="count_new_items_added_other">
        <source>%1 new items added</source>
        <translation>%1 nuevos elementos añadidos</translation>
    </message>
</context>
<context>
    <name>source_setup</name>
    <message id="source_setup_title">
        <location filename="../screens/sources/SourceSetupScreen.qml"/>
        <source>Add Source</source>
        <translation>Añadir fuente</translation>
    </message>
    <message id="source_setup_new">
        <location filename="../screens/sources/SourceSetupScreen.qml"/>
        <source>New</source>
        <translation>Nueva</translation>
    </message>
    <message id="source_setup_existing">
        <location filename="../screens/sources/SourceSetupScreen.qml"/>
        <source>Existing</source>
        <translation>Existente</translation>
    </message>
    <message id="source_setup_all_linked">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>All your sources are already linked to this profile</source>
        <translation>Todas tus fuentes ya están vinculadas a este perfil</translation>
    </message>
    <message id="source_setup_linked">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Source linked successfully</source>
        <translation>Fuente vinculada correctamente</translation>
    </message>
    <message id="source_setup_failed_prefix">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Failed: </source>
        <translation>Error: </translation>
    </message>
    <message id="source_setup_name">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>Source name</source>
        <translation>Nombre de la fuente</translation>
    </message>
    <message id="source_setup_auto_sync">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>Enable automatic sync</source>
        <translation>Activar sincronización automática</translation>
    </message>
    <message id="source_setup_auto_sync_subtitle">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>Sync this source automatically in the background.</source>
        <translation>Sincronizar esta fuente automáticamente en segundo plano.</translation>
    </message>
    <message id="source_setup_days">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>Auto-sync every X days</source>
        <translation>Sincronización automática cada X días</translation>
    </message>
    <message id="source_setup_days_help">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>Optional. Leave empty to sync manually only.</source>
        <translation>Opcional. Déjalo vacío para sincronizar solo manualmente.</translation>
    </message>
    <message id="source_setup_server">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>Server URL</source>
        <translation>URL del servidor</translation>
    </message>
    <message id="source_setup_server_hint">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>e.g. http://provider.example:8080</source>
        <translation>p. ej. http://proveedor.example:8080</translation>
    </message>
    <message id="source_setup_username">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>Username</source>
        <translation>Usuario</translation>
    </message>
    <message id="source_setup_password">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>Password</source>
        <translation>Contraseña</translation>
    </message>
    <message id="source_setup_m3u_hint">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>e.g. https://provider.example/playlist.m3u</source>
        <translation>p. ej. https://proveedor.example/lista.m3u</translation>
    </message>
    <message id="source_setup_epg">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>EPG URL (XMLTV)</source>
        <translation>URL EPG (XMLTV)</translation>
    </message>
    <message id="source_setup_epg_help">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>Leave empty to use the source's EPG</source>
        <translation>Déjalo vacío para usar el EPG de la fuente</translation>
    </message>
    <message id="source_setup_submit">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>Add &amp; Sync</source>
        <translation>Añadir y sincronizar</translation>
    </message>
    <message id="source_setup_verifying">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Verifying source...</source>
        <translation>Verificando fuente...</translation>
    </message>
    <message id="source_setup_creating">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Creating source...</source>
        <translation>Creando fuente...</translation>
    </message>
    <message id="source_setup_loading_subtitle">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>Fetching movie and series information. This will only take a moment.</source>
        <translation>Obteniendo información de películas y series. Solo tardará un momento.</translation>
    </message>
    <message id="source_setup_name_required">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Name is required</source>
        <translation>El nombre es obligatorio</translation>
    </message>
    <message id="source_setup_fields_required">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>All fields are required</source>
        <translation>Todos los campos son obligatorios</translation>
    </message>
    <message id="source_setup_url_required">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>URL is required</source>
        <translation>La URL es obligatoria</translation>
    </message>
    <message id="source_setup_days_not_integer">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Auto-sync frequency must be a whole number</source>
        <translation>La frecuencia debe ser un número entero</translation>
    </message>
    <message id="source_setup_days_range">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Auto-sync frequency must be between 1 and 365 days</source>
        <translation>La frecuencia debe estar entre 1 y 365 días</translation>
    </message>
    <message id="source_setup_invalid_url">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Enter a valid URL</source>
        <translation>Introduce una URL válida</translation>
    </message>
    <message id="source_setup_unsupported_epg">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Unsupported EPG format. Use .xml, .xml.gz, .xz or .zip (7-Zip isn't supported).</source>
        <translation>Formato EPG no compatible. Usa .xml, .xml.gz, .xz o .zip (7-Zip no es compatible).</translation>
    </message>
    <message id="source_setup_already_exists">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>This source already exists on this account. You can link it to the profile directly instead of recreating it.</source>
        <translation>Esta fuente ya existe en esta cuenta. Puedes vincularla al perfil directamente en lugar de volver a crearla.</translation>
    </message>
    <message id="source_setup_http_notice">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Connection established over HTTP (not encrypted). The server didn't accept HTTPS on this port.</source>
        <translation>Conexión establecida por HTTP (sin cifrar). El servidor no aceptó HTTPS en este puerto.</translation>
    </message>
    <message id="source_setup_http_question">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>The server didn't accept HTTPS on this port. Connect over plain HTTP instead? The connection will not be encrypted, and the source will be saved with an http:// address.</source>
        <translation>El servidor no aceptó HTTPS en este puerto. ¿Conectar por HTTP sin cifrar? La conexión no estará cifrada y la fuente se guardará con una dirección http://.</translation>
    </message>
    <message id="source_setup_http_accept">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>Use HTTP</source>
        <translation>Usar HTTP</translation>
    </message>
    <message id="source_setup_http_decline">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message id="boot_sync_title">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Updating your catalogue</source>
        <translation>Actualizando tu catálogo</translation>
    </message>
    <message id="boot_sync_explanation">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Fetching the latest changes from your providers.</source>
        <translation>Obteniendo los últimos cambios de tus proveedores.</translation>
    </message>
    <message id="boot_sync_cancel">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message id="boot_sync_source_word">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Source </source>
        <translation>Fuente </translation>
    </message>
    <message id="boot_sync_phase_connecting">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Connecting</source>
        <translation>Conectando</translation>
    </message>
    <message id="boot_sync_phase_downloading">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Downloading</source>
        <translation>Descargando</translation>
    </message>
    <message id="boot_sync_phase_parsing">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Parsing</source>
        <translation>Analizando</translation>
    </message>
    <message id="boot_sync_phase_storing">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Storing</source>
        <translation>Guardando</translation>
    </message>
    <message id="boot_sync_phase_matching">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Matching TMDB</source>
        <translation>Identificando TMDB</translation>
    </message>
    <message id="boot_sync_phase_recommendations">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Updating recommendations</source>
        <translation>Actualizando recomendaciones</translation>
    </message>
    <message id="boot_sync_phase_guide">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Syncing TV guide</source>
        <translation>Sincronizando guía TV</translation>
    </message>
    <message id="boot_sync_recap_title">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Sync finished with errors</source>
        <translation>Sincronización finalizada con errores</translation>
    </message>
    <message id="boot_sync_recap_body">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>You can continue to the app. Failed sources will keep their previous data.</source>
        <translation>Puedes continuar a la app. Las fuentes fallidas conservarán sus datos anteriores.</translation>
    </message>
    <message id="boot_sync_continue">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Continue</source>
        <translation>Continuar</translation>
    </message>
    <message id="boot_sync_row_success">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Up to date</source>
        <translation>Actualizado</translation>
    </message>
    <message id="boot_sync_row_error">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Failed</source>
        <translation>Error</translation>
    </message>
    <message id="boot_sync_row_timeout">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Timed out</source>
        <translation>Tiempo agotado</translation>
    </message>
    <message id="sync_progress_step_word">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Step </source>
        <translation>Paso </translation>
    </message>
    <message id="sync_progress_step_1">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Connecting to your provider</source>
        <translation>Conectando con tu proveedor</translation>
    </message>
    <message id="sync_progress_step_2">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Analysing the catalogue</source>
        <translation>Analizando el catálogo</translation>
    </message>
    <message id="sync_progress_step_3">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Saving channels</source>
        <translation>Guardando canales</translation>
    </message>
    <message id="sync_progress_step_4">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Finishing up</source>
        <translation>Finalizando</translation>
    </message>
</context>
<context>
    <name>firstrun</name>
    <message id="disclaimer_title">
        <source>Important Notice</source>
        <translation>Aviso importante</translation>
    </message>
    <message id="disclaimer_point_player">
        <source>Tavix Player is strictly a media player application.</source>
        <translation>Tavix Player es estrictamente una aplicación de reproductor multimedia.</translation>
    </message>
    <message id="disclaimer_point_no_content">
        <source>The app does not provide, include, or sell any media content, subscriptions, or playlists.</source>
        <translation>La app no proporciona, incluye ni vende ningún contenido multimedia, suscripción o lista de reproducción.</translation>
    </message>
    <message id="disclaimer_point_own_content">
        <source>You must provide your own content via M3U playlists, Xtream Codes, or other compatible formats.</source>
        <translation>Debes proporcionar tu propio contenido mediante listas M3U, Xtream Codes u otros formatos compatibles.</translation>
    </message>
    <message id="disclaimer_point_responsibility">
        <source>You are solely responsible for ensuring the legality of the content you access. We do not endorse or support the streaming of copyright-protected material without permission from the copyright holder.</source>
        <translation>Eres el único responsable de asegurarte de que el contenido al que accedes es legal. No apoyamos ni fomentamos la reproducción de material protegido por derechos de autor sin permiso del titular.</translation>
    </message>
    <message id="disclaimer_note">
        <source>By continuing, you acknowledge that you understand and agree to these terms.</source>
        <translation>Al continuar, reconoces que entiendes y aceptas estos términos.</translation>
    </message>
    <message id="disclaimer_accept">
        <source>I understand and agree</source>
        <translation>Entiendo y acepto</translation>
    </message>
    <message id="debug_logs_title">
        <source>Debug Logs</source>
        <translation>Logs de depuración</translation>
    </message>
    <message id="debug_logs_filter_tooltip">
        <source>Filter by level</source>
        <translation>Filtrar por nivel</translation>
    </message>
    <message id="debug_logs_send">
        <source>Send Logs</source>
        <translation>Enviar logs</translation>
    </message>
    <message id="debug_logs_clear">
        <source>Clear</source>
        <translation>Borrar</translation>
    </message>
    <message id="debug_logs_empty">
        <source>No logs yet</source>
        <translation>Aún no hay logs</translation>
    </message>
</context>
<context>
    <name>shell</name>
    <message id="shell_offline_banner">
        <source>No internet connection</source>
        <translation>Sin conexión a internet</translation>
    </message>
</context>
<context>
    <name>onboarding</name>
    <message id="onboarding_pin_four_digits">
        <source>PIN must be exactly 4 digits</source>
        <translation>El PIN debe tener exactamente 4 dígitos</translation>
    </message>
    <message id="onboarding_pins_mismatch">
        <source>Passwords do not match</source>
        <translation>Las contraseñas no coinciden</translation>
    </message>
    <message id="onboarding_source_exists">
        <source>This source already exists on this account. You can link it to the profile directly instead of recreating it.</source>
        <translation>Esta fuente ya existe en esta cuenta. Puedes vincularla al perfil directamente en lugar de volver a crearla.</translation>
    </message>
    <message id="onboarding_profile_limit">
        <source>Profile limit reached. You cannot create more than 6 profiles.</source>
        <translation>Límite de perfiles alcanzado. No puedes crear más de 6 perfiles.</translation>
    </message>
    <message id="onboarding_epg_unsupported">
        <source>Unsupported EPG format. Use .xml, .xml.gz, .xz or .zip (7-Zip isn't supported).</source>
        <translation>Formato EPG no compatible. Usa .xml, .xml.gz, .xz o .zip (7-Zip no es compatible).</translation>
    </message>
    <message id="onboarding_no_internet">
        <source>No internet connection.</source>
        <translation>Sin conexión a internet.</translation>
    </message>
    <message id="onboarding_taking_longer">
        <source>This is taking longer than expected. Check your connection or try again.</source>
        <translation>Está tardando más de lo esperado. Revisa tu conexión o inténtalo de nuevo.</translation>
    </message>
    <message id="onboarding_unavailable">
        <source>Tavix is temporarily unavailable. We'll retry automatically.</source>
        <translation>Tavix no está disponible temporalmente. Reintentaremos automáticamente.</translation>
    </message>
    <message id="onboarding_maintenance">
        <source>Tavix is in maintenance. Please try again in a few minutes.</source>
        <translation>Tavix está en mantenimiento. Inténtalo de nuevo en unos minutos.</translation>
    </message>
    <message id="onboarding_too_many_attempts">
        <source>Too many attempts. Please wait a moment.</source>
        <translation>Demasiados intentos. Espera un momento.</translation>
    </message>
    <message id="onboarding_create_failed">
        <source>Failed to create profile</source>
        <translation>Error al crear el perfil</translation>
    </message>
    <message id="onboarding_retry">
        <source>Retry</source>
        <translation>Reintentar</translation>
    </message>
    <message id="wizard_title">
        <source>New profile · %1/3</source>
        <translation>Nuevo perfil · %1/3</translation>
    </message>
    <message id="onboarding_add_profile">
        <source>Add Profile</source>
        <translation>Añadir perfil</translation>
    </message>
    <message id="onboarding_personalise">
        <source>Personalise your experience</source>
        <translation>Personaliza tu experiencia</translation>
    </message>
    <message id="onboarding_name">
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message id="onboarding_icon">
        <source>Icon</source>
        <translation>Icono</translation>
    </message>
    <message id="onboarding_profile_pin">
        <source>Profile PIN</source>
        <translation>PIN del perfil</translation>
    </message>
    <message id="onboarding_profile_pin_line">
        <source>Require a PIN when selecting this profile</source>
        <translation>Pedir un PIN al seleccionar este perfil</translation>
    </message>
    <message id="onboarding_pin">
        <source>PIN</source>
        <translation>PIN</translation>
    </message>
    <message id="onboarding_pin_hint">
        <source>4 digits</source>
        <translation>4 dígitos</translation>
    </message>
    <message id="onboarding_kids_profile">
        <source>Kids profile</source>
        <translation>Perfil infantil</translation>
    </message>
    <message id="onboarding_kids_line">
        <source>Show only kids-friendly content</source>
        <translation>Mostrar solo contenido apto para niños</translation>
    </message>
    <message id="onboarding_get_started">
        <source>Get Started</source>
        <translation>Empezar</translation>
    </message>
    <message id="wizard_identity">
        <source>Identity</source>
        <translation>Identidad</translation>
    </message>
    <message id="wizard_identity_line">
        <source>Give this profile a name and pick a figure.</source>
        <translation>Dale un nombre a este perfil y elige una figura.</translation>
    </message>
    <message id="wizard_restrictions">
        <source>Restrictions</source>
        <translation>Restricciones</translation>
    </message>
    <message id="wizard_restrictions_line">
        <source>Protect this profile and limit what it can see.</source>
        <translation>Protege este perfil y limita lo que puede ver.</translation>
    </message>
    <message id="wizard_confirm">
        <source>Confirm</source>
        <translation>Confirmar</translation>
    </message>
    <message id="wizard_source">
        <source>Source</source>
        <translation>Fuente</translation>
    </message>
    <message id="wizard_source_line">
        <source>Link this profile to an IPTV source. Sources are tied to your account.</source>
        <translation>Vincula este perfil a una fuente IPTV. Las fuentes están ligadas a tu cuenta.</translation>
    </message>
    <message id="wizard_existing_source">
        <source>Existing source</source>
        <translation>Fuente existente</translation>
    </message>
    <message id="wizard_existing_source_line">
        <source>Use a source already added to your account.</source>
        <translation>Usa una fuente ya añadida a tu cuenta.</translation>
    </message>
    <message id="wizard_new_source">
        <source>New source</source>
        <translation>Nueva fuente</translation>
    </message>
    <message id="wizard_new_source_line">
        <source>Add a new source to your account.</source>
        <translation>Añade una nueva fuente a tu cuenta.</translation>
    </message>
    <message id="wizard_no_source">
        <source>No source available</source>
        <translation>No hay ninguna fuente disponible</translation>
    </message>
    <message id="wizard_choose_source">
        <source>Choose a source</source>
        <translation>Elige una fuente</translation>
    </message>
    <message id="wizard_continue">
        <source>Continue</source>
        <translation>Continuar</translation>
    </message>
    <message id="wizard_previous">
        <source>Previous</source>
        <translation>Anterior</translation>
    </message>
    <message id="wizard_create_profile">
        <source>Create profile</source>
        <translation>Crear perfil</translation>
    </message>
    <message id="source_form_name">
        <source>Source name</source>
        <translation>Nombre de la fuente</translation>
    </message>
    <message id="source_form_auto_sync">
        <source>Enable automatic sync</source>
        <translation>Activar sincronización automática</translation>
    </message>
    <message id="source_form_auto_sync_line">
        <source>Sync this source automatically in the background.</source>
        <translation>Sincronizar esta fuente automáticamente en segundo plano.</translation>
    </message>
    <message id="source_form_days">
        <source>Auto-sync every X days</source>
        <translation>Sincronización automática cada X días</translation>
    </message>
    <message id="source_form_days_help">
        <source>Optional. Leave empty to sync manually only.</source>
        <translation>Opcional. Déjalo vacío para sincronizar solo manualmente.</translation>
    </message>
    <message id="source_form_server">
        <source>Server URL</source>
        <translation>URL del servidor</translation>
    </message>
    <message id="source_form_username">
        <source>Username</source>
        <translation>Usuario</translation>
    </message>
    <message id="source_form_password">
        <source>Password</source>
        <translation>Contraseña</translation>
    </message>
    <message id="source_form_epg">
        <source>EPG URL (XMLTV)</source>
        <translation>URL EPG (XMLTV)</translation>
    </message>
    <message id="source_form_epg_help">
        <source>Leave empty to use the source's EPG</source>
        <translation>Déjalo vacío para usar el EPG de la fuente</translation>
    </message>
</context>
<context>
    <name>history</name>
    <message id="history_episodes_watched">
        <source>%1 ep. watched</source>
        <translation>%1 ep. vistos</translation>
    </message>
    <message id="history_left_hours_minutes">
        <source>%1h %2min left</source>
        <translation>%1h %2min restantes</translation>
    </message>
    <message id="history_left_hours">
        <source>%1h left</source>
        <translation>%1h restantes</translation>
    </message>
    <message id="history_left_under_minute">
        <source>&lt;1min left</source>
        <translation>&lt;1min restante</translation>
    </message>
    <message id="history_left_minutes">
        <source>%1min left</source>
        <translation>%1min restantes</translation>
    </message>
    <message id="catalogue_category_failed">
        <location filename="../screens/catalogue/"/>
        <source>Failed to load category</source>
        <translation>Error al cargar la categoría</translation>
    </message>
    <message id="catalogue_items">
        <location filename="../screens/catalogue/"/>
        <source>%1 items</source>
        <translation>%1 elementos</translation>
    </message>
    <message id="catalogue_channels">
        <location filename="../screens/catalogue/"/>
        <source>%1 channels</source>
        <translation>%1 canales</translation>
    </message>
    <message id="catalogue_loading">
        <location filename="../screens/catalogue/"/>
        <source>Loading...</source>
        <translation>Cargando...</translation>
    </message>
    <message id="catalogue_no_live_channels">
        <location filename="../screens/catalogue/"/>
        <source>No live channels</source>
        <translation>No hay canales en directo</translation>
    </message>
    <message id="catalogue_no_live_channels_hint">
        <location filename="../screens/catalogue/"/>
        <source>Add a source with live TV content to get started</source>
        <translation>Añade una fuente con TV en directo para empezar</translation>
    </message>
    <message id="profiles_select">
        <source>Select Profile</source>
        <translation>Seleccionar perfil</translation>
    </message>
    <message id="profiles_loading">
        <source>Loading...</source>
        <translation>Cargando...</translation>
    </message>
    <message id="profiles_whos_watching">
        <source>Who's watching?</source>
        <translation>¿Quién está viendo?</translation>
    </message>
    <message id="profiles_add_profile">
        <source>Add Profile</source>
        <translation>Añadir perfil</translation>
    </message>
    <message id="profiles_manage">
        <source>Manage profiles</source>
        <translation>Gestionar perfiles</translation>
    </message>
    <message id="profiles_load_failed">
        <source>Failed to load profiles</source>
        <translation>No se pudieron cargar los perfiles</translation>
    </message>
    <message id="profiles_start_creating">
        <source>Start by creating a profile to personalize your experience.</source>
        <translation>Empieza creando un perfil para personalizar tu experiencia.</translation>
    </message>
    <message id="profiles_add">
        <source>Add</source>
        <translation>Añadir</translation>
    </message>
    <message id="profiles_kids_badge">
        <source>KIDS</source>
        <translation>NIÑOS</translation>
    </message>
    <message id="profiles_enter_pin">
        <source>Enter PIN</source>
        <translation>Introduce el PIN</translation>
    </message>
    <message id="profiles_pin">
        <source>PIN</source>
        <translation>PIN</translation>
    </message>
    <message id="profiles_four_digits">
        <source>4 digits</source>
        <translation>4 dígitos</translation>
    </message>
    <message id="profiles_incorrect_pin">
        <source>Incorrect PIN</source>
        <translation>PIN incorrecto</translation>
    </message>
    <message id="profiles_unlock_failed">
        <source>Failed to unlock profile</source>
        <translation>No se pudo desbloquear el perfil</translation>
    </message>
    <message id="profiles_quit_title">
        <source>Quit Tavix Player?</source>
        <translation>¿Salir de Tavix Player?</translation>
    </message>
    <message id="profiles_quit_text">
        <source>Are you sure you want to quit the application?</source>
        <translation>¿Seguro que quieres salir de la aplicación?</translation>
    </message>
    <message id="profiles_cancel">
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message id="profiles_confirm">
        <source>Confirm</source>
        <translation>Confirmar</translation>
    </message>
    <message id="profiles_quit">
        <source>Quit</source>
        <translation>Salir</translation>
    </message>
    <message id="profiles_retry">
        <source>Retry</source>
        <translation>Reintentar</translation>
    </message>
    <message id="profiles_sign_out">
        <source>Sign out</source>
        <translation>Cerrar sesión</translation>
    </message>
    <message id="profiles_protected_by_pin">
        <source>Protected by PIN</source>
        <translation>Protegido con PIN</translation>
    </message>
    <message id="profiles_kids_profile">
        <source>Kids profile</source>
        <translation>Perfil infantil</translation>
    </message>
    <message id="profiles_select_to_manage">
        <source>Select a profile to manage</source>
        <translation>Selecciona un perfil para gestionarlo</translation>
    </message>
    <message id="profiles_edit_profile">
        <source>Edit profile</source>
        <translation>Editar perfil</translation>
    </message>
    <message id="profiles_move_up">
        <source>Move up</source>
        <translation>Subir</translation>
    </message>
    <message id="profiles_move_down">
        <source>Move down</source>
        <translation>Bajar</translation>
    </message>
    <message id="profiles_delete_profile">
        <source>Delete Profile</source>
        <translation>Eliminar perfil</translation>
    </message>
    <message id="profiles_delete">
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message id="profiles_log_out">
        <source>Log out</source>
        <translation>Cerrar sesión</translation>
    </message>
    <message id="profiles_reorder_failed">
        <source>Failed to reorder profiles</source>
        <translation>No se pudieron reordenar los perfiles</translation>
    </message>
    <message id="profiles_delete_failed">
        <source>Failed to delete</source>
        <translation>No se pudo eliminar</translation>
    </message>
    <message id="profiles_update_failed">
        <source>Failed to update profile</source>
        <translation>No se pudo actualizar el perfil</translation>
    </message>
    <message id="profiles_save">
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message id="profiles_name">
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message id="profiles_profile_pin">
        <source>Profile PIN</source>
        <translation>PIN del perfil</translation>
    </message>
    <message id="profiles_profile_pin_line">
        <source>Require a PIN when selecting this profile</source>
        <translation>Pedir un PIN al seleccionar este perfil</translation>
    </message>
    <message id="profiles_icon">
        <source>Icon</source>
        <translation>Icono</translation>
    </message>
    <message id="profiles_kids_profile_line">
        <source>Show only kids-friendly content</source>
        <translation>Mostrar solo contenido apto para niños</translation>
    </message>
    <message id="profiles_enter_pin_for">
        <source>Enter the PIN for "%1"</source>
        <translation>Introduce el PIN de "%1"</translation>
    </message>
    <message id="profiles_too_many_attempts">
        <source>Too many attempts. Try again in %1 s.</source>
        <translation>Demasiados intentos. Vuelve a intentarlo en %1 s.</translation>
    </message>
    <message id="profiles_parent_pin_for">
        <source>A parent's PIN is needed: enter the PIN for "%1"</source>
        <translation>Se necesita el PIN de un adulto: introduce el PIN de "%1"</translation>
    </message>
    <message id="profiles_delete_confirm">
        <source>Delete "%1"? This will remove all associated data.</source>
        <translation>¿Eliminar "%1"? Se eliminarán todos los datos asociados.</translation>
    </message>
    <message id="player_go_back">
        <source>Go back</source>
        <translation>Volver</translation>
    </message>
    <message id="player_live">
        <source>Live</source>
        <translation>Directo</translation>
    </message>
    <message id="player_live_broadcast">
        <source>Live broadcast</source>
        <translation>Emisión en directo</translation>
    </message>
    <message id="player_change_quality">
        <source>Change quality</source>
        <translation>Cambiar calidad</translation>
    </message>
    <message id="player_statistics">
        <source>Statistics</source>
        <translation>Estadísticas</translation>
    </message>
    <message id="player_format">
        <source>Format</source>
        <translation>Formato</translation>
    </message>
    <message id="player_full_screen">
        <source>Full Screen</source>
        <translation>Pantalla completa</translation>
    </message>
    <message id="player_exit_full_screen">
        <source>Exit Full Screen</source>
        <translation>Salir de pantalla completa</translation>
    </message>
    <message id="player_backward_10">
        <source>Backward 10 seconds</source>
        <translation>Retroceder 10 segundos</translation>
    </message>
    <message id="player_forward_10">
        <source>Forward 10 seconds</source>
        <translation>Avanzar 10 segundos</translation>
    </message>
    <message id="player_seek_bar">
        <source>Seek bar, %1 of %2</source>
        <translation>Barra de progreso, %1 de %2</translation>
    </message>
    <message id="player_next_episode">
        <source>Next Episode</source>
        <translation>Episodio siguiente</translation>
    </message>
    <message id="player_back_to_live">
        <source>Back to live</source>
        <translation>Volver al directo</translation>
    </message>
    <message id="player_audio_subtitles">
        <source>Audio &amp; Subtitles</source>
        <translation>Audio y subtítulos</translation>
    </message>
    <message id="player_playback_speed">
        <source>Playback speed</source>
        <translation>Velocidad de reproducción</translation>
    </message>
    <message id="player_mode_fit">
        <source>Fit</source>
        <translation>Ajustar</translation>
    </message>
    <message id="player_mode_fill">
        <source>Fill</source>
        <translation>Rellenar</translation>
    </message>
    <message id="player_mode_zoom">
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message id="player_mode_fixed_height">
        <source>Fixed Height</source>
        <translation>Altura fija</translation>
    </message>
    <message id="player_mode_fixed_width">
        <source>Fixed Width</source>
        <translation>Ancho fijo</translation>
    </message>
    <message id="player_connections_title">
        <source>All connections in use</source>
        <translation>Todas las conexiones en uso</translation>
    </message>
    <message id="player_connections_text">
        <source>All connections of your subscription are currently in use. Starting playback may interrupt another session.</source>
        <translation>Todas las conexiones de tu suscripción están en uso actualmente. Iniciar la reproducción podría interrumpir otra sesión.</translation>
    </message>
    <message id="player_cancel">
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message id="player_continue">
        <source>Continue</source>
        <translation>Continuar</translation>
    </message>
    <message id="player_unavailable_title">
        <source>Playback unavailable</source>
        <translation>Reproducción no disponible</translation>
    </message>
    <message id="player_ok">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="player_no_source_free">
        <source>No stream available. All sources are currently in use.</source>
        <translation>No hay transmisión disponible. Todas las fuentes están en uso.</translation>
    </message>
    <message id="player_in_use_by_on">
        <source>Source already in use by %1 on %2</source>
        <translation>Fuente ya en uso por %1 en %2</translation>
    </message>
    <message id="player_in_use_elsewhere">
        <source>This content is already being played on another device. Please stop playback on the other device and try again.</source>
        <translation>Este contenido ya se está reproduciendo en otro dispositivo. Detén la reproducción en el otro dispositivo e inténtalo de nuevo.</translation>
    </message>
    <message id="player_in_use_by_other_device">
        <source>Source already in use by %1 on another device</source>
        <translation>Fuente ya en uso por %1 en otro dispositivo</translation>
    </message>
    <message id="player_stream_unstable">
        <source>Stream unstable — your network may be too slow for this quality. Try a lower quality channel or check your connection.</source>
        <translation>Transmisión inestable - tu conexión puede ser demasiado lenta para esta calidad. Prueba un canal de menor calidad o revisa tu conexión.</translation>
    </message>
    <message id="player_channel_list">
        <source>Channel list</source>
        <translation>Lista de canales</translation>
    </message>
    <message id="player_timeshift_unavailable">
        <source>Timeshift is unavailable for this channel</source>
        <translation>Timeshift no disponible para este canal</translation>
    </message>
    <message id="player_start_failed">
        <source>Unable to start replay playback</source>
        <translation>No se pudo iniciar la reproducción de la repetición</translation>
    </message>
    <message id="home_my_lists">
        <location filename="../widgets/home/"/>
        <source>My Lists</source>
        <translation>Mis listas</translation>
    </message>
    <message id="home_list_items">
        <location filename="../widgets/home/"/>
        <source>%1 items</source>
        <translation>%1 elementos</translation>
    </message>
    <message id="home_not_available">
        <location filename="../widgets/home/"/>
        <source>Not Available</source>
        <translation>No disponible</translation>
    </message>
    <message id="detail_section_videos">
        <location filename="../screens/detail/"/>
        <source>Videos</source>
        <translation>Vídeos</translation>
    </message>
    <message id="detail_section_cast">
        <location filename="../screens/detail/"/>
        <source>Cast</source>
        <translation>Reparto</translation>
    </message>
    <message id="detail_section_similar">
        <location filename="../screens/detail/"/>
        <source>You May Also Like</source>
        <translation>También te puede gustar</translation>
    </message>
    <message id="detail_section_collection">
        <location filename="../screens/detail/"/>
        <source>Collection</source>
        <translation>Colección</translation>
    </message>
    <message id="detail_director">
        <location filename="../screens/detail/"/>
        <source>Director</source>
        <translation>Director</translation>
    </message>
    <message id="detail_season">
        <location filename="../screens/detail/"/>
        <source>Season %1</source>
        <translation>Temporada %1</translation>
    </message>
    <message id="detail_episodes_heading">
        <location filename="../widgets/detail/"/>
        <source>Episodes</source>
        <translation>Episodios</translation>
    </message>
    <message id="detail_copies">
        <location filename="../screens/detail/"/>
        <source>Copies</source>
        <translation>Copias</translation>
    </message>
    <message id="home_section_continue_watching">
        <location filename="../core/home/"/>
        <source>Continue Watching</source>
        <translation>Continuar viendo</translation>
    </message>
    <message id="home_section_my_lists">
        <location filename="../core/home/"/>
        <source>My Lists</source>
        <translation>Mis listas</translation>
    </message>
    <message id="home_section_new">
        <location filename="../core/home/"/>
        <source>New</source>
        <translation>Nuevo</translation>
    </message>
    <message id="home_section_popular_movies">
        <location filename="../core/home/"/>
        <source>Popular Movies</source>
        <translation>Películas populares</translation>
    </message>
    <message id="home_section_popular_series">
        <location filename="../core/home/"/>
        <source>Popular Series</source>
        <translation>Series populares</translation>
    </message>
    <message id="home_section_recommendations">
        <location filename="../core/home/"/>
        <source>Recommended for You</source>
        <translation>Recomendados para ti</translation>
    </message>
    <message id="home_section_coming_soon">
        <location filename="../core/home/"/>
        <source>Coming Soon</source>
        <translation>Próximamente</translation>
    </message>
    <message id="home_section_recent_movies">
        <location filename="../core/home/"/>
        <source>Recently Added Movies</source>
        <translation>Películas añadidas recientemente</translation>
    </message>
    <message id="home_section_recent_series">
        <location filename="../core/home/"/>
        <source>Recently Added Series</source>
        <translation>Series añadidas recientemente</translation>
    </message>
    <message id="home_section_favorite_movies">
        <location filename="../core/home/"/>
        <source>Favorite Movies</source>
        <translation>Películas favoritas</translation>
    </message>
    <message id="home_section_favorite_series">
        <location filename="../core/home/"/>
        <source>Favorite Series</source>
        <translation>Series favoritas</translation>
    </message>
    <message id="home_section_favorite_channels">
        <location filename="../core/home/"/>
        <source>Favorite Channels</source>
        <translation>Canales favoritos</translation>
    </message>
    <message id="home_section_recently_watched">
        <location filename="../core/home/"/>
        <source>Recently Watched</source>
        <translation>Visto recientemente</translation>
    </message>
    <message id="home_empty_title">
        <location filename="../core/home/"/>
        <source>Your home screen</source>
        <translation>Tu pantalla de inicio</translation>
    </message>
    <message id="home_empty_message">
        <location filename="../core/home/"/>
        <source>Favorites and watch history will appear here</source>
        <translation>Tus favoritos e historial aparecerán aquí</translation>
    </message>
    <message id="hero_featured">
        <location filename="../core/home/"/>
        <source>Featured</source>
        <translation>Destacado</translation>
    </message>
    <message id="hero_play">
        <location filename="../core/home/"/>
        <source>Play</source>
        <translation>Reproducir</translation>
    </message>
    <message id="hero_info">
        <location filename="../core/home/"/>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message id="hero_explore">
        <location filename="../core/home/"/>
        <source>Explore</source>
        <translation>Explorar</translation>
    </message>
</context>
<context>
    <name>shell</name>
    <message id="shell_sync_connecting">
        <location filename="../core/home/main_shell_model.cpp"/>
        <source>Connecting</source>
        <translation>Conectando</translation>
    </message>
    <message id="shell_sync_downloading">
        <location filename="../core/home/main_shell_model.cpp"/>
        <source>Downloading</source>
        <translation>Descargando</translation>
    </message>
    <message id="shell_sync_parsing">
        <location filename="../core/home/main_shell_model.cpp"/>
        <source>Parsing</source>
        <translation>Analizando</translation>
    </message>
    <message id="shell_sync_storing">
        <location filename="../core/home/main_shell_model.cpp"/>
        <source>Storing</source>
        <translation>Guardando</translation>
    </message>
    <message id="shell_sync_pushing">
        <location filename="../core/home/main_shell_model.cpp"/>
        <source>Updating recommendations</source>
        <translation>Actualizando recomendaciones</translation>
    </message>
    <message id="shell_tmdb_enriching">
        <location filename="../core/home/main_shell_model.cpp"/>
        <source>Enriching artwork…</source>
        <translation>Enriqueciendo arte…</translation>
    </message>
    <message id="home_gate_loading_title">
        <location filename="../widgets/shell/"/>
        <source>Preparing your content...</source>
        <translation>Preparando tu contenido...</translation>
    </message>
    <message id="home_gate_loading_message">
        <location filename="../widgets/shell/"/>
        <source>Fetching movie and series information. This will only take a moment.</source>
        <translation>Obteniendo información de películas y series. Solo tardará un momento.</translation>
    </message>
    <message id="shell_nav_home">
        <location filename="../widgets/shell/"/>
        <source>Home</source>
        <translation>Inicio</translation>
    </message>
    <message id="shell_nav_movies">
        <location filename="../widgets/shell/"/>
        <source>Movies</source>
        <translation>Películas</translation>
    </message>
    <message id="shell_nav_series">
        <location filename="../widgets/shell/"/>
        <source>Series</source>
        <translation>Series</translation>
    </message>
    <message id="shell_nav_live">
        <location filename="../widgets/shell/"/>
        <source>Live</source>
        <translation>Directo</translation>
    </message>
    <message id="shell_nav_my_lists">
        <location filename="../widgets/shell/"/>
        <source>My Lists</source>
        <translation>Mis listas</translation>
    </message>
    <message id="shell_nav_search">
        <location filename="../widgets/shell/"/>
        <source>Search</source>
        <translation>Buscar</translation>
    </message>
    <message id="shell_settings">
        <location filename="../widgets/shell/"/>
        <source>Settings</source>
        <translation>Ajustes</translation>
    </message>
    <message id="shell_manage_profiles">
        <location filename="../widgets/shell/"/>
        <source>Manage profiles</source>
        <translation>Gestionar perfiles</translation>
    </message>
    <message id="shell_exit_title">
        <location filename="../widgets/shell/"/>
        <source>Quit Tavix Player?</source>
        <translation>¿Salir de Tavix Player?</translation>
    </message>
    <message id="shell_exit_message">
        <location filename="../widgets/shell/"/>
        <source>Are you sure you want to quit the application?</source>
        <translation>¿Seguro que quieres salir de la aplicación?</translation>
    </message>
    <message id="shell_exit_cancel">
        <location filename="../widgets/shell/"/>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message id="shell_exit_quit">
        <location filename="../widgets/shell/"/>
        <source>Quit</source>
        <translation>Salir</translation>
    </message>
    <message id="catalogue_manage_movies">
        <location filename="../widgets/catalogue/"/>
        <source>Manage Movies Categories</source>
        <translation>Gestionar categorías de Películas</translation>
    </message>
    <message id="catalogue_manage_series">
        <location filename="../widgets/catalogue/"/>
        <source>Manage Series Categories</source>
        <translation>Gestionar categorías de Series</translation>
    </message>
    <message id="catalogue_popular">
        <location filename="../widgets/catalogue/"/>
        <source>Popular</source>
        <translation>Populares</translation>
    </message>
    <message id="catalogue_all">
        <location filename="../widgets/catalogue/"/>
        <source>All</source>
        <translation>Todo</translation>
    </message>
    <message id="catalogue_no_movies">
        <location filename="../widgets/catalogue/"/>
        <source>No movies</source>
        <translation>No hay películas</translation>
    </message>
    <message id="catalogue_no_movies_hint">
        <location filename="../widgets/catalogue/"/>
        <source>Add a source with movie content to get started</source>
        <translation>Añade una fuente con películas para empezar</translation>
    </message>
    <message id="catalogue_no_series">
        <location filename="../widgets/catalogue/"/>
        <source>No series</source>
        <translation>No hay series</translation>
    </message>
    <message id="catalogue_no_series_hint">
        <location filename="../widgets/catalogue/"/>
        <source>Add a source with series content to get started</source>
        <translation>Añade una fuente con series para empezar</translation>
    </message>
    <message id="catalogue_load_failed">
        <location filename="../widgets/catalogue/"/>
        <source>Failed to load content</source>
        <translation>Error al cargar el contenido</translation>
    </message>
    <message id="catalogue_see_all_named">
        <location filename="../widgets/catalogue/"/>
        <source>See all %1</source>
        <translation>Ver todo %1</translation>
    </message>
    <message id="browse_all_categories">
        <location filename="../widgets/catalogue/"/>
        <source>All Categories</source>
        <translation>Todas las categorías</translation>
    </message>
    <message id="browse_results">
        <location filename="../widgets/catalogue/"/>
        <source>%1 results</source>
        <translation>%1 resultados</translation>
    </message>
    <message id="browse_title_browse">
        <location filename="../widgets/catalogue/"/>
        <source>Browse</source>
        <translation>Explorar</translation>
    </message>
    <message id="browse_no_results">
        <location filename="../widgets/catalogue/"/>
        <source>No results match your filters</source>
        <translation>Ningún resultado coincide con tus filtros</translation>
    </message>
    <message id="detail_load_failed">
        <location filename="../screens/detail/"/>
        <source>Failed to load content details</source>
        <translation>Error al cargar los detalles del contenido</translation>
    </message>
    <message id="detail_resume">
        <location filename="../screens/detail/"/>
        <source>Resume</source>
        <translation>Reanudar</translation>
    </message>
    <message id="detail_favorite_failed">
        <location filename="../screens/detail/"/>
        <source>Failed to load content</source>
        <translation>Error al cargar el contenido</translation>
    </message>
    <message id="detail_back_in_recommendations">
        <location filename="../screens/detail/"/>
        <source>Back in recommendations</source>
        <translation>De vuelta en recomendaciones</translation>
    </message>
    <message id="detail_dismissed_from_recommendations">
        <location filename="../screens/detail/"/>
        <source>Dismissed from recommendations</source>
        <translation>Quitado de recomendaciones</translation>
    </message>
    <message id="detail_share_copied">
        <location filename="../screens/detail/"/>
        <source>Share text copied to the clipboard</source>
        <translation>Texto para compartir copiado al portapapeles</translation>
    </message>
    <message id="detail_share_text">
        <location filename="../screens/detail/"/>
        <source>Check out %1 on Tavix:
%2</source>
        <translation>Descubre %1 en Tavix:
%2</translation>
    </message>
    <message id="detail_more">
        <location filename="../screens/detail/"/>
        <source>More</source>
        <translation>Más</translation>
    </message>
    <message id="detail_mark_watched">
        <location filename="../screens/detail/"/>
        <source>Mark as watched</source>
        <translation>Marcar como visto</translation>
    </message>
    <message id="detail_version">
        <location filename="../widgets/detail/"/>
        <source>Version</source>
        <translation>Versión</translation>
    </message>
    <message id="detail_add_to_list">
        <location filename="../screens/detail/"/>
        <source>Add to list</source>
        <translation>Añadir a lista</translation>
    </message>
    <message id="detail_share">
        <location filename="../screens/detail/"/>
        <source>Share</source>
        <translation>Compartir</translation>
    </message>
    <message id="detail_not_interested">
        <location filename="../screens/detail/"/>
        <source>Not interested</source>
        <translation>No me interesa</translation>
    </message>
    <message id="detail_undo">
        <location filename="../screens/detail/"/>
        <source>Undo</source>
        <translation>Deshacer</translation>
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
        <translation>Conocido por %1</translation>
    </message>
    <message id="actor_born">
        <location filename="../screens/detail/"/>
        <source>Born %1</source>
        <translation>Nacido el %1</translation>
    </message>
    <message id="actor_place_of_birth">
        <location filename="../screens/detail/"/>
        <source>in %1</source>
        <translation>en %1</translation>
    </message>
    <message id="actor_died">
        <location filename="../screens/detail/"/>
        <source>Died %1</source>
        <translation>Fallecido el %1</translation>
    </message>
    <message id="actor_movies">
        <location filename="../screens/detail/"/>
        <source>Movies</source>
        <translation>Películas</translation>
    </message>
    <message id="actor_series">
        <location filename="../screens/detail/"/>
        <source>Series</source>
        <translation>Series</translation>
    </message>
    <message id="actor_no_content">
        <location filename="../screens/detail/"/>
        <source>No content available from this actor in your source</source>
        <translation>No hay contenido disponible de este actor en tu fuente</translation>
    </message>
    <message id="player_playing_in">
        <source>Playing in %1...</source>
        <translation>Reproduciendo en %1...</translation>
    </message>
    <message id="player_play_now">
        <source>Play Now</source>
        <translation>Reproducir ahora</translation>
    </message>
    <message id="player_skip_intro">
        <source>Skip intro</source>
        <translation>Saltar intro</translation>
    </message>
    <message id="player_skip_recap">
        <source>Skip recap</source>
        <translation>Saltar resumen</translation>
    </message>
    <message id="player_skip_credits">
        <source>Skip credits</source>
        <translation>Saltar créditos</translation>
    </message>
    <message id="player_audio">
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message id="player_subtitles">
        <source>Subtitles</source>
        <translation>Subtítulos</translation>
    </message>
    <message id="player_subtitles_off">
        <source>Off</source>
        <translation>Desactivados</translation>
    </message>
    <message id="player_customize_subtitles">
        <source>Customize subtitles</source>
        <translation>Personalizar subtítulos</translation>
    </message>
    <message id="subtitle_size">
        <source>Subtitle size</source>
        <translation>Tamaño de subtítulos</translation>
    </message>
    <message id="subtitle_color">
        <source>Subtitle color</source>
        <translation>Color de subtítulos</translation>
    </message>
    <message id="subtitle_color_white">
        <source>White</source>
        <translation>Blanco</translation>
    </message>
    <message id="subtitle_color_yellow">
        <source>Yellow</source>
        <translation>Amarillo</translation>
    </message>
    <message id="subtitle_color_green">
        <source>Green</source>
        <translation>Verde</translation>
    </message>
    <message id="subtitle_color_cyan">
        <source>Cyan</source>
        <translation>Cian</translation>
    </message>
    <message id="subtitle_color_magenta">
        <source>Magenta</source>
        <translation>Magenta</translation>
    </message>
    <message id="subtitle_color_black">
        <source>Black</source>
        <translation>Negro</translation>
    </message>
    <message id="subtitle_background">
        <source>Subtitle background</source>
        <translation>Fondo de subtítulos</translation>
    </message>
    <message id="subtitle_none">
        <source>None</source>
        <translation>Ninguno</translation>
    </message>
    <message id="subtitle_background_light">
        <source>Light</source>
        <translation>Ligero</translation>
    </message>
    <message id="subtitle_background_strong">
        <source>Strong</source>
        <translation>Marcado</translation>
    </message>
    <message id="subtitle_background_solid">
        <source>Solid</source>
        <translation>Sólido</translation>
    </message>
    <message id="subtitle_edge_style">
        <source>Edge style</source>
        <translation>Estilo del borde</translation>
    </message>
    <message id="subtitle_edge_outline">
        <source>Outline</source>
        <translation>Contorno</translation>
    </message>
    <message id="subtitle_edge_shadow">
        <source>Drop shadow</source>
        <translation>Sombra</translation>
    </message>
    <message id="subtitle_font">
        <source>Font</source>
        <translation>Fuente</translation>
    </message>
    <message id="subtitle_font_default">
        <source>Default</source>
        <translation>Por defecto</translation>
    </message>
    <message id="subtitle_reset">
        <source>Reset</source>
        <translation>Restablecer</translation>
    </message>
    <message id="subtitle_back">
        <source>Back</source>
        <translation>Volver</translation>
    </message>
    <message id="subtitle_preview_sample">
        <source>The quick brown fox</source>
        <translation>El rápido zorro marrón</translation>
    </message>
    <message id="player_stats_source">
        <source>Source</source>
        <translation>Fuente</translation>
    </message>
    <message id="player_stats_quality">
        <source>Quality</source>
        <translation>Calidad</translation>
    </message>
    <message id="player_stats_container">
        <source>Container</source>
        <translation>Contenedor</translation>
    </message>
    <message id="player_stats_resolution">
        <source>Resolution</source>
        <translation>Resolución</translation>
    </message>
    <message id="player_stats_video_codec">
        <source>Video codec</source>
        <translation>Códec de vídeo</translation>
    </message>
    <message id="player_stats_fps">
        <source>FPS</source>
        <translation>FPS</translation>
    </message>
    <message id="player_stats_frames_dropped">
        <source>Frames dropped</source>
        <translation>Fotogramas perdidos</translation>
    </message>
    <message id="player_stats_color_space">
        <source>Color space</source>
        <translation>Espacio de color</translation>
    </message>
    <message id="player_stats_color_range">
        <source>Color range</source>
        <translation>Rango de color</translation>
    </message>
    <message id="player_stats_audio_codec">
        <source>Audio codec</source>
        <translation>Códec de audio</translation>
    </message>
    <message id="player_stats_channels">
        <source>Channels</source>
        <translation>Canales</translation>
    </message>
    <message id="player_stats_sample_rate">
        <source>Sample rate</source>
        <translation>Frecuencia de muestreo</translation>
    </message>
    <message id="player_stats_bitrate">
        <source>Bitrate</source>
        <translation>Tasa de bits</translation>
    </message>
    <message id="player_stats_buffer">
        <source>Buffer</source>
        <translation>Búfer</translation>
    </message>
    <message id="player_stats_decoder">
        <source>Decoder</source>
        <translation>Decodificador</translation>
    </message>
    <message id="player_stats_device">
        <source>Device</source>
        <translation>Dispositivo</translation>
    </message>
    <message id="search_hint">
        <location filename="../screens/search/"/>
        <source>Search movies, series, channels...</source>
        <translation>Buscar películas, series, canales...</translation>
    </message>
    <message id="search_idle_title">
        <location filename="../screens/search/"/>
        <source>Search for content</source>
        <translation>Buscar contenido</translation>
    </message>
    <message id="search_recent_title">
        <location filename="../screens/search/"/>
        <source>Recent searches</source>
        <translation>Búsquedas recientes</translation>
    </message>
    <message id="search_recent_clear">
        <location filename="../screens/search/"/>
        <source>Clear</source>
        <translation>Borrar</translation>
    </message>
    <message id="search_filter_all">
        <location filename="../screens/search/"/>
        <source>All</source>
        <translation>Todo</translation>
    </message>
    <message id="search_filter_movies">
        <location filename="../screens/search/"/>
        <source>Movies</source>
        <translation>Películas</translation>
    </message>
    <message id="search_filter_series">
        <location filename="../screens/search/"/>
        <source>Series</source>
        <translation>Series</translation>
    </message>
    <message id="search_filter_live">
        <location filename="../screens/search/"/>
        <source>Live</source>
        <translation>En directo</translation>
    </message>
    <message id="search_filter_cast">
        <location filename="../screens/search/"/>
        <source>Cast</source>
        <translation>Reparto</translation>
    </message>
    <message id="search_count_one">
        <location filename="../screens/search/"/>
        <source>1 result</source>
        <translation>1 resultado</translation>
    </message>
    <message id="search_count_many">
        <location filename="../screens/search/"/>
        <source>%1 results</source>
        <translation>%1 resultados</translation>
    </message>
    <message id="search_local_note">
        <location filename="../screens/search/"/>
        <source>Local search, limited results</source>
        <translation>Búsqueda local, resultados limitados</translation>
    </message>
    <message id="search_loading">
        <location filename="../screens/search/"/>
        <source>Loading...</source>
        <translation>Cargando...</translation>
    </message>
    <message id="search_no_results">
        <location filename="../screens/search/"/>
        <source>No results for %1</source>
        <translation>No hay resultados para %1</translation>
    </message>
    <message id="search_section_movies">
        <location filename="../screens/search/"/>
        <source>Movies</source>
        <translation>Películas</translation>
    </message>
    <message id="search_section_series">
        <location filename="../screens/search/"/>
        <source>Series</source>
        <translation>Series</translation>
    </message>
    <message id="search_section_live">
        <location filename="../screens/search/"/>
        <source>Live</source>
        <translation>En directo</translation>
    </message>
    <message id="search_section_cast">
        <location filename="../screens/search/"/>
        <source>Cast</source>
        <translation>Reparto</translation>
    </message>
    <message id="search_discover_title">
        <location filename="../screens/search/"/>
        <source>Find something to watch</source>
        <translation>Encuentra algo que ver</translation>
    </message>
    <message id="search_discover_line">
        <location filename="../screens/search/"/>
        <source>Describe your mood, get a selection</source>
        <translation>Describe tu estado de ánimo y recibe una selección</translation>
    </message>
    <message id="discover_title">
        <location filename="../screens/search/"/>
        <source>Find something to watch</source>
        <translation>Encuentra algo que ver</translation>
    </message>
    <message id="discover_title_picks">
        <location filename="../screens/search/"/>
        <source>Your picks</source>
        <translation>Tu selección</translation>
    </message>
    <message id="discover_back">
        <location filename="../screens/search/"/>
        <source>Back</source>
        <translation>Atrás</translation>
    </message>
    <message id="discover_continue">
        <location filename="../screens/search/"/>
        <source>Continue</source>
        <translation>Continuar</translation>
    </message>
    <message id="discover_see_results">
        <location filename="../screens/search/"/>
        <source>See results</source>
        <translation>Ver resultados</translation>
    </message>
    <message id="discover_step_type">
        <location filename="../screens/search/"/>
        <source>What do you want to watch?</source>
        <translation>¿Qué quieres ver?</translation>
    </message>
    <message id="discover_step_type_helper">
        <location filename="../screens/search/"/>
        <source>Pick a format</source>
        <translation>Elige un formato</translation>
    </message>
    <message id="discover_type_movie">
        <location filename="../screens/search/"/>
        <source>Movie</source>
        <translation>Película</translation>
    </message>
    <message id="discover_type_series">
        <location filename="../screens/search/"/>
        <source>Series</source>
        <translation>Serie</translation>
    </message>
    <message id="discover_type_any">
        <location filename="../screens/search/"/>
        <source>Anything</source>
        <translation>Cualquiera</translation>
    </message>
    <message id="discover_step_mood">
        <location filename="../screens/search/"/>
        <source>In the mood for?</source>
        <translation>¿De qué tienes ganas?</translation>
    </message>
    <message id="discover_step_mood_helper">
        <location filename="../screens/search/"/>
        <source>Pick one or more vibes</source>
        <translation>Elige uno o varios estilos</translation>
    </message>
    <message id="discover_step_refine">
        <location filename="../screens/search/"/>
        <source>Refine</source>
        <translation>Afinar</translation>
    </message>
    <message id="discover_step_refine_helper">
        <location filename="../screens/search/"/>
        <source>Optional — skip to see everything</source>
        <translation>Opcional: omítelo para verlo todo</translation>
    </message>
    <message id="discover_length">
        <location filename="../screens/search/"/>
        <source>Length</source>
        <translation>Duración</translation>
    </message>
    <message id="discover_any">
        <location filename="../screens/search/"/>
        <source>Any</source>
        <translation>Cualquiera</translation>
    </message>
    <message id="discover_length_short">
        <location filename="../screens/search/"/>
        <source>Short (&lt;90m)</source>
        <translation>Corta (&lt;90m)</translation>
    </message>
    <message id="discover_length_standard">
        <location filename="../screens/search/"/>
        <source>Standard</source>
        <translation>Estándar</translation>
    </message>
    <message id="discover_length_long">
        <location filename="../screens/search/"/>
        <source>Long (&gt;120m)</source>
        <translation>Larga (&gt;120m)</translation>
    </message>
    <message id="discover_era">
        <location filename="../screens/search/"/>
        <source>Era</source>
        <translation>Época</translation>
    </message>
    <message id="discover_era_recent">
        <location filename="../screens/search/"/>
        <source>Recent</source>
        <translation>Reciente</translation>
    </message>
    <message id="discover_era_classic">
        <location filename="../screens/search/"/>
        <source>Classic</source>
        <translation>Clásico</translation>
    </message>
    <message id="discover_origin">
        <location filename="../screens/search/"/>
        <source>Origin</source>
        <translation>Origen</translation>
    </message>
    <message id="discover_good_only">
        <location filename="../screens/search/"/>
        <source>Good ratings only</source>
        <translation>Solo bien valorados</translation>
    </message>
    <message id="discover_good_only_line">
        <location filename="../screens/search/"/>
        <source>Hide titles rated below 6/10 on TMDB</source>
        <translation>Oculta títulos con menos de 6/10 en TMDB</translation>
    </message>
    <message id="discover_hide_watched">
        <location filename="../screens/search/"/>
        <source>Hide already watched</source>
        <translation>Ocultar lo ya visto</translation>
    </message>
    <message id="discover_hide_watched_line">
        <location filename="../screens/search/"/>
        <source>Exclude titles you've already started</source>
        <translation>Excluye los títulos que ya empezaste</translation>
    </message>
    <message id="discover_habits">
        <location filename="../screens/search/"/>
        <source>Like my habits</source>
        <translation>Según mis gustos</translation>
    </message>
    <message id="discover_habits_line">
        <location filename="../screens/search/"/>
        <source>Boost titles matching your favorite genres</source>
        <translation>Destaca títulos de tus géneros favoritos</translation>
    </message>
    <message id="discover_hide_animation">
        <location filename="../screens/search/"/>
        <source>Hide animation</source>
        <translation>Ocultar animación</translation>
    </message>
    <message id="discover_hide_animation_line">
        <location filename="../screens/search/"/>
        <source>Exclude animated titles from results</source>
        <translation>Excluye los títulos de animación</translation>
    </message>
    <message id="discover_loading">
        <location filename="../screens/search/"/>
        <source>Finding titles…</source>
        <translation>Buscando títulos…</translation>
    </message>
    <message id="discover_empty">
        <location filename="../screens/search/"/>
        <source>No titles match your mood. Try refining differently.</source>
        <translation>Ningún título encaja con tu estado de ánimo. Prueba a afinar de otra forma.</translation>
    </message>
    <message id="discover_refine">
        <location filename="../screens/search/"/>
        <source>Refine</source>
        <translation>Afinar</translation>
    </message>
    <message id="discover_new_picks">
        <location filename="../screens/search/"/>
        <source>New picks</source>
        <translation>Nuevas ideas</translation>
    </message>
    <message id="discover_pick_count">
        <location filename="../screens/search/"/>
        <source>%1 picks</source>
        <translation>%1 sugerencias</translation>
    </message>
    <message id="live_tile_qualities">
        <location filename="../widgets/live/"/>
        <source>%1 qualities</source>
        <translation>%1 calidades</translation>
    </message>
    <message id="guide_categories">
        <location filename="../widgets/live/"/>
        <source>Categories</source>
        <translation>Categorías</translation>
    </message>
    <message id="guide_favorites">
        <location filename="../widgets/live/"/>
        <source>Favorites</source>
        <translation>Favoritos</translation>
    </message>
    <message id="guide_select_channel">
        <location filename="../widgets/live/"/>
        <source>Select a channel</source>
        <translation>Selecciona un canal</translation>
    </message>
    <message id="guide_no_programs">
        <location filename="../widgets/live/"/>
        <source>No programs available</source>
        <translation>No hay programas disponibles</translation>
    </message>
    <message id="guide_now">
        <location filename="../widgets/live/"/>
        <source>Now</source>
        <translation>Ahora</translation>
    </message>
    <message id="catchup_days_of_replay">
        <location filename="../core/catchup/"/>
        <source>%1 days of replay</source>
        <translation>%1 días de repetición</translation>
    </message>
    <message id="catchup_failed_to_load">
        <location filename="../widgets/live/"/>
        <source>Failed to load replay data</source>
        <translation>No se pudieron cargar los datos de repetición</translation>
    </message>
    <message id="catchup_no_programs">
        <location filename="../widgets/live/"/>
        <source>No programs available</source>
        <translation>No hay programas disponibles</translation>
    </message>
    <message id="catchup_no_programs_subtitle">
        <location filename="../widgets/live/"/>
        <source>Past programs for this channel will appear here</source>
        <translation>Los programas pasados de este canal aparecerán aquí</translation>
    </message>
    <message id="catchup_no_channels">
        <location filename="../widgets/live/"/>
        <source>No catch-up channels available</source>
        <translation>No hay canales con repetición disponibles</translation>
    </message>
    <message id="catchup_no_channels_subtitle">
        <location filename="../widgets/live/"/>
        <source>Channels with replay will appear here when available</source>
        <translation>Los canales con repetición aparecerán aquí cuando estén disponibles</translation>
    </message>
    <message id="catchup_replay">
        <location filename="../widgets/live/"/>
        <source>Replay</source>
        <translation>Repetición</translation>
    </message>
    <message id="live_tab_live">
        <location filename="../widgets/live/"/>
        <source>Live</source>
        <translation>Directo</translation>
    </message>
    <message id="manage_categories_title">
        <location filename="../widgets/catalogue/"/>
        <source>Manage %1 Categories</source>
        <translation>Gestionar categorías de %1</translation>
    </message>
    <message id="manage_categories_movies">
        <location filename="../widgets/catalogue/"/>
        <source>Movies</source>
        <translation>películas</translation>
    </message>
    <message id="manage_categories_series">
        <location filename="../widgets/catalogue/"/>
        <source>Series</source>
        <translation>series</translation>
    </message>
    <message id="manage_categories_live">
        <location filename="../widgets/catalogue/"/>
        <source>Live TV</source>
        <translation>TV en directo</translation>
    </message>
    <message id="manage_categories_reset">
        <location filename="../widgets/catalogue/"/>
        <source>Reset to Default</source>
        <translation>Restablecer valores predeterminados</translation>
    </message>
    <message id="manage_categories_hint_tv">
        <location filename="../widgets/catalogue/"/>
        <source>Use the Up and Down buttons to reorder sections with your remote.</source>
        <translation>Usa los botones Arriba y Abajo del mando para reordenar las secciones.</translation>
    </message>
    <message id="manage_categories_hint_touch">
        <location filename="../widgets/catalogue/"/>
        <source>Drag to reorder categories. Tap the eye icon to show or hide.</source>
        <translation>Arrastra para reordenar las categorías. Toca el ojo para mostrar u ocultar.</translation>
    </message>
    <message id="manage_categories_save">
        <location filename="../widgets/catalogue/"/>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message id="manage_categories_first">
        <location filename="../widgets/catalogue/"/>
        <source>Shown first on home</source>
        <translation>Se muestra primero en inicio</translation>
    </message>
    <message id="manage_categories_position">
        <location filename="../widgets/catalogue/"/>
        <source>Position %1</source>
        <translation>Posición %1</translation>
    </message>
    <message id="manage_categories_up">
        <location filename="../widgets/catalogue/"/>
        <source>Up</source>
        <translation>Subir</translation>
    </message>
    <message id="manage_categories_down">
        <location filename="../widgets/catalogue/"/>
        <source>Down</source>
        <translation>Bajar</translation>
    </message>
    <message id="manage_categories_hide">
        <location filename="../widgets/catalogue/"/>
        <source>Hide</source>
        <translation>Ocultar</translation>
    </message>
    <message id="manage_categories_show">
        <location filename="../widgets/catalogue/"/>
        <source>Show</source>
        <translation>Mostrar</translation>
    </message>
    <message id="manage_categories_reset_text">
        <location filename="../widgets/catalogue/"/>
        <source>This will remove your custom category order. Continue?</source>
        <translation>Se eliminará tu orden personalizado de categorías. ¿Continuar?</translation>
    </message>
    <message id="manage_categories_cancel">
        <location filename="../widgets/catalogue/"/>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message id="manage_categories_failed">
        <location filename="../widgets/catalogue/"/>
        <source>Something went wrong</source>
        <translation>Algo salió mal</translation>
    </message>
    <message id="manage_categories_open">
        <location filename="../widgets/catalogue/"/>
        <source>Manage categories</source>
        <translation>Gestionar categorías</translation>
    </message>
</context>
<context>
    <name>quick</name>
    <message id="quick_type_live">
        <source>Live</source>
        <translation>Directo</translation>
    </message>
    <message id="quick_type_series">
        <source>Series</source>
        <translation>Series</translation>
    </message>
    <message id="quick_type_movies">
        <source>Movies</source>
        <translation>Películas</translation>
    </message>
    <message id="quick_favorites">
        <source>Favorites</source>
        <translation>Favoritos</translation>
    </message>
    <message id="quick_watched">
        <source>Watched</source>
        <translation>Visto</translation>
    </message>
    <message id="quick_percent_watched">
        <source>%1% watched</source>
        <translation>%1% visto</translation>
    </message>
    <message id="quick_continue_watching">
        <source>Continue Watching</source>
        <translation>Continuar viendo</translation>
    </message>
    <message id="quick_add_favorite">
        <source>Add to favorites</source>
        <translation>Añadir a favoritos</translation>
    </message>
    <message id="quick_remove_favorite">
        <source>Remove from favorites</source>
        <translation>Quitar de favoritos</translation>
    </message>
    <message id="quick_replay">
        <source>Replay</source>
        <translation>Repetición</translation>
    </message>
    <message id="quick_replay_days">
        <source>%1 days of replay</source>
        <translation>%1 días de repetición</translation>
    </message>
    <message id="quick_change_quality">
        <source>Change quality</source>
        <translation>Cambiar calidad</translation>
    </message>
    <message id="quick_qualities">
        <source>%1 qualities</source>
        <translation>%1 calidades</translation>
    </message>
    <message id="quick_mark_watched">
        <source>Mark as watched</source>
        <translation>Marcar como visto</translation>
    </message>
    <message id="quick_mark_unwatched">
        <source>Mark as unwatched</source>
        <translation>Marcar como no visto</translation>
    </message>
    <message id="quick_my_lists">
        <source>My Lists</source>
        <translation>Mis listas</translation>
    </message>
    <message id="quick_add_to_list">
        <source>Add to list</source>
        <translation>Añadir a lista</translation>
    </message>
    <message id="quick_items">
        <source>%1 items</source>
        <translation>%1 elementos</translation>
    </message>
    <message id="quick_remove_history">
        <source>Remove from history</source>
        <translation>Quitar del historial</translation>
    </message>
    <message id="quick_watch_history">
        <source>Watch History</source>
        <translation>Historial</translation>
    </message>
    <message id="quick_not_interested">
        <source>Not interested</source>
        <translation>No me interesa</translation>
    </message>
    <message id="quick_undo">
        <source>Undo</source>
        <translation>Deshacer</translation>
    </message>
    <message id="quick_recommendations">
        <source>Recommendations</source>
        <translation>Recomendaciones</translation>
    </message>
    <message id="quick_marked_watched">
        <source>Marked as watched</source>
        <translation>Marcado como visto</translation>
    </message>
    <message id="quick_marked_unwatched">
        <source>Marked as unwatched</source>
        <translation>Marcado como no visto</translation>
    </message>
    <message id="quick_mark_watched_failed">
        <source>Failed to mark as watched</source>
        <translation>Error al marcar como visto</translation>
    </message>
    <message id="quick_mark_unwatched_failed">
        <source>Failed to mark as unwatched</source>
        <translation>Error al marcar como no visto</translation>
    </message>
    <message id="quick_removed_history">
        <source>Removed from history</source>
        <translation>Quitado del historial</translation>
    </message>
    <message id="quick_remove_history_failed">
        <source>Failed to remove from history</source>
        <translation>Error al quitar del historial</translation>
    </message>
    <message id="quick_dismissed">
        <source>Dismissed from recommendations</source>
        <translation>Quitado de recomendaciones</translation>
    </message>
    <message id="quick_undismissed">
        <source>Back in recommendations</source>
        <translation>De vuelta en recomendaciones</translation>
    </message>
    <message id="quick_load_failed">
        <source>Failed to load content</source>
        <translation>Error al cargar el contenido</translation>
    </message>
    <message id="lists_create_new">
        <source>Create new list</source>
        <translation>Crear nueva lista</translation>
    </message>
    <message id="lists_empty">
        <source>No lists yet. Create one below.</source>
        <translation>Aún no tienes listas. Crea una más abajo.</translation>
    </message>
    <message id="lists_load_failed">
        <source>Failed to load lists: </source>
        <translation>Error al cargar las listas: </translation>
    </message>
    <message id="lists_name">
        <source>List name</source>
        <translation>Nombre de la lista</translation>
    </message>
    <message id="lists_cancel">
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message id="lists_save">
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message id="lists_create">
        <source>Create</source>
        <translation>Crear</translation>
    </message>
    <message id="lists_new_list">
        <source>New list</source>
        <translation>Nueva lista</translation>
    </message>
    <message id="lists_failed">
        <source>Failed: </source>
        <translation>Error: </translation>
    </message>
    <message id="lists_create_failed">
        <source>Error creating list: </source>
        <translation>Error al crear la lista: </translation>
    </message>
    <message id="lists_loading">
        <source>Loading...</source>
        <translation>Cargando...</translation>
    </message>
    <message id="lists_unknown_error">
        <source>Unknown error</source>
        <translation>Error desconocido</translation>
    </message>
    <message id="favorites_page_empty">
        <source>No favorites yet</source>
        <translation>Aún no tienes favoritos</translation>
    </message>
    <message id="favorites_page_items">
        <source>%1 items</source>
        <translation>%1 elementos</translation>
    </message>
    <message id="favorites_page_channels">
        <source>%1 channels</source>
        <translation>%1 canales</translation>
    </message>
    <message id="player_subtitle_packs">
        <source>Subtitle packs</source>
        <translation>Paquetes de subtítulos</translation>
    </message>
    <message id="os_search_failed">
        <source>Search failed. Check your connection and try again.</source>
        <translation>Error en la búsqueda. Revisa tu conexión e inténtalo de nuevo.</translation>
    </message>
    <message id="os_download_quota_exceeded">
        <source>Download quota exceeded. Connect your OpenSubtitles account in Settings for more downloads (20/day free).</source>
        <translation>Cuota de descarga superada. Conecta tu cuenta de OpenSubtitles en Ajustes para más descargas (20/día gratis).</translation>
    </message>
    <message id="os_download_failed">
        <source>Download failed. Check your connection and try again.</source>
        <translation>Error en la descarga. Revisa tu conexión e inténtalo de nuevo.</translation>
    </message>
    <message id="os_subtitle_fallback_title">
        <source>Subtitle %1</source>
        <translation>Subtítulo %1</translation>
    </message>
    <message id="os_forced">
        <source>Forced</source>
        <translation>Forzados</translation>
    </message>
    <message id="os_retry">
        <source>Retry</source>
        <translation>Reintentar</translation>
    </message>
    <message id="os_no_results">
        <source>No subtitles found for this content</source>
        <translation>No se encontraron subtítulos para este contenido</translation>
    </message>
    <message id="os_download">
        <source>Download</source>
        <translation>Descargar</translation>
    </message>
    <message id="platforms_manage">
        <location filename="../widgets/catalogue/"/>
        <source>Manage</source>
        <translation>Gestionar</translation>
    </message>
    <message id="platforms_manage_title">
        <location filename="../widgets/catalogue/"/>
        <source>Manage platforms</source>
        <translation>Gestionar plataformas</translation>
    </message>
    <message id="platforms_reset">
        <location filename="../widgets/catalogue/"/>
        <source>Reset</source>
        <translation>Restablecer</translation>
    </message>
    <message id="platforms_manage_hint">
        <location filename="../widgets/catalogue/"/>
        <source>Hide, show, and reorder the platforms in the slider. Hidden platforms still have their content available elsewhere.</source>
        <translation>Oculta, muestra y reordena las plataformas del carrusel. Las plataformas ocultas siguen teniendo su contenido disponible en otras secciones.</translation>
    </message>
    <message id="platforms_empty">
        <location filename="../widgets/catalogue/"/>
        <source>No platforms available yet</source>
        <translation>Aún no hay plataformas disponibles</translation>
    </message>
    <message id="platforms_show">
        <location filename="../widgets/catalogue/"/>
        <source>Show</source>
        <translation>Mostrar</translation>
    </message>
    <message id="platforms_hide">
        <location filename="../widgets/catalogue/"/>
        <source>Hide</source>
        <translation>Ocultar</translation>
    </message>
    <message id="platforms_up">
        <location filename="../widgets/catalogue/"/>
        <source>Up</source>
        <translation>Arriba</translation>
    </message>
    <message id="platforms_down">
        <location filename="../widgets/catalogue/"/>
        <source>Down</source>
        <translation>Abajo</translation>
    </message>
    <message id="platforms_loading">
        <location filename="../widgets/catalogue/"/>
        <source>Loading...</source>
        <translation>Cargando...</translation>
    </message>
    <message id="live_favorites_reorder">
        <location filename="../widgets/live/LiveCatalogueView.qml"/>
        <source>Reorder</source>
        <translation>Reordenar</translation>
    </message>
    <message id="live_favorites_empty_hint">
        <location filename="../widgets/live/LiveFavoritesFeed.qml"/>
        <source>Long press a channel to add it to your favorites</source>
        <translation>Mantén pulsado un canal para añadirlo a tus favoritos</translation>
    </message>
    <message id="live_favorites_reorder_failed">
        <location filename="../core/live/live_favorites_feed_model.cpp"/>
        <source>Failed to reorder favorites</source>
        <translation>Error al reordenar los favoritos</translation>
    </message>
</context>
</TS>
