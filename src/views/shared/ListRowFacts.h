#pragma once

#include "completion/RoundProgress.h"
#include "service/PreparedProperties.h"

#include <QHash>
#include <QString>

#include <optional>

class LocalStore;

// What the property and flat lists show beside a row's own fields: the round's progress
// ("12/20") and when a property was made available offline. Read from the local store, never
// from the service; each answer is kept until forget(), so a list that scrolls asks the store
// once per row.
class ListRowFacts
{
public:
    explicit ListRowFacts(
        LocalStore& store, RoundProgress::Clock now = [] { return QDateTime::currentDateTime(); });

    std::optional<RoundFigure> flatFigure(const QString& wohnungIdent);
    std::optional<RoundFigure> propertyFigure(const QString& lsNr);
    std::optional<PreparedProperties::Mark> offlineMark(const QString& lsNr);
    // After a save, a preparation or a day change the store holds other answers.
    void forget();

    // "12/20"; "" when not known or the list has no meters.
    static QString figureText(const std::optional<RoundFigure>& figure);
    // "Offline verfügbar · Stand 16.12.2026 09:14", with "(unvollständig)" when lists were
    // missing; "" when never prepared.
    static QString markText(const std::optional<PreparedProperties::Mark>& mark);
    // "offline 16.12. 09:14" ("offline* …" when lists were missing), for a narrow column.
    static QString shortMarkText(const std::optional<PreparedProperties::Mark>& mark);

private:
    RoundProgress m_progress;
    PreparedProperties m_marks;
    QHash<QString, std::optional<RoundFigure>> m_flats;
    QHash<QString, std::optional<RoundFigure>> m_properties;
    QHash<QString, std::optional<PreparedProperties::Mark>> m_marksByProperty;
};
