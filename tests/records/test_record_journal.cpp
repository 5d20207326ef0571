/*
 * Tests the record journal, a file of checksummed entries that RecordJournal appends to as a
 * recording grows and reads back to recover it. start() opens a journal for a record in a folder,
 * and update() appends the new entries. readFile() or decode() rebuild the record, pending() lists
 * the journals in a folder and discard() removes one. The tests build the expected bytes on their
 * own: magic, then entries of kind, 16-bit length, payload and CRC-32. They compare these with
 * what was written, then decode cut, damaged and foreign bytes.
 */
#include <QtTest>

#include <QDir>
#include <QTemporaryDir>

#include "desoldering_process.h"
#include "records/record_journal.h"
#include "support/file_bytes.h"

namespace {

// CRC-32 bit by bit, apart from the program's table.
uint32_t crc32(const QByteArray& bytes)
{
    // Starts from all ones and inverts at the end, as standard CRC-32 does.
    uint32_t c = 0xFFFFFFFFu;
    for (char ch : bytes) {
        c ^= uint8_t(ch);
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
}

// Little-endian 32-bit value.
QByteArray le32(uint32_t v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char(v >> (8 * i));
    return b;
}

// An entry is the kind byte, the payload length as little-endian 16 bits, the payload, then the
// CRC-32 of all those bytes in little-endian order.
QByteArray entry(char kind, const QByteArray& payload)
{
    QByteArray e;
    e += kind;
    e += char(payload.size() & 0xFF);
    e += char(payload.size() >> 8);
    e += payload;
    return e + le32(crc32(e));
}

// Header equality uses the header's operator==; samples and dots are compared whole.
void compareRecords(const Recording& a, const Recording& b)
{
    QVERIFY(a.header == b.header);
    QCOMPARE(a.samples.size(), b.samples.size());
    QVERIFY(a.samples == b.samples);
    QVERIFY(a.dots == b.dots);
}

} // namespace

class TestRecordJournal : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Each test works in this subfolder, which init() empties before every test.
    QString folder() const { return m_dir.filePath(QStringLiteral("journal")); }

private slots:
    void init() { QDir(folder()).removeRecursively(); }

    // Byte for byte: the magic, then each entry as kind, u16 length, payload, CRC-32.
    void entriesFollowTheLayout()
    {
        Recording r = DesolderingProcess::make(2, 1.0f);
        RecordJournal journal;
        // start writes the magic, the header and the two samples the recording already holds.
        QVERIFY(journal.start(folder(), r));
        QVERIFY(journal.path().endsWith(QStringLiteral(".tjn")));
        r.dots.append({1, 150, 90});
        r.TakeSample(StationStatus(), 1.0f);
        // update appends only what was added since start: the new dots first, then the new sample.
        QVERIFY(journal.update(r));

        // The header payload is the 213 bytes RecordHeader::write lays out.
        QByteArray header(213, '\0');
        r.header.write(reinterpret_cast<uint8_t*>(header.data()));
        QByteArray expected = QByteArray("TJNL\x01\x00\x00\x00", 8) + entry('H', header);
        for (int i = 0; i < 2; ++i) {
            // A sample payload is its u32 index followed by the 24-byte sample.
            QByteArray s = le32(uint32_t(i)) + QByteArray(24, '\0');
            r.samples[i].write(reinterpret_cast<uint8_t*>(s.data()) + 4);
            expected += entry('S', s);
        }
        // A dots payload is a u16 count, here 1, followed by 12 bytes per dot.
        QByteArray dots("\x01\x00", 2);
        dots += QByteArray(12, '\0');
        r.dots[0].write(reinterpret_cast<uint8_t*>(dots.data()) + 2);
        QByteArray s = le32(2) + QByteArray(24, '\0');
        r.samples[2].write(reinterpret_cast<uint8_t*>(s.data()) + 4);
        expected += entry('D', dots) + entry('S', s);
        QCOMPARE(readAll(journal.path()), expected);
        // The static entry() builder produces the same framing.
        QCOMPARE(RecordJournal::entry(RecordJournal::DotsEntry, dots), entry('D', dots));
    }

