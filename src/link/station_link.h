#pragma once

#include <cstdint>
#include <functional>

#include <QObject>
#include <QString>
#include <QTimer>

#include "link/clock.h"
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
class StationLinkTestAccess;

// What the status decoder does after the next status frame decoded with communication on.
enum class PendingAction : uint8_t {
    None,
    // The options dialog switched the flow; the sensor bit follows as a command of its own.
    FinishFlowChange,
    // The station was told a new baud rate; the port reopens at it.
    FinishBaudRateChange,
};

// The station link of the main window: receive path, status decoder, supervision timer
// chekD, command block and the commands sent to the station. It owns no widget and keeps
// no interface state: it reads the language, unit texts, sampling interval, protection and
// recording switch from its StationContext (the session); the main window shows what the
// signals tell.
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

    // The transport, the clock and the context must outlive the link; the link installs
    // itself as the transport's receive and lost handler.
    StationLink(PortTransport& transport, const Clock& clock, StationContext& context, QObject* parent = nullptr);
    ~StationLink() override;

    // --- wiring -----------------------------------------------------------------------
    void setRecordingTargetProvider(RecordingTargetProvider p) { m_targetProvider = std::move(p); }
    // Read when a queued reopen runs (after a baud-rate change).
    void setSerialSettingsProvider(SerialSettingsProvider p) { m_settingsProvider = std::move(p); }
    // Who starts the recording of a run at Begin (the record windows); without it, or when it
    // declines, the hooks' recording step runs while a recording target exists.
    void setBeginRecording(BeginRecording b) { m_beginRecording = std::move(b); }
    // Defaults to EventLoopWaits; the object must outlive the link.
    void setWaits(LinkWaits* waits);
    LinkWaits& waits() const { return *m_waits; }

    // --- start-up ---------------------------------------------------------------------
    // Assembler reset, HelloAcknowledged, PendingAction, HelloCount, LastCommandTick,
    // LastHelloTick and HeaderRefreshCount as at start-up (not the port, not the blocks).
    void resetForStartup();

    // --- port -------------------------------------------------------------------------
    // Closes the port when open, takes SamplingInterval, ChangePCBMode, the port name and
    // the baud rate from the settings and opens the port; a failure emits portOpenFailed.
    bool ReopenPort(const SerialSettings& settings);
    bool portOpen() const { return m_transport.isOpen(); }
    QString portName() const { return m_portName; }
    // The device the port name stands for (a path outside Windows).
    QString devicePath() const { return m_devicePath; }
    // The port was closed because its device went away; until it opens again (the
    // background reopen, ReopenPort) the link tries to reopen it every ReopenRetryMs.
    bool portLostState() const { return m_portLost; }
    static constexpr int ReopenRetryMs = 1000;
    // The main window's close was accepted: supervision, the background reopen and any
    // queued reopen end, and the port is closed. Nothing of the link reaches the operator
    // any more.
    void closeForShutdown();
    int baudRate() const { return m_baudRate; }

    // --- receive path -----------------------------------------------------------------
    // One receive event of the port (at most 1024 bytes).
    void receive(const QByteArray& bytes);

    // --- communication and hello ---------------------------------------------------------
    // actnComunica executed: inverts the switch; switched on with chekD stopped, HelloCount
    // := 0 and chekD starts. Switching off leaves the timer running.
    void toggleCommunication();
    bool communicationOn() const { return m_tx.communicationOn(); }
    // actnSayHello executed.
    void sayHello();

    // --- supervision ------------------------------------------------------------------
    // Supervision gave up or the port was lost: the live panel's values are no longer the
    // station's, until the next status frame is decoded.
    bool panelStale() const { return m_panelStale; }
    void PauseSupervision() { m_supervisionPaused = true; }
    void ResumeSupervision();
    bool supervisionPaused() const { return m_supervisionPaused; }
    bool timerActive() const { return m_chekD.isActive(); }

    // --- recording --------------------------------------------------------------------
    // actnRecord switched on: recording flag, communication on, NextSampleTick one interval
    // ahead, CommandBlock marked, HeaderRefreshCount := 1, chekD started when stopped.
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
    // The second step of a flow change, deferred: the next status frame decoded with
    // communication on refreshes the recording target's header, then sends the status image
    // with the write-request command bits and SettingFlags bit 1 := irSensor through
    // SendCommand, waits 300 ms and asks for a header refresh.
    void finishFlowChangeOnNextStatus(bool irSensor);

    // --- command block file (data/stru.ssf) ------------------------------------------------
    // Missing file: both images from zeros. Then the start-up rules (byte 0, write-request
    // bit, BaudRate from the port). False with *error naming the file when the file is
    // shorter than 100 bytes or cannot be read; the start-up rules are applied all the same.
    bool loadCommandBlocks(const QString& path, QString* error = nullptr);
    // Both images, 100 bytes, through a save file. False with the platform's text in *error.
    bool storeCommandBlocks(const QString& path, QString* error = nullptr) const;
    static constexpr int CommandBlockFileSize = 2 * StationStatus::FrameSize;

    // --- link state -------------------------------------------------------------------
    StationStatus& statusImage() { return m_statusImage; }
    const StationStatus& statusImage() const { return m_statusImage; }
    StationStatus& commandBlock() { return m_commandBlock; }
    const StationStatus& commandBlock() const { return m_commandBlock; }
    // LastCommandTick := now: supervision's next poll waits a sampling interval from here.
    void touchLastCommandTick() { m_lastCommandTick = m_clock.now(); }
    const PanelState& panelState() const { return m_panel; }
    RecordingTarget* recordingTarget() const { return m_targetProvider ? m_targetProvider() : nullptr; }

    // --- texts ------------------------------------------------------------------------
    static QString portClosedText() { return QStringLiteral("com closed"); }
    // The refusal of SendCommand; there is no English text.
    static QString sendCommandRefusedText();
    static QString stationMissingText(Language language);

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
    friend class StationLinkTestAccess;

    static QString helloSuccessText() { return QStringLiteral("hello success!"); }
    // Replaces helloSuccessText in the first status-bar panel once the station is gone.
    static QString notAnsweringText() { return QStringLiteral("MCU not answering"); }
    static QString sayingHelloText() { return QStringLiteral("saying hello to MCU"); }
    static QString portOpenedText() { return QStringLiteral("com opened"); }
    // "Unable to open port com" + n (language 0) or "不能打开串口" + n.
    static QString portOpenErrorText(int commPort, int language);

    // One chekD tick.
    void tick();
    // One try of the background reopen (reopenTimer runs it): opened, the link says hello.
    void retryLostPort();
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
    QTimer m_chekD;
    QTimer m_reopenTimer;

    StationStatus m_statusImage;
    StationStatus m_commandBlock;
    StationStatus m_spareCommandBlock;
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
    SerialSettingsProvider m_settingsProvider;
    BeginRecording m_beginRecording;
};
