<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name></name>
    <message id="play_launcher_unavailable">
        <location filename="../core/playback/play_launcher.cpp"/>
        <source>Playback unavailable, check your source</source>
        <translation>Playback unavailable, check your source</translation>
    </message>
    <message id="detail_play_play">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>Play</source>
        <translation>Play</translation>
    </message>
    <message id="detail_mark_as_watched">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>Mark as watched</source>
        <translation>Mark as watched</translation>
    </message>
    <message id="detail_mark_as_unwatched">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>Mark as unwatched</source>
        <translation>Mark as unwatched</translation>
    </message>
    <message id="detail_marked_watched">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>Marked as watched</source>
        <translation>Marked as watched</translation>
    </message>
    <message id="detail_marked_unwatched">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>Marked as unwatched</source>
        <translation>Marked as unwatched</translation>
    </message>
    <message id="detail_mark_watched_failed">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>Failed to mark as watched</source>
        <translation>Failed to mark as watched</translation>
    </message>
    <message id="detail_mark_unwatched_failed">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>Failed to mark as unwatched</source>
        <translation>Failed to mark as unwatched</translation>
    </message>
    <message id="detail_mark_previous_title">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>Mark previous episodes as watched?</source>
        <translation>Mark previous episodes as watched?</translation>
    </message>
    <message id="detail_mark_previous_question">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>Do you also want to mark all episodes before S%1E%2 as watched?</source>
        <translation>Do you also want to mark all episodes before S%1E%2 as watched?</translation>
    </message>
    <message id="detail_only_this_episode">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>Only this episode</source>
        <translation>Only this episode</translation>
    </message>
    <message id="detail_mark_all_watched">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>Mark all as watched</source>
        <translation>Mark all as watched</translation>
    </message>
    <message id="detail_episode_count_one">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>%1 episode</source>
        <translation>%1 episode</translation>
    </message>
    <message id="detail_episode_count_other">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>%1 episodes</source>
        <translation>%1 episodes</translation>
    </message>
    <message id="detail_episode_heading">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>E%1 - %2</source>
        <translation>E%1 - %2</translation>
    </message>
    <message id="detail_download">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>Download</source>
        <translation>Download</translation>
    </message>
    <message id="detail_episodes_failed">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>Failed to load: %1</source>
        <translation>Failed to load: %1</translation>
    </message>
    <message id="quality_picker_title">
        <location filename="../core/playback/quality_picker_service.cpp"/>
        <source>Choose quality</source>
        <translation>Choose quality</translation>
    </message>
    <message id="error_network">
        <location filename="../core/api/humanize_error.cpp"/>
        <source>You appear to be offline. Check your connection and try again.</source>
        <translation>You appear to be offline. Check your connection and try again.</translation>
    </message>
    <message id="error_timeout">
        <location filename="../core/api/humanize_error.cpp"/>
        <source>The request took too long. Please try again.</source>
        <translation>The request took too long. Please try again.</translation>
    </message>
    <message id="error_server">
        <location filename="../core/api/humanize_error.cpp"/>
        <source>Something went wrong on our side. Please try again. If it keeps failing, report it.</source>
        <translation>Something went wrong on our side. Please try again. If it keeps failing, report it.</translation>
    </message>
    <message id="error_maintenance">
        <location filename="../core/api/humanize_error.cpp"/>
        <source>Tavix is briefly under maintenance. Try again in a few minutes.</source>
        <translation>Tavix is briefly under maintenance. Try again in a few minutes.</translation>
    </message>
    <message id="error_client">
        <location filename="../core/api/humanize_error.cpp"/>
        <source>The server rejected the request. Please check the input and try again.</source>
        <translation>The server rejected the request. Please check the input and try again.</translation>
    </message>
    <message id="error_auth">
        <location filename="../core/api/humanize_error.cpp"/>
        <source>Your session has expired. Please sign in again.</source>
        <translation>Your session has expired. Please sign in again.</translation>
    </message>
    <message id="error_rate_limited">
        <location filename="../core/api/humanize_error.cpp"/>
        <source>Too many attempts. Please wait a moment.</source>
        <translation>Too many attempts. Please wait a moment.</translation>
    </message>
    <message id="error_generic">
        <location filename="../core/api/humanize_error.cpp"/>
        <source>Something didn't work. Please try again. If it keeps failing, please report it.</source>
        <translation>Something didn't work. Please try again. If it keeps failing, please report it.</translation>
    </message>
</context>
<context>
    <name>sources</name>
    <message id="sources_sync_error_title_provider_unauthorized">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>Invalid credentials</source>
        <translation>Invalid credentials</translation>
    </message>
    <message id="sources_sync_error_title_provider_not_found">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>Source not found</source>
        <translation>Source not found</translation>
    </message>
    <message id="sources_sync_error_title_parse_failed">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>Could not read the source</source>
        <translation>Could not read the source</translation>
    </message>
    <message id="sources_sync_error_title_provider_unreachable">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>Provider unreachable</source>
        <translation>Provider unreachable</translation>
    </message>
    <message id="sources_sync_error_title_provider_rate_limited">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>Provider is rate-limiting us</source>
        <translation>Provider is rate-limiting us</translation>
    </message>
    <message id="sources_sync_error_title_provider_proxy_required">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>Provider is behind a proxy</source>
        <translation>Provider is behind a proxy</translation>
    </message>
    <message id="sources_sync_error_title_provider_blocked">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>Provider rejected the request</source>
        <translation>Provider rejected the request</translation>
    </message>
    <message id="sources_sync_error_title_backend_internal">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>Tavix server error</source>
        <translation>Tavix server error</translation>
    </message>
    <message id="sources_sync_error_title_generic">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>Synchronization failed</source>
        <translation>Synchronization failed</translation>
    </message>
    <message id="sources_sync_error_body_provider_unauthorized">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>The username or password your provider gave you is no longer accepted. Open the source and double-check the credentials, then try again.</source>
        <translation>The username or password your provider gave you is no longer accepted. Open the source and double-check the credentials, then try again.</translation>
    </message>
    <message id="sources_sync_error_body_provider_not_found">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>The provider URL no longer exists. Open the source, verify the URL with your provider, and update it if needed.</source>
        <translation>The provider URL no longer exists. Open the source, verify the URL with your provider, and update it if needed.</translation>
    </message>
    <message id="sources_sync_error_body_parse_failed">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>We could read the response, but it wasn't a valid playlist. Your provider may be returning an error page instead of data. Contact them to confirm the account is active.</source>
        <translation>We could read the response, but it wasn't a valid playlist. Your provider may be returning an error page instead of data. Contact them to confirm the account is active.</translation>
    </message>
    <message id="sources_sync_error_body_provider_unreachable">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>We couldn't reach your provider's server. This is usually one of: the provider is offline, your phone or Wi-Fi is offline, or the host has changed. Check your connection, then retry. If it keeps failing, ask your provider whether their server is up.</source>
        <translation>We couldn't reach your provider's server. This is usually one of: the provider is offline, your phone or Wi-Fi is offline, or the host has changed. Check your connection, then retry. If it keeps failing, ask your provider whether their server is up.</translation>
    </message>
    <message id="sources_sync_error_body_provider_rate_limited">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>Your provider temporarily blocked us for too many requests. Wait a few minutes and try again. If it keeps happening, your account may have a connection limit.</source>
        <translation>Your provider temporarily blocked us for too many requests. Wait a few minutes and try again. If it keeps happening, your account may have a connection limit.</translation>
    </message>
    <message id="sources_sync_error_body_provider_proxy_required">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>Your provider's server is sitting behind a corporate proxy that requires its own authentication. The Tavix server can't reach this kind of provider. Contact your provider to ask whether a direct address is available.</source>
        <translation>Your provider's server is sitting behind a corporate proxy that requires its own authentication. The Tavix server can't reach this kind of provider. Contact your provider to ask whether a direct address is available.</translation>
    </message>
    <message id="sources_sync_error_body_provider_blocked">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>Your provider returned an error that doesn't match a known case. This usually means the account is suspended, the region is blocked, or the URL is no longer valid. Contact your provider.</source>
        <translation>Your provider returned an error that doesn't match a known case. This usually means the account is suspended, the region is blocked, or the URL is no longer valid. Contact your provider.</translation>
    </message>
    <message id="sources_sync_error_body_backend_internal">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>Something went wrong on the Tavix server while syncing. This is on us, not on you or your provider. Please retry in a few minutes. If it keeps happening, please report it.</source>
        <translation>Something went wrong on the Tavix server while syncing. This is on us, not on you or your provider. Please retry in a few minutes. If it keeps happening, please report it.</translation>
    </message>
</context>
<context>
    <name>widgets</name>
    <message id="widgets_error_network">
        <location filename="../widgets/"/>
        <source>No internet connection.</source>
        <translation>No internet connection.</translation>
    </message>
    <message id="widgets_error_generic">
        <location filename="../widgets/"/>
        <source>Something went wrong</source>
        <translation>Something went wrong</translation>
    </message>
    <message id="widgets_error_server">
        <location filename="../widgets/"/>
        <source>Tavix is temporarily unavailable. We'll retry automatically.</source>
        <translation>Tavix is temporarily unavailable. We'll retry automatically.</translation>
    </message>
    <message id="widgets_error_timeout">
        <location filename="../widgets/"/>
        <source>This is taking longer than expected. Check your connection or try again.</source>
        <translation>This is taking longer than expected. Check your connection or try again.</translation>
    </message>
    <message id="widgets_error_maintenance">
        <location filename="../widgets/"/>
        <source>Tavix is in maintenance. Please try again in a few minutes.</source>
        <translation>Tavix is in maintenance. Please try again in a few minutes.</translation>
    </message>
    <message id="widgets_error_rate_limited">
        <location filename="../widgets/"/>
        <source>Too many attempts. Please wait a moment.</source>
        <translation>Too many attempts. Please wait a moment.</translation>
    </message>
    <message id="widgets_error_auth">
        <location filename="../widgets/"/>
        <source>Your session expired. Please log in again.</source>
        <translation>Your session expired. Please log in again.</translation>
    </message>
    <message id="widgets_retry">
        <location filename="../widgets/"/>
        <source>Retry</source>
        <translation>Retry</translation>
    </message>
    <message id="widgets_retrying_in">
        <location filename="../widgets/"/>
        <source>Retrying in %1s…</source>
        <translation>Retrying in %1s…</translation>
    </message>
    <message id="widgets_log_out">
        <location filename="../widgets/"/>
        <source>Log out</source>
        <translation>Log out</translation>
    </message>
    <message id="widgets_see_all">
        <location filename="../widgets/"/>
        <source>See All</source>
        <translation>See All</translation>
    </message>
    <message id="widgets_card_new">
        <location filename="../widgets/"/>
        <source>NEW</source>
        <translation>NEW</translation>
    </message>
    <message id="widgets_card_not_available">
        <location filename="../widgets/"/>
        <source>Not Available</source>
        <translation>Not Available</translation>
    </message>
    <message id="widgets_card_watched">
        <location filename="../widgets/"/>
        <source>Watched</source>
        <translation>Watched</translation>
    </message>
