#pragma once

#include "store/StoreValue.h"

#include <QString>
#include <QStringView>

class ListBox;

// Whose a queued post is. A post goes only with its author's session: the service refuses
// another login's post, and a reader must not be held up by a colleague's readings.

// Whether `loginname` pressed the post. Logins compare without letter case and surrounding
// blanks, as the service takes them; a post without a login is anybody's.
bool writtenBy(const StoreValue& post, QStringView loginname);
int postsWrittenBy(const ListBox& queue, QStringView loginname);
// What the reader is told of the posts that wait for another login. It never names that login:
// for a PIN login the name is the credential.
QString otherLoginsWaitingText(int count);
