/*
 * Mirrors the zwDialog preference: the state starts from the stored value, false when none is
 * stored. setSkipNotice writes the preference first, then updates the state, which emits only on a
 * change.
 */
#include "ZWDialogCubit.h"

#include "preferences/PrefKeys.h"
#include "preferences/PreferencesStore.h"

ZWDialogCubit::ZWDialogCubit(PreferencesStore& preferences, QObject* parent)
    : QObject(parent), m_preferences(preferences),
      m_state(preferences.boolean(PrefKey::zwDialog).value_or(false))
{}

void ZWDialogCubit::updateZWDialogState(std::optional<bool> skip)
{
    // An empty optional leaves the state unchanged.
    if (!skip || *skip == m_state) {
        return;
    }
    m_state = *skip;
    emit stateChanged(m_state);
}

void ZWDialogCubit::setSkipNotice(bool skip)
{
    m_preferences.setBoolean(PrefKey::zwDialog, skip);
    updateZWDialogState(std::optional(skip));
}

#include "moc_ZWDialogCubit.cpp"
