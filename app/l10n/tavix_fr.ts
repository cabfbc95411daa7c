<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name></name>
    <message id="play_launcher_unavailable">
        <location filename="../core/playback/play_launcher.cpp"/>
        <source>Playback unavailable, check your source</source>
        <translation>Lecture indisponible, vérifiez la source</translation>
    </message>
    <message id="detail_play_play">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>Play</source>
        <translation>Lecture</translation>
    </message>
    <message id="detail_mark_as_watched">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>Mark as watched</source>
        <translation>Marquer comme vu</translation>
    </message>
    <message id="detail_mark_as_unwatched">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>Mark as unwatched</source>
        <translation>Marquer comme non vu</translation>
    </message>
    <message id="detail_marked_watched">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>Marked as watched</source>
        <translation>Marqué comme vu</translation>
    </message>
    <message id="detail_marked_unwatched">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>Marked as unwatched</source>
        <translation>Marqué comme non vu</translation>
    </message>
    <message id="detail_mark_watched_failed">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>Failed to mark as watched</source>
        <translation>Échec du marquage</translation>
    </message>
    <message id="detail_mark_unwatched_failed">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>Failed to mark as unwatched</source>
        <translation>Échec du marquage comme non vu</translation>
    </message>
    <message id="detail_mark_previous_title">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>Mark previous episodes as watched?</source>
        <translation>Marquer les épisodes précédents comme vus ?</translation>
    </message>
    <message id="detail_mark_previous_question">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>Do you also want to mark all episodes before S%1E%2 as watched?</source>
        <translation>Voulez-vous aussi marquer tous les épisodes avant S%1E%2 comme vus ?</translation>
    </message>
    <message id="detail_only_this_episode">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>Only this episode</source>
        <translation>Uniquement cet épisode</translation>
    </message>
    <message id="detail_mark_all_watched">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>Mark all as watched</source>
        <translation>Tout marquer comme vu</translation>
    </message>
    <message id="detail_episode_count_one">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>%1 episode</source>
        <translation>%1 épisode</translation>
    </message>
    <message id="detail_episode_count_other">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>%1 episodes</source>
        <translation>%1 épisodes</translation>
    </message>
    <message id="detail_episode_heading">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>E%1 - %2</source>
        <translation>E%1 - %2</translation>
    </message>
    <message id="detail_download">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>Download</source>
        <translation>Télécharger</translation>
    </message>
    <message id="detail_episodes_failed">
        <location filename="../core/detail/detail_play_texts.cpp"/>
        <source>Failed to load: %1</source>
        <translation>Échec du chargement : %1</translation>
    </message>
    <message id="quality_picker_title">
        <location filename="../core/playback/quality_picker_service.cpp"/>
        <source>Choose quality</source>
        <translation>Choisir la qualité</translation>
    </message>
    <message id="error_network">
        <location filename="../core/api/humanize_error.cpp"/>
        <source>You appear to be offline. Check your connection and try again.</source>
        <translation>Vous semblez hors ligne. Vérifiez votre connexion et réessayez.</translation>
    </message>
    <message id="error_timeout">
        <location filename="../core/api/humanize_error.cpp"/>
        <source>The request took too long. Please try again.</source>
        <translation>La requête a pris trop de temps. Veuillez réessayer.</translation>
    </message>
    <message id="error_server">
        <location filename="../core/api/humanize_error.cpp"/>
        <source>Something went wrong on our side. Please try again. If it keeps failing, report it.</source>
        <translation>Une erreur est survenue de notre côté. Veuillez réessayer. Si l'erreur persiste, signalez-la nous.</translation>
    </message>
    <message id="error_maintenance">
        <location filename="../core/api/humanize_error.cpp"/>
        <source>Tavix is briefly under maintenance. Try again in a few minutes.</source>
        <translation>Tavix est en maintenance pour quelques minutes. Réessayez bientôt.</translation>
    </message>
    <message id="error_client">
        <location filename="../core/api/humanize_error.cpp"/>
        <source>The server rejected the request. Please check the input and try again.</source>
        <translation>Le serveur a refusé la requête. Vérifiez les informations saisies puis réessayez.</translation>
    </message>
    <message id="error_auth">
        <location filename="../core/api/humanize_error.cpp"/>
        <source>Your session has expired. Please sign in again.</source>
        <translation>Votre session a expiré. Veuillez vous reconnecter.</translation>
    </message>
    <message id="error_rate_limited">
        <location filename="../core/api/humanize_error.cpp"/>
        <source>Too many attempts. Please wait a moment.</source>
        <translation>Trop de tentatives. Patientez un instant.</translation>
    </message>
    <message id="error_generic">
        <location filename="../core/api/humanize_error.cpp"/>
        <source>Something didn't work. Please try again. If it keeps failing, please report it.</source>
        <translation>Une erreur est survenue. Veuillez réessayer. Si l'erreur persiste, signalez-la nous.</translation>
    </message>
</context>
<context>
    <name>sources</name>
    <message id="sources_sync_error_title_provider_unauthorized">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>Invalid credentials</source>
        <translation>Identifiants invalides</translation>
    </message>
    <message id="sources_sync_error_title_provider_not_found">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>Source not found</source>
        <translation>Source introuvable</translation>
    </message>
    <message id="sources_sync_error_title_parse_failed">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>Could not read the source</source>
        <translation>Impossible de lire la source</translation>
    </message>
    <message id="sources_sync_error_title_provider_unreachable">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>Provider unreachable</source>
        <translation>Fournisseur injoignable</translation>
    </message>
    <message id="sources_sync_error_title_provider_rate_limited">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>Provider is rate-limiting us</source>
        <translation>Le fournisseur nous limite</translation>
    </message>
    <message id="sources_sync_error_title_provider_proxy_required">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>Provider is behind a proxy</source>
        <translation>Le fournisseur est derrière un proxy</translation>
    </message>
    <message id="sources_sync_error_title_provider_blocked">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>Provider rejected the request</source>
        <translation>Le fournisseur a refusé la requête</translation>
    </message>
    <message id="sources_sync_error_title_backend_internal">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>Tavix server error</source>
        <translation>Erreur du serveur Tavix</translation>
    </message>
    <message id="sources_sync_error_title_generic">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>Synchronization failed</source>
        <translation>La synchronisation a échoué</translation>
    </message>
    <message id="sources_sync_error_body_provider_unauthorized">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>The username or password your provider gave you is no longer accepted. Open the source and double-check the credentials, then try again.</source>
        <translation>Le nom d'utilisateur ou le mot de passe fourni par votre fournisseur n'est plus accepté. Ouvrez la source, vérifiez les identifiants, puis réessayez.</translation>
    </message>
    <message id="sources_sync_error_body_provider_not_found">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>The provider URL no longer exists. Open the source, verify the URL with your provider, and update it if needed.</source>
        <translation>L'URL du fournisseur n'existe plus. Ouvrez la source, vérifiez l'URL auprès de votre fournisseur et mettez-la à jour si nécessaire.</translation>
    </message>
    <message id="sources_sync_error_body_parse_failed">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>We could read the response, but it wasn't a valid playlist. Your provider may be returning an error page instead of data. Contact them to confirm the account is active.</source>
        <translation>Nous avons reçu une réponse, mais ce n'était pas une playlist valide. Votre fournisseur renvoie peut-être une page d'erreur au lieu des données. Contactez-le pour vérifier que votre compte est actif.</translation>
    </message>
    <message id="sources_sync_error_body_provider_unreachable">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>We couldn't reach your provider's server. This is usually one of: the provider is offline, your phone or Wi-Fi is offline, or the host has changed. Check your connection, then retry. If it keeps failing, ask your provider whether their server is up.</source>
        <translation>Impossible de joindre le serveur de votre fournisseur. Trois causes habituelles : le fournisseur est hors ligne, votre téléphone ou votre Wi-Fi est hors ligne, ou l'hôte a changé. Vérifiez votre connexion puis réessayez. Si l'erreur persiste, demandez à votre fournisseur si son serveur fonctionne.</translation>
    </message>
    <message id="sources_sync_error_body_provider_rate_limited">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>Your provider temporarily blocked us for too many requests. Wait a few minutes and try again. If it keeps happening, your account may have a connection limit.</source>
        <translation>Votre fournisseur nous a bloqués temporairement pour avoir fait trop de requêtes. Patientez quelques minutes et réessayez. Si l'erreur revient, votre compte a peut-être une limite de connexions simultanées.</translation>
    </message>
    <message id="sources_sync_error_body_provider_proxy_required">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>Your provider's server is sitting behind a corporate proxy that requires its own authentication. The Tavix server can't reach this kind of provider. Contact your provider to ask whether a direct address is available.</source>
        <translation>Le serveur de votre fournisseur est derrière un proxy d'entreprise qui exige sa propre authentification. Tavix ne peut pas atteindre ce type de fournisseur. Contactez votre fournisseur pour savoir si une adresse directe existe.</translation>
    </message>
    <message id="sources_sync_error_body_provider_blocked">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>Your provider returned an error that doesn't match a known case. This usually means the account is suspended, the region is blocked, or the URL is no longer valid. Contact your provider.</source>
        <translation>Votre fournisseur a renvoyé une erreur qui ne correspond à aucun cas connu. Cela signifie en général que le compte est suspendu, que la région est bloquée, ou que l'URL n'est plus valide. Contactez votre fournisseur.</translation>
    </message>
    <message id="sources_sync_error_body_backend_internal">
        <location filename="../core/sources/sync_error_presentation.cpp"/>
        <source>Something went wrong on the Tavix server while syncing. This is on us, not on you or your provider. Please retry in a few minutes. If it keeps happening, please report it.</source>
        <translation>Quelque chose s'est mal passé côté serveur Tavix pendant la synchronisation. C'est de notre côté, pas du vôtre ni de celui de votre fournisseur. Réessayez dans quelques minutes. Si l'erreur persiste, signalez-la nous.</translation>
    </message>
</context>
<context>
    <name>widgets</name>
    <message id="widgets_error_network">
        <location filename="../widgets/"/>
        <source>No internet connection.</source>
        <translation>Pas de connexion Internet.</translation>
    </message>
    <message id="widgets_error_generic">
        <location filename="../widgets/"/>
        <source>Something went wrong</source>
        <translation>Une erreur est survenue</translation>
    </message>
    <message id="widgets_error_server">
        <location filename="../widgets/"/>
        <source>Tavix is temporarily unavailable. We'll retry automatically.</source>
        <translation>Tavix est temporairement indisponible. Nouvelle tentative automatique.</translation>
    </message>
    <message id="widgets_error_timeout">
        <location filename="../widgets/"/>
        <source>This is taking longer than expected. Check your connection or try again.</source>
        <translation>Le serveur met plus de temps que d'habitude. Vérifiez votre connexion ou réessayez.</translation>
    </message>
    <message id="widgets_error_maintenance">
        <location filename="../widgets/"/>
        <source>Tavix is in maintenance. Please try again in a few minutes.</source>
        <translation>Tavix est en maintenance. Réessayez dans quelques minutes.</translation>
    </message>
    <message id="widgets_error_rate_limited">
        <location filename="../widgets/"/>
        <source>Too many attempts. Please wait a moment.</source>
        <translation>Trop de tentatives. Patientez un instant.</translation>
    </message>
    <message id="widgets_error_auth">
        <location filename="../widgets/"/>
        <source>Your session expired. Please log in again.</source>
        <translation>Votre session a expiré. Veuillez vous reconnecter.</translation>
    </message>
    <message id="widgets_retry">
        <location filename="../widgets/"/>
        <source>Retry</source>
        <translation>Réessayer</translation>
    </message>
    <message id="widgets_retrying_in">
        <location filename="../widgets/"/>
        <source>Retrying in %1s…</source>
        <translation>Nouvelle tentative dans %1 s…</translation>
    </message>
    <message id="widgets_log_out">
        <location filename="../widgets/"/>
        <source>Log out</source>
        <translation>Se déconnecter</translation>
    </message>
    <message id="widgets_see_all">
        <location filename="../widgets/"/>
        <source>See All</source>
        <translation>Voir tout</translation>
    </message>
    <message id="widgets_card_new">
        <location filename="../widgets/"/>
        <source>NEW</source>
        <translation>NOUVEAU</translation>
    </message>
    <message id="widgets_card_not_available">
        <location filename="../widgets/"/>
        <source>Not Available</source>
        <translation>Non disponible</translation>
    </message>
    <message id="widgets_card_watched">
        <location filename="../widgets/"/>
        <source>Watched</source>
        <translation>Vu</translation>
    </message>
