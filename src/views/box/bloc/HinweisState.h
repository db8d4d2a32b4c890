#pragma once

#include "box/records/ZaehlerBoxModel.h"

#include <QObject>

// The meters the installation list shows, with their hints. The list object is shared with
// the screens and the protocol's lists, which change it and its entries in place.
class HinweisState
{
    Q_GADGET
    Q_PROPERTY(int length READ length)
public:
    HinweisState(); // a new empty list
    explicit HinweisState(SharedZaehlerBoxList montageList);

    const SharedZaehlerBoxList& montageList() const { return m_montageList; }
    int length() const { return static_cast<int>(m_montageList->size()); }

    // Without a list (a null pointer) the new state keeps the current list object.
    HinweisState copyWith(SharedZaehlerBoxList montageList = {}) const;

    // Same length and the same entry objects in the same order; entries have no value equality.
    friend bool operator==(const HinweisState& a, const HinweisState& b);

private:
    SharedZaehlerBoxList m_montageList;
};
