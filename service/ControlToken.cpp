#include "ControlToken.h"

#include <QFile>
#include <QRandomGenerator>

ControlToken::ControlToken()
{
    QByteArray random(32, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(random.data()),
                                          random.size() / int(sizeof(quint32)));
    m_value = random.toHex();
}

bool ControlToken::writeTo(const QString& path, QString* error) const
{
    // Made anew, so the mode is set when the file is created, before the token is in it.
    QFile::remove(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        file.write(m_value + '\n') != m_value.size() + 1 || !file.flush()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

bool ControlToken::matches(const QByteArray& candidate) const
{
    // The length of a wrong guess may show; its content may not.
    unsigned char difference = candidate.size() == m_value.size() ? 0 : 1;
    for (qsizetype i = 0; i < m_value.size(); ++i) {
        const char given = i < candidate.size() ? candidate[i] : 0;
        difference |= static_cast<unsigned char>(given ^ m_value[i]);
    }
    return difference == 0;
}
