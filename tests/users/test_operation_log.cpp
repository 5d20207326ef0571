/*
 * Checks the operation log, a file of fixed 392-byte entries: an 8-byte date counted in days with
 * the time of day as a fraction, then six text fields, each a length byte and up to 63 text bytes.
 * The helpers build the expected entries byte by byte. Each test drives AppendOperationRecord,
 * ExportOperationRecord or ReadOperationLog against a temporary directory, then compares the file
 * bytes, the returned flag and the UsersFileError it fills. Appending cuts texts to fit, drops a
 * trailing partial entry and leaves older entries untouched, and export writes a tab-separated
 * table whose heading follows the language. Unreadable, oversize, linked or special files are
 * refused with the file named.
 */
#include <cstring>

#include <QtTest>

#include "support/file_bytes.h"
#include "users/operation_log.h"
#include "users/users_io.h"

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// Builds one 64-byte text field: the length byte, then the text, then zeros; callers pass at most
// 63 bytes, so the field stays 64 bytes long.
QByteArray field(const QByteArray& text)
{
    QByteArray f(64, '\0');
    f[0] = char(text.size());
    f.replace(1, text.size(), text);
    return f;
}

// The raw 8-byte double followed by six fields gives 8 + 6 × 64 = 392 bytes, and the assertion
// makes a wrong number of texts show up at once.
QByteArray entryBytes(double date, const QList<QByteArray>& texts)
{
    QByteArray e(8, '\0');
    std::memcpy(e.data(), &date, 8); // the machines we build on are little-endian
    for (const QByteArray& t : texts)
        e += field(t);
    Q_ASSERT(e.size() == 392);
    return e;
}

// 5 March 2024 is day 45356 after 30 December 1899.
constexpr double kMarch5 = 45356.0;

} // namespace

