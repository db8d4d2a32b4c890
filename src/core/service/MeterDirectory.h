#pragma once

#include "records/LSModel.h"
#include "records/WohnungModel.h"
#include "records/ZaehlerModel.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class LocalStore;

// Where a meter sits, as far as the cached lists know: its property, its flat, and the meter
// list it belongs to (to open the reading screen there). Every part may be unknown.
struct MeterPlace
{
    std::optional<LSModel> property;
    std::optional<WohnungModel> flat;
    // The list that holds the meter, kept alive by `owner`; position: the meter's row.
    std::shared_ptr<const void> owner;
    const std::vector<ZaehlerModel>* meters = nullptr;
    int position = -1;

    const ZaehlerModel* meter() const
    {
        return meters && position >= 0 ? &(*meters)[size_t(position)] : nullptr;
    }
    // The meter's number, or its ident where the lists do not know it.
    QString meterLabel(const QString& ident) const;
};

// Finds a meter of a queued reading in the cached lists of its property: the property list of
// the login, the property's flats and each flat's meters (or the property's own meters). It
// reads only what that property has cached.
class MeterDirectory
{
public:
    explicit MeterDirectory(LocalStore& store);

    MeterPlace find(const QString& identZaehler, bool isZaehler, const QString& lsNr,
                    const QString& loginname) const;

private:
    LocalStore& m_store;
};
