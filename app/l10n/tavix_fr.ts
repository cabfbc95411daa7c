<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name></name>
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
</TS>
