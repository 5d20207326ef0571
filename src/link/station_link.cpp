/*
 * Runs the serial link to the station. It opens and reopens the port, feeds received bytes to the
 * frame assembler, and decodes good frames onto the live panel and into the recording target. The
 * m_chekD timer drives supervision: it says hello until the station answers, then sends the
 * command block once per sampling interval and takes samples on a fixed schedule. Long silence
 * leads to fresh hellos, to a faster recovery while recording, and finally to a give-up. A lost
 * port stops supervision and is reopened in the background by m_reopenTimer.
 */
#include "link/station_link.h"

#include <cmath>

#include "link/link_log.h"
#include "link/link_texts.h"
#include "link/recording_target.h"
#include "shell/station_context.h"
#include "shell/round_even.h"

namespace {
// Silence allowed before fast recovery while recording, against SilenceMs before hellos start
// again otherwise; both are in milliseconds of the link clock.
constexpr uint32_t RecoverySilenceMs = 1500; // while recording
constexpr uint32_t SilenceMs = 1700;
constexpr uint32_t HelloSpacingMs = 300;
// Hellos sent before a give-up: ten in normal supervision, thirty-five in fast recovery.
constexpr int HellosBeforeGivingUp = 10;
constexpr int RecoveryHellosBeforeGivingUp = 35;
// The largest chunk that receive handles as one event.
constexpr int MaxReceiveEvent = 1024;
} // namespace

// With no waits object given, the shared event-loop instance is used. The hello and command ticks
// both start from the clock's current value.
StationLink::StationLink(PortTransport& transport, const Clock& clock, StationContext& context, LinkWaits* waits,
                         SerialSettingsProvider reopenSettings, QObject* parent)
    : QObject(parent)
    , m_transport(transport)
    , m_clock(clock)
    , m_context(context)
    , m_waits(waits ? waits : &EventLoopWaits::instance())
    , m_tx(transport, clock)
    , m_lastHelloTick(clock.now())
    , m_lastCommandTick(m_lastHelloTick)
    , m_reopenSettings(std::move(reopenSettings))
{
    m_chekD.setObjectName(QStringLiteral("chekD"));
    m_chekD.setInterval(NormalInterval);
    connect(&m_chekD, &QTimer::timeout, this, &StationLink::supervise);
    m_reopenTimer.setObjectName(QStringLiteral("reopenTimer"));
    m_reopenTimer.setInterval(ReopenRetryMs);
    connect(&m_reopenTimer, &QTimer::timeout, this, &StationLink::retryLostPort);
    // The assembler's quiet limit follows the baud rate and is set again on every reopen.
    m_assembler.setQuietLimitMs(FrameAssembler::frameTimeMs(m_baudRate));

    m_assembler.setGoodFrameHandler([this](const StationStatus& frame) { onGoodFrame(frame); });
    m_assembler.setCrcErrorHandler([this](int count) {
        qCDebug(lcLink) << "checksum error," << count << "so far";
        emit crcErrorTextChanged(FrameAssembler::crcErrorText(count));
    });
    // Only the first failure in a run is reported. m_writeFailing is cleared when a port opens or
    // reopens.
    m_tx.setWriteErrorHandler([this](const QString& error) {
        // One box per run of failures, not one per tick; a vanished device has its own.
        if (m_writeFailing || m_portLost || m_closedForShutdown)
            return;
        m_writeFailing = true;
        emit writeFailed(error);
    });

    m_transport.setReceiveHandler([this](const QByteArray& bytes) { receive(bytes); });
    m_transport.setLostHandler([this](const QString& error) { onPortLost(error); });
}

// The handlers are cleared so the transport no longer calls into this object once it is gone.
StationLink::~StationLink()
{
    m_transport.setReceiveHandler(nullptr);
    m_transport.setLostHandler(nullptr);
}

// --- port -----------------------------------------------------------------------------

