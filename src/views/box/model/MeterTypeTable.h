#pragma once

#include <QRgb>
#include <QString>

// Display texts and chart colours of the box's two-digit meter type codes.
QString shortTypToLongTyp(const QString& code); // "" for an unknown code
QRgb getColor(const QString& code);             // white for an unknown code
