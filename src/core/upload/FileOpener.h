#pragma once

#include <QIODevice>
#include <QString>

#include <functional>
#include <memory>

// Opens a chosen file by the address its picker or share gave: a local path, a file:// URL,
// or a document address such as Android's content://, which Qt's file access reads through the
// platform's content resolver. Never turned into a local path of our own: a content:// address
// has none. The device comes back open for reading, or closed with its errorString set.
using FileOpener = std::function<std::unique_ptr<QIODevice>(const QString& address)>;

// Qt's file access; what the application uses. Tests substitute their own opener where this
// machine cannot read an address (content:// off Android).
std::unique_ptr<QIODevice> openWithQtFileAccess(const QString& address);
