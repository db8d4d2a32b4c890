#include "InProcessNotifications.h"

bool InProcessNotifications::initialize()
{
    m_initialized = true;
    return true;
}

bool InProcessNotifications::isInitialized() const
{
    return m_initialized;
}
