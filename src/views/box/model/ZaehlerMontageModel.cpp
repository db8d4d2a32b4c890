#include "views/box/model/ZaehlerMontageModel.h"

#include "box/BoxConstants.h"
#include "box/BoxProtocol.h"
#include "box/MeterLists.h"
#include "box/records/MeterDisplay.h"
#include "common/LogRedaction.h"
#include "views/box/bloc/BLEConnectedCubit.h"
#include "views/box/bloc/HinweisCubit.h"
#include "views/box/bloc/SortNewSavedScan.h"

#include <QDebug>
#include <QPointer>
#include <QSet>

namespace {
const QString imageFolder = QStringLiteral("qrc:/Zelvora/assets/images/");
}

ZaehlerMontageModel::ZaehlerMontageModel(BoxScreenServices services, QString deviceId,
                                         QObject* parent)
    : QAbstractListModel(parent), m_services(services), m_deviceId(std::move(deviceId))
{
    connect(m_services.hinweis, &HinweisCubit::stateChanged, this, &ZaehlerMontageModel::takeList);
    takeList();
}

void ZaehlerMontageModel::takeList()
{
    const int before = rowCount();
    beginResetModel();
    // The holder's very list is ordered: the screens and module lists sharing it see it too.
    m_list = m_services.hinweis->state().montageList();
    if (m_list) {
        sortNewSavedScan(*m_list);
    }
    endResetModel();
    if (before != rowCount()) {
        emit countChanged();
    }
}

ZaehlerBoxPtr ZaehlerMontageModel::entryAt(int row) const
{
    if (!m_list || row < 0 || row >= rowCount()) {
        return nullptr;
    }
    return m_list->at(m_list->size() - 1 - std::size_t(row));
}

QString ZaehlerMontageModel::rssiImage(const std::optional<qint64>& rssi)
{
    if (!rssi) {
        return imageFolder + QStringLiteral("no_connection.png");
    }
    return imageFolder + (*rssi <= 110 ? QStringLiteral("high_connection.png")
                                       : QStringLiteral("low_connection.png"));
}

QString ZaehlerMontageModel::installedNumbers() const
{
    // Every installed meter, also those a search hides: the box replaces its list with this.
    const SharedZaehlerBoxList& combined = m_services.protocol->state().combinedZaehlerBoxList;
    QString numbers = combined ? addWhiteList(*combined) : QString();
    QSet<QString> listed;
    if (combined) {
        for (const ZaehlerBoxPtr& meter : *combined) {
            listed.insert(meter->nr);
        }
    }
    for (const ZaehlerBoxPtr& meter : m_list ? *m_list : ZaehlerBoxList()) {
        if (meter->saved && !listed.contains(meter->nr)) {
            numbers += (numbers.isEmpty() ? QString() : QStringLiteral(",")) + meter->nr;
        }
    }
    return numbers;
}

void ZaehlerMontageModel::toggle(int row)
{
    const ZaehlerBoxPtr meter = entryAt(row);
    if (!meter) {
        return;
    }
    meter->saved = !meter->saved;
    m_services.protocol->state().isLoading = true;
    emit dataChanged(index(row), index(row));
    if (meter->saved) {
        queueCommand(BoxCommand::zaehlerlistSetzen, installedNumbers());
    } else {
        queueCommand(BoxCommand::zaehlerLoesen, meter->nr);
    }
}

void ZaehlerMontageModel::submitHint(int row, const QString& text)
{
    const ZaehlerBoxPtr meter = entryAt(row);
    if (!meter) {
        return;
    }
    m_lastHint = meter->nr + QLatin1Char(',') + text;
    meter->hinweis = text;
    if (const auto& combined = m_services.protocol->state().combinedZaehlerBoxList) {
        const auto same = std::find_if(combined->begin(), combined->end(),
                                       [&](const ZaehlerBoxPtr& m) { return m->nr == meter->nr; });
        if (same != combined->end()) {
            (*same)->hinweis = text;
        }
    }
    m_services.hinweis->updateMontageList(m_list);
    emit dataChanged(index(row), index(row), {HinweisRole});
    // The job takes the last hint when it runs, not when it is queued.
    m_queue.add([this]() -> QCoro::Task<> {
        return bleCreateAndDeleteZaehler(BoxCommand::zaehlerHinweis, m_lastHint);
    });
}

void ZaehlerMontageModel::queueCommand(quint8 commandId, QString input)
{
    m_queue.add([this, commandId, input]() -> QCoro::Task<> {
        return bleCreateAndDeleteZaehler(commandId, input);
    });
}

QCoro::Task<> ZaehlerMontageModel::bleCreateAndDeleteZaehler(quint8 commandId, QString input)
{
    const QPointer<ZaehlerMontageModel> self(this);
    const BoxScreenServices services = m_services;
    const QString deviceId = m_deviceId;
    const QPointer<BoxProtocol> protocol(services.protocol);
    if (!services.connected->isConnected() || !services.central) {
        co_return;
    }
    const auto discovered = co_await services.central->discoverServices(deviceId);
    if (!protocol) {
        co_return;
    }
    if (!discovered.ok()) {
        qWarning().noquote() << "GERAETE EXCEPTION: " + discovered.error;
        co_return;
    }
    const auto answer =
        co_await services.protocol->bleWriteReadLogic(commandId, input, *discovered.value);
    qInfo().noquote() << redactSecrets("ZELVORA TABMONTAGE contiRead: " +
                                       answer.value_or(QString()));
    if (!self || !protocol) {
        co_return;
    }
    services.protocol->state().isLoading = false;
    emit dataChanged(index(0), index(std::max(0, rowCount() - 1)));
}

int ZaehlerMontageModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_list ? 0 : int(m_list->size());
}

QVariant ZaehlerMontageModel::data(const QModelIndex& index, int role) const
{
    const ZaehlerBoxPtr meter = index.isValid() ? entryAt(index.row()) : nullptr;
    if (!meter) {
        return {};
    }
    switch (role) {
    case NrRole:
        return meter->nr;
    case TypRole:
        return MeterDisplay::typeName(meter->typ);
    case HerstellerRole:
        return MeterDisplay::namesManufacturer(meter->hersteller)
                   ? QStringLiteral(" (") + *meter->hersteller + QLatin1Char(')')
                   : QString();
    case RssiRole: {
        const auto level = MeterDisplay::signalLevel(meter->rssi);
        return level ? QString::number(*level) : QString();
    }
    case RssiImageRole:
        return rssiImage(MeterDisplay::signalLevel(meter->rssi));
    case SavedRole:
        return meter->saved;
    case RowColorRole:
        if (!meter->saved) {
            return QColor::fromRgba(0xFF424242u);
        }
        return isWaiting(*meter) ? QColor::fromRgba(0xFFFFF59Du) : QColor::fromRgba(0xFFC8E6C9u);
    case TextColorRole:
        return meter->saved ? QColor(Qt::black) : QColor(Qt::white);
    case HinweisRole:
        return meter->hinweis.value_or(QString());
    default:
        return {};
    }
}

QHash<int, QByteArray> ZaehlerMontageModel::roleNames() const
{
    return {{NrRole, "nr"},
            {TypRole, "typ"},
            {HerstellerRole, "hersteller"},
            {RssiRole, "rssi"},
            {RssiImageRole, "rssiImage"},
            {SavedRole, "saved"},
            {RowColorRole, "rowColor"},
            {TextColorRole, "textColor"},
            {HinweisRole, "hinweis"}};
}
