/*
 * Declares the QStandardPaths implementation of AppDirectories.
 */
#pragma once

#include "platform/AppDirectories.h"

class StandardAppDirectories : public AppDirectories
{
    Q_OBJECT
public:
    using AppDirectories::AppDirectories;

    QString dataDirectory() const override;
};
