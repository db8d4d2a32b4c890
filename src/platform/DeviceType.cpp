/*
 * Classifies the device as phone or tablet, either from a given logical window size or from the
 * first visible top-level window.
 */
#include "DeviceType.h"

#include <QGuiApplication>
#include <QWindow>

#include <algorithm>
#include <cmath>

DeviceType getDeviceType(const QSizeF& logicalWindowSize)
{
    const qreal width = logicalWindowSize.width();
    const qreal height = logicalWindowSize.height();
    // A NaN side cannot be compared, so the device counts as a tablet.
    if (std::isnan(width) || std::isnan(height)) {
        return DeviceType::Tablet;
    }
    // For example, 400×800 has a shorter side of 400, which is under 550, so it is a phone;
    // 600×1000 is a tablet.
    return std::min(width, height) < 550 ? DeviceType::Phone : DeviceType::Tablet;
}

DeviceType getDeviceType()
{
    const auto windows = QGuiApplication::topLevelWindows();
    const auto visible = std::find_if(windows.begin(), windows.end(),
                                      [](const QWindow* window) { return window->isVisible(); });
    // With no visible window, the device counts as a tablet.
    if (visible == windows.end()) {
        return DeviceType::Tablet;
    }
    return getDeviceType(QSizeF((*visible)->size()));
}