class TestOperationLog : public QObject
{
    Q_OBJECT
private slots:
    // The log lives at data/OpRec.dat under the given directory. The Chinese name is stored in the
    // log's multibyte encoding, and the 70-character remark is cut to the 63 bytes a field holds.
    void appendWritesTheLayoutAndCutsTheRemark()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("data"));
        const QString log = operationLogFile(dir.path());
        QCOMPARE(log, dir.filePath("data/OpRec.dat"));

        const OperationTexts texts{"E7", QStringLiteral("张三"), "", QString(70, 'r'), "BoardA", "BoardB"};
        // 14:30 is 14.5 hours, so the stored date is 45356 + 14.5 / 24 ≈ 45356.604 days.
        QVERIFY(AppendOperationRecord(log, texts, QDateTime(QDate(2024, 3, 5), QTime(14, 30))));
        const QByteArray first =
            entryBytes(kMarch5 + 14.5 / 24.0, {"E7", "\xD5\xC5\xC8\xFD", "", QByteArray(63, 'r'), "BoardA", "BoardB"});
        QCOMPARE(readAll(log), first);

        // The second append adds a whole entry after the first without touching it; midnight on
        // the next day is exactly kMarch5 + 1.
        QVERIFY(AppendOperationRecord(log, {"", "", "", "", "", QStringLiteral("拆焊")},
                                      QDateTime(QDate(2024, 3, 6), QTime(0, 0))));
        QCOMPARE(readAll(log), first + entryBytes(kMarch5 + 1, {"", "", "", "", "", "\xB2\xF0\xBA\xB8"}));
    }

    void storedEntriesAreKeptByteForByteAndAPartialEntryIsDropped()
    {
        QTemporaryDir dir;
        const QString log = dir.filePath("OpRec.dat");
        // Bytes after a text that a foreign writer left non-zero stay as they are.
        QByteArray old = entryBytes(kMarch5, {"1", "2", "3", "4", "5", "6"});
        // Offset 8 + 5 lies in the padding of the first field, whose text "1" takes only offset 8
        // + 1; the append must leave that byte as it is.
        old[8 + 5] = 'Z';
        // The 100 bytes after the whole entry are less than one entry and are dropped, so the new
        // entry starts at offset 392 and the file ends at 2 × 392 bytes.
        writeAll(log, old + QByteArray(100, '\x7F'));

        // 6:00 is a quarter of a day, hence kMarch5 + 0.25 below.
        QVERIFY(AppendOperationRecord(log, {"a", "", "", "", "", "b"}, QDateTime(QDate(2024, 3, 5), QTime(6, 0))));
        const QByteArray after = readAll(log);
        QCOMPARE(after.size(), 2 * 392);
        QCOMPARE(after.left(392), old);
        QCOMPARE(after.mid(392), entryBytes(kMarch5 + 0.25, {"a", "", "", "", "", "b"}));
    }

    // Export writes a heading line, then one tab-separated line per entry with CRLF line ends; the
    // text bytes of each field go out as stored.
    void exportTextByLanguage()
    {
        QTemporaryDir dir;
        const QString log = dir.filePath("OpRec.dat");
        writeAll(log, entryBytes(kMarch5 + 14.5 / 24.0,
                                 {"E7", "\xD5\xC5\xC8\xFD", "QA", QByteArray(63, 'r'), "BoardA", "BoardB"})
                          + entryBytes(kMarch5 + 1, {"", "", "", "", "", "BoardC"}));
        const QString target = dir.filePath("out.xls");
        // The target already holds text, so the comparison below shows that export replaces it
        // rather than appending.
        writeAll(target, "old content that is replaced");

        // The C locale (set for this test) writes "5 Mar 2024 14:30:00"; midnight has no time.
        QVERIFY(ExportOperationRecord(log, target, Language::English));
        const QByteArray lines = "5 Mar 2024 14:30:00\tE7\t\xD5\xC5\xC8\xFD\tQA\t" + QByteArray(63, 'r')
                                 + "\tBoardA\tBoardB\r\n"
                                   "6 Mar 2024\t\t\t\t\t\tBoardC\r\n";
        QCOMPARE(readAll(target), "DateTime\tEmployee No.\tName\tDepartment\tRemark\tOld PCB\tNew PCB\r\n" + lines);

        // Only the heading changes with the language; the entry lines are the same bytes.
        QVERIFY(ExportOperationRecord(log, target, Language::Chinese));
        QCOMPARE(readAll(target), QByteArray("\xC8\xD5\xC6\xDA\t\xB9\xA4\xBA\xC5\t\xD0\xD5\xC3\xFB\t\xB2\xBF\xC3\xC5\t"
                                             "\xB1\xB8\xD7\xA2\t\xBE\xC9\xC1\xF7\xB3\xCC\t\xD0\xC2\xC1\xF7\xB3\xCC\r\n")
                                      + lines);
        // Exporting reads the log and leaves its two entries in place.
        QCOMPARE(readAll(log).size(), 2 * 392);
    }

    // A missing log counts as empty for export, so only the heading is written.
    void missingLogExportsTheHeadingOnly()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath("out.xls");
        QVERIFY(ExportOperationRecord(dir.filePath("OpRec.dat"), target, Language::English));
        QCOMPARE(readAll(target), QByteArray("DateTime\tEmployee No.\tName\tDepartment\tRemark\tOld PCB\tNew PCB\r\n"));
        // Exporting from a missing log does not create it.
        QVERIFY(!QFileInfo::exists(dir.filePath("OpRec.dat")));
    }

    void unreadableLogOrTargetIsNamedAndNothingIsLost()
    {
        QTemporaryDir dir;
        const QString log = dir.filePath("OpRec.dat");
        // A directory at the log's path cannot be read as a file, which makes both append and
        // export fail.
        QVERIFY(QDir(dir.path()).mkdir("OpRec.dat"));
        const QString target = dir.filePath("out.xls");
        writeAll(target, "keep");

        UsersFileError error;
        QVERIFY(!AppendOperationRecord(log, {}, &error));
        QVERIFY(error.englishMessage().contains("OpRec.dat"));
        // Export fails as a read failure before the target is opened for writing, so the target
        // keeps its old bytes.
        QVERIFY(!ExportOperationRecord(log, target, Language::English, &error));
        QCOMPARE(error.kind, UsersFileError::ReadFailed);
        QCOMPARE(readAll(target), QByteArray("keep"));

        const QString goodLog = dir.filePath("good.dat");
        writeAll(goodLog, entryBytes(kMarch5, {"", "", "", "", "", ""}));
        // A directory at the target path makes the write fail after a good read, and the message
        // then names the target.
        QVERIFY(QDir(dir.path()).mkdir("target.xls"));
        QVERIFY(!ExportOperationRecord(goodLog, dir.filePath("target.xls"), Language::English, &error));
        QCOMPARE(error.kind, UsersFileError::WriteFailed);
        QVERIFY(error.englishMessage().contains("target.xls"));
    }

    // A 1.5 GB log was read whole; a FIFO hung the reader. Beyond 1,000,000 entries, a link or
    // a FIFO is refused with the file named, and an entry is never appended to it.
    void oversizeLinkedOrSpecialLogIsRefusedAndKept_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("oversize") << "oversize";
