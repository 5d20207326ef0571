#pragma once

#include <memory>

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "link/station_link.h"
#include "shell/ini_file.h"
#include "support/fake_clock.h"
#include "support/fake_port.h"
#include "support/fake_waits.h"
#include "ui/tfrm_comm.h"
#include "ui/tfrm_msg.h"
#include "ui/ui_language.h"

// The main window on a fake port and clock in a program folder of its own: not a first start,
// English. Test classes inherit it beside QObject and call setUp()/tearDown() from their
// init()/cleanup() slots.
class MainWindowFixture
{
protected:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QTemporaryDir> m_systemDir;
    FakePort m_port;
    FakeClock m_clock;
    FakeWaits m_waits;
    std::unique_ptr<TfrmComm> m_frm;
    std::unique_ptr<Tfrmmsg> m_msg;

    void setUp()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QDir(m_dir->path()).mkpath(QStringLiteral("data"));
        m_systemDir = std::make_unique<QTemporaryDir>();
        qputenv("TAMSEL_SYSTEM_DIR", m_systemDir->path().toLocal8Bit());
        // Not a first start: no password dialog, no backup offer.
        IniFile pw(m_systemDir->filePath(QStringLiteral("IRpaswd.ini")));
        QVERIFY(pw.writeBool(QStringLiteral("IRPaswd"), QStringLiteral("inistoin"), false));
        // English unless a test says otherwise.
        writeSetting(QStringLiteral("Option"), QStringLiteral("language"), QStringLiteral("0"));
        m_port = FakePort();
        m_waits.log.clear();
    }

    void tearDown()
    {
        m_frm.reset();
        // The window's tables go with it: the next window starts in English.
        m_msg.reset();
    }

    QString settingsFile() const { return m_dir->filePath(QStringLiteral("data/CommConfig.ini")); }
    // Read by the window when it is made, so written before.
    void writeSetting(const QString& section, const QString& key, const QString& value)
    {
        IniFile ini(settingsFile());
        QVERIFY(ini.writeString(section, key, value));
    }

    // Made, with its status window; not shown yet.
    TfrmComm& makeWindow()
    {
        m_frm = std::make_unique<TfrmComm>(ProgramPaths(m_dir->path()), &m_port, &m_clock, &m_waits);
        m_msg = std::make_unique<Tfrmmsg>();
        m_frm->setStatusWindow(m_msg.get());
        return *m_frm;
    }

    // Made unless the test has made it, shown and through its first show (hello said).
    TfrmComm& shownWindow()
    {
        TfrmComm& frm = m_frm ? *m_frm : makeWindow();
        frm.resize(1200, 800);
        frm.show();
        QSignalSpy done(&frm, &TfrmComm::firstShowDone);
        if (!done.wait(5000))
            qFatal("first show did not finish");
        return frm;
    }
};
