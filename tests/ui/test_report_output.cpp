/*
 * Runs the report commands Preview, Print and Print... through the real record windows. Each test
 * builds a record window with recordWithADot and uses printTo to install a printer factory that
 * writes a PDF into the fixture's folder. It then triggers an action and checks two things: the
 * PDF's text, read back through pdftotext, and what ModalWatcher saw. init builds a fresh
 * ReportOutput over the fixture's windows and frame, with the build's data folder as the template
 * folder. cleanup puts the language back to English and resets ReportOutput before tearDown, so it
 * is destroyed before the windows it was built over.
 */
#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProgressDialog>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include "link/station_link.h"
#include "ui/modal_watcher.h"
#include "ui/record_chart_view.h"
#include "ui/record_windows_fixture.h"
#include "ui/report_output.h"
#include "ui/tfrm_child.h"
#include "ui/tfrm_comm_actions.h"
#include "ui/ui_language.h"

// Preview, Print and Print... through the real record windows, with a printer that writes
// PDF files, so no printer is needed.
class TestReportOutput : public QObject, public RecordWindowsFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void printActionsNeedARecordWindow();
    void printWritesTheReportInTheWindowsLanguage();
    void printDialogPrintsOnlyOnOk();
    void previewShowsThePageAndSavesItAsPdf();
    void missingTemplateKeepsTheWindowsTemplateOrIsSaid();
    void printerFailureIsReported();
    void reportOfTooManyPagesIsRefused();
    void pictureIgnoresZoomAndCursor();
    void slowKindsOfTemplateFinishOrAreRefused_data();
    void slowKindsOfTemplateFinishOrAreRefused();
    void cancelledReportPrintsNothing();

private:
    // Opens a new record window holding a 120-second desoldering recording with one dot, and draws
    // its chart before returning it.
    TfrmChild* recordWithADot();
    void printTo(const QString& path);
    static QString pdfText(const QString& path);

    // Made anew in each init and reset in cleanup; cancelledReportPrintsNothing also resets it
    // early so that it can check the aftermath.
    std::unique_ptr<ReportOutput> m_reports;
};

void TestReportOutput::init()
{
    setUp(QSize(1200, 900));
    // The program paths and the templates both come from the build's binary folder, so the tests
    // use the same data files as the program.
    m_reports = std::make_unique<ReportOutput>(*m_windows, ProgramPaths(QStringLiteral(TAMSEL_BIN_DIR)), m_frame.get());
    m_reports->setTemplateFolder(QStringLiteral(TAMSEL_BIN_DIR "/data"));
    show();
}

void TestReportOutput::cleanup()
{
    // Restored here so that a test which switched to Chinese does not change the language, and so
    // the template, for the next test.
    m_uiLanguage.apply(Language::English);
    m_reports.reset();
    tearDown();
}

TfrmChild* TestReportOutput::recordWithADot()
{
    TfrmChild* w = m_windows->newRecord();
    Recording r = w->document().recording();
    r.header.operatorName = "Wang";
    r.header.componentName = "QFP100";
    r.header.desoldering = 1;
    r.header.T3 = 230;
    // Gives tc = 25 + i and tb = 25 + i / 2 with integer division, so tb rises every two seconds;
    // at i = 5, tc is 30 and tb is 27.
    for (int i = 0; i < 120; ++i) {
        RecordSample s;
        s.time = float(i);
        s.tc = float(25 + i);
        s.tb = float(25 + i / 2);
        r.samples.append(s);
    }
    // The dot's numbers match sample 100, where tc = 125 and tb = 25 + 100 / 2 = 75, so the report
    // has a dot at 100 s.
    r.dots = {{100, 125, 75}};
    w->document().setRecording(std::move(r));
    // The chart is drawn here because reportPicture and the printed report are made from it.
    m_windows->drawChart(w);
    return w;
}

// Every command prints to a PDF file.
void TestReportOutput::printTo(const QString& path)
{
    // The path is captured by value, so the factory stays usable after printTo returns; each call
    // makes a new high-resolution printer in PDF format.
    m_reports->setPrinterFactory([path] {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path);
        return printer;
    });
}

