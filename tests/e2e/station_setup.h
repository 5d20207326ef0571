#pragma once

#include <memory>

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include "shell/ini_file.h"
#include "station_process.h"
#include "ui/tfrm_comm.h"
#include "ui/tfrm_msg.h"

// tamsel-station on a pseudo-terminal and a program folder whose COM1 is the station's link
// (English, not a first start), then the main window of this process on that folder. The
// steps say whether they worked; a test adds its own settings between them.
struct StationSetup
{
    QTemporaryDir dir;
    QTemporaryDir systemDir;
    const QString link = dir.filePath(QStringLiteral("COM1"));
    const QString program = dir.filePath(QStringLiteral("program"));
    std::unique_ptr<StationProcess> station;
    std::unique_ptr<Tfrmmsg> msg;
    std::unique_ptr<TfrmComm> frm;

    ~StationSetup()
    {
        frm.reset();
        station.reset();
    }

    QString settingsFile() const { return program + QStringLiteral("/data/CommConfig.ini"); }
    QString passwordFile() const { return systemDir.filePath(QStringLiteral("IRpaswd.ini")); }

    // The station on `link`, once it has said where it is; again after it was killed.
    bool startStation(const QStringList& options = {})
    {
        station = std::make_unique<StationProcess>(QStringList{QStringLiteral("--link"), link} + options);
        return station->started() && QTest::qWaitFor([&] { return !station->path().isEmpty(); }, 10000);
    }

    // Its settings: COM1 on the station's link, English. The system folder (TAMSEL_SYSTEM_DIR
    // of this process) says it is not a first start.
    bool makeProgramFolder()
    {
        if (!QDir().mkpath(program + QStringLiteral("/data")))
            return false;
        IniFile ini(settingsFile());
        if (!ini.writeString("Ports", "COM1", link) || !ini.writeInteger("Option", "language", 0))
            return false;
        qputenv("TAMSEL_SYSTEM_DIR", systemDir.path().toLocal8Bit());
        IniFile pw(passwordFile());
        return pw.writeBool("IRPaswd", "inistoin", false);
    }

    // The main window on the program folder, with its status window; not shown yet.
    void makeWindow()
    {
        frm = std::make_unique<TfrmComm>(ProgramPaths(program));
        msg = std::make_unique<Tfrmmsg>();
        frm->setStatusWindow(msg.get());
    }

    // Shown, until the station has answered the hello.
    bool showUntilHello(int timeoutMs)
    {
        frm->show();
        return QTest::qWaitFor([&] { return frm->statusPanelText(0) == QStringLiteral("hello success!"); }, timeoutMs);
    }

    // All of it with the program's default settings.
    bool start(const QStringList& stationOptions = {})
    {
        if (!startStation(stationOptions) || !makeProgramFolder())
            return false;
        makeWindow();
        return showUntilHello(10000);
    }
};
