/*
 * Holds one swiped deletion at a time. hold journals it through the repository's writes, starts
 * the single-shot undo timer and keeps the entry. When the timer fires, another hold arrives or
 * the application is suspended or hidden, sendNow passes the entry to the owner's send callback.
 * undo releases it from the journal instead, and take is the shared step that stops the timer,
 * clears the entry and emits holdingChanged.
 */
#include "HeldDeletion.h"

#include "service/MessageSink.h"
#include "service/ReadingWrites.h"
#include "service/Repository.h"

#include <QDebug>
#include <QGuiApplication>

HeldDeletion::HeldDeletion(RepositoryFactory repositories, MessageSink& messages, Send send,
                           QObject* parent)
    : QObject(parent), m_repositories(std::move(repositories)), m_messages(messages),
      m_send(std::move(send))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(undoTime);
    connect(&m_timer, &QTimer::timeout, this, &HeldDeletion::sendNow);
    // A phone may end a process in the background without a word.
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(application, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) {
                    if (state == Qt::ApplicationSuspended || state == Qt::ApplicationHidden) {
                        sendNow();
                    }
                });
    }
}

void HeldDeletion::hold(Entry entry)
{
    // The earlier hold is sent first, so at most one deletion is held at once.
    sendNow();
    try {
        // The journal's handle is kept in the write so that undo can release it. If journalling
        // throws, the entry is sent at once and nothing is held.
        entry.write.held = m_repositories()->writes().hold(entry.write);
    } catch (const std::exception& error) {
        qWarning().noquote() << "Deletion not held:" << error.what();
        m_send(std::move(entry));
        return;
    }
    m_entry = std::move(entry);
    m_timer.start();
    emit holdingChanged();
}

void HeldDeletion::sendNow()
{
    if (auto entry = take()) {
        m_send(std::move(*entry));
    }
}

std::optional<HeldDeletion::Entry> HeldDeletion::undo()
{
    auto entry = take();
    if (!entry) {
        return std::nullopt;
    }
    try {
        // The entry is already taken at this point, so if the release fails it is sent and the
        // caller gets nothing back; the row stays removed.
        m_repositories()->writes().releaseHold(*entry->write.held);
    } catch (const std::exception& error) {
        qWarning().noquote() << "Undo of the deletion failed:" << error.what();
        m_messages.showErrorToast(
            QStringLiteral("Rückgängig nicht möglich: Der Wert wird gelöscht."));
        m_send(std::move(*entry));
        return std::nullopt;
    }
    return entry;
}

std::optional<HeldDeletion::Entry> HeldDeletion::take()
{
    m_timer.stop();
    // m_entry is emptied before the signal, so listeners already read holding() as false.
    auto entry = std::exchange(m_entry, std::nullopt);
    if (entry) {
        emit holdingChanged();
    }
    return entry;
}

#include "moc_HeldDeletion.cpp"
