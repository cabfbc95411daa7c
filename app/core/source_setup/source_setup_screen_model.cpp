/*
 * Keeps at most one tab model for the add-source page: the form in create mode, the picker
 * otherwise. A change of mode or profile ends in rebuild(), which deletes the other tab's model
 * and asks the injected factory for the wanted one if there is none yet. A form also needs a
 * profile id, so in create mode without one neither model exists. Success in either tab ends in
 * closeRequested().
 */
#include "core/source_setup/source_setup_screen_model.h"

#include "core/source_setup/existing_source_picker_model.h"
#include "core/source_setup/source_setup_form_model.h"

namespace tavix {

SourceSetupScreenModel::SourceSetupScreenModel(SourceSetupScreenDependencies deps, QObject* parent)
    : QObject(parent), m_deps(std::move(deps)) {
    rebuild();
}

SourceSetupScreenModel::~SourceSetupScreenModel() = default;

QObject* SourceSetupScreenModel::form() const {
    return m_form.data();
}

QObject* SourceSetupScreenModel::picker() const {
    return m_picker.data();
}

SourceSetupFormModel* SourceSetupScreenModel::formModel() const {
    return m_form.data();
}

ExistingSourcePickerModel* SourceSetupScreenModel::pickerModel() const {
    return m_picker.data();
}

void SourceSetupScreenModel::setMode(const QString& mode) {
    // Any text but "existing" selects the create tab, an empty or unknown one included.
    const bool create = mode != QLatin1String("existing");
    if (create == m_create)
        return;
    m_create = create;
    // Sent before rebuild(), so a directly connected listener still sees the old tab's model here;
    // formChanged and pickerChanged follow.
    Q_EMIT modeChanged();
    rebuild();
}

void SourceSetupScreenModel::setProfileId(const std::optional<QString>& profileId) {
    // An empty id counts as no profile, so a change from none to "" returns below without touching
    // the form.
    const std::optional<QString> usable =
        profileId && !profileId->isEmpty() ? profileId : std::optional<QString>();
    if (usable == m_profileId)
        return;
    m_profileId = usable;
    // A form is made for one profile; another profile gets a fresh one.
    dropForm();
    rebuild();
}

void SourceSetupScreenModel::dropForm() {
    if (!m_form)
        return;
    // Deleted at once: a submission that runs on must see the form gone.
    delete m_form.data();
    // The delete has already cleared the QPointer, so listeners that read form() now get null.
    Q_EMIT formChanged();
}

void SourceSetupScreenModel::dropPicker() {
    if (!m_picker)
        return;
    delete m_picker.data();
    Q_EMIT pickerChanged();
}

void SourceSetupScreenModel::rebuild() {
    if (m_create) {
        dropPicker();
        if (!m_form && m_profileId && m_deps.makeForm) {
            m_form = m_deps.makeForm(*m_profileId, this);
            if (m_form) {
                // The callback may run after this model is gone. It therefore holds a guarded
                // pointer and its own copy of startFirstSync: the first sync still starts, and
                // only the close request is skipped.
                QPointer<SourceSetupScreenModel> self(this);
                const auto startFirstSync = m_deps.startFirstSync;
                m_form->setOnSourceCreated(
                    [self, startFirstSync](const Source& source, const NewSourceRequest&) {
                        if (startFirstSync)
                            startFirstSync(source);
                        if (self)
                            Q_EMIT self->closeRequested();
                    });
            }
            Q_EMIT formChanged();
        }
    } else {
        dropForm();
        if (!m_picker && m_deps.makePicker) {
            m_picker = m_deps.makePicker(this);
            if (m_picker) {
                connect(m_picker.data(), &ExistingSourcePickerModel::linked, this,
                        &SourceSetupScreenModel::closeRequested);
            }
            Q_EMIT pickerChanged();
        }
    }
}

}  // namespace tavix
