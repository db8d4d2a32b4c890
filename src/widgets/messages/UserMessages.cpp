/*
 * Free functions that map each notice to a Messenger kind and hand it to the current messenger.
 */
#include "UserMessages.h"

#include "widgets/messages/Messenger.h"

namespace {
void post(Messenger::Kind kind, const QString& text)
{
    // With no current messenger, the notice is dropped without any error.
    if (auto* messenger = Messenger::current()) {
        messenger->show(kind, text);
    }
}
} // namespace

void showErrorToast(const QString& text)
{
    post(Messenger::Kind::Error, text);
}

void showSuccessToast(const QString& text)
{
    post(Messenger::Kind::Success, text);
}

void showInfoToast(const QString& text)
{
    post(Messenger::Kind::Info, text);
}

void showErrorToastTop()
{
    post(Messenger::Kind::OfflineTop, QStringLiteral("Offline"));
}

// Attention goes to the bars lane and gets that kind's longer display time.
void customSnackBar(const QString& text)
{
    post(Messenger::Kind::Attention, text);
}