#ifdef Q_OS_UNIX
        QTest::newRow("link") << "link";
        QTest::newRow("FIFO") << "fifo";
#endif
    }
    void oversizeLinkedOrSpecialLogIsRefusedAndKept()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString log = dir.filePath("OpRec.dat");
        const QString target = dir.filePath("elsewhere.dat");
        // One byte more than MaxEntries whole entries.
        const qint64 oversize = UsersIo::MaxEntries * OperationRecord::kSize + 1;
        if (kind == QLatin1String("oversize")) {
            QFile f(log);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(oversize)); // sparse: nothing is written
        } else if (kind == QLatin1String("link")) {
            writeAll(target, entryBytes(kMarch5, {"", "", "", "", "", ""}));
            // The link's target holds one good entry, so the refusal cannot come from damaged
            // content.
            QVERIFY(QFile::link(target, log));
        } else {
            QVERIFY(::mkfifo(QFile::encodeName(log).constData(), 0600) == 0);
        }
        QList<OperationRecord> entries;
        UsersFileError error;
        // Every kind fails as ReadFailed with the log's name in the message; the message is
        // printed if the check fails.
        QVERIFY(!ReadOperationLog(log, entries, &error));
        QCOMPARE(error.kind, UsersFileError::ReadFailed);
        QVERIFY2(error.englishMessage().contains("OpRec.dat"), qPrintable(error.englishMessage()));
        // The append is refused as well, and the checks below show that neither the file nor the
        // file a link points to was grown.
        QVERIFY(!AppendOperationRecord(log, {}, &error));
        if (kind == QLatin1String("oversize"))
            QCOMPARE(QFileInfo(log).size(), oversize);
        if (kind == QLatin1String("link")) {
            QVERIFY(QFileInfo(log).isSymLink());
            QCOMPARE(readAll(target).size(), OperationRecord::kSize);
        }
    }

    // Each row pairs file bytes with the damage text ReadOperationLog reports; an empty text means
    // no damage.
    void damageIsDescribedForTheTool_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("damage");
        const QByteArray good = entryBytes(kMarch5, {"a", "", "", "", "", ""});
        QByteArray longText = good;
        // Offset 8 + 64 is the length byte of the second field, and 64 is more than the 63 bytes a
        // field can hold.
        longText[8 + 64] = char(64);
        QByteArray nan = good;
        // Eight 0xFF bytes make the date a NaN, which is not a valid date.
        std::memset(nan.data(), 0xFF, 8);
        QTest::newRow("whole") << good << QString();
        QTest::newRow("trailing bytes") << good + "xyz"
                                        << "3 bytes after the last whole entry of 392 bytes";
        // 391 bytes hold no whole entry, so all of them are reported as left over and no entry is
        // read.
        QTest::newRow("short") << QByteArray(391, '\0') << "391 bytes after the last whole entry of 392 bytes";
        QTest::newRow("length byte") << good + longText << "entry 2 has a text length of 64 bytes (at most 63)";
        QTest::newRow("date") << nan << "entry 1 has no valid date";
    }
    void damageIsDescribedForTheTool()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, damage);
        QTemporaryDir dir;
        writeAll(dir.filePath("OpRec.dat"), bytes);
        QList<OperationRecord> entries;
        QString found;
        // Damage does not make the read fail: it returns true, reports the damage through the last
        // argument and needs no error object.
        QVERIFY(ReadOperationLog(dir.filePath("OpRec.dat"), entries, nullptr, &found));
        QCOMPARE(found, damage);
        // Entries with a bad length byte or date are still returned; only the bytes past the last
        // whole entry are left out, so the count is the size divided by 392.
        QCOMPARE(entries.size(), int(bytes.size() / 392));
    }
};

QTEST_APPLESS_MAIN(TestOperationLog)
#include "test_operation_log.moc"
