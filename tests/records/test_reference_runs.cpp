#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "desoldering_process.h"
#include "records/record_chart.h"
#include "records/reference_curve.h"
#include "records/reference_runs.h"

namespace {

// A run whose Tc is the reference's plus `offset(i)` at every sample.
template <typename Offset> Recording shifted(const Recording& reference, Offset offset)
{
    Recording run = reference;
    for (int i = 0; i < run.samples.size(); ++i)
        run.samples[i].tc += float(offset(i));
    return run;
}

Recording ramp(int n, float interval, float start, float perSecond)
{
    Recording r;
    for (int i = 0; i < n; ++i) {
        RecordSample s;
        s.time = float(i) * interval;
        s.tc = start + perSecond * s.time;
        s.tb = start;
        r.samples << s;
    }
    r.header.sampleInterval = interval;
    return r;
}

// A reference of `n` samples at `interval` of a given shape: the desoldering run; Tc and Tb
// crossing with noise, several samples to a pixel column; flat at one temperature; or
// jumping between values far off the image and on it.
enum class Shape { Desoldering, Noisy, Flat, Wild };
Recording referenceOfShape(Shape shape, int n, float interval)
{
    Recording r = DesolderingProcess::make(n, interval);
    QRandomGenerator rng(n);
    const float wild[] = {-1e9f, -40, 0, 150, 151, 300, 1e9f};
    for (RecordSample& s : r.samples) {
        switch (shape) {
        case Shape::Desoldering:
            break;
        case Shape::Noisy:
            s.tb = s.tc + float(rng.bounded(21)) - 10;
            s.tc += float(rng.bounded(9)) - 4;
            break;
        case Shape::Flat:
            s.tc = 200;
            s.tb = 120;
            break;
        case Shape::Wild:
            s.tc = wild[rng.bounded(7)];
            s.tb = wild[rng.bounded(7)];
            break;
        }
    }
    return r;
}

// How many pixels of two charts differ; 0 when they are the same.
int differingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return -1;
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differing += a.pixel(x, y) != b.pixel(x, y);
    return differing;
}

bool isReferencePixel(const QColor& c)
{
    return c == QColor(255, 170, 170) || c == QColor(170, 170, 255) || c == QColor(255, 128, 0);
}

} // namespace

class TestReferenceRuns : public QObject
{
    Q_OBJECT

private slots:
    void fileBytesAreTheLayout();
    void damagedFilesAreRefusedAndChangeNothing_data();
    void damagedFilesAreRefusedAndChangeNothing();
    void savedFileReadsBackAndMissingFileIsEmpty();
    void referenceFollowsTheProfileRowNames();
    void tcIsInterpolatedOverTheProcessTime();
    void deviationOfARunShiftedByAKnownAmount();
    void bandExcursionsAndTheLiveWatch();
    void fahrenheitRunFollowsACelsiusReference();
    void chartWithoutReferenceIsUnchanged();
    void chartDrawsTheReferenceBehindTheRun();
    void joinedReferenceSegmentsKeepTheirPixels_data();
    void joinedReferenceSegmentsKeepTheirPixels();
    void keptReferenceLayerGivesTheDrawnPixels_data();
    void keptReferenceLayerGivesTheDrawnPixels();
    void referenceLayerIsDrawnAgainWhenWhatItShowsChanges();
};

void TestReferenceRuns::fileBytesAreTheLayout()
{
    ReferenceRuns runs;
    runs.setReference(QStringLiteral("board\ttab"), QStringLiteral("U\\2"), QStringLiteral("/p/line\nfeed.sld"));
    runs.setReference(QStringLiteral(" BGA "), QStringLiteral("U1"), QStringLiteral("/x/a.sld"));
    runs.setReference(QStringLiteral("板"), QStringLiteral("芯片"), QStringLiteral("/x/拆焊\r.sld"));
    const QByteArray expected = QByteArray("TamselReferences 1\n") + "BGA\tU1\t/x/a.sld\n"
                                + "board\\ttab\tU\\\\2\t/p/line\\nfeed.sld\n"
                                + QStringLiteral("板\t芯片\t/x/拆焊\\r.sld\n").toUtf8();
    QCOMPARE(runs.encode(), expected);
    ReferenceRuns read;
    QVERIFY(ReferenceRuns::decode(expected, read));
    QVERIFY(read == runs);
    QCOMPARE(read.referenceOf(QStringLiteral("board\ttab"), QStringLiteral("U\\2")),
             QStringLiteral("/p/line\nfeed.sld"));
    QCOMPARE(ReferenceRuns().encode(), QByteArray("TamselReferences 1\n"));
}

