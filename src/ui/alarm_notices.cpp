/*
 * Shows the run alarms' notices and sounds them. AlarmBar lists each current notice of a RunAlarms
 * on its own line and hides itself when there are none. Its button goes straight to
 * RunAlarms::acknowledge, and it redraws whenever the alarms report changed notices or the
 * language changes. AlarmNotices reacts to each raised alarm: it asks its host callback for a
 * window and puts its single bar at the top of that window's vertical layout. Without such a
 * layout the notice text goes out through statusText. When sound is asked for, it plays through
 * the injected player, a sound effect built on first use, or the system beep.
 */
#include "ui/alarm_notices.h"

#include <QApplication>
#include <QAudioDevice>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMediaDevices>
#include <QPushButton>
#include <QSoundEffect>
#include <QStringList>
#include <QUrl>
#include <QVBoxLayout>

#include "ui/figure_names.h"

AlarmBar::AlarmBar(RunAlarms& alarms, QWidget* parent) : QFrame(parent), m_alarms(alarms)
{
    setObjectName(QStringLiteral("alarmBar"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(255, 224, 160));
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("alarmText"));
    m_text->setWordWrap(true);
    m_acknowledge = new QPushButton(this);
    m_acknowledge->setObjectName(QStringLiteral("alarmAcknowledge"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    row->addWidget(m_text, 1);
    row->addWidget(m_acknowledge);
    connect(m_acknowledge, &QPushButton::clicked, &m_alarms, &RunAlarms::acknowledge);
    connect(&m_alarms, &RunAlarms::noticesChanged, this, &AlarmBar::refresh);
    // noticesChanged covers only later changes, so this first refresh sets the texts and hides the
    // bar while there are no notices yet.
    refresh();
}

void AlarmBar::refresh()
{
    QStringList lines;
    for (const RunAlarms::Notice& n : m_alarms.notices())
        lines << RunAlarms::text(n, n.kind == RunAlarms::Kind::FigureOutside ? figureName(n.figure) : QString());
    m_text->setText(lines.join(QLatin1Char('\n')));
    m_acknowledge->setText(tr("Acknowledge"));
    // An empty list hides the whole bar, so it goes away once RunAlarms reports no notices after
    // Acknowledge.
    setVisible(!lines.isEmpty());
}

void AlarmBar::changeEvent(QEvent* e)
{
    // The texts are rebuilt from the notices rather than stored, so a language switch needs only
    // another refresh.
    if (e->type() == QEvent::LanguageChange)
        refresh();
    QFrame::changeEvent(e);
}

AlarmNotices::AlarmNotices(RunAlarms& alarms, const QString& soundFile, Host host, QObject* parent)
    : QObject(parent)
    , m_alarms(alarms)
    , m_soundFile(soundFile)
    , m_host(std::move(host))
{
    connect(&m_alarms, &RunAlarms::raised, this, &AlarmNotices::onRaised);
}

AlarmNotices::~AlarmNotices()
{
    // m_bar is a QPointer: if the host window has already destroyed the bar with itself, it reads
    // null here and the delete does nothing.
    delete m_bar;
}

void AlarmNotices::onRaised(const RunAlarms::Notice& notice, bool sound)
{
    // A missing host callback, a null window, or a layout that is not a QVBoxLayout all end in the
    // status-text branch.
    QWidget* host = m_host ? m_host() : nullptr;
    auto* layout = host ? qobject_cast<QVBoxLayout*>(host->layout()) : nullptr;
    if (layout) {
        if (!m_bar)
            m_bar = new AlarmBar(m_alarms);
        // The bar follows whichever window the host names at this alarm and goes in at index 0,
        // above that window's other contents. setParent leaves it hidden; the refresh below shows
        // it again when there are notices.
        if (m_bar->parentWidget() != host) {
            m_bar->setParent(host);
            layout->insertWidget(0, m_bar);
        }
        m_bar->refresh();
    } else {
        emit statusText(RunAlarms::text(
            notice, notice.kind == RunAlarms::Kind::FigureOutside ? figureName(notice.figure) : QString()));
    }
    if (sound)
        playSound();
}

void AlarmNotices::playSound()
{
    // An injected player replaces all of the real playback below.
    if (m_player) {
        m_player();
        return;
    }
    if (QMediaDevices::audioOutputs().isEmpty() || !QFileInfo(m_soundFile).isFile()) {
        QApplication::beep();
        return;
    }
    // The effect is built once, with its source set at that moment, and reused for later alarms.
    if (!m_effect) {
        m_effect = new QSoundEffect(this);
        m_effect->setSource(QUrl::fromLocalFile(m_soundFile));
    }
    if (m_effect->status() == QSoundEffect::Error) {
        QApplication::beep();
        return;
    }
    m_effect->play();
}