</context>
<context>
    <name>signin</name>
    <message id="signin_title_login">
        <source>Welcome back</source>
        <translation>Bon retour</translation>
    </message>
    <message id="signin_title_register">
        <source>Create your account</source>
        <translation>Créez votre compte</translation>
    </message>
    <message id="signin_email_hint">
        <source>Email</source>
        <translation>Email</translation>
    </message>
    <message id="signin_password_hint">
        <source>Password</source>
        <translation>Mot de passe</translation>
    </message>
    <message id="signin_confirm_hint">
        <source>Confirm password</source>
        <translation>Confirmer le mot de passe</translation>
    </message>
    <message id="signin_log_in">
        <source>Log in</source>
        <translation>Se connecter</translation>
    </message>
    <message id="signin_create_account">
        <source>Create account</source>
        <translation>Créer un compte</translation>
    </message>
    <message id="signin_prompt_login">
        <source>No account? Create one</source>
        <translation>Pas de compte ? Créez-en un</translation>
    </message>
    <message id="signin_prompt_register">
        <source>Already have an account? Log in</source>
        <translation>Déjà un compte ? Connectez-vous</translation>
    </message>
    <message id="signin_invalid_email">
        <location filename="../core/signin/signin_texts.cpp"/>
        <source>Please enter a valid email address</source>
        <translation>Veuillez entrer une adresse email valide</translation>
    </message>
    <message id="signin_short_password">
        <location filename="../core/signin/signin_texts.cpp"/>
        <source>Password must be at least 8 characters</source>
        <translation>Le mot de passe doit contenir au moins 8 caractères</translation>
    </message>
    <message id="signin_password_mismatch">
        <location filename="../core/signin/signin_texts.cpp"/>
        <source>Passwords do not match</source>
        <translation>Les mots de passe ne correspondent pas</translation>
    </message>
    <message id="signin_servers_trouble">
        <location filename="../core/signin/signin_texts.cpp"/>
        <source>Our servers are having trouble. Please try again in a few minutes.</source>
        <translation>Nos serveurs rencontrent un problème. Réessayez dans quelques minutes.</translation>
    </message>
    <message id="signin_follow_incident">
        <location filename="../core/signin/signin_texts.cpp"/>
        <source>Follow the incident on Discord</source>
        <translation>Suivre l'incident sur Discord</translation>
    </message>
    <message id="signin_strength_weak">
        <location filename="../core/signin/signin_texts.cpp"/>
        <source>Weak password</source>
        <translation>Mot de passe faible</translation>
    </message>
    <message id="signin_strength_medium">
        <location filename="../core/signin/signin_texts.cpp"/>
        <source>Medium password</source>
        <translation>Mot de passe moyen</translation>
    </message>
    <message id="signin_strength_strong">
        <location filename="../core/signin/signin_texts.cpp"/>
        <source>Strong password</source>
        <translation>Mot de passe fort</translation>
    </message>
    <message id="signin_tv_title">
        <source>Sign in on your TV</source>
        <translation>Connectez-vous sur votre TV</translation>
    </message>
    <message id="signin_tv_loading">
        <source>Loading...</source>
        <translation>Chargement...</translation>
    </message>
    <message id="signin_tv_instruction">
        <source>On your phone, open Tavix Player → Settings → Link a device</source>
        <translation>Sur votre téléphone, ouvrez Tavix Player → Paramètres → Associer un appareil</translation>
    </message>
    <message id="signin_tv_waiting">
        <source>Waiting for confirmation...</source>
        <translation>En attente de confirmation...</translation>
    </message>
    <message id="signin_tv_expired">
        <source>Code expired</source>
        <translation>Code expiré</translation>
    </message>
    <message id="signin_tv_new_code">
        <source>Get new code</source>
        <translation>Obtenir un nouveau code</translation>
    </message>
    <message id="signin_tv_code_failed">
        <location filename="../core/signin/signin_texts.cpp"/>
        <source>Failed to generate code</source>
        <translation>Échec de la génération du code</translation>
    </message>
    <message id="signin_tv_or">
        <source>or</source>
        <translation>ou</translation>
    </message>
    <message id="signin_tv_email_button">
        <source>Or sign in with email</source>
        <translation>Ou connectez-vous par email</translation>
    </message>
    <message id="signin_link_title">
        <source>Link a device</source>
        <translation>Associer un appareil</translation>
    </message>
    <message id="signin_link_heading">
        <source>Link TV</source>
        <translation>Associer la TV</translation>
    </message>
    <message id="signin_link_instruction">
        <source>Enter the code shown on your TV</source>
        <translation>Entrez le code affiché sur votre TV</translation>
    </message>
    <message id="signin_link_confirm">
        <source>Confirm</source>
        <translation>Confirmer</translation>
    </message>
    <message id="signin_link_success">
        <location filename="../core/signin/signin_texts.cpp"/>
        <source>TV linked successfully!</source>
        <translation>TV associée avec succès !</translation>
    </message>
    <message id="signin_link_not_found">
        <location filename="../core/signin/signin_texts.cpp"/>
        <source>Code not found or expired</source>
        <translation>Code introuvable ou expiré</translation>
    </message>
    <message id="signin_link_failed">
        <location filename="../core/signin/signin_texts.cpp"/>
        <source>Failed to link TV</source>
        <translation>Échec de l'association</translation>
    </message>
    <message id="signin_link_ask_title">
        <source>Link this TV?</source>
        <translation>Associer cette TV ?</translation>
    </message>
    <message id="signin_link_ask_body">
        <source>This code came from a link. Confirm it only if it is shown on your own TV: that TV will be signed in to your account.</source>
        <translation>Ce code provient d'un lien. Ne le confirmez que s'il est affiché sur votre propre TV : cette TV sera connectée à votre compte.</translation>
    </message>
    <message id="signin_link_ask_accept">
        <source>Link</source>
        <translation>Associer</translation>
    </message>
    <message id="signin_link_ask_cancel">
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>core</name>
    <message id="common_year">
        <source>Year</source>
        <translation>Année</translation>
    </message>
    <message id="common_rating">
        <source>Rating</source>
        <translation>Note</translation>
    </message>
    <message id="common_add">
        <source>Add</source>
        <translation>Ajouter</translation>
    </message>
    <message id="common_quality">
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message id="common_name">
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message id="router_page_not_found">
        <source>Page not found</source>
        <translation>Page introuvable</translation>
    </message>
    <message id="router_invalid_detail_link">
        <source>Invalid detail link</source>
        <translation>Lien de détail invalide</translation>
    </message>
    <message id="bootstrap_sync_failed">
        <source>Sync failed</source>
        <translation>Synchronisation impossible</translation>
    </message>
    <message id="bootstrap_retry">
        <source>Retry</source>
        <translation>Réessayer</translation>
    </message>
    <message id="bootstrap_preparing">
        <source>Preparing your catalogue</source>
        <translation>Préparation de votre catalogue</translation>
    </message>
    <message id="bootstrap_continue_anyway">
        <source>Continue anyway</source>
        <translation>Continuer quand même</translation>
    </message>
    <message id="bootstrap_note">
        <source>This may take 30-60 seconds. None of your data is lost.</source>
        <translation>Cela peut prendre 30 à 60 secondes. Aucune donnée n'est perdue.</translation>
    </message>
    <message id="count_new_items_added_one">
        <source>%1 new item added</source>
        <translation>%1 nouvel élément ajouté</translation>
    </message>
    <message id="count_new_items_added_other">
        <source>%1 new items added</source>
        <translation>%1 nouveaux éléments ajoutés</translation>
    </message>