void TestReferenceRuns::damagedFilesAreRefusedAndChangeNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("other first line") << QByteArray("TamselReferences 2\nA\tB\t/f.sld\n");
    QTest::newRow("no last line end") << QByteArray("TamselReferences 1\nA\tB\t/f.sld");
    QTest::newRow("two fields") << QByteArray("TamselReferences 1\nA\t/f.sld\n");
    QTest::newRow("four fields") << QByteArray("TamselReferences 1\nA\tB\tC\t/f.sld\n");
    QTest::newRow("unknown escape") << QByteArray("TamselReferences 1\nA\\q\tB\t/f.sld\n");
    QTest::newRow("escape at the end") << QByteArray("TamselReferences 1\nA\tB\t/f.sld\\\n");
    QTest::newRow("no file") << QByteArray("TamselReferences 1\nA\tB\t\n");
    QTest::newRow("not UTF-8") << QByteArray("TamselReferences 1\nA\xff\tB\t/f.sld\n");
}

void TestReferenceRuns::damagedFilesAreRefusedAndChangeNothing()
{
    QFETCH(QByteArray, bytes);
    ReferenceRuns runs;
    runs.setReference(QStringLiteral("keep"), QStringLiteral("me"), QStringLiteral("/k.sld"));
    const ReferenceRuns before = runs;
    QString problem;
    QVERIFY(!ReferenceRuns::decode(bytes, runs, &problem));
    QVERIFY(!problem.isEmpty());
    QVERIFY(runs == before);
}

void TestReferenceRuns::savedFileReadsBackAndMissingFileIsEmpty()
{
    QTemporaryDir dir;
    const QString model = dir.filePath(QStringLiteral("model.irl"));
    const QString path = ReferenceRuns::filePathFor(model);
    QCOMPARE(path, dir.filePath(QStringLiteral("model.ref")));

    ReferenceRuns runs;
    runs.setReference(QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("/r.sld"));
    QVERIFY(runs.load(path));
    QVERIFY(runs.isEmpty());

    runs.setReference(QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("/r.sld"));
    QVERIFY(runs.save(path));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), runs.encode());
    ReferenceRuns read;
    QVERIFY(read.load(path));
    QVERIFY(read == runs);

    // A damaged file is said, and what was known stays.
    f.close();
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("garbage\n");
    f.close();
    QString reason;
    QVERIFY(!read.load(path, &reason));
    QVERIFY(!reason.isEmpty());
    QVERIFY(read == runs);
}

void TestReferenceRuns::referenceFollowsTheProfileRowNames()
{
    ReferenceRuns runs;
    runs.setReference(QStringLiteral("BGA "), QStringLiteral(" U1"), QStringLiteral("/a.sld"));
    QCOMPARE(runs.referenceOf(QStringLiteral("BGA"), QStringLiteral("U1")), QStringLiteral("/a.sld"));
    QVERIFY(runs.referenceOf(QStringLiteral("BGA"), QStringLiteral("U2")).isEmpty());
    runs.setReference(QStringLiteral("BGA"), QStringLiteral("U1"), QString());
    QVERIFY(runs.isEmpty());
}

void TestReferenceRuns::tcIsInterpolatedOverTheProcessTime()
{
    const ReferenceCurve curve(ramp(11, 1.0f, 25, 2), true, QStringLiteral("r.sld"));
    QCOMPARE(curve.tcAt(0).value(), 25.0);
    QCOMPARE(curve.tcAt(0.5).value(), 26.0);
    QCOMPARE(curve.tcAt(7.25).value(), 39.5);
    QCOMPARE(curve.tcAt(10).value(), 45.0);
    QVERIFY(!curve.tcAt(-0.1));
    QVERIFY(!curve.tcAt(10.1));
    QVERIFY(!curve.tcAt(std::nan("")));
    QVERIFY(!ReferenceCurve(ramp(1, 1.0f, 25, 2), true, QString()).tcAt(0));
}

