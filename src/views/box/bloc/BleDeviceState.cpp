/*
 * Runs a box's device screen against the protocol's shared module state. It queues the list
 * commands the box has not answered yet, and keeps the montage list in HinweisCubit and the
 * full-list model in step with each answer. Every box command goes through m_queue, so the scan
 * list, the long list and a list write run one after another. Typed entries and scans both end in
 * addNewZaehlerToBox, which extends the shared combined list and queues it back to the box.
 */
#include "views/box/bloc/BleDeviceState.h"

#include "box/BoxConstants.h"
#include "box/BoxProtocol.h"
#include "box/MeterLists.h"
#include "box/MeterNumber.h"
#include "platform/barcode/BarcodeScanner.h"
#include "service/MessageSink.h"
#include "views/box/bloc/BLEConnectedCubit.h"
#include "views/box/bloc/BLERequestRunningCubit.h"
#include "views/box/bloc/BoxScreenCommand.h"
#include "views/box/bloc/HinweisCubit.h"
#include "views/box/bloc/ScannedMeterCode.h"

#include <QDebug>
#include <QPointer>

// m_montage is given m_deviceId, which already holds the moved id because it is declared before
// m_montage in the class.
BleDeviceState::BleDeviceState(BoxScreenServices services, QString deviceId, QString deviceName,
                               QObject* parent)
    : QObject(parent), m_services(services), m_deviceId(std::move(deviceId)),
      m_deviceName(std::move(deviceName)), m_montage(services, m_deviceId)
{
    connect(m_services.hinweis, &HinweisCubit::stateChanged, this, &BleDeviceState::changed);
    // Called from the constructor, so the missing list commands are queued as soon as the screen
    // is made.
    open();
}

void BleDeviceState::open()
{
    const BoxModuleState& module = m_services.protocol->state();
    // The box is asked only on the first visit; later ones show the lists of the first.
    if (!module.scanZaehlerBoxList) {
        queueCommand(BoxCommand::scanlist);
    }
    if (!module.zaehlerListeLangBoxList) {
        queueCommand(BoxCommand::zaehlerlistLang);
    }
    m_searchedList = module.combinedZaehlerBoxList;
    m_services.hinweis->updateMontageList(module.combinedZaehlerBoxList);
    qInfo().noquote() << QStringLiteral("init RequestRunning ") +
                             (m_services.requestRunning->requestRunning()
                                  ? QStringLiteral("true")
                                  : QStringLiteral("false"));
    m_fullList.setList(module.zaehlerListeLangBoxList);
    // Either list being present ends the loader, even while the other one is still queued; with
    // neither, loading stays true until the long-list command completes.
    if (module.scanZaehlerBoxList || module.zaehlerListeLangBoxList) {
        stopLoaderAndRequest();
    }
}

bool BleDeviceState::montageListEmpty() const
{
    const SharedZaehlerBoxList list = m_services.hinweis->state().montageList();
    return !list || list->empty();
}

bool BleDeviceState::canAdd() const
{
    return isMeterNumber(m_entryText);
}

bool BleDeviceState::fullListReady() const
{
    const auto& list = m_services.protocol->state().zaehlerListeLangBoxList;
    return !m_loading && list && !list->empty();
}

void BleDeviceState::queueCommand(quint8 commandId, QString input)
{
    // The job captures this, and bleGeraeteFunc guards every use after its wait with a QPointer,
    // since a started command runs on past its screen.
    m_queue.add(
        [this, commandId, input]() -> QCoro::Task<> { return bleGeraeteFunc(commandId, input); });
}

QCoro::Task<> BleDeviceState::bleGeraeteFunc(quint8 commandId, QString input)
{
    const QPointer<BleDeviceState> self(this);
    const BoxScreenServices services = m_services;
    const auto result = co_await runBoxScreenCommand(
        services, m_deviceId, commandId, input, QPointer<QObject>(this),
        QStringLiteral("GERAETE EXCEPTION: "), QStringLiteral("ZELVORA GEREATE contiRead: "));
    // Stops when the screen went during the command or nothing was sent; the loader then stays as
    // it was.
    if (!self || !result.completed) {
        co_return;
    }
    const BoxModuleState& module = services.protocol->state();
    // The scan-list answer narrows the montage list but leaves the loader on; only the long list,
    // which refreshMontage queues after it, ends loading.
    if (commandId == BoxCommand::scanlist) {
        m_searchedList = module.scanZaehlerBoxList;
        services.hinweis->updateMontageList(module.scanZaehlerBoxList);
    } else if (commandId == BoxCommand::zaehlerlistLang) {
        if (module.combinedZaehlerBoxList) {
            // The number field searches what the list shows: the merge, not the scan list
            // the merge has just taken the installed meters out of.
            m_searchedList = module.combinedZaehlerBoxList;
            services.hinweis->updateMontageList(module.combinedZaehlerBoxList);
        }
        m_fullList.setList(module.zaehlerListeLangBoxList);
        stopLoaderAndRequest();
    }
}

