// The commands StationLink sends on the operator's behalf and the recording start.

#include "link/begin_hooks.h"
#include "link/link_texts.h"
#include "link/recording_target.h"
#include "link/station_link.h"
#include "shell/station_context.h"

bool StationLink::SendFrame(const StationStatus& image)
{
    const bool sent = m_tx.SendFrame(image);
    if (sent)
        m_writeFailing = false;
    return sent;
}

bool StationLink::SendCommand(StationStatus& image)
{
    if (!m_context.stationUnlocked()) {
        emit sendCommandRefused(LinkTexts::sendCommandRefused());
        return false;
    }
    image.setWriteRequest(true);
    return SendFrame(image);
}

// --- recording --------------------------------------------------------------------------

void StationLink::markCommandBlockForRecording()
{
    m_blocks.block.setByte(0, StationStatus::LeadByte);
    m_blocks.block.setByte(1, 0);
    m_blocks.block.setByte(2, 0);
}

void StationLink::recordingSwitchedOn()
{
    m_context.setRecording(true);
    if (!communicationOn())
        toggleCommunication();
    m_nextSampleTick = m_clock.now() + samplingIntervalMs();
    markCommandBlockForRecording();
    m_headerRefreshCount = 1;
    if (!m_chekD.isActive()) {
        m_tx.setHelloCount(0);
        startTimer();
    }
}

// --- Begin / Exit -----------------------------------------------------------------------

void StationLink::Begin(int tag, BeginHooks* hooks)
{
    if (tag == 0) {
        doExit();
        return;
    }
    if (tag != 1)
        return;
    // Before the first status frame StatusImage is all zeros: sent as it is, it would start
    // the station with a frame whose lead byte is 0x00.
    if (!statusReceived()) {
        emit beginRefusedNoStatus();
        return;
    }
    // A second click on Begin while its waits let events run would start the process twice.
    if (m_beginRunning)
        return;
    m_beginRunning = true;
    PauseSupervision();
    doBegin(hooks);
    m_beginRunning = false;
    ResumeSupervision();
}

void StationLink::doBegin(BeginHooks* hooks)
{
    if (hooks && !hooks->mayBegin())
        return;
    if (hooks && hooks->quickUploadWanted()) {
        for (int i = 0; i < 5; ++i)
            m_waits->processMessagesThenWait(50);
        if (!hooks->quickUpload())
            return;
    }
    if (m_beginRecording && m_beginRecording(m_context.recording())) {
        // The recording of this run is started (or a finished one kept) by its owner.
    } else if (hooks && recordingTarget()) {
        hooks->recordingStep(m_context.recording());
    }
    for (int i = 0; i < 10; ++i)
        m_waits->processMessagesThenWait(50);
    m_statusImage.setCommandBits(true, true, false);
    SendCommand(m_statusImage);
    m_lastCommandTick = m_clock.now();
    for (int i = 0; i < 5; ++i)
        m_waits->processMessagesThenWait(50);
}

void StationLink::doExit()
{
    m_statusImage.setCommandBits(true, false, true);
    m_waits->blockingWait(200);
    // Stopping a process is a safety action: it goes out even while the station is locked,
    // or a locked program would leave the station heating the board.
    m_statusImage.setWriteRequest(true);
    SendFrame(m_statusImage);
    m_lastCommandTick = m_clock.now();
}

// --- COM port setting -------------------------------------------------------------------

void StationLink::comPortSettingAccepted(const QString& baudChoice, const SerialSettings& settings)
{
    if (!m_helloAcknowledged) {
        ReopenPort(settings);
        return;
    }
    bool ok = false;
    const int baud = baudChoice.trimmed().toInt(&ok);
    if (!ok || baud <= 0) {
        emit commandError(QStringLiteral("'%1' is not a valid integer value").arg(baudChoice));
        return;
    }
    // The station learns the new rate first, at the old rate; the port follows once the
    // station has answered (the decoder queues the reopen).
    m_statusImage.setCommandBits(true, false, false);
    m_statusImage.setBaudRate(static_cast<uint16_t>(baud));
    const bool sent = SendCommand(m_statusImage);
    m_lastCommandTick = m_clock.now();
    // A refused or failed send leaves the station at the old rate, so the port stays too.
    if (sent)
        m_pendingAction = PendingAction::FinishBaudRateChange;
}

void StationLink::applyOptions(int flow, bool irSensor)
{
    StationStatus& image = m_statusImage;
    // A station flow outside the list leaves the list unselected; that is no request to
    // change the flow (it would go out as flow 255).
    if (flow < 0 || flow == image.flow()) {
        image.setCommandBits(true, false, false);
        image.setIrSensor(irSensor);
        m_blocks.block.setFlow(image.flow());
        SendCommand(image);
        refreshRecordingHeader();
    } else {
        image.setWriteRequest(false);
        image.setFlow(static_cast<uint8_t>(flow));
        m_blocks.block.setFlow(static_cast<uint8_t>(flow));
        // The sensor bit follows as a command of its own, after the station's next status.
        m_pendingSensorBit = irSensor;
        m_pendingAction = PendingAction::FinishFlowChange;
        SendFrame(image);
        m_waits->blockingWait(200);
    }
    m_lastCommandTick = m_clock.now();
}