bool StationLink::ReopenPort(const SerialSettings& settings)
{
    if (m_closedForShutdown)
        return false;
    // The port named now replaces any lost one the background was waiting for.
    m_portLost = false;
    // The background retry stops first, so it cannot reopen the old device after this.
    m_reopenTimer.stop();
    closePort();
    m_context.portSettingsRead(settings.intrals, settings.ChangePCBMode);
    const QString name = settings.portName();
    // A name that differs only in case keeps its stored spelling.
    if (name.compare(m_portName, Qt::CaseInsensitive) != 0)
        m_portName = name;
    m_baudRate = settings.baudRate();
    m_assembler.setQuietLimitMs(FrameAssembler::frameTimeMs(m_baudRate));
    m_devicePath = settings.devicePath;
    // On failure m_portLost stays false, so no background retry follows.
    if (!m_transport.open(settings.devicePath, m_baudRate)) {
        qCDebug(lcLink).noquote() << "port" << m_portName << "failed to open:" << m_transport.errorString();
        emit portOpenFailed(LinkTexts::portOpenError(settings.CommPort, settings.language));
        return false;
    }
    m_writeFailing = false;
    qCDebug(lcLink).noquote() << "port" << m_portName << "opened at" << m_baudRate << "baud";
    emit portStateTextChanged(LinkTexts::portOpened());
    return true;
}

void StationLink::closePort()
{
    // Closing a port that is already closed emits nothing.
    if (!m_transport.isOpen())
        return;
    m_transport.close();
    emit portStateTextChanged(LinkTexts::portClosed());
}

void StationLink::onPortLost(const QString& error)
{
    if (m_closedForShutdown)
        return;
    // Without a port there is nobody to say hello to: supervision ends here, as a give-up
    // does (a recording stops, its samples stay), but without the station-missing message
    // and the COM port dialog. The same port is tried again in the background.
    m_chekD.stop();
    hideStatusWindow();
    if (communicationOn()) {
        setCommunicationChecked(false);
        if (m_context.recording()) {
            m_context.setRecording(false);
            emit recordingUncheckedByGiveUp();
        }
    }
    m_helloAcknowledged = false;
    // The interval goes back to normal so a reopened link does not start at recovery pace.
    m_chekD.setInterval(NormalInterval);
    m_portLost = true;
    qCDebug(lcLink).noquote() << "port" << m_portName << "lost:" << error << "- reopening in the background";
    m_reopenTimer.start();
    emit portStateTextChanged(LinkTexts::portClosed());
    // The panel stays marked stale until the next decoded frame.
    markStationNotAnswering();
    emit portLost(error);
}

void StationLink::retryLostPort()
{
    if (!m_portLost || m_closedForShutdown) {
        m_reopenTimer.stop();
        return;
    }
    if (!m_transport.open(m_devicePath, m_baudRate))
        return; // still gone; quietly again in a second
    m_portLost = false;
    m_reopenTimer.stop();
    m_writeFailing = false;
    // A partly assembled frame from before the loss is dropped.
    m_assembler.reset();
    qCDebug(lcLink).noquote() << "port" << m_portName << "reopened after it was lost";
    emit portStateTextChanged(LinkTexts::portOpened());
    // As say hello does: communication on, the hello, supervision running.
    sayHello();
}

void StationLink::markStationNotAnswering()
{
    m_panelStale = true;
    emit stationNotAnswering(LinkTexts::notAnswering());
}

// Once the flag is set, ReopenPort, onPortLost, retryLostPort, handleReopenMessage and supervise
// all return at once.
void StationLink::closeForShutdown()
{
    m_closedForShutdown = true;
    m_chekD.stop();
    m_reopenTimer.stop();
    m_portLost = false;
    hideStatusWindow();
    closePort();
}

// --- receive path and status decoder ------------------------------------------------------

