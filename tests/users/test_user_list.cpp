/*
 * Checks the user list file, UserList.dat: a sequence of 149-byte records of five length-prefixed
 * fields with capacities 16, 16, 16, 32 and 64 bytes. Tests load and save through LoadUserList and
 * SaveUserList, cut texts through UserRecord::made and toBytes, and look up and check users with
 * FindEmployee and PasswordMatches. Loading replaces the list given and drops bytes past the last
 * whole record. A directory, a missing folder or a link in the file's place makes load and save
 * fail with a UsersFileError naming the file.
 */
#include <QtTest>

#include "support/file_bytes.h"
#include "users/user_record.h"

namespace {

// One field of the user file: length byte, text, zeros up to 1 + capacity bytes.
QByteArray field(const QByteArray& text, int capacity)
{
    QByteArray f(1 + capacity, '\0');
    f[0] = char(text.size());
    f.replace(1, text.size(), text);
    return f;
}

// 17 + 17 + 17 + 33 + 65 = 149 bytes, the size of one stored user.
QByteArray userBytes(const QByteArray& no, const QByteArray& pw, const QByteArray& name, const QByteArray& dept,
                     const QByteArray& remark)
{
    QByteArray r = field(no, 16) + field(pw, 16) + field(name, 16) + field(dept, 32) + field(remark, 64);
    Q_ASSERT(r.size() == 149);
    return r;
}

} // namespace

class TestUserList : public QObject
{
    Q_OBJECT
private slots:
    void threeHundredBytesGiveTwoRecordsAndSaveDropsTheRest()
    {
        QTemporaryDir dir;
        const QByteArray first = userBytes("A7", "Secret", "\xD5\xC5\xC8\xFD", "QA", "night shift");
        const QByteArray second = userBytes("b8", "", "Li", "", "");
        // 2 × 149 + 2 = 300 bytes: two whole records and two bytes left over.
        writeAll(dir.filePath("UserList.dat"), first + second + QByteArray("\x01\x02", 2));

        // The list starts with a stale entry to show that loading replaces the list rather than
        // adding to it.
        TUserStruList list{UserRecord::made("stale", "", "", "", "")};
        QVERIFY(LoadUserList(list, dir.path()));
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[0], UserRecord::made("A7", "Secret", QStringLiteral("张三"), "QA", "night shift"));
        QCOMPARE(list[1].employeeNo, QStringLiteral("b8"));
        QCOMPARE(list[1].name, QStringLiteral("Li"));

