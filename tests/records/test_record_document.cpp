#include <QtTest>

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "desoldering_process.h"
#include "records/record_chart.h"
#include "records/record_documents.h"
#include "support/file_bytes.h"

namespace {

QByteArray le32(uint32_t v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char(v >> (8 * i));
    return b;
}

// What a journal holds after its header and these samples, entry by entry.
QByteArray journalBytes(const Recording& r)
{
    QByteArray header(213, '\0');
    r.header.write(reinterpret_cast<uint8_t*>(header.data()));
    QByteArray bytes = RecordJournal::fileMagic() + RecordJournal::entry(RecordJournal::HeaderEntry, header);
    for (int i = 0; i < r.samples.size(); ++i) {
        QByteArray s = le32(uint32_t(i)) + QByteArray(24, '\0');
        r.samples[i].write(reinterpret_cast<uint8_t*>(s.data()) + 4);
        bytes += RecordJournal::entry(RecordJournal::SampleEntry, s);
        if (r.samples[i].stale)
            bytes += RecordJournal::entry(RecordJournal::StaleEntry, le32(uint32_t(i)));
    }
    return bytes;
}

QList<bool> staleMarks(const Recording& r)
{
    QList<bool> marks;
    for (const RecordSample& s : r.samples)
        marks << s.stale;
    return marks;
}

} // namespace

// The sample -> recording -> journal path of a record document, and its recovery, with no
// window: what the record windows do with each of the link's samples.
class TestRecordDocument : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString folder() const { return m_dir.filePath(QStringLiteral("journal")); }

    // A recording started at t = 0 into the owner's target and fed one sample a second.
    static void record(RecordDocument& d, const QList<bool>& fresh)
    {
        d.startRecording(DesolderingProcess::frameAt(0), 1.0f, 45000.5);
        QVERIFY(d.startJournal());
        for (int i = 0; i < fresh.size(); ++i)
            QVERIFY(d.takeSample(DesolderingProcess::frameAt(i), 1.0f, fresh[i]));
    }

