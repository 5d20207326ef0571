// The about box, the help command and the Window menu's arrangements, through real widgets.

#include <algorithm>
#include <memory>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QTextBrowser>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>
#include <QTest>
#include <QUrl>

#include "shell/ini_file.h"
#include "support/fake_clock.h"
#include "support/fake_port.h"
#include "support/fake_waits.h"
#include "link/station_link.h"
#include "ui/main_window_fixture.h"
#include "ui/modal_watcher.h"
#include "ui/help_window.h"
#include "ui/tabout.h"
#include "ui/tfrm_comm.h"
#include "ui/tfrm_comm_actions.h"
#include "ui/tfrm_msg.h"
#include "shell/station_session.h"
#include "ui/ui_language.h"

// Each test starts from the fixture's fresh program folder and English settings; the help tests
// add files under data/ before the window is made or shown, because the window looks for them when
// help is asked for.
class TestAboutHelpWindows : public QObject, protected MainWindowFixture
{
    Q_OBJECT

    // A guide of two pages and a picture, as data/help/<en|zh> holds it.
    void writeGuide(const QString& lang)
    {
        // Writes index.html with the heading "Guide <lang>", a link to page2.html and a picture,
        // so the tests can tell the two languages apart by heading and check links and image
        // loading.
        const QString folder = m_dir->filePath(QStringLiteral("data/help/") + lang);
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/img")));
        QFile index(folder + QStringLiteral("/index.html"));
        QVERIFY(index.open(QIODevice::WriteOnly));
        index.write("<html><body><h1>Guide " + lang.toLatin1()
                    + "</h1><p><a href=\"page2.html\">next</a></p><img src=\"img/main.png\"></body></html>");
        QFile page2(folder + QStringLiteral("/page2.html"));
        QVERIFY(page2.open(QIODevice::WriteOnly));
        page2.write("<html><body><h1>Second page</h1></body></html>");
        // An 8×8 picture is enough: the tests only need it to load as a non-null image.
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(folder + QStringLiteral("/img/main.png")));
    }

