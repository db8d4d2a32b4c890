/*
 * Starts a private D-Bus session bus and a secrets-only keyring daemon on it, both kept under the
 * session's own directory. Later D-Bus clients of this process and of the keyring then use these
 * instead of the desktop's. start() brings them up in that order and, on failure, returns false
 * with the reason in m_error. The destructor kills whichever of the two processes still runs.
 */
#include "SecretServiceSession.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QTest>

SecretServiceSession::SecretServiceSession() = default;

SecretServiceSession::~SecretServiceSession()
{
    // The keyring is stopped before the bus it uses, waiting up to 3 s for each.
    for (QProcess* process : {&m_keyring, &m_bus}) {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(3000);
        }
    }
}

bool SecretServiceSession::start()
{
    const QString address = QStringLiteral("unix:path=") + m_dir.filePath(QStringLiteral("bus"));
    m_bus.start(QStringLiteral("dbus-daemon"),
                {QStringLiteral("--session"), QStringLiteral("--nofork"),
                 QStringLiteral("--address=") + address});
    if (!m_bus.waitForStarted(5000)) {
        m_error = QStringLiteral("dbus-daemon did not start: ") + m_bus.errorString();
        return false;
    }
    // The socket file appears only once the daemon listens. It is polled every 20 ms, giving up
    // after about 5 s.
    for (int waited = 0; !QFile::exists(m_dir.filePath(QStringLiteral("bus"))); waited += 20) {
        if (waited > 5000) {
            m_error = QStringLiteral("dbus-daemon did not listen");
            return false;
        }
        QTest::qWait(20);
    }
    // Points this process's own later D-Bus clients at the private bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());

    // The keyring lives in the test's own folder, unlocked with a throwaway password.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.path());
    m_keyring.setProcessEnvironment(environment);
    m_keyring.start(QStringLiteral("gnome-keyring-daemon"),
                    {QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                     QStringLiteral("--components=secrets")});
    if (!m_keyring.waitForStarted(5000)) {
        m_error = QStringLiteral("gnome-keyring-daemon did not start: ") + m_keyring.errorString();
        return false;
    }
    // With --unlock the daemon reads the password from its standard input. Closing the channel
    // ends that input.
    m_keyring.write("zelvora-test");
    m_keyring.closeWriteChannel();
    return true;
}
