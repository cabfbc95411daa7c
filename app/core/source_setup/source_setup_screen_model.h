#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

#include "models/source.h"

namespace tavix {

class ExistingSourcePickerModel;
class SourceSetupFormModel;

// What the add-source page builds its tabs from.
struct SourceSetupScreenDependencies {
    // A fresh form for the profile, parented to `parent`.
    std::function<SourceSetupFormModel*(const QString& profileId, QObject* parent)> makeForm;
    // A fresh "Existing" tab, parented to `parent`.
    std::function<ExistingSourcePickerModel*(QObject* parent)> makePicker;
    // Starts the first sync of a created source; it must not depend on the page.
    std::function<void(const Source& source)> startFirstSync;
};

// The add-source page: the "New" and "Existing" tabs. Leaving a tab removes
// its model, so coming back shows a fresh one.
class SourceSetupScreenModel : public QObject {
    Q_OBJECT
    // "create" or "existing".
    Q_PROPERTY(QString mode READ mode WRITE setMode NOTIFY modeChanged)
    // The form of the "New" tab; null in the other tab or while there is no
    // current profile (the page then shows a spinner).
    Q_PROPERTY(QObject* form READ form NOTIFY formChanged)
    Q_PROPERTY(QObject* picker READ picker NOTIFY pickerChanged)
public:
    explicit SourceSetupScreenModel(SourceSetupScreenDependencies deps, QObject* parent = nullptr);
    ~SourceSetupScreenModel() override;

    QString mode() const { return m_create ? QStringLiteral("create") : QStringLiteral("existing"); }
    void setMode(const QString& mode);
    QObject* form() const;
    QObject* picker() const;
    SourceSetupFormModel* formModel() const;
    ExistingSourcePickerModel* pickerModel() const;

    // The current profile's id; none while it is unknown.
    void setProfileId(const std::optional<QString>& profileId);

Q_SIGNALS:
    void modeChanged();
    void formChanged();
    void pickerChanged();
    // A source was created or linked: the page closes.
    void closeRequested();

private:
    void rebuild();
    void dropForm();
    void dropPicker();

    SourceSetupScreenDependencies m_deps;
    bool m_create = true;
    std::optional<QString> m_profileId;
    QPointer<SourceSetupFormModel> m_form;
    QPointer<ExistingSourcePickerModel> m_picker;
};

}  // namespace tavix
