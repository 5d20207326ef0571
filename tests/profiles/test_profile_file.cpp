/*
 * Exercises loading and saving of the profile table through model.irl. LoadProfileTable fills a
 * ProfileTable from the file. SaveProfileTable writes the table back to the data file, the
 * ParamBAK backup and an optional save-path copy, and the lc value passed by reference is expected
 * to follow any row reordering. Each test gets a fresh temporary directory from init. The cases
 * cover byte-exact round trips, display-order saving, conversion of typed cells into the fixed
 * record, damaged or special files that must leave the table alone, symbolic links that must not
 * be followed, and files spared when the table was neither loaded nor edited.
 */
#include <QtTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include "irl_bytes.h"
#include "profiles/profile_file.h"
#include "profiles/profile_table.h"

using namespace IrlBytes;

class TestProfileFile : public QObject
{
    Q_OBJECT

    QTemporaryDir* m_dir = nullptr;
    // The root is the temporary directory and savePath is empty, so no save-path copy is written
    // unless a test sets one.
    ProfileFilePaths m_paths;

    QString model() const { return m_paths.modelFile(); }
    // Creates the parent directory first, since nothing exists yet under the fresh temporary root.
    void putModel(const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(model()).absolutePath());
        QVERIFY(writeFile(model(), bytes));
    }

