#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

class KeyedBox;
class LocalStore;

// Of a flat's or a property's meters, how many were read within the completion window.
struct RoundFigure
{
    int read = 0;
    int total = 0;

    bool operator==(const RoundFigure&) const = default;
};

// How far the round through a property or a flat has come, worked out from the cached meter
// lists and their last-reading dates alone: it asks the service nothing, and the window is
// measured at the clock's now, so a reading that ages out of it stops counting. Only the
// flats' meters count, as they do for the green marks; a property's own meters do not.
class RoundProgress
{
public:
    using Clock = std::function<QDateTime()>;

    explicit RoundProgress(
        LocalStore& store, Clock now = [] { return QDateTime::currentDateTime(); });

    // None when the flat's meter list is not cached.
    std::optional<RoundFigure> ofFlat(const QString& wohnungIdent);
    // None unless the property's flat list and every one of its flats' meter lists are cached.
    std::optional<RoundFigure> ofProperty(const QString& lsNr);

private:
    KeyedBox& cache();

    LocalStore& m_store;
    Clock m_now;
};
