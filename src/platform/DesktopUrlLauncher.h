/*
 * Desktop launcher overriding the scheme check and the launch of addresses.
 */
#pragma once

#include "platform/UrlLauncher.h"

class DesktopUrlLauncher : public UrlLauncher
{
    Q_OBJECT
public:
    using UrlLauncher::UrlLauncher;

    bool canLaunch(const QUrl& url) const override;
    bool launch(const QUrl& url) override;
};