void StationLink::receive(const QByteArray& bytes)
{
    // A caller handing more than one event's worth is treated as several events.
    for (qsizetype start = 0; start < bytes.size() || start == 0; start += MaxReceiveEvent) {
        // Each event clears the awaiting-reply flag. Even an empty call does so, and then returns
        // without feeding anything.
        m_tx.setAwaitingReply(false);
        // Example: 2500 bytes become events of 1024, 1024 and 452 bytes, each with its own time
        // stamp and its own hello check.
        const qsizetype n = qMin<qsizetype>(MaxReceiveEvent, bytes.size() - start);
        if (n <= 0)
            return;
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData()) + start;
        qCDebug(lcLink).noquote() << "rx" << bytes.mid(start, n).toHex(' ');
        const uint8_t first = data[0];
        m_assembler.beginEvent(m_clock.now());
        m_assembler.feed(data, int(n));
        // Only the first byte of an event can answer the hello.
        if (first == FrameTransmitter::HelloByte && m_statusWindowVisible) {
            // A hello byte counts as the answer only while the saying-hello window is shown. The
            // byte is fed to the assembler either way.
            m_helloAcknowledged = true;
            qCDebug(lcLink) << "hello answered";
            hideStatusWindow();
            emit helloAnswered(LinkTexts::helloSuccess());
            setCommunicationChecked(true);
        }
    }
}

void StationLink::onGoodFrame(const StationStatus& frame)
{
    // The last good frame becomes the status image used by samples, header refreshes and the flow
    // change. The flag tells the next sample that it is fresh.
    m_statusImage = frame;
    m_frameSinceSample = true;
    decodeStatus(frame);
}

void StationLink::decodeStatus(const StationStatus& frame)
{
    // With communication off, frames still update the status image but not the panel or the
    // target.
    if (!communicationOn())
        return;
    m_panel = decodePanelState(frame, m_context.language(), m_context.unitTexts());
    m_panelStale = false;

    if (RecordingTarget* target = recordingTarget()) {
        target->setCelsius(frame.isCelsius());
        // A flow change sets the count to 1. The next three decoded frames that find the target
        // active then refresh and show the header (1→2→3→4), and 4 resets it to 0.
        if (m_headerRefreshCount >= 1 && target->isActiveWindow()) {
            target->RefreshHeaderFromStation(m_statusImage);
            target->ShowHeader();
            ++m_headerRefreshCount;
        }
        if (m_headerRefreshCount >= 4)
            m_headerRefreshCount = 0;
    }
    emit panelStateDecoded(m_panel);
    // Pending actions run only after a frame decoded with communication on, that is, once the
    // station is answering.
    runPendingAction();
}

void StationLink::runPendingAction()
{
    // Cleared before anything else runs: a refusal box may let further frames be decoded,
    // and they must not repeat the action.
    const PendingAction action = m_pendingAction;
    if (action == PendingAction::FinishFlowChange) {
        m_pendingAction = PendingAction::None;
        qCDebug(lcLink) << "finishing the flow change: sensor bit" << m_pendingSensorBit;
        if (RecordingTarget* target = recordingTarget()) {
            target->RefreshHeaderFromStation(m_statusImage);
            if (target->isActiveWindow())
                target->ShowHeader();
        }
        m_statusImage.setCommandBits(true, false, false);
        m_statusImage.setIrSensor(m_pendingSensorBit);
        SendCommand(m_statusImage);
        // The 300 ms wait comes before the command tick is reset, so the regular command block
        // then waits a full interval.
        m_waits->blockingWait(300);
        m_lastCommandTick = m_clock.now();
        m_headerRefreshCount = 1;
    } else if (action == PendingAction::FinishBaudRateChange) {
        m_pendingAction = PendingAction::None;
        // m_reopenPending allows at most one queued reopen; handleReopenMessage clears it.
        if (m_reopenPending)
            return;
        m_reopenPending = true;
        qCDebug(lcLink) << "the station answered at the new baud rate: reopen queued";
        // Queued, so the port is not closed from inside the receive handler that is still running.
        QMetaObject::invokeMethod(this, &StationLink::handleReopenMessage, Qt::QueuedConnection);
        emit reopenRequested();
    }
}

void StationLink::handleReopenMessage()
{
    m_reopenPending = false;
    if (m_closedForShutdown)
        return;
    // After the wait and the pending events, the port is reopened with the settings the provider
    // returns at that moment. With no provider, nothing is reopened.
    m_waits->blockingWait(100);
    m_waits->processPendingMessages();
    if (m_reopenSettings)
        ReopenPort(m_reopenSettings());
}

// --- communication, hello, supervision ---------------------------------------------------

