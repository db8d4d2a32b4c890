/*
 * Builds the state objects of the two upload pages from the application's services, each given the
 * calling screen as parent. The detailed page also gets a way to make SFTP uploads, all of which
 * check host keys against the one HostKeyStore this factory keeps.
 */
#include "UploadScreenFactory.h"

#include "app/ZelvoraApplication.h"
#include "platform/Platform.h"
#include "platform/PluginRegistry.h"
#include "platform/filepicker/FilePicker.h"
#include "service/Repository.h"
#include "upload/SftpUploader.h"
#include "views/upload/bloc/FileCubit.h"
#include "widgets/messages/Messenger.h"

// Dereferences the repository context's preferences, so they must be set before the factory is
// made; ZelvoraApplication makes it in showRoot, after start has filled the context.
UploadScreenFactory::UploadScreenFactory(ZelvoraApplication& application, QObject* parent)
    : QObject(parent), m_application(application),
      m_hostKeys(*application.repositoryContext().preferences)
{}

VBoxLSState* UploadScreenFactory::vBoxLSState(QObject* screen)
{
    auto& app = m_application;
    VBoxLSState::Services services;
    // Each call makes a new repository that the caller owns.
    services.repositories = [&app] {
        return app.makeRepository();
    };
    services.preferences = app.repositoryContext().preferences;
    services.messages = &app.messenger();
    services.files = &app.holders().files();
    services.picker = app.plugins().get<FilePicker>();
    return new VBoxLSState(std::move(services), screen);
}

VBoxDetailedState* UploadScreenFactory::vBoxDetailedState(QObject* screen, const QString& guid,
                                                          const QVariantMap& property)
{
    auto& app = m_application;
    VBoxDetailedState::Services services;
    services.repositories = [&app] {
        return app.makeRepository();
    };
    services.files = &app.holders().files();
    services.messages = &app.messenger();
    services.platform = Platform::flags();
    // Every upload made here shares m_hostKeys, so a key one upload records is seen by the next.
    // The lambda captures this, so the state must not make transfers once the factory is gone.
    services.transfers = [this](const SftpAccess& access, QObject* parent) -> FileTransfer* {
        return new SftpUploader(access, m_hostKeys, parent);
    };
    return new VBoxDetailedState(std::move(services), guid, property, screen);
}

#include "moc_UploadScreenFactory.cpp"
