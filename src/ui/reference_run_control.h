#pragma once

#include <memory>

#include <QObject>
#include <QPointer>
#include <QString>

#include "records/reference_curve.h"
#include "records/reference_runs.h"

class LivePanel;
class ProfilePage;
class QAction;
class QWidget;
class RecordWindows;
class RunAlarms;
class TfrmChild;

// The reference runs of the profiles in the main window. On the profile page: the commands
// that make a saved record the reference of the current row, or take it away, and the mark
// of rows that have one. While a run records: its window draws the reference of its profile
// (board and component of the record) behind the run with the band around it, the live
// panel shows Tc minus the reference's Tc, and leaving the band raises the run alarm.
class ReferenceRunControl : public QObject
{
    Q_OBJECT
public:
    struct Context
    {
        ProfilePage* page = nullptr;
        RecordWindows* windows = nullptr;
        LivePanel* panel = nullptr;
        RunAlarms* alarms = nullptr; // none: no alarm, only leftBand()
        QAction* record = nullptr;   // actnRecord: the deviation goes when it is switched off
        QString modelFile;           // data/model.irl; the references are kept beside it
        QString settingsFile;        // data/CommConfig.ini: the band of the process window
        QString fileFolder;          // where the record dialog starts
        QWidget* dialogParent = nullptr;
    };
    explicit ReferenceRunControl(const Context& context, QObject* parent = nullptr);

    const ReferenceRuns& references() const { return m_references; }
    // Makes `recordFile` the reference of the profile in `dataRow` (an empty file takes it
    // away) and keeps it. False, after saying why, when the record cannot be read or the
    // references cannot be written; nothing changes then.
    bool setReference(int dataRow, const QString& recordFile);

    QAction* actnSetReference = nullptr;
    QAction* actnClearReference = nullptr;

signals:
    // The run being recorded has left the band around its reference.
    void leftBand(TfrmChild* window);

private:
    void retranslate();
    void chooseReference();
    void sampleTaken(TfrmChild* window);
    void follow(TfrmChild* window);
    void showDeviation(const QString& text);

    Context m_context;
    QString m_file;
    ReferenceRuns m_references;
    QPointer<TfrmChild> m_window; // the window following m_curve
    std::shared_ptr<const ReferenceCurve> m_curve;
    ReferenceBandWatch m_watch;
    double m_band = 10;
};
