#import "ZelvoraViewController.h"

#include "app/ZelvoraApplication.h"
#include "platform/PluginRegistry.h"
#include "service/ServiceSettings.h"

#include <QApplication>
#include <QByteArray>
#include <QDebug>
#include <QQuickWindow>
#include <QWindow>

#include <memory>
#include <vector>

namespace {
// QApplication keeps argc and argv for its whole life, so they live in static storage.
std::unique_ptr<QApplication> createApplication()
{
    static std::vector<QByteArray> arguments;
    static std::vector<char*> argv;
    static int argc = 0;
    for (NSString* argument in [[NSProcessInfo processInfo] arguments]) {
        arguments.emplace_back([argument UTF8String]);
    }
    for (QByteArray& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    argc = static_cast<int>(arguments.size());

    // NSApplicationMain owns the run loop, the delegate and the main menu. As a plug-in
    // application Qt leaves those alone and processes its events from that run loop.
    QCoreApplication::setAttribute(Qt::AA_PluginApplication);
    // A widgets application: the chart screens need it.
    auto application = std::make_unique<QApplication>(argc, argv.data());
    QApplication::setOrganizationName(QStringLiteral("Zelvora"));
    QApplication::setApplicationName(QStringLiteral("Zelvora"));
    QApplication::setApplicationVersion(QStringLiteral(ZELVORA_VERSION));
    return application;
}
} // namespace

@implementation ZelvoraViewController {
    std::unique_ptr<QApplication> _application; // null when the process had one already
    std::unique_ptr<PluginRegistry> _registry;
    std::unique_ptr<ZelvoraApplication> _zelvora;
    std::unique_ptr<QWindow> _container; // Qt's handle on our view
}

- (instancetype)init
{
    return [self initWithNibName:nil bundle:nil];
}

- (instancetype)initWithNibName:(NSString*)nibName bundle:(NSBundle*)bundle
{
    self = [super initWithNibName:nibName bundle:bundle];
    if (self) {
        if (!QCoreApplication::instance()) {
            _application = createApplication();
        }
        _registry = std::make_unique<PluginRegistry>();
        [[NSNotificationCenter defaultCenter] addObserver:self
                                                 selector:@selector(applicationWillTerminate:)
                                                     name:NSApplicationWillTerminateNotification
                                                   object:nil];
    }
    return self;
}

- (void)dealloc
{
    [[NSNotificationCenter defaultCenter] removeObserver:self];
    [self shutDown];
}

- (PluginRegistry&)registry
{
    return *_registry;
}

// No nib: a plain view that the root window fills.
- (void)loadView
{
    self.view = [[NSView alloc] initWithFrame:NSZeroRect];
}

// Not in viewDidLoad: that runs while the window takes this controller as its content, before
// the host has registered the plug-ins.
- (void)viewWillAppear
{
    [super viewWillAppear];
    if (!_zelvora) {
        [self startApplication];
    }
}

- (void)startApplication
{
    _zelvora = std::make_unique<ZelvoraApplication>(
        *_registry, ServiceSettings::load(QCoreApplication::arguments()));
    QQuickWindow* root = _zelvora->start() ? _zelvora->showRoot() : nullptr;
    if (!root) {
        qCritical().noquote() << "Zelvora could not start; quitting";
        // Deferred: the main interface file may still be loading.
        [NSApp performSelector:@selector(terminate:) withObject:nil afterDelay:0];
        return;
    }
    [self embedRootWindow:root];
}

// The root window becomes a child of a foreign QWindow that wraps our view, rather than having
// its NSView moved by hand: that way Qt knows it is a child, drops the NSWindow it made when
// the root screen showed itself, and keeps geometry, exposure and input consistent.
- (void)embedRootWindow:(QQuickWindow*)root
{
    NSView* view = self.view;
    _container.reset(QWindow::fromWinId(reinterpret_cast<WId>((__bridge void*)view)));
    root->setParent(_container.get());
    // Filling the view leaves no offset, so the view's unflipped coordinates do not matter.
    const NSSize size = view.bounds.size;
    root->setGeometry(0, 0, qRound(size.width), qRound(size.height));
    root->setVisible(true);
    // AppKit resizes Qt's view with ours; Qt follows its view's frame.
    NSView* rootView = (__bridge NSView*)reinterpret_cast<void*>(root->winId());
    rootView.autoresizingMask = NSViewWidthSizable | NSViewHeightSizable;
    // Makes Qt's view the first responder, which is also how Qt learns that the window is
    // active: typing reaches the application without a first click.
    root->requestActivate();
}

// AppKit exits the process right after this, so Qt is torn down here. It runs from AppKit's
// terminate (window closed, Quit), never from inside a Qt call.
- (void)applicationWillTerminate:(NSNotification*)notification
{
    [self shutDown];
}

// The application first (its engine deletes the root window, a child of the view wrapper), then
// the wrapper, the plug-ins (this writes the preferences out) and Qt last.
- (void)shutDown
{
    _zelvora.reset();
    _container.reset();
    _registry.reset();
    _application.reset();
}

@end