// Returns an empty string when pdftotext is not found, fails, or runs past 30 s, so every contains
// check on the result then fails. The "-" argument sends the text to standard output.
QString TestReportOutput::pdfText(const QString& path)
{
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {path, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The three print actions follow whether any record window exists: disabled at the start, enabled
// with one window, and disabled again once it is closed.
void TestReportOutput::printActionsNeedARecordWindow()
{
    const QList<QAction*> print = {m_actions->actnPreView, m_actions->actnPrint, m_actions->actnPrintShow};
    for (QAction* a : print)
        QVERIFY(!a->isEnabled());
    TfrmChild* w = m_windows->newRecord();
    for (QAction* a : print)
        QVERIFY(a->isEnabled());
    // Preview and Print... in the window's File menu, Preview and Print in the toolbar.
    QVERIFY(w->fileMenu()->actions().contains(m_actions->actnPreView));
    QVERIFY(w->fileMenu()->actions().contains(m_actions->actnPrintShow));
    QCOMPARE(m_actions->actnPreView->text(), QStringLiteral("Preview"));
    QCOMPARE(m_actions->actnPrint->statusTip(), QStringLiteral("prints the document"));
    w->requestClose();
    // QTRY_VERIFY polls, because the window may finish closing only after events have been
    // processed.
    QTRY_VERIFY(!m_actions->actnPrint->isEnabled());
    QVERIFY(!m_actions->actnPreView->isEnabled() && !m_actions->actnPrintShow->isEnabled());
}

// Prints once in English and once after switching to Chinese; the report's words follow the
// language, while the typed header values such as the component stay as entered.
void TestReportOutput::printWritesTheReportInTheWindowsLanguage()
{
    ModalWatcher watcher;
    recordWithADot();
    const QString english = m_dir.filePath("en.pdf");
    printTo(english);
    m_actions->actnPrint->trigger();
    QString text = pdfText(english);
    QVERIFY2(text.contains(QStringLiteral("Desoldering")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("QFP100")));
    QVERIFY(text.contains(QStringLiteral("Wang")));
    // No dialog and no message box may appear when printing without the dialog.
    QVERIFY(watcher.seen.isEmpty());

    QVERIFY(m_uiLanguage.apply(Language::Chinese));
    const QString chinese = m_dir.filePath("zh.pdf");
    printTo(chinese);
    m_actions->actnPrint->trigger();
    text = pdfText(chinese);
    QVERIFY2(text.contains(QStringLiteral("拆焊")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("QFP100")));
    QVERIFY(watcher.seen.isEmpty());
}

// The first trigger is cancelled by the watcher's default handling and must leave no file; the
// second accepts the print dialog and must print.
void TestReportOutput::printDialogPrintsOnlyOnOk()
{
    ModalWatcher watcher;
    recordWithADot();
    const QString path = m_dir.filePath("dialog.pdf");
    printTo(path);
    m_actions->actnPrintShow->trigger(); // the watcher cancels the dialog
    QCOMPARE(watcher.seen, QStringList{QStringLiteral("ReportPrintDialog")});
    QVERIFY(!QFile::exists(path));

    // Returns false for anything that is not a QPrintDialog, and accepts the print dialog itself.
    watcher.onDialog = [](QDialog* d) {
        if (!qobject_cast<QPrintDialog*>(d))
            return false;
        d->accept();
        return true;
    };
    m_actions->actnPrintShow->trigger();
    QVERIFY(pdfText(path).contains(QStringLiteral("QFP100")));
}

void TestReportOutput::previewShowsThePageAndSavesItAsPdf()
{
    ModalWatcher watcher;
    recordWithADot();
    const QString path = m_dir.filePath("preview.pdf");
    const QString badPath = m_dir.filePath("no/such/folder/preview.pdf");
    // The chooser returns the good path until that file exists and then a path inside a missing
    // folder, so the first save succeeds and the second fails.
    m_reports->setPdfChooser([&] { return QFile::exists(path) ? badPath : path; });
    // The printer is pointed at a separate file, so the last check shows that Preview never prints
    // through the factory.
    printTo(m_dir.filePath("not-printed.pdf"));
    int pages = -1;
    bool started = false;
    bool saved = false;
    watcher.onDialog = [&](QDialog* d) {
        if (!qobject_cast<QPrintPreviewDialog*>(d))
            return false;
        // Seen again while a save is under way (the watcher polls from its wait).
        if (started) {
            if (saved)
                d->reject();
            return true;
        }
        started = true;
        if (auto* view = d->findChild<QPrintPreviewWidget*>())
            pages = view->pageCount();
        // From the dialog's own loop, so the watcher can answer the message box: saved once,
        // then into a folder that does not exist.
        if (auto* save = d->findChild<QAction*>(QStringLiteral("actnSavePdf"))) {
            // Posted to the preview's own event loop rather than run here, so that the watcher can
            // still answer the message box the failing second save raises.
            QTimer::singleShot(0, save, [save, &saved] {
                save->trigger();
                save->trigger();
                saved = true;
            });
        }
        return true;
    };
    m_actions->actnPreView->trigger();
    QCOMPARE(watcher.seen.first(), QStringLiteral("ReportPreview"));
    QStringList boxes = watcher.seen;
    boxes.removeAll(QStringLiteral("ReportPreview"));
    // Exactly one message besides the preview, and it names the missing folder's path.
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes.first().contains(badPath), qPrintable(boxes.first()));
    // A count of 2 means the layout gave the header and the signatures a page each, as the
    // trailing comment says.
    QCOMPARE(pages, 2); // the chart and the header, then the figures and the signatures
    QVERIFY(pdfText(path).contains(QStringLiteral("QFP100")));
    QVERIFY(!QFile::exists(m_dir.filePath("not-printed.pdf")));
}

// With the window's template not yet loaded, an empty template folder means no print and a message
// naming print.frf there. After one print from the real folder, the window keeps its loaded
// template, so printing with the empty folder set again still works and raises no message.
void TestReportOutput::missingTemplateKeepsTheWindowsTemplateOrIsSaid()
{
    ModalWatcher watcher;
    TfrmChild* w = recordWithADot();
    QTemporaryDir empty;
    ReportOutput& out = *m_reports;
    out.setTemplateFolder(empty.path());
    printTo(m_dir.filePath("none.pdf"));
    // No template yet: nothing is printed, and the message names the template looked for.
    m_actions->actnPrint->trigger();
    QVERIFY(!QFile::exists(m_dir.filePath("none.pdf")));
    QVERIFY(!w->reportEngine().hasTemplate());
    QTRY_COMPARE(watcher.seen.size(), 1);
    QVERIFY2(watcher.seen.first().contains(QDir::toNativeSeparators(empty.filePath(QStringLiteral("print.frf")))),
             qPrintable(watcher.seen.first()));
    watcher.seen.clear();

    out.setTemplateFolder(QStringLiteral(TAMSEL_BIN_DIR "/data"));
    printTo(m_dir.filePath("first.pdf"));
    m_actions->actnPrint->trigger();
    out.setTemplateFolder(empty.path());
    printTo(m_dir.filePath("kept.pdf"));
    m_actions->actnPrint->trigger();
    QVERIFY(pdfText(m_dir.filePath("kept.pdf")).contains(QStringLiteral("QFP100")));
    QVERIFY(watcher.seen.isEmpty());
}

// The PDF's folder does not exist, so the printer fails; the message must name the path it could
// not write.
void TestReportOutput::printerFailureIsReported()
{
    ModalWatcher watcher;
    recordWithADot();
    const QString path = m_dir.filePath("no/such/folder/r.pdf");
    printTo(path);
    m_actions->actnPrint->trigger();
    QTRY_COMPARE(watcher.seen.size(), 1);
    QVERIFY2(watcher.seen.first().contains(path), qPrintable(watcher.seen.first()));
}

// The template is 3000 copies of an 11-byte paragraph, 33000 bytes in all, which lays out past 50
// pages.
void TestReportOutput::reportOfTooManyPagesIsRefused()
{
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("print.frf")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("<p>[p3]</p>").repeated(3000));
    file.close();
    m_reports->setTemplateFolder(folder.path());
    recordWithADot();
    const QString path = m_dir.filePath("long.pdf");
    printTo(path);
    ModalWatcher watcher;
    m_actions->actnPrint->trigger();
    QTRY_COMPARE(watcher.seen.size(), 1);
    QVERIFY2(watcher.seen.first().contains(QStringLiteral("more than 50 pages")), qPrintable(watcher.seen.first()));
    // The refusal also names the template file that produced the long report.
    QVERIFY(watcher.seen.first().contains(QDir::toNativeSeparators(file.fileName())));
    QVERIFY(!QFile::exists(path));
    // The preview says so instead of opening.
    QVERIFY(!m_reports->preview(m_windows->activeRecordWindow()));
    QTRY_COMPARE(watcher.seen.size(), 2);
    QVERIFY2(watcher.seen.last().contains(QStringLiteral("more than 50 pages")), qPrintable(watcher.seen.last()));
    // In Chinese, with the Chinese template.
    QVERIFY(QFile::copy(file.fileName(), folder.filePath(QStringLiteral("printcn.frf"))));
    m_uiLanguage.apply(Language::Chinese);
    m_actions->actnPrint->trigger();
    QTRY_COMPARE(watcher.seen.size(), 3);
    QVERIFY2(watcher.seen.last().contains(QStringLiteral("报表超过 50 页")), qPrintable(watcher.seen.last()));
    QVERIFY(watcher.seen.last().contains(QStringLiteral("printcn.frf")));
}

