#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

#include "advice_runs.h"
#include "profiles/profile_table.h"
#include "records/record_file.h"
#include "ui/advice_control.h"
#include "ui/advice_dialog.h"
#include "ui/modal_watcher.h"
#include "ui/profile_page.h"
#include "ui/record_windows_fixture.h"
#include "ui/tfrm_child.h"

// Advise... in a record window's Analysis menu: the dialog learns from the run of the window
// whose menu was used (not another open one), starts from that run's profile, and Apply
// writes the suggestion into a new row of the profile table with the run's board and
// component; the preview then shows that row's prediction.
class TestAdviceRecordWindow : public QObject, private RecordWindowsFixture
{
    Q_OBJECT

    AdviceProfile m_profile = AdviceRuns::profile(150, 60, 180, 40, 225, 20, 150);
    AdviceProfile m_other = AdviceRuns::profile(140, 50, 170, 30, 215, 15, 140);

    QString writeRun(const QString& name, const AdviceProfile& p, const char* board)
    {
        Recording r = AdviceRuns::recording(p, 11);
        r.header.boardName = board;
        r.header.componentName = "U7";
        const QString path = m_dir.filePath(name);
        QFile f(path);
        const QByteArray bytes = RecordFile::encode(r);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() ? path : QString();
    }

    static QAction* adviseAction(TfrmChild* window)
    {
        for (QAction* a : window->analysisMenu()->actions())
            if (a->objectName() == QLatin1String("actnAdviseRecord"))
                return a;
        return nullptr;
    }

private slots:
    void init() { setUp(QSize(1000, 700)); }
    void cleanup() { tearDown(); }

    void adviseFromTheRecordWindow()
    {
        const QString settings = m_dir.filePath(QStringLiteral("CommConfig.ini"));
        {
            QFile f(settings);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[ProcessWindow]\n");
        }
        ProfilePage page;
        page.table().SetRowCount(1);
        AdviceControl::Context c;
        c.page = &page;
        c.windows = m_windows.get();
        c.settingsFile = settings;
        c.fileFolder = m_dir.path();
        c.dialogParent = m_frame.get();
        AdviceControl control(c);
        show();

        const QString first = writeRun(QStringLiteral("first.sld"), m_profile, "B7");
        const QString second = writeRun(QStringLiteral("second.sld"), m_other, "B8");
        QVERIFY(!first.isEmpty() && !second.isEmpty());
        TfrmChild* one = m_windows->openRecord(first);
        TfrmChild* two = m_windows->openRecord(second);
        QVERIFY(one && two);
        // Every record window's Analysis menu has the command, the last one too.
        QAction* action = adviseAction(one);
        QVERIFY(action);
        QCOMPARE(adviseAction(two), action);
        QVERIFY(!action->text().isEmpty());

        // The first window is the one in front when its menu is used.
        m_area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(one->parentWidget()));
        QTRY_COMPARE(m_windows->activeRecordWindow(), one);

        ModalWatcher watcher;
        AdviceProfile current;
        AdviceProfile suggested;
        QString model;
        watcher.onDialog = [&](QDialog* d) {
            auto* dialog = qobject_cast<AdviceDialog*>(d);
            if (!dialog)
                return false;
            current = dialog->advice().current.profile;
            suggested = dialog->advice().suggested.profile;
            model = dialog->findChild<QLabel*>(QStringLiteral("modelText"))->text();
            QTimer::singleShot(0, dialog->findChild<QPushButton*>(QStringLiteral("applyButton")), &QPushButton::click);
            return true;
        };
        action->trigger();

        QVERIFY2(watcher.seen.contains(QStringLiteral("AdviceDialog")), qPrintable(watcher.seen.join('|')));
        QVERIFY2(model.startsWith(QStringLiteral("Learnt from 1 run")), qPrintable(model));
        for (ProfileValue v : kProfileValues)
            QCOMPARE(current[v], m_profile[v]);
        QVERIFY(watcher.seen.contains(QStringLiteral("Write the suggested profile into a new row?")));

        // The new row holds the suggestion, under the run's board and component, and is previewed.
        const ProfileTable& t = page.table();
        QCOMPARE(t.RowCount(), 2);
        QCOMPARE(t.CurrentRow(), 2);
        using namespace ProfileColumn;
        QCOMPARE(cellText(t.Cell(Board, 2)), QStringLiteral("B7"));
        QCOMPARE(cellText(t.Cell(Component, 2)), QStringLiteral("U7"));
        QCOMPARE(cellFloat(t.Cell(T3, 2)), float(std::lround(suggested[ProfileValue::T3])));
        QCOMPARE(cellFloat(t.Cell(S2, 2)), float(std::lround(suggested[ProfileValue::S2])));
        QVERIFY(!page.predictionCaption()->isHidden());
        // The record in the window is left as it was.
        QCOMPARE(AdviceProfile::of(one->document().recording().header)[ProfileValue::T3], m_profile[ProfileValue::T3]);
    }
};

QTEST_MAIN(TestAdviceRecordWindow)
#include "test_advice_record_window.moc"
