#include "DarwinNotifications.h"

#include <QCoreApplication>
#include <QFuture>
#include <QPointer>
#include <QPromise>
#include <QTimeZone>
#include <qcoro/qcorofuture.h>

#import <UserNotifications/UserNotifications.h>
#include <memory>

namespace {
NSString* const payloadKey = @"payload";

NotificationOutcome notInitialised()
{
    return QStringLiteral("Notifications are not initialised");
}

// The notification centre answers on a queue of its own. Its completion handlers only fill a
// promise; the coroutine awaiting the promise's future resumes on the GUI thread.
using Promise = std::shared_ptr<QPromise<NotificationOutcome>>;

Promise startedPromise()
{
    auto promise = std::make_shared<QPromise<NotificationOutcome>>();
    promise->start();
    return promise;
}

void fulfil(const Promise& promise, NotificationOutcome outcome)
{
    promise->addResult(std::move(outcome));
    promise->finish();
}

QCoro::Task<NotificationOutcome> add(UNNotificationRequest* request)
{
    const Promise promise = startedPromise();
    const QFuture<NotificationOutcome> answer = promise->future();
    [[UNUserNotificationCenter currentNotificationCenter]
        addNotificationRequest:request
         withCompletionHandler:^(NSError* error) {
           fulfil(promise,
                  error ? NotificationOutcome(QString::fromNSString(error.localizedDescription))
                        : std::nullopt);
         }];
    co_return co_await answer;
}

UNMutableNotificationContent* contentOf(const Notification& notification)
{
    UNMutableNotificationContent* content = [[UNMutableNotificationContent alloc] init];
    content.title = notification.title.toNSString();
    content.body = notification.body.toNSString();
    content.sound = [UNNotificationSound defaultSound];
    if (!notification.payload.isNull()) {
        content.userInfo = @{payloadKey : notification.payload.toNSString()};
    }
    return content;
}

NSString* identifierOf(const Notification& notification)
{
    return [NSString stringWithFormat:@"%d", notification.id];
}

// Day, hour and minute of `at` in its zone's calendar.
NSDateComponents* componentsIn(const QDateTime& at)
{
    NSCalendar* calendar = [NSCalendar calendarWithIdentifier:NSCalendarIdentifierGregorian];
    calendar.timeZone = at.timeZone().toNSTimeZone();
    NSDateComponents* components = [[NSDateComponents alloc] init];
    components.calendar = calendar;
    components.timeZone = calendar.timeZone;
    components.day = at.date().day();
    components.hour = at.time().hour();
    components.minute = at.time().minute();
    return components;
}

// A monthly trigger matches day, hour and minute, so the system keeps the wall-clock time;
// a single one also names year, month and second. An absolute time is the same instant in
// every zone, so it is given in UTC.
NSDateComponents* triggerComponents(const QDateTime& at, const ScheduleOptions& options)
{
    if (options.repeat == RepeatMatch::DayOfMonthAndTime) {
        return componentsIn(at);
    }
    const QDateTime when = options.absoluteTime ? at.toUTC() : at;
    NSDateComponents* components = componentsIn(when);
    components.year = when.date().year();
    components.month = when.date().month();
    components.second = when.time().second();
    return components;
}
} // namespace

@interface ZelvoraNotificationDelegate : NSObject <UNUserNotificationCenterDelegate>
@property(nonatomic) UNNotificationPresentationOptions presentation;
- (instancetype)initWithOwner:(DarwinNotifications*)owner;
@end

@implementation ZelvoraNotificationDelegate {
    QPointer<DarwinNotifications> _owner;
}

- (instancetype)initWithOwner:(DarwinNotifications*)owner
{
    self = [super init];
    if (self) {
        _owner = owner;
    }
    return self;
}

// Shown also while the application is in front, as the settings ask.
- (void)userNotificationCenter:(UNUserNotificationCenter*)center
       willPresentNotification:(UNNotification*)notification
         withCompletionHandler:(void (^)(UNNotificationPresentationOptions))completionHandler
{
    completionHandler(self.presentation);
}

- (void)userNotificationCenter:(UNUserNotificationCenter*)center
    didReceiveNotificationResponse:(UNNotificationResponse*)response
             withCompletionHandler:(void (^)(void))completionHandler
{
    id payload = response.notification.request.content.userInfo[payloadKey];
    const QString text =
        [payload isKindOfClass:[NSString class]] ? QString::fromNSString(payload) : QString();
    QPointer<DarwinNotifications> owner = _owner;
    QMetaObject::invokeMethod(
        qApp,
        [owner, text] {
            if (owner) {
                owner->tapped(text);
            }
        },
        Qt::QueuedConnection);
    completionHandler();
}
@end