// The report picture is always 800 by 600 and must not change with the window's size, the zoom, or
// the analysis cursor.
void TestReportOutput::pictureIgnoresZoomAndCursor()
{
    TfrmChild* w = recordWithADot();
    RecordChartView* view = w->chartView();
    const QImage before = ReportOutput::reportPicture(w);
    QCOMPARE(before.size(), QSize(800, 600));

    // The window smaller than the image, the cursor on and standing at 50 s.
    w->subWindow()->showNormal();
    w->subWindow()->resize(700, 500);
    QTRY_VERIFY(view->width() < 1024);
    view->setCursorOn(true);
    // The chart places a time t at x = 65 + 4 t on a 1024-wide scale, and sx turns that into view
    // pixels. In a 512-wide view, sx is 2, and 50 s falls at qRound(265 / 2) = 133.
    const double sx = 1024.0 / view->width();
    const int cursorX = qRound((65 + 50 * 4) / sx);
    QTest::mouseMove(view, QPoint(cursorX, view->height() / 2));
    const QImage screen = view->grab().toImage();
    // The black pixel on screen shows that the cursor is really drawn in the view before the
    // picture is taken.
    QCOMPARE(screen.pixelColor(view->analysisCursor().x, view->height() / 2), QColor(Qt::black));

    const QImage picture = ReportOutput::reportPicture(w);
    QCOMPARE(picture, before);
    // In the picture: the dot's line at 100 s, nothing at the cursor's 50 s.
    const int y = 300;
    // Maps a 1024-scale x into the 800-wide picture, then takes the darkest gray of the three
    // pixels around it on row 300. For 100 s that is 465 * 800 / 1024 = 363.3, giving x = 363.
    auto darkest = [&](double imageX) {
        const int x = qRound(imageX * 800.0 / 1024.0);
        int g = 255;
        for (int dx = -1; dx <= 1; ++dx)
            g = qMin(g, qGray(picture.pixel(x + dx, y)));
        return g;
    };
    QVERIFY(darkest(65 + 100 * 4) < 128);
    QCOMPARE(darkest(65 + 50 * 4), 255);
}

