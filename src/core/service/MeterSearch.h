#pragma once

#include "records/LSModel.h"
#include "records/WohnungModel.h"
#include "records/ZaehlerModel.h"

#include <QString>

#include <optional>
#include <vector>

class LocalStore;

// A meter found by its number, with the property and flat it sits in.
struct MeterHit
{
    LSModel property;
    // None for a property's own meter.
    std::optional<WohnungModel> flat;
    ZaehlerModel meter;
};

// Finds meters by the number printed on them across the reader's cached lists: the login's
// property list, each property's flats with their meter lists and the property's own meters.
// It reads the store only; what was never fetched (or prepared) cannot be found.
class MeterSearch
{
public:
    static constexpr int defaultLimit = 100;

    explicit MeterSearch(LocalStore& store);

    // Meters whose number contains `text`, both compared as normalised, in the order of the
    // lists; at most `limit`. Nothing for a text that normalises to nothing.
    std::vector<MeterHit> find(const QString& text, const QString& loginname,
                               int limit = defaultLimit) const;

    // A number as it is compared: upper case, without blanks, and without the zeros a run of
    // digits starts with (one zero stays of a run of zeros alone), so "0012 345" finds
    // "WZ12345".
    static QString normalised(const QString& number);

private:
    LocalStore& m_store;
};
