#import "AppDelegate.h"

@implementation AppDelegate

// A single-window program: closing the window ends it.
- (BOOL)applicationShouldTerminateAfterLastWindowClosed:(NSApplication*)sender
{
    return YES;
}

@end
