/*
 * Wraps one shared list pointer; copyWith swaps or keeps it, and equality walks both lists
 * comparing entry pointers.
 */
#include "views/box/bloc/HinweisState.h"

#include <algorithm>

HinweisState::HinweisState() : m_montageList(std::make_shared<ZaehlerBoxList>()) {}

HinweisState::HinweisState(SharedZaehlerBoxList montageList) : m_montageList(std::move(montageList))
{}

HinweisState HinweisState::copyWith(SharedZaehlerBoxList montageList) const
{
    return HinweisState(montageList ? std::move(montageList) : m_montageList);
}

bool operator==(const HinweisState& a, const HinweisState& b)
{
    // Comparing shared pointers compares the entries' identity.
    return std::ranges::equal(*a.m_montageList, *b.m_montageList);
}

#include "moc_HinweisState.cpp"
