/*
 * Drives page 1 of the upload. The chosen file lives in the shared FileCubit: this object only
 * forwards picks and deletions to it, and re-emits its stateChanged as fileChanged. A row's
 * "Hochladen" looks up the row in GetLSBloc's list model, asks the repository for that property's
 * GUID, and then either opens page 2 or reports the refusal. Both asynchronous steps are
 * coroutines that keep a QPointer to this object, so an answer that arrives after it is destroyed
 * is dropped.
 */
#include "VBoxLSState.h"

#include "service/Repository.h"
#include "upload/FileCompatibility.h"
#include "views/upload/bloc/FileCubit.h"
#include "views/upload/bloc/FileKind.h"

#include <QDebug>

VBoxLSState::VBoxLSState(Services services, QObject* parent)
    : QObject(parent), m_services(std::move(services)), m_picker(m_services.picker),
      m_bloc(new GetLSBloc(m_services.repositories, *m_services.preferences, *m_services.messages,
                           nullptr, this))
{
    // Without a FileCubit nothing is connected. fileChanged then never fires, and every file
    // getter returns an empty string.
    if (m_services.files) {
        connect(m_services.files, &FileCubit::stateChanged, this, &VBoxLSState::fileChanged);
    }
}

QString VBoxLSState::fileName() const
{
    return m_services.files ? m_services.files->fileName() : QString();
}

QString VBoxLSState::filePath() const
{
    return m_services.files ? m_services.files->filePath() : QString();
}

QString VBoxLSState::fileKind() const
{
    // The kind is derived from the file name's extension alone, so no file (an empty name) goes
    // through the same lookup.
    return FileKind::of(FileCompatibility::extensionOf(fileName()));
}

bool VBoxLSState::uploadEnabled() const
{
    return m_services.files && m_services.files->chosen();
}

void VBoxLSState::openFileExplorer(QObject* screen)
{
    // The returned task is not awaited. The coroutine runs on its own and relies on its own
    // QPointer checks.
    pickFile(screen);
}

QCoro::Task<> VBoxLSState::pickFile(QPointer<QObject> screen)
{
    const QPointer<VBoxLSState> self(this);
    // The picker is read into a local guard before the first suspension. After that, the member is
    // no longer touched.
    const QPointer<FilePicker> picker = m_picker;
    if (!picker) {
        qWarning().noquote() << "Unsupported operation: no file picker on this platform";
        co_return;
    }
    const FilePick pick = co_await picker->pickFile(screen);
    // The result is discarded if the screen that opened the picker was closed while the dialog was
    // open.
    if (!self || !screen) {
        co_return;
    }
    switch (pick.status) {
    case FilePick::Picked:
        // All picked files are kept locally, but only the first one is sent to the cubit. An empty
        // list leaves the cubit's choice unchanged.
        m_picked = pick.files;
        if (!m_picked.isEmpty() && m_services.files) {
            m_services.files->sendFileData(m_picked.first().name, m_picked.first().path, true);
        }
        break;
    case FilePick::Unsupported:
        qWarning().noquote() << "Unsupported operation" << pick.error;
        break;
    case FilePick::Failed:
        qWarning().noquote() << pick.error;
        break;
    case FilePick::Cancelled:
        break;
    }
}

// Both the local pick list and the cubit are cleared. The cubit gets an empty name and path with
// the flag false, the counterpart of the true sent on a pick.
void VBoxLSState::deleteFile()
{
    m_picked.clear();
    if (m_services.files) {
        m_services.files->sendFileData(QString(), QString(), false);
    }
}

void VBoxLSState::upload(int row)
{
    const PropertyRow property = m_bloc->listModel()->rowAt(row);
    // A row outside the model yields an invalid PropertyRow, and nothing is requested.
    if (!property.valid) {
        return;
    }
    requestGuid(property);
}

QCoro::Task<> VBoxLSState::requestGuid(PropertyRow property)
{
    const QPointer<VBoxLSState> self(this);
    const auto repository = m_services.repositories();
    // On success, text holds the GUID; otherwise it holds the service's error text.
    const auto [text, found] = co_await repository->lsGUID(property.nr);
    if (!self) {
        co_return;
    }
    if (found) {
        emit detailsRequested(text, property);
    } else if (text != QLatin1String(noSessionAnswer)) {
        emit uploadRefused(text);
    }
}

#include "moc_VBoxLSState.cpp"