private slots:
    // Runs before every test. A new directory means each test starts with no model, backup or copy
    // files left over from another.
    void init()
    {
        m_dir = new QTemporaryDir;
        QVERIFY(m_dir->isValid());
        m_paths = ProfileFilePaths{m_dir->path(), QString()};
    }
    // Deleting the QTemporaryDir removes the directory and everything the test wrote into it.
    void cleanup()
    {
        delete m_dir;
        m_dir = nullptr;
    }

    void loadsFieldsThenSavesTheSameBytes()
    {
        const QByteArray bytes = file({sampleChinese(), sampleEnglish()});
        // Two header bytes plus two 208-byte records.
        QCOMPARE(bytes.size(), 2 + 2 * 208);
        putModel(bytes);

        ProfileTable table;
        // Rows are numbered from 1: row 1 holds the first record, row 2 the second.
        QVERIFY(LoadProfileTable(table, model()));
        QCOMPARE(table.RowCount(), 2);
        QCOMPARE(table.Cell(ProfileColumn::Type, 1).toString(), QStringLiteral("拆焊"));
        QCOMPARE(table.Cell(ProfileColumn::Unit, 1).toString(), QStringLiteral("℃"));
        QCOMPARE(table.Cell(ProfileColumn::Unit, 2).toString(), QStringLiteral("℉"));
        QCOMPARE(table.Cell(ProfileColumn::Board, 2).toString(), QStringLiteral("主板"));
        // The float order of the record: T2 precedes S1, T3 precedes S2.
        QCOMPARE(CellNumber(table.Cell(ProfileColumn::S1, 1)), 50);
        QCOMPARE(CellNumber(table.Cell(ProfileColumn::T2, 1)), 140);
        QCOMPARE(CellNumber(table.Cell(ProfileColumn::S2, 1)), 45);
        QCOMPARE(CellNumber(table.Cell(ProfileColumn::T3, 1)), 195);
        QCOMPARE(CellNumber(table.Cell(ProfileColumn::K3, 1)), 128);
        QCOMPARE(CellNumber(table.Cell(ProfileColumn::K2, 2)), 255);

        int32_t lc = -1;
        // Nothing was reordered, so lc must come back as it went in. The saved bytes must equal
        // the input exactly, which proves every text, the float order and the K bytes survive a
        // round trip.
        QVERIFY(SaveProfileTable(table, m_paths, lc));
        QCOMPARE(readFile(model()), bytes);
        QCOMPARE(readFile(m_paths.backupFile()), bytes);
        QCOMPARE(lc, -1);
    }

    void emptyTable()
    {
        putModel(QByteArray("\x00\x00", 2));
        ProfileTable table;
        // A new table starts with four empty rows. The file's count of 0 replaces them with none.
        QCOMPARE(table.RowCount(), 4);
        QVERIFY(LoadProfileTable(table, model()));
        QCOMPARE(table.RowCount(), 0);
        // Removing the model proves the save below creates it again instead of leaving the old
        // bytes in place.
        QVERIFY(QFile::remove(model()));
        int32_t lc = 0;
        QVERIFY(SaveProfileTable(table, m_paths, lc));
        QCOMPARE(readFile(model()), QByteArray("\x00\x00", 2));
        QCOMPARE(lc, 0);
    }

    void missingFileLoadsNothingAndSaveCreatesIt()
    {
        ProfileTable table;
        table.SetCell(ProfileColumn::Board, 2, QStringLiteral("kept"));
        // A missing file counts as success and leaves the table's four rows and their contents as
        // they were.
        QVERIFY(LoadProfileTable(table, model()));
        QCOMPARE(table.RowCount(), 4);
        QCOMPARE(table.Cell(ProfileColumn::Board, 2).toString(), QStringLiteral("kept"));
        int32_t lc = -1;
        QVERIFY(SaveProfileTable(table, m_paths, lc));
        // All four rows are written: 2 + 4 * 208 = 834 bytes.
        QCOMPARE(readFile(model()).size(), 2 + 4 * 208);
    }

    void draggedRowIsSavedFirst_data()
    {
        QTest::addColumn<int>("lcBefore");
        QTest::addColumn<int>("lcAfter");
        QTest::newRow("designates the dragged row") << 1 << 0;
        QTest::newRow("designates the other row") << 0 << 1;
        QTest::newRow("none") << -1 << -1;
        QTest::newRow("beyond the table") << 5 << 5;
    }
    void draggedRowIsSavedFirst()
    {
        QFETCH(int, lcBefore);
        QFETCH(int, lcAfter);
        const Record a = sampleChinese();
        const Record b = sampleEnglish();
        putModel(file({a, b}));
        ProfileTable table;
        QVERIFY(LoadProfileTable(table, model()));
        // Shows data row 2 at display position 1. DataRowAt and DisplayPosition map between the
        // two numberings in each direction.
        table.moveDisplayPosition(2, 1);
        QCOMPARE(table.DataRowAt(1), 2);
        QCOMPARE(table.DisplayPosition(1), 2);

        // lc must follow the reorder. Value 1, the dragged record, becomes 0 and 0 becomes 1,
        // while -1 and an index past the last row come back unchanged.
        int32_t lc = lcBefore;
        QVERIFY(SaveProfileTable(table, m_paths, lc));
        // The file is written in display order, so the dragged second record comes first.
        QCOMPARE(readFile(model()), file({b, a}));
        QCOMPARE(lc, lcAfter);
        // The table itself keeps its DataRows.
        QCOMPARE(table.Cell(ProfileColumn::Board, 1).toString(), QStringLiteral("MB-2040"));
    }

    void cellsAreConvertedOnSave()
    {
        ProfileTable table;
        // One row, so the expected file below holds exactly one record.
        table.SetRowCount(1);
        table.SetCell(ProfileColumn::T1, 1, QStringLiteral("70000"));
        table.SetCell(ProfileColumn::K1, 1, 300);
        table.SetCell(ProfileColumn::S1, 1, QStringLiteral(" 12.5 "));
        table.SetCell(ProfileColumn::S2, 1, QStringLiteral("13.5"));
        table.SetCell(ProfileColumn::T2, 1, QStringLiteral("abc"));
        table.SetCell(ProfileColumn::T3, 1, QStringLiteral("   "));
        table.SetCell(ProfileColumn::Board, 1, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY"));  // 25 characters
        table.SetCell(ProfileColumn::Component, 1, QStringLiteral("焊焊焊焊焊焊焊焊焊焊焊")); // 22 bytes
        table.SetCell(ProfileColumn::Type, 1, QStringLiteral("A焊焊焊焊焊焊焊焊焊焊"));       // 21 bytes
        table.SetCell(ProfileColumn::Sensor, 1, 42); // a number in a text column is its text

        int32_t lc = -1;
        QVERIFY(SaveProfileTable(table, m_paths, lc));

        Record r;
        // T1 70000 is kept modulo 65536 (70000 - 65536 = 4464) and K1 300 modulo 256 (300 - 256 =
        // 44). S1 is trimmed before rounding. The unreadable T2 and the blank T3 stay at the
        // default 0.
        r.T1 = 4464;
        r.k[0] = 44;
        r.S1 = 12; // halves to even
        r.S2 = 14;
        // Texts are cut to the field's 20 bytes: 25 Latin letters keep 20, and eleven two-byte
        // characters keep ten.
        r.board = "ABCDEFGHIJKLMNOPQRST";
        r.component = QByteArray("\xBA\xB8").repeated(10);
        // Cut before the character that would be split: 19 bytes, not 20.
        r.type = "A" + QByteArray("\xBA\xB8").repeated(9);
        r.sensor = "42";
        // Every column not set above is written as 0 or an empty text, as in the default Record.
        QCOMPARE(readFile(model()), file({r}));
    }

    void savePathCopy_data()
    {
        QTest::addColumn<QString>("sub");
        QTest::addColumn<bool>("withSeparator");
        QTest::addColumn<bool>("create");
        QTest::newRow("existing, final separator") << "copies" << true << true;
        QTest::newRow("existing, typed without it") << "copies" << false << true;
        QTest::newRow("not existing") << "nowhere" << true << false;
    }
    void savePathCopy()
    {
        QFETCH(QString, sub);
        QFETCH(bool, withSeparator);
        QFETCH(bool, create);
        const QString dir = m_dir->filePath(sub);
        if (create)
            QVERIFY(QDir().mkpath(dir));
        // The same directory is given with and without a trailing separator, and both forms must
        // end in the same copy path.
        m_paths.savePath = dir + (withSeparator ? QStringLiteral("/") : QString());
        ProfileTable table;
        table.SetCell(ProfileColumn::Board, 1, QStringLiteral("edited")); // copies come from edited tables
        int32_t lc = -1;
        QVERIFY(SaveProfileTable(table, m_paths, lc));
        const QString copy = dir + QStringLiteral("/model.irl");
        // A save path that doesn't exist is skipped without failing the save.
        QCOMPARE(QFile::exists(copy), create);
        if (create)
            QCOMPARE(readFile(copy), readFile(model()));
        // Never a file beside the directory.
        QVERIFY(!QFile::exists(dir + QStringLiteral("model.irl")));
    }

    void damagedFileKeepsTheTable_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("kind");
        // Each case's file must fail to load: a count past the data, a header cut to one byte, a
        // record cut at 100 of its 208 bytes, a directory, and a file longer than 2 + 65535 * 208
        // = 13,631,282 bytes.
        QTest::newRow("count larger than the data") << file({sampleChinese()}, 2) << QString();
        QTest::newRow("one byte") << QByteArray("\x01", 1) << QString();
        QTest::newRow("record cut short") << file({sampleChinese()}).left(100) << QString();
        QTest::newRow("directory") << QByteArray() << QStringLiteral("directory");
        // Beyond the largest table the count can describe: refused before it is read.
        QTest::newRow("larger than any table")
            << file({sampleChinese()}) + QByteArray(2 + 0xFFFF * 208, '\0') << QStringLiteral("size");
#ifdef Q_OS_UNIX
        // Reading a link to /dev/zero never reaches an end, and a FIFO without a writer blocks, so
        // the loader has to reject both before reading them through.
        QTest::newRow("link to /dev/zero") << QByteArray() << QStringLiteral("/dev/zero");
        QTest::newRow("FIFO") << QByteArray() << QStringLiteral("fifo");
#endif
    }
    void damagedFileKeepsTheTable()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, kind);
        QVERIFY(QDir().mkpath(QFileInfo(model()).absolutePath()));
        // kind selects how the model path is occupied. An empty kind writes bytes as a regular
        // file.
        if (kind == QLatin1String("directory"))
            QVERIFY(QDir().mkpath(model()));
        else if (kind == QLatin1String("/dev/zero"))
            QVERIFY(QFile::link(kind, model()));
