#pragma once

#include "box/BoxProtocol.h"
#include "views/box/bloc/BLEConnectedCubit.h"
#include "views/box/bloc/BLERequestRunningCubit.h"
#include "views/box/bloc/BLERequestedMTUCubit.h"
#include "views/box/bloc/BLEisZaehlerScanningCubit.h"
#include "views/box/bloc/BoxScreenServices.h"
#include "views/box/bloc/HinweisCubit.h"

#include <QObject>
#include <QString>

class MessageSink;

// Everything the box screens keep about one box: the protocol with the lists the box answered,
// the installation list holder and the link holders. It belongs to that box alone; another box
// has a session of its own, which starts empty, so nothing read from one box reaches a command
// to another. The device's disconnect clears "connected" and "MTU asked for" here, since it
// may come after the dashboard that let the box go has closed. A command that ends without its
// answer is told to the user here, once, whichever screen sent it.
class BoxSession : public QObject
{
    Q_OBJECT
public:
    // `messages` (may be none) must outlive the session.
    BoxSession(BleCentral* central, QString deviceId, BoxProtocolTiming timing, Clock& clock,
               MessageSink* messages, QObject* parent = nullptr);

    BoxProtocol& protocol() { return m_protocol; }
    BLEConnectedCubit& connected() { return m_connected; }
    BLERequestedMTUCubit& mtu() { return m_mtu; }
    BLERequestRunningCubit& requestRunning() { return m_requestRunning; }
    BLEisZaehlerScanningCubit& scanning() { return m_scanning; }
    HinweisCubit& hinweis() { return m_hinweis; }

    // `shared` (radio, messages, scanner, clock) with this box's protocol and holders.
    BoxScreenServices services(BoxScreenServices shared);

private:
    QString m_deviceId;
    BoxProtocol m_protocol;
    BLEConnectedCubit m_connected;
    BLERequestedMTUCubit m_mtu;
    BLERequestRunningCubit m_requestRunning;
    BLEisZaehlerScanningCubit m_scanning;
    HinweisCubit m_hinweis;
};
