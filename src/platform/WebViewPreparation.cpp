#include "WebViewPreparation.h"

#include "platform/Platform.h"

#include <QCoreApplication>

#if defined(ZELVORA_WITH_WEBVIEW) && defined(QT_STATIC)
#include <QtWebView/QtWebView>
#endif

void prepareWebView()
{
#ifdef ZELVORA_WITH_WEBVIEW
#ifdef QT_STATIC
    // Static Qt has no start-up hook that prepares the web view's plug-in.
    QtWebView::initialize();
#elif !defined(Q_OS_ANDROID)
    // Only the phones' "Verbrauch" tab shows the portal inside the application; the desktop
    // hands it to the browser. Where the phone screens run on a desktop (the platform
    // override), QtWebEngine backs the view and draws through the global shared OpenGL context,
    // which exists only when asked for before the application object; without it the first
    // web view aborts the process. Everywhere else that context would only delay the first
    // frame: making it loads the OpenGL driver before anything else starts.
    if (Platform::flags().isMobile) {
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    }
#endif
#endif
}
