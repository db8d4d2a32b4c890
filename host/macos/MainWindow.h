#pragma once

#import <AppKit/AppKit.h>

// The main window of MainMenu.xib. When it wakes it puts the Qt view into itself and registers
// the platform plug-ins with it.
@interface MainWindow : NSWindow
@end
