// The main window works in the program folder it was given, not in the executable's folder
// nor in the current folder: an installed Tamsel's program folder is the shared station
// folder, far from /usr/bin and from wherever it was started.

#include <QtTest>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextDocument>

#include "main_window_fixture.h"
#include "shell/process_window.h"
#include "ui/record_windows.h"
#include "ui/tfrm_comm_actions.h"
#include "ui/report_output.h"

class TestProgramFolder : public QObject, public MainWindowFixture
{
    Q_OBJECT

    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), bytes.size());
    }

private slots:
    void init()
    {
        setUp();
        // A folder apart from the executable's and the current folder.
        QVERIFY(QDir::cleanPath(m_dir->path()) != QDir::cleanPath(QCoreApplication::applicationDirPath()));
        QVERIFY(QDir::cleanPath(m_dir->path()) != QDir::cleanPath(QDir::currentPath()));
    }
    void cleanup() { tearDown(); }

    void reportUsesTheTemplateAndProcessWindowOfTheProgramFolder()
    {
        write(m_dir->filePath(QStringLiteral("data/print.frf")),
              "<p>Template of the program folder</p><p>Peak [figPeakLimits]</p>");
        const QByteArray section = ProcessWindow::Section;
        writeSetting(QString::fromLatin1(section), QStringLiteral("PeakMin"), QStringLiteral("111"));
        writeSetting(QString::fromLatin1(section), QStringLiteral("PeakMax"), QStringLiteral("222"));
        TfrmComm& frm = shownWindow();
        // The first show made a new record window.
        TfrmChild* w = frm.recordWindows()->activeRecordWindow();
        QVERIFY(w);

        QCOMPARE(QDir::cleanPath(frm.reportOutput()->templatePath(Language::English)),
                 QDir::cleanPath(m_dir->filePath(QStringLiteral("data/print.frf"))));
        std::unique_ptr<QTextDocument> report = frm.reportOutput()->prepare(w);
        QVERIFY(report);
        const QString text = report->toPlainText();
        QVERIFY2(text.contains(QStringLiteral("Template of the program folder")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("111.0 - 222.0")), qPrintable(text));
    }

    void recordDialogsStartInTheProgramFoldersFileFolder()
    {
        TfrmComm& frm = shownWindow();
        QStringList folders;
        frm.recordWindows()->setFileChooser([&](RecordWindows::FileDialog, const QString& folder) {
            folders << QDir::cleanPath(folder);
            return QString();
        });
        QVERIFY(frm.recordWindows()->activeRecordWindow());
        QVERIFY(!frm.recordWindows()->saveAs());
        frm.actions().actn_Open->trigger();
        QCOMPARE(folders, QStringList(2, QDir::cleanPath(m_dir->filePath(QStringLiteral("file")))));
    }
};

QTEST_MAIN(TestProgramFolder)
#include "test_program_folder.moc"
