#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

class LocalStore;

// The properties made available offline: when each was prepared last and how many of its
// meters could not be loaded then. A preparation that did not finish leaves the mark as it was.
class PreparedProperties
{
public:
    static constexpr const char* boxName = "preparedProperties";

    struct Mark
    {
        QDateTime preparedAt;
        int missingMeters = 0;
    };

    explicit PreparedProperties(LocalStore& store);

    // Store errors reach the caller.
    void put(const QString& lsNr, const Mark& mark);
    // None when never prepared; a store error is logged and reads as none.
    std::optional<Mark> of(const QString& lsNr) const;

private:
    LocalStore& m_store;
};