private slots:
    // Each test gets a new temporary program folder, so files written by one test never reach the
    // next.
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void aboutBoxReadsTheVersionInBothLanguages_data()
    {
        QTest::addColumn<Language>("lang");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("close");
        QTest::newRow("English") << Language::English << "About"
                                 << "Close";
        QTest::newRow("Chinese") << Language::Chinese << "关于"
                                 << "关闭";
    }
    // The language is applied before Tabout is constructed, and the test then reads the caption
    // and button text from the new box, so those texts come from the language in force at
    // construction.
    void aboutBoxReadsTheVersionInBothLanguages()
    {
        QFETCH(Language, lang);
        QFETCH(QString, caption);
        QFETCH(QString, close);
        // A session of its own in the temp folder: this test needs only the language tables, not
        // the main window.
        StationSession session{ProgramPaths(QDir::tempPath())};
        UiLanguage ui(session);
        QVERIFY(ui.apply(lang));
        Tabout box;
        QCOMPARE(box.windowTitle(), caption);
        QCOMPARE(box.findChild<QPushButton*>(QStringLiteral("Button1"))->text(), close);
        QCOMPARE(box.versionText(), QStringLiteral("Ver 2.14"));
        QCOMPARE(box.findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("Tamsel"));
        QVERIFY(!box.findChild<QLabel*>(QStringLiteral("Image1"))->pixmap().isNull());
        // The box offers no title-bar close button and equal minimum and maximum sizes, so the
        // operator can neither close it that way nor resize it.
        QVERIFY(!(box.windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(box.minimumSize(), box.maximumSize());
        QCOMPARE(box.strip()->height(), 5);
    }

    // Escape and a direct reject() both leave the box visible; only Button1 ends it, and then
    // finished() fires once with Rejected and the strip's animation stops.
    void aboutBoxClosesOnlyThroughItsButton()
    {
        Tabout box;
        box.show();
        box.activateWindow();
        // The strip starts running only after the box is shown, so the test waits for it before
        // trying to close the box.
        QTRY_VERIFY_WITH_TIMEOUT(box.strip()->isRunning(), 5000);
        QTest::keyClick(&box, Qt::Key_Escape);
        box.reject();
        QVERIFY(box.isVisible());
        QSignalSpy finished(&box, &QDialog::finished);
        box.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toInt(), int(QDialog::Rejected));
        QVERIFY(!box.isVisible());
        QVERIFY(!box.strip()->isRunning());
    }

    void aboutCommandShowsTheBoxModally()
    {
        TfrmComm& frm = shownWindow();
        ModalWatcher watcher;
        QString version;
        watcher.onDialog = [&](QDialog* d) {
            auto* box = qobject_cast<Tabout*>(d);
            if (!box)
                return false;
            version = box->versionText();
            box->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
            return true;
        };
        // trigger() returns only after the modal box has closed, because the watcher's timer keeps
        // running inside the modal loop and clicks Button1 through onDialog; so seen and version
        // are filled when the checks run.
        frm.actions().actnAbout->trigger();
        // seen holds the dialog's objectName, "about", since Tabout is a QDialog and not a
        // QMessageBox.
        QCOMPARE(watcher.seen, QStringList{QStringLiteral("about")});
        QCOMPARE(version, QStringLiteral("Ver 2.14"));
    }

    // The compiled help file, when present, is preferred to the HTML guide; with no .CHM files the
    // guide's index.html for the current language is opened instead.
    void helpOpensTheDocumentOfTheLanguage_data()
    {
        QTest::addColumn<Language>("lang");
        QTest::addColumn<bool>("chmPresent");
        QTest::addColumn<QString>("expected");
        QTest::newRow("English, site help") << Language::English << true << "data/Tamselhelpen.CHM";
        QTest::newRow("Chinese, site help") << Language::Chinese << true << "data/Tamselhelpcn.CHM";
        QTest::newRow("English, guide") << Language::English << false << "data/help/en/index.html";
        QTest::newRow("Chinese, guide") << Language::Chinese << false << "data/help/zh/index.html";
    }
    void helpOpensTheDocumentOfTheLanguage()
    {
        QFETCH(Language, lang);
        QFETCH(bool, chmPresent);
        QFETCH(QString, expected);
        if (chmPresent) {
            // Empty files are enough: only their presence decides which document is asked for.
            for (const char* name : {"data/Tamselhelpen.CHM", "data/Tamselhelpcn.CHM"}) {
                QFile f(m_dir->filePath(QLatin1String(name)));
                QVERIFY(f.open(QIODevice::WriteOnly));
            }
        }
        writeGuide(QStringLiteral("en"));
        writeGuide(QStringLiteral("zh"));
        TfrmComm& frm = shownWindow();
        frm.switchLanguage(lang);
        QList<QUrl> opened;
        // The opener records the URL and never calls the not-opened callback, which stands for an
        // external viewer that accepted the document.
        frm.setDocumentOpener([&](const QUrl& url, const std::function<void()>&) { opened << url; });
        frm.actions().actnHelp->trigger();
        QCOMPARE(opened.size(), 1);
        // Both paths are cleaned so that separators and "." parts do not make equal paths compare
        // unequal.
        QCOMPARE(QDir::cleanPath(opened.at(0).toLocalFile()), QDir::cleanPath(m_dir->filePath(expected)));
        // The viewer took it: no window of the program's own.
        QVERIFY(!frm.findChild<HelpWindow*>());
    }

    void helpWithoutViewerShowsTheGuideInTheProgram_data()
    {
        QTest::addColumn<Language>("lang");
        QTest::addColumn<bool>("chmPresent");
        QTest::addColumn<QString>("heading");
        QTest::newRow("English guide") << Language::English << false << "Guide en";
        QTest::newRow("Chinese guide") << Language::Chinese << false << "Guide zh";
        // A site's compiled help that nothing opens: the guide all the same.
        QTest::newRow("site help, no viewer") << Language::English << true << "Guide en";
    }
    // The opener always reports failure, so help falls back to the program's own HelpWindow
    // showing the guide of the current language, even when a .CHM file exists.
    void helpWithoutViewerShowsTheGuideInTheProgram()
    {
        QFETCH(Language, lang);
        QFETCH(bool, chmPresent);
        QFETCH(QString, heading);
        writeGuide(QStringLiteral("en"));
        writeGuide(QStringLiteral("zh"));
        if (chmPresent) {
            QFile chm(m_dir->filePath(QStringLiteral("data/Tamselhelpen.CHM")));
            QVERIFY(chm.open(QIODevice::WriteOnly));
        }
        TfrmComm& frm = shownWindow();
        frm.switchLanguage(lang);
        int tried = 0;
        frm.setDocumentOpener([&](const QUrl&, const std::function<void()>& notOpened) {
            ++tried;
            // Calling notOpened from inside the opener is what makes the window build its own help
            // window.
            notOpened();
        });
        QCOMPARE(frm.actions().actnHelp->shortcut(), QKeySequence(Qt::Key_F1));
        frm.actions().actnHelp->trigger();
        QCOMPARE(tried, 1);

        auto* help = frm.findChild<HelpWindow*>();
        QVERIFY(help);
        QVERIFY(help->isVisible());
        QTextBrowser* browser = help->browser();
        QVERIFY(browser->toPlainText().contains(heading));
        // The picture beside the page is found.
        QVERIFY(!browser->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("img/main.png"))).isNull());
        // A link goes to the other page, Back returns.
        browser->setFocus();
        // Tab moves focus to the page's only link ("next") and Return follows it, loading
        // page2.html.
        QTest::keyClick(browser, Qt::Key_Tab);
        QTest::keyClick(browser, Qt::Key_Return);
        QVERIFY(browser->toPlainText().contains(QStringLiteral("Second page")));
        help->findChild<QAction*>(QStringLiteral("helpBack"))->trigger();
        QVERIFY(browser->toPlainText().contains(heading));

        // Help again: the same window, not a second one.
        frm.actions().actnHelp->trigger();
        // findChildren counts all HelpWindow children, so a second trigger that opened another
        // window would give 2.
        QCOMPARE(frm.findChildren<HelpWindow*>().size(), 1);
    }

    // No guide is written here, so the fallback finds no index.html and reports that in a message
    // box instead of opening a help window.
    void helpWithoutGuideSaysSo()
    {
        TfrmComm& frm = shownWindow();
        frm.switchLanguage(Language::English);
        frm.setDocumentOpener([](const QUrl&, const std::function<void()>& notOpened) { notOpened(); });
        ModalWatcher watcher;
        frm.actions().actnHelp->trigger();
        QCOMPARE(watcher.seen.size(), 1);
        // The watcher keeps the box's text, so the message names both the guide and the missing
        // index.html.
        QVERIFY(watcher.seen[0].startsWith(QStringLiteral("The user guide ")));
        QVERIFY(watcher.seen[0].contains(QStringLiteral("index.html")));
        QVERIFY(!frm.findChild<HelpWindow*>());
    }

    // The guide as shipped, in the program's help window: every picture is found and stands on
    // its own line (not beside a heading, a caption or a contents entry), none is wider than the
    // page, and the contents name the chapters as they are numbered.
    void shippedGuideReadsWellInTheHelpWindow_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("English") << "en";
        QTest::newRow("Chinese") << "zh";
    }
    // Reads the guide from the source tree, not the test folder, so the test fails if a shipped
    // page loses a picture or its chapter numbering drifts from the contents list.
    void shippedGuideReadsWellInTheHelpWindow()
    {
        QFETCH(QString, lang);
        // The source tree's guide (tests/data need not exist, so the path is cleaned first).
        const QString guide = QDir::cleanPath(QStringLiteral(TAMSEL_TEST_DATA "/../../data/help/") + lang
                                              + QStringLiteral("/index.html"));
        QVERIFY2(QFileInfo(guide).isFile(), qPrintable(guide));
        HelpWindow help(nullptr);
        help.resize(900, 700);
        help.showPage(guide);
        QVERIFY(QTest::qWaitForWindowExposed(&help));
        QTextDocument* doc = help.browser()->document();

        // Walks every text fragment of every block and keeps those carrying an image format,
        // together with the block that holds them.
        const auto pictures = [doc] {
            QList<std::pair<QTextBlock, QTextImageFormat>> found;
            for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
                for (auto it = b.begin(); !it.atEnd(); ++it)
                    if (it.fragment().charFormat().isImageFormat())
                        found.append({b, it.fragment().charFormat().toImageFormat()});
            return found;
        };
        // A picture as the help window loads it.
        const auto ownSize = [&help](const QString& name) {
            const QVariant r = help.browser()->loadResource(QTextDocument::ImageResource, QUrl(name));
            return QImage::fromData(r.toByteArray()).size();
        };
        // 14 images in the document and, below, 14 distinct names: no picture is used twice.
        QCOMPARE(pictures().size(), 14);
        QSet<QString> names;
        for (const auto& [block, image] : pictures()) {
            names.insert(image.name());
            QVERIFY2(!ownSize(image.name()).isEmpty(), qPrintable(image.name()));
            // A block whose whole text is one object replacement character holds the image and
            // nothing else, so no heading or caption shares its line.
            QVERIFY2(block.text() == QString(QChar::ObjectReplacementCharacter), qPrintable(block.text()));
        }
        QCOMPARE(names.size(), 14);

        // A narrow window: the wide pictures shrink to the page, keep their shape, nothing
        // scrolls sideways; a wide one draws them at their size again.
        qreal narrowRoom = 0;
        // First a narrow 480-wide window, then a 900-wide one; fits() is polled because relayout
        // after resize is not immediate.
        for (int width : {480, 900}) {
            help.resize(width, 700);
            const auto fits = [&] {
                const qreal room = help.browser()->viewport()->width();
                for (const auto& [block, image] : pictures())
                    if (image.width() <= 0 || image.width() > room)
                        return false;
                return true;
            };
            QTRY_VERIFY_WITH_TIMEOUT(fits(), 5000);
            qreal widest = 0;
            for (const auto& [block, image] : pictures()) {
                const QSize own = ownSize(image.name());
                // Drawn height/width must match the file's height/width within 0.01, so shrinking
                // keeps each picture's shape.
                QVERIFY2(qAbs(image.height() / image.width() - qreal(own.height()) / own.width()) < 0.01,
                         qPrintable(image.name()));
                widest = std::max(widest, image.width());
            }
            // At 480 the horizontal scroll bar's maximum must reach 0; the room measured there is
            // kept so the 900 pass can check that some picture grew wider than the narrow viewport
            // allowed.
            if (width == 480) {
                QTRY_COMPARE_WITH_TIMEOUT(help.browser()->horizontalScrollBar()->maximum(), 0, 5000);
                narrowRoom = help.browser()->viewport()->width();
            } else {
                QVERIFY(widest > narrowRoom);
            }
        }

        // The contents list and the chapters' headings agree, number for number.
        QStringList contents;
        QStringList chapters;
        QTextList* list = nullptr;
        // Level-2 headings are the chapters; the first block that belongs to a text list gives the
        // contents list, and later lists are ignored.
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            if (b.blockFormat().headingLevel() == 2)
                chapters << b.text().trimmed();
            else if (!list && b.textList())
                list = b.textList();
        }
        QVERIFY(list);
        for (int i = 0; i < list->count(); ++i)
            contents << QString::number(i + 1) + QStringLiteral(". ") + list->item(i).text().trimmed();
        QCOMPARE(contents, chapters);
    }

    // One record window exists after the first show, two more are added, and Tile, Cascade and
    // Arrange Icons are checked against the MDI area's viewport.
    void windowCommandsArrangeThreeRecordWindows()
    {
        TfrmComm& frm = shownWindow();
        QMdiArea* area = frm.mdiArea();
        // The first show opened one record window; two more beside it.
        frm.addRecordWindow(new QWidget);
        frm.addRecordWindow(new QWidget);
        QList<QMdiSubWindow*> subs = area->subWindowList();
        QCOMPARE(subs.size(), 3);
        const QRect client = area->viewport()->rect();

        frm.actions().actnTile->trigger();
        // Tiling stacks the windows full width with integer heights: for a 600-pixel viewport, h =
        // 200 and the windows start at y 0, 200 and 400.
        const int h = client.height() / 3;
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(subs.at(i)->geometry(), QRect(0, i * h, client.width(), h));
            QVERIFY(!subs.at(i)->isMaximized());
        }

        frm.actions().actnCascade->trigger();
        QVERIFY(subs.at(0)->pos() != subs.at(1)->pos());
        // Cascade puts each later window below and to the right of the one before.
        QVERIFY(subs.at(1)->x() > subs.at(0)->x() && subs.at(1)->y() > subs.at(0)->y());

        for (QMdiSubWindow* s : subs)
            s->showMinimized();
        // Minimized windows are lined up along the bottom of the viewport, left to right, each
        // starting one pixel past the previous one's right edge.
        frm.actions().actnArrangeIcons->trigger();
        QCOMPARE(subs.at(0)->geometry().bottom(), client.bottom());
        QCOMPARE(subs.at(1)->y(), subs.at(0)->y());
        QCOMPARE(subs.at(1)->x(), subs.at(0)->geometry().right() + 1);
    }
};

QTEST_MAIN(TestAboutHelpWindows)
#include "test_about_help_windows.moc"
