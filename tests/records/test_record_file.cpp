/*
 * Tests the record file format and its load, save, salvage and streaming entry points, using byte
 * fixtures from RecordBytes: current() is a 2.1 header, body() the older header without a version,
 * and tail() a sample count, two samples, a dot count and one dot. The tests decode and encode in
 * memory, or round-trip through files in one temporary folder. They check sizes and offsets that
 * follow from the layout: 213 header bytes, a 2-byte sample count, 24 bytes per sample, a 2-byte
 * dot count and 12 bytes per dot.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include "record_bytes.h"
#include "records/record_file.h"
#include "support/file_bytes.h"

using namespace RecordBytes;

// Registers the header variant enum with the meta-type system so QTest data columns and QFETCH can
// carry it.
Q_DECLARE_METATYPE(RecordFile::HeaderVariant)

namespace {

// True only when the file opened and every byte was written; a short write counts as failure.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Gives an empty array for an unreadable file as well as an empty one, so callers check sizes, not
// errors.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// These operator inputs differ from the fixture header, so a reload shows which fields SaveRecord
// took from the inputs.
OperatorInputs someInputs()
{
    OperatorInputs in;
    in.operatorName = QStringLiteral("Li");
    in.boardName = QStringLiteral("Main board");
    in.componentName = QStringLiteral("QFP100");
    in.headline = QStringLiteral("Second pass");
    in.profileTypeIndex = 1;
    in.orientation = 3;
    in.shutterX = 8;
    in.shutterY = 0;
    return in;
}

} // namespace

// Every test shares m_dir, and several reuse a file name, so each row overwrites the file the
// previous one left.
class TestRecordFile : public QObject
{
    Q_OBJECT

private slots:
    void readsEveryHeaderVariant_data();
    void readsEveryHeaderVariant();
    void version214IsKeptAsRead();
    void writesTheLayoutByteForByte();
    void fileSizesForOneSampleAndForAnEmptyRecord();
    void damagedFilesLoadNothing_data();
    void damagedFilesLoadNothing();
    void olderFilesWithoutSamplesOpen();
    void textsAreCutToTheirCapacity();
    void saveAfterLoadWritesTheCurrentVersion();
    void failedWriteReportsThePlatformError();
    void aFullRecordingStopsAndStillSaves();
    void samplesInPiecesAsDecodeReadsThem();
    void cutFilesGiveBackWhatTheyHold_data();
    void cutFilesGiveBackWhatTheyHold();
#ifdef Q_OS_UNIX
    void fifoOrLinkIsNoRecord();
#endif

private:
    // Removed with its contents when the test object is destroyed.
    QTemporaryDir m_dir;
};

void TestRecordFile::readsEveryHeaderVariant_data()
{
    // Three headers sit in front of the same tail: the 2.1 header with its overlay flag set, the
    // body behind a 2.0 version prefix, and the bare body; the older two have no overlay, so
    // overlayOn reads back as 0.
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<RecordFile::HeaderVariant>("variant");
    QTest::addColumn<int>("overlayOn");
    QTest::newRow("2.1") << current() << RecordFile::HeaderVariant::Current << 1;
    QTest::newRow("2.0") << (QByteArray("\x03"
                                        "2.0",
                                        4)
                             + body())
                         << RecordFile::HeaderVariant::Version20 << 0;
    QTest::newRow("unversioned") << body() << RecordFile::HeaderVariant::Unversioned << 0;
}

void TestRecordFile::readsEveryHeaderVariant()
{
    QFETCH(QByteArray, header);
    QFETCH(RecordFile::HeaderVariant, variant);
    QFETCH(int, overlayOn);

    Recording r;
    RecordFile::HeaderVariant seen;
    // Through its third argument, decode reports which header layout it recognised from the
    // leading bytes.
    QVERIFY(RecordFile::decode(header + tail(), r, &seen));
    QCOMPARE(seen, variant);
    const RecordHeader& h = r.header;
    QCOMPARE(int(h.overlayOn), overlayOn);
    QCOMPARE(h.recordDate, 45000.5);
    QCOMPARE(h.operatorName, QByteArray("Zhang"));
    QCOMPARE(h.boardName, QByteArray("PCB-7"));
    QCOMPARE(h.componentName, QByteArray("BGA256"));
    QCOMPARE(int(h.desoldering), 1);
    QCOMPARE(h.reservedText, QByteArray("abc"));
    QCOMPARE(int(h.Orientation), 2);
    QCOMPARE(int(h.ShutterX), 5);
    QCOMPARE(int(h.ShutterY), 7);
    QCOMPARE(int(h.Flow), 3);
    QCOMPARE(h.T2, 140.0f);
    QCOMPARE(int(h.sensorIR), 1);
    QCOMPARE(h.T1, 120.0f);
    QCOMPARE(h.T3, 195.0f);
    QCOMPARE(h.TL, 183.0f);
    QCOMPARE(h.S1, 50.0f);
    QCOMPARE(h.S2, 45.0f);
    QCOMPARE(h.S3, 15.0f);
    QCOMPARE(int(h.celsius), 1);
    QCOMPARE(h.headline, QByteArray("Rework of U3"));
    QCOMPARE(h.T0, 100.0f);
    QCOMPARE(h.TB, 150.0f);
    QCOMPARE(h.sampleInterval, 0.5f);

    // Samples and dots come from tail() and are the same for every variant; only the start of the
    // header differs.
    QCOMPARE(r.samples.size(), 2);
    QCOMPARE(r.samples[1].time, 0.5f);
    QCOMPARE(r.samples[1].tc, 27.0f);
    QCOMPARE(r.samples[1].tb, 31.0f);
    QCOMPARE(r.samples[1].dT, 2.0f);
    QCOMPARE(int(r.samples[0].fan), 1);
    QCOMPARE(int(r.samples[0].pump), 0);
    QCOMPARE(int(r.samples[1].topHeaterDown), 1);
    QCOMPARE(r.dots.size(), 1);
    QCOMPARE(r.dots[0].tb, 30.0f);
}

void TestRecordFile::version214IsKeptAsRead()
{
    // The default version text is replaced by a four-character one with its own length byte.
    const QByteArray header = current(QByteArray("\x04"
                                                 "2.14",
                                                 5));
    const QByteArray file = header + tail();
    Recording r;
    RecordFile::HeaderVariant seen;
    QVERIFY(RecordFile::decode(file, r, &seen));
    // Decoding treats this version as the current layout and keeps its text exactly as stored.
    QCOMPARE(seen, RecordFile::HeaderVariant::Current);
    QCOMPARE(r.header.version, QByteArray("2.14"));
    QCOMPARE(r.header.operatorName, QByteArray("Zhang"));
    // Written again without collecting, the record is the file it came from.
    QCOMPARE(RecordFile::encode(r), file);
}

void TestRecordFile::writesTheLayoutByteForByte()
{
    Recording r;
    // The variant pointer is optional; here it is left out.
    QVERIFY(RecordFile::decode(current() + tail(), r));
    QCOMPARE(RecordFile::encode(r), current() + tail());

    // From fields set in code: the same bytes as built from the layout.
    Recording made;
    // Every field the fixture sets, including overlayFromEntry, overlayTime and the reserved
    // bytes, is set here so that encoding reproduces current() exactly.
    RecordHeader& h = made.header;
    h.overlayOn = 1;
    h.overlayFromEntry = 1;
    h.overlayTime = 42.5f;
    h.recordDate = 45000.5;
    h.operatorName = "Zhang";
    h.boardName = "PCB-7";
    h.componentName = "BGA256";
    h.desoldering = 1;
    h.reservedText = "abc";
    h.Orientation = 2;
    h.ShutterX = 5;
    h.ShutterY = 7;
    h.Flow = 3;
    h.T2 = 140;
    h.sensorIR = 1;
    h.T1 = 120;
    h.T3 = 195;
    h.TL = 183;
    h.S1 = 50;
    h.S2 = 45;
    h.S3 = 15;
    h.celsius = 1;
    h.headline = "Rework of U3";
    h.T0 = 100;
    h.TB = 150;
    h.sampleInterval = 0.5f;
    h.reserved = {9, 0, 0, 4};
    made.samples = r.samples;
    made.dots = r.dots;
    QCOMPARE(RecordFile::encode(made), current() + tail());
}

void TestRecordFile::fileSizesForOneSampleAndForAnEmptyRecord()
{
    Recording empty(45000.0);
    const QString emptyPath = m_dir.filePath("empty.sld");
    QString error;
    QVERIFY(SaveRecord(empty, emptyPath, OperatorInputs(), 45001.0, &error));
    const QByteArray bytes = readFile(emptyPath);
    // 217 bytes = 213 header bytes + a 2-byte sample count + a 2-byte dot count. Both counts are
    // zero, so bytes 213 to 216 are the four zero bytes checked below.
    QCOMPARE(bytes.size(), 217);
    // Even with default OperatorInputs, the file starts with length byte 3 and version text 2.1.
    QCOMPARE(bytes.left(4), QByteArray("\x03"
                                       "2.1",
                                       4));
    QCOMPARE(bytes.mid(213), QByteArray(4, '\0'));

    Recording one;
    StationStatus s;
    s.setWord(StationStatus::Word::Tc, 25);
    // TakeSample appends one 24-byte record, so the file grows from 217 to 241 bytes.
    QVERIFY(one.TakeSample(s, 1.0f));
    const QString onePath = m_dir.filePath("one.sld");
    QVERIFY(SaveRecord(one, onePath, OperatorInputs(), 45001.0, &error));
    QCOMPARE(readFile(onePath).size(), 241);
}

void TestRecordFile::damagedFilesLoadNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Each row cuts this valid file inside a different field; the last row instead uses a header
    // whose count promises far more than follows.
    const QByteArray good = current() + tail();
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("shorter than a header") << good.left(212);
    QTest::newRow("no sample count") << good.left(214);
    // The tail promises two samples; 213 + 2 + 24 + 10 stops ten bytes into the second one.
    QTest::newRow("count promises more samples") << good.left(213 + 2 + 24 + 10);
    // Both samples are complete, but only one byte of the two-byte dot count is present.
    QTest::newRow("no dot count") << good.left(213 + 2 + 48 + 1);
    QTest::newRow("dots cut off") << good.left(good.size() - 1);
    // The 2.0 header is 4 + body() = 203 bytes, so 203 + 2 + 30 ends six bytes into the second
    // sample.
    QTest::newRow("2.0 cut in its samples") << (QByteArray("\x03"
                                                           "2.0",
                                                           4)
                                                + body() + tail())
                                                   .left(203 + 2 + 30);
    // A count of 0xFFFF = 65535 samples with nothing after it must still fail once the bytes run
    // out.
    QByteArray huge = current();
    QByteArray count(2, '\0');
    putU16(count, 0, 0xFFFF);
    QTest::newRow("65535 samples promised, none there") << (huge + count);
}

void TestRecordFile::damagedFilesLoadNothing()
{
    QFETCH(QByteArray, bytes);
    const QString path = m_dir.filePath("damaged.sld");
    QVERIFY(writeFile(path, bytes));
    // The record is filled beforehand to show that a failed load empties samples and dots but
    // leaves the header fields untouched.
    Recording r(123.0);
    r.samples.append(RecordSample());
    r.dots.append(AnalysisDot());
    r.header.operatorName = "before";
    QVERIFY(!LoadRecord(r, path));
    QVERIFY(r.samples.isEmpty());
    QVERIFY(r.dots.isEmpty());
    QCOMPARE(r.header.operatorName, QByteArray("before"));
    QCOMPARE(r.header.recordDate, 123.0);
    // After any of these failures, the shared error text reads file error!.
    QCOMPARE(recordFileErrorText(), QStringLiteral("file error!"));
}

#ifdef Q_OS_UNIX
// A FIFO named as a record file once hung the window; a link may lead anywhere (/dev/zero).
// Neither is opened, loaded nor salvaged.
void TestRecordFile::fifoOrLinkIsNoRecord()
{
    const QString fifo = m_dir.filePath("fifo.sld");
    // mkfifo returns 0 on success; nothing ever writes to the pipe, so a reader that opened it for
    // reading would block.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString link = m_dir.filePath("link.sld");
    const QString good = m_dir.filePath("good.sld");
    QVERIFY(writeFile(good, current() + tail()));
    // The link points at a valid record, so it must be refused for being a link, not for its
    // contents.
    QVERIFY(QFile::link(good, link));
    for (const QString& path : {fifo, link, QStringLiteral("/dev/zero")}) {
        Recording r(123.0);
        QVERIFY2(!LoadRecord(r, path), qPrintable(path));
        QVERIFY2(!SalvageRecord(r, path), qPrintable(path));
        QVERIFY(r.samples.isEmpty());
    }
    Recording r(123.0);
    // The same file opened directly still loads, so the refusals above do not come from its bytes.
    QVERIFY(LoadRecord(r, good));
}
#endif

void TestRecordFile::olderFilesWithoutSamplesOpen()
{
    // 203 and 207 bytes: complete files of the older layouts, shorter than a current header.
    for (const QByteArray& file : {body() + QByteArray(4, '\0'), QByteArray("\x03"
                                                                            "2.0",
                                                                            4)
                                                                     + body() + QByteArray(4, '\0')}) {
        Recording r;
        // With zero samples and zero dots, older files are complete at 203 or 207 bytes, so decode
        // must not reject them for being shorter than the 213-byte current header.
        QVERIFY(RecordFile::decode(file, r));
        QCOMPARE(r.header.boardName, QByteArray("PCB-7"));
        QVERIFY(r.samples.isEmpty());
    }
    // A missing file fails to load; the Recording is a temporary that lives only for the call.
    QVERIFY(!LoadRecord(*std::make_unique<Recording>(), m_dir.filePath("missing.sld")));
}

void TestRecordFile::textsAreCutToTheirCapacity()
{
    OperatorInputs in;
    in.operatorName = QStringLiteral("ABCDEFGHIJKLMNOPQRSTU"); // 21 characters
    in.boardName = QString(11, QChar(0x62C6));                 // 拆 x 11: 22 bytes in GBK
    in.componentName = QStringLiteral("x") + QString(10, QChar(0x62C6));
    in.headline = QString(80, QLatin1Char('h'));
    Recording r;
    // CollectHeader turns the inputs into GBK bytes and cuts each one to its field capacity: 20
    // bytes for the names and 70 for the headline.
    r.CollectHeader(in, 1.0);
    // 21 single-byte characters lose the last one.
    QCOMPARE(r.header.operatorName, QByteArray("ABCDEFGHIJKLMNOPQRST"));
    // Eleven two-byte characters make 22 bytes; cutting to 20 keeps ten whole characters, which
    // text() decodes back.
    QCOMPARE(r.header.boardName.size(), 20);
    QCOMPARE(RecordHeader::text(r.header.boardName), QString(10, QChar(0x62C6)));
    // Never half a character: 1 + 9 x 2 bytes fit, the tenth would need byte 21.
    QCOMPARE(r.header.componentName.size(), 19);
    // 80 'h' characters are cut to 70.
    QCOMPARE(r.header.headline.size(), 70);
    uint8_t bytes[RecordHeader::Size];
    // write fills a buffer of RecordHeader::Size bytes; the cut lengths 20 and 70 appear at
    // offsets 18 and 126.
    r.header.write(bytes);
    QCOMPARE(int(bytes[18]), 20);
    QCOMPARE(int(bytes[126]), 70);
}

void TestRecordFile::saveAfterLoadWritesTheCurrentVersion()
{
    const QString path = m_dir.filePath("old.sld");
    // A 2.0 file on disk is loaded and then saved under another name, which must write it in the
    // current layout.
    QVERIFY(writeFile(path, QByteArray("\x03"
                                       "2.0",
                                       4)
                                + body() + tail()));
    Recording r;
    QVERIFY(LoadRecord(r, path));
    // LoadRecord remembers the path it read from.
    QCOMPARE(r.fileName, path);

    const QString again = m_dir.filePath("again.sld");
    QString error;
    // The date 46000.25 and the operator inputs replace those header fields on save.
    QVERIFY(SaveRecord(r, again, someInputs(), 46000.25, &error));
    // A successful save moves fileName to the new path.
    QCOMPARE(r.fileName, again);
    const QByteArray bytes = readFile(again);
    QCOMPARE(bytes.left(4), QByteArray("\x03"
                                       "2.1",
                                       4));
    QCOMPARE(int(bytes[4]), 0); // no overlay in older files

    Recording back;
    QVERIFY(LoadRecord(back, again));
    QCOMPARE(back.header.recordDate, 46000.25);
    QCOMPARE(back.header.operatorName, QByteArray("Li"));
    QCOMPARE(back.header.boardName, QByteArray("Main board"));
    QCOMPARE(back.header.headline, QByteArray("Second pass"));
    QCOMPARE(int(back.header.desoldering), 1);
    QCOMPARE(int(back.header.Orientation), 3);
    QCOMPARE(int(back.header.ShutterX), 8);
    QCOMPARE(back.header.T3, 195.0f); // station values stay as they were
    QCOMPARE(back.header.reservedText, QByteArray("abc"));
    // Samples and dots pass through load and save unchanged.
    QCOMPARE(back.samples, r.samples);
    QCOMPARE(back.dots, r.dots);
}

void TestRecordFile::failedWriteReportsThePlatformError()
{
    const QString blocker = m_dir.filePath("plainfile");
    // A regular file used as a folder makes the target path impossible to create.
    QVERIFY(writeFile(blocker, "x"));
    Recording r;
    QString error;
    QVERIFY(!SaveRecord(r, blocker + "/inside.sld", OperatorInputs(), 1.0, &error));
    QVERIFY(!error.isEmpty());
    // The failed save leaves the blocking file as it was.
    QCOMPARE(readFile(blocker), QByteArray("x"));
}

void TestRecordFile::aFullRecordingStopsAndStillSaves()
{
    Recording r;
    // One short of MaxSamples, so the next TakeSample fills the last place.
    r.samples.resize(Recording::MaxSamples - 1);
    StationStatus s;
    s.setWord(StationStatus::Word::Tc, 99);
    QVERIFY(!r.isFull());
    QVERIFY(r.TakeSample(s, 0.5f));
    QVERIFY(r.isFull());
    // Once the recording is full, TakeSample refuses and the count stays at 65535, which still
    // fits the 2-byte count.
    QVERIFY(!r.TakeSample(s, 0.5f));
    QCOMPARE(r.samples.size(), 65535);
    QCOMPARE(r.samples.last().tc, 99.0f);

    const QString path = m_dir.filePath("full.sld");
    QString error;
    // A full recording of 65535 samples saves and reloads completely.
    QVERIFY(SaveRecord(r, path, OperatorInputs(), 1.0, &error));
    Recording back;
    QVERIFY(LoadRecord(back, path));
    QCOMPARE(back.samples.size(), 65535);
    QCOMPARE(back.samples.last().tc, 99.0f);

    // A count that would not fit is never written.
    r.samples.append(RecordSample());
    // 65536 samples cannot be stated in the 2-byte count, so SaveRecord returns false with an
    // error.
    QVERIFY(!SaveRecord(r, path, OperatorInputs(), 2.0, &error));
    QVERIFY(!error.isEmpty());
    Recording still;
    // The refused save leaves the file on disk alone: the earlier 65535-sample file still loads.
    QVERIFY(LoadRecord(still, path));
    QCOMPARE(still.samples.size(), 65535);
}

// The figures of a folder take the samples a piece at a time as the file is read: a file
// gives its header and exactly its sample records when decode() reads it, and is refused
// when decode() refuses it, wherever it was cut.
void TestRecordFile::samplesInPiecesAsDecodeReadsThem()
{
    Recording r;
    // 3000 samples with varying time, tc and fan bytes, so any misplaced or repeated record shows
    // up in the comparison.
    for (int i = 0; i < 3000; ++i) {
        RecordSample s;
        s.time = float(i);
        s.tc = float(i % 251);
        s.fan = uint8_t(i);
        r.samples.append(s);
    }
    r.dots = {{1, 150, 0}, {2, 180, 0}};
    // The encoded record without its 213-byte header: sample count, samples, dot count and dots,
    // reused behind each header layout.
    const QByteArray body = RecordFile::encode(r).mid(RecordHeader::Size);
    const QByteArray v20 = QByteArray("\x03"
                                      "2.0",
                                      4);
    for (const QByteArray& head : {current(), v20 + RecordBytes::body(), RecordBytes::body()}) {
        const QByteArray whole = head + body;
        // Samples begin two bytes after the header, past the sample count.
        const int samplesAt = int(head.size()) + 2;
        const int dotsAt = samplesAt + 3000 * RecordSample::FileSize;
        QList<int> cuts;
        // Every cut from an empty file up to 30 bytes into the samples covers the header, the
        // count and the first sample boundary.
        for (int cut = 0; cut <= samplesAt + 30; ++cut)
            cuts << cut;
        // 1365 records are 32760 bytes; the cuts fall one byte before and exactly at the ends of
        // 1365, 2730, 2999 and 3000 records.
        for (int k : {1365, 2730, 2999, 3000})
            cuts << samplesAt + k * RecordSample::FileSize - 1 << samplesAt + k * RecordSample::FileSize;
        // Further cuts fall inside the dot count, one byte short of the end, at the end, and past
        // the end with five junk bytes.
        cuts << dotsAt + 1 << dotsAt + 2 << int(whole.size()) - 1 << int(whole.size()) << int(whole.size()) + 5;
        for (int cut : cuts) {
            // Cuts past the end append 'x' bytes instead of truncating.
            const QByteArray bytes = cut > whole.size() ? whole + QByteArray(cut - whole.size(), 'x') : whole.left(cut);
            const QString path = m_dir.filePath(QStringLiteral("pieces.sld"));
            QVERIFY(writeFile(path, bytes));
            Recording decoded;
            const bool decodes = RecordFile::decode(bytes, decoded);
            RecordHeader header;
            int promised = -1;
            QByteArray records;
            // readSamples reads the file itself: it fills the header, reports the promised count
            // once, then hands over raw records in batches.
            const bool read = RecordFile::readSamples(
                path, &header, [&](int count) { promised = count; },
                [&](const uint8_t* at, int count) {
                    // No batch carries more than 1365 records.
                    QVERIFY(count <= 1365);
                    records.append(reinterpret_cast<const char*>(at), count * RecordSample::FileSize);
                });
            // readSamples must accept and refuse exactly the cuts that decode accepts and refuses.
            QVERIFY2(read == decodes, qPrintable(QString::number(cut)));
            if (!read)
                continue;
            QCOMPARE(promised, 3000);
            // Joined together, the batches are exactly the file's 3000 records in order.
            QCOMPARE(records, whole.mid(samplesAt, 3000 * RecordSample::FileSize));
            QVERIFY(header == decoded.header);
        }
    }
    RecordHeader header;
    // A missing file is refused.
    QVERIFY(!RecordFile::readSamples(
        m_dir.filePath(QStringLiteral("none.sld")), &header, [](int) {}, [](const uint8_t*, int) {}));
}

void TestRecordFile::cutFilesGiveBackWhatTheyHold_data()
{
    QTest::addColumn<int>("cut");
    QTest::addColumn<bool>("salvaged");
    QTest::addColumn<int>("samplesPromised");
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("dotsPromised");
    QTest::addColumn<int>("dots");
    // 3 samples and 2 dots: header 0..212, count 213, samples 215, dot count 287, dots 289.
    QTest::newRow("inside the header") << 100 << false << 0 << 0 << 0 << 0;
    QTest::newRow("one byte short of the header") << 212 << false << 0 << 0 << 0 << 0;
    // Right after a whole header, salvage succeeds and both promised counts are -1, because the
    // counts were never read.
    QTest::newRow("after the header") << 213 << true << -1 << 0 << -1 << 0;
    QTest::newRow("inside the sample count") << 214 << true << -1 << 0 << -1 << 0;
    // Once the count is read, 3 samples are promised and none is complete.
    QTest::newRow("after the sample count") << 215 << true << 3 << 0 << -1 << 0;
    // 249 = 215 + 24 + 10, so one sample is whole and the second is cut.
    QTest::newRow("inside the second sample") << 215 + 24 + 10 << true << 3 << 1 << -1 << 0;
    QTest::newRow("after the last sample") << 287 << true << 3 << 3 << -1 << 0;
    QTest::newRow("inside the dot count") << 288 << true << 3 << 3 << -1 << 0;
    // 306 = 289 + 12 + 5, so one dot is whole and the second is cut.
    QTest::newRow("inside the second dot") << 289 + 12 + 5 << true << 3 << 3 << 2 << 1;
    QTest::newRow("one byte short") << 312 << true << 3 << 3 << 2 << 1;
    // An intact 313-byte file is not a salvage case, and salvage returns false for it.
    QTest::newRow("whole file") << 313 << false << 0 << 0 << 0 << 0;
}

void TestRecordFile::cutFilesGiveBackWhatTheyHold()
{
    QFETCH(int, cut);
    QFETCH(bool, salvaged);
    Recording r;
    // Three default samples from TakeSample; changing tc on two of them keeps every record at 24
    // bytes.
    for (int i = 0; i < 3; ++i)
        r.TakeSample(StationStatus(), 1.0f);
    r.samples[1].tc = 150;
    r.samples[2].tc = 180;
    r.dots = {{1, 150, 0}, {2, 180, 0}};
    r.header.operatorName = "Sun";
    const QByteArray whole = RecordFile::encode(r);
    // 313 = 213 + 2 + 3 × 24 + 2 + 2 × 12.
    QCOMPARE(whole.size(), 313);

    Recording got;
    RecordFile::Salvage info;
    // salvage succeeds only for a cut file with a whole header; info records what was promised and
    // what could be read.
    QCOMPARE(RecordFile::salvage(whole.left(cut), got, &info), salvaged);
    if (!salvaged)
        return;
    QTEST(info.samplesPromised, "samplesPromised");
    QTEST(info.samplesRead, "samples");
    QTEST(info.dotsPromised, "dotsPromised");
    QTEST(info.dotsRead, "dots");
    QCOMPARE(got.header.operatorName, QByteArray("Sun"));
    // Salvaged samples and dots are the leading ones of the original, never padded.
    QCOMPARE(got.samples, r.samples.mid(0, info.samplesRead));
    QCOMPARE(got.dots, r.dots.mid(0, info.dotsRead));

    // From a file: an unsaved record; the damaged file stays as it was.
    const QString path = QDir(QDir::tempPath()).filePath(QStringLiteral("tamsel-cut-%1.sld").arg(cut));
    // One file per cut in the system temp folder, removed at the end of the row.
    writeAll(path, whole.left(cut));
    Recording fromFile;
    // A cut file does not load normally, but salvaging it succeeds.
    QVERIFY(!LoadRecord(fromFile, path));
    QVERIFY(SalvageRecord(fromFile, path));
    // The salvaged record has no file name and is not marked as saved or loaded, which keeps it
    // apart from the damaged file.
    QVERIFY(fromFile.fileName.isEmpty());
    QVERIFY(!fromFile.savedOrLoaded);
    QCOMPARE(fromFile.samples.size(), info.samplesRead);
    // Salvaging only reads: the cut file keeps its bytes.
    QCOMPARE(readAll(path), whole.left(cut));
    QFile::remove(path);
}

QTEST_GUILESS_MAIN(TestRecordFile)
#include "test_record_file.moc"