#ifdef Q_OS_UNIX
        else if (kind == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(model()).constData(), 0600), 0);
#endif
        else
            putModel(bytes);

        ProfileTable table;
        // The cell is set in advance to show that a failed load doesn't clear the table.
        table.SetCell(ProfileColumn::Board, 3, QStringLiteral("mine"));
        ProfileFileError error;
        QVERIFY(!LoadProfileTable(table, model(), &error));
        QVERIFY(error.kind != ProfileFileError::None);
        QCOMPARE(error.fileName, model());
        // The path appears in native separators inside the English message, as well as in
        // fileName.
        QVERIFY(error.englishMessage().contains(QDir::toNativeSeparators(model())));
        QVERIFY(error.englishMessage().startsWith(QStringLiteral("I/O error")));
        QCOMPARE(table.RowCount(), 4);
        QCOMPARE(table.Cell(ProfileColumn::Board, 3).toString(), QStringLiteral("mine"));
    }

    // Shutdown writes a table over data/model.irl and its copies only when it came from the
    // file or the operator worked on it: the empty rows left by a damaged or missing file
    // must not destroy a good backup.
    void unloadedTableSparesTheFiles_data()
    {
        QTest::addColumn<QByteArray>("modelBytes"); // empty: no data/model.irl
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("modelWritten");
        QTest::addColumn<bool>("copiesWritten");
        const QByteArray damaged = file({sampleChinese()}, 2);
        QTest::newRow("damaged, untouched") << damaged << QString() << false << false;
        QTest::newRow("damaged, language switched") << damaged << QStringLiteral("language") << false << false;
        QTest::newRow("damaged, cell typed") << damaged << QStringLiteral("cell") << true << true;
        QTest::newRow("damaged, row added") << damaged << QStringLiteral("row") << true << true;
        QTest::newRow("damaged, row dragged") << damaged << QStringLiteral("drag") << true << true;
        QTest::newRow("missing, untouched") << QByteArray() << QString() << true << false;
        QTest::newRow("missing, cell typed") << QByteArray() << QStringLiteral("cell") << true << true;
    }
    void unloadedTableSparesTheFiles()
    {
        QFETCH(QByteArray, modelBytes);
        QFETCH(QString, change);
        QFETCH(bool, modelWritten);
        QFETCH(bool, copiesWritten);

        const QByteArray good = file({sampleChinese(), sampleEnglish()});
        const QString saveDir = m_dir->filePath(QStringLiteral("save"));
        QVERIFY(QDir().mkpath(saveDir));
        m_paths.savePath = saveDir + QStringLiteral("/");
        QVERIFY(QDir().mkpath(QFileInfo(m_paths.backupFile()).absolutePath()));
        QVERIFY(writeFile(m_paths.backupFile(), good));
        QVERIFY(writeFile(m_paths.savePathFile(), good));
        if (!modelBytes.isEmpty())
            putModel(modelBytes);

        ProfileTable table;
        // The result is ignored: the load either fails or finds no file, and only the state it
        // leaves behind matters here.
        LoadProfileTable(table, model());
        QCOMPARE(table.RowCount(), 4);
        // A language switch alone doesn't count as operator work. Typing a cell, adding a row or
        // dragging one does.
        if (change == QLatin1String("language"))
            table.applyLanguage(Language::English);
        else if (change == QLatin1String("cell"))
            table.setData(table.index(0, ProfileColumn::Board - 1), QStringLiteral("new"));
        else if (change == QLatin1String("row"))
            table.appendRow();
        else if (change == QLatin1String("drag"))
            table.moveDisplayPosition(2, 1);

        int32_t lc = -1;
        QVERIFY(SaveProfileTable(table, m_paths, lc));
        const QByteArray written = readFile(model());
        if (modelWritten) {
            // A written model holds every row, and its first byte is the low byte of the row
            // count.
            QCOMPARE(written.size(), 2 + table.RowCount() * 208);
            QCOMPARE(uint8_t(written[0]), uint8_t(table.RowCount()));
        } else {
            // A damaged model that nobody edited stays exactly as it was.
            QCOMPARE(written, modelBytes);
        }
        // The copies follow the model only after an edit. A missing model recreated from an
        // untouched table still leaves the good backup and save-path copy alone.
        QCOMPARE(readFile(m_paths.backupFile()), copiesWritten ? written : good);
        QCOMPARE(readFile(m_paths.savePathFile()), copiesWritten ? written : good);
    }