    // A sample the link marked stale is followed by its mark: kind R, u32 index. Marks come
    // back on their samples; every other sample is real.
    void staleMarksFollowTheirSamples()
    {
        Recording r = DesolderingProcess::make(3, 1.0f);
        // Sample 1 is already stale before start, so start writes its mark too.
        r.samples[1].stale = true;
        RecordJournal journal;
        QVERIFY(journal.start(folder(), r));
        r.TakeSample(StationStatus(), 1.0f);
        r.samples.last().stale = true;
        r.TakeSample(StationStatus(), 1.0f);
        QVERIFY(journal.update(r));

        QByteArray header(213, '\0');
        r.header.write(reinterpret_cast<uint8_t*>(header.data()));
        QByteArray expected = QByteArray("TJNL\x01\x00\x00\x00", 8) + entry('H', header);
        for (int i = 0; i < 5; ++i) {
            QByteArray s = le32(uint32_t(i)) + QByteArray(24, '\0');
            r.samples[i].write(reinterpret_cast<uint8_t*>(s.data()) + 4);
            expected += entry('S', s);
            if (i == 1 || i == 3)
                expected += entry('R', le32(uint32_t(i)));
        }
        QCOMPARE(readAll(journal.path()), expected);

        RecordJournal::Contents c;
        QVERIFY(RecordJournal::readFile(journal.path(), c));
        QVERIFY(!c.torn);
        // One header, five samples and two marks make eight entries.
        QCOMPARE(c.entries, 1 + 5 + 2);
        QList<bool> marks;
        for (const RecordSample& s : c.record.samples)
            marks << s.stale;
        QCOMPARE(marks, (QList<bool>{false, true, false, true, false}));
    }

    // A mark of a sample not read yet, or of the wrong length, ends the reading there; an
    // entry of a kind this program does not know is skipped.
    void damagedMarkEndsTheReading_data()
    {
        QTest::addColumn<QByteArray>("tail");
        QTest::addColumn<int>("samples");
        QTest::addColumn<bool>("torn");
        // After sample 1, a mark of index 1 names the sample just read.
        QTest::newRow("mark of the last sample") << entry('R', le32(1)) << 3 << false;
        // Index 2 names a sample not yet read, so reading stops there: two samples remain and the
        // journal counts as torn.
        QTest::newRow("mark ahead of its sample") << entry('R', le32(2)) << 2 << true;
        QTest::newRow("mark too short") << entry('R', QByteArray(2, '\0')) << 2 << true;
        // An unknown kind with a valid CRC is skipped without tearing the journal.
        QTest::newRow("unknown kind") << entry('Q', le32(7)) << 3 << false;
    }
    void damagedMarkEndsTheReading()
    {
        QFETCH(QByteArray, tail);
        QFETCH(int, samples);
        QFETCH(bool, torn);
        const Recording r = DesolderingProcess::make(3, 1.0f);
        QByteArray header(213, '\0');
        r.header.write(reinterpret_cast<uint8_t*>(header.data()));
        QByteArray bytes = QByteArray("TJNL\x01\x00\x00\x00", 8) + entry('H', header);
        for (int i = 0; i < 3; ++i) {
            QByteArray s = le32(uint32_t(i)) + QByteArray(24, '\0');
            r.samples[i].write(reinterpret_cast<uint8_t*>(s.data()) + 4);
            bytes += entry('S', s);
            if (i == 1)
                bytes += tail;
        }
        RecordJournal::Contents c;
        QVERIFY(RecordJournal::decode(bytes, c));
        QCOMPARE(c.record.samples.size(), samples);
        QCOMPARE(c.torn, torn);
        // Sample 0 carries no mark in any row.
        QVERIFY(!c.record.samples[0].stale);
    }

    void recordReadBackWithLaterHeaderAndDots()
    {
        Recording r = DesolderingProcess::make(10, 0.5f);
        RecordJournal journal;
        QVERIFY(journal.start(folder(), r));
        // The header and dots change after start; the read-back record must show the later header,
        // and the dots as they are after one was removed.
        r.header.operatorName = "Li";
        r.dots = {{2, 100, 80}, {4, 120, 90}};
        QVERIFY(journal.update(r));
        r.dots.removeFirst();
        for (int i = 0; i < 5; ++i)
            r.TakeSample(StationStatus(), 0.5f);
        QVERIFY(journal.update(r));
        RecordJournal::Contents c;
        QVERIFY(RecordJournal::readFile(journal.path(), c));
        compareRecords(c.record, r);
        QVERIFY(!c.torn);
        // A recovered record is neither new nor tied to a file name.
        QVERIFY(!c.record.isNewRecord);
        QVERIFY(c.record.fileName.isEmpty());
        // pending() lists the journal until discard() removes it.
        QCOMPARE(RecordJournal::pending(folder()), QStringList{journal.path()});
        journal.discard();
        QVERIFY(RecordJournal::pending(folder()).isEmpty());
    }