</context>
<context>
    <name>signin</name>
    <message id="signin_title_login">
        <source>Welcome back</source>
        <translation>Welcome back</translation>
    </message>
    <message id="signin_title_register">
        <source>Create your account</source>
        <translation>Create your account</translation>
    </message>
    <message id="signin_email_hint">
        <source>Email</source>
        <translation>Email</translation>
    </message>
    <message id="signin_password_hint">
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message id="signin_confirm_hint">
        <source>Confirm password</source>
        <translation>Confirm password</translation>
    </message>
    <message id="signin_log_in">
        <source>Log in</source>
        <translation>Log in</translation>
    </message>
    <message id="signin_create_account">
        <source>Create account</source>
        <translation>Create account</translation>
    </message>
    <message id="signin_prompt_login">
        <source>No account? Create one</source>
        <translation>No account? Create one</translation>
    </message>
    <message id="signin_prompt_register">
        <source>Already have an account? Log in</source>
        <translation>Already have an account? Log in</translation>
    </message>
    <message id="signin_invalid_email">
        <location filename="../core/signin/signin_texts.cpp"/>
        <source>Please enter a valid email address</source>
        <translation>Please enter a valid email address</translation>
    </message>
    <message id="signin_short_password">
        <location filename="../core/signin/signin_texts.cpp"/>
        <source>Password must be at least 8 characters</source>
        <translation>Password must be at least 8 characters</translation>
    </message>
    <message id="signin_password_mismatch">
        <location filename="../core/signin/signin_texts.cpp"/>
        <source>Passwords do not match</source>
        <translation>Passwords do not match</translation>
    </message>
    <message id="signin_servers_trouble">
        <location filename="../core/signin/signin_texts.cpp"/>
        <source>Our servers are having trouble. Please try again in a few minutes.</source>
        <translation>Our servers are having trouble. Please try again in a few minutes.</translation>
    </message>
    <message id="signin_follow_incident">
        <location filename="../core/signin/signin_texts.cpp"/>
        <source>Follow the incident on Discord</source>
        <translation>Follow the incident on Discord</translation>
    </message>
    <message id="signin_strength_weak">
        <location filename="../core/signin/signin_texts.cpp"/>
        <source>Weak password</source>
        <translation>Weak password</translation>
    </message>
    <message id="signin_strength_medium">
        <location filename="../core/signin/signin_texts.cpp"/>
        <source>Medium password</source>
        <translation>Medium password</translation>
    </message>
    <message id="signin_strength_strong">
        <location filename="../core/signin/signin_texts.cpp"/>
        <source>Strong password</source>
        <translation>Strong password</translation>
    </message>
    <message id="signin_tv_title">
        <source>Sign in on your TV</source>
        <translation>Sign in on your TV</translation>
    </message>
    <message id="signin_tv_loading">
        <source>Loading...</source>
        <translation>Loading...</translation>
    </message>
    <message id="signin_tv_instruction">
        <source>On your phone, open Tavix Player → Settings → Link a device</source>
        <translation>On your phone, open Tavix Player → Settings → Link a device</translation>
    </message>
    <message id="signin_tv_waiting">
        <source>Waiting for confirmation...</source>
        <translation>Waiting for confirmation...</translation>
    </message>
    <message id="signin_tv_expired">
        <source>Code expired</source>
        <translation>Code expired</translation>
    </message>
    <message id="signin_tv_new_code">
        <source>Get new code</source>
        <translation>Get new code</translation>
    </message>
    <message id="signin_tv_code_failed">
        <location filename="../core/signin/signin_texts.cpp"/>
        <source>Failed to generate code</source>
        <translation>Failed to generate code</translation>
    </message>
    <message id="signin_tv_or">
        <source>or</source>
        <translation>or</translation>
    </message>
    <message id="signin_tv_email_button">
        <source>Or sign in with email</source>
        <translation>Or sign in with email</translation>
    </message>
    <message id="signin_link_title">
        <source>Link a device</source>
        <translation>Link a device</translation>
    </message>
    <message id="signin_link_heading">
        <source>Link TV</source>
        <translation>Link TV</translation>
    </message>
    <message id="signin_link_instruction">
        <source>Enter the code shown on your TV</source>
        <translation>Enter the code shown on your TV</translation>
    </message>
    <message id="signin_link_confirm">
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
    <message id="signin_link_success">
        <location filename="../core/signin/signin_texts.cpp"/>
        <source>TV linked successfully!</source>
        <translation>TV linked successfully!</translation>
    </message>
    <message id="signin_link_not_found">
        <location filename="../core/signin/signin_texts.cpp"/>
        <source>Code not found or expired</source>
        <translation>Code not found or expired</translation>
    </message>
    <message id="signin_link_failed">
        <location filename="../core/signin/signin_texts.cpp"/>
        <source>Failed to link TV</source>
        <translation>Failed to link TV</translation>
    </message>
    <message id="signin_link_ask_title">
        <source>Link this TV?</source>
        <translation>Link this TV?</translation>
    </message>
    <message id="signin_link_ask_body">
        <source>This code came from a link. Confirm it only if it is shown on your own TV: that TV will be signed in to your account.</source>
        <translation>This code came from a link. Confirm it only if it is shown on your own TV: that TV will be signed in to your account.</translation>
    </message>
    <message id="signin_link_ask_accept">
        <source>Link</source>
        <translation>Link</translation>
    </message>
    <message id="signin_link_ask_cancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>core</name>
    <message id="common_year">
        <source>Year</source>
        <translation>Year</translation>
    </message>
    <message id="common_rating">
        <source>Rating</source>
        <translation>Rating</translation>
    </message>
    <message id="common_add">
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message id="common_quality">
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message id="common_name">
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message id="router_page_not_found">
        <source>Page not found</source>
        <translation>Page not found</translation>
    </message>
    <message id="router_invalid_detail_link">
        <source>Invalid detail link</source>
        <translation>Invalid detail link</translation>
    </message>
    <message id="bootstrap_sync_failed">
        <source>Sync failed</source>
        <translation>Sync failed</translation>
    </message>
    <message id="bootstrap_retry">
        <source>Retry</source>
        <translation>Retry</translation>
    </message>
    <message id="bootstrap_preparing">
        <source>Preparing your catalogue</source>
        <translation>Preparing your catalogue</translation>
    </message>
    <message id="bootstrap_continue_anyway">
        <source>Continue anyway</source>
        <translation>Continue anyway</translation>
    </message>
    <message id="bootstrap_note">
        <source>This may take 30-60 seconds. None of your data is lost.</source>
        <translation>This may take 30-60 seconds. None of your data is lost.</translation>
    </message>
    <message id="count_new_items_added_one">
        <source>%1 new item added</source>
        <translation>%1 new item added</translation>
    </message>
    <message id="count_new_items_added_other">
        <source>%1 new items added</source>
        <translation>%1 new items added</translation>
    </message>
