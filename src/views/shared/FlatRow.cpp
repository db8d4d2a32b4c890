/*
 * Builds the FlatRow for a flat; the two text helpers are also called alone by list roles, so of()
 * uses them too and both always show the same texts.
 */
#include "FlatRow.h"

#include "records/WohnungModel.h"
#include "views/shared/RecordValues.h"

FlatRow FlatRow::of(const WohnungModel& flat)
{
    FlatRow values;
    values.valid = true;
    values.ident = flat.ident.value_or(QString());
    // An absent number stays undefined here, while nrText below becomes "".
    values.nr = variantOf(flat.nr);
    values.lage = flat.lage.value_or(QString());
    values.nutzer = flat.nutzer.value_or(QString());
    values.status = flat.status;
    values.nrText = nrTextOf(flat);
    values.nutzerText = nutzerTextOf(flat);
    return values;
}

QString FlatRow::nrTextOf(const WohnungModel& flat)
{
    return flat.nr ? QString::number(*flat.nr) : QString();
}

QString FlatRow::nutzerTextOf(const WohnungModel& flat)
{
    return flat.nutzer.value_or(QStringLiteral("Null"));
}

#include "moc_FlatRow.cpp"
