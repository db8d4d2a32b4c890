#pragma once

#include <QString>

// Where "Updaten" leads on each platform (settings).
struct UpdateLinks
{
    QString androidStore;
    QString iosStore;
    QString makerWebsite;
};
