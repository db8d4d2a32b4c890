/*
 * Turns one camera scan session into an awaitable result. scan listens for the session's finished
 * signal, starts the session and suspends until a code or nullopt arrives. The destructor cancels
 * any running session.
 */
#include "platform/barcode/CameraBarcodeScanner.h"

#include "system/BlePendingResult.h"

#include <QPointer>

CameraBarcodeScanner::~CameraBarcodeScanner()
{
    m_session.cancel();
}

QCoro::Task<std::optional<QString>> CameraBarcodeScanner::scan(Request request)
{
    auto result = BlePendingResult<std::optional<QString>>::create();
    // Connected before begin, so a session that finishes at once still completes the waiter.
    const QMetaObject::Connection finished =
        connect(&m_session, &CameraScanSession::finished, this,
                [result](const std::optional<QString>& code) { result->complete(code); });
    if (!m_session.begin(request)) {
        disconnect(finished);
        co_return std::nullopt;
    }
    const QPointer<CameraBarcodeScanner> self(this);
    const auto code = co_await result->wait();
    // Disconnected only if the scanner still exists; destroying the scanner removes the connection
    // anyway, since it is the context object.
    if (self) {
        disconnect(finished);
    }
    // An empty result from the wait becomes nullopt, the same as a cancelled scan.
    co_return code.value_or(std::nullopt);
}

#include "moc_CameraBarcodeScanner.cpp"
