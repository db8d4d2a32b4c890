#pragma once

#import <AppKit/AppKit.h>

class PluginRegistry;

// Hosts the application package in a native view. Creating it starts Qt (unless the process
// already has a QApplication); the host registers the platform plug-ins in its registry; when
// its view first appears it starts the application and embeds the root window in the view.
@interface ZelvoraViewController : NSViewController

- (instancetype)init;

// The plug-in registry the application is started with.
- (PluginRegistry&)registry;

@end