#ifdef Q_OS_UNIX
    // A link planted in data/ or ParamBAK/ (anyone of the station group may) once had the
    // table written into its target at exit. The save is refused with the link named; the
    // target keeps its bytes and the link stays a link.
    void linkInPlaceOfAFileIsNotFollowed_data()
    {
        QTest::addColumn<bool>("inData");
        QTest::newRow("data/model.irl") << true;
        QTest::newRow("ParamBAK/model.irl") << false;
    }
    void linkInPlaceOfAFileIsNotFollowed()
    {
        QFETCH(bool, inData);
        const QString victim = m_dir->filePath(QStringLiteral("victim.txt"));
        QVERIFY(writeFile(victim, "another file"));
        // The link takes the place of either the model or the backup, while its target lies
        // outside both.
        const QString link = inData ? model() : m_paths.backupFile();
        QVERIFY(QDir().mkpath(QFileInfo(link).absolutePath()));
        QVERIFY(QFile::link(victim, link));

        ProfileTable table;
        table.SetCell(ProfileColumn::Board, 1, QStringLiteral("edited"));
        int32_t lc = -1;
        ProfileFileError error;
        QVERIFY(!SaveProfileTable(table, m_paths, lc, &error));
        QCOMPARE(error.kind, ProfileFileError::WriteFailed);
        QCOMPARE(error.fileName, link);
        QVERIFY2(error.detail.contains(QStringLiteral("link")), qPrintable(error.detail));
        QCOMPARE(readFile(victim), QByteArray("another file"));
        QVERIFY(QFileInfo(link).isSymLink());
        // With the link on the backup, the model is still written with all four rows, so the model
        // is saved before the backup is refused.
        if (!inData)
            QCOMPARE(readFile(model()).size(), 2 + 4 * 208);
    }