private slots:
    void init() { QDir(folder()).removeRecursively(); }

    void samplesReachTheJournalAndComeBack_data()
    {
        QTest::addColumn<QList<bool>>("fresh");
        QTest::newRow("every frame new") << QList<bool>{true, true, true, true};
        QTest::newRow("link silent twice") << QList<bool>{true, false, true, false, false};
        QTest::newRow("first sample repeats") << QList<bool>{false, true};
    }
    void samplesReachTheJournalAndComeBack()
    {
        QFETCH(QList<bool>, fresh);
        QString journal;
        Recording recorded;
        {
            RecordDocuments documents(folder());
            std::shared_ptr<RecordDocument> d = documents.create(45000.0);
            d->setNewRecord(true);
            documents.setTarget(d.get());
            QSignalSpy added(d.get(), &RecordDocument::sampleAdded);
            QSignalSpy saved(d.get(), &RecordDocument::savedStateChanged);
            record(*d, fresh);

            recorded = d->recording();
            QCOMPARE(added.size(), fresh.size());
            QList<bool> stale;
            for (bool f : fresh)
                stale << !f;
            QCOMPARE(staleMarks(recorded), stale);
            QCOMPARE(recorded.header.recordDate, 45000.5);
            QVERIFY(d->hasUnsavedSamples());
            QCOMPARE(saved.size(), 1);
            QCOMPARE(saved.first().first().toBool(), true);

            // Byte for byte: the header, then each sample followed by its mark when stale.
            journal = d->journalPath();
            QVERIFY(journal.startsWith(folder()));
            QCOMPARE(readAll(journal), journalBytes(recorded));
            QVERIFY(documents.pendingJournals().isEmpty()); // its own, held open
            // The program ends without a save: the journal stays.
        }
        QVERIFY(QFileInfo::exists(journal));

        // The next start offers it and opens it as an unsaved document.
        RecordDocuments next(folder());
        QCOMPARE(next.pendingJournals(), QStringList{journal});
        RecordJournal held;
        QCOMPARE(held.hold(journal), RecordJournal::Hold::Held);
        RecordJournal::Contents contents;
        QVERIFY(RecordJournal::readFile(journal, contents));
        QCOMPARE(contents.entries, 1 + int(fresh.size()) + int(fresh.count(false)));
        std::shared_ptr<RecordDocument> back = next.create(0);
        back->recover(std::move(contents.record), std::move(held));
        QVERIFY(back->recording().header == recorded.header);
        QCOMPARE(back->recording().samples, recorded.samples);
        QCOMPARE(staleMarks(back->recording()), staleMarks(recorded));
        QVERIFY(back->hasUnsavedSamples());
        QCOMPARE(back->journalPath(), journal);
        QVERIFY(next.pendingJournals().isEmpty());

        // Saved, the journal goes; the stale marks go beside the file.
        QSignalSpy saved(back.get(), &RecordDocument::savedStateChanged);
        QString error;
        const QString file = m_dir.filePath(QStringLiteral("back.sld"));
        QVERIFY2(back->save(file, OperatorInputs(), 45001.0, &error), qPrintable(error));
        QVERIFY(!back->hasUnsavedSamples());
        QCOMPARE(saved.size(), 1);
        back->discardJournal();
        QVERIFY(!QFileInfo::exists(journal));
        RecordDocument reopened;
        QVERIFY(reopened.load(file));
        QCOMPARE(staleMarks(reopened.recording()), staleMarks(recorded));
        QVERIFY(reopened.isSavedOrLoaded() && !reopened.hasUnsavedSamples());
    }

    // Operator inputs and dots are journalled as they change, so a recovery has the last ones.
    void headerAndDotsAreJournalledAsTheyChange()
    {
        RecordDocument d(45000.0, folder());
        record(d, {true, true, true});
        QSignalSpy header(&d, &RecordDocument::headerChanged);
        QSignalSpy dots(&d, &RecordDocument::dotsChanged);
        OperatorInputs in;
        in.operatorName = QStringLiteral("Li");
        d.setOperatorInputs(in);
        RecordChart::Cursor cursor;
        for (int i = 0; i < 5; ++i) {
            cursor.time = i;
            cursor.tc = float(100 + i);
            // A fifth dot is refused and changes nothing.
            QCOMPARE(d.addAnalysisDot(cursor), i < AnalysisDot::MaxDots);
        }
        d.eraseLastAnalysisDot();
        QCOMPARE(header.size(), 1);
        QCOMPARE(dots.size(), 5);

        RecordJournal::Contents c;
        QVERIFY(RecordJournal::readFile(d.journalPath(), c));
        QCOMPARE(c.record.header.operatorName, QByteArray("Li"));
        QCOMPARE(c.record.dots, d.recording().dots);
        QCOMPARE(c.record.dots.size(), 3);
        QCOMPARE(c.record.samples.size(), 3);
    }

    // Delete: what was recorded and its journal go; a full recording refuses the next sample.
    void deleteAndFullRecording()
    {
        RecordDocument d(45000.0, folder());
        record(d, {true, true});
        const QString journal = d.journalPath();
        d.deleteRecording();
        QVERIFY(d.recording().samples.isEmpty());
        QVERIFY(!QFileInfo::exists(journal));
        QVERIFY(!d.hasUnsavedSamples());

        Recording almostFull;
        almostFull.samples.resize(Recording::MaxSamples - 1);
        d.setRecording(almostFull);
        QSignalSpy added(&d, &RecordDocument::sampleAdded);
        QVERIFY(d.takeSample(DesolderingProcess::frameAt(1), 1.0f, true));
        QVERIFY(!d.takeSample(DesolderingProcess::frameAt(2), 1.0f, true));
        QCOMPARE(d.recording().samples.size(), Recording::MaxSamples);
        QCOMPARE(added.size(), 1);
    }

    // A journal that cannot be written is said; the samples are kept all the same.
    void journalFailureLosesNoSample()
    {
        const QString blocked = m_dir.filePath(QStringLiteral("not-a-folder"));
        writeAll(blocked, "x");
        RecordDocument d(45000.0, blocked);
        QSignalSpy failed(&d, &RecordDocument::journalFailed);
        d.startRecording(DesolderingProcess::frameAt(0), 1.0f, 45000.5);
        QVERIFY(!d.startJournal());
        QCOMPARE(failed.size(), 1);
        QVERIFY(!failed.first().first().toString().isEmpty());
        QVERIFY(d.takeSample(DesolderingProcess::frameAt(0), 1.0f, true));
        QCOMPARE(d.recording().samples.size(), 1);
        QVERIFY(d.hasUnsavedSamples());
        QVERIFY(d.journalPath().isEmpty());
    }

    // The owner: one target at most, a closed document leaves the list and the target, and
    // lives on while a view still holds it.
    void ownerKeepsTheTarget()
    {
        RecordDocuments documents;
        std::shared_ptr<RecordDocument> a = documents.create(1);
        std::shared_ptr<RecordDocument> b = documents.create(2);
        QSignalSpy target(&documents, &RecordDocuments::targetChanged);
        documents.setTarget(a.get());
        QCOMPARE(documents.documents(), (QList<RecordDocument*>{a.get(), b.get()}));
        QPointer<RecordDocument> watched = a.get();
        documents.close(a.get());
        QCOMPARE(documents.target(), nullptr);
        QCOMPARE(target.size(), 2);
        QCOMPARE(documents.documents(), QList<RecordDocument*>{b.get()});
        QVERIFY(watched);
        a.reset();
        QVERIFY(!watched);
    }
};

QTEST_GUILESS_MAIN(TestRecordDocument)
#include "test_record_document.moc"
