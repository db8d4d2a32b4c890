#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>

// Android's long-text style; the flags say which texts the platform renders as HTML.
struct BigTextStyle
{
    QString bigText;
    bool htmlFormatBigText = false;
    QString contentTitle;
    bool htmlFormatContentTitle = false;
    QString summaryText;
    bool htmlFormatSummaryText = false;
    bool htmlFormatContent = false;
    bool htmlFormatTitle = false;
};

// Android's per-notification settings; everything not named here stays at the platform default.
struct AndroidNotificationDetails
{
    // NotificationManager's IMPORTANCE_MAX and NotificationCompat's PRIORITY_HIGH.
    static constexpr int importanceMax = 5;
    static constexpr int priorityHigh = 1;

    QString channelId;
    QString channelName;
    std::optional<QString> channelDescription;
    int importance = importanceMax;
    int priority = priorityHigh;
    QString ticker;
    bool createChannelIfMissing = true;
    std::optional<BigTextStyle> style;
};

// iOS and macOS take their platform defaults, so the Darwin side carries nothing yet.
struct NotificationDetails
{
    AndroidNotificationDetails android;
};

struct DarwinInitializationSettings
{
    bool requestAlertPermission = false;
    bool requestSoundPermission = false;
    bool requestBadgePermission = false;
    bool presentAlert = true;
    bool presentSound = true;
    bool presentBadge = true;
};

struct NotificationInitSettings
{
    // Name of the drawable resource used as the small icon.
    QString androidIcon;
    DarwinInitializationSettings ios;
    DarwinInitializationSettings macos;
};

struct Notification
{
    int id = 0;
    QString title;
    QString body;
    NotificationDetails details;
    // A null text means the notification carries no payload.
    QString payload;
};

enum class RepeatMatch {
    // Fires once.
    None,
    // Fires again on the same day of every month at the same wall-clock time.
    DayOfMonthAndTime,
};

struct ScheduleOptions
{
    RepeatMatch repeat = RepeatMatch::None;
    // Android: may fire while the device idles.
    bool allowWhileIdle = false;
    // iOS: the time is an absolute point in time, not a wall-clock time.
    bool absoluteTime = false;
};

// The error text of a failed platform call, or nothing when it succeeded.
using NotificationOutcome = std::optional<QString>;
