/*
 * Builds the home screen's greeting and tile list from the shell's account, and turns a tile tap
 * into a tab switch or a browser launch. The constructor subscribes to the shell's accountChanged,
 * so the tiles are rebuilt before this object re-emits accountChanged; greeting and tiles
 * therefore change together for the screens. Tiles are matched by their display names, so the
 * constants below are both what is shown and the key that tapTile compares against. The login name
 * is read only when loadAccountData is called, and only the desktop consumption tile uses it.
 */
#include "HomeScreenState.h"

#include "preferences/PrefKeys.h"
#include "preferences/SharedPref.h"
#include "views/consumption/bloc/ConsumptionPortal.h"
#include "views/main/bloc/ShellLayout.h"
#include "views/main/bloc/StartScreenState.h"

#include <QDate>

namespace {
// Each tile pairs a display name with an icon name; tapTile tells taps apart by the name alone.
const IconItem readingTile{QStringLiteral("Zähler ablesen"), QStringLiteral("real_estate_agent")};
const IconItem consumptionTile{QStringLiteral("Verbräuche"),
                               QStringLiteral("local_fire_department")};
const IconItem uploadTile{QStringLiteral("Zählerdatei hochladen"), QStringLiteral("cloud_upload")};
const IconItem boxTile{QStringLiteral("Zelvora.Box"), QStringLiteral("bluetooth")};
} // namespace

HomeScreenState::HomeScreenState(StartScreenState& shell, ConsumptionPortal& portal,
                                 PreferencesStore& preferences, PlatformFlags platform, bool isTest,
                                 QObject* parent)
    : QObject(parent), m_shell(shell), m_portal(portal), m_preferences(preferences),
      m_platform(platform), m_isTest(isTest)
{
    // Rebuilding first means listeners of accountChanged already see the new tiles.
    connect(&m_shell, &StartScreenState::accountChanged, this, [this] {
        rebuildTiles();
        emit accountChanged();
    });
    rebuildTiles();
}

QString HomeScreenState::greetingFor(const AccountModel& account)
{
    // Falls back from vorname to name to empty; with no vorname and name "Muster" this gives
    // "Willkommen  Muster".
    return QStringLiteral("Willkommen  ") +
           account.vorname.value_or(account.name.value_or(QString()));
}

QString HomeScreenState::greeting() const
{
    const auto& account = m_shell.account();
    return account ? greetingFor(*account) : QString();
}

void HomeScreenState::loadAccountData()
{
    const QString stored =
        SharedPref(m_preferences).getStringValueSF(PrefKey::loginname).value_or(QString());
    // Signals only when the stored value differs, so repeated loads stay quiet.
    if (stored != m_loginname) {
        m_loginname = stored;
        emit loginnameChanged();
    }
}

QString HomeScreenState::currentDateText()
{
    return QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
}

QString HomeScreenState::tapTile(const QString& name)
{
    // The indices must match ShellLayout's tab order. Tenants get Start, Ablesen, Verbrauch, with
    // Verbrauch at 2. Other accounts get Start, Ablesen, Hochladen, Box, with Hochladen at 2 and
    // Box at 3.
    if (name == readingTile.name) {
        m_shell.selectTab(ShellTab::ablesen, 1);
    } else if (name == consumptionTile.name) {
        // A platform that is neither mobile nor desktop falls through to the empty result and does
        // nothing.
        if (m_platform.isMobile) {
            m_shell.selectTab(ShellTab::verbrauch, 2);
        } else if (m_platform.isDesktop) {
            return m_portal.openInBrowser(m_loginname);
        }
    } else if (name == uploadTile.name) {
        m_shell.selectTab(ShellTab::hochladen, 2);
    } else if (name == boxTile.name) {
        m_shell.selectTab(ShellTab::box, 3);
    }
    return {};
}

void HomeScreenState::rebuildTiles()
{
    QList<IconItem> tiles;
    // Without an account the list stays empty. Example: a tenant allowed to read gets the reading
    // and consumption tiles; a non-tenant in test mode without reading rights gets upload and box.
    if (const auto& account = m_shell.account()) {
        const bool isTenant = account->isMieter.value_or(false);
        if (account->kannAblesen.value_or(false)) {
            tiles << readingTile;
        }
        if (isTenant) {
            tiles << consumptionTile;
        } else {
            tiles << uploadTile;
            if (m_isTest) {
                tiles << boxTile;
            }
        }
    }
    m_tiles.setItems(std::move(tiles));
}

#include "moc_HomeScreenState.cpp"