void StationLink::setCommunicationChecked(bool on)
{
    // The signal fires only on a real change.
    if (m_tx.communicationOn() == on)
        return;
    m_tx.setCommunicationOn(on);
    emit communicationCheckedChanged(on);
}

void StationLink::startTimer()
{
    m_chekD.start();
}

void StationLink::toggleCommunication()
{
    const bool on = !communicationOn();
    setCommunicationChecked(on);
    // Turning on restarts the hellos from zero only when supervision is not already running.
    if (on && !m_chekD.isActive()) {
        m_tx.setHelloCount(0);
        startTimer();
    }
}

void StationLink::sayHello()
{
    if (!communicationOn())
        toggleCommunication();
    m_tx.setHelloCount(0);
    startTimer();
    m_helloAcknowledged = false;
    // If the window is already shown, a hello is under way: the counter and the timer are reset,
    // but no second hello is sent.
    if (m_statusWindowVisible)
        return;
    showStatusWindow();
    m_tx.SendHello();
    qCDebug(lcLink) << "hello sent (say hello)";
    m_lastHelloTick = m_clock.now();
}

void StationLink::showStatusWindow()
{
    m_statusWindowVisible = true;
    emit statusWindowShowRequested(LinkTexts::sayingHello());
}

void StationLink::hideStatusWindow()
{
    if (!m_statusWindowVisible)
        return;
    m_statusWindowVisible = false;
    emit statusWindowHideRequested();
}

void StationLink::ResumeSupervision()
{
    // Resetting the transmit tick keeps the pause from counting as silence on the next tick.
    m_supervisionPaused = false;
    // The reply timeout starts afresh.
    m_tx.setLastTransmitTick(m_clock.now());
}

void StationLink::sendHelloFromSupervision()
{
    m_tx.SendHello();
    qCDebug(lcLink) << "hello sent by supervision, count" << m_tx.helloCount();
    if (!m_statusWindowVisible)
        showStatusWindow();
    m_lastHelloTick = m_clock.now();
}

// The fast-recovery path also resets the acknowledgement and the timer interval. Both paths end
// with the panel stale and gaveUp emitted.
void StationLink::giveUp(bool fastRecovery)
{
    qCDebug(lcLink) << "gave up: the station is not answering"
                    << (fastRecovery ? "(after fast recovery)" : "(after the hellos)");
    m_chekD.stop();
    hideStatusWindow();
    if (communicationOn()) {
        setCommunicationChecked(false);
        if (m_context.recording()) {
            m_context.setRecording(false);
            emit recordingUncheckedByGiveUp();
        }
        if (fastRecovery)
            m_helloAcknowledged = false;
    }
    if (fastRecovery)
        m_chekD.setInterval(NormalInterval);
    markStationNotAnswering();
    emit gaveUp();
}

uint32_t StationLink::samplingIntervalMs() const
{
    // Held, so an absurd interval from the settings file cannot overflow.
    const int ms = roundEven(double(m_context.samplingInterval()) * 1000.0);
    // Example: 0.5 s gives 500 ms, and a zero or negative interval gives 0.
    return ms > 0 ? static_cast<uint32_t>(ms) : 0;
}

// Runs the reopen retry while the port is lost, otherwise one supervision pass.
void StationLink::tick()
{
    if (m_portLost)
        retryLostPort();
    else
        supervise();
}

// Only reads state into a snapshot; it changes nothing.
SupervisionState StationLink::supervision() const
{
    SupervisionState s;
    s.timerActive = m_chekD.isActive();
    s.timerInterval = m_chekD.interval();
    s.paused = m_supervisionPaused;
    s.helloAcknowledged = m_helloAcknowledged;
    s.awaitingReply = m_tx.awaitingReply();
    s.helloCount = m_tx.helloCount();
    s.statusWindowVisible = m_statusWindowVisible;
    s.lastTransmitTick = m_tx.lastTransmitTick();
    s.lastCommandTick = m_lastCommandTick;
    s.nextSampleTick = m_nextSampleTick;
    s.samplingIntervalMs = samplingIntervalMs();
    s.pendingAction = m_pendingAction;
    s.pendingSensorBit = m_pendingSensorBit;
    s.headerRefreshCount = m_headerRefreshCount;
    s.reopenPending = m_reopenPending;
    s.panelStale = m_panelStale;
    s.crcErrorCount = m_assembler.crcErrorCount();
    s.quietLimitMs = m_assembler.quietLimitMs();
    s.portName = m_portName;
    s.devicePath = m_devicePath;
    s.portOpen = m_transport.isOpen();
    s.portLost = m_portLost;
    s.reopenTimerActive = m_reopenTimer.isActive();
    s.baudRate = m_baudRate;
    return s;
}

