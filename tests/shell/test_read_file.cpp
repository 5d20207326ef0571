/*
 * Tests ReadFile, which reads a file whole through readWhole or in parts through a Stream; both
 * report Read, Missing or Failed. A limit is an inclusive maximum: 10 bytes under a limit of 10
 * are read, while 11 bytes fail with a reason that names both numbers. The exception is
 * Beyond::Ignore, which returns just the first limit bytes. On Unix, links, FIFOs, devices and
 * folders are refused before any byte is read, and the reason names the kind. m_dir is one
 * temporary folder shared by every test function, so each test or row picks its own file name.
 */
#include <QtTest>

#include <QTemporaryDir>

#include "shell/read_file.h"
#include "support/file_bytes.h"

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

// Every file of the program is read through ReadFile::readWhole or a ReadFile::Stream: a
// regular file only, never through a link, and never beyond a limit far above any real file
// of its kind.
class TestReadFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void readsARegularFileUpToItsLimit_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<bool>("read");
        QTest::newRow("empty") << QByteArray() << qint64(10) << true;
        QTest::newRow("at the limit") << QByteArray(10, '\0') << qint64(10) << true;
        QTest::newRow("larger than a first guess") << QByteArray(100000, 'x') << qint64(1 << 20) << true;
        QTest::newRow("one byte beyond") << QByteArray(11, 'x') << qint64(10) << false;
    }

    void readsARegularFileUpToItsLimit()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, limit);
        QFETCH(bool, read);
        const QString path = m_dir.filePath(QStringLiteral("CommConfig.ini"));
        writeAll(path, bytes);
        // got starts non-empty so the test shows that readWhole replaces it: on failure it must
        // come back empty, never "stale".
        QByteArray got = "stale";
        QString reason;
        const ReadFile::Status status = ReadFile::readWhole(path, limit, &got, &reason);
        QCOMPARE(status, read ? ReadFile::Status::Read : ReadFile::Status::Failed);
        QCOMPARE(got, read ? bytes : QByteArray());
        // For the one-byte-beyond row, the reason must contain both 11 and 10.
        if (!read)
            QVERIFY2(reason.contains(QString::number(bytes.size())) && reason.contains(QString::number(limit)),
                     qPrintable(reason));
    }

    // Readers that salvage what they find take the start of a larger file.
    void theStartOfALargerFileWhenAsked()
    {
        const QString path = m_dir.filePath(QStringLiteral("record.sld"));
        // The file holds 5004 bytes against a limit of 5000. With Ignore the status is Read rather
        // than Failed, the last four bytes are dropped, and a null reason pointer is accepted.
        writeAll(path, QByteArray(5000, 'x') + "tail");
        QByteArray got;
        QCOMPARE(ReadFile::readWhole(path, 5000, &got, nullptr, ReadFile::Beyond::Ignore), ReadFile::Status::Read);
        QCOMPARE(got, QByteArray(5000, 'x'));
    }

    void aMissingFileIsNoFailure()
    {
        // Missing is its own status, not Failed. got stays empty, and a stream whose open returned
        // Missing answers read with -1.
        QByteArray got;
        QCOMPARE(ReadFile::readWhole(m_dir.filePath(QStringLiteral("none")), 10, &got), ReadFile::Status::Missing);
        QVERIFY(got.isEmpty());
        ReadFile::Stream stream;
        QCOMPARE(stream.open(m_dir.filePath(QStringLiteral("none")), 10), ReadFile::Status::Missing);
        char byte = 0;
        QCOMPARE(stream.read(&byte, 1), qint64(-1));
    }

    // A stream gives the file in the parts asked for, and nothing past its limit.
    void aStreamReadsInPartsUpToItsLimit()
    {
        const QString path = m_dir.filePath(QStringLiteral("record.sld"));
        QByteArray bytes(100000, '\0');
        // i * 7 modulo 256 steps through every byte value before repeating, so a part returned
        // twice or shifted would break the comparison at the end.
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i * 7);
        // Six bytes lie past the limit of 100000; the stream must stop at the limit.
        writeAll(path, bytes + "beyond");
        ReadFile::Stream stream;
        QCOMPARE(stream.open(path, bytes.size()), ReadFile::Status::Read);
        // left() starts at the limit, not at the file's 100006 bytes.
        QCOMPARE(stream.left(), qint64(bytes.size()));
        QByteArray got;
        char part[4096];
        // Traced: 601 parts of 5 bytes bring got to 3005 and break. One part of 1 byte follows,
        // since 3006 already exceeds 3000. Then 23 full parts of 4096 bytes and a short part of
        // 2786 bytes finish the file.
        for (const qint64 size : {qint64(5), qint64(1), qint64(4096)}) {
            while (stream.left() > 0) {
                const qint64 n = stream.read(part, size);
                // A read returns the size asked for, unless fewer bytes remain before the limit.
                QCOMPARE(n, std::min(size, qint64(bytes.size() - got.size())));
                got.append(part, n);
                if (got.size() > 3000 && size < 4096)
                    break; // on to the next size
            }
        }
        QCOMPARE(got, bytes);
        // At the limit a read returns 0, which tells a finished stream apart from the -1 of one
        // that never opened.
        QCOMPARE(stream.read(part, 10), qint64(0));
    }

#ifdef Q_OS_UNIX
    // A FIFO would hang the reader (no writer), /dev/zero would never end, a link may point
    // anywhere: each is refused at once with its reason, before a byte is read.
    void linksFifosAndDevicesAreRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("link to a file") << "link"
                                        << "link";
        QTest::newRow("link to /dev/zero") << "zero"
                                           << "link";
        QTest::newRow("FIFO") << "fifo"
                              << "regular";
        // For this row the kind is itself the path read. A link to /dev/zero is refused as a link
        // before its target is looked at.
        QTest::newRow("device") << "/dev/null"
                                << "regular";
        QTest::newRow("folder") << "folder"
                                << "folder";
    }

    void linksFifosAndDevicesAreRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        // qHash of the kind gives each row its own file name in the shared m_dir, so no row finds
        // what an earlier row created.
        QString path = m_dir.filePath(QStringLiteral("model-%1.irl").arg(QString::number(qHash(kind))));
        if (kind == QLatin1String("link")) {
            const QString target = m_dir.filePath(QStringLiteral("target"));
            writeAll(target, "target");
            QVERIFY(QFile::link(target, path));
        } else if (kind == QLatin1String("zero")) {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        } else if (kind == QLatin1String("fifo")) {
            // The FIFO has no writer, so opening it for reading would block; the refusal has to
            // come before any open for the test to finish.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir(m_dir.path()).mkdir(QFileInfo(path).fileName()));
        } else {
            path = kind;
        }
        QByteArray got;
        QString why;
        // The 1 MiB limit is large enough that only the file's kind can make the read fail.
        QCOMPARE(ReadFile::readWhole(path, 1 << 20, &got, &why), ReadFile::Status::Failed);
        QVERIFY(got.isEmpty());
        QVERIFY2(why.contains(reason), qPrintable(why));
        // A stream is opened with the same checks.
        ReadFile::Stream stream;
        // why is cleared so that the stream's own reason is checked, not the text left by
        // readWhole.
        why.clear();
        QCOMPARE(stream.open(path, 1 << 20, &why), ReadFile::Status::Failed);
        QVERIFY2(why.contains(reason), qPrintable(why));
        char byte = 0;
        QCOMPARE(stream.read(&byte, 1), qint64(-1));
    }
#endif
};

QTEST_GUILESS_MAIN(TestReadFile)
#include "test_read_file.moc"
