#include "FlatRow.h"

#include "records/WohnungModel.h"
#include "views/shared/RecordValues.h"

FlatRow FlatRow::of(const WohnungModel& flat)
{
    FlatRow values;
    values.valid = true;
    values.ident = flat.ident.value_or(QString());
    values.nr = variantOf(flat.nr);
    values.lage = flat.lage.value_or(QString());
    values.nutzer = flat.nutzer.value_or(QString());
    values.status = flat.status;
    values.nrText = flat.nr ? QString::number(*flat.nr) : QString();
    values.nutzerText = flat.nutzer.value_or(QStringLiteral("Null"));
    return values;
}
