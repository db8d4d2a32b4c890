#pragma once

#include "platform/LocalNotifications.h"

// Notifications kept by the running application itself, for platforms without a
// notification service of their own and for the phone paths run on a desktop.
class InProcessNotifications : public LocalNotifications
{
    Q_OBJECT
public:
    using LocalNotifications::LocalNotifications;

    bool initialize() override;
    bool isInitialized() const override;

private:
    bool m_initialized = false;
};
