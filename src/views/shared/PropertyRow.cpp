/*
 * Builds the PropertyRow for a property, filling plzOrt and zeitraum through the same helpers the
 * list roles call alone, so both show identical texts.
 */
#include "PropertyRow.h"

#include "records/LSModel.h"

PropertyRow PropertyRow::of(const LSModel& property)
{
    PropertyRow values;
    values.valid = true;
    values.nr = property.nr.value_or(QString());
    values.ident = property.ident.value_or(QString());
    values.strasse = property.strasse.value_or(QString());
    values.plz = property.plz.value_or(QString());
    values.ort = property.ort.value_or(QString());
    values.status = property.status;
    // Absent flags count as false.
    values.hatZaehlerLS = property.hatZaehlerLS.value_or(false);
    values.hatBoxDP = property.hatBoxDP.value_or(false);
    values.abrVon = property.abrVon.value_or(QString());
    values.abrBis = property.abrBis.value_or(QString());
    values.plzOrt = plzOrtOf(property);
    values.zeitraum = zeitraumOf(property);
    return values;
}

QString PropertyRow::plzOrtOf(const LSModel& property)
{
    // The space is always added: with plz and ort both absent the text is " ", and with only ort
    // absent it ends in a space.
    return property.plz.value_or(QString()) + QLatin1Char(' ') + property.ort.value_or(QString());
}

QString PropertyRow::zeitraumOf(const LSModel& property)
{
    return property.abrVon.value_or(QString()) + QStringLiteral(" - ") +
           property.abrBis.value_or(QString());
}

#include "moc_PropertyRow.cpp"
