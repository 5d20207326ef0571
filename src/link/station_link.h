#pragma once

#include <cstdint>
#include <functional>

#include <QObject>
#include <QString>
#include <QTimer>

#include "link/clock.h"
#include "link/command_block_file.h"
#include "link/frame_assembler.h"
#include "link/frame_transmitter.h"
#include "link/link_waits.h"
#include "link/panel_state.h"
#include "link/port_transport.h"
#include "link/serial_settings.h"
#include "link/station_status.h"
#include "link/status_decoder.h"

class BeginHooks;
class RecordingTarget;
class StationContext;

// What the status decoder does after the next status frame decoded with communication on.
enum class PendingAction : uint8_t {
    None,
    // The options dialog switched the flow; the sensor bit follows as a command of its own.
    FinishFlowChange,
    // The station was told a new baud rate; the port reopens at it.
    FinishBaudRateChange,
};

// Where supervision stands, for the main window's messages and for tests: one read-only
// picture, taken when asked.
struct SupervisionState
{
    // chekD, the supervision timer, and its interval (NormalInterval or RecoveryInterval).
    bool timerActive = false;
    int timerInterval = 0;
    bool paused = false;
    bool helloAcknowledged = false;
    // A frame went out and no byte came back since.
    bool awaitingReply = false;
    uint8_t helloCount = 0;
    bool statusWindowVisible = false;
    uint32_t lastTransmitTick = 0;
    // Supervision's next poll waits a sampling interval from here.
    uint32_t lastCommandTick = 0;
    uint32_t nextSampleTick = 0;
    // Round(SamplingInterval x 1000), halves to even.
    uint32_t samplingIntervalMs = 0;
    PendingAction pendingAction = PendingAction::None;
    // SettingFlags bit 1 the flow change's second step sends (true = IR).
    bool pendingSensorBit = false;
    uint8_t headerRefreshCount = 0;
    // The baud-rate change's reopen is queued.
    bool reopenPending = false;
    // Supervision gave up or the port was lost: the live panel's values are no longer the
    // station's, until the next status frame is decoded.
    bool panelStale = false;
    int crcErrorCount = 0;
    // The quiet gap that ends a partial frame (a frame's time at the port's baud rate).
    uint32_t quietLimitMs = 0;

    QString portName;
    // The device the port name stands for (a path outside Windows).
    QString devicePath;
    bool portOpen = false;
    // The port was closed because its device went away; until it opens again (the
    // background reopen, ReopenPort) the link tries to reopen it every ReopenRetryMs.
    bool portLost = false;
    bool reopenTimerActive = false;
    int baudRate = 0;
};

// The station link of the main window: the wire protocol and its supervision. Receive path,
// status decoder, supervision timer chekD (hello, poll, give-up, fast recovery, the sampling
// clock), the command block and the commands sent to the station with their guard. It owns
// no widget and keeps no interface state: the language, unit texts, sampling interval,
// protection and recording switch are its StationContext's (the session's). The main window
// shows what the signals tell.
class StationLink : public QObject
{
    Q_OBJECT
public:
    using RecordingTargetProvider = std::function<RecordingTarget*()>;
    using SerialSettingsProvider = std::function<SerialSettings()>;
    // Begin's recording step, given whether Record is on; false leaves it to the hooks.
    using BeginRecording = std::function<bool(bool recordingOn)>;

    static constexpr int NormalInterval = 60;   // ms, chekD
    static constexpr int RecoveryInterval = 20; // ms, chekD in fast recovery
    static constexpr int ReopenRetryMs = 1000;  // ms, the background reopen of a lost port

    // The transport, the clock, the context and the waits must outlive the link; the link
    // installs itself as the transport's receive and lost handler. waits: null for
    // EventLoopWaits. reopenSettings is read when a queued reopen runs (after a baud-rate
    // change); without it that reopen does not happen. The link starts as at program start:
    // no frame, no hello, HeaderRefreshCount 1, LastCommandTick now.
    StationLink(PortTransport& transport, const Clock& clock, StationContext& context, LinkWaits* waits = nullptr,
                SerialSettingsProvider reopenSettings = {}, QObject* parent = nullptr);
    ~StationLink() override;

