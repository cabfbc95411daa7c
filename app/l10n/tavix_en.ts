<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name></name>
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
</TS>
