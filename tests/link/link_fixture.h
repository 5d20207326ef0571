#pragma once

#include <memory>

#include <QDir>

#include "link/command_block_file.h"
#include "link/serial_settings.h"
#include "link/station_link.h"
#include "shell/station_session.h"
#include "support/fake_clock.h"
#include "support/fake_port.h"
#include "support/fake_recording_target.h"
#include "support/fake_waits.h"
#include "support/frames.h"

// A StationLink on a fake port and clock, with a record window that can be taken away.
struct LinkFixture
{
    FakePort port;
    FakeClock clock;
    FakeWaits waits;
    FakeRecordingTarget target;
    // The interface state the link reads; Chinese, as the station's own texts are.
    StationSession session{ProgramPaths(QDir::tempPath())};
    bool hasTarget = true;
    // What a queued reopen (after a baud-rate change) reads, and how often it did.
    SerialSettings reopenSettings;
    int reopenSettingsRead = 0;
    std::unique_ptr<StationLink> link;

    LinkFixture()
    {
        session.setLanguage(Language::Chinese);
        link = std::make_unique<StationLink>(port, clock, session, &waits, [this] {
            ++reopenSettingsRead;
            return reopenSettings;
        });
        waits.advance = [this](int ms) { clock.advance(uint32_t(ms)); };
        link->setRecordingTargetProvider([this]() -> RecordingTarget* { return hasTarget ? &target : nullptr; });
    }

    // data/stru.ssf into and out of the link's blocks, at the port's baud rate.
    bool loadBlocks(const QString& path, QString* error = nullptr)
    {
        return CommandBlockFile::load(path, link->supervision().baudRate, link->commandBlocks(), error);
    }
    bool storeBlocks(const QString& path, QString* error = nullptr)
    {
        return CommandBlockFile::store(path, link->commandBlocks(), error);
    }

    // Communication on, as switching it with actnComunica does.
    void communicationOn()
    {
        if (!link->communicationOn())
            link->toggleCommunication();
    }
    // A link that has said hello and got its answer.
    void alive()
    {
        communicationOn();
        link->sayHello();
        port.inject(QByteArray("\x55", 1));
        port.writes.clear();
    }
    void receiveFrame(const StationStatus& s) { port.inject(wireFrame(s)); }
    // ms milliseconds pass, then chekD ticks if it is running.
    void tickAfter(uint32_t ms)
    {
        clock.advance(ms);
        if (link->supervision().timerActive)
            link->tick();
    }
};

inline StationStatus status(uint16_t tc = 25, uint16_t tb = 30)
{
    StationStatus s;
    s.setWord(StationStatus::Word::Tc, tc);
    s.setWord(StationStatus::Word::Tb, tb);
    s.setCelsius(true);
    s.setFlow(3);
    return s;
}

inline QByteArray hello()
{
    return QByteArray("\x55", 1);
}
