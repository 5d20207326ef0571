#pragma once

#include <QObject>
#include <QString>

#include "records/record_journal.h"
#include "records/record_profile.h"
#include "records/recording.h"

namespace RecordChart {
struct Cursor;
}

// One recording as the program holds it, whether or not a window shows it: header, samples,
// dots, the file it came from or went to, whether samples wait to be saved, and the journal
// that keeps them safe from a crash meanwhile. Every change goes through its functions, which
// feed the journal while it is open and say what changed, so a view redraws from its signals
// and a test drives the whole sample -> recording -> journal path without a widget.
class RecordDocument : public QObject
{
    Q_OBJECT
public:
    // `created` is the record date of a new recording (days since 30 December 1899); the
    // journal is kept in `journalFolder`, none when it is empty.
    explicit RecordDocument(double created = 0, const QString& journalFolder = QString(), QObject* parent = nullptr);

    const Recording& recording() const { return m_record; }
    QString fileName() const { return m_record.fileName; }
    bool isNewRecord() const { return m_record.isNewRecord; }
    void setNewRecord(bool on) { m_record.isNewRecord = on; }
    bool isSavedOrLoaded() const { return m_record.savedOrLoaded; }
    void setSavedOrLoaded(bool on) { m_record.savedOrLoaded = on; }

    // --- the sample path ------------------------------------------------------------------
    // Record switched on: earlier samples go, the dots stay, and the record is dated `now`.
    void startRecording(const StationStatus& status, float samplingInterval, double now);
    // One sample from the status frame. `fresh` false: no frame came since the previous
    // sample, which is kept marked stale. The samples become unsaved and the journal is fed.
    // False, and nothing taken, when the recording is full.
    bool takeSample(const StationStatus& status, float samplingInterval, bool fresh);
    // `count` stale samples for the time a lost link kept away; returns the number added.
    int fillGap(int count, float samplingInterval);
    // Delete: samples and dots go, and with them the journal of what was recorded.
    void deleteRecording();

    // --- header and dots ------------------------------------------------------------------
    void setCelsius(bool celsius);
    void refreshHeaderFromStation(const StationStatus& status);
    void setOperatorInputs(const OperatorInputs& inputs);
    void applyOperatorField(OperatorField field, const OperatorInputs& inputs);
    void applyRowFields(const RecordRowFields& fields);
    // The cursor's values kept as a dot: false for a fifth, which is refused.
    bool addAnalysisDot(const RecordChart::Cursor& cursor);
    void eraseLastAnalysisDot();
    void eraseAllAnalysisDots();

    // --- files ----------------------------------------------------------------------------
    // Reads a record file with its stale marks. False when it is no record file; what the
    // document holds then is undefined until it is replaced.
    bool load(const QString& path);
    // Writes the record file and its stale marks (a failure of the marks alone is said in
    // *error as a warning). The samples are saved then; the journal is the caller's to end.
    bool save(const QString& path, const OperatorInputs& inputs, double now, QString* error);
    // Everything replaced at once (a salvaged file, a prepared record).
    void setRecording(Recording record);

    // --- saved state ----------------------------------------------------------------------
    // Samples that no file holds yet: taken since the last save, recovered or salvaged.
    bool hasUnsavedSamples() const { return m_unsaved && !m_record.samples.isEmpty(); }
    void setUnsaved(bool unsaved);

    // --- journal --------------------------------------------------------------------------
    // Started with everything the record holds when Record is switched on, fed after every
    // change, removed once the record is saved or discarded. A failure is returned and also
    // said by journalFailed, as it is for the writes the document makes by itself.
    bool startJournal();
    bool journalChanges();
    void discardJournal();
    // Recovery: the journal's recording, shown unsaved, and the journal held until the
    // record is saved or discarded.
    void recover(Recording record, RecordJournal&& journal);
    QString journalPath() const;
    QString journalFolder() const { return m_journalFolder; }

signals:
    void sampleAdded();
    void headerChanged();
    void dotsChanged();
    // Loaded, replaced, recovered or deleted: everything is to be shown again.
    void recordingReplaced();
    void savedStateChanged(bool unsaved);
    void journalFailed(const QString& reason);

private:
    // The journal fed and the change said.
    void headerEdited();
    void dotsEdited();
    void journalWrite(bool ok, const QString& error);

    Recording m_record;
    RecordJournal m_journal;
    QString m_journalFolder;
    bool m_unsaved = false;
};
