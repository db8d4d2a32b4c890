#import "MainWindow.h"

#include "GeneratedPluginRegistrant.h"
#import "ZelvoraViewController.h"

@implementation MainWindow

// Nib loading creates the window through this initialiser; nothing is changed on the way.
- (instancetype)initWithContentRect:(NSRect)contentRect
                          styleMask:(NSWindowStyleMask)style
                            backing:(NSBackingStoreType)backingStoreType
                              defer:(BOOL)flag
{
    return [super initWithContentRect:contentRect
                            styleMask:style
                              backing:backingStoreType
                                defer:flag];
}

- (void)awakeFromNib
{
    ZelvoraViewController* controller = [[ZelvoraViewController alloc] init];
    // Becoming the content view controller resizes the window to the controller's empty view;
    // the size and position from the interface file are put back right after.
    const NSRect frame = self.frame;
    self.contentViewController = controller;
    [self setFrame:frame display:YES];
    // Before the view appears, which is when the controller starts the application.
    RegisterGeneratedPlugins([controller registry]);
    [super awakeFromNib];
}

@end
