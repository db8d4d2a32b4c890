/*
 * Drives the installation-list tab: each publication of the hint holder gives its list, sorted in
 * place and fed to the model as reversed rows. Taps and hint edits change the shared entries and
 * one row at once, then queue a box command; a completed command clears the loading flag and
 * refreshes every row.
 */
#include "views/box/bloc/MontageListState.h"

#include "box/BoxConstants.h"
#include "box/BoxProtocol.h"
#include "box/MeterLists.h"
#include "views/box/bloc/BoxScreenCommand.h"
#include "views/box/bloc/HinweisCubit.h"
#include "views/box/bloc/SortNewSavedScan.h"

#include <QPointer>
#include <QSet>

#include <algorithm>

namespace {
MontageRow rowOf(const ZaehlerBoxModel& meter)
{
    return {meter, isWaiting(meter)};
}
} // namespace

MontageListState::MontageListState(BoxScreenServices services, QString deviceId, QObject* parent)
    : QObject(parent), m_services(services), m_deviceId(std::move(deviceId))
{
    // Each later publication re-sorts and resets the rows; the call below does the same for the
    // list present now.
    connect(m_services.hinweis, &HinweisCubit::stateChanged, this, &MontageListState::takeList);
    takeList();
}

void MontageListState::takeList()
{
    // The holder's very list is ordered: the screens and module lists sharing it see it too.
    m_list = m_services.hinweis->state().montageList();
    if (m_list) {
        sortNewSavedScan(*m_list);
    }
    m_rows.setRows(shownRows());
}

QList<MontageRow> MontageListState::shownRows() const
{
    QList<MontageRow> rows;
    if (!m_list) {
        return rows;
    }
    rows.reserve(qsizetype(m_list->size()));
    // Walks from the end, so row 0 is the list's last entry, as entryAt expects.
    for (auto meter = m_list->rbegin(); meter != m_list->rend(); ++meter) {
        rows.append(rowOf(**meter));
    }
    return rows;
}

ZaehlerBoxPtr MontageListState::entryAt(int row) const
{
    if (!m_list || row < 0 || row >= int(m_list->size())) {
        return nullptr;
    }
    // Example: with 5 entries, row 0 maps to index 4 and row 4 to index 0.
    return m_list->at(m_list->size() - 1 - std::size_t(row));
}

QString MontageListState::installedNumbers() const
{
    // Every installed meter, also those a search hides: the box replaces its list with this.
    const SharedZaehlerBoxList& combined = m_services.protocol->state().combinedZaehlerBoxList;
    // Starts from addWhiteList's text of the combined list, then appends this tab's saved meters
    // whose number it lacks.
    QString numbers = combined ? addWhiteList(*combined) : QString();
    QSet<QString> listed;
    if (combined) {
        for (const ZaehlerBoxPtr& meter : *combined) {
            listed.insert(meter->nr);
        }
    }
    for (const ZaehlerBoxPtr& meter : m_list ? *m_list : ZaehlerBoxList()) {
        if (meter->saved && !listed.contains(meter->nr)) {
            // A comma goes only between numbers: "12" then "34" gives "12,34"; an empty start
            // gives just "34".
            numbers += (numbers.isEmpty() ? QString() : QStringLiteral(",")) + meter->nr;
        }
    }
    return numbers;
}

void MontageListState::toggle(int row)
{
    const ZaehlerBoxPtr meter = entryAt(row);
    if (!meter) {
        return;
    }
    meter->saved = !meter->saved;
    // Set before the command is queued; only a completed command clears it in sendCommand.
    m_services.protocol->state().isLoading = true;
    m_rows.updateRow(row, rowOf(*meter));
    // Marking sends the whole installed list; unmarking sends just this meter's number.
    if (meter->saved) {
        queueCommand(BoxCommand::zaehlerlistSetzen, installedNumbers());
    } else {
        queueCommand(BoxCommand::zaehlerLoesen, meter->nr);
    }
}

void MontageListState::submitHint(int row, const QString& text)
{
    const ZaehlerBoxPtr meter = entryAt(row);
    if (!meter) {
        return;
    }
    m_lastHint = meter->nr + QLatin1Char(',') + text;
    meter->hinweis = text;
    // The combined list is searched by number, and its first match takes the hint too.
    if (const auto& combined = m_services.protocol->state().combinedZaehlerBoxList) {
        const auto same = std::find_if(combined->begin(), combined->end(),
                                       [&](const ZaehlerBoxPtr& m) { return m->nr == meter->nr; });
        if (same != combined->end()) {
            (*same)->hinweis = text;
        }
    }
    // The same list object goes back; after the holder's first publication this notifies no
    // watcher.
    m_services.hinweis->updateMontageList(m_list);
    // Only the hint role is announced, so views redraw just that field.
    m_rows.updateRow(row, rowOf(*meter), {ZaehlerMontageModel::HinweisRole});
    // The command takes the last hint when it runs, not when it is queued; the queue runs
    // nothing once this holder is gone.
    m_queue.add([this] { return sendCommand(BoxCommand::zaehlerHinweis, m_lastHint); });
}

void MontageListState::queueCommand(quint8 commandId, QString input)
{
    m_queue.add([this, commandId, input] { return sendCommand(commandId, input); });
}

QCoro::Task<> MontageListState::sendCommand(quint8 commandId, QString input)
{
    // Tells after the await whether this holder still exists; nothing of it is touched if not.
    const QPointer<MontageListState> self(this);
    const BoxScreenServices services = m_services;
    const auto result = co_await runBoxScreenCommand(
        services, m_deviceId, commandId, input, QPointer<QObject>(this),
        QStringLiteral("GERAETE EXCEPTION: "), QStringLiteral("ZELVORA TABMONTAGE contiRead: "),
        BoxRequestMark::Unmarked);
    // A command that did not complete leaves isLoading set.
    if (!self || !result.completed) {
        co_return;
    }
    services.protocol->state().isLoading = false;
    // Other screens may have changed the entries in place meanwhile.
    m_rows.updateRows(shownRows());
}

#include "moc_MontageListState.cpp"