void BleDeviceState::stopLoaderAndRequest()
{
    m_loading = false;
    m_services.requestRunning->updateRequestRunning(false);
    emit changed();
}

void BleDeviceState::searchZaehler(const QString& text)
{
    if (m_searchedList) {
        auto matches = std::make_shared<ZaehlerBoxList>();
        // QString::contains matches substrings, so typing 123 keeps both 12345678 and 99123000; an
        // empty text matches every meter and brings back the whole list.
        std::copy_if(m_searchedList->begin(), m_searchedList->end(), std::back_inserter(*matches),
                     [&text](const ZaehlerBoxPtr& meter) { return meter->nr.contains(text); });
        m_services.hinweis->updateMontageList(matches);
    }
    m_entryText = text;
    emit changed();
}

void BleDeviceState::addEntry()
{
    if (canAdd()) {
        addNewZaehlerToBox(m_entryText, QString());
    }
}

QCoro::Task<> BleDeviceState::addNewZaehlerToBox(QString number, QString hersteller)
{
    BoxModuleState& module = m_services.protocol->state();
    auto entry = std::make_shared<ZaehlerBoxModel>(ZaehlerBoxModel::addedByHand(number));
    if (module.combinedZaehlerBoxList) {
        bool present = false;
        // The whole list is walked with an exact number comparison, and a number already present
        // stops the add before anything is queued.
        for (const ZaehlerBoxPtr& meter : *module.combinedZaehlerBoxList) {
            if (meter->nr == number) {
                present = true;
                qInfo().noquote() << "Zähler bereits vorhanden";
                showAttention(QStringLiteral("Zähler ") + number +
                              QStringLiteral(" befindet sich bereits in der Liste!"));
            }
        }
        if (present) {
            co_return;
        }
    }
    // Without a combined list there is nothing to extend or send, so the number is dropped
    // silently.
    if (!module.combinedZaehlerBoxList) {
        co_return;
    }
    // The entry is appended to the protocol's shared list in place; then the whole list, passed
    // through addWhiteList, is queued as one list write to the box.
    module.combinedZaehlerBoxList->push_back(entry);
    queueCommand(BoxCommand::zaehlerlistSetzen, addWhiteList(*module.combinedZaehlerBoxList));
    m_services.hinweis->updateMontageList(module.combinedZaehlerBoxList);
    showAttention(hersteller + QStringLiteral(" Zähler ") + number +
                  QStringLiteral(" hinzugefügt!"));
    // The field is emptied only after an add; a duplicate or a missing list leaves the typed text
    // in place.
    m_entryText.clear();
    emit changed();
}

QCoro::Task<> BleDeviceState::checkForDiversityInScans(QString code)
{
    const ScannedMeterCode meaning = ScannedMeterCode::interpret(code);
    // A code that yields no meter number shows the interpreter's message instead and adds nothing.
    if (!meaning.number) {
        showAttention(meaning.message);
        co_return;
    }
    co_await addNewZaehlerToBox(*meaning.number, meaning.hersteller);
}

void BleDeviceState::takeScannedCode(const QString& code)
{
    // A code that already is a meter number is added as it stands, with no maker; anything else,
    // the cancel value "-1" included, goes to the interpreter.
    if (isMeterNumber(code)) {
        addNewZaehlerToBox(code, QString());
    } else {
        checkForDiversityInScans(code);
    }
}

void BleDeviceState::scanBarcode()
{
    if (m_services.scanner) {
        runScanner();
    }
}

QCoro::Task<> BleDeviceState::runScanner()
{
    const QPointer<BleDeviceState> self(this);
    BarcodeScanner::Request request;
    request.qrCodeOnly = false;
    request.torchSwitch = true;
    request.cancelLabel = QStringLiteral("Abbrechen");
    request.scanLineColor = QStringLiteral("#f9b816");
    // The scan may end after the screen was closed, so self is checked before anything of this is
    // used.
    const auto code = co_await m_services.scanner->scan(request);
    if (!self) {
        co_return;
    }
    // The scanners answer nothing for a cancel as for a failure; both count as a cancel.
    takeScannedCode(code.value_or(QStringLiteral("-1")));
}

void BleDeviceState::refreshMontage()
{
    // Both commands share one queue, so the scan list is read before the long list whose answer
    // ends the loader.
    queueCommand(BoxCommand::scanlist);
    queueCommand(BoxCommand::zaehlerlistLang);
    m_searchedList = m_services.protocol->state().combinedZaehlerBoxList;
    m_loading = true;
    emit changed();
}

void BleDeviceState::refreshFullList()
{
    queueCommand(BoxCommand::zaehlerlistLang);
    m_loading = true;
    emit changed();
}

void BleDeviceState::showAttention(const QString& text) const
{
    if (m_services.messages) {
        m_services.messages->showAttention(text);
    }
}

#include "moc_BleDeviceState.cpp"