    // --- wiring -----------------------------------------------------------------------
    // The record window that receives samples (none while it returns null).
    void setRecordingTargetProvider(RecordingTargetProvider p) { m_targetProvider = std::move(p); }
    RecordingTarget* recordingTarget() const { return m_targetProvider ? m_targetProvider() : nullptr; }
    // Who starts the recording of a run at Begin (the record windows); without it, or when it
    // declines, the hooks' recording step runs while a recording target exists.
    void setBeginRecording(BeginRecording b) { m_beginRecording = std::move(b); }

    // --- port -------------------------------------------------------------------------
    // Closes the port when open, hands the sampling interval and ChangePCBMode to the
    // context, takes the port name and the baud rate from the settings and opens the port;
    // a failure emits portOpenFailed.
    bool ReopenPort(const SerialSettings& settings);
    // The main window's close was accepted: supervision, the background reopen and any
    // queued reopen end, and the port is closed. Nothing of the link reaches the operator
    // any more.
    void closeForShutdown();

    // --- communication, hello, supervision ----------------------------------------------
    // actnComunica executed: inverts the switch; switched on with chekD stopped, HelloCount
    // := 0 and chekD starts. Switching off leaves the timer running.
    void toggleCommunication();
    bool communicationOn() const { return m_tx.communicationOn(); }
    // actnSayHello executed.
    void sayHello();
    void PauseSupervision() { m_supervisionPaused = true; }
    void ResumeSupervision();
    // One step of the timer that runs: while the port is lost, one try of the background
    // reopen; otherwise one chekD tick. The timers call it; tests call it instead of waiting.
    void tick();
    SupervisionState supervision() const;

    // --- recording --------------------------------------------------------------------
    // actnRecord switched on: recording switch on in the context, communication on,
    // NextSampleTick one interval ahead, CommandBlock marked, HeaderRefreshCount := 1, chekD
    // started when stopped.
    void recordingSwitchedOn();
    // The next three status frames that arrive while the recording target is the active
    // window refresh its header from the station (HeaderRefreshCount := 1).
    void refreshRecordingHeader() { m_headerRefreshCount = 1; }

    // --- commands ---------------------------------------------------------------------
    // The guarded send: refused (sendCommandRefused) while the station is locked; otherwise
    // sets the write-request bit in the image and sends it. True when it went out.
    bool SendCommand(StationStatus& image);
    // Unguarded; the image is not changed. True unless communication is off or the write failed.
    bool SendFrame(const StationStatus& image);
    // btnStart clicked with its tag: 1 = Begin, 0 = Exit. hooks may be null (no quick
    // upload, no recording step). Exit is not guarded: it stops the process even while the
    // station is locked.
    void Begin(int tag, BeginHooks* hooks);
    // The COM port setting command after its dialog closed with OK. baudChoice is the text
    // of the chosen baud-rate item (empty when none). Link not alive: ReopenPort(settings).
    // Alive: the new rate goes to the station first, the reopen follows its answer.
    void comPortSettingAccepted(const QString& baudChoice, const SerialSettings& settings);
    // The options dialog was accepted: the chosen flow and sensor go to the station, then
    // LastCommandTick := now.
    // - Same flow as the station's (or none chosen): the sensor bit is written into the
    //   StatusImage with the write-request command bits and sent with the login check;
    //   HeaderRefreshCount := 1.
    // - Another flow: the station first switches flow (write-request bit cleared, unguarded
    //   send, blocking 200 ms wait); the decoder of the next status frame refreshes the
    //   recording target's header, sends the sensor bit through SendCommand, waits 300 ms
    //   and asks for a header refresh.
    // flow: the flow list's index, -1 when nothing is selected.
    void applyOptions(int flow, bool irSensor);