        // Saving writes only the two records, so the leftover bytes are gone.
        QVERIFY(SaveUserList(list, dir.path()));
        QCOMPARE(readAll(dir.filePath("UserList.dat")), first + second);
    }

    void missingFileIsAnEmptyListAndEmptyListAnEmptyFile()
    {
        QTemporaryDir dir;
        TUserStruList list{UserRecord::made("x", "", "", "", "")};
        QVERIFY(LoadUserList(list, dir.path()));
        QVERIFY(list.isEmpty());
        // An empty list still creates the file, with no bytes in it.
        QVERIFY(SaveUserList(list, dir.path()));
        QVERIFY(QFileInfo::exists(dir.filePath("UserList.dat")));
        QCOMPARE(readAll(dir.filePath("UserList.dat")).size(), 0);
    }

    void textsAreCutToTheirBytesNeverInsideACharacter()
    {
        // 17 bytes of employee number, a 20-byte password, "a" + eight Chinese characters
        // (17 bytes) as name, 40 bytes of department, a remark of 33 Chinese characters.
        const UserRecord r =
            UserRecord::made("EMP-123456789012X", "0123456789abcdefGHIJ", QStringLiteral("a张张张张张张张张"),
                             QString(40, 'd'), QString(33, QChar(0x5F20)));
        // The buffer starts filled with 0xEE, so any byte toBytes did not write would show in the
        // comparison.
        QByteArray bytes(149, '\xEE');
        r.toBytes(reinterpret_cast<uint8_t*>(bytes.data()));
        QByteArray zhang7, zhang32;
        for (int i = 0; i < 7; ++i)
            zhang7 += "\xD5\xC5";
        for (int i = 0; i < 32; ++i)
            zhang32 += "\xD5\xC5";
        // Each text is cut to its capacity: 17 bytes of number to 16, the 20-byte password to 16,
        // 40 department bytes to 32. The name keeps "a" and seven two-byte characters, 15 bytes,
        // because an eighth would end past byte 16. Of the 33 remark characters, 32 are kept,
        // which is 64 bytes.
        QCOMPARE(bytes, userBytes("EMP-123456789012", "0123456789abcdef", "a" + zhang7, QByteArray(32, 'd'), zhang32));
        // made already cuts the fields, so the record's own password is the 16-byte one.
        QCOMPARE(r.password, QStringLiteral("0123456789abcdef"));
        // Only the first 16 bytes of the long password match now.
        QVERIFY(!PasswordMatches(r, "0123456789abcdefGHIJ"));
        QVERIFY(PasswordMatches(r, "0123456789abcdef"));
    }

    void lookupIgnoresLetterCaseButNotBlanks_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("found");
        QTest::newRow("as stored") << "Ab7" << 1;
        QTest::newRow("other case") << "aB7" << 1;
        // Both "x" and "X" match "X" when letter case is ignored, and the earlier index 0 is
        // returned.
        QTest::newRow("first match in file order") << "X" << 0;
        QTest::newRow("leading blank is another employee") << " Ab7" << -1;
        QTest::newRow("trailing blank is another employee") << "Ab7 " << -1;
        QTest::newRow("chinese") << QStringLiteral("工号1") << 3;
        QTest::newRow("unknown") << "Ab8" << -1;
    }
    void lookupIgnoresLetterCaseButNotBlanks()
    {
        QFETCH(QString, typed);
        QFETCH(int, found);
        const TUserStruList list{UserRecord::made("x", "", "", "", ""), UserRecord::made("Ab7", "", "", "", ""),
                                 UserRecord::made("X", "", "", "", ""),
                                 UserRecord::made(QStringLiteral("工号1"), "", "", "", "")};
        QCOMPARE(FindEmployee(list, typed), found);
    }

    void passwordsCompareLetterCase()
    {
        const UserRecord r = UserRecord::made("7", "PassWord", "", "", "");
        QVERIFY(PasswordMatches(r, "PassWord"));
        QVERIFY(!PasswordMatches(r, "password"));
        QVERIFY(!PasswordMatches(r, "PassWord "));
    }

    void unreadableOrUnwritableFileIsNamedAndKept()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("UserList.dat"));
        TUserStruList list{UserRecord::made("x", "", "", "", "")};
        UsersFileError error;
        // A directory named UserList.dat cannot be read; the load fails and leaves the list empty.
        QVERIFY(!LoadUserList(list, dir.path(), &error));
        QVERIFY(list.isEmpty());
        QCOMPARE(error.kind, UsersFileError::ReadFailed);
        QVERIFY(error.englishMessage().contains("UserList.dat"));

        // The error is reset so each check sees only the failure of its own call.
        error = {};
        // Saving over the directory fails and leaves the directory in place.
        QVERIFY(!SaveUserList({UserRecord::made("y", "", "", "", "")}, dir.path(), &error));
        QCOMPARE(error.kind, UsersFileError::WriteFailed);
        QVERIFY(QFileInfo(dir.filePath("UserList.dat")).isDir());

        // A save into a missing directory fails and leaves nothing behind.
        error = {};
        QVERIFY(!SaveUserList(list, dir.filePath("nowhere"), &error));
        QVERIFY(error.englishMessage().contains("UserList.dat"));
    }

#ifdef Q_OS_UNIX
    // The operators' passwords are never read from, nor written into, the target of a link
    // someone put in place of the user file.
    void linkInPlaceOfTheUserFileIsRefused()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath("elsewhere");
        writeAll(target, userBytes("A7", "Secret", "", "", ""));
        QVERIFY(QFile::link(target, dir.filePath("UserList.dat")));
        TUserStruList list;
        UsersFileError error;
        QVERIFY(!LoadUserList(list, dir.path(), &error));
        QVERIFY(list.isEmpty());
        // The refusal names the link in its detail, and the list stays empty, so no password is
        // taken from the link's target.
        QVERIFY2(error.detail.contains("link"), qPrintable(error.detail));
        QVERIFY(!SaveUserList({UserRecord::made("y", "", "", "", "")}, dir.path(), &error));
        QCOMPARE(error.kind, UsersFileError::WriteFailed);
        QVERIFY(error.englishMessage().contains("UserList.dat"));
        // The link's target keeps its bytes after the refused save.
        QCOMPARE(readAll(target), userBytes("A7", "Secret", "", "", ""));
    }
#endif
};

QTEST_APPLESS_MAIN(TestUserList)
#include "test_user_list.moc"
