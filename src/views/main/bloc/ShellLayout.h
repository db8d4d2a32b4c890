#pragma once

#include "views/main/model/IconItemModel.h"

#include <QStringList>

struct PlatformFlags;

namespace ShellTab {
inline const QString start = QStringLiteral("Start");
inline const QString ablesen = QStringLiteral("Ablesen");
inline const QString verbrauch = QStringLiteral("Verbrauch");
inline const QString hochladen = QStringLiteral("Hochladen");
inline const QString box = QStringLiteral("Box");
} // namespace ShellTab

// What the shell builds for an account: the tabs in index order, the bar items and the tabs
// that get a page stack. A bar item's position is its tab's index.
struct ShellLayout
{
    QStringList tabNames;
    QList<IconItem> barItems;
    QStringList pageStacks;

    static ShellLayout forAccount(bool isTenant, const PlatformFlags& platform);
    // The key of a tab's page stack; empty for a tab without one.
    static QString pageStackKey(const QString& tabName);
    // The QML type at the root of a tab.
    static QString rootScreen(const QString& tabName);
};
