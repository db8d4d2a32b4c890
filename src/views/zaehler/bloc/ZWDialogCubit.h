#pragma once

#include <QObject>

#include <optional>

class PreferencesStore;

// Whether the take-over notice is skipped ("Info nicht mehr anzeigen"). Starts with
// the preference "zwDialog" (false when missing).
class ZWDialogCubit : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool state READ state NOTIFY stateChanged)
public:
    explicit ZWDialogCubit(PreferencesStore& preferences, QObject* parent = nullptr);

    bool state() const { return m_state; }
    // Only the state; a missing value keeps the current one. The preference is the caller's.
    void updateZWDialogState(std::optional<bool> skip);
    Q_INVOKABLE void updateZWDialogState(bool skip) { updateZWDialogState(std::optional(skip)); }
    // The checkbox "Info nicht mehr anzeigen" and the settings screen: writes "zwDialog" and
    // updates the state.
    Q_INVOKABLE void setSkipNotice(bool skip);

signals:
    void stateChanged(bool state);

private:
    PreferencesStore& m_preferences;
    bool m_state = false;
};
