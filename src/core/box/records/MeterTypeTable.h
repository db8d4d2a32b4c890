#pragma once

#include <QString>
#include <QtGlobal>

// Display texts and chart colours of the box's two-digit meter type codes.
QString shortTypToLongTyp(const QString& code); // "" for an unknown code
// 0xAARRGGBB, as QColor takes it; white for an unknown code.
quint32 getColor(const QString& code);