</context>
<context>
    <name>source_setup</name>
    <message id="source_setup_title">
        <location filename="../screens/sources/SourceSetupScreen.qml"/>
        <source>Add Source</source>
        <translation>Ajouter une source</translation>
    </message>
    <message id="source_setup_new">
        <location filename="../screens/sources/SourceSetupScreen.qml"/>
        <source>New</source>
        <translation>Nouvelle</translation>
    </message>
    <message id="source_setup_existing">
        <location filename="../screens/sources/SourceSetupScreen.qml"/>
        <source>Existing</source>
        <translation>Existante</translation>
    </message>
    <message id="source_setup_all_linked">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>All your sources are already linked to this profile</source>
        <translation>Toutes vos sources sont déjà liées à ce profil</translation>
    </message>
    <message id="source_setup_linked">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Source linked successfully</source>
        <translation>Source liée avec succès</translation>
    </message>
    <message id="source_setup_failed_prefix">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Failed: </source>
        <translation>Échec : </translation>
    </message>
    <message id="source_setup_name">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>Source name</source>
        <translation>Nom de la source</translation>
    </message>
    <message id="source_setup_auto_sync">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>Enable automatic sync</source>
        <translation>Activer la synchronisation automatique</translation>
    </message>
    <message id="source_setup_auto_sync_subtitle">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>Sync this source automatically in the background.</source>
        <translation>Synchroniser cette source automatiquement en arrière-plan.</translation>
    </message>
    <message id="source_setup_days">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>Auto-sync every X days</source>
        <translation>Auto-sync tous les X jours</translation>
    </message>
    <message id="source_setup_days_help">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>Optional. Leave empty to sync manually only.</source>
        <translation>Optionnel. Laissez vide pour synchroniser uniquement manuellement.</translation>
    </message>
    <message id="source_setup_server">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>Server URL</source>
        <translation>URL du serveur</translation>
    </message>
    <message id="source_setup_server_hint">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>e.g. http://provider.example:8080</source>
        <translation>ex. http://fournisseur.example:8080</translation>
    </message>
    <message id="source_setup_username">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>Username</source>
        <translation>Nom d'utilisateur</translation>
    </message>
    <message id="source_setup_password">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>Password</source>
        <translation>Mot de passe</translation>
    </message>
    <message id="source_setup_m3u_hint">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>e.g. https://provider.example/playlist.m3u</source>
        <translation>ex. https://fournisseur.example/playlist.m3u</translation>
    </message>
    <message id="source_setup_epg">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>EPG URL (XMLTV)</source>
        <translation>URL EPG (XMLTV)</translation>
    </message>
    <message id="source_setup_epg_help">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>Leave empty to use the source's EPG</source>
        <translation>Laisser vide pour utiliser l'EPG de la source</translation>
    </message>
    <message id="source_setup_submit">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>Add &amp; Sync</source>
        <translation>Ajouter et synchroniser</translation>
    </message>
    <message id="source_setup_verifying">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Verifying source...</source>
        <translation>Vérification de la source...</translation>
    </message>
    <message id="source_setup_creating">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Creating source...</source>
        <translation>Création de la source...</translation>
    </message>
    <message id="source_setup_loading_subtitle">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>Fetching movie and series information. This will only take a moment.</source>
        <translation>Récupération des informations sur les films et séries. Cela ne prendra qu'un instant.</translation>
    </message>
    <message id="source_setup_name_required">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Name is required</source>
        <translation>Le nom est obligatoire</translation>
    </message>
    <message id="source_setup_fields_required">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>All fields are required</source>
        <translation>Tous les champs sont obligatoires</translation>
    </message>
    <message id="source_setup_url_required">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>URL is required</source>
        <translation>L'URL est obligatoire</translation>
    </message>
    <message id="source_setup_days_not_integer">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Auto-sync frequency must be a whole number</source>
        <translation>La fréquence d'auto-sync doit être un nombre entier</translation>
    </message>
    <message id="source_setup_days_range">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Auto-sync frequency must be between 1 and 365 days</source>
        <translation>La fréquence d'auto-sync doit être comprise entre 1 et 365 jours</translation>
    </message>
    <message id="source_setup_invalid_url">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Enter a valid URL</source>
        <translation>Saisissez une URL valide</translation>
    </message>
    <message id="source_setup_unsupported_epg">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Unsupported EPG format. Use .xml, .xml.gz, .xz or .zip (7-Zip isn't supported).</source>
        <translation>Format EPG non pris en charge. Utilisez .xml, .xml.gz, .xz ou .zip (7-Zip non supporté).</translation>
    </message>
    <message id="source_setup_already_exists">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>This source already exists on this account. You can link it to the profile directly instead of recreating it.</source>
        <translation>Cette source existe déjà sur ce compte. Vous pouvez la lier au profil directement au lieu de la recréer.</translation>
    </message>
    <message id="source_setup_http_notice">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Connection established over HTTP (not encrypted). The server didn't accept HTTPS on this port.</source>
        <translation>Connexion établie en HTTP (non chiffrée). Le serveur n'accepte pas HTTPS sur ce port.</translation>
    </message>
    <message id="source_setup_http_question">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>The server didn't accept HTTPS on this port. Connect over plain HTTP instead? The connection will not be encrypted, and the source will be saved with an http:// address.</source>
        <translation>Le serveur n'accepte pas HTTPS sur ce port. Se connecter en HTTP simple ? La connexion ne sera pas chiffrée et la source sera enregistrée avec une adresse http://.</translation>
    </message>
    <message id="source_setup_http_accept">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>Use HTTP</source>
        <translation>Utiliser HTTP</translation>
    </message>
    <message id="source_setup_http_decline">
        <location filename="../screens/sources/SourceSetupForm.qml"/>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message id="boot_sync_title">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Updating your catalogue</source>
        <translation>Mise à jour de votre catalogue</translation>
    </message>
    <message id="boot_sync_explanation">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Fetching the latest changes from your providers.</source>
        <translation>Récupération des dernières mises à jour de vos sources.</translation>
    </message>
    <message id="boot_sync_cancel">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message id="boot_sync_source_word">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Source </source>
        <translation>Source </translation>
    </message>
    <message id="boot_sync_phase_connecting">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Connecting</source>
        <translation>Connexion</translation>
    </message>
    <message id="boot_sync_phase_downloading">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Downloading</source>
        <translation>Téléchargement</translation>
    </message>
    <message id="boot_sync_phase_parsing">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Parsing</source>
        <translation>Analyse</translation>
    </message>
    <message id="boot_sync_phase_storing">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Storing</source>
        <translation>Enregistrement</translation>
    </message>
    <message id="boot_sync_phase_matching">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Matching TMDB</source>
        <translation>Métadonnées TMDB</translation>
    </message>
    <message id="boot_sync_phase_recommendations">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Updating recommendations</source>
        <translation>Mise à jour des recommandations</translation>
    </message>
    <message id="boot_sync_phase_guide">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Syncing TV guide</source>
        <translation>Guide TV</translation>
    </message>
    <message id="boot_sync_recap_title">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Sync finished with errors</source>
        <translation>Synchronisation terminée avec des erreurs</translation>
    </message>
    <message id="boot_sync_recap_body">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>You can continue to the app. Failed sources will keep their previous data.</source>
        <translation>Vous pouvez continuer dans l'application. Les sources en échec conserveront leurs données précédentes.</translation>
    </message>
    <message id="boot_sync_continue">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Continue</source>
        <translation>Continuer</translation>
    </message>
    <message id="boot_sync_row_success">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Up to date</source>
        <translation>À jour</translation>
    </message>
    <message id="boot_sync_row_error">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Failed</source>
        <translation>Échec</translation>
    </message>
    <message id="boot_sync_row_timeout">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Timed out</source>
        <translation>Délai dépassé</translation>
    </message>
    <message id="sync_progress_step_word">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Step </source>
        <translation>Étape </translation>
    </message>
    <message id="sync_progress_step_1">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Connecting to your provider</source>
        <translation>Connexion à votre provider</translation>
    </message>
    <message id="sync_progress_step_2">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Analysing the catalogue</source>
        <translation>Analyse du catalogue</translation>
    </message>
    <message id="sync_progress_step_3">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Saving channels</source>
        <translation>Enregistrement des chaînes</translation>
    </message>
    <message id="sync_progress_step_4">
        <location filename="../core/source_setup/source_setup_texts.cpp"/>
        <source>Finishing up</source>
        <translation>Finalisation</translation>
    </message>
</context>
<context>
    <name>firstrun</name>
    <message id="disclaimer_title">
        <source>Important Notice</source>
        <translation>Avis important</translation>
    </message>
    <message id="disclaimer_point_player">
        <source>Tavix Player is strictly a media player application.</source>
        <translation>Tavix Player est strictement une application de lecteur multimédia.</translation>
    </message>
    <message id="disclaimer_point_no_content">
        <source>The app does not provide, include, or sell any media content, subscriptions, or playlists.</source>
        <translation>L'application ne fournit, n'inclut ni ne vend aucun contenu multimédia, abonnement ou playlist.</translation>
    </message>
    <message id="disclaimer_point_own_content">
        <source>You must provide your own content via M3U playlists, Xtream Codes, or other compatible formats.</source>
        <translation>Vous devez fournir votre propre contenu via des playlists M3U, Xtream Codes ou d'autres formats compatibles.</translation>
    </message>
    <message id="disclaimer_point_responsibility">
        <source>You are solely responsible for ensuring the legality of the content you access. We do not endorse or support the streaming of copyright-protected material without permission from the copyright holder.</source>
        <translation>Vous êtes seul responsable de la légalité du contenu auquel vous accédez. Nous n'approuvons ni ne soutenons la diffusion de matériel protégé par le droit d'auteur sans l'autorisation du titulaire des droits.</translation>
    </message>
    <message id="disclaimer_note">
        <source>By continuing, you acknowledge that you understand and agree to these terms.</source>
        <translation>En continuant, vous reconnaissez avoir compris et accepté ces conditions.</translation>
    </message>
    <message id="disclaimer_accept">
        <source>I understand and agree</source>
        <translation>Je comprends et j'accepte</translation>
    </message>
    <message id="debug_logs_title">
        <source>Debug Logs</source>
        <translation>Logs de debug</translation>
    </message>
    <message id="debug_logs_filter_tooltip">
        <source>Filter by level</source>
        <translation>Filtrer par niveau</translation>
    </message>
    <message id="debug_logs_send">
        <source>Send Logs</source>
        <translation>Envoyer les logs</translation>
    </message>
    <message id="debug_logs_clear">
        <source>Clear</source>
        <translation>Effacer</translation>
    </message>
    <message id="debug_logs_empty">
        <source>No logs yet</source>
        <translation>Aucun log pour le moment</translation>
    </message>
</context>
<context>
    <name>shell</name>
    <message id="shell_offline_banner">
        <source>No internet connection</source>
        <translation>Pas de connexion internet</translation>
    </message>
</context>
<context>
    <name>onboarding</name>
    <message id="onboarding_pin_four_digits">
        <source>PIN must be exactly 4 digits</source>
        <translation>Le code PIN doit contenir exactement 4 chiffres</translation>
    </message>
    <message id="onboarding_pins_mismatch">
        <source>Passwords do not match</source>
        <translation>Les mots de passe ne correspondent pas</translation>
    </message>
    <message id="onboarding_source_exists">
        <source>This source already exists on this account. You can link it to the profile directly instead of recreating it.</source>
        <translation>Cette source existe déjà sur ce compte. Vous pouvez la lier au profil directement au lieu de la recréer.</translation>
    </message>
    <message id="onboarding_profile_limit">
        <source>Profile limit reached. You cannot create more than 6 profiles.</source>
        <translation>Limite de profils atteinte. Vous ne pouvez pas créer plus de 6 profils.</translation>
    </message>
    <message id="onboarding_epg_unsupported">
        <source>Unsupported EPG format. Use .xml, .xml.gz, .xz or .zip (7-Zip isn't supported).</source>
        <translation>Format EPG non pris en charge. Utilisez .xml, .xml.gz, .xz ou .zip (7-Zip n'est pas pris en charge).</translation>
    </message>
    <message id="onboarding_no_internet">
        <source>No internet connection.</source>
        <translation>Pas de connexion Internet.</translation>
    </message>
    <message id="onboarding_taking_longer">
        <source>This is taking longer than expected. Check your connection or try again.</source>
        <translation>Le serveur met plus de temps que d'habitude. Vérifiez votre connexion ou réessayez.</translation>
    </message>
    <message id="onboarding_unavailable">
        <source>Tavix is temporarily unavailable. We'll retry automatically.</source>
        <translation>Tavix est temporairement indisponible. Nouvelle tentative automatique.</translation>
    </message>
    <message id="onboarding_maintenance">
        <source>Tavix is in maintenance. Please try again in a few minutes.</source>
        <translation>Tavix est en maintenance. Réessayez dans quelques minutes.</translation>
    </message>
    <message id="onboarding_too_many_attempts">
        <source>Too many attempts. Please wait a moment.</source>
        <translation>Trop de tentatives. Patientez un instant.</translation>
    </message>
    <message id="onboarding_create_failed">
        <source>Failed to create profile</source>
        <translation>Échec de la création du profil</translation>
    </message>
    <message id="onboarding_retry">
        <source>Retry</source>
        <translation>Réessayer</translation>
    </message>
    <message id="wizard_title">
        <source>New profile · %1/3</source>
        <translation>Nouveau profil · %1/3</translation>
    </message>
    <message id="onboarding_add_profile">
        <source>Add Profile</source>
        <translation>Ajouter un profil</translation>
    </message>
    <message id="onboarding_personalise">
        <source>Personalise your experience</source>
        <translation>Personnalisez votre expérience</translation>
    </message>
    <message id="onboarding_name">
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message id="onboarding_icon">
        <source>Icon</source>
        <translation>Icône</translation>
    </message>
    <message id="onboarding_profile_pin">
        <source>Profile PIN</source>
        <translation>Code PIN du profil</translation>
    </message>
    <message id="onboarding_profile_pin_line">
        <source>Require a PIN when selecting this profile</source>
        <translation>Demander un code PIN à la sélection de ce profil</translation>
    </message>
    <message id="onboarding_pin">
        <source>PIN</source>
        <translation>Code PIN</translation>
    </message>
    <message id="onboarding_pin_hint">
        <source>4 digits</source>
        <translation>4 chiffres</translation>
    </message>
    <message id="onboarding_kids_profile">
        <source>Kids profile</source>
        <translation>Profil enfant</translation>
    </message>
    <message id="onboarding_kids_line">
        <source>Show only kids-friendly content</source>
        <translation>Afficher uniquement le contenu adapté aux enfants</translation>
    </message>
    <message id="onboarding_get_started">
        <source>Get Started</source>
        <translation>Commencer</translation>
    </message>
    <message id="wizard_identity">
        <source>Identity</source>
        <translation>Identité</translation>
    </message>
    <message id="wizard_identity_line">
        <source>Give this profile a name and pick a figure.</source>
        <translation>Donnez un nom à ce profil et choisissez une figure.</translation>
    </message>
    <message id="wizard_restrictions">
        <source>Restrictions</source>
        <translation>Restrictions</translation>
    </message>
    <message id="wizard_restrictions_line">
        <source>Protect this profile and limit what it can see.</source>
        <translation>Protégez ce profil et limitez ce qu'il peut voir.</translation>
    </message>
    <message id="wizard_confirm">
        <source>Confirm</source>
        <translation>Confirmer</translation>
    </message>
    <message id="wizard_source">
        <source>Source</source>
        <translation>Source</translation>
    </message>
    <message id="wizard_source_line">
        <source>Link this profile to an IPTV source. Sources are tied to your account.</source>
        <translation>Liez ce profil à une source IPTV. Les sources sont rattachées à votre compte.</translation>
    </message>
    <message id="wizard_existing_source">
        <source>Existing source</source>
        <translation>Source existante</translation>
    </message>
    <message id="wizard_existing_source_line">
        <source>Use a source already added to your account.</source>
        <translation>Utilisez une source déjà ajoutée à votre compte.</translation>
    </message>
    <message id="wizard_new_source">
        <source>New source</source>
        <translation>Nouvelle source</translation>
    </message>
    <message id="wizard_new_source_line">
        <source>Add a new source to your account.</source>
        <translation>Ajoutez une nouvelle source à votre compte.</translation>
    </message>
    <message id="wizard_no_source">
        <source>No source available</source>
        <translation>Aucune source disponible</translation>
    </message>
    <message id="wizard_choose_source">
        <source>Choose a source</source>
        <translation>Choisissez une source</translation>
    </message>
    <message id="wizard_continue">
        <source>Continue</source>
        <translation>Continuer</translation>
    </message>
    <message id="wizard_previous">
        <source>Previous</source>
        <translation>Précédent</translation>
    </message>
    <message id="wizard_create_profile">
        <source>Create profile</source>
        <translation>Créer le profil</translation>
    </message>
    <message id="source_form_name">
        <source>Source name</source>
        <translation>Nom de la source</translation>
    </message>
    <message id="source_form_auto_sync">
        <source>Enable automatic sync</source>
        <translation>Activer la synchronisation automatique</translation>
    </message>
    <message id="source_form_auto_sync_line">
        <source>Sync this source automatically in the background.</source>
        <translation>Synchroniser cette source automatiquement en arrière-plan.</translation>
    </message>
    <message id="source_form_days">
        <source>Auto-sync every X days</source>
        <translation>Auto-sync tous les X jours</translation>
    </message>
    <message id="source_form_days_help">
        <source>Optional. Leave empty to sync manually only.</source>
        <translation>Optionnel. Laissez vide pour synchroniser uniquement manuellement.</translation>
    </message>
    <message id="source_form_server">
        <source>Server URL</source>
        <translation>URL du serveur</translation>
    </message>
    <message id="source_form_username">
        <source>Username</source>
        <translation>Nom d'utilisateur</translation>
    </message>
    <message id="source_form_password">
        <source>Password</source>
        <translation>Mot de passe</translation>
    </message>
    <message id="source_form_epg">
        <source>EPG URL (XMLTV)</source>
        <translation>URL EPG (XMLTV)</translation>
    </message>
    <message id="source_form_epg_help">
        <source>Leave empty to use the source's EPG</source>
        <translation>Laisser vide pour utiliser l'EPG de la source</translation>
    </message>
</context>
<context>
    <name>history</name>
    <message id="history_episodes_watched">
        <source>%1 ep. watched</source>
        <translation>%1 ép. vues</translation>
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
        <translation>Échec du chargement de la catégorie</translation>
    </message>
    <message id="catalogue_items">
        <location filename="../screens/catalogue/"/>
        <source>%1 items</source>
        <translation>%1 éléments</translation>
    </message>
    <message id="catalogue_channels">
        <location filename="../screens/catalogue/"/>
        <source>%1 channels</source>
        <translation>%1 chaînes</translation>
    </message>
    <message id="catalogue_loading">
        <location filename="../screens/catalogue/"/>
        <source>Loading...</source>
        <translation>Chargement...</translation>
    </message>
    <message id="catalogue_no_live_channels">
        <location filename="../screens/catalogue/"/>
        <source>No live channels</source>
        <translation>Aucune chaîne en direct</translation>
    </message>
    <message id="catalogue_no_live_channels_hint">
        <location filename="../screens/catalogue/"/>
        <source>Add a source with live TV content to get started</source>
        <translation>Ajoutez une source avec de la TV en direct pour commencer</translation>
    </message>
    <message id="profiles_select">
        <source>Select Profile</source>
        <translation>Sélectionner un profil</translation>
    </message>
    <message id="profiles_loading">
        <source>Loading...</source>
        <translation>Chargement...</translation>
    </message>
    <message id="profiles_whos_watching">
        <source>Who's watching?</source>
        <translation>Qui regarde ?</translation>
    </message>
    <message id="profiles_add_profile">
        <source>Add Profile</source>
        <translation>Ajouter un profil</translation>
    </message>
    <message id="profiles_manage">
        <source>Manage profiles</source>
        <translation>Gérer les profils</translation>
    </message>
    <message id="profiles_load_failed">
        <source>Failed to load profiles</source>
        <translation>Impossible de charger les profils</translation>
    </message>
    <message id="profiles_start_creating">
        <source>Start by creating a profile to personalize your experience.</source>
        <translation>Commencez par créer un profil pour personnaliser votre expérience.</translation>
    </message>
    <message id="profiles_add">
        <source>Add</source>
        <translation>Ajouter</translation>
    </message>
    <message id="profiles_kids_badge">
        <source>KIDS</source>
        <translation>ENFANTS</translation>
    </message>
    <message id="profiles_enter_pin">
        <source>Enter PIN</source>
        <translation>Saisir le code PIN</translation>
    </message>
    <message id="profiles_pin">
        <source>PIN</source>
        <translation>Code PIN</translation>
    </message>
    <message id="profiles_four_digits">
        <source>4 digits</source>
        <translation>4 chiffres</translation>
    </message>
    <message id="profiles_incorrect_pin">
        <source>Incorrect PIN</source>
        <translation>Code PIN incorrect</translation>
    </message>
    <message id="profiles_unlock_failed">
        <source>Failed to unlock profile</source>
        <translation>Impossible de déverrouiller le profil</translation>
    </message>
    <message id="profiles_quit_title">
        <source>Quit Tavix Player?</source>
        <translation>Quitter Tavix Player ?</translation>
    </message>
    <message id="profiles_quit_text">
        <source>Are you sure you want to quit the application?</source>
        <translation>Voulez-vous vraiment quitter l'application ?</translation>
    </message>
    <message id="profiles_cancel">
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message id="profiles_confirm">
        <source>Confirm</source>
        <translation>Confirmer</translation>
    </message>
    <message id="profiles_quit">
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
    <message id="profiles_retry">
        <source>Retry</source>
        <translation>Réessayer</translation>
    </message>
    <message id="profiles_sign_out">
        <source>Sign out</source>
        <translation>Se déconnecter</translation>
    </message>
    <message id="profiles_protected_by_pin">
        <source>Protected by PIN</source>
        <translation>Protégé par code PIN</translation>
    </message>
    <message id="profiles_kids_profile">
        <source>Kids profile</source>
        <translation>Profil enfant</translation>
    </message>
    <message id="profiles_select_to_manage">
        <source>Select a profile to manage</source>
        <translation>Sélectionnez un profil à gérer</translation>
    </message>
    <message id="profiles_edit_profile">
        <source>Edit profile</source>
        <translation>Modifier le profil</translation>
    </message>
    <message id="profiles_move_up">
        <source>Move up</source>
        <translation>Monter</translation>
    </message>
    <message id="profiles_move_down">
        <source>Move down</source>
        <translation>Descendre</translation>
    </message>
    <message id="profiles_delete_profile">
        <source>Delete Profile</source>
        <translation>Supprimer le profil</translation>
    </message>
    <message id="profiles_delete">
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message id="profiles_log_out">
        <source>Log out</source>
        <translation>Se déconnecter</translation>
    </message>
    <message id="profiles_reorder_failed">
        <source>Failed to reorder profiles</source>
        <translation>Impossible de réorganiser les profils</translation>
    </message>
    <message id="profiles_delete_failed">
        <source>Failed to delete</source>
        <translation>Échec de la suppression</translation>
    </message>
    <message id="profiles_update_failed">
        <source>Failed to update profile</source>
        <translation>Impossible de mettre à jour le profil</translation>
    </message>
    <message id="profiles_save">
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message id="profiles_name">
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message id="profiles_profile_pin">
        <source>Profile PIN</source>
        <translation>Code PIN du profil</translation>
    </message>
    <message id="profiles_profile_pin_line">
        <source>Require a PIN when selecting this profile</source>
        <translation>Exiger un code PIN pour sélectionner ce profil</translation>
    </message>
    <message id="profiles_icon">
        <source>Icon</source>
        <translation>Icône</translation>
    </message>
    <message id="profiles_kids_profile_line">
        <source>Show only kids-friendly content</source>
        <translation>Afficher uniquement du contenu adapté aux enfants</translation>
    </message>
    <message id="profiles_enter_pin_for">
        <source>Enter the PIN for "%1"</source>
        <translation>Saisissez le code PIN de « %1 »</translation>
    </message>
    <message id="profiles_too_many_attempts">
        <source>Too many attempts. Try again in %1 s.</source>
        <translation>Trop de tentatives. Réessayez dans %1 s.</translation>
    </message>
    <message id="profiles_parent_pin_for">
        <source>A parent's PIN is needed: enter the PIN for "%1"</source>
        <translation>Le code PIN d'un parent est requis : saisissez le code PIN de « %1 »</translation>
    </message>
    <message id="profiles_delete_confirm">
        <source>Delete "%1"? This will remove all associated data.</source>
        <translation>Supprimer « %1 » ? Toutes les données associées seront supprimées.</translation>
    </message>
    <message id="player_go_back">
        <source>Go back</source>
        <translation>Retour</translation>
    </message>
    <message id="player_live">
        <source>Live</source>
        <translation>Direct</translation>
    </message>
    <message id="player_live_broadcast">
        <source>Live broadcast</source>
        <translation>Diffusion en direct</translation>
    </message>
    <message id="player_change_quality">
        <source>Change quality</source>
        <translation>Changer la qualité</translation>
    </message>
    <message id="player_statistics">
        <source>Statistics</source>
        <translation>Statistiques</translation>
    </message>
    <message id="player_format">
        <source>Format</source>
        <translation>Format</translation>
    </message>
    <message id="player_full_screen">
        <source>Full Screen</source>
        <translation>Plein écran</translation>
    </message>
    <message id="player_exit_full_screen">
        <source>Exit Full Screen</source>
        <translation>Quitter le plein écran</translation>
    </message>
    <message id="player_backward_10">
        <source>Backward 10 seconds</source>
        <translation>Retour de 10 secondes</translation>
    </message>
    <message id="player_forward_10">
        <source>Forward 10 seconds</source>
        <translation>Avance de 10 secondes</translation>
    </message>
    <message id="player_seek_bar">
        <source>Seek bar, %1 of %2</source>
        <translation>Barre de progression, %1 sur %2</translation>
    </message>
    <message id="player_next_episode">
        <source>Next Episode</source>
        <translation>Épisode suivant</translation>
    </message>
    <message id="player_back_to_live">
        <source>Back to live</source>
        <translation>Retour au direct</translation>
    </message>
    <message id="player_audio_subtitles">
        <source>Audio &amp; Subtitles</source>
        <translation>Audio &amp; Sous-titres</translation>
    </message>
    <message id="player_playback_speed">
        <source>Playback speed</source>
        <translation>Vitesse de lecture</translation>
    </message>
    <message id="player_mode_fit">
        <source>Fit</source>
        <translation>Ajusté</translation>
    </message>
    <message id="player_mode_fill">
        <source>Fill</source>
        <translation>Rempli</translation>
    </message>
    <message id="player_mode_zoom">
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message id="player_mode_fixed_height">
        <source>Fixed Height</source>
        <translation>Hauteur fixe</translation>
    </message>
    <message id="player_mode_fixed_width">
        <source>Fixed Width</source>
        <translation>Largeur fixe</translation>
    </message>
    <message id="player_connections_title">
        <source>All connections in use</source>
        <translation>Toutes les connexions utilisées</translation>
    </message>
    <message id="player_connections_text">
        <source>All connections of your subscription are currently in use. Starting playback may interrupt another session.</source>
        <translation>Toutes les connexions de votre abonnement sont actuellement utilisées. Lancer la lecture pourrait interrompre une autre session.</translation>
    </message>
    <message id="player_cancel">
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message id="player_continue">
        <source>Continue</source>
        <translation>Continuer</translation>
    </message>
    <message id="player_unavailable_title">
        <source>Playback unavailable</source>
        <translation>Lecture indisponible</translation>
    </message>
    <message id="player_ok">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="player_no_source_free">
        <source>No stream available. All sources are currently in use.</source>
        <translation>Aucun flux disponible. Toutes les sources sont actuellement utilisées.</translation>
    </message>
    <message id="player_in_use_by_on">
        <source>Source already in use by %1 on %2</source>
        <translation>Source déjà utilisée par %1 sur %2</translation>
    </message>
    <message id="player_in_use_elsewhere">
        <source>This content is already being played on another device. Please stop playback on the other device and try again.</source>
        <translation>Ce contenu est déjà en cours de lecture sur un autre appareil. Veuillez arrêter la lecture sur l'autre appareil et réessayer.</translation>
    </message>
    <message id="player_in_use_by_other_device">
        <source>Source already in use by %1 on another device</source>
        <translation>Source déjà utilisée par %1 sur un autre appareil</translation>
    </message>
    <message id="player_stream_unstable">
        <source>Stream unstable — your network may be too slow for this quality. Try a lower quality channel or check your connection.</source>
        <translation>Flux instable — votre connexion est peut-être trop lente pour cette qualité. Essayez une chaîne de qualité inférieure ou vérifiez votre connexion.</translation>
    </message>
    <message id="player_channel_list">
        <source>Channel list</source>
        <translation>Liste des chaînes</translation>
    </message>
    <message id="player_timeshift_unavailable">
        <source>Timeshift is unavailable for this channel</source>
        <translation>Le timeshift n'est pas disponible pour cette chaîne</translation>
    </message>
    <message id="player_start_failed">
        <source>Unable to start replay playback</source>
        <translation>Impossible de lancer la lecture du replay</translation>
    </message>
    <message id="home_my_lists">
        <location filename="../widgets/home/"/>
        <source>My Lists</source>
        <translation>Mes listes</translation>
    </message>
    <message id="home_list_items">
        <location filename="../widgets/home/"/>
        <source>%1 items</source>
        <translation>%1 éléments</translation>
    </message>
    <message id="home_not_available">
        <location filename="../widgets/home/"/>
        <source>Not Available</source>
        <translation>Non disponible</translation>
    </message>
    <message id="detail_section_videos">
        <location filename="../screens/detail/"/>
        <source>Videos</source>
        <translation>Vidéos</translation>
    </message>
    <message id="detail_section_cast">
        <location filename="../screens/detail/"/>
        <source>Cast</source>
        <translation>Acteurs</translation>
    </message>
    <message id="detail_section_similar">
        <location filename="../screens/detail/"/>
        <source>You May Also Like</source>
        <translation>Vous aimerez aussi</translation>
    </message>
    <message id="detail_section_collection">
        <location filename="../screens/detail/"/>
        <source>Collection</source>
        <translation>Collection</translation>
    </message>
    <message id="detail_director">
        <location filename="../screens/detail/"/>
        <source>Director</source>
        <translation>Réalisateur</translation>
    </message>
    <message id="detail_season">
        <location filename="../screens/detail/"/>
        <source>Season %1</source>
        <translation>Saison %1</translation>
    </message>
    <message id="detail_episodes_heading">
        <location filename="../widgets/detail/"/>
        <source>Episodes</source>
        <translation>Épisodes</translation>
    </message>
    <message id="detail_copies">
        <location filename="../screens/detail/"/>
        <source>Copies</source>
        <translation>Copies</translation>
    </message>
    <message id="home_section_continue_watching">
        <location filename="../core/home/"/>
        <source>Continue Watching</source>
        <translation>Continuer à regarder</translation>
    </message>
    <message id="home_section_my_lists">
        <location filename="../core/home/"/>
        <source>My Lists</source>
        <translation>Mes listes</translation>
    </message>
    <message id="home_section_new">
        <location filename="../core/home/"/>
        <source>New</source>
        <translation>Nouveau</translation>
    </message>
    <message id="home_section_popular_movies">
        <location filename="../core/home/"/>
        <source>Popular Movies</source>
        <translation>Films populaires</translation>
    </message>
    <message id="home_section_popular_series">
        <location filename="../core/home/"/>
        <source>Popular Series</source>
        <translation>Séries populaires</translation>
    </message>
    <message id="home_section_recommendations">
        <location filename="../core/home/"/>
        <source>Recommended for You</source>
        <translation>Recommandés pour vous</translation>
    </message>
    <message id="home_section_coming_soon">
        <location filename="../core/home/"/>
        <source>Coming Soon</source>
        <translation>Arrive bientôt</translation>
    </message>
    <message id="home_section_recent_movies">
        <location filename="../core/home/"/>
        <source>Recently Added Movies</source>
        <translation>Films ajoutés récemment</translation>
    </message>
    <message id="home_section_recent_series">
        <location filename="../core/home/"/>
        <source>Recently Added Series</source>
        <translation>Séries ajoutées récemment</translation>
    </message>
    <message id="home_section_favorite_movies">
        <location filename="../core/home/"/>
        <source>Favorite Movies</source>
        <translation>Films favoris</translation>
    </message>
    <message id="home_section_favorite_series">
        <location filename="../core/home/"/>
        <source>Favorite Series</source>
        <translation>Séries favorites</translation>
    </message>
    <message id="home_section_favorite_channels">
        <location filename="../core/home/"/>
        <source>Favorite Channels</source>
        <translation>Chaînes favorites</translation>
    </message>
    <message id="home_section_recently_watched">
        <location filename="../core/home/"/>
        <source>Recently Watched</source>
        <translation>Vus récemment</translation>
    </message>
    <message id="home_empty_title">
        <location filename="../core/home/"/>
        <source>Your home screen</source>
        <translation>Votre écran d'accueil</translation>
    </message>
    <message id="home_empty_message">
        <location filename="../core/home/"/>
        <source>Favorites and watch history will appear here</source>
        <translation>Les favoris et l'historique apparaîtront ici</translation>
    </message>
    <message id="hero_featured">
        <location filename="../core/home/"/>
        <source>Featured</source>
        <translation>À la une</translation>
    </message>
    <message id="hero_play">
        <location filename="../core/home/"/>
        <source>Play</source>
        <translation>Lecture</translation>
    </message>
    <message id="hero_info">
        <location filename="../core/home/"/>
        <source>Info</source>
        <translation>Infos</translation>
    </message>
    <message id="hero_explore">
        <location filename="../core/home/"/>
        <source>Explore</source>
        <translation>Explorer</translation>
    </message>
</context>
<context>
    <name>shell</name>
    <message id="shell_sync_connecting">
        <location filename="../core/home/main_shell_model.cpp"/>
        <source>Connecting</source>
        <translation>Connexion</translation>
    </message>
    <message id="shell_sync_downloading">
        <location filename="../core/home/main_shell_model.cpp"/>
        <source>Downloading</source>
        <translation>Téléchargement</translation>
    </message>
    <message id="shell_sync_parsing">
        <location filename="../core/home/main_shell_model.cpp"/>
        <source>Parsing</source>
        <translation>Analyse</translation>
    </message>
    <message id="shell_sync_storing">
        <location filename="../core/home/main_shell_model.cpp"/>
        <source>Storing</source>
        <translation>Enregistrement</translation>
    </message>
    <message id="shell_sync_pushing">
        <location filename="../core/home/main_shell_model.cpp"/>
        <source>Updating recommendations</source>
        <translation>Mise à jour des recommandations</translation>
    </message>
    <message id="shell_tmdb_enriching">
        <location filename="../core/home/main_shell_model.cpp"/>
        <source>Enriching artwork…</source>
        <translation>Enrichissement des affiches…</translation>
    </message>
    <message id="home_gate_loading_title">
        <location filename="../widgets/shell/"/>
        <source>Preparing your content...</source>
        <translation>Préparation de vos contenus...</translation>
    </message>
    <message id="home_gate_loading_message">
        <location filename="../widgets/shell/"/>
        <source>Fetching movie and series information. This will only take a moment.</source>
        <translation>Récupération des informations sur les films et séries. Cela ne prendra qu'un instant.</translation>
    </message>
    <message id="shell_nav_home">
        <location filename="../widgets/shell/"/>
        <source>Home</source>
        <translation>Accueil</translation>
    </message>
    <message id="shell_nav_movies">
        <location filename="../widgets/shell/"/>
        <source>Movies</source>
        <translation>Films</translation>
    </message>
    <message id="shell_nav_series">
        <location filename="../widgets/shell/"/>
        <source>Series</source>
        <translation>Séries</translation>
    </message>
    <message id="shell_nav_live">
        <location filename="../widgets/shell/"/>
        <source>Live</source>
        <translation>Direct</translation>
    </message>
    <message id="shell_nav_my_lists">
        <location filename="../widgets/shell/"/>
        <source>My Lists</source>
        <translation>Mes listes</translation>
    </message>
    <message id="shell_nav_search">
        <location filename="../widgets/shell/"/>
        <source>Search</source>
        <translation>Rechercher</translation>
    </message>
    <message id="shell_settings">
        <location filename="../widgets/shell/"/>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
    <message id="shell_manage_profiles">
        <location filename="../widgets/shell/"/>
        <source>Manage profiles</source>
        <translation>Gérer les profils</translation>
    </message>
    <message id="shell_exit_title">
        <location filename="../widgets/shell/"/>
        <source>Quit Tavix Player?</source>
        <translation>Quitter Tavix Player ?</translation>
    </message>
    <message id="shell_exit_message">
        <location filename="../widgets/shell/"/>
        <source>Are you sure you want to quit the application?</source>
        <translation>Voulez-vous vraiment quitter l'application ?</translation>
    </message>
    <message id="shell_exit_cancel">
        <location filename="../widgets/shell/"/>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message id="shell_exit_quit">
        <location filename="../widgets/shell/"/>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
    <message id="catalogue_manage_movies">
        <location filename="../widgets/catalogue/"/>
        <source>Manage Movies Categories</source>
        <translation>Organiser les catégories Films</translation>
    </message>
    <message id="catalogue_manage_series">
        <location filename="../widgets/catalogue/"/>
        <source>Manage Series Categories</source>
        <translation>Organiser les catégories Séries</translation>
    </message>
    <message id="catalogue_popular">
        <location filename="../widgets/catalogue/"/>
        <source>Popular</source>
        <translation>Populaires</translation>
    </message>
    <message id="catalogue_all">
        <location filename="../widgets/catalogue/"/>
        <source>All</source>
        <translation>Tout</translation>
    </message>
    <message id="catalogue_no_movies">
        <location filename="../widgets/catalogue/"/>
        <source>No movies</source>
        <translation>Aucun film</translation>
    </message>
    <message id="catalogue_no_movies_hint">
        <location filename="../widgets/catalogue/"/>
        <source>Add a source with movie content to get started</source>
        <translation>Ajoutez une source avec des films pour commencer</translation>
    </message>
    <message id="catalogue_no_series">
        <location filename="../widgets/catalogue/"/>
        <source>No series</source>
        <translation>Aucune série</translation>
    </message>
    <message id="catalogue_no_series_hint">
        <location filename="../widgets/catalogue/"/>
        <source>Add a source with series content to get started</source>
        <translation>Ajoutez une source avec des séries pour commencer</translation>
    </message>
    <message id="catalogue_load_failed">
        <location filename="../widgets/catalogue/"/>
        <source>Failed to load content</source>
        <translation>Échec du chargement du contenu</translation>
    </message>
    <message id="catalogue_see_all_named">
        <location filename="../widgets/catalogue/"/>
        <source>See all %1</source>
        <translation>Voir tout %1</translation>
    </message>
    <message id="browse_all_categories">
        <location filename="../widgets/catalogue/"/>
        <source>All Categories</source>
        <translation>Toutes les catégories</translation>
    </message>
    <message id="browse_results">
        <location filename="../widgets/catalogue/"/>
        <source>%1 results</source>
        <translation>%1 résultats</translation>
    </message>
    <message id="browse_title_browse">
        <location filename="../widgets/catalogue/"/>
        <source>Browse</source>
        <translation>Parcourir</translation>
    </message>
    <message id="browse_no_results">
        <location filename="../widgets/catalogue/"/>
        <source>No results match your filters</source>
        <translation>Aucun résultat ne correspond à vos filtres</translation>
    </message>
    <message id="detail_load_failed">
        <location filename="../screens/detail/"/>
        <source>Failed to load content details</source>
        <translation>Échec du chargement des détails</translation>
    </message>
    <message id="detail_resume">
        <location filename="../screens/detail/"/>
        <source>Resume</source>
        <translation>Reprendre</translation>
    </message>
    <message id="detail_favorite_failed">
        <location filename="../screens/detail/"/>
        <source>Failed to load content</source>
        <translation>Échec du chargement du contenu</translation>
    </message>
    <message id="detail_back_in_recommendations">
        <location filename="../screens/detail/"/>
        <source>Back in recommendations</source>
        <translation>De retour dans les recommandations</translation>
    </message>
    <message id="detail_dismissed_from_recommendations">
        <location filename="../screens/detail/"/>
        <source>Dismissed from recommendations</source>
        <translation>Retiré des recommandations</translation>
    </message>
    <message id="detail_share_copied">
        <location filename="../screens/detail/"/>
        <source>Share text copied to the clipboard</source>
        <translation>Texte de partage copié dans le presse-papiers</translation>
    </message>
    <message id="detail_share_text">
        <location filename="../screens/detail/"/>
        <source>Check out %1 on Tavix:
%2</source>
        <translation>Découvrez %1 sur Tavix :
%2</translation>
    </message>
    <message id="detail_more">
        <location filename="../screens/detail/"/>
        <source>More</source>
        <translation>Plus</translation>
    </message>
    <message id="detail_mark_watched">
        <location filename="../screens/detail/"/>
        <source>Mark as watched</source>
        <translation>Marquer comme vu</translation>
    </message>
    <message id="detail_version">
        <location filename="../widgets/detail/"/>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message id="detail_add_to_list">
        <location filename="../screens/detail/"/>
        <source>Add to list</source>
        <translation>Ajouter à une liste</translation>
    </message>
    <message id="detail_share">
        <location filename="../screens/detail/"/>
        <source>Share</source>
        <translation>Partager</translation>
    </message>
    <message id="detail_not_interested">
        <location filename="../screens/detail/"/>
        <source>Not interested</source>
        <translation>Ça ne m'intéresse pas</translation>
    </message>
    <message id="detail_undo">
        <location filename="../screens/detail/"/>
        <source>Undo</source>
        <translation>Annuler</translation>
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
        <translation>Connu(e) pour %1</translation>
    </message>
    <message id="actor_born">
        <location filename="../screens/detail/"/>
        <source>Born %1</source>
        <translation>Né(e) le %1</translation>
    </message>
    <message id="actor_place_of_birth">
        <location filename="../screens/detail/"/>
        <source>in %1</source>
        <translation>à %1</translation>
    </message>
    <message id="actor_died">
        <location filename="../screens/detail/"/>
        <source>Died %1</source>
        <translation>Décédé(e) le %1</translation>
    </message>
    <message id="actor_movies">
        <location filename="../screens/detail/"/>
        <source>Movies</source>
        <translation>Films</translation>
    </message>
    <message id="actor_series">
        <location filename="../screens/detail/"/>
        <source>Series</source>
        <translation>Séries</translation>
    </message>
    <message id="actor_no_content">
        <location filename="../screens/detail/"/>
        <source>No content available from this actor in your source</source>
        <translation>Aucun contenu disponible de cet acteur dans votre source</translation>
    </message>
    <message id="player_playing_in">
        <source>Playing in %1...</source>
        <translation>Lecture dans %1...</translation>
    </message>
    <message id="player_play_now">
        <source>Play Now</source>
        <translation>Lire maintenant</translation>
    </message>
    <message id="player_skip_intro">
        <source>Skip intro</source>
        <translation>Passer l'intro</translation>
    </message>
    <message id="player_skip_recap">
        <source>Skip recap</source>
        <translation>Passer le récap</translation>
    </message>
    <message id="player_skip_credits">
        <source>Skip credits</source>
        <translation>Passer le générique</translation>
    </message>
    <message id="player_audio">
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message id="player_subtitles">
        <source>Subtitles</source>
        <translation>Sous-titres</translation>
    </message>
    <message id="player_subtitles_off">
        <source>Off</source>
        <translation>Désactivés</translation>
    </message>
    <message id="player_customize_subtitles">
        <source>Customize subtitles</source>
        <translation>Personnaliser les sous-titres</translation>
    </message>
    <message id="subtitle_size">
        <source>Subtitle size</source>
        <translation>Taille des sous-titres</translation>
    </message>
    <message id="subtitle_color">
        <source>Subtitle color</source>
        <translation>Couleur des sous-titres</translation>
    </message>
    <message id="subtitle_color_white">
        <source>White</source>
        <translation>Blanc</translation>
    </message>
    <message id="subtitle_color_yellow">
        <source>Yellow</source>
        <translation>Jaune</translation>
    </message>
    <message id="subtitle_color_green">
        <source>Green</source>
        <translation>Vert</translation>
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
        <translation>Noir</translation>
    </message>
    <message id="subtitle_background">
        <source>Subtitle background</source>
        <translation>Fond des sous-titres</translation>
    </message>
    <message id="subtitle_none">
        <source>None</source>
        <translation>Aucun</translation>
    </message>
    <message id="subtitle_background_light">
        <source>Light</source>
        <translation>Léger</translation>
    </message>
    <message id="subtitle_background_strong">
        <source>Strong</source>
        <translation>Prononcé</translation>
    </message>
    <message id="subtitle_background_solid">
        <source>Solid</source>
        <translation>Plein</translation>
    </message>
    <message id="subtitle_edge_style">
        <source>Edge style</source>
        <translation>Style du contour</translation>
    </message>
    <message id="subtitle_edge_outline">
        <source>Outline</source>
        <translation>Contour</translation>
    </message>
    <message id="subtitle_edge_shadow">
        <source>Drop shadow</source>
        <translation>Ombre portée</translation>
    </message>
    <message id="subtitle_font">
        <source>Font</source>
        <translation>Police</translation>
    </message>
    <message id="subtitle_font_default">
        <source>Default</source>
        <translation>Par défaut</translation>
    </message>
    <message id="subtitle_reset">
        <source>Reset</source>
        <translation>Réinitialiser</translation>
    </message>
    <message id="subtitle_back">
        <source>Back</source>
        <translation>Retour</translation>
    </message>
    <message id="subtitle_preview_sample">
        <source>The quick brown fox</source>
        <translation>Voici un exemple de sous-titre</translation>
    </message>
    <message id="player_stats_source">
        <source>Source</source>
        <translation>Source</translation>
    </message>
    <message id="player_stats_quality">
        <source>Quality</source>
        <translation>Qualité</translation>
    </message>
    <message id="player_stats_container">
        <source>Container</source>
        <translation>Conteneur</translation>
    </message>
    <message id="player_stats_resolution">
        <source>Resolution</source>
        <translation>Résolution</translation>
    </message>
    <message id="player_stats_video_codec">
        <source>Video codec</source>
        <translation>Codec vidéo</translation>
    </message>
    <message id="player_stats_fps">
        <source>FPS</source>
        <translation>IPS</translation>
    </message>
    <message id="player_stats_frames_dropped">
        <source>Frames dropped</source>
        <translation>Images perdues</translation>
    </message>
    <message id="player_stats_color_space">
        <source>Color space</source>
        <translation>Espace colorimétrique</translation>
    </message>
    <message id="player_stats_color_range">
        <source>Color range</source>
        <translation>Plage de couleurs</translation>
    </message>
    <message id="player_stats_audio_codec">
        <source>Audio codec</source>
        <translation>Codec audio</translation>
    </message>
    <message id="player_stats_channels">
        <source>Channels</source>
        <translation>Canaux</translation>
    </message>
    <message id="player_stats_sample_rate">
        <source>Sample rate</source>
        <translation>Échantillonnage</translation>
    </message>
    <message id="player_stats_bitrate">
        <source>Bitrate</source>
        <translation>Débit</translation>
    </message>
    <message id="player_stats_buffer">
        <source>Buffer</source>
        <translation>Tampon</translation>
    </message>
    <message id="player_stats_decoder">
        <source>Decoder</source>
        <translation>Décodeur</translation>
    </message>
    <message id="player_stats_device">
        <source>Device</source>
        <translation>Appareil</translation>
    </message>
    <message id="search_hint">
        <location filename="../screens/search/"/>
        <source>Search movies, series, channels...</source>
        <translation>Rechercher films, séries, chaînes...</translation>
    </message>
    <message id="search_idle_title">
        <location filename="../screens/search/"/>
        <source>Search for content</source>
        <translation>Rechercher du contenu</translation>
    </message>
    <message id="search_recent_title">
        <location filename="../screens/search/"/>
        <source>Recent searches</source>
        <translation>Recherches récentes</translation>
    </message>
    <message id="search_recent_clear">
        <location filename="../screens/search/"/>
        <source>Clear</source>
        <translation>Effacer</translation>
    </message>
    <message id="search_filter_all">
        <location filename="../screens/search/"/>
        <source>All</source>
        <translation>Tout</translation>
    </message>
    <message id="search_filter_movies">
        <location filename="../screens/search/"/>
        <source>Movies</source>
        <translation>Films</translation>
    </message>
    <message id="search_filter_series">
        <location filename="../screens/search/"/>
        <source>Series</source>
        <translation>Séries</translation>
    </message>
    <message id="search_filter_live">
        <location filename="../screens/search/"/>
        <source>Live</source>
        <translation>Direct</translation>
    </message>
    <message id="search_filter_cast">
        <location filename="../screens/search/"/>
        <source>Cast</source>
        <translation>Distribution</translation>
    </message>
    <message id="search_count_one">
        <location filename="../screens/search/"/>
        <source>1 result</source>
        <translation>1 résultat</translation>
    </message>
    <message id="search_count_many">
        <location filename="../screens/search/"/>
        <source>%1 results</source>
        <translation>%1 résultats</translation>
    </message>
    <message id="search_local_note">
        <location filename="../screens/search/"/>
        <source>Local search, limited results</source>
        <translation>Recherche locale, résultats limités</translation>
    </message>
    <message id="search_loading">
        <location filename="../screens/search/"/>
        <source>Loading...</source>
        <translation>Chargement...</translation>
    </message>
    <message id="search_no_results">
        <location filename="../screens/search/"/>
        <source>No results for %1</source>
        <translation>Aucun résultat pour %1</translation>
    </message>
    <message id="search_section_movies">
        <location filename="../screens/search/"/>
        <source>Movies</source>
        <translation>Films</translation>
    </message>
    <message id="search_section_series">
        <location filename="../screens/search/"/>
        <source>Series</source>
        <translation>Séries</translation>
    </message>
    <message id="search_section_live">
        <location filename="../screens/search/"/>
        <source>Live</source>
        <translation>Direct</translation>
    </message>
    <message id="search_section_cast">
        <location filename="../screens/search/"/>
        <source>Cast</source>
        <translation>Distribution</translation>
    </message>
    <message id="search_discover_title">
        <location filename="../screens/search/"/>
        <source>Find something to watch</source>
        <translation>Trouver quoi regarder</translation>
    </message>
    <message id="search_discover_line">
        <location filename="../screens/search/"/>
        <source>Describe your mood, get a selection</source>
        <translation>Décrivez votre humeur, recevez une sélection</translation>
    </message>
    <message id="discover_title">
        <location filename="../screens/search/"/>
        <source>Find something to watch</source>
        <translation>Trouver quoi regarder</translation>
    </message>
    <message id="discover_title_picks">
        <location filename="../screens/search/"/>
        <source>Your picks</source>
        <translation>Votre sélection</translation>
    </message>
    <message id="discover_back">
        <location filename="../screens/search/"/>
        <source>Back</source>
        <translation>Retour</translation>
    </message>
    <message id="discover_continue">
        <location filename="../screens/search/"/>
        <source>Continue</source>
        <translation>Continuer</translation>
    </message>
    <message id="discover_see_results">
        <location filename="../screens/search/"/>
        <source>See results</source>
        <translation>Voir les résultats</translation>
    </message>
    <message id="discover_step_type">
        <location filename="../screens/search/"/>
        <source>What do you want to watch?</source>
        <translation>Que voulez-vous regarder ?</translation>
    </message>
    <message id="discover_step_type_helper">
        <location filename="../screens/search/"/>
        <source>Pick a format</source>
        <translation>Choisissez un format</translation>
    </message>
    <message id="discover_type_movie">
        <location filename="../screens/search/"/>
        <source>Movie</source>
        <translation>Film</translation>
    </message>
    <message id="discover_type_series">
        <location filename="../screens/search/"/>
        <source>Series</source>
        <translation>Série</translation>
    </message>
    <message id="discover_type_any">
        <location filename="../screens/search/"/>
        <source>Anything</source>
        <translation>Peu importe</translation>
    </message>
    <message id="discover_step_mood">
        <location filename="../screens/search/"/>
        <source>In the mood for?</source>
        <translation>Envie de quoi ?</translation>
    </message>
    <message id="discover_step_mood_helper">
        <location filename="../screens/search/"/>
        <source>Pick one or more vibes</source>
        <translation>Choisissez une ou plusieurs ambiances</translation>
    </message>
    <message id="discover_step_refine">
        <location filename="../screens/search/"/>
        <source>Refine</source>
        <translation>Affiner</translation>
    </message>
    <message id="discover_step_refine_helper">
        <location filename="../screens/search/"/>
        <source>Optional — skip to see everything</source>
        <translation>Facultatif — passez pour tout voir</translation>
    </message>
    <message id="discover_length">
        <location filename="../screens/search/"/>
        <source>Length</source>
        <translation>Durée</translation>
    </message>
    <message id="discover_any">
        <location filename="../screens/search/"/>
        <source>Any</source>
        <translation>Tous</translation>
    </message>
    <message id="discover_length_short">
        <location filename="../screens/search/"/>
        <source>Short (&lt;90m)</source>
        <translation>Court (&lt;90m)</translation>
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
        <translation>Époque</translation>
    </message>
    <message id="discover_era_recent">
        <location filename="../screens/search/"/>
        <source>Recent</source>
        <translation>Récent</translation>
    </message>
    <message id="discover_era_classic">
        <location filename="../screens/search/"/>
        <source>Classic</source>
        <translation>Classique</translation>
    </message>
    <message id="discover_origin">
        <location filename="../screens/search/"/>
        <source>Origin</source>
        <translation>Origine</translation>
    </message>
    <message id="discover_good_only">
        <location filename="../screens/search/"/>
        <source>Good ratings only</source>
        <translation>Bien notés uniquement</translation>
    </message>
    <message id="discover_good_only_line">
        <location filename="../screens/search/"/>
        <source>Hide titles rated below 6/10 on TMDB</source>
        <translation>Masquer les titres notés sous 6/10 sur TMDB</translation>
    </message>
    <message id="discover_hide_watched">
        <location filename="../screens/search/"/>
        <source>Hide already watched</source>
        <translation>Masquer les titres déjà vus</translation>
    </message>
    <message id="discover_hide_watched_line">
        <location filename="../screens/search/"/>
        <source>Exclude titles you've already started</source>
        <translation>Exclure les titres déjà commencés</translation>
    </message>
    <message id="discover_habits">
        <location filename="../screens/search/"/>
        <source>Like my habits</source>
        <translation>Selon mes habitudes</translation>
    </message>
    <message id="discover_habits_line">
        <location filename="../screens/search/"/>
        <source>Boost titles matching your favorite genres</source>
        <translation>Favoriser les titres de vos genres préférés</translation>
    </message>
    <message id="discover_hide_animation">
        <location filename="../screens/search/"/>
        <source>Hide animation</source>
        <translation>Masquer l'animation</translation>
    </message>
    <message id="discover_hide_animation_line">
        <location filename="../screens/search/"/>
        <source>Exclude animated titles from results</source>
        <translation>Exclure les titres d'animation</translation>
    </message>
    <message id="discover_loading">
        <location filename="../screens/search/"/>
        <source>Finding titles…</source>
        <translation>Recherche de titres…</translation>
    </message>
    <message id="discover_empty">
        <location filename="../screens/search/"/>
        <source>No titles match your mood. Try refining differently.</source>
        <translation>Aucun titre ne correspond à votre humeur. Essayez d'affiner autrement.</translation>
    </message>
    <message id="discover_refine">
        <location filename="../screens/search/"/>
        <source>Refine</source>
        <translation>Affiner</translation>
    </message>
    <message id="discover_new_picks">
        <location filename="../screens/search/"/>
        <source>New picks</source>
        <translation>Nouvelles idées</translation>
    </message>
    <message id="discover_pick_count">
        <location filename="../screens/search/"/>
        <source>%1 picks</source>
        <translation>%1 suggestions</translation>
    </message>
    <message id="live_tile_qualities">
        <location filename="../widgets/live/"/>
        <source>%1 qualities</source>
        <translation>%1 qualités</translation>
    </message>
    <message id="guide_categories">
        <location filename="../widgets/live/"/>
        <source>Categories</source>
        <translation>Catégories</translation>
    </message>
    <message id="guide_favorites">
        <location filename="../widgets/live/"/>
        <source>Favorites</source>
        <translation>Favoris</translation>
    </message>
    <message id="guide_select_channel">
        <location filename="../widgets/live/"/>
        <source>Select a channel</source>
        <translation>Sélectionnez une chaîne</translation>
    </message>
    <message id="guide_no_programs">
        <location filename="../widgets/live/"/>
        <source>No programs available</source>
        <translation>Aucun programme disponible</translation>
    </message>
    <message id="guide_now">
        <location filename="../widgets/live/"/>
        <source>Now</source>
        <translation>Maintenant</translation>
    </message>
    <message id="catchup_days_of_replay">
        <location filename="../core/catchup/"/>
        <source>%1 days of replay</source>
        <translation>%1 jours de replay</translation>
    </message>
    <message id="catchup_failed_to_load">
        <location filename="../widgets/live/"/>
        <source>Failed to load replay data</source>
        <translation>Impossible de charger les données de replay</translation>
    </message>
    <message id="catchup_no_programs">
        <location filename="../widgets/live/"/>
        <source>No programs available</source>
        <translation>Aucun programme disponible</translation>
    </message>
    <message id="catchup_no_programs_subtitle">
        <location filename="../widgets/live/"/>
        <source>Past programs for this channel will appear here</source>
        <translation>Les programmes passés de cette chaîne apparaîtront ici</translation>
    </message>
    <message id="catchup_no_channels">
        <location filename="../widgets/live/"/>
        <source>No catch-up channels available</source>
        <translation>Aucune chaîne de replay disponible</translation>
    </message>
    <message id="catchup_no_channels_subtitle">
        <location filename="../widgets/live/"/>
        <source>Channels with replay will appear here when available</source>
        <translation>Les chaînes avec replay apparaîtront ici lorsqu'elles seront disponibles</translation>
    </message>
    <message id="catchup_replay">
        <location filename="../widgets/live/"/>
        <source>Replay</source>
        <translation>Replay</translation>
    </message>
    <message id="live_tab_live">
        <location filename="../widgets/live/"/>
        <source>Live</source>
        <translation>Direct</translation>
    </message>
    <message id="manage_categories_title">
        <location filename="../widgets/catalogue/"/>
        <source>Manage %1 Categories</source>
        <translation>Gérer les catégories %1</translation>
    </message>
    <message id="manage_categories_movies">
        <location filename="../widgets/catalogue/"/>
        <source>Movies</source>
        <translation>films</translation>
    </message>
    <message id="manage_categories_series">
        <location filename="../widgets/catalogue/"/>
        <source>Series</source>
        <translation>séries</translation>
    </message>
    <message id="manage_categories_live">
        <location filename="../widgets/catalogue/"/>
        <source>Live TV</source>
        <translation>TV en direct</translation>
    </message>
    <message id="manage_categories_reset">
        <location filename="../widgets/catalogue/"/>
        <source>Reset to Default</source>
        <translation>Rétablir par défaut</translation>
    </message>
    <message id="manage_categories_hint_tv">
        <location filename="../widgets/catalogue/"/>
        <source>Use the Up and Down buttons to reorder sections with your remote.</source>
        <translation>Utilisez les boutons Haut et Bas de la télécommande pour réorganiser les sections.</translation>
    </message>
    <message id="manage_categories_hint_touch">
        <location filename="../widgets/catalogue/"/>
        <source>Drag to reorder categories. Tap the eye icon to show or hide.</source>
        <translation>Faites glisser pour réorganiser les catégories. Touchez l'œil pour afficher ou masquer.</translation>
    </message>
    <message id="manage_categories_save">
        <location filename="../widgets/catalogue/"/>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message id="manage_categories_first">
        <location filename="../widgets/catalogue/"/>
        <source>Shown first on home</source>
        <translation>Affichée en premier sur l'accueil</translation>
    </message>
    <message id="manage_categories_position">
        <location filename="../widgets/catalogue/"/>
        <source>Position %1</source>
        <translation>Position %1</translation>
    </message>
    <message id="manage_categories_up">
        <location filename="../widgets/catalogue/"/>
        <source>Up</source>
        <translation>Monter</translation>
    </message>
    <message id="manage_categories_down">
        <location filename="../widgets/catalogue/"/>
        <source>Down</source>
        <translation>Descendre</translation>
    </message>
    <message id="manage_categories_hide">
        <location filename="../widgets/catalogue/"/>
        <source>Hide</source>
        <translation>Masquer</translation>
    </message>
    <message id="manage_categories_show">
        <location filename="../widgets/catalogue/"/>
        <source>Show</source>
        <translation>Afficher</translation>
    </message>
    <message id="manage_categories_reset_text">
        <location filename="../widgets/catalogue/"/>
        <source>This will remove your custom category order. Continue?</source>
        <translation>Votre ordre personnalisé des catégories sera supprimé. Continuer ?</translation>
    </message>
    <message id="manage_categories_cancel">
        <location filename="../widgets/catalogue/"/>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message id="manage_categories_failed">
        <location filename="../widgets/catalogue/"/>
        <source>Something went wrong</source>
        <translation>Une erreur s'est produite</translation>
    </message>
    <message id="manage_categories_open">
        <location filename="../widgets/catalogue/"/>
        <source>Manage categories</source>
        <translation>Gérer les catégories</translation>
    </message>
</context>
<context>
    <name>quick</name>
    <message id="quick_type_live">
        <source>Live</source>
        <translation>Direct</translation>
    </message>
    <message id="quick_type_series">
        <source>Series</source>
        <translation>Séries</translation>
    </message>
    <message id="quick_type_movies">
        <source>Movies</source>
        <translation>Films</translation>
    </message>
    <message id="quick_favorites">
        <source>Favorites</source>
        <translation>Favoris</translation>
    </message>
    <message id="quick_watched">
        <source>Watched</source>
        <translation>Vu</translation>
    </message>
    <message id="quick_percent_watched">
        <source>%1% watched</source>
        <translation>%1% vu</translation>
    </message>
    <message id="quick_continue_watching">
        <source>Continue Watching</source>
        <translation>Continuer à regarder</translation>
    </message>
    <message id="quick_add_favorite">
        <source>Add to favorites</source>
        <translation>Ajouter aux favoris</translation>
    </message>
    <message id="quick_remove_favorite">
        <source>Remove from favorites</source>
        <translation>Retirer des favoris</translation>
    </message>
    <message id="quick_replay">
        <source>Replay</source>
        <translation>Replay</translation>
    </message>
    <message id="quick_replay_days">
        <source>%1 days of replay</source>
        <translation>%1 jours de replay</translation>
    </message>
    <message id="quick_change_quality">
        <source>Change quality</source>
        <translation>Changer la qualité</translation>
    </message>
    <message id="quick_qualities">
        <source>%1 qualities</source>
        <translation>%1 qualités</translation>
    </message>
    <message id="quick_mark_watched">
        <source>Mark as watched</source>
        <translation>Marquer comme vu</translation>
    </message>
    <message id="quick_mark_unwatched">
        <source>Mark as unwatched</source>
        <translation>Marquer comme non vu</translation>
    </message>
    <message id="quick_my_lists">
        <source>My Lists</source>
        <translation>Mes listes</translation>
    </message>
    <message id="quick_add_to_list">
        <source>Add to list</source>
        <translation>Ajouter à une liste</translation>
    </message>
    <message id="quick_items">
        <source>%1 items</source>
        <translation>%1 éléments</translation>
    </message>
    <message id="quick_remove_history">
        <source>Remove from history</source>
        <translation>Supprimer de l'historique</translation>
    </message>
    <message id="quick_watch_history">
        <source>Watch History</source>
        <translation>Historique</translation>
    </message>
    <message id="quick_not_interested">
        <source>Not interested</source>
        <translation>Ça ne m'intéresse pas</translation>
    </message>
    <message id="quick_undo">
        <source>Undo</source>
        <translation>Annuler</translation>
    </message>
    <message id="quick_recommendations">
        <source>Recommendations</source>
        <translation>Recommandations</translation>
    </message>
    <message id="quick_marked_watched">
        <source>Marked as watched</source>
        <translation>Marqué comme vu</translation>
    </message>
    <message id="quick_marked_unwatched">
        <source>Marked as unwatched</source>
        <translation>Marqué comme non vu</translation>
    </message>
    <message id="quick_mark_watched_failed">
        <source>Failed to mark as watched</source>
        <translation>Échec du marquage</translation>
    </message>
    <message id="quick_mark_unwatched_failed">
        <source>Failed to mark as unwatched</source>
        <translation>Échec du marquage comme non vu</translation>
    </message>
    <message id="quick_removed_history">
        <source>Removed from history</source>
        <translation>Supprimé de l'historique</translation>
    </message>
    <message id="quick_remove_history_failed">
        <source>Failed to remove from history</source>
        <translation>Échec de la suppression de l'historique</translation>
    </message>
    <message id="quick_dismissed">
        <source>Dismissed from recommendations</source>
        <translation>Retiré des recommandations</translation>
    </message>
    <message id="quick_undismissed">
        <source>Back in recommendations</source>
        <translation>De retour dans les recommandations</translation>
    </message>
    <message id="quick_load_failed">
        <source>Failed to load content</source>
        <translation>Échec du chargement du contenu</translation>
    </message>
    <message id="lists_create_new">
        <source>Create new list</source>
        <translation>Créer une nouvelle liste</translation>
    </message>
    <message id="lists_empty">
        <source>No lists yet. Create one below.</source>
        <translation>Pas encore de liste. Créez-en une ci-dessous.</translation>
    </message>
    <message id="lists_load_failed">
        <source>Failed to load lists: </source>
        <translation>Échec du chargement des listes : </translation>
    </message>
    <message id="lists_name">
        <source>List name</source>
        <translation>Nom de la liste</translation>
    </message>
    <message id="lists_cancel">
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message id="lists_save">
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message id="lists_create">
        <source>Create</source>
        <translation>Créer</translation>
    </message>
    <message id="lists_new_list">
        <source>New list</source>
        <translation>Nouvelle liste</translation>
    </message>
    <message id="lists_failed">
        <source>Failed: </source>
        <translation>Échec : </translation>
    </message>
    <message id="lists_create_failed">
        <source>Error creating list: </source>
        <translation>Erreur lors de la création de la liste : </translation>
    </message>
    <message id="lists_loading">
        <source>Loading...</source>
        <translation>Chargement...</translation>
    </message>
    <message id="lists_unknown_error">
        <source>Unknown error</source>
        <translation>Erreur inconnue</translation>
    </message>
    <message id="favorites_page_empty">
        <source>No favorites yet</source>
        <translation>Pas encore de favoris</translation>
    </message>
    <message id="favorites_page_items">
        <source>%1 items</source>
        <translation>%1 éléments</translation>
    </message>
    <message id="favorites_page_channels">
        <source>%1 channels</source>
        <translation>%1 chaînes</translation>
    </message>
    <message id="player_subtitle_packs">
        <source>Subtitle packs</source>
        <translation>Packs de sous-titres</translation>
    </message>
    <message id="os_search_failed">
        <source>Search failed. Check your connection and try again.</source>
        <translation>La recherche a échoué. Vérifiez votre connexion et réessayez.</translation>
    </message>
    <message id="os_download_quota_exceeded">
        <source>Download quota exceeded. Connect your OpenSubtitles account in Settings for more downloads (20/day free).</source>
        <translation>Quota de téléchargement dépassé. Connectez votre compte OpenSubtitles dans les Paramètres pour plus de téléchargements (20/jour gratuit).</translation>
    </message>
    <message id="os_download_failed">
        <source>Download failed. Check your connection and try again.</source>
        <translation>Le téléchargement a échoué. Vérifiez votre connexion et réessayez.</translation>
    </message>
    <message id="os_subtitle_fallback_title">
        <source>Subtitle %1</source>
        <translation>Sous-titre %1</translation>
    </message>
    <message id="os_forced">
        <source>Forced</source>
        <translation>Forcés</translation>
    </message>
    <message id="os_retry">
        <source>Retry</source>
        <translation>Réessayer</translation>
    </message>
    <message id="os_no_results">
        <source>No subtitles found for this content</source>
        <translation>Aucun sous-titre trouvé pour ce contenu</translation>
    </message>
    <message id="os_download">
        <source>Download</source>
        <translation>Télécharger</translation>
    </message>
    <message id="platforms_manage">
        <location filename="../widgets/catalogue/"/>
        <source>Manage</source>
        <translation>Gérer</translation>
    </message>
    <message id="platforms_manage_title">
        <location filename="../widgets/catalogue/"/>
        <source>Manage platforms</source>
        <translation>Gérer les plateformes</translation>
    </message>
    <message id="platforms_reset">
        <location filename="../widgets/catalogue/"/>
        <source>Reset</source>
        <translation>Réinitialiser</translation>
    </message>
    <message id="platforms_manage_hint">
        <location filename="../widgets/catalogue/"/>
        <source>Hide, show, and reorder the platforms in the slider. Hidden platforms still have their content available elsewhere.</source>
        <translation>Masquez, affichez et réorganisez les plateformes du carrousel. Les plateformes masquées conservent leur contenu ailleurs dans l'application.</translation>
    </message>
    <message id="platforms_empty">
        <location filename="../widgets/catalogue/"/>
        <source>No platforms available yet</source>
        <translation>Aucune plateforme disponible pour l'instant</translation>
    </message>
    <message id="platforms_show">
        <location filename="../widgets/catalogue/"/>
        <source>Show</source>
        <translation>Afficher</translation>
    </message>
    <message id="platforms_hide">
        <location filename="../widgets/catalogue/"/>
        <source>Hide</source>
        <translation>Masquer</translation>
    </message>
    <message id="platforms_up">
        <location filename="../widgets/catalogue/"/>
        <source>Up</source>
        <translation>Haut</translation>
    </message>
    <message id="platforms_down">
        <location filename="../widgets/catalogue/"/>
        <source>Down</source>
        <translation>Bas</translation>
    </message>
    <message id="platforms_loading">
        <location filename="../widgets/catalogue/"/>
        <source>Loading...</source>
        <translation>Chargement...</translation>
    </message>
    <message id="live_favorites_reorder">
        <location filename="../widgets/live/LiveCatalogueView.qml"/>
        <source>Reorder</source>
        <translation>Réorganiser</translation>
    </message>
    <message id="live_favorites_empty_hint">
        <location filename="../widgets/live/LiveFavoritesFeed.qml"/>
        <source>Long press a channel to add it to your favorites</source>
        <translation>Appuyez longuement sur une chaîne pour l'ajouter à vos favoris</translation>
    </message>
    <message id="live_favorites_reorder_failed">
        <location filename="../core/live/live_favorites_feed_model.cpp"/>
        <source>Failed to reorder favorites</source>
        <translation>Échec de la réorganisation des favoris</translation>
    </message>
</context>
</TS>