    // --- link state -------------------------------------------------------------------
    // The last good status frame; commands are built from it.
    StationStatus& statusImage() { return m_statusImage; }
    // The polling block and its spare (data/stru.ssf).
    CommandBlocks& commandBlocks() { return m_blocks; }
    const PanelState& panelState() const { return m_panel; }

signals:
    // A status frame was decoded with communication on; the live panel shows it.
    void panelStateDecoded(const PanelState& state);
    // The station answered the hello: the first status-bar panel shows the text.
    void helloAnswered(const QString& text);
    void statusWindowShowRequested(const QString& text);
    void statusWindowHideRequested();
    // Fourth status-bar panel.
    void crcErrorTextChanged(const QString& text);
    // Third status-bar panel: "com opened" / "com closed".
    void portStateTextChanged(const QString& text);
    // ReopenPort could not open the port: an error box with this text.
    void portOpenFailed(const QString& text);
    // The open port went away (device unplugged); it is closed now, and the link reopens it
    // in the background. `error` is the platform's text; portName() and devicePath() say
    // which port.
    void portLost(const QString& error);
    // Supervision gave up or the port was lost: the first panel shows `text` and the live
    // panel's values are shown as no longer current until panelStateDecoded.
    void stationNotAnswering(const QString& text);
    // Begin was clicked before the station's first status frame: nothing was sent.
    void beginRefusedNoStatus();
    // Supervision gave up: show stationMissingText in the active language, then run the
    // COM port setting command. Emitted after the unchecks below.
    void gaveUp();
    // The checked state of actnComunica changed without its handler running.
    void communicationCheckedChanged(bool checked);
    // Giving up cleared actnRecord's checked state (its handler does not run).
    void recordingUncheckedByGiveUp();
    // SendCommand refused while the station is locked: a box with the text.
    void sendCommandRefused(const QString& text);
    // A write failed: the platform's error text. Reported once until a write succeeds again.
    void writeFailed(const QString& error);
    // A command could not be built, e.g. no baud rate chosen: an error box with the text.
    void commandError(const QString& text);
    // The deferred baud-rate change queued its reopen.
    void reopenRequested();

private:
    // One chekD tick.
    void supervise();
    // One try of the background reopen (reopenTimer runs it): opened, the link says hello.
    void retryLostPort();
    // One receive event of the port (at most 1024 bytes).
    void receive(const QByteArray& bytes);
    void closePort();
    // A status frame with a correct checksum has arrived since the program started (before
    // that StatusImage is all zeros and no command can be built from it).
    bool statusReceived() const { return m_statusImage.byte(0) == StationStatus::LeadByte; }
    // Byte 0 := 255, bytes 1 and 2 := 0.
    void markCommandBlockForRecording();
    // Round(SamplingInterval x 1000), halves to even.
    uint32_t samplingIntervalMs() const;
    void onGoodFrame(const StationStatus& frame);
    void decodeStatus(const StationStatus& frame);
    void runPendingAction();
    void handleReopenMessage();
    void onPortLost(const QString& error);
    void markStationNotAnswering();
    void showStatusWindow();
    void hideStatusWindow();
    void setCommunicationChecked(bool on);
    void giveUp(bool fastRecovery);
    void sendHelloFromSupervision();
    void doBegin(BeginHooks* hooks);
    void doExit();
    void startTimer();

    PortTransport& m_transport;
    const Clock& m_clock;
    StationContext& m_context;
    LinkWaits* m_waits;
    FrameAssembler m_assembler;
    FrameTransmitter m_tx;
    // Children of the link, so their names (chekD, reopenTimer) find them.
    QTimer m_chekD{this};
    QTimer m_reopenTimer{this};

    StationStatus m_statusImage;
    CommandBlocks m_blocks;
    PanelState m_panel;

    bool m_helloAcknowledged = false;
    bool m_supervisionPaused = false;
    uint32_t m_lastHelloTick = 0;
    uint32_t m_lastCommandTick = 0;
    uint32_t m_nextSampleTick = 0;
    PendingAction m_pendingAction = PendingAction::None;
    // SettingFlags bit 1 the flow change's second step sends (true = IR).
    bool m_pendingSensorBit = false;
    uint8_t m_headerRefreshCount = 1;

    // A status frame with a good checksum came in since the last sample was taken.
    bool m_frameSinceSample = false;
    bool m_statusWindowVisible = false;
    QString m_portName = QStringLiteral("COM1");
    QString m_devicePath;
    bool m_portLost = false;
    bool m_closedForShutdown = false;
    bool m_panelStale = false;
    int m_baudRate = 19200;
    bool m_reopenPending = false;
    bool m_writeFailing = false;
    bool m_beginRunning = false;

    RecordingTargetProvider m_targetProvider;
    SerialSettingsProvider m_reopenSettings;
    BeginRecording m_beginRecording;
};
