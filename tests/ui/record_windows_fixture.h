#pragma once

#include <memory>

#include <QDir>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "link/station_link.h"
#include "shell/station_session.h"
#include "support/fake_clock.h"
#include "support/fake_port.h"
#include "support/fake_waits.h"
#include "ui/record_windows.h"
#include "ui/tfrm_comm_actions.h"
#include "ui/ui_language.h"

// The record windows on a frame of their own, with the main window's actions and a link on a
// fake port: the parts the main window hands over in RecordWindowsContext. Record files go to
// a temporary folder. Test classes inherit it beside QObject and call setUp()/tearDown() from
// their init()/cleanup() slots.
class RecordWindowsFixture
{
protected:
    QTemporaryDir m_dir;
    // The language of the charts and reports, the sampling interval and the recording
    // switch, as the main window holds them.
    StationSession m_session{ProgramPaths(QDir::tempPath())};
    UiLanguage m_uiLanguage{m_session};
    std::unique_ptr<QWidget> m_frame;
    QMdiArea* m_area = nullptr;
    QVBoxLayout* m_layout = nullptr;
    TfrmCommActions* m_actions = nullptr;
    FakePort m_port;
    FakeClock m_clock;
    FakeWaits m_waits;
    std::unique_ptr<StationLink> m_link;
    std::unique_ptr<RecordWindows> m_windows;
    // The second status-bar panel as the record windows last set it.
    QString m_status;

    // `journalFolder` empty: no journals are kept.
    void setUp(const QSize& size, const QString& journalFolder = QString())
    {
        m_frame = std::make_unique<QWidget>();
        m_frame->resize(size);
        m_area = new QMdiArea(m_frame.get());
        m_layout = new QVBoxLayout(m_frame.get());
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_layout->addWidget(m_area);
        m_actions = new TfrmCommActions(m_frame.get());
        m_link = std::make_unique<StationLink>(m_port, m_clock, m_session, &m_waits);
        QObject::connect(m_actions->actnRecord, &QAction::toggled, &m_session,
                         [this](bool on) { m_session.setRecording(on); });

        RecordWindowsContext c;
        c.actions = m_actions;
        c.link = m_link.get();
        c.mdiArea = m_area;
        c.dialogParent = m_frame.get();
        c.fileFolder = m_dir.path();
        c.journalFolder = journalFolder;
        c.session = &m_session;
        m_windows = std::make_unique<RecordWindows>(c);
        QObject::connect(m_windows.get(), &RecordWindows::statusTextChanged,
                         [this](const QString& s) { m_status = s; });
    }

    void show()
    {
        m_frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
    }

    void tearDown()
    {
        m_frame.reset(); // the frame takes its record windows with it
        m_windows.reset();
        m_link.reset();
        m_status.clear();
    }

    // A status frame with Tc, Tb = Tc - 5, the given state flags, actuators on, Celsius.
    static StationStatus frame(uint16_t tc, uint8_t state = 0)
    {
        StationStatus s;
        s.setWord(StationStatus::Word::Tc, tc);
        s.setWord(StationStatus::Word::Tb, uint16_t(tc - 5));
        s.setByte(StationStatus::StateFlagsOffset, state);
        s.setByte(StationStatus::OutputFlagsOffset, 0x3A);
        s.setCelsius(true);
        return s;
    }
};