void StationLink::supervise()
{
    if (m_supervisionPaused || m_closedForShutdown)
        return;
    const uint32_t now = m_clock.now();

    // Example: while recording, a command sent 1600 ms ago with no reply switches to the recovery
    // interval and restarts the hello count.
    if (m_context.recording() && m_tx.awaitingReply() && now - m_tx.lastTransmitTick() > RecoverySilenceMs) {
        if (m_chekD.interval() != RecoveryInterval)
            qCDebug(lcLink) << "no reply for" << (now - m_tx.lastTransmitTick()) << "ms while recording: fast recovery";
        m_chekD.setInterval(RecoveryInterval);
        m_tx.setHelloCount(0);
    }

    // In recovery, every tick sends a hello with no 300 ms spacing, until thirty-five have gone
    // out. The return skips all normal steps.
    if (m_tx.awaitingReply() && m_chekD.interval() == RecoveryInterval) {
        if (m_tx.helloCount() < RecoveryHellosBeforeGivingUp)
            sendHelloFromSupervision();
        else
            giveUp(true);
        return;
    }

    // Reached once a reply has cleared awaiting-reply, so recovery ends by itself.
    if (m_chekD.interval() != NormalInterval)
        m_chekD.setInterval(NormalInterval);

    // After more than 1700 ms of silence, an acknowledged link is treated as new and the hellos
    // start over.
    if (communicationOn() && m_tx.awaitingReply() && now - m_tx.lastTransmitTick() > SilenceMs) {
        if (m_helloAcknowledged)
            qCDebug(lcLink) << "no reply for" << (now - m_tx.lastTransmitTick()) << "ms: saying hello again";
        m_helloAcknowledged = false;
        m_tx.setHelloCount(0);
    }

    // Hellos go out more than 300 ms apart. Once the transmitter's hello count reaches ten,
    // supervision ends.
    if (m_tx.awaitingReply() && !m_helloAcknowledged) {
        if (m_tx.helloCount() >= HellosBeforeGivingUp) {
            giveUp(false);
            return;
        }
        if (now - m_lastHelloTick > HelloSpacingMs)
            sendHelloFromSupervision();
    }

    // Commands and samples need an acknowledged hello and no reply outstanding.
    if (!m_helloAcknowledged || m_tx.awaitingReply())
        return;

    // Example: with a 2 s interval, the command block goes out on the first tick more than 2000 ms
    // after the last command.
    if (communicationOn() && double(now - m_lastCommandTick) > double(m_context.samplingInterval()) * 1000.0) {
        // A failed write abandons the rest of the tick; the next tick tries again.
        if (!SendFrame(m_blocks.block))
            return;
        m_lastCommandTick = now;
    }

    // Compared through the signed difference so the 32-bit wrap of the tick counter does
    // not set off a burst of samples.
    if (m_context.recording() && static_cast<int32_t>(now - m_nextSampleTick) >= 0) {
        // Without a target the schedule does not advance, so a sample is taken as soon as a target
        // exists.
        if (RecordingTarget* target = recordingTarget()) {
            // Without a new frame the sample repeats the last one: the target marks it stale.
            target->TakeLinkSample(m_statusImage, m_frameSinceSample);
            m_frameSinceSample = false;
            // Advancing from the previous due time rather than from now keeps samples on a fixed
            // grid. After a late tick, the following ticks catch up one sample each.
            m_nextSampleTick += samplingIntervalMs();
        }
    }

    // Reaching this point means the link is acknowledged and idle, so a saying-hello window that
    // is still open is closed.
    if (m_statusWindowVisible) {
        m_helloAcknowledged = true;
        hideStatusWindow();
    }
}
