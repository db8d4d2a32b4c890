#!/usr/bin/env bash
# Syntax check of the iOS host on Linux: compiles its Objective-C++ with clang against GNUstep's
# Foundation and the Qt and project headers, as iOS code (no code generation, no link). Not part
# of the build; the packaging_ios_syntax test runs it. Needs clang, libgnustep-base-dev and the
# project's Qt packages.
#
# GNUstep has no UserNotifications, UIKit or UniformTypeIdentifiers framework and Linux no
# Apple SDK: the declarations the host uses are written below from Apple's API, so those lines are type-checked against them, not
# against the SDK. Qt's headers take their Apple paths (QString::toNSString, ...) from the
# __APPLE__ define and the stand-in TargetConditionals.h, which says iOS.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/TargetConditionals.h" <<'SHIM'
#define TARGET_OS_MAC 1
#define TARGET_OS_IPHONE 1
#define TARGET_OS_IOS 1
#define TARGET_OS_OSX 0
#define TARGET_OS_TV 0
#define TARGET_OS_WATCH 0
#define TARGET_OS_VISION 0
#define TARGET_OS_SIMULATOR 0
#define TARGET_OS_MACCATALYST 0
SHIM
cat >"$work/Availability.h" <<'SHIM'
#define __IPHONE_OS_VERSION_MIN_REQUIRED 140000
#define __IPHONE_OS_VERSION_MAX_ALLOWED 160000
SHIM
: >"$work/AvailabilityMacros.h"
# GNUstep includes the blocks runtime's header once blocks are on; nothing here calls it.
cat >"$work/Block.h" <<'SHIM'
#ifdef __cplusplus
extern "C" {
#endif
void* _Block_copy(const void*);
void _Block_release(const void*);
#ifdef __cplusplus
}
#endif
#define Block_copy(block) ((__typeof(block))_Block_copy((const void*)(block)))
#define Block_release(block) _Block_release((const void*)(block))
SHIM

mkdir -p "$work/UserNotifications"
cat >"$work/UserNotifications/UserNotifications.h" <<'SHIM'
#import <Foundation/Foundation.h>

typedef NS_OPTIONS(NSUInteger, UNAuthorizationOptions) {
    UNAuthorizationOptionBadge = (1 << 0),
    UNAuthorizationOptionSound = (1 << 1),
    UNAuthorizationOptionAlert = (1 << 2),
};
typedef NS_OPTIONS(NSUInteger, UNNotificationPresentationOptions) {
    UNNotificationPresentationOptionBadge = (1 << 0),
    UNNotificationPresentationOptionSound = (1 << 1),
    UNNotificationPresentationOptionList = (1 << 3),
    UNNotificationPresentationOptionBanner = (1 << 4),
};

@interface UNNotificationSound : NSObject
@property(class, readonly, copy) UNNotificationSound* defaultSound;
@end

@interface UNNotificationContent : NSObject
@property(readonly, copy) NSString* title;
@property(readonly, copy) NSString* body;
@property(readonly, copy) NSDictionary* userInfo;
@property(readonly, copy) UNNotificationSound* sound;
@end

@interface UNMutableNotificationContent : UNNotificationContent
@property(copy) NSString* title;
@property(copy) NSString* body;
@property(copy) NSDictionary* userInfo;
@property(copy) UNNotificationSound* sound;
@end

@interface UNNotificationTrigger : NSObject
@property(readonly) BOOL repeats;
@end

@interface UNCalendarNotificationTrigger : UNNotificationTrigger
+ (instancetype)triggerWithDateMatchingComponents:(NSDateComponents*)dateComponents
                                          repeats:(BOOL)repeats;
@end

@interface UNNotificationRequest : NSObject
+ (instancetype)requestWithIdentifier:(NSString*)identifier
                              content:(UNNotificationContent*)content
                              trigger:(UNNotificationTrigger*)trigger;
@property(readonly, copy) UNNotificationContent* content;
@end

@interface UNNotification : NSObject
@property(readonly, copy) UNNotificationRequest* request;
@end

@interface UNNotificationResponse : NSObject
@property(readonly, copy) UNNotification* notification;
@end

@class UNUserNotificationCenter;

@protocol UNUserNotificationCenterDelegate <NSObject>
@optional
- (void)userNotificationCenter:(UNUserNotificationCenter*)center
       willPresentNotification:(UNNotification*)notification
         withCompletionHandler:(void (^)(UNNotificationPresentationOptions options))completionHandler;
- (void)userNotificationCenter:(UNUserNotificationCenter*)center
    didReceiveNotificationResponse:(UNNotificationResponse*)response
             withCompletionHandler:(void (^)(void))completionHandler;
@end

@interface UNUserNotificationCenter : NSObject
@property(weak) id<UNUserNotificationCenterDelegate> delegate;
+ (UNUserNotificationCenter*)currentNotificationCenter;
- (void)requestAuthorizationWithOptions:(UNAuthorizationOptions)options
                      completionHandler:(void (^)(BOOL granted, NSError* error))completionHandler;
- (void)addNotificationRequest:(UNNotificationRequest*)request
         withCompletionHandler:(void (^)(NSError* error))completionHandler;
- (void)removeAllPendingNotificationRequests;
- (void)removeAllDeliveredNotifications;
@end
SHIM

mkdir -p "$work/UIKit" "$work/UniformTypeIdentifiers"
cat >"$work/UniformTypeIdentifiers/UniformTypeIdentifiers.h" <<'SHIM'
#import <Foundation/Foundation.h>

@interface UTType : NSObject
@end

extern UTType* const UTTypeData;
SHIM
cat >"$work/UIKit/UIKit.h" <<'SHIM'
#import <Foundation/Foundation.h>
#import <UniformTypeIdentifiers/UniformTypeIdentifiers.h>

@class UIWindow;

@interface UIViewController : NSObject
@property(readonly) UIViewController* presentedViewController;
- (void)presentViewController:(UIViewController*)viewControllerToPresent
                     animated:(BOOL)flag
                   completion:(void (^)(void))completion;
@end

@interface UIView : NSObject
@property(readonly) UIWindow* window;
@end

@interface UIWindow : UIView
@property(strong) UIViewController* rootViewController;
@end

@class UIDocumentPickerViewController;

@protocol UIDocumentPickerDelegate <NSObject>
@optional
- (void)documentPicker:(UIDocumentPickerViewController*)controller
    didPickDocumentsAtURLs:(NSArray<NSURL*>*)urls;
- (void)documentPickerWasCancelled:(UIDocumentPickerViewController*)controller;
@end

@interface UIDocumentPickerViewController : UIViewController
- (instancetype)initForOpeningContentTypes:(NSArray<UTType*>*)contentTypes asCopy:(BOOL)asCopy;
@property(weak) id<UIDocumentPickerDelegate> delegate;
@property BOOL allowsMultipleSelection;
@end
SHIM

# shellcheck source=host/gnustep-syntax-check.sh
source "$repo/host/gnustep-syntax-check.sh" Qt6Widgets Qt6Quick Qt6Multimedia
# shellcheck disable=SC2034 # check_sources reads it through a nameref
ios_flags=(
    -fblocks -D__APPLE__
    -isystem /usr/include/qcoro6 -isystem /usr/include/qcoro6/qcoro
    -I"$here" -I"$repo/host/phone"
)
status=0
check_sources ios_flags "$here"/*.mm "$repo/host/phone/PhoneMain.cpp" || status=1
exit $status