void TestReferenceRuns::deviationOfARunShiftedByAKnownAmount()
{
    // The reference sampled every second, the run every half second and 7.5 °C hotter.
    const ReferenceCurve curve(ramp(101, 1.0f, 25, 2), true, QString());
    const Recording run = shifted(ramp(201, 0.5f, 25, 2), [](int) { return 7.5; });
    for (const RecordSample& s : run.samples)
        QVERIFY2(qAbs(curve.deviation(s).value() - 7.5) < 1e-4, qPrintable(QString::number(s.time)));
    RecordSample late = run.samples.last();
    late.time = 100.5f;
    QVERIFY(!curve.deviation(late));
}

void TestReferenceRuns::bandExcursionsAndTheLiveWatch()
{
    const Recording reference = DesolderingProcess::make(600, 0.5f);
    const ReferenceCurve curve(reference, true, QString());
    // Out by 12 °C over samples 100-139 and by -10.5 °C at 300-301; exactly 10 °C stays in.
    const Recording run = shifted(reference, [](int i) {
        if (i >= 100 && i <= 139)
            return 12.0;
        if (i == 300 || i == 301)
            return -10.5;
        if (i >= 400 && i < 420)
            return 10.0;
        return 0.0;
    });
    const QList<BandExcursion> expected = {{100, 139}, {300, 301}};
    QCOMPARE(bandExcursions(run.samples, curve, 10), expected);
    QCOMPARE(bandExcursions(run.samples, curve, 10, 120), (QList<BandExcursion>{{100, 119}}));
    QVERIFY(bandExcursions(run.samples, curve, 13).isEmpty());

    ReferenceBandWatch watch;
    QList<int> left;
    for (int i = 0; i < run.samples.size(); ++i)
        if (watch.leftBand(run.samples[i], curve, 10))
            left << i;
    QCOMPARE(left, (QList<int>{100, 300}));
    QVERIFY(!watch.isOutside());
}

void TestReferenceRuns::fahrenheitRunFollowsACelsiusReference()
{
    const ReferenceCurve curve(ramp(11, 1.0f, 25, 2), false, QString());
    QCOMPARE(curve.tcAt(0).value(), 77.0);
    QVERIFY(qAbs(curve.tcAt(10).value() - 113.0) < 1e-4);
    QVERIFY(qAbs(curve.samples().first().tb - 77.0f) < 1e-4f);
}

void TestReferenceRuns::chartWithoutReferenceIsUnchanged()
{
    const Recording run = DesolderingProcess::make(500, 0.5f);
    ChartStyle plain;
    QImage before = RecordChart::newImage();
    RecordChart::DrawChart(before, run, 0.5f, plain);

    // A reference too short to be a curve, and a style whose reference was taken away,
    // draw the chart as it was.
    ChartStyle withShort = plain;
    withShort.reference = std::make_shared<ReferenceCurve>(ramp(1, 0.5f, 25, 1), true, QStringLiteral("r"));
    withShort.referenceBand = 10;
    QImage shortRef = RecordChart::newImage();
    RecordChart::DrawChart(shortRef, run, 0.5f, withShort);
    QCOMPARE(shortRef, before);

    ChartStyle taken = plain;
    taken.reference = std::make_shared<ReferenceCurve>(run, true, QStringLiteral("r"));
    QImage img = RecordChart::newImage();
    RecordChart::DrawChart(img, run, 0.5f, taken);
    taken.reference.reset();
    RecordChart::DrawChart(img, run, 0.5f, taken);
    QCOMPARE(img, before);
}

void TestReferenceRuns::chartDrawsTheReferenceBehindTheRun()
{
    const Recording reference = DesolderingProcess::make(600, 0.5f);
    Recording run = shifted(reference, [](int i) { return i >= 100 && i <= 139 ? 15.0 : 0.0; });
    run.samples.resize(200);
    ChartStyle style;
    style.reference = std::make_shared<ReferenceCurve>(reference, true, QStringLiteral("golden.sld"));
    style.referenceBand = 10;
    QImage img = RecordChart::newImage();
    // The time axis spans the reference (300 s: 3 pixels a second), not only the run (100 s).
    QCOMPARE(RecordChart::DrawChart(img, run, 0.5f, style), 3);

    const auto x = [](double t) { return qRound(t * 3) + RecordChart::LeftX; };
    const auto y = [](float v) { return qRound(RecordChart::Baseline - v * 2.15); };
    // Ahead of the run only the reference: Tc and Tb in their pale colours.
    const RecordSample& ahead = reference.samples[500];
    QCOMPARE(img.pixelColor(x(ahead.time), y(ahead.tc)), QColor(255, 170, 170));
    QCOMPARE(img.pixelColor(x(ahead.time), y(ahead.tb)), QColor(170, 170, 255));
    // Where the run is, its own curves lie over the reference.
    const RecordSample& now = run.samples[50];
    QCOMPARE(img.pixelColor(x(now.time), y(now.tc)), QColor(255, 0, 0));
    // The run left the band from 50 s to 69.5 s (x 215 to 273, rounded half to even): marked
    // along the top, and nowhere else.
    for (int px = RecordChart::LeftX; px < x(100); ++px) {
        const bool out = px >= 215 && px <= 273;
        QCOMPARE(img.pixelColor(px, 4) == QColor(255, 128, 0), out);
    }
    // The legend names the reference: dark text in its first row.
    bool text = false;
    for (int px = RecordChart::Width - 248; px < RecordChart::Width - 60 && !text; ++px)
        for (int py = 12; py < 26 && !text; ++py)
            text = img.pixelColor(px, py).value() < 100;
    QVERIFY(text);

    // Drawn the old way, segment by segment, the reference and its marks come out the same.
    QImage every = RecordChart::newImage();
    RecordChart::DrawChart(every, run, 0.5f, style, RecordChart::Segments::Every);
    QCOMPARE(every, img);
    Q_UNUSED(isReferencePixel);
}