// Three templates that are slow to lay out. An empty message means the report must print;
// otherwise the refusal must contain that text.
void TestReportOutput::slowKindsOfTemplateFinishOrAreRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message"); // empty: printed
    // Each held the window: 1.1 s, 30 s and past two minutes.
    QTest::newRow("128 K letter word") << "<p>" + QByteArray(128 * 1024, 'a') + "</p><p>Marker</p>" << QString();
    QTest::newRow("1 MB of NUL bytes") << QByteArray(1024 * 1024, '\0') << "holds a character that is no text (code 0)";
    // 3 + (4 MiB - 8) + 4 bytes makes the template one byte short of 4 MiB.
    QTest::newRow("4 MB") << "<p>" + QByteArray(4 * 1024 * 1024 - 8, 'a') + "</p>"
                          << "more than 50 pages";
}

void TestReportOutput::slowKindsOfTemplateFinishOrAreRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("print.frf")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    m_reports->setTemplateFolder(folder.path());
    recordWithADot();
    const QString path = m_dir.filePath("slow.pdf");
    // Removed first, so that the absence check below concerns this row only.
    QFile::remove(path);
    printTo(path);
    ModalWatcher watcher;
    m_actions->actnPrint->trigger();
    if (message.isEmpty()) {
        QVERIFY(pdfText(path).contains(QStringLiteral("Marker")));
        QVERIFY(watcher.seen.isEmpty());
        return;
    }
    QTRY_COMPARE(watcher.seen.size(), 1);
    QVERIFY2(watcher.seen.first().contains(message), qPrintable(watcher.seen.first()));
    QVERIFY(watcher.seen.first().contains(QDir::toNativeSeparators(file.fileName())));
    QVERIFY(!QFile::exists(path));
}

// The progress hook cancels at its first call, so print must return false; the label shows which
// stage was cancelled.
void TestReportOutput::cancelledReportPrintsNothing()
{
    recordWithADot();
    const QString path = m_dir.filePath("cancelled.pdf");
    printTo(path);
    ModalWatcher watcher;
    QString label;
    m_reports->setProgressWatcher([&](QProgressDialog& progress) {
        label = progress.labelText();
        progress.cancel();
    });
    QVERIFY(!m_reports->print(m_windows->activeRecordWindow()));
    QCOMPARE(label, QStringLiteral("Laying out the report..."));
    // Nothing printed and nothing said, also once the layout has run to its end.
    m_reports.reset();
    QVERIFY(!QFile::exists(path));
    QVERIFY(watcher.seen.isEmpty());
}

QTEST_MAIN(TestReportOutput)
#include "test_report_output.moc"
