#pragma once

#include <memory>

#include <QDir>
#include <QLabel>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include "records/record_file.h"
#include "records/recording.h"
#include "shell/ini_file.h"
#include "station_process.h"
#include "ui/live_panel.h"
#include "ui/tfrm_child.h"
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

    // For the tests of recorded runs: the station with `stationOptions`, the program sampling
    // every 0.5 s and saving runs into `savePath` (empty: the program folder's file/), shown
    // until the live panel has the station's status.
    bool startRecording(const QStringList& stationOptions, const QString& savePath)
    {
        if (!startStation(stationOptions) || !makeProgramFolder())
            return false;
        IniFile ini(settingsFile());
        if (!ini.writeString("Option", "intrals", QStringLiteral("0.5"))
            || !ini.writeString("Option", "savePath", savePath))
            return false;
        makeWindow();
        return showUntilHello(10000)
               && QTest::qWaitFor([&] { return frm->livePanel()->Label8->text() == QStringLiteral("0"); }, 10000);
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

// The record files in `folder`, by name.
inline QStringList recordFiles(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.sld")}, QDir::Files, QDir::Name);
}

// The file holds every sample of the window (at least `atLeast`), as the window has them.
inline void compareWithFile(TfrmChild* w, const QString& path, int atLeast = 0)
{
    Recording back;
    QVERIFY2(LoadRecord(back, path), qPrintable(path));
    const QList<RecordSample>& samples = w->document().recording().samples;
    QVERIFY(samples.size() >= atLeast);
    QCOMPARE(back.samples.size(), samples.size());
    for (int i = 0; i < samples.size(); ++i)
        QVERIFY2(back.samples[i] == samples[i], qPrintable(QString::number(i)));
}