// The reference's segments joined along pixel columns and rows give the pixels of every
// segment drawn on its own, at each pen width and time scale.
void TestReferenceRuns::joinedReferenceSegmentsKeepTheirPixels_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<int>("samples");
    QTest::addColumn<float>("interval");
    QTest::addColumn<int>("lineWidth");
    for (int width : {1, 2, 3}) {
        // 1 pixel a second: two samples to a column, long flat stretches.
        QTest::addRow("desoldering, 65535 x 0.5 s, %d px", width) << int(Shape::Desoldering) << 65535 << 0.5f << width;
        // 3 pixels a second at 0.1 s: zigzags within a column.
        QTest::addRow("noisy, 3000 x 0.1 s, %d px", width) << int(Shape::Noisy) << 3000 << 0.1f << width;
        // 4 pixels a second: no two samples in a column.
        QTest::addRow("noisy, 200 x 1 s, %d px", width) << int(Shape::Noisy) << 200 << 1.0f << width;
        // One line per curve, running off the right of the image.
        QTest::addRow("flat, 2400 x 0.5 s, %d px", width) << int(Shape::Flat) << 2400 << 0.5f << width;
        QTest::addRow("wild, 2000 x 0.5 s, %d px", width) << int(Shape::Wild) << 2000 << 0.5f << width;
        QTest::addRow("wild, 300 x 0.1 s, %d px", width) << int(Shape::Wild) << 300 << 0.1f << width;
    }
}

namespace {

// A row of the table above: the first 50 samples of a run near a reference of the row's shape,
// drawn over it with the row's pen width and a band of 10 degrees.
struct ReferenceCase
{
    Recording run;
    ChartStyle style;
    float interval = 0;
};

ReferenceCase referenceCaseOfRow()
{
    QFETCH(int, shape);
    QFETCH(int, samples);
    QFETCH(float, interval);
    QFETCH(int, lineWidth);
    const Recording reference = referenceOfShape(Shape(shape), samples, interval);
    ReferenceCase c;
    c.run = shifted(reference, [](int i) { return i % 7 == 0 ? 12.0 : 3.0; });
    c.run.samples.resize(std::min(samples, 50));
    c.style.lineWidth = lineWidth;
    c.style.reference = std::make_shared<ReferenceCurve>(reference, true, QStringLiteral("r.sld"));
    c.style.referenceBand = 10;
    c.interval = interval;
    return c;
}

} // namespace

void TestReferenceRuns::joinedReferenceSegmentsKeepTheirPixels()
{
    auto [run, style, interval] = referenceCaseOfRow();
    QImage joined = RecordChart::newImage();
    RecordChart::DrawChart(joined, run, interval, style);
    QImage every = RecordChart::newImage();
    RecordChart::DrawChart(every, run, interval, style, RecordChart::Segments::Every);
    if (joined != every) {
        int differing = 0;
        for (int y = 0; y < RecordChart::Height; ++y)
            for (int x = 0; x < RecordChart::Width; ++x)
                differing += joined.pixel(x, y) != every.pixel(x, y);
        QFAIL(qPrintable(QStringLiteral("%1 pixels differ").arg(differing)));
    }
}

