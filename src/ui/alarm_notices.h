#pragma once

#include <functional>

#include <QFrame>
#include <QPointer>
#include <QString>

#include "records/run_alarms.h"

class QLabel;
class QPushButton;
class QSoundEffect;
class QVBoxLayout;

// The notice bar of the run alarms at the top of a record window: the notices in the
// interface language and "Acknowledge", which clears them. It stays until acknowledged.
class AlarmBar : public QFrame
{
    Q_OBJECT
public:
    explicit AlarmBar(RunAlarms& alarms, QWidget* parent = nullptr);

    QLabel* text() const { return m_text; }
    QPushButton* acknowledgeButton() const { return m_acknowledge; }
    void refresh();

protected:
    void changeEvent(QEvent* e) override;

private:
    RunAlarms& m_alarms;
    QLabel* m_text;
    QPushButton* m_acknowledge;
};

// Shows the run alarms where the operator looks and sounds them: the bar goes into the
// window `host` names when the alarm is raised (the record window that records, else the
// active one); without any record window the notice goes to `statusText`. The sound is
// data/alarm.wav through Qt Multimedia, the system's beep where no audio output exists.
class AlarmNotices : public QObject
{
    Q_OBJECT
public:
    using Host = std::function<QWidget*()>;
    using SoundPlayer = std::function<void()>;

    AlarmNotices(RunAlarms& alarms, const QString& soundFile, Host host, QObject* parent = nullptr);
    ~AlarmNotices() override;

    AlarmBar* bar() const { return m_bar; }
    // Tests count the sounds instead of playing them.
    void setSoundPlayer(SoundPlayer player) { m_player = std::move(player); }

signals:
    void statusText(const QString& text);

private:
    void onRaised(const RunAlarms::Notice& notice, bool sound);
    void playSound();

    RunAlarms& m_alarms;
    QString m_soundFile;
    Host m_host;
    SoundPlayer m_player;
    QPointer<AlarmBar> m_bar;
    QSoundEffect* m_effect = nullptr;
};
