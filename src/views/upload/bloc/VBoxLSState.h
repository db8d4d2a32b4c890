#pragma once

#include "platform/filepicker/FilePicker.h"
#include "service/RepositoryFactory.h"
#include "views/liegenschaften/bloc/GetLSBloc.h"
#include "views/shared/PropertyRow.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

class FileCubit;
class MessageSink;
class PreferencesStore;

// Page 1 of the upload: step 1 chooses the file (kept in the application's FileCubit, so it
// survives leaving the tab), step 2 the property with a data point, from this page's own
// property list. "Hochladen" asks the service for the property's GUID and opens page 2.
class VBoxLSState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by UploadScreens")
    Q_PROPERTY(QString fileName READ fileName NOTIFY fileChanged)
    Q_PROPERTY(QString filePath READ filePath NOTIFY fileChanged)
    Q_PROPERTY(QString fileKind READ fileKind NOTIFY fileChanged)
    // Name and path are known: the file card and step 2 are shown.
    Q_PROPERTY(bool fileChosen READ fileChosen NOTIFY fileChanged)
    // The rows' "Hochladen" buttons follow the chosen-file flag.
    Q_PROPERTY(bool uploadEnabled READ uploadEnabled NOTIFY fileChanged)
    Q_PROPERTY(GetLSBloc* bloc READ bloc CONSTANT)
public:
    // The service's answer when the session is gone; the session check has dealt with it.
    static constexpr const char* noSessionAnswer = "Check Session failed: No Session";

    struct Services
    {
        RepositoryFactory repositories;
        PreferencesStore* preferences = nullptr;
        MessageSink* messages = nullptr;
        FileCubit* files = nullptr;
        // May be null where the platform has no picker.
        FilePicker* picker = nullptr;
    };

    explicit VBoxLSState(Services services, QObject* parent = nullptr);

    QString fileName() const;
    QString filePath() const;
    QString fileKind() const;
    bool fileChosen() const { return !fileName().isEmpty() && !filePath().isEmpty(); }
    bool uploadEnabled() const;
    GetLSBloc* bloc() const { return m_bloc; }

    // "Zählerdatei auswählen": the first picked file becomes the chosen one; a cancelled or
    // failing picker keeps the previous choice.
    Q_INVOKABLE void openFileExplorer(QObject* screen);
    // The delete button of the file card.
    Q_INVOKABLE void deleteFile();
    // "Hochladen" of a row of the property list.
    Q_INVOKABLE void upload(int row);

signals:
    void fileChanged();
    // Page 2 opens for this property.
    void detailsRequested(const QString& guid, const PropertyRow& property);
    // The info dialog "Upload nicht möglich!" with the service's or the client's text.
    void uploadRefused(const QString& text);

private:
    QCoro::Task<> pickFile(QPointer<QObject> screen);
    QCoro::Task<> requestGuid(PropertyRow property);

    Services m_services;
    QPointer<FilePicker> m_picker;
    GetLSBloc* m_bloc;
    QList<PickedFile> m_picked;
};