// The reference's curves taken from the kept layer give the pixels of the curves drawn
// anew, both on the draw that keeps them and on the next one, which only writes them back.
void TestReferenceRuns::keptReferenceLayerGivesTheDrawnPixels_data()
{
    joinedReferenceSegmentsKeepTheirPixels_data();
}

void TestReferenceRuns::keptReferenceLayerGivesTheDrawnPixels()
{
    auto [run, style, interval] = referenceCaseOfRow();
    QImage drawn = RecordChart::newImage();
    RecordChart::DrawChart(drawn, run, interval, style);

    RecordChart::ReferenceLayer layer;
    QImage kept = RecordChart::newImage();
    RecordChart::DrawChart(kept, run, interval, style, layer);
    QCOMPARE(differingPixels(kept, drawn), 0);
    // The next sample: the run's last one marked outside the band.
    run.samples.last().tc += 40;
    RecordChart::DrawChart(drawn, run, interval, style);
    RecordChart::DrawChart(kept, run, interval, style, layer);
    QCOMPARE(differingPixels(kept, drawn), 0);
    QCOMPARE(layer.drawCount(), 1);
}

// Every change of what the reference's curves are drawn from draws them again (the pixels
// of a chart drawn without the layer), and nothing else does.
void TestReferenceRuns::referenceLayerIsDrawnAgainWhenWhatItShowsChanges()
{
    // 200 s of reference: 4 pixels a second while the run is shorter.
    const Recording golden = DesolderingProcess::make(400, 0.5f);
    const auto first = std::make_shared<ReferenceCurve>(golden, true, QStringLiteral("a.sld"));
    const auto other =
        std::make_shared<ReferenceCurve>(referenceOfShape(Shape::Noisy, 400, 0.5f), true, QStringLiteral("b.sld"));
    Recording run = shifted(golden, [](int i) { return i % 50 < 5 ? 15.0 : 2.0; });
    run.samples.resize(100);
    ChartStyle style;
    style.reference = first;
    style.referenceBand = 10;

    RecordChart::ReferenceLayer layer;
    QImage kept = RecordChart::newImage();
    QImage drawn = RecordChart::newImage();
    const auto check = [&](const char* step, int draws) {
        RecordChart::DrawChart(drawn, run, 0.5f, style);
        RecordChart::DrawChart(kept, run, 0.5f, style, layer);
        QVERIFY2(differingPixels(kept, drawn) == 0, step);
        QVERIFY2(
            layer.drawCount() == draws,
            qPrintable(QStringLiteral("%1: %2 draws of the layer").arg(QLatin1String(step)).arg(layer.drawCount())));
    };
    check("first draw", 1);
    run.samples.resize(300);
    check("the run went on", 1);
    style.language = Language::Chinese;
    style.referenceBand = 5;
    check("another language and band", 1);
    style.lineWidth = 3;
    check("Line setting Large", 2);
    style.lineWidth = 2;
    check("Line setting Medium", 3);
    style.reference = other;
    check("another reference", 4);
    // A copy of a curve has its samples: nothing to draw again.
    style.reference = std::make_shared<ReferenceCurve>(*other);
    check("a copy of the reference", 4);
    style.reference.reset();
    check("no reference", 4);
    style.reference = other;
    check("the reference back", 4);
    // Past the reference's end the time axis spans the run: 3 pixels a second.
    run = shifted(DesolderingProcess::make(600, 0.5f), [](int) { return 2.0; });
    check("another time scale", 5);
    run.header.celsius = 0;
    check("degrees Fahrenheit", 6);
    layer.clear();
    check("cleared", 7);

    // An image of another size or format than the chart's gets the curves drawn onto it.
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        QImage small(640, 480, format);
        QImage smallDrawn = small;
        smallDrawn.detach();
        RecordChart::DrawChart(small, run, 0.5f, style, layer);
        RecordChart::DrawChart(smallDrawn, run, 0.5f, style);
        QCOMPARE(differingPixels(small, smallDrawn), 0);
    }
    QImage argb(RecordChart::Width, RecordChart::Height, QImage::Format_ARGB32_Premultiplied);
    QImage argbDrawn = argb.copy();
    RecordChart::DrawChart(argb, run, 0.5f, style, layer);
    RecordChart::DrawChart(argbDrawn, run, 0.5f, style);
    QCOMPARE(differingPixels(argb, argbDrawn), 0);
    QCOMPARE(layer.drawCount(), 7);
}

QTEST_MAIN(TestReferenceRuns)
#include "test_reference_runs.moc"
