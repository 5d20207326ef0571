#include <QtTest>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "shell/save_file.h"
#include "support/file_bytes.h"
#include "support/file_size_limit.h"

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

class TestSaveFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_path;

    QStringList filesInDir() const { return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden); }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("model.irl"));
        QFile::remove(m_path);
    }

    void replacesTheFileWithEveryByte()
    {
        writeAll(m_path, "old contents, longer than the new");
        const QByteArray bytes("\x00\x01\xFFnew", 6);
        QString reason;
        QVERIFY(SaveFile::writeWhole(m_path, bytes, &reason));
        QVERIFY(reason.isEmpty());
        QCOMPARE(readAll(m_path), bytes);
        QCOMPARE(filesInDir(), QStringList{QStringLiteral("model.irl")});
    }

    void directoryInTheWayFailsWithAReason()
    {
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("model.irl")));
        QString reason;
        QVERIFY(!SaveFile::writeWhole(m_path, "bytes", &reason));
        QVERIFY(!reason.isEmpty());
        QVERIFY(QFileInfo(m_path).isDir());
        QVERIFY(QDir(m_dir.path()).rmdir(QStringLiteral("model.irl")));
    }

#ifdef Q_OS_UNIX
    // A write that stops half way (disk full; here the process's file size limit, which holds
    // for every user) must not replace the file with the half that got written: neither when
    // the bytes would sit in a write buffer until the commit, nor when they go out at once.
    void shortWriteKeepsThePreviousFile_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("smaller than a write buffer") << 40;
        QTest::newRow("larger than a write buffer") << 100000;
    }

    void shortWriteKeepsThePreviousFile()
    {
        QFETCH(int, size);
        const QByteArray original = "previous";
        writeAll(m_path, original);

        QString reason;
        const bool written =
            withFileSizeLimit(8, [&] { return SaveFile::writeWhole(m_path, QByteArray(size, 'x'), &reason); });

        QVERIFY(!written);
        QVERIFY2(reason.contains(QStringLiteral("large"), Qt::CaseInsensitive), qPrintable(reason));
        QCOMPARE(readAll(m_path), original);
        QCOMPARE(filesInDir(), QStringList{QStringLiteral("model.irl")});
    }

    // A link in the shared folders (anyone of the station group may plant one) must never
    // carry a save into another file: the save is refused with a reason, the link and its
    // target stay as they are. Nor is a FIFO or a device written to.
    void linksAndSpecialFilesAreRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("link to a file") << "link";
        QTest::newRow("dangling link") << "dangling";
        QTest::newRow("FIFO") << "fifo";
    }

    void linksAndSpecialFilesAreRefused()
    {
        QFETCH(QString, kind);
        const QString target = m_dir.filePath(QStringLiteral("other.txt"));
        QFile::remove(target);
        if (kind == QLatin1String("link")) {
            writeAll(target, "someone else's file");
            QVERIFY(QFile::link(target, m_path));
        } else if (kind == QLatin1String("dangling")) {
            QVERIFY(QFile::link(target, m_path));
        } else {
            QCOMPARE(::mkfifo(QFile::encodeName(m_path).constData(), 0600), 0);
        }
        QString reason;
        QVERIFY(!SaveFile::writeWhole(m_path, "profile table", &reason));
        QVERIFY2(reason.contains(kind == QLatin1String("fifo") ? QStringLiteral("regular") : QStringLiteral("link")),
                 qPrintable(reason));
        if (kind == QLatin1String("link"))
            QCOMPARE(readAll(target), QByteArray("someone else's file"));
        else
            QVERIFY(!QFile::exists(target));
        QCOMPARE(QFileInfo(m_path).isSymLink(), kind != QLatin1String("fifo"));
        QFile::remove(m_path);
        QFile::remove(target);
    }

    // A new file gets what a plain create gives (the umask decides; never the 0600 of a
    // temporary file); a replaced file keeps its own mode.
    void modesAreThoseOfAPlainCreateOrKept()
    {
        const mode_t saved = ::umask(002);
        QVERIFY(SaveFile::writeWhole(m_path, "new"));
        ::umask(022);
        const QString other = m_dir.filePath(QStringLiteral("stru.ssf"));
        QFile::remove(other);
        QVERIFY(SaveFile::writeWhole(other, "new"));
        ::umask(saved);
        struct stat st
        {
        };
        QCOMPARE(::stat(QFile::encodeName(m_path).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, mode_t(0664));
        QCOMPARE(::stat(QFile::encodeName(other).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, mode_t(0644));

        QCOMPARE(::chmod(QFile::encodeName(m_path).constData(), 0640), 0);
        QVERIFY(SaveFile::writeWhole(m_path, "replaced"));
        QCOMPARE(::stat(QFile::encodeName(m_path).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, mode_t(0640));
        QCOMPARE(readAll(m_path), QByteArray("replaced"));
        QFile::remove(other);
    }
#endif
};

QTEST_GUILESS_MAIN(TestSaveFile)
#include "test_save_file.moc"
