#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>

struct sftp_session_struct;

// How an upload replaces a file of the same name on the server without a moment in which
// neither the old nor the new file is there. The file travels under a temporary name of our
// own (".<name>.<16 hex digits>.zelvora-part") and is renamed over the target: atomically
// where the server offers posix-rename, otherwise by moving the old file aside first
// (".<name>.<16 hex digits>.zelvora-old"), the new one into place, and the old one back if
// that fails. Leftovers of those two patterns from interrupted uploads are tidied up by the
// next upload into the folder, nothing else.
class SftpReplacement
{
public:
    // A leftover untouched this long belongs to an upload that ended; younger ones may be
    // another device's upload still under way.
    static constexpr std::chrono::minutes staleAfter{10};

    SftpReplacement(sftp_session_struct* sftp, const QString& directory, const QString& name);

    const QByteArray& temporaryPath() const { return m_temporary; }
    const QByteArray& targetPath() const { return m_target; }
    // Moves the complete temporary file to the target; false with `error` set when the
    // server's files are as before (old file in place, temporary file still there).
    bool moveIntoPlace(QString* error);
    // Removes leftover temporary files of ours older than `staleAfter` by the server's clock
    // (the time of the file just placed), and puts a left-aside old file back where its
    // target is missing. Returns how many leftovers it removed or restored.
    int tidyLeftovers();

    static bool isOurTemporaryName(const QString& name);

private:
    bool moveAsideAndReplace(QString* error);
    QByteArray pathOf(const QString& name) const;
    QString lastError() const;

    sftp_session_struct* m_sftp;
    QString m_directory;
    QString m_name;
    QString m_token;
    QByteArray m_temporary;
    QByteArray m_target;
};