#endif

    void failedSaveLeavesCurrentLc()
    {
        // "data" is a file, so data/model.irl cannot be written.
        QVERIFY(writeFile(m_dir->filePath(QStringLiteral("data")), "x"));
        ProfileTable table;
        // Moves row 4 to display position 1, so a successful save would have changed lc 3.
        table.moveDisplayPosition(4, 1);
        int32_t lc = 3;
        ProfileFileError error;
        QVERIFY(!SaveProfileTable(table, m_paths, lc, &error));
        QCOMPARE(error.kind, ProfileFileError::WriteFailed);
        QCOMPARE(lc, 3);
        // The model write fails first, and no backup appears afterwards.
        QVERIFY(!QFile::exists(m_paths.backupFile()));
    }

    void importCopiesTheFileUnexamined()
    {
        putModel(file({sampleChinese()}));
        const QString source = m_dir->filePath(QStringLiteral("other.irl"));
        QVERIFY(writeFile(source, "not a profile file"));
        // The source's bytes replace the model without being checked against the record layout.
        QVERIFY(copyParameterFile(source, m_paths));
        QCOMPARE(readFile(model()), QByteArray("not a profile file"));
        // A missing source returns false and leaves the previous model in place.
        QVERIFY(!copyParameterFile(m_dir->filePath(QStringLiteral("missing.irl")), m_paths));
        QCOMPARE(readFile(model()), QByteArray("not a profile file"));
    }
};

QTEST_GUILESS_MAIN(TestProfileFile)
#include "test_profile_file.moc"