    // A torn or damaged last entry costs that entry only, wherever the write stopped.
    void tornLastEntryIsDropped()
    {
        Recording r = DesolderingProcess::make(3, 1.0f);
        RecordJournal journal;
        QVERIFY(journal.start(folder(), r));
        const QByteArray whole = readAll(journal.path());
        // The last entry is 3 framing bytes + a 28-byte sample payload + a 4-byte CRC = 35 bytes.
        const qsizetype lastStart = whole.size() - (3 + 28 + 4); // the last sample entry
        for (qsizetype cut = lastStart; cut < whole.size(); ++cut) {
            RecordJournal::Contents c;
            QVERIFY(RecordJournal::decode(whole.left(cut), c));
            QCOMPARE(c.record.samples.size(), 2);
            // A cut exactly at the start of that entry is a clean end; any cut inside it counts as
            // torn, yet the first two samples survive.
            QCOMPARE(c.torn, cut > lastStart);
        }
        for (qsizetype at = lastStart; at < whole.size(); ++at) {
            QByteArray damaged = whole;
            // Flipping one bit anywhere in the last entry breaks its length or CRC, which drops
            // only that entry.
            damaged[at] = char(damaged[at] ^ 0x10);
            RecordJournal::Contents c;
            QVERIFY(RecordJournal::decode(damaged, c));
            QCOMPARE(c.record.samples.size(), 2);
            QVERIFY(c.torn);
        }
    }

    void notAJournal_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("magic only") << QByteArray("TJNL\x01\x00\x00\x00", 8);
        // 217 zero bytes, the size of an empty record file, lack the magic.
        QTest::newRow("record file") << QByteArray(217, '\0');
        // A sample entry with no header before it is refused.
        QTest::newRow("sample before header")
            << QByteArray("TJNL\x01\x00\x00\x00", 8) + entry('S', le32(0) + QByteArray(24, '\0'));
    }
    void notAJournal()
    {
        QFETCH(QByteArray, bytes);
        RecordJournal::Contents c;
        QVERIFY(!RecordJournal::decode(bytes, c));
    }

    // The largest recording the program makes comes back exactly as the window held it.
    void fullRecordingRecovered()
    {
        Recording r = DesolderingProcess::make(Recording::MaxSamples, 0.5f);
        r.dots = {{10, 1, 2}, {20, 3, 4}, {30, 5, 6}, {40, 7, 8}};
        RecordJournal journal;
        // The journal starts from an empty recording, so the header read back comes from the
        // updates.
        QVERIFY(journal.start(folder(), Recording()));
        for (int i = 0; i < 100; ++i) {
            Recording part = r;
            // Each update holds about one hundredth more of the 65535 samples; the last pass, i =
            // 99, holds all of them.
            part.samples = r.samples.mid(0, (i + 1) * r.samples.size() / 100);
            QVERIFY(journal.update(part));
        }
        RecordJournal::Contents c;
        QVERIFY(RecordJournal::readFile(journal.path(), c));
        QCOMPARE(c.record.samples.size(), Recording::MaxSamples);
        compareRecords(c.record, r);
    }

    void unwritableFolderIsReported()
    {
        writeAll(m_dir.filePath(QStringLiteral("file-not-folder")), "x");
        RecordJournal journal;
        QString error;
        // A plain file where the folder should be makes start fail and fill the error text.
        QVERIFY(!journal.start(m_dir.filePath(QStringLiteral("file-not-folder")), Recording(), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!journal.isOpen());
        // update on a journal that never opened still returns true.
        QVERIFY(journal.update(Recording()));
    }
};

QTEST_GUILESS_MAIN(TestRecordJournal)
#include "test_record_journal.moc"
