#import <AppKit/AppKit.h>

int main(int argc, char* argv[])
{
    // The bundle's main interface file creates the AppDelegate and the MainWindow; the window
    // starts Qt and the application package when it wakes.
    NSApplicationMain(argc, const_cast<const char**>(argv));
    return 0;
}
