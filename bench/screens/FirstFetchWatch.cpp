/*
 * Watches every object's events through an application-wide filter until the list screen's bloc is
 * found. Each child added to the object named liegenschaftenScreen gets its creation time from the
 * frame clock. The first such child queues follow(), which retries on later event loop turns until
 * the screen's bloc property yields a GetLSBloc. Then the bloc's own creation time becomes the
 * fetch time, the filter is removed and the first later LSLoaded state is timed.
 */
#include "FirstFetchWatch.h"

#include "FrameClock.h"
#include "views/liegenschaften/bloc/GetLSBloc.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QJSValue>

GetLSBloc* blocOf(QObject* screen)
{
    const QVariant value = screen->property("bloc");
    QObject* object = value.value<QObject*>();
    // A property set from QML can arrive as a QJSValue rather than a plain QObject pointer.
    if (!object && value.canConvert<QJSValue>()) {
        object = value.value<QJSValue>().toQObject();
    }
    return qobject_cast<GetLSBloc*>(object);
}

FirstFetchWatch::FirstFetchWatch(const FrameClock& clock) : m_clock(clock)
{
    QCoreApplication::instance()->installEventFilter(this);
}

FirstFetchWatch::~FirstFetchWatch()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool FirstFetchWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ChildAdded && !m_bloc &&
        watched->objectName() == QLatin1String("liegenschaftenScreen")) {
        m_childBirthsMs.insert(static_cast<QChildEvent*>(event)->child(), m_clock.nowMs());
        if (!m_screen) {
            m_screen = watched;
            // The bloc is still being built here; it can be asked for once the screen is done.
            QMetaObject::invokeMethod(
                this, [this] { follow(); }, Qt::QueuedConnection);
        }
    }
    return false;
}

void FirstFetchWatch::follow()
{
    GetLSBloc* bloc = m_screen ? blocOf(m_screen) : nullptr;
    if (!bloc) {
        // Retries stop once the screen is destroyed, because the QPointer then turns null.
        if (m_screen) {
            QMetaObject::invokeMethod(
                this, [this] { follow(); }, Qt::QueuedConnection);
        }
        return;
    }
    m_bloc = bloc;
    m_fetchMs = m_childBirthsMs.value(bloc, -1);
    QCoreApplication::instance()->removeEventFilter(this);
    m_late = bloc->kind() == GetLSBloc::LSLoaded;
    connect(bloc, &GetLSBloc::stateChanged, this, [this](GetLSBloc::Kind kind) {
        if (kind == GetLSBloc::LSLoaded && m_loadedMs < 0) {
            m_loadedMs = m_clock.nowMs();
            m_rows = m_bloc->listModel()->rowCount();
        }
    });
}
