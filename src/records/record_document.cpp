/*
 * Wraps one Recording with its crash journal and an unsaved flag, and turns each edit into a
 * signal. Taking a sample, operator header edits and dot edits write the whole recording through
 * m_journal.update while a journal is open; load, save, gap filling and replacement leave the
 * journal alone. startJournal must run before journalChanges writes anything, discardJournal and
 * recover end or take over the journal, and every journal failure goes out as journalFailed.
 */
#include "records/record_document.h"

#include "records/chart_analysis.h"
#include "records/record_file.h"
#include "records/run_rules.h"
#include "records/stale_samples.h"

RecordDocument::RecordDocument(double created, const QString& journalFolder, QObject* parent)
    : QObject(parent)
    , m_record(created)
    , m_journalFolder(journalFolder)
{}

void RecordDocument::startRecording(const StationStatus& status, float samplingInterval, double now)
{
    m_record.startRecording(status, samplingInterval);
    // A run is dated by its start; its automatic save keeps that date and is named after it.
    m_record.header.recordDate = now;
    // A new run replaces what views show, so they redraw everything rather than append.
    emit recordingReplaced();
}

bool RecordDocument::takeSample(const StationStatus& status, float samplingInterval, bool fresh)
{
    // When TakeSample refuses, no stale mark, unsaved flag, journal write or signal follows.
    if (!m_record.TakeSample(status, samplingInterval))
        return false;
    // The mark goes on the sample just appended, so it must follow TakeSample; fresh false marks
    // it stale.
    m_record.samples.last().stale = !fresh;
    setUnsaved(true);
    // The result is not returned; a failed write reaches views only through journalFailed.
    journalChanges();
    emit sampleAdded();
    return true;
}

int RecordDocument::fillGap(int count, float samplingInterval)
{
    // A count of zero or less never reaches RunRules; only a positive number added marks the
    // samples unsaved and redraws.
    const int added = count > 0 ? RunRules::fillGap(m_record, count, samplingInterval) : 0;
    if (added > 0) {
        setUnsaved(true);
        emit recordingReplaced();
    }
    return added;
}

void RecordDocument::deleteRecording()
{
    m_record.deleteRecording();
    discardJournal();
    emit recordingReplaced();
}

void RecordDocument::setCelsius(bool celsius)
{
    const auto before = m_record.header.celsius;
    m_record.setCelsius(celsius);
    // The station says its unit in every frame; only a change is news.
    if (m_record.header.celsius != before)
        emit headerChanged();
}

void RecordDocument::refreshHeaderFromStation(const StationStatus& status)
{
    // Written into the journal with the next sample, as the station repeats it every frame.
    m_record.RefreshHeaderFromStation(status);
    // Emitted every time, unlike setCelsius, because the refreshed fields are not compared.
    emit headerChanged();
}

void RecordDocument::setOperatorInputs(const OperatorInputs& inputs)
{
    m_record.header.setOperatorInputs(inputs);
    headerEdited();
}

void RecordDocument::applyOperatorField(OperatorField field, const OperatorInputs& inputs)
{
    m_record.header.applyOperatorField(field, inputs);
    headerEdited();
}

void RecordDocument::applyRowFields(const RecordRowFields& fields)
{
    // Row fields change the header without a journal write or an unsaved mark; only headerChanged
    // is emitted.
    RecordProfile::applyRowFields(m_record.header, fields);
    emit headerChanged();
}

bool RecordDocument::addAnalysisDot(const RecordChart::Cursor& cursor)
{
    // A refused dot leaves the journal and the views untouched.
    if (!ChartAnalysis::AddAnalysisDot(m_record.dots, cursor))
        return false;
    dotsEdited();
    return true;
}

void RecordDocument::eraseLastAnalysisDot()
{
    ChartAnalysis::eraseLastDot(m_record.dots);
    dotsEdited();
}

void RecordDocument::eraseAllAnalysisDots()
{
    m_record.dots.clear();
    dotsEdited();
}

bool RecordDocument::load(const QString& path)
{
    // On failure no stale marks are read and no signal goes out.
    if (!LoadRecord(m_record, path))
        return false;
    // The stale marks are read from beside the file at path and applied only once the samples
    // exist.
    StaleSamples::apply(path, m_record.samples);
    m_record.savedOrLoaded = true;
    emit recordingReplaced();
    return true;
}

bool RecordDocument::save(const QString& path, const OperatorInputs& inputs, double now, QString* error)
{
    // error must not be null; it is cleared first, so on success any text in it is the stale-mark
    // warning.
    error->clear();
    if (!SaveRecord(m_record, path, inputs, now, error))
        return false;
    // The link's stale marks beside the file, which has no room for them; saved all the
    // same when they cannot be kept (the error says so).
    StaleSamples::save(path, m_record.samples, error);
    // Marked saved even when the marks failed; the result of StaleSamples::save is ignored and its
    // message stays in *error.
    setUnsaved(false);
    return true;
}

void RecordDocument::setRecording(Recording record)
{
    // Neither the unsaved flag nor the journal is touched; the caller sets both.
    m_record = std::move(record);
    emit recordingReplaced();
}

void RecordDocument::setUnsaved(bool unsaved)
{
    // Equal values emit nothing, so savedStateChanged fires only on a real change.
    if (m_unsaved == unsaved)
        return;
    m_unsaved = unsaved;
    emit savedStateChanged(unsaved);
}

bool RecordDocument::startJournal()
{
    // With no journal folder, journaling is off, and that counts as success.
    if (m_journalFolder.isEmpty())
        return true;
    QString error;
    const bool ok = m_journal.start(m_journalFolder, m_record, &error);
    journalWrite(ok, error);
    return ok;
}

bool RecordDocument::journalChanges()
{
    // Before startJournal, or after a discard, nothing is written and the call succeeds.
    if (!m_journal.isOpen())
        return true;
    QString error;
    const bool ok = m_journal.update(m_record, &error);
    journalWrite(ok, error);
    return ok;
}

void RecordDocument::discardJournal()
{
    m_journal.discard();
}

void RecordDocument::recover(Recording record, RecordJournal&& journal)
{
    m_record = std::move(record);
    // The recovered journal is taken over, so later journalChanges calls update it instead of
    // starting another.
    m_journal = std::move(journal);
    // Recovered samples are in no record file, so they are unsaved.
    setUnsaved(true);
    emit recordingReplaced();
}

QString RecordDocument::journalPath() const
{
    // Empty while no journal is open; RecordDocuments::pendingJournals removes these paths from
    // the journals it finds.
    return m_journal.isOpen() ? m_journal.path() : QString();
}

void RecordDocument::headerEdited()
{
    journalChanges();
    emit headerChanged();
}

void RecordDocument::dotsEdited()
{
    journalChanges();
    emit dotsChanged();
}

void RecordDocument::journalWrite(bool ok, const QString& error)
{
    if (!ok)
        emit journalFailed(error);
}
