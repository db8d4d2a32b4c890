#pragma once

#include "platform/share/ShareReceiver.h"

// Our own receiver where the platform has none: the host or a test hands files in.
class InProcessShareReceiver : public ShareReceiver
{
    Q_OBJECT
public:
    using ShareReceiver::ShareReceiver;

    void share(const QStringList& paths) { emit filesShared(paths); }
};