struct DarwinNotifications::Delegate
{
    ZelvoraNotificationDelegate* object = nil;
};

DarwinNotifications::DarwinNotifications(QObject* parent)
    : LocalNotifications(parent), m_delegate(std::make_unique<Delegate>())
{}

DarwinNotifications::~DarwinNotifications()
{
    UNUserNotificationCenter* center = [UNUserNotificationCenter currentNotificationCenter];
    if (m_delegate->object && center.delegate == m_delegate->object) {
        center.delegate = nil;
    }
}

QCoro::Task<NotificationOutcome> DarwinNotifications::initialize(NotificationInitSettings settings)
{
    const DarwinInitializationSettings& ios = settings.ios;
    UNNotificationPresentationOptions presentation = 0;
    if (ios.presentAlert) {
        presentation |=
            UNNotificationPresentationOptionBanner | UNNotificationPresentationOptionList;
    }
    if (ios.presentSound) {
        presentation |= UNNotificationPresentationOptionSound;
    }
    if (ios.presentBadge) {
        presentation |= UNNotificationPresentationOptionBadge;
    }
    // Set before anything is awaited: the tap that launched the application goes to it.
    m_delegate->object = [[ZelvoraNotificationDelegate alloc] initWithOwner:this];
    m_delegate->object.presentation = presentation;
    UNUserNotificationCenter* center = [UNUserNotificationCenter currentNotificationCenter];
    center.delegate = m_delegate->object;
    m_initialized = true;

    UNAuthorizationOptions requested = 0;
    if (ios.requestAlertPermission) {
        requested |= UNAuthorizationOptionAlert;
    }
    if (ios.requestSoundPermission) {
        requested |= UNAuthorizationOptionSound;
    }
    if (ios.requestBadgePermission) {
        requested |= UNAuthorizationOptionBadge;
    }
    if (requested == 0) {
        co_return std::nullopt;
    }
    const Promise promise = startedPromise();
    const QFuture<NotificationOutcome> answer = promise->future();
    [center requestAuthorizationWithOptions:requested
                          completionHandler:^(BOOL granted, NSError* error) {
                            if (error) {
                                fulfil(promise, QString::fromNSString(error.localizedDescription));
                            } else if (!granted) {
                                fulfil(promise, QStringLiteral("Notifications are not allowed"));
                            } else {
                                fulfil(promise, std::nullopt);
                            }
                          }];
    co_return co_await answer;
}

bool DarwinNotifications::isInitialized() const
{
    return m_initialized;
}

QCoro::Task<NotificationOutcome> DarwinNotifications::show(Notification notification)
{
    if (!m_initialized) {
        co_return notInitialised();
    }
    co_return co_await add([UNNotificationRequest requestWithIdentifier:identifierOf(notification)
                                                                content:contentOf(notification)
                                                                trigger:nil]);
}

QCoro::Task<NotificationOutcome>
DarwinNotifications::zonedSchedule(Notification notification, QDateTime at, ScheduleOptions options)
{
    if (!m_initialized) {
        co_return notInitialised();
    }
    if (!at.isValid()) {
        co_return QStringLiteral("Invalid notification time");
    }
    UNCalendarNotificationTrigger* trigger = [UNCalendarNotificationTrigger
        triggerWithDateMatchingComponents:triggerComponents(at, options)
                                  repeats:options.repeat == RepeatMatch::DayOfMonthAndTime];
    // The id is the identifier, so scheduling again replaces the pending one.
    co_return co_await add([UNNotificationRequest requestWithIdentifier:identifierOf(notification)
                                                                content:contentOf(notification)
                                                                trigger:trigger]);
}

QCoro::Task<NotificationOutcome> DarwinNotifications::cancelAll()
{
    if (!m_initialized) {
        co_return notInitialised();
    }
    UNUserNotificationCenter* center = [UNUserNotificationCenter currentNotificationCenter];
    [center removeAllPendingNotificationRequests];
    [center removeAllDeliveredNotifications];
    co_return std::nullopt;
}

void DarwinNotifications::tapped(const QString& payload)
{
    emit notificationTapped(payload);
}
