#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "advice_runs.h"
#include "profiles/profile_preview.h"
#include "profiles/profile_table.h"
#include "records/record_file.h"
#include "ui/advice_control.h"
#include "ui/advice_dialog.h"
#include "ui/modal_watcher.h"
#include "ui/profile_page.h"
#include "ui/profile_paint_box.h"

// Advice in the program: the dialog reached through the profile table's command on a record
// made from known board numbers, Apply after the confirmation, Cancel and No leaving the table
// alone, a refused run, and the preview with and without a model.
class TestAdviceDialog : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_run;
    QString m_short;
    QString m_settings;
    AdviceProfile m_profile = AdviceRuns::profile(150, 60, 180, 40, 225, 20, 150);

    static bool write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }

    // A page with one row for board B1, component U1 holding `p`.
    static void fillRow(ProfileTable& t, int r, const AdviceProfile& p, const QString& board = QStringLiteral("B1"))
    {
        using namespace ProfileColumn;
        t.SetCell(Board, r, board);
        t.SetCell(Component, r, QStringLiteral("U1"));
        t.SetCell(T0, r, 100.0);
        t.SetCell(TB, r, p[ProfileValue::TB]);
        t.SetCell(T1, r, p[ProfileValue::T1]);
        t.SetCell(S1, r, p[ProfileValue::S1]);
        t.SetCell(T2, r, p[ProfileValue::T2]);
        t.SetCell(TL, r, 217.0);
        t.SetCell(S2, r, p[ProfileValue::S2]);
        t.SetCell(T3, r, p[ProfileValue::T3]);
        t.SetCell(S3, r, p[ProfileValue::S3]);
        t.SetCell(Unit, r, QStringLiteral("°C"));
    }

    struct Page
    {
        ProfilePage page;
        AdviceControl control;
        Page(const QString& settings)
            : control(
                [&] {
                    AdviceControl::Context c;
                    c.page = &page;
                    c.settingsFile = settings;
                    return c;
                }(),
                nullptr)
        {
            page.table().SetRowCount(1);
        }
        QList<ProfileRow> rows()
        {
            QList<ProfileRow> out;
            for (int r = 1; r <= page.table().RowCount(); ++r)
                out << page.table().row(r);
            return out;
        }
    };

    static QImage golden()
    {
        return QImage(QStringLiteral(ADVICE_TEST_DATA "/preview_no_model.png")).convertToFormat(QImage::Format_RGB32);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        Recording r = AdviceRuns::recording(m_profile, 7);
        r.header.boardName = "B1";
        r.header.componentName = "U1";
        m_run = m_dir.filePath(QStringLiteral("run.sld"));
        QVERIFY(write(m_run, RecordFile::encode(r)));
        // Cut off long before the hold: refused as too short.
        r.samples = r.samples.mid(0, 40);
        m_short = m_dir.filePath(QStringLiteral("short.sld"));
        QVERIFY(write(m_short, RecordFile::encode(r)));
        m_settings = m_dir.filePath(QStringLiteral("CommConfig.ini"));
        QVERIFY(write(m_settings, "[ProcessWindow]\n"));
    }

    // The preview of a row without a model is the image drawn before advice existed, pixel
    // for pixel, and it stays so for a row whose board has no model while another has one.
    void previewWithoutModelIsAsBefore()
    {
        Page p(m_settings);
        fillRow(p.page.table(), 1, m_profile, QStringLiteral("Other"));
        p.page.table().MakeCurrent(1);
        p.page.previewCurrentRow();
        const QImage expected = golden();
        if (p.page.previewBox()->image() != expected)
            p.page.previewBox()->image().save(
                QDir(QCoreApplication::applicationDirPath()).filePath("preview_actual.png"));
        QVERIFY(!expected.isNull());
        QCOMPARE(p.page.previewBox()->image(), expected);
        QVERIFY(p.page.predictionCaption()->isHidden());

        // A model for B1 leaves the row of board "Other" as it was; the row of B1 gets curves.
        ModalWatcher watcher;
        watcher.onDialog = [](QDialog*) { return false; }; // closed: the model is kept anyway
        const int row = p.page.table().appendRow();
        fillRow(p.page.table(), row, m_profile);
        p.page.table().MakeCurrent(row);
        p.control.adviseRow({m_run});
        p.page.table().MakeCurrent(1);
        p.page.previewCurrentRow();
        QCOMPARE(p.page.previewBox()->image(), expected);
        QVERIFY(p.page.predictionCaption()->isHidden());
        p.page.table().MakeCurrent(row);
        p.page.previewCurrentRow();
        QVERIFY(p.page.previewBox()->image() != expected);
        QVERIFY(!p.page.predictionCaption()->isHidden());
        QVERIFY2(p.page.predictionCaption()->text().contains(QStringLiteral("index")),
                 qPrintable(p.page.predictionCaption()->text()));
    }

    // The time axis a prediction needs: the preview's own 300 s unless the prediction ends
    // later, then the next whole minute, at most MaxPreviewSpan.
    void previewTimeSpanFollowsThePrediction_data()
    {
        QTest::addColumn<double>("end");
        QTest::addColumn<int>("span");
        QTest::newRow("none") << -1.0 << 300;
        QTest::newRow("inside") << 280.0 << 300;
        QTest::newRow("at the edge") << 300.0 << 300;
        QTest::newRow("just past") << 300.5 << 360;
        QTest::newRow("long") << 421.0 << 480;
        QTest::newRow("too long") << 5000.0 << MaxPreviewSpan;
    }
    void previewTimeSpanFollowsThePrediction()
    {
        QFETCH(double, end);
        QFETCH(int, span);
        PreviewPrediction p;
        if (end > 0)
            p.tc = {QPointF(0, 25), QPointF(end / 2, 200), QPointF(end, 100)};
        QCOMPARE(previewTimeSpan(p), span);
    }

    // A prediction drawn on a widened axis lands inside the frame, ending at the time it ends;
    // one longer than the widest axis is cut at the frame with an arrow in its colour.
    void longPredictionIsDrawnWhole()
    {
        PreviewCurve c;
        c.T1 = 150;
        c.S1 = 60;
        c.T2 = 180;
        c.S2 = 40;
        c.T3 = 225;
        c.S3 = 20;
        const QColor yellow(255, 230, 0);
        auto yellowColumns = [&](const QImage& img) {
            int last = -1;
            for (int x = 0; x < img.width(); ++x)
                for (int y = 0; y < img.height(); ++y)
                    if (img.pixelColor(x, y) == yellow)
                        last = x;
            return last;
        };
        // A flat line at 100 degrees from 0 to 450 s, on the 480 s axis of a 300 x 200 image.
        PreviewPrediction p;
        for (int t = 0; t <= 450; t += 5)
            p.tc << QPointF(t, 100);
        QImage img(300, 200, QImage::Format_RGB32);
        const int span = previewTimeSpan(p);
        QCOMPARE(span, 480);
        drawProfilePreview(img, c, QStringLiteral("°C"), span);
        drawPredictedCurves(img, c, p, span);
        const double xs = double(static_cast<float>(double(300 - 25) / span));
        const int end = yellowColumns(img);
        QVERIFY2(std::abs(end - (20 + 450 * xs)) <= 3, qPrintable(QString::number(end))); // a dot may end it early

        // Twice the widest axis: drawn to the frame's right edge, where the arrow is.
        p.tc.clear();
        for (int t = 0; t <= 2 * MaxPreviewSpan; t += 5)
            p.tc << QPointF(t, 100);
        drawProfilePreview(img, c, QStringLiteral("°C"), MaxPreviewSpan);
        drawPredictedCurves(img, c, p, MaxPreviewSpan);
        // The frame's right side is at x = 295; the arrow's tip touches it.
        QVERIFY2(yellowColumns(img) >= 300 - 6 && yellowColumns(img) <= 300 - 5,
                 qPrintable(QString::number(yellowColumns(img))));
        const int y = 200 - 18 - int(std::lround(100 * double(static_cast<float>(double(200 - 23) / 235.0))));
        QCOMPARE(img.pixelColor(300 - 10, y - 2), yellow); // the arrow is filled, not dotted
        QCOMPARE(img.pixelColor(300 - 10, y + 2), yellow);
    }

    // Advise on the row, Apply into a new row, the confirmation answered Yes: the new row
    // holds the suggestion with the row's board and component, and becomes current.
    void applyWritesANewRowAfterAsking()
    {
        Page p(m_settings);
        fillRow(p.page.table(), 1, m_profile);
        p.page.table().MakeCurrent(1);
        const ProfileRow before = p.page.table().row(1);

        ModalWatcher watcher;
        AdviceProfile suggested;
        QString advice;
        watcher.onDialog = [&](QDialog* d) {
            auto* dialog = qobject_cast<AdviceDialog*>(d);
            if (!dialog)
                return false;
            suggested = dialog->advice().suggested.profile;
            advice = dialog->findChild<QLabel*>(QStringLiteral("adviceText"))->text();
            QTimer::singleShot(0, dialog->findChild<QPushButton*>(QStringLiteral("applyButton")), &QPushButton::click);
            return true;
        };
        p.control.adviseRow({m_run});
        QCOMPARE(p.page.table().RowCount(), 2);
        QCOMPARE(p.page.table().row(1), before);
        QVERIFY2(advice.contains(QStringLiteral("predicted peak")), qPrintable(advice));
        QVERIFY2(watcher.seen.contains(QStringLiteral("Write the suggested profile into a new row?")),
                 qPrintable(watcher.seen.join('|')));
        using namespace ProfileColumn;
        QCOMPARE(cellText(p.page.table().Cell(Board, 2)), QStringLiteral("B1"));
        QCOMPARE(cellText(p.page.table().Cell(Component, 2)), QStringLiteral("U1"));
        QCOMPARE(cellFloat(p.page.table().Cell(T3, 2)), float(suggested[ProfileValue::T3]));
        QCOMPARE(cellFloat(p.page.table().Cell(S2, 2)), float(suggested[ProfileValue::S2]));
        QCOMPARE(cellFloat(p.page.table().Cell(TB, 2)), float(suggested[ProfileValue::TB]));
        QCOMPARE(p.page.table().CurrentRow(), 2);
        // The preview now shows the applied row with its prediction.
        QVERIFY(!p.page.predictionCaption()->isHidden());
    }

    // Close, or No to the confirmation: the table is as it was.
    void closeOrNoLeavesTheTable_data()
    {
        QTest::addColumn<bool>("apply");
        QTest::addColumn<bool>("selectedRow");
        QTest::newRow("close") << false << false;
        QTest::newRow("new row, no") << true << false;
        QTest::newRow("selected row, no") << true << true;
    }
    void closeOrNoLeavesTheTable()
    {
        QFETCH(bool, apply);
        QFETCH(bool, selectedRow);
        Page p(m_settings);
        fillRow(p.page.table(), 1, m_profile);
        p.page.table().MakeCurrent(1);
        const QList<ProfileRow> before = p.rows();
        ModalWatcher watcher;
        watcher.boxAnswer = QMessageBox::No;
        watcher.onDialog = [&](QDialog* d) {
            if (!qobject_cast<AdviceDialog*>(d))
                return false;
            if (selectedRow)
                d->findChild<QAbstractButton*>(QStringLiteral("intoSelectedRow"))->click();
            // No to the question keeps the dialog open: it is closed then.
            QTimer::singleShot(0, d, [d, apply] {
                if (apply)
                    d->findChild<QPushButton*>(QStringLiteral("applyButton"))->click();
                d->findChild<QPushButton*>(QStringLiteral("closeButton"))->click();
            });
            return true;
        };
        p.control.adviseRow({m_run});
        QCOMPARE(p.rows(), before);
        QCOMPARE(watcher.seen.size(), apply ? 2 : 1);
    }

    // Apply into the selected row replaces only the seven profile values of that row.
    void applyIntoTheSelectedRow()
    {
        Page p(m_settings);
        fillRow(p.page.table(), 1, m_profile);
        p.page.table().MakeCurrent(1);
        AdviceDialog::Input input;
        Recording r;
        QVERIFY(LoadRecord(r, m_run));
        input.runs = {{r.header, r.samples}};
        input.table = &p.page.table();
        input.selectedRow = 1;
        input.window = ProcessWindow();
        AdviceDialog dialog(input);
        QVERIFY(dialog.fit().ok());
        dialog.findChild<QAbstractButton*>(QStringLiteral("keepT3"))->click();
        QCOMPARE(dialog.advice().suggested.profile[ProfileValue::T3], m_profile[ProfileValue::T3]);
        dialog.findChild<QAbstractButton*>(QStringLiteral("intoSelectedRow"))->click();
        ModalWatcher watcher;
        QVERIFY(dialog.apply());
        QCOMPARE(dialog.appliedRow(), 1);
        QCOMPARE(p.page.table().RowCount(), 1);
        QVERIFY(watcher.seen.value(0).startsWith(QStringLiteral("Replace T1, S1, T2, S2, T3, S3 and TB of row 1")));
        const AdviceProfile s = dialog.advice().suggested.profile;
        QCOMPARE(cellFloat(p.page.table().Cell(ProfileColumn::S2, 1)), float(s[ProfileValue::S2]));
        QCOMPARE(cellFloat(p.page.table().Cell(ProfileColumn::T3, 1)), float(m_profile[ProfileValue::T3]));
        QCOMPARE(cellFloat(p.page.table().Cell(ProfileColumn::TL, 1)), 217.0f);
    }

    // A run that cannot support a model: the reason is shown and nothing can be applied.
    void refusedRunSaysWhy()
    {
        Page p(m_settings);
        fillRow(p.page.table(), 1, m_profile);
        p.page.table().MakeCurrent(1);
        ModalWatcher watcher;
        QString text;
        bool applyEnabled = true;
        watcher.onDialog = [&](QDialog* d) {
            if (!qobject_cast<AdviceDialog*>(d))
                return false;
            text = d->findChild<QLabel*>(QStringLiteral("modelText"))->text();
            applyEnabled = d->findChild<QPushButton*>(QStringLiteral("applyButton"))->isEnabled();
            d->reject();
            return true;
        };
        p.control.adviseRow({m_short});
        QVERIFY2(text.startsWith(QStringLiteral("No model can be learnt"))
                     && text.contains(QStringLiteral("short.sld")),
                 qPrintable(text));
        QVERIFY(!applyEnabled);
        QVERIFY(p.page.predictionCaption()->isHidden());
    }
};

QTEST_MAIN(TestAdviceDialog)
#include "test_advice_dialog.moc"
