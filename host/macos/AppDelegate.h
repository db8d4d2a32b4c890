#pragma once

#import <AppKit/AppKit.h>

// Qt has no application delegate class to derive from, so this is a plain delegate of our own.
// It stays NSApp's delegate: ZelvoraViewController starts Qt as a plug-in application, which
// keeps Qt from installing its own delegate and main menu.
@interface AppDelegate : NSObject <NSApplicationDelegate>
@end
