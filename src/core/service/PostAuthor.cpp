/*
 * Decides which queued posts belong to a login, and words the notice about posts held for other
 * logins. writtenBy reads a post's "Loginname" field, postsWrittenBy counts the matches in a
 * queue, and otherLoginsWaitingText phrases that count in German, in the singular for exactly one.
 */
#include "PostAuthor.h"

#include "store/ListBox.h"

bool writtenBy(const StoreValue& post, QStringView loginname)
{
    const StoreValue* stored = post.find(QStringLiteral("Loginname"));
    const QString* author = stored ? stored->as<QString>() : nullptr;
    // A missing field, a non-text value or a blank login all count as a match, so such a post goes
    // with any session; a stored " Max " matches "max".
    return !author || author->trimmed().isEmpty() ||
           QStringView(*author).trimmed().compare(loginname.trimmed(), Qt::CaseInsensitive) == 0;
}

int postsWrittenBy(const ListBox& queue, QStringView loginname)
{
    int count = 0;
    for (int i = 0; i < queue.length(); ++i) {
        count += writtenBy(queue.getAt(i), loginname) ? 1 : 0;
    }
    return count;
}

QString otherLoginsWaitingText(int count)
{
    return count == 1 ? QStringLiteral("1 Wert wartet auf eine andere Anmeldung: er wird "
                                       "gesendet, sobald sich sein Erfasser anmeldet.")
                      : QStringLiteral("%1 Werte warten auf eine andere Anmeldung: sie werden "
                                       "gesendet, sobald sich ihr Erfasser anmeldet.")
                            .arg(count);
}
