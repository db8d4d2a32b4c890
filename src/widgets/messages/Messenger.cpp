#include "Messenger.h"

namespace {
Messenger* currentMessenger = nullptr;
}

Messenger::Messenger(QObject* parent) : QObject(parent)
{
    currentMessenger = this;
}

Messenger::~Messenger()
{
    if (currentMessenger == this) {
        currentMessenger = nullptr;
    }
}

Messenger* Messenger::current()
{
    return currentMessenger;
}

void Messenger::show(Kind kind, const QString& text)
{
    emit messageRequested(kind, text);
}