</context>
<context>
    <name>source_setup</name>
    <message id="source_setup_title">
        <location filename="../screens/sources/SourceSetupScreen.qml"/>
        <source>Add Source</source>
        <translation>Add Source</translation>
    </message>
    <message id="source_setup_new">
        <location filename="../screens/sources/SourceSetupScreen.qml"/>
        <source>New</source>
        <translation>New</translation>
    </message>
    <message id="source_setup_existing">
        <location filename="../screens/sources/SourceSetupScreen.qml"/>
        <source>Existing</source>
        <translation>Existing</translation>
    </message>
    <message id="source_setup_all_linked">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>All your sources are already linked to this profile</source>
        <translation>All your sources are already linked to this profile</translation>
    </message>
    <message id="source_setup_linked">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Source linked successfully</source>
        <translation>Source linked successfully</translation>
    </message>
    <message id="source_setup_failed_prefix">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Failed: </source>
        <translation>Failed: </translation>
    </message>
    <message id="source_setup_name">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>Source name</source>
        <translation>Source name</translation>
    </message>
    <message id="source_setup_auto_sync">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>Enable automatic sync</source>
        <translation>Enable automatic sync</translation>
    </message>
    <message id="source_setup_auto_sync_subtitle">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>Sync this source automatically in the background.</source>
        <translation>Sync this source automatically in the background.</translation>
    </message>
    <message id="source_setup_days">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>Auto-sync every X days</source>
        <translation>Auto-sync every X days</translation>
    </message>
    <message id="source_setup_days_help">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>Optional. Leave empty to sync manually only.</source>
        <translation>Optional. Leave empty to sync manually only.</translation>
    </message>
    <message id="source_setup_server">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>Server URL</source>
        <translation>Server URL</translation>
    </message>
    <message id="source_setup_server_hint">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>e.g. http://provider.example:8080</source>
        <translation>e.g. http://provider.example:8080</translation>
    </message>
    <message id="source_setup_username">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>Username</source>
        <translation>Username</translation>
    </message>
    <message id="source_setup_password">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message id="source_setup_m3u_hint">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>e.g. https://provider.example/playlist.m3u</source>
        <translation>e.g. https://provider.example/playlist.m3u</translation>
    </message>
    <message id="source_setup_epg">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>EPG URL (XMLTV)</source>
        <translation>EPG URL (XMLTV)</translation>
    </message>
    <message id="source_setup_epg_help">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>Leave empty to use the source's EPG</source>
        <translation>Leave empty to use the source's EPG</translation>
    </message>
    <message id="source_setup_submit">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>Add &amp; Sync</source>
        <translation>Add &amp; Sync</translation>
    </message>
    <message id="source_setup_verifying">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Verifying source...</source>
        <translation>Verifying source...</translation>
    </message>
    <message id="source_setup_creating">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Creating source...</source>
        <translation>Creating source...</translation>
    </message>
    <message id="source_setup_loading_subtitle">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>Fetching movie and series information. This will only take a moment.</source>
        <translation>Fetching movie and series information. This will only take a moment.</translation>
    </message>
    <message id="source_setup_name_required">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Name is required</source>
        <translation>Name is required</translation>
    </message>
    <message id="source_setup_fields_required">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>All fields are required</source>
        <translation>All fields are required</translation>
    </message>
    <message id="source_setup_url_required">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>URL is required</source>
        <translation>URL is required</translation>
    </message>
    <message id="source_setup_days_not_integer">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Auto-sync frequency must be a whole number</source>
        <translation>Auto-sync frequency must be a whole number</translation>
    </message>
    <message id="source_setup_days_range">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Auto-sync frequency must be between 1 and 365 days</source>
        <translation>Auto-sync frequency must be between 1 and 365 days</translation>
    </message>
    <message id="source_setup_invalid_url">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Enter a valid URL</source>
        <translation>Enter a valid URL</translation>
    </message>
    <message id="source_setup_unsupported_epg">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Unsupported EPG format. Use .xml, .xml.gz, .xz or .zip (7-Zip isn't supported).</source>
        <translation>Unsupported EPG format. Use .xml, .xml.gz, .xz or .zip (7-Zip isn't supported).</translation>
    </message>
    <message id="source_setup_already_exists">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>This source already exists on this account. You can link it to the profile directly instead of recreating it.</source>
        <translation>This source already exists on this account. You can link it to the profile directly instead of recreating it.</translation>
    </message>
    <message id="source_setup_http_notice">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Connection established over HTTP (not encrypted). The server didn't accept HTTPS on this port.</source>
        <translation>Connection established over HTTP (not encrypted). The server didn't accept HTTPS on this port.</translation>
    </message>
    <message id="source_setup_http_question">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>The server didn't accept HTTPS on this port. Connect over plain HTTP instead? The connection will not be encrypted, and the source will be saved with an http:// address.</source>
        <translation>The server didn't accept HTTPS on this port. Connect over plain HTTP instead? The connection will not be encrypted, and the source will be saved with an http:// address.</translation>
    </message>
    <message id="source_setup_http_accept">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>Use HTTP</source>
        <translation>Use HTTP</translation>
    </message>
    <message id="source_setup_http_decline">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="boot_sync_title">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Updating your catalogue</source>
        <translation>Updating your catalogue</translation>
    </message>
    <message id="boot_sync_explanation">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Fetching the latest changes from your providers.</source>
        <translation>Fetching the latest changes from your providers.</translation>
    </message>
    <message id="boot_sync_cancel">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="boot_sync_source_word">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Source </source>
        <translation>Source </translation>
    </message>
    <message id="boot_sync_phase_connecting">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Connecting</source>
        <translation>Connecting</translation>
    </message>
    <message id="boot_sync_phase_downloading">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Downloading</source>
        <translation>Downloading</translation>
    </message>
    <message id="boot_sync_phase_parsing">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Parsing</source>
        <translation>Parsing</translation>
    </message>
    <message id="boot_sync_phase_storing">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Storing</source>
        <translation>Storing</translation>
    </message>
    <message id="boot_sync_phase_matching">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Matching TMDB</source>
        <translation>Matching TMDB</translation>
    </message>
    <message id="boot_sync_phase_recommendations">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Updating recommendations</source>
        <translation>Updating recommendations</translation>
    </message>
    <message id="boot_sync_phase_guide">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Syncing TV guide</source>
        <translation>Syncing TV guide</translation>
    </message>
    <message id="boot_sync_recap_title">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Sync finished with errors</source>
        <translation>Sync finished with errors</translation>
    </message>
    <message id="boot_sync_recap_body">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>You can continue to the app. Failed sources will keep their previous data.</source>
        <translation>You can continue to the app. Failed sources will keep their previous data.</translation>
    </message>
    <message id="boot_sync_continue">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Continue</source>
        <translation>Continue</translation>
    </message>
    <message id="boot_sync_row_success">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Up to date</source>
        <translation>Up to date</translation>
    </message>
    <message id="boot_sync_row_error">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Failed</source>
        <translation>Failed</translation>
    </message>
    <message id="boot_sync_row_timeout">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Timed out</source>
        <translation>Timed out</translation>
    </message>
    <message id="sync_progress_step_word">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Step </source>
        <translation>Step </translation>
    </message>
    <message id="sync_progress_step_1">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Connecting to your provider</source>
        <translation>Connecting to your provider</translation>
    </message>
    <message id="sync_progress_step_2">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Analysing the catalogue</source>
        <translation>Analysing the catalogue</translation>
    </message>
    <message id="sync_progress_step_3">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Saving channels</source>
        <translation>Saving channels</translation>
    </message>
    <message id="sync_progress_step_4">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Finishing up</source>
        <translation>Finishing up</translation>
    </message>
</context>
<context>
    <name>firstrun</name>
    <message id="disclaimer_title">
        <source>Important Notice</source>
        <translation>Important Notice</translation>
    </message>
    <message id="disclaimer_point_player">
        <source>Tavix Player is strictly a media player application.</source>
        <translation>Tavix Player is strictly a media player application.</translation>
    </message>
    <message id="disclaimer_point_no_content">
        <source>The app does not provide, include, or sell any media content, subscriptions, or playlists.</source>
        <translation>The app does not provide, include, or sell any media content, subscriptions, or playlists.</translation>
    </message>
    <message id="disclaimer_point_own_content">
        <source>You must provide your own content via M3U playlists, Xtream Codes, or other compatible formats.</source>
        <translation>You must provide your own content via M3U playlists, Xtream Codes, or other compatible formats.</translation>
    </message>
    <message id="disclaimer_point_responsibility">
        <source>You are solely responsible for ensuring the legality of the content you access. We do not endorse or support the streaming of copyright-protected material without permission from the copyright holder.</source>
        <translation>You are solely responsible for ensuring the legality of the content you access. We do not endorse or support the streaming of copyright-protected material without permission from the copyright holder.</translation>
    </message>
    <message id="disclaimer_note">
        <source>By continuing, you acknowledge that you understand and agree to these terms.</source>
        <translation>By continuing, you acknowledge that you understand and agree to these terms.</translation>
    </message>
    <message id="disclaimer_accept">
        <source>I understand and agree</source>
        <translation>I understand and agree</translation>
    </message>
    <message id="debug_logs_title">
        <source>Debug Logs</source>
        <translation>Debug Logs</translation>
    </message>
    <message id="debug_logs_filter_tooltip">
        <source>Filter by level</source>
        <translation>Filter by level</translation>
    </message>
    <message id="debug_logs_send">
        <source>Send Logs</source>
        <translation>Send Logs</translation>
    </message>
    <message id="debug_logs_clear">
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message id="debug_logs_empty">
        <source>No logs yet</source>
        <translation>No logs yet</translation>
    </message>
</context>
<context>
    <name>shell</name>
    <message id="shell_offline_banner">
        <source>No internet connection</source>
        <translation>No internet connection</translation>
    </message>
</context>
<context>
    <name>onboarding</name>
    <message id="onboarding_pin_four_digits">
        <source>PIN must be exactly 4 digits</source>
        <translation>PIN must be exactly 4 digits</translation>
    </message>
    <message id="onboarding_pins_mismatch">
        <source>Passwords do not match</source>
        <translation>Passwords do not match</translation>
    </message>
    <message id="onboarding_source_exists">
        <source>This source already exists on this account. You can link it to the profile directly instead of recreating it.</source>
        <translation>This source already exists on this account. You can link it to the profile directly instead of recreating it.</translation>
    </message>
    <message id="onboarding_profile_limit">
        <source>Profile limit reached. You cannot create more than 6 profiles.</source>
        <translation>Profile limit reached. You cannot create more than 6 profiles.</translation>
    </message>
    <message id="onboarding_epg_unsupported">
        <source>Unsupported EPG format. Use .xml, .xml.gz, .xz or .zip (7-Zip isn't supported).</source>
        <translation>Unsupported EPG format. Use .xml, .xml.gz, .xz or .zip (7-Zip isn't supported).</translation>
    </message>
    <message id="onboarding_no_internet">
        <source>No internet connection.</source>
        <translation>No internet connection.</translation>
    </message>
    <message id="onboarding_taking_longer">
        <source>This is taking longer than expected. Check your connection or try again.</source>
        <translation>This is taking longer than expected. Check your connection or try again.</translation>
    </message>
    <message id="onboarding_unavailable">
        <source>Tavix is temporarily unavailable. We'll retry automatically.</source>
        <translation>Tavix is temporarily unavailable. We'll retry automatically.</translation>
    </message>
    <message id="onboarding_maintenance">
        <source>Tavix is in maintenance. Please try again in a few minutes.</source>
        <translation>Tavix is in maintenance. Please try again in a few minutes.</translation>
    </message>
    <message id="onboarding_too_many_attempts">
        <source>Too many attempts. Please wait a moment.</source>
        <translation>Too many attempts. Please wait a moment.</translation>
    </message>
    <message id="onboarding_create_failed">
        <source>Failed to create profile</source>
        <translation>Failed to create profile</translation>
    </message>
    <message id="onboarding_retry">
        <source>Retry</source>
        <translation>Retry</translation>
    </message>
    <message id="wizard_title">
        <source>New profile · %1/3</source>
        <translation>New profile · %1/3</translation>
    </message>
    <message id="onboarding_add_profile">
        <source>Add Profile</source>
        <translation>Add Profile</translation>
    </message>
    <message id="onboarding_personalise">
        <source>Personalise your experience</source>
        <translation>Personalise your experience</translation>
    </message>
    <message id="onboarding_name">
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message id="onboarding_icon">
        <source>Icon</source>
        <translation>Icon</translation>
    </message>
    <message id="onboarding_profile_pin">
        <source>Profile PIN</source>
        <translation>Profile PIN</translation>
    </message>
    <message id="onboarding_profile_pin_line">
        <source>Require a PIN when selecting this profile</source>
        <translation>Require a PIN when selecting this profile</translation>
    </message>
    <message id="onboarding_pin">
        <source>PIN</source>
        <translation>PIN</translation>
    </message>
    <message id="onboarding_pin_hint">
        <source>4 digits</source>
        <translation>4 digits</translation>
    </message>
    <message id="onboarding_kids_profile">
        <source>Kids profile</source>
        <translation>Kids profile</translation>
    </message>
    <message id="onboarding_kids_line">
        <source>Show only kids-friendly content</source>
        <translation>Show only kids-friendly content</translation>
    </message>
    <message id="onboarding_get_started">
        <source>Get Started</source>
        <translation>Get Started</translation>
    </message>
    <message id="wizard_identity">
        <source>Identity</source>
        <translation>Identity</translation>
    </message>
    <message id="wizard_identity_line">
        <source>Give this profile a name and pick a figure.</source>
        <translation>Give this profile a name and pick a figure.</translation>
    </message>
    <message id="wizard_restrictions">
        <source>Restrictions</source>
        <translation>Restrictions</translation>
    </message>
    <message id="wizard_restrictions_line">
        <source>Protect this profile and limit what it can see.</source>
        <translation>Protect this profile and limit what it can see.</translation>
    </message>
    <message id="wizard_confirm">
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
    <message id="wizard_source">
        <source>Source</source>
        <translation>Source</translation>
    </message>
    <message id="wizard_source_line">
        <source>Link this profile to an IPTV source. Sources are tied to your account.</source>
        <translation>Link this profile to an IPTV source. Sources are tied to your account.</translation>
    </message>
    <message id="wizard_existing_source">
        <source>Existing source</source>
        <translation>Existing source</translation>
    </message>
    <message id="wizard_existing_source_line">
        <source>Use a source already added to your account.</source>
        <translation>Use a source already added to your account.</translation>
    </message>
    <message id="wizard_new_source">
        <source>New source</source>
        <translation>New source</translation>
    </message>
    <message id="wizard_new_source_line">
        <source>Add a new source to your account.</source>
        <translation>Add a new source to your account.</translation>
    </message>
    <message id="wizard_no_source">
        <source>No source available</source>
        <translation>No source available</translation>
    </message>
    <message id="wizard_choose_source">
        <source>Choose a source</source>
        <translation>Choose a source</translation>
    </message>
    <message id="wizard_continue">
        <source>Continue</source>
        <translation>Continue</translation>
    </message>
    <message id="wizard_previous">
        <source>Previous</source>
        <translation>Previous</translation>
    </message>
    <message id="wizard_create_profile">
        <source>Create profile</source>
        <translation>Create profile</translation>
    </message>
    <message id="source_form_name">
        <source>Source name</source>
        <translation>Source name</translation>
    </message>
    <message id="source_form_auto_sync">
        <source>Enable automatic sync</source>
        <translation>Enable automatic sync</translation>
    </message>
    <message id="source_form_auto_sync_line">
        <source>Sync this source automatically in the background.</source>
        <translation>Sync this source automatically in the background.</translation>
    </message>
    <message id="source_form_days">
        <source>Auto-sync every X days</source>
        <translation>Auto-sync every X days</translation>
    </message>
    <message id="source_form_days_help">
        <source>Optional. Leave empty to sync manually only.</source>
        <translation>Optional. Leave empty to sync manually only.</translation>
    </message>
    <message id="source_form_server">
        <source>Server URL</source>
        <translation>Server URL</translation>
    </message>
    <message id="source_form_username">
        <source>Username</source>
        <translation>Username</translation>
    </message>
    <message id="source_form_password">
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message id="source_form_epg">
        <source>EPG URL (XMLTV)</source>
        <translation>EPG URL (XMLTV)</translation>
    </message>
    <message id="source_form_epg_help">
        <source>Leave empty to use the source's EPG</source>
        <translation>Leave empty to use the source's EPG</translation>
    </message>
</context>
<context>
    <name>history</name>
    <message id="history_episodes_watched">
        <source>%1 ep. watched</source>
        <translation>%1 ep. watched</translation>
    </message>
    <message id="history_left_hours_minutes">
        <source>%1h %2min left</source>
        <translation>%1h %2min left</translation>
    </message>
    <message id="history_left_hours">
        <source>%1h left</source>
        <translation>%1h left</translation>
    </message>
    <message id="history_left_under_minute">
        <source>&lt;1min left</source>
        <translation>&lt;1min left</translation>
    </message>
    <message id="history_left_minutes">
        <source>%1min left</source>
        <translation>%1min left</translation>
    </message>
    <message id="catalogue_category_failed">
        <location filename="../screens/catalogue/"/>
        <source>Failed to load category</source>
        <translation>Failed to load category</translation>
    </message>
    <message id="catalogue_items">
        <location filename="../screens/catalogue/"/>
        <source>%1 items</source>
        <translation>%1 items</translation>
    </message>
    <message id="catalogue_channels">
        <location filename="../screens/catalogue/"/>
        <source>%1 channels</source>
        <translation>%1 channels</translation>
    </message>
    <message id="catalogue_loading">
        <location filename="../screens/catalogue/"/>
        <source>Loading...</source>
        <translation>Loading...</translation>
    </message>
    <message id="catalogue_no_live_channels">
        <location filename="../screens/catalogue/"/>
        <source>No live channels</source>
        <translation>No live channels</translation>
    </message>
    <message id="catalogue_no_live_channels_hint">
        <location filename="../screens/catalogue/"/>
        <source>Add a source with live TV content to get started</source>
        <translation>Add a source with live TV content to get started</translation>
    </message>
    <message id="profiles_select">
        <source>Select Profile</source>
        <translation>Select Profile</translation>
    </message>
    <message id="profiles_loading">
        <source>Loading...</source>
        <translation>Loading...</translation>
    </message>
    <message id="profiles_whos_watching">
        <source>Who's watching?</source>
        <translation>Who's watching?</translation>
    </message>
    <message id="profiles_add_profile">
        <source>Add Profile</source>
        <translation>Add Profile</translation>
    </message>
    <message id="profiles_manage">
        <source>Manage profiles</source>
        <translation>Manage profiles</translation>
    </message>
    <message id="profiles_load_failed">
        <source>Failed to load profiles</source>
        <translation>Failed to load profiles</translation>
    </message>
    <message id="profiles_start_creating">
        <source>Start by creating a profile to personalize your experience.</source>
        <translation>Start by creating a profile to personalize your experience.</translation>
    </message>
    <message id="profiles_add">
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message id="profiles_kids_badge">
        <source>KIDS</source>
        <translation>KIDS</translation>
    </message>
    <message id="profiles_enter_pin">
        <source>Enter PIN</source>
        <translation>Enter PIN</translation>
    </message>
    <message id="profiles_pin">
        <source>PIN</source>
        <translation>PIN</translation>
    </message>
    <message id="profiles_four_digits">
        <source>4 digits</source>
        <translation>4 digits</translation>
    </message>
    <message id="profiles_incorrect_pin">
        <source>Incorrect PIN</source>
        <translation>Incorrect PIN</translation>
    </message>
    <message id="profiles_unlock_failed">
        <source>Failed to unlock profile</source>
        <translation>Failed to unlock profile</translation>
    </message>
    <message id="profiles_quit_title">
        <source>Quit Tavix Player?</source>
        <translation>Quit Tavix Player?</translation>
    </message>
    <message id="profiles_quit_text">
        <source>Are you sure you want to quit the application?</source>
        <translation>Are you sure you want to quit the application?</translation>
    </message>
    <message id="profiles_cancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="profiles_confirm">
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
    <message id="profiles_quit">
        <source>Quit</source>
        <translation>Quit</translation>
    </message>
    <message id="profiles_retry">
        <source>Retry</source>
        <translation>Retry</translation>
    </message>
    <message id="profiles_sign_out">
        <source>Sign out</source>
        <translation>Sign out</translation>
    </message>
    <message id="profiles_protected_by_pin">
        <source>Protected by PIN</source>
        <translation>Protected by PIN</translation>
    </message>
    <message id="profiles_kids_profile">
        <source>Kids profile</source>
        <translation>Kids profile</translation>
    </message>
    <message id="profiles_select_to_manage">
        <source>Select a profile to manage</source>
        <translation>Select a profile to manage</translation>
    </message>
    <message id="profiles_edit_profile">
        <source>Edit profile</source>
        <translation>Edit profile</translation>
    </message>
    <message id="profiles_move_up">
        <source>Move up</source>
        <translation>Move up</translation>
    </message>
    <message id="profiles_move_down">
        <source>Move down</source>
        <translation>Move down</translation>
    </message>
    <message id="profiles_delete_profile">
        <source>Delete Profile</source>
        <translation>Delete Profile</translation>
    </message>
    <message id="profiles_delete">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message id="profiles_log_out">
        <source>Log out</source>
        <translation>Log out</translation>
    </message>
    <message id="profiles_reorder_failed">
        <source>Failed to reorder profiles</source>
        <translation>Failed to reorder profiles</translation>
    </message>
    <message id="profiles_delete_failed">
        <source>Failed to delete</source>
        <translation>Failed to delete</translation>
    </message>
    <message id="profiles_update_failed">
        <source>Failed to update profile</source>
        <translation>Failed to update profile</translation>
    </message>
    <message id="profiles_save">
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message id="profiles_name">
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message id="profiles_profile_pin">
        <source>Profile PIN</source>
        <translation>Profile PIN</translation>
    </message>
    <message id="profiles_profile_pin_line">
        <source>Require a PIN when selecting this profile</source>
        <translation>Require a PIN when selecting this profile</translation>
    </message>
    <message id="profiles_icon">
        <source>Icon</source>
        <translation>Icon</translation>
    </message>
    <message id="profiles_kids_profile_line">
        <source>Show only kids-friendly content</source>
        <translation>Show only kids-friendly content</translation>
    </message>
    <message id="profiles_enter_pin_for">
        <source>Enter the PIN for "%1"</source>
        <translation>Enter the PIN for "%1"</translation>
    </message>
    <message id="profiles_too_many_attempts">
        <source>Too many attempts. Try again in %1 s.</source>
        <translation>Too many attempts. Try again in %1 s.</translation>
    </message>
    <message id="profiles_parent_pin_for">
        <source>A parent's PIN is needed: enter the PIN for "%1"</source>
        <translation>A parent's PIN is needed: enter the PIN for "%1"</translation>
    </message>
    <message id="profiles_delete_confirm">
        <source>Delete "%1"? This will remove all associated data.</source>
        <translation>Delete "%1"? This will remove all associated data.</translation>
    </message>
    <message id="player_go_back">
        <source>Go back</source>
        <translation>Go back</translation>
    </message>
    <message id="player_live">
        <source>Live</source>
        <translation>Live</translation>
    </message>
    <message id="player_live_broadcast">
        <source>Live broadcast</source>
        <translation>Live broadcast</translation>
    </message>
    <message id="player_change_quality">
        <source>Change quality</source>
        <translation>Change quality</translation>
    </message>
    <message id="player_statistics">
        <source>Statistics</source>
        <translation>Statistics</translation>
    </message>
    <message id="player_format">
        <source>Format</source>
        <translation>Format</translation>
    </message>
    <message id="player_full_screen">
        <source>Full Screen</source>
        <translation>Full Screen</translation>
    </message>
    <message id="player_exit_full_screen">
        <source>Exit Full Screen</source>
        <translation>Exit Full Screen</translation>
    </message>
    <message id="player_backward_10">
        <source>Backward 10 seconds</source>
        <translation>Backward 10 seconds</translation>
    </message>
    <message id="player_forward_10">
        <source>Forward 10 seconds</source>
        <translation>Forward 10 seconds</translation>
    </message>
    <message id="player_seek_bar">
        <source>Seek bar, %1 of %2</source>
        <translation>Seek bar, %1 of %2</translation>
    </message>
    <message id="player_next_episode">
        <source>Next Episode</source>
        <translation>Next Episode</translation>
    </message>
    <message id="player_back_to_live">
        <source>Back to live</source>
        <translation>Back to live</translation>
    </message>
    <message id="player_audio_subtitles">
        <source>Audio &amp; Subtitles</source>
        <translation>Audio &amp; Subtitles</translation>
    </message>
    <message id="player_playback_speed">
        <source>Playback speed</source>
        <translation>Playback speed</translation>
    </message>
    <message id="player_mode_fit">
        <source>Fit</source>
        <translation>Fit</translation>
    </message>
    <message id="player_mode_fill">
        <source>Fill</source>
        <translation>Fill</translation>
    </message>
    <message id="player_mode_zoom">
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message id="player_mode_fixed_height">
        <source>Fixed Height</source>
        <translation>Fixed Height</translation>
    </message>
    <message id="player_mode_fixed_width">
        <source>Fixed Width</source>
        <translation>Fixed Width</translation>
    </message>
    <message id="player_connections_title">
        <source>All connections in use</source>
        <translation>All connections in use</translation>
    </message>
    <message id="player_connections_text">
        <source>All connections of your subscription are currently in use. Starting playback may interrupt another session.</source>
        <translation>All connections of your subscription are currently in use. Starting playback may interrupt another session.</translation>
    </message>
    <message id="player_cancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="player_continue">
        <source>Continue</source>
        <translation>Continue</translation>
    </message>
    <message id="player_unavailable_title">
        <source>Playback unavailable</source>
        <translation>Playback unavailable</translation>
    </message>
    <message id="player_ok">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="player_no_source_free">
        <source>No stream available. All sources are currently in use.</source>
        <translation>No stream available. All sources are currently in use.</translation>
    </message>
    <message id="player_in_use_by_on">
        <source>Source already in use by %1 on %2</source>
        <translation>Source already in use by %1 on %2</translation>
    </message>
    <message id="player_in_use_elsewhere">
        <source>This content is already being played on another device. Please stop playback on the other device and try again.</source>
        <translation>This content is already being played on another device. Please stop playback on the other device and try again.</translation>
    </message>
    <message id="player_in_use_by_other_device">
        <source>Source already in use by %1 on another device</source>
        <translation>Source already in use by %1 on another device</translation>
    </message>
    <message id="player_stream_unstable">
        <source>Stream unstable — your network may be too slow for this quality. Try a lower quality channel or check your connection.</source>
        <translation>Stream unstable — your network may be too slow for this quality. Try a lower quality channel or check your connection.</translation>
    </message>
    <message id="player_channel_list">
        <source>Channel list</source>
        <translation>Channel list</translation>
    </message>
    <message id="player_timeshift_unavailable">
        <source>Timeshift is unavailable for this channel</source>
        <translation>Timeshift is unavailable for this channel</translation>
    </message>
    <message id="player_start_failed">
        <source>Unable to start replay playback</source>
        <translation>Unable to start replay playback</translation>
    </message>
    <message id="home_my_lists">
        <location filename="../widgets/home/"/>
        <source>My Lists</source>
        <translation>My Lists</translation>
    </message>
    <message id="home_list_items">
        <location filename="../widgets/home/"/>
        <source>%1 items</source>
        <translation>%1 items</translation>
    </message>
    <message id="home_not_available">
        <location filename="../widgets/home/"/>
        <source>Not Available</source>
        <translation>Not Available</translation>
    </message>
    <message id="detail_section_videos">
        <location filename="../screens/detail/"/>
        <source>Videos</source>
        <translation>Videos</translation>
    </message>
    <message id="detail_section_cast">
        <location filename="../screens/detail/"/>
        <source>Cast</source>
        <translation>Cast</translation>
    </message>
    <message id="detail_section_similar">
        <location filename="../screens/detail/"/>
        <source>You May Also Like</source>
        <translation>You May Also Like</translation>
    </message>
    <message id="detail_section_collection">
        <location filename="../screens/detail/"/>
        <source>Collection</source>
        <translation>Collection</translation>
    </message>
    <message id="detail_director">
        <location filename="../screens/detail/"/>
        <source>Director</source>
        <translation>Director</translation>
    </message>
    <message id="detail_season">
        <location filename="../screens/detail/"/>
        <source>Season %1</source>
        <translation>Season %1</translation>
    </message>
    <message id="detail_episodes_heading">
        <location filename="../widgets/detail/"/>
        <source>Episodes</source>
        <translation>Episodes</translation>
    </message>
    <message id="detail_copies">
        <location filename="../screens/detail/"/>
        <source>Copies</source>
        <translation>Copies</translation>
    </message>
    <message id="home_section_continue_watching">
        <location filename="../core/home/"/>
        <source>Continue Watching</source>
        <translation>Continue Watching</translation>
    </message>
    <message id="home_section_my_lists">
        <location filename="../core/home/"/>
        <source>My Lists</source>
        <translation>My Lists</translation>
    </message>
    <message id="home_section_new">
        <location filename="../core/home/"/>
        <source>New</source>
        <translation>New</translation>
    </message>
    <message id="home_section_popular_movies">
        <location filename="../core/home/"/>
        <source>Popular Movies</source>
        <translation>Popular Movies</translation>
    </message>
    <message id="home_section_popular_series">
        <location filename="../core/home/"/>
        <source>Popular Series</source>
        <translation>Popular Series</translation>
    </message>
    <message id="home_section_recommendations">
        <location filename="../core/home/"/>
        <source>Recommended for You</source>
        <translation>Recommended for You</translation>
    </message>
    <message id="home_section_coming_soon">
        <location filename="../core/home/"/>
        <source>Coming Soon</source>
        <translation>Coming Soon</translation>
    </message>
    <message id="home_section_recent_movies">
        <location filename="../core/home/"/>
        <source>Recently Added Movies</source>
        <translation>Recently Added Movies</translation>
    </message>
    <message id="home_section_recent_series">
        <location filename="../core/home/"/>
        <source>Recently Added Series</source>
        <translation>Recently Added Series</translation>
    </message>
    <message id="home_section_favorite_movies">
        <location filename="../core/home/"/>
        <source>Favorite Movies</source>
        <translation>Favorite Movies</translation>
    </message>
    <message id="home_section_favorite_series">
        <location filename="../core/home/"/>
        <source>Favorite Series</source>
        <translation>Favorite Series</translation>
    </message>
    <message id="home_section_favorite_channels">
        <location filename="../core/home/"/>
        <source>Favorite Channels</source>
        <translation>Favorite Channels</translation>
    </message>
    <message id="home_section_recently_watched">
        <location filename="../core/home/"/>
        <source>Recently Watched</source>
        <translation>Recently Watched</translation>
    </message>
    <message id="home_empty_title">
        <location filename="../core/home/"/>
        <source>Your home screen</source>
        <translation>Your home screen</translation>
    </message>
    <message id="home_empty_message">
        <location filename="../core/home/"/>
        <source>Favorites and watch history will appear here</source>
        <translation>Favorites and watch history will appear here</translation>
    </message>
    <message id="hero_featured">
        <location filename="../core/home/"/>
        <source>Featured</source>
        <translation>Featured</translation>
    </message>
    <message id="hero_play">
        <location filename="../core/home/"/>
        <source>Play</source>
        <translation>Play</translation>
    </message>
    <message id="hero_info">
        <location filename="../core/home/"/>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message id="hero_explore">
        <location filename="../core/home/"/>
        <source>Explore</source>
        <translation>Explore</translation>
    </message>
</context>
<context>
    <name>shell</name>
    <message id="shell_sync_connecting">
        <location filename="../core/home/main_shell_model.cpp"/>
        <source>Connecting</source>
        <translation>Connecting</translation>
    </message>
    <message id="shell_sync_downloading">
        <location filename="../core/home/main_shell_model.cpp"/>
        <source>Downloading</source>
        <translation>Downloading</translation>
    </message>
    <message id="shell_sync_parsing">
        <location filename="../core/home/main_shell_model.cpp"/>
        <source>Parsing</source>
        <translation>Parsing</translation>
    </message>
    <message id="shell_sync_storing">
        <location filename="../core/home/main_shell_model.cpp"/>
        <source>Storing</source>
        <translation>Storing</translation>
    </message>
    <message id="shell_sync_pushing">
        <location filename="../core/home/main_shell_model.cpp"/>
        <source>Updating recommendations</source>
        <translation>Updating recommendations</translation>
    </message>
    <message id="shell_tmdb_enriching">
        <location filename="../core/home/main_shell_model.cpp"/>
        <source>Enriching artwork…</source>
        <translation>Enriching artwork…</translation>
    </message>
    <message id="home_gate_loading_title">
        <location filename="../widgets/shell/"/>
        <source>Preparing your content...</source>
        <translation>Preparing your content...</translation>
    </message>
    <message id="home_gate_loading_message">
        <location filename="../widgets/shell/"/>
        <source>Fetching movie and series information. This will only take a moment.</source>
        <translation>Fetching movie and series information. This will only take a moment.</translation>
    </message>
    <message id="shell_nav_home">
        <location filename="../widgets/shell/"/>
        <source>Home</source>
        <translation>Home</translation>
    </message>
    <message id="shell_nav_movies">
        <location filename="../widgets/shell/"/>
        <source>Movies</source>
        <translation>Movies</translation>
    </message>
    <message id="shell_nav_series">
        <location filename="../widgets/shell/"/>
        <source>Series</source>
        <translation>Series</translation>
    </message>
    <message id="shell_nav_live">
        <location filename="../widgets/shell/"/>
        <source>Live</source>
        <translation>Live</translation>
    </message>
    <message id="shell_nav_my_lists">
        <location filename="../widgets/shell/"/>
        <source>My Lists</source>
        <translation>My Lists</translation>
    </message>
    <message id="shell_nav_search">
        <location filename="../widgets/shell/"/>
        <source>Search</source>
        <translation>Search</translation>
    </message>
    <message id="shell_settings">
        <location filename="../widgets/shell/"/>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message id="shell_manage_profiles">
        <location filename="../widgets/shell/"/>
        <source>Manage profiles</source>
        <translation>Manage profiles</translation>
    </message>
    <message id="shell_exit_title">
        <location filename="../widgets/shell/"/>
        <source>Quit Tavix Player?</source>
        <translation>Quit Tavix Player?</translation>
    </message>
    <message id="shell_exit_message">
        <location filename="../widgets/shell/"/>
        <source>Are you sure you want to quit the application?</source>
        <translation>Are you sure you want to quit the application?</translation>
    </message>
    <message id="shell_exit_cancel">
        <location filename="../widgets/shell/"/>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="shell_exit_quit">
        <location filename="../widgets/shell/"/>
        <source>Quit</source>
        <translation>Quit</translation>
    </message>
    <message id="catalogue_manage_movies">
        <location filename="../widgets/catalogue/"/>
        <source>Manage Movies Categories</source>
        <translation>Manage Movies Categories</translation>
    </message>
    <message id="catalogue_manage_series">
        <location filename="../widgets/catalogue/"/>
        <source>Manage Series Categories</source>
        <translation>Manage Series Categories</translation>
    </message>
    <message id="catalogue_popular">
        <location filename="../widgets/catalogue/"/>
        <source>Popular</source>
        <translation>Popular</translation>
    </message>
    <message id="catalogue_all">
        <location filename="../widgets/catalogue/"/>
        <source>All</source>
        <translation>All</translation>
    </message>
    <message id="catalogue_no_movies">
        <location filename="../widgets/catalogue/"/>
        <source>No movies</source>
        <translation>No movies</translation>
    </message>
    <message id="catalogue_no_movies_hint">
        <location filename="../widgets/catalogue/"/>
        <source>Add a source with movie content to get started</source>
        <translation>Add a source with movie content to get started</translation>
    </message>
    <message id="catalogue_no_series">
        <location filename="../widgets/catalogue/"/>
        <source>No series</source>
        <translation>No series</translation>
    </message>
    <message id="catalogue_no_series_hint">
        <location filename="../widgets/catalogue/"/>
        <source>Add a source with series content to get started</source>
        <translation>Add a source with series content to get started</translation>
    </message>
    <message id="catalogue_load_failed">
        <location filename="../widgets/catalogue/"/>
        <source>Failed to load content</source>
        <translation>Failed to load content</translation>
    </message>
    <message id="catalogue_see_all_named">
        <location filename="../widgets/catalogue/"/>
        <source>See all %1</source>
        <translation>See all %1</translation>
    </message>
    <message id="browse_all_categories">
        <location filename="../widgets/catalogue/"/>
        <source>All Categories</source>
        <translation>All Categories</translation>
    </message>
    <message id="browse_results">
        <location filename="../widgets/catalogue/"/>
        <source>%1 results</source>
        <translation>%1 results</translation>
    </message>
    <message id="browse_title_browse">
        <location filename="../widgets/catalogue/"/>
        <source>Browse</source>
        <translation>Browse</translation>
    </message>
    <message id="browse_no_results">
        <location filename="../widgets/catalogue/"/>
        <source>No results match your filters</source>
        <translation>No results match your filters</translation>
    </message>
    <message id="detail_load_failed">
        <location filename="../screens/detail/"/>
        <source>Failed to load content details</source>
        <translation>Failed to load content details</translation>
    </message>
    <message id="detail_resume">
        <location filename="../screens/detail/"/>
        <source>Resume</source>
        <translation>Resume</translation>
    </message>
    <message id="detail_favorite_failed">
        <location filename="../screens/detail/"/>
        <source>Failed to load content</source>
        <translation>Failed to load content</translation>
    </message>
    <message id="detail_back_in_recommendations">
        <location filename="../screens/detail/"/>
        <source>Back in recommendations</source>
        <translation>Back in recommendations</translation>
    </message>
    <message id="detail_dismissed_from_recommendations">
        <location filename="../screens/detail/"/>
        <source>Dismissed from recommendations</source>
        <translation>Dismissed from recommendations</translation>
    </message>
    <message id="detail_share_copied">
        <location filename="../screens/detail/"/>
        <source>Share text copied to the clipboard</source>
        <translation>Share text copied to the clipboard</translation>
    </message>
    <message id="detail_share_text">
        <location filename="../screens/detail/"/>
        <source>Check out %1 on Tavix:
%2</source>
        <translation>Check out %1 on Tavix:
%2</translation>
    </message>
    <message id="detail_more">
        <location filename="../screens/detail/"/>
        <source>More</source>
        <translation>More</translation>
    </message>
    <message id="detail_mark_watched">
        <location filename="../screens/detail/"/>
        <source>Mark as watched</source>
        <translation>Mark as watched</translation>
    </message>
    <message id="detail_version">
        <location filename="../widgets/detail/"/>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message id="detail_add_to_list">
        <location filename="../screens/detail/"/>
        <source>Add to list</source>
        <translation>Add to list</translation>
    </message>
    <message id="detail_share">
        <location filename="../screens/detail/"/>
        <source>Share</source>
        <translation>Share</translation>
    </message>
    <message id="detail_not_interested">
        <location filename="../screens/detail/"/>
        <source>Not interested</source>
        <translation>Not interested</translation>
    </message>
    <message id="detail_undo">
        <location filename="../screens/detail/"/>
        <source>Undo</source>
        <translation>Undo</translation>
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
        <translation>Known for %1</translation>
    </message>
    <message id="actor_born">
        <location filename="../screens/detail/"/>
        <source>Born %1</source>
        <translation>Born %1</translation>
    </message>
    <message id="actor_place_of_birth">
        <location filename="../screens/detail/"/>
        <source>in %1</source>
        <translation>in %1</translation>
    </message>
    <message id="actor_died">
        <location filename="../screens/detail/"/>
        <source>Died %1</source>
        <translation>Died %1</translation>
    </message>
    <message id="actor_movies">
        <location filename="../screens/detail/"/>
        <source>Movies</source>
        <translation>Movies</translation>
    </message>
    <message id="actor_series">
        <location filename="../screens/detail/"/>
        <source>Series</source>
        <translation>Series</translation>
    </message>
    <message id="actor_no_content">
        <location filename="../screens/detail/"/>
        <source>No content available from this actor in your source</source>
        <translation>No content available from this actor in your source</translation>
    </message>
    <message id="player_playing_in">
        <source>Playing in %1...</source>
        <translation>Playing in %1...</translation>
    </message>
    <message id="player_play_now">
        <source>Play Now</source>
        <translation>Play Now</translation>
    </message>
    <message id="player_skip_intro">
        <source>Skip intro</source>
        <translation>Skip intro</translation>
    </message>
    <message id="player_skip_recap">
        <source>Skip recap</source>
        <translation>Skip recap</translation>
    </message>
    <message id="player_skip_credits">
        <source>Skip credits</source>
        <translation>Skip credits</translation>
    </message>
    <message id="player_audio">
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message id="player_subtitles">
        <source>Subtitles</source>
        <translation>Subtitles</translation>
    </message>
    <message id="player_subtitles_off">
        <source>Off</source>
        <translation>Off</translation>
    </message>
    <message id="player_customize_subtitles">
        <source>Customize subtitles</source>
        <translation>Customize subtitles</translation>
    </message>
    <message id="subtitle_size">
        <source>Subtitle size</source>
        <translation>Subtitle size</translation>
    </message>
    <message id="subtitle_color">
        <source>Subtitle color</source>
        <translation>Subtitle color</translation>
    </message>
    <message id="subtitle_color_white">
        <source>White</source>
        <translation>White</translation>
    </message>
    <message id="subtitle_color_yellow">
        <source>Yellow</source>
        <translation>Yellow</translation>
    </message>
    <message id="subtitle_color_green">
        <source>Green</source>
        <translation>Green</translation>
    </message>
    <message id="subtitle_color_cyan">
        <source>Cyan</source>
        <translation>Cyan</translation>
    </message>
    <message id="subtitle_color_magenta">
        <source>Magenta</source>
        <translation>Magenta</translation>
    </message>
    <message id="subtitle_color_black">
        <source>Black</source>
        <translation>Black</translation>
    </message>
    <message id="subtitle_background">
        <source>Subtitle background</source>
        <translation>Subtitle background</translation>
    </message>
    <message id="subtitle_none">
        <source>None</source>
        <translation>None</translation>
    </message>
    <message id="subtitle_background_light">
        <source>Light</source>
        <translation>Light</translation>
    </message>
    <message id="subtitle_background_strong">
        <source>Strong</source>
        <translation>Strong</translation>
    </message>
    <message id="subtitle_background_solid">
        <source>Solid</source>
        <translation>Solid</translation>
    </message>
    <message id="subtitle_edge_style">
        <source>Edge style</source>
        <translation>Edge style</translation>
    </message>
    <message id="subtitle_edge_outline">
        <source>Outline</source>
        <translation>Outline</translation>
    </message>
    <message id="subtitle_edge_shadow">
        <source>Drop shadow</source>
        <translation>Drop shadow</translation>
    </message>
    <message id="subtitle_font">
        <source>Font</source>
        <translation>Font</translation>
    </message>
    <message id="subtitle_font_default">
        <source>Default</source>
        <translation>Default</translation>
    </message>
    <message id="subtitle_reset">
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message id="subtitle_back">
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message id="subtitle_preview_sample">
        <source>The quick brown fox</source>
        <translation>The quick brown fox</translation>
    </message>
    <message id="player_stats_source">
        <source>Source</source>
        <translation>Source</translation>
    </message>
    <message id="player_stats_quality">
        <source>Quality</source>
        <translation>Quality</translation>
    </message>
    <message id="player_stats_container">
        <source>Container</source>
        <translation>Container</translation>
    </message>
    <message id="player_stats_resolution">
        <source>Resolution</source>
        <translation>Resolution</translation>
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
        <translation>Frames dropped</translation>
    </message>
    <message id="player_stats_color_space">
        <source>Color space</source>
        <translation>Color space</translation>
    </message>
    <message id="player_stats_color_range">
        <source>Color range</source>
        <translation>Color range</translation>
    </message>
    <message id="player_stats_audio_codec">
        <source>Audio codec</source>
        <translation>Audio codec</translation>
    </message>
    <message id="player_stats_channels">
        <source>Channels</source>
        <translation>Channels</translation>
    </message>
    <message id="player_stats_sample_rate">
        <source>Sample rate</source>
        <translation>Sample rate</translation>
    </message>
    <message id="player_stats_bitrate">
        <source>Bitrate</source>
        <translation>Bitrate</translation>
    </message>
    <message id="player_stats_buffer">
        <source>Buffer</source>
        <translation>Buffer</translation>
    </message>
    <message id="player_stats_decoder">
        <source>Decoder</source>
        <translation>Decoder</translation>
    </message>
    <message id="player_stats_device">
        <source>Device</source>
        <translation>Device</translation>
    </message>
    <message id="search_hint">
        <location filename="../screens/search/"/>
        <source>Search movies, series, channels...</source>
        <translation>Search movies, series, channels...</translation>
    </message>
    <message id="search_idle_title">
        <location filename="../screens/search/"/>
        <source>Search for content</source>
        <translation>Search for content</translation>
    </message>
    <message id="search_recent_title">
        <location filename="../screens/search/"/>
        <source>Recent searches</source>
        <translation>Recent searches</translation>
    </message>
    <message id="search_recent_clear">
        <location filename="../screens/search/"/>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message id="search_filter_all">
        <location filename="../screens/search/"/>
        <source>All</source>
        <translation>All</translation>
    </message>
    <message id="search_filter_movies">
        <location filename="../screens/search/"/>
        <source>Movies</source>
        <translation>Movies</translation>
    </message>
    <message id="search_filter_series">
        <location filename="../screens/search/"/>
        <source>Series</source>
        <translation>Series</translation>
    </message>
    <message id="search_filter_live">
        <location filename="../screens/search/"/>
        <source>Live</source>
        <translation>Live</translation>
    </message>
    <message id="search_filter_cast">
        <location filename="../screens/search/"/>
        <source>Cast</source>
        <translation>Cast</translation>
    </message>
    <message id="search_count_one">
        <location filename="../screens/search/"/>
        <source>1 result</source>
        <translation>1 result</translation>
    </message>
    <message id="search_count_many">
        <location filename="../screens/search/"/>
        <source>%1 results</source>
        <translation>%1 results</translation>
    </message>
    <message id="search_local_note">
        <location filename="../screens/search/"/>
        <source>Local search, limited results</source>
        <translation>Local search, limited results</translation>
    </message>
    <message id="search_loading">
        <location filename="../screens/search/"/>
        <source>Loading...</source>
        <translation>Loading...</translation>
    </message>
    <message id="search_no_results">
        <location filename="../screens/search/"/>
        <source>No results for %1</source>
        <translation>No results for %1</translation>
    </message>
    <message id="search_section_movies">
        <location filename="../screens/search/"/>
        <source>Movies</source>
        <translation>Movies</translation>
    </message>
    <message id="search_section_series">
        <location filename="../screens/search/"/>
        <source>Series</source>
        <translation>Series</translation>
    </message>
    <message id="search_section_live">
        <location filename="../screens/search/"/>
        <source>Live</source>
        <translation>Live</translation>
    </message>
    <message id="search_section_cast">
        <location filename="../screens/search/"/>
        <source>Cast</source>
        <translation>Cast</translation>
    </message>
    <message id="search_discover_title">
        <location filename="../screens/search/"/>
        <source>Find something to watch</source>
        <translation>Find something to watch</translation>
    </message>
    <message id="search_discover_line">
        <location filename="../screens/search/"/>
        <source>Describe your mood, get a selection</source>
        <translation>Describe your mood, get a selection</translation>
    </message>
    <message id="discover_title">
        <location filename="../screens/search/"/>
        <source>Find something to watch</source>
        <translation>Find something to watch</translation>
    </message>
    <message id="discover_title_picks">
        <location filename="../screens/search/"/>
        <source>Your picks</source>
        <translation>Your picks</translation>
    </message>
    <message id="discover_back">
        <location filename="../screens/search/"/>
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message id="discover_continue">
        <location filename="../screens/search/"/>
        <source>Continue</source>
        <translation>Continue</translation>
    </message>
    <message id="discover_see_results">
        <location filename="../screens/search/"/>
        <source>See results</source>
        <translation>See results</translation>
    </message>
    <message id="discover_step_type">
        <location filename="../screens/search/"/>
        <source>What do you want to watch?</source>
        <translation>What do you want to watch?</translation>
    </message>
    <message id="discover_step_type_helper">
        <location filename="../screens/search/"/>
        <source>Pick a format</source>
        <translation>Pick a format</translation>
    </message>
    <message id="discover_type_movie">
        <location filename="../screens/search/"/>
        <source>Movie</source>
        <translation>Movie</translation>
    </message>
    <message id="discover_type_series">
        <location filename="../screens/search/"/>
        <source>Series</source>
        <translation>Series</translation>
    </message>
    <message id="discover_type_any">
        <location filename="../screens/search/"/>
        <source>Anything</source>
        <translation>Anything</translation>
    </message>
    <message id="discover_step_mood">
        <location filename="../screens/search/"/>
        <source>In the mood for?</source>
        <translation>In the mood for?</translation>
    </message>
    <message id="discover_step_mood_helper">
        <location filename="../screens/search/"/>
        <source>Pick one or more vibes</source>
        <translation>Pick one or more vibes</translation>
    </message>
    <message id="discover_step_refine">
        <location filename="../screens/search/"/>
        <source>Refine</source>
        <translation>Refine</translation>
    </message>
    <message id="discover_step_refine_helper">
        <location filename="../screens/search/"/>
        <source>Optional — skip to see everything</source>
        <translation>Optional — skip to see everything</translation>
    </message>
    <message id="discover_length">
        <location filename="../screens/search/"/>
        <source>Length</source>
        <translation>Length</translation>
    </message>
    <message id="discover_any">
        <location filename="../screens/search/"/>
        <source>Any</source>
        <translation>Any</translation>
    </message>
    <message id="discover_length_short">
        <location filename="../screens/search/"/>
        <source>Short (&lt;90m)</source>
        <translation>Short (&lt;90m)</translation>
    </message>
    <message id="discover_length_standard">
        <location filename="../screens/search/"/>
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message id="discover_length_long">
        <location filename="../screens/search/"/>
        <source>Long (&gt;120m)</source>
        <translation>Long (&gt;120m)</translation>
    </message>
    <message id="discover_era">
        <location filename="../screens/search/"/>
        <source>Era</source>
        <translation>Era</translation>
    </message>
    <message id="discover_era_recent">
        <location filename="../screens/search/"/>
        <source>Recent</source>
        <translation>Recent</translation>
    </message>
    <message id="discover_era_classic">
        <location filename="../screens/search/"/>
        <source>Classic</source>
        <translation>Classic</translation>
    </message>
    <message id="discover_origin">
        <location filename="../screens/search/"/>
        <source>Origin</source>
        <translation>Origin</translation>
    </message>
    <message id="discover_good_only">
        <location filename="../screens/search/"/>
        <source>Good ratings only</source>
        <translation>Good ratings only</translation>
    </message>
    <message id="discover_good_only_line">
        <location filename="../screens/search/"/>
        <source>Hide titles rated below 6/10 on TMDB</source>
        <translation>Hide titles rated below 6/10 on TMDB</translation>
    </message>
    <message id="discover_hide_watched">
        <location filename="../screens/search/"/>
        <source>Hide already watched</source>
        <translation>Hide already watched</translation>
    </message>
    <message id="discover_hide_watched_line">
        <location filename="../screens/search/"/>
        <source>Exclude titles you've already started</source>
        <translation>Exclude titles you've already started</translation>
    </message>
    <message id="discover_habits">
        <location filename="../screens/search/"/>
        <source>Like my habits</source>
        <translation>Like my habits</translation>
    </message>
    <message id="discover_habits_line">
        <location filename="../screens/search/"/>
        <source>Boost titles matching your favorite genres</source>
        <translation>Boost titles matching your favorite genres</translation>
    </message>
    <message id="discover_hide_animation">
        <location filename="../screens/search/"/>
        <source>Hide animation</source>
        <translation>Hide animation</translation>
    </message>
    <message id="discover_hide_animation_line">
        <location filename="../screens/search/"/>
        <source>Exclude animated titles from results</source>
        <translation>Exclude animated titles from results</translation>
    </message>
    <message id="discover_loading">
        <location filename="../screens/search/"/>
        <source>Finding titles…</source>
        <translation>Finding titles…</translation>
    </message>
    <message id="discover_empty">
        <location filename="../screens/search/"/>
        <source>No titles match your mood. Try refining differently.</source>
        <translation>No titles match your mood. Try refining differently.</translation>
    </message>
    <message id="discover_refine">
        <location filename="../screens/search/"/>
        <source>Refine</source>
        <translation>Refine</translation>
    </message>
    <message id="discover_new_picks">
        <location filename="../screens/search/"/>
        <source>New picks</source>
        <translation>New picks</translation>
    </message>
    <message id="discover_pick_count">
        <location filename="../screens/search/"/>
        <source>%1 picks</source>
        <translation>%1 picks</translation>
    </message>
    <message id="live_tile_qualities">
        <location filename="../widgets/live/"/>
        <source>%1 qualities</source>
        <translation>%1 qualities</translation>
    </message>
    <message id="guide_categories">
        <location filename="../widgets/live/"/>
        <source>Categories</source>
        <translation>Categories</translation>
    </message>
    <message id="guide_favorites">
        <location filename="../widgets/live/"/>
        <source>Favorites</source>
        <translation>Favorites</translation>
    </message>
    <message id="guide_select_channel">
        <location filename="../widgets/live/"/>
        <source>Select a channel</source>
        <translation>Select a channel</translation>
    </message>
    <message id="guide_no_programs">
        <location filename="../widgets/live/"/>
        <source>No programs available</source>
        <translation>No programs available</translation>
    </message>
    <message id="guide_now">
        <location filename="../widgets/live/"/>
        <source>Now</source>
        <translation>Now</translation>
    </message>
    <message id="catchup_days_of_replay">
        <location filename="../core/catchup/"/>
        <source>%1 days of replay</source>
        <translation>%1 days of replay</translation>
    </message>
    <message id="catchup_failed_to_load">
        <location filename="../widgets/live/"/>
        <source>Failed to load replay data</source>
        <translation>Failed to load replay data</translation>
    </message>
    <message id="catchup_no_programs">
        <location filename="../widgets/live/"/>
        <source>No programs available</source>
        <translation>No programs available</translation>
    </message>
    <message id="catchup_no_programs_subtitle">
        <location filename="../widgets/live/"/>
        <source>Past programs for this channel will appear here</source>
        <translation>Past programs for this channel will appear here</translation>
    </message>
    <message id="catchup_no_channels">
        <location filename="../widgets/live/"/>
        <source>No catch-up channels available</source>
        <translation>No catch-up channels available</translation>
    </message>
    <message id="catchup_no_channels_subtitle">
        <location filename="../widgets/live/"/>
        <source>Channels with replay will appear here when available</source>
        <translation>Channels with replay will appear here when available</translation>
    </message>
    <message id="catchup_replay">
        <location filename="../widgets/live/"/>
        <source>Replay</source>
        <translation>Replay</translation>
    </message>
    <message id="live_tab_live">
        <location filename="../widgets/live/"/>
        <source>Live</source>
        <translation>Live</translation>
    </message>
    <message id="manage_categories_title">
        <location filename="../widgets/catalogue/"/>
        <source>Manage %1 Categories</source>
        <translation>Manage %1 Categories</translation>
    </message>
    <message id="manage_categories_movies">
        <location filename="../widgets/catalogue/"/>
        <source>Movies</source>
        <translation>Movies</translation>
    </message>
    <message id="manage_categories_series">
        <location filename="../widgets/catalogue/"/>
        <source>Series</source>
        <translation>Series</translation>
    </message>
    <message id="manage_categories_live">
        <location filename="../widgets/catalogue/"/>
        <source>Live TV</source>
        <translation>Live TV</translation>
    </message>
    <message id="manage_categories_reset">
        <location filename="../widgets/catalogue/"/>
        <source>Reset to Default</source>
        <translation>Reset to Default</translation>
    </message>
    <message id="manage_categories_hint_tv">
        <location filename="../widgets/catalogue/"/>
        <source>Use the Up and Down buttons to reorder sections with your remote.</source>
        <translation>Use the Up and Down buttons to reorder sections with your remote.</translation>
    </message>
    <message id="manage_categories_hint_touch">
        <location filename="../widgets/catalogue/"/>
        <source>Drag to reorder categories. Tap the eye icon to show or hide.</source>
        <translation>Drag to reorder categories. Tap the eye icon to show or hide.</translation>
    </message>
    <message id="manage_categories_save">
        <location filename="../widgets/catalogue/"/>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message id="manage_categories_first">
        <location filename="../widgets/catalogue/"/>
        <source>Shown first on home</source>
        <translation>Shown first on home</translation>
    </message>
    <message id="manage_categories_position">
        <location filename="../widgets/catalogue/"/>
        <source>Position %1</source>
        <translation>Position %1</translation>
    </message>
    <message id="manage_categories_up">
        <location filename="../widgets/catalogue/"/>
        <source>Up</source>
        <translation>Up</translation>
    </message>
    <message id="manage_categories_down">
        <location filename="../widgets/catalogue/"/>
        <source>Down</source>
        <translation>Down</translation>
    </message>
    <message id="manage_categories_hide">
        <location filename="../widgets/catalogue/"/>
        <source>Hide</source>
        <translation>Hide</translation>
    </message>
    <message id="manage_categories_show">
        <location filename="../widgets/catalogue/"/>
        <source>Show</source>
        <translation>Show</translation>
    </message>
    <message id="manage_categories_reset_text">
        <location filename="../widgets/catalogue/"/>
        <source>This will remove your custom category order. Continue?</source>
        <translation>This will remove your custom category order. Continue?</translation>
    </message>
    <message id="manage_categories_cancel">
        <location filename="../widgets/catalogue/"/>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="manage_categories_failed">
        <location filename="../widgets/catalogue/"/>
        <source>Something went wrong</source>
        <translation>Something went wrong</translation>
    </message>
    <message id="manage_categories_open">
        <location filename="../widgets/catalogue/"/>
        <source>Manage categories</source>
        <translation>Manage categories</translation>
    </message>
</context>
<context>
    <name>quick</name>
    <message id="quick_type_live">
        <source>Live</source>
        <translation>Live</translation>
    </message>
    <message id="quick_type_series">
        <source>Series</source>
        <translation>Series</translation>
    </message>
    <message id="quick_type_movies">
        <source>Movies</source>
        <translation>Movies</translation>
    </message>
    <message id="quick_favorites">
        <source>Favorites</source>
        <translation>Favorites</translation>
    </message>
    <message id="quick_watched">
        <source>Watched</source>
        <translation>Watched</translation>
    </message>
    <message id="quick_percent_watched">
        <source>%1% watched</source>
        <translation>%1% watched</translation>
    </message>
    <message id="quick_continue_watching">
        <source>Continue Watching</source>
        <translation>Continue Watching</translation>
    </message>
    <message id="quick_add_favorite">
        <source>Add to favorites</source>
        <translation>Add to favorites</translation>
    </message>
    <message id="quick_remove_favorite">
        <source>Remove from favorites</source>
        <translation>Remove from favorites</translation>
    </message>
    <message id="quick_replay">
        <source>Replay</source>
        <translation>Replay</translation>
    </message>
    <message id="quick_replay_days">
        <source>%1 days of replay</source>
        <translation>%1 days of replay</translation>
    </message>
    <message id="quick_change_quality">
        <source>Change quality</source>
        <translation>Change quality</translation>
    </message>
    <message id="quick_qualities">
        <source>%1 qualities</source>
        <translation>%1 qualities</translation>
    </message>
    <message id="quick_mark_watched">
        <source>Mark as watched</source>
        <translation>Mark as watched</translation>
    </message>
    <message id="quick_mark_unwatched">
        <source>Mark as unwatched</source>
        <translation>Mark as unwatched</translation>
    </message>
    <message id="quick_my_lists">
        <source>My Lists</source>
        <translation>My Lists</translation>
    </message>
    <message id="quick_add_to_list">
        <source>Add to list</source>
        <translation>Add to list</translation>
    </message>
    <message id="quick_items">
        <source>%1 items</source>
        <translation>%1 items</translation>
    </message>
    <message id="quick_remove_history">
        <source>Remove from history</source>
        <translation>Remove from history</translation>
    </message>
    <message id="quick_watch_history">
        <source>Watch History</source>
        <translation>Watch History</translation>
    </message>
    <message id="quick_not_interested">
        <source>Not interested</source>
        <translation>Not interested</translation>
    </message>
    <message id="quick_undo">
        <source>Undo</source>
        <translation>Undo</translation>
    </message>
    <message id="quick_recommendations">
        <source>Recommendations</source>
        <translation>Recommendations</translation>
    </message>
    <message id="quick_marked_watched">
        <source>Marked as watched</source>
        <translation>Marked as watched</translation>
    </message>
    <message id="quick_marked_unwatched">
        <source>Marked as unwatched</source>
        <translation>Marked as unwatched</translation>
    </message>
    <message id="quick_mark_watched_failed">
        <source>Failed to mark as watched</source>
        <translation>Failed to mark as watched</translation>
    </message>
    <message id="quick_mark_unwatched_failed">
        <source>Failed to mark as unwatched</source>
        <translation>Failed to mark as unwatched</translation>
    </message>
    <message id="quick_removed_history">
        <source>Removed from history</source>
        <translation>Removed from history</translation>
    </message>
    <message id="quick_remove_history_failed">
        <source>Failed to remove from history</source>
        <translation>Failed to remove from history</translation>
    </message>
    <message id="quick_dismissed">
        <source>Dismissed from recommendations</source>
        <translation>Dismissed from recommendations</translation>
    </message>
    <message id="quick_undismissed">
        <source>Back in recommendations</source>
        <translation>Back in recommendations</translation>
    </message>
    <message id="quick_load_failed">
        <source>Failed to load content</source>
        <translation>Failed to load content</translation>
    </message>
    <message id="lists_create_new">
        <source>Create new list</source>
        <translation>Create new list</translation>
    </message>
    <message id="lists_empty">
        <source>No lists yet. Create one below.</source>
        <translation>No lists yet. Create one below.</translation>
    </message>
    <message id="lists_load_failed">
        <source>Failed to load lists: </source>
        <translation>Failed to load lists: </translation>
    </message>
    <message id="lists_name">
        <source>List name</source>
        <translation>List name</translation>
    </message>
    <message id="lists_cancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="lists_save">
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message id="lists_create">
        <source>Create</source>
        <translation>Create</translation>
    </message>
    <message id="lists_new_list">
        <source>New list</source>
        <translation>New list</translation>
    </message>
    <message id="lists_failed">
        <source>Failed: </source>
        <translation>Failed: </translation>
    </message>
    <message id="lists_create_failed">
        <source>Error creating list: </source>
        <translation>Error creating list: </translation>
    </message>
    <message id="lists_loading">
        <source>Loading...</source>
        <translation>Loading...</translation>
    </message>
    <message id="lists_unknown_error">
        <source>Unknown error</source>
        <translation>Unknown error</translation>
    </message>
    <message id="favorites_page_empty">
        <source>No favorites yet</source>
        <translation>No favorites yet</translation>
    </message>
    <message id="favorites_page_items">
        <source>%1 items</source>
        <translation>%1 items</translation>
    </message>
    <message id="favorites_page_channels">
        <source>%1 channels</source>
        <translation>%1 channels</translation>
    </message>
    <message id="player_subtitle_packs">
        <source>Subtitle packs</source>
        <translation>Subtitle packs</translation>
    </message>
    <message id="os_search_failed">
        <source>Search failed. Check your connection and try again.</source>
        <translation>Search failed. Check your connection and try again.</translation>
    </message>
    <message id="os_download_quota_exceeded">
        <source>Download quota exceeded. Connect your OpenSubtitles account in Settings for more downloads (20/day free).</source>
        <translation>Download quota exceeded. Connect your OpenSubtitles account in Settings for more downloads (20/day free).</translation>
    </message>
    <message id="os_download_failed">
        <source>Download failed. Check your connection and try again.</source>
        <translation>Download failed. Check your connection and try again.</translation>
    </message>
    <message id="os_subtitle_fallback_title">
        <source>Subtitle %1</source>
        <translation>Subtitle %1</translation>
    </message>
    <message id="os_forced">
        <source>Forced</source>
        <translation>Forced</translation>
    </message>
    <message id="os_retry">
        <source>Retry</source>
        <translation>Retry</translation>
    </message>
    <message id="os_no_results">
        <source>No subtitles found for this content</source>
        <translation>No subtitles found for this content</translation>
    </message>
    <message id="os_download">
        <source>Download</source>
        <translation>Download</translation>
    </message>
    <message id="platforms_manage">
        <location filename="../widgets/catalogue/"/>
        <source>Manage</source>
        <translation>Manage</translation>
    </message>
    <message id="platforms_manage_title">
        <location filename="../widgets/catalogue/"/>
        <source>Manage platforms</source>
        <translation>Manage platforms</translation>
    </message>
    <message id="platforms_reset">
        <location filename="../widgets/catalogue/"/>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message id="platforms_manage_hint">
        <location filename="../widgets/catalogue/"/>
        <source>Hide, show, and reorder the platforms in the slider. Hidden platforms still have their content available elsewhere.</source>
        <translation>Hide, show, and reorder the platforms in the slider. Hidden platforms still have their content available elsewhere.</translation>
    </message>
    <message id="platforms_empty">
        <location filename="../widgets/catalogue/"/>
        <source>No platforms available yet</source>
        <translation>No platforms available yet</translation>
    </message>
    <message id="platforms_show">
        <location filename="../widgets/catalogue/"/>
        <source>Show</source>
        <translation>Show</translation>
    </message>
    <message id="platforms_hide">
        <location filename="../widgets/catalogue/"/>
        <source>Hide</source>
        <translation>Hide</translation>
    </message>
    <message id="platforms_up">
        <location filename="../widgets/catalogue/"/>
        <source>Up</source>
        <translation>Up</translation>
    </message>
    <message id="platforms_down">
        <location filename="../widgets/catalogue/"/>
        <source>Down</source>
        <translation>Down</translation>
    </message>
    <message id="platforms_loading">
        <location filename="../widgets/catalogue/"/>
        <source>Loading...</source>
        <translation>Loading...</translation>
    </message>
    <message id="live_favorites_reorder">
        <location filename="../widgets/live/LiveCatalogueView.qml"/>
        <source>Reorder</source>
        <translation>Reorder</translation>
    </message>
    <message id="live_favorites_empty_hint">
        <location filename="../widgets/live/LiveFavoritesFeed.qml"/>
        <source>Long press a channel to add it to your favorites</source>
        <translation>Long press a channel to add it to your favorites</translation>
    </message>
    <message id="live_favorites_reorder_failed">
        <location filename="../core/live/live_favorites_feed_model.cpp"/>
        <source>Failed to reorder favorites</source>
        <translation>Failed to reorder favorites</translation>
    </message>
</context>
</TS>
