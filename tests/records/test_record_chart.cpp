/*
 * Checks the record chart's drawing pixel by pixel on images from newImage. It covers the axes,
 * ticks and grid of an empty recording, the time scale DrawChart returns, the Tc and Tb curves and
 * flag bands, the profile overlay and analysis dots, and also the mini profile and the header
 * texts. Two reference pictures must match exactly: the drawnSegmentBySegment helper and DrawChart
 * with Segments::Every. The cursor tests call PresentChart or a KeptSurface over a chart that
 * DrawChart has already drawn, passing on the scale DrawChart returned.
 */
#include <QDir>
#include <QPainter>
#include <QRandomGenerator>
#include <QtTest>

#include "desoldering_process.h"
#include "records/header_display.h"
#include "records/mini_profile.h"
#include "records/record_chart.h"
#include "records/round_even.h"

using namespace RecordChart;

namespace {

// Colour of the time ticks and dotted grid lines of an empty chart, and of the tick checked in
// timeScaleFollowsTheLastSample.
const QColor kHot(0, 102, 204);
// Colour the overlay vertices and spans are checked against in overlayVerticesForBothAnchors.
const QColor kGrey(128, 128, 128);

QColor at(const QImage& img, int x, int y)
{
    return img.pixelColor(x, y);
}

// True when any pixel of row y from x0 to x1, both included, has colour c; the default range
// starts one pixel right of x = 65, where the curves begin, and reaches 960.
bool rowHas(const QImage& img, int y, const QColor& c, int x0 = 66, int x1 = 960)
{
    for (int x = x0; x <= x1; ++x)
        if (img.pixelColor(x, y) == c)
            return true;
    return false;
}

// All n samples come from one default StationStatus, so only the count and the interval differ
// between recordings built here.
Recording withSamples(int n, float interval)
{
    Recording r;
    StationStatus s;
    for (int i = 0; i < n; ++i)
        r.TakeSample(s, interval);
    return r;
}

// The curves as the chart drew them before they were drawn in batches, kept as the
// reference for the batched drawing: segment by segment, Tc then Tb, then the band cells.
// The rest of the chart comes from DrawChart with one sample, which draws no curve.
QImage drawnSegmentBySegment(const Recording& r, float interval, const ChartStyle& style)
{
    Recording background;
    background.header = r.header;
    // The scale DrawChart returns for this one-sample background is the one the curve coordinates
    // below use, so the reference can only match the batched chart when both get the same scale.
    background.samples = {r.samples.last()};
    QImage img = newImage();
    const int scale = DrawChart(img, background, interval, style);
    QPainter p(&img);
    // Antialiasing off, so each segment sets whole pixels and the picture can equal the batched
    // one pixel for pixel.
    p.setRenderHint(QPainter::Antialiasing, false);
    const double S = verticalScale(r.isCelsius());
    // Scale is pixels per second: sample i sits at i x scale x interval pixels right of LeftX, so
    // with scale 4 and interval 0.5, sample 10 is at LeftX + 20.
    const auto x = [&](int i) { return roundCoordinate(double(i * scale) * double(interval)) + LeftX; };
    // Temperatures rise from Baseline by S pixels a degree; in Celsius the tests below use 2.15,
    // so Tc 100 lands at 628 - 215 = 413.
    const auto y = [&](float v) { return roundCoordinate(Baseline - v * S); };
    const QPen tcPen(QColor(255, 0, 0), style.lineWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    const QPen tbPen(QColor(0, 0, 255), style.lineWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    const QList<RecordSample>& s = r.samples;
    // Drawing stops once a segment would start beyond the image width plus the pen width and two
    // pixels, so a wide pen reaching back into the picture still draws while the far tail is
    // skipped.
    const int limit = Width + style.lineWidth + 2;
    int end = 1;
    // end counts the samples used: it grows while the previous sample still starts inside limit,
    // so the first sample past the limit is kept as the end of the last segment.
    while (end < s.size() && x(end - 1) <= limit)
        ++end;
    // Tc before Tb in each segment, so where the curves cross, the Tb pixels lie on top; the
    // crossing recordings test exactly this order.
    for (int i = 1; i < end; ++i) {
        const int x0 = x(i - 1), x1 = x(i);
        p.setPen(tcPen);
        p.drawLine(x0, y(s[i - 1].tc), x1, y(s[i].tc));
        p.setPen(tbPen);
        p.drawLine(x0, y(s[i - 1].tb), x1, y(s[i].tb));
    }
    // For each band: the sample flag it shows, the top row of its strip counted up from the image
    // bottom, and its colour when the flag is set.
    const struct
    {
        uint8_t RecordSample::*flag;
        int top;
        QColor colour;
    } bands[] = {{&RecordSample::fan, Height - 105, QColor(255, 255, 0)},
                 {&RecordSample::pump, Height - 80, QColor(0, 255, 255)},
                 {&RecordSample::topHeater, Height - 55, QColor(128, 0, 128)},
                 {&RecordSample::bottomHeater, Height - 30, QColor(0, 128, 0)}};
    // Bands come after both curves, so a curve passing through a strip is painted over. Cell i
    // runs from sample i - 1 to sample i, right edge excluded, 6 rows high, and shows the flag of
    // sample i, white when off.
    for (int i = 1; i < end; ++i)
        for (const auto& band : bands)
            p.fillRect(QRect(x(i - 1), band.top, x(i) - x(i - 1), 6), s[i].*(band.flag) ? band.colour : Qt::white);
    return img;
}

// Tc and Tb close together and noisy, so they cross all the time; or, wild, anywhere on the
// chart, so the segments take every slope.
Recording crossingAllTheTime(int n, float interval, bool wild = false)
{
    // The header and flags come from a desoldering run; only Tc and Tb are replaced below.
    Recording r = DesolderingProcess::make(n, interval);
    // Seeded with n, so each data row draws the same recording every run.
    QRandomGenerator rng(n);
    for (RecordSample& s : r.samples) {
        if (wild) {
            s.tc = float(rng.bounded(290));
            s.tb = float(rng.bounded(290));
            continue;
        }
        // bounded(21) gives 0 to 20, so Tb lies within 10 degrees either side of Tc, and Tc then
        // moves by up to 4; the two curves keep crossing.
        s.tb = s.tc + float(rng.bounded(21)) - 10;
        s.tc += float(rng.bounded(9)) - 4;
    }
    return r;
}
} // namespace

class TestRecordChart : public QObject
{
    Q_OBJECT

private slots:
    void emptyRecordDrawsTwelveTicksAndFifteenGridLines();
    void timeScaleFollowsTheLastSample_data();
    void timeScaleFollowsTheLastSample();
    void curvesAndBandsSitWhereTheSamplesSay();
    void overlayVerticesForBothAnchors();
    void analysisDotDrawsItsLine();
    void fastDrawingEqualsDrawingEverySegment_data();
    void fastDrawingEqualsDrawingEverySegment();
    void batchedCurvesKeepTheSegmentBySegmentPixels_data();
    void batchedCurvesKeepTheSegmentBySegmentPixels();
    void cursorSnapsToWholeSecondSamples();
    void cursorMovesOverTheKeptSurfaceShowWhatAFullRedrawShows_data();
    void cursorMovesOverTheKeptSurfaceShowWhatAFullRedrawShows();
    void desolderingProcessRendersToPng();
    void miniProfileRunsThroughItsVertices();
    void headerDisplayTexts();
    void absurdHeaderValuesDrawWithoutOverflow();
};

// Values such a header may hold after damage: they are drawn far off the picture, never
// overflow (the sanitizer build checks the arithmetic).
void TestRecordChart::absurdHeaderValuesDrawWithoutOverflow()
{
    // Huge, negative, infinite and NaN values in the overlay time and in all of T1 to T3 and S1 to
    // S3, with both overlay anchors; the test only needs both drawing calls to return.
    for (const float v :
         {3e9f, 1e12f, -1e12f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        for (const uint8_t fromEntry : {uint8_t(0), uint8_t(1)}) {
            Recording r = withSamples(3, 1.0f);
            r.header.overlayOn = 1;
            r.header.overlayFromEntry = fromEntry;
            r.header.overlayTime = v;
            r.header.T1 = r.header.T2 = r.header.T3 = v;
            r.header.S1 = r.header.S2 = r.header.S3 = v;
            QImage img = newImage();
            DrawChart(img, r, 1.0f, ChartStyle());
            QImage mini(300, 150, QImage::Format_RGB32);
            // U+2103 is the degree Celsius sign used as the mini profile's unit.
            DrawMiniProfile(mini, r.header, QStringLiteral("\u2103"));
        }
    }
}

void TestRecordChart::emptyRecordDrawsTwelveTicksAndFifteenGridLines()
{
    QImage img = newImage();
    Recording r;
    // With no samples DrawChart returns 4 pixels a second, so the 80-pixel tick spacing checked
    // below is 20 s a tick.
    QCOMPARE(DrawChart(img, r, 1.0f, ChartStyle()), 4);
    int ticks = 0;
    // Row 625, just above the baseline at 628, crosses every tick mark; each kHot pixel there must
    // be a multiple of 80 from 65.
    for (int xx = 60; xx < Width; ++xx)
        if (at(img, xx, 625) == kHot) {
            ++ticks;
            QCOMPARE((xx - 65) % 80, 0);
        }
    QCOMPARE(ticks, 12); // 65 .. 945
    int lines = 0;
    // Grid lines lie every 43 pixels up from 628: (628 - 26) / 43 = 14 steps, fifteen lines.
    for (int y = 0; y < 640; ++y) {
        int dots = 0; // a dotted grid line, not the tick marks crossing the row
        for (int xx = 300; xx <= 900; ++xx)
            dots += at(img, xx, y) == kHot;
        if (dots > 100) {
            ++lines;
            QCOMPARE((628 - y) % 43, 0);
        }
    }
    QCOMPARE(lines, 15); // 628 .. 26
    // Nothing but axes, labels and legend: no curve colours anywhere.
    for (int y = 0; y < Height; ++y)
        for (int xx = 0; xx < Width; ++xx) {
            const QColor c = at(img, xx, y);
            QVERIFY2(c != QColor(255, 0, 0) && c != QColor(0, 0, 255) && c != QColor(255, 255, 0), "curve pixel");
        }
}

void TestRecordChart::timeScaleFollowsTheLastSample_data()
{
    // Each row gives a sample count at interval 0.5, the scale DrawChart must pick from the last
    // sample time, and the tick spacing that scale gives. Rows bracket each switch: 231 s still
    // gets 4, while 231.5 s gets 3.
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("scale");
    QTest::addColumn<int>("spacing");
    // Interval 0.5: the last time is (n - 1) / 2.
    QTest::newRow("231") << 463 << 4 << 80;
    // At scale 3 the ticks are 75 pixels apart, 25 s each; at scales 4, 2 and 1 they are 80 pixels
    // apart, that is 20, 40 and 80 s.
    QTest::newRow("231.5") << 464 << 3 << 75;
    QTest::newRow("308") << 617 << 3 << 75;
    QTest::newRow("308.5") << 618 << 2 << 80;
    QTest::newRow("462") << 925 << 2 << 80;
    QTest::newRow("462.5") << 926 << 1 << 80;
}

void TestRecordChart::timeScaleFollowsTheLastSample()
{
    QFETCH(int, samples);
    QFETCH(int, scale);
    QFETCH(int, spacing);
    QImage img = newImage();
    const Recording r = withSamples(samples, 0.5f);
    QCOMPARE(DrawChart(img, r, 0.5f, ChartStyle()), scale);
    // The first tick right of 65 must be at 65 + spacing, with the pixel 5 to its left still
    // white.
    QCOMPARE(at(img, 65 + spacing, 620), kHot);
    QCOMPARE(at(img, 65 + spacing - 5, 620), QColor(Qt::white));
}

void TestRecordChart::curvesAndBandsSitWhereTheSamplesSay()
{
    Recording r;
    StationStatus s;
    s.setWord(StationStatus::Word::Tc, 100);
    s.setWord(StationStatus::Word::Tb, 50);
    r.TakeSample(s, 1.0f);
    s.setByte(StationStatus::StateFlagsOffset, 0x80);  // fan on from sample 1
    s.setByte(StationStatus::OutputFlagsOffset, 0x20); // bottom heater
    r.TakeSample(s, 1.0f);
    // The flags of sample 2, which the checks below expect to show as pump and top heater in cell
    // 2, with the fan off.
    s.setByte(StationStatus::StateFlagsOffset, 0x40);
    s.setByte(StationStatus::OutputFlagsOffset, 0x10);
    r.TakeSample(s, 1.0f);
    QImage img = newImage();
    DrawChart(img, r, 1.0f, ChartStyle());
    // p = 4, I = 1: x = 65, 69, 73. Tc 100 at y = 628 - 215, Tb 50 at Round(520.5) = 520.
    QCOMPARE(at(img, 67, 413), QColor(255, 0, 0));
    QCOMPARE(at(img, 67, 520), QColor(0, 0, 255));
    const int H = Height;
    QCOMPARE(at(img, 65, H - 105), QColor(255, 255, 0)); // fan, cell 1: 65..68
    QCOMPARE(at(img, 68, H - 100), QColor(255, 255, 0));
    QCOMPARE(at(img, 68, H - 99), QColor(Qt::white));   // bottom edge excluded
    QCOMPARE(at(img, 69, H - 105), QColor(Qt::white));  // cell 2: fan off
    QCOMPARE(at(img, 70, H - 78), QColor(0, 255, 255)); // pump, cell 2
    QCOMPARE(at(img, 66, H - 28), QColor(0, 128, 0));   // bottom heater, cell 1
    QCOMPARE(at(img, 72, H - 52), QColor(128, 0, 128)); // top heater, cell 2
    QCOMPARE(at(img, 73, H - 52), QColor(Qt::white));   // right edge excluded
}

void TestRecordChart::overlayVerticesForBothAnchors()
{
    Recording r;
    RecordHeader& h = r.header;
    h.overlayOn = 1;
    // Anchored at the entry, the T1 vertex sits at the overlay time and the T2 vertex S1 seconds
    // later. A is at 60 s and B at 120 s, and at scale 4 that gives 65 + 240 = 305 and 65 + 480 =
    // 545.
    h.overlayFromEntry = 1;
    h.overlayTime = 60;
    h.T1 = 150;
    h.T2 = 180;
    h.T3 = 230;
    h.S1 = 60;
    h.S2 = 40;
    h.S3 = 20;
    QImage img = newImage();
    DrawChart(img, r, 1.0f, ChartStyle());
    // A = 4 x 60 + 65 = 305, Y(150) = 628 - Round(322.5) = 306; B = 545, Y(180) = 241.
    QCOMPARE(at(img, 305, 306), kGrey);
    QCOMPARE(at(img, 545, 241), kGrey);
    QCOMPARE(at(img, 320, Height - 240), kGrey); // the S1 span, left of its opaque label
    // The ramp starts at 30 degrees: xs = 305 - Round(120 / k x 4) = 28 <= 65, from the margin.
    QCOMPARE(at(img, 65, 628 - int(std::nearbyint((150 - std::sqrt(3.0) * 60) * 2.15))), kGrey);

    h.overlayFromEntry = 0; // T2 reached at 60 s: xa = 305 - 240 = 65, not right of the margin
    h.overlayTime = 100;    // A = 465, xa = 225
    img = newImage();
    DrawChart(img, r, 1.0f, ChartStyle());
    QCOMPARE(at(img, 465, 241), kGrey);
    QCOMPARE(at(img, 225, 306), kGrey);
    // S1 = 0 with the anchor at 0 s: the ramp ends on the margin at T2, no division by zero.
    h.S1 = 0;
    h.overlayTime = 0;
    img = newImage();
    DrawChart(img, r, 1.0f, ChartStyle());
    // With overlayTime 0 and S1 0 the T2 vertex lands on the left margin at 65.
    QCOMPARE(at(img, 65, 241), kGrey);
}

void TestRecordChart::analysisDotDrawsItsLine()
{
    Recording r;
    // A dot at 100 s, with its Tc and Tb after it; at scale 4 its vertical line is at 65 + 400 =
    // 465.
    r.dots.append({100, 180, 120});
    QImage img = newImage();
    DrawChart(img, r, 1.0f, ChartStyle());
    QCOMPARE(at(img, 465, 400), QColor(Qt::black));
    // The line runs up to row 30 and stops before row 28.
    QCOMPARE(at(img, 465, 30), QColor(Qt::black));
    QCOMPARE(at(img, 465, 28), QColor(Qt::white));
    QVERIFY(rowHas(img, 97, QColor(Qt::black), 430, 520)); // the "time:" readout
}

void TestRecordChart::fastDrawingEqualsDrawingEverySegment_data()
{
    // Rows cover each line width, both temperature units, up to 65535 samples, and negative Tb
    // values of the kind a loaded file may hold.
    QTest::addColumn<int>("samples");
    QTest::addColumn<float>("interval");
    QTest::addColumn<int>("lineWidth");
    QTest::addColumn<bool>("celsius");
    QTest::addColumn<bool>("negative");
    QTest::newRow("200 x 1.5 s, Small") << 200 << 1.5f << 1 << true << false;
    QTest::newRow("1000 x 0.5 s, Medium") << 1000 << 0.5f << 2 << true << false;
    QTest::newRow("10000 x 0.5 s, Large, Fahrenheit") << 10000 << 0.5f << 3 << false << false;
    QTest::newRow("65535 x 5 s, Large") << 65535 << 5.0f << 3 << true << false;
    QTest::newRow("negative values from a file") << 2000 << 1.0f << 2 << true << true;
}

void TestRecordChart::fastDrawingEqualsDrawingEverySegment()
{
    QFETCH(int, samples);
    QFETCH(float, interval);
    QFETCH(int, lineWidth);
    QFETCH(bool, celsius);
    QFETCH(bool, negative);
    QRandomGenerator rng(samples);
    Recording r = DesolderingProcess::make(samples, interval);
    r.setCelsius(celsius);
    for (RecordSample& s : r.samples) {
        // Flags that change often, so the band runs are short.
        if (rng.bounded(5) == 0)
            s.pump = !s.pump;
        if (rng.bounded(7) == 0)
            s.fan = !s.fan;
        if (negative)
            s.tb = -float(rng.bounded(60));
    }
    ChartStyle style;
    style.lineWidth = lineWidth;
    // Even counts label in Chinese and odd ones in English, so both languages pass through the
    // comparison.
    style.language = samples % 2 == 0 ? Language::Chinese : Language::English;
    QImage fast = newImage();
    QImage every = newImage();
    // The two Segments modes must give identical images, pixel for pixel, for the same recording
    // and style.
    DrawChart(fast, r, interval, style, Segments::Visible);
    DrawChart(every, r, interval, style, Segments::Every);
    QVERIFY(fast == every);
}

void TestRecordChart::batchedCurvesKeepTheSegmentBySegmentPixels_data()
{
    QTest::addColumn<int>("samples");
    QTest::addColumn<float>("interval");
    QTest::addColumn<bool>("crossing");
    QTest::addColumn<int>("lineWidth");
    // Every row runs at line widths 1, 2 and 3; wild rows pass a negative count, which the test
    // turns back into a count and a wild flag.
    for (int width : {1, 2, 3}) {
        for (int n : {1000, 10000, 65535})
            QTest::addRow("desoldering run, %d samples, %d px", n, width) << n << 0.5f << false << width;
        QTest::addRow("crossing, 300 x 1 s, %d px", width) << 300 << 1.0f << true << width;
        QTest::addRow("crossing, 3000 x 0.1 s, %d px", width) << 3000 << 0.1f << true << width;
        QTest::addRow("crossing, 65535 x 0.5 s, %d px", width) << 65535 << 0.5f << true << width;
        QTest::addRow("wild, 40 x 5 s, %d px", width) << -40 << 5.0f << true << width;
        QTest::addRow("wild, 2000 x 0.5 s, %d px", width) << -2000 << 0.5f << true << width;
    }
}

void TestRecordChart::batchedCurvesKeepTheSegmentBySegmentPixels()
{
    QFETCH(int, samples);
    QFETCH(float, interval);
    QFETCH(bool, crossing);
    QFETCH(int, lineWidth);
    // A negative count: wild values.
    const Recording r = crossing ? crossingAllTheTime(std::abs(samples), interval, samples < 0)
                                 : DesolderingProcess::make(samples, interval);
    ChartStyle style;
    style.lineWidth = lineWidth;
    QImage batched = newImage();
    // The default DrawChart path, checked against the reference built from one drawLine call per
    // segment.
    DrawChart(batched, r, interval, style);
    const QImage reference = drawnSegmentBySegment(r, interval, style);
    // On a mismatch the failure message gives the number of differing pixels, not just a failed
    // comparison.
    if (batched != reference) {
        int differing = 0;
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                differing += batched.pixel(x, y) != reference.pixel(x, y);
        QFAIL(qPrintable(QStringLiteral("%1 pixels differ").arg(differing)));
    }
}

void TestRecordChart::cursorSnapsToWholeSecondSamples()
{
    Recording r = withSamples(10, 1.5f);
    // Tc rises one degree a sample, so c.tc names the sample the cursor snapped to: 100 plus its
    // index.
    for (int i = 0; i < r.samples.size(); ++i)
        r.samples[i].tc = float(100 + i);
    QImage chart = newImage();
    const int p = DrawChart(chart, r, 1.5f, ChartStyle());
    QCOMPARE(p, 4);
    QImage surface(Width, Height, QImage::Format_RGB32);
    Cursor c;
    c.on = true;
    c.mouseX = 65 + 18; // 4.5 s
    {
        QPainter painter(&surface);
        PresentChart(painter, surface.size(), chart, r, 1.5f, p, c, ChartStyle());
    }
    QCOMPARE(c.time, 4); // sample 3 at 4.5 s shows as 4 (halves to even)
    QCOMPARE(c.tc, 103.0f);
    // The cursor line sits at the shown whole second, not at the sample's own time: 65 + 4 x 4 =
    // 81, where 4.5 s would give 83.
    QCOMPARE(c.x, 81);
    QCOMPARE(surface.pixelColor(81, 300), QColor(Qt::black));
    QCOMPARE(surface.pixelColor(160, 87), ChartStyle().buttonFace);

    c.mouseX = 10; // left of the curves: held at time 0
    {
        QPainter painter(&surface);
        PresentChart(painter, surface.size(), chart, r, 1.5f, p, c, ChartStyle());
    }
    QCOMPARE(c.x, 65);
    QCOMPARE(c.tc, 100.0f);

    c.mouseX = 400; // right of the last sample: held there
    {
        QPainter painter(&surface);
        PresentChart(painter, surface.size(), chart, r, 1.5f, p, c, ChartStyle());
    }
    // The last sample, index 9, is at 13.5 s, which is shown as 14 after halving to even; its Tc
    // is 109.
    QCOMPARE(c.time, 14);
    QCOMPARE(c.tc, 109.0f);

    // Half the size: the left limit is converted to window pixels.
    QImage half(Width / 2, Height / 2, QImage::Format_RGB32);
    c.mouseX = 0;
    {
        QPainter painter(&half);
        PresentChart(painter, half.size(), chart, r, 1.5f, p, c, ChartStyle());
    }
    QCOMPARE(c.x, 32); // Round(65 / 2) = 32
}

void TestRecordChart::cursorMovesOverTheKeptSurfaceShowWhatAFullRedrawShows_data()
{
    QTest::addColumn<QSize>("surface");
    QTest::addColumn<QRect>("visible");
    // A surface fitted to the window, a large zoom seen through a 1280 x 800 part of it, and a
    // surface smaller than the chart.
    QTest::newRow("fit to window") << QSize(1280, 800) << QRect(0, 0, 1280, 800);
    QTest::newRow("largest zoom") << QSize(4504, 3378) << QRect(1333, 777, 1280, 800);
    QTest::newRow("small window") << QSize(500, 375) << QRect(0, 0, 500, 375);
}

// A window repaints the cursor's old and new places over the kept surface; after every move
// the screen shows exactly what presenting the whole visible part anew shows.
void TestRecordChart::cursorMovesOverTheKeptSurfaceShowWhatAFullRedrawShows()
{
    QFETCH(QSize, surface);
    QFETCH(QRect, visible);
    Recording r = DesolderingProcess::make(3000, 0.5f);
    // A dot at 300 s, sample 600 at 0.5 s, so a dot line and its readout are among what the
    // repaints must get right.
    r.dots.append({300, r.samples[600].tc, r.samples[600].tb});
    const ChartStyle style;
    QFont font;
    font.setPointSize(9);
    QImage chart = newImage();
    int scale = DrawChart(chart, r, 0.5f, style);

    KeptSurface kept;
    Cursor cursor;
    cursor.on = true;
    QImage screen(visible.size(), QImage::Format_RGB32);
    // Magenta marks pixels never painted, so any area the repaints miss shows up in the
    // comparison.
    screen.fill(Qt::magenta);
    // Paints the exposed part of the visible rectangle through the kept surface into a buffer. The
    // buffer is then copied onto the screen at its place relative to the visible rectangle's top
    // left.
    const auto paint = [&](const QRect& exposed) {
        const QRect area = presentedArea(exposed & visible, surface);
        QImage buffer(area.size(), QImage::Format_RGB32);
        {
            QPainter b(&buffer);
            b.setFont(font);
            b.translate(-area.topLeft());
            kept.present(b, surface, chart, r, 0.5f, scale, cursor, style, area, visible);
        }
        QPainter s(&screen);
        s.drawImage(area.topLeft() - visible.topLeft(), buffer);
    };
    // The expected screen: the whole visible part presented anew with a fresh cursor at the same
    // mouse x, cut to the visible rectangle.
    const auto redrawn = [&] {
        const QRect area = presentedArea(visible, surface);
        QImage whole(area.size(), QImage::Format_RGB32);
        Cursor fresh;
        fresh.on = true;
        fresh.mouseX = cursor.mouseX;
        {
            QPainter b(&whole);
            b.setFont(font);
            b.translate(-area.topLeft());
            PresentChart(b, surface, chart, r, 0.5f, scale, fresh, style, area);
        }
        return whole.copy(visible.translated(-area.topLeft()));
    };

    cursor.mouseX = visible.left() + 40;
    paint(visible);
    // shown is the area the cursor covered at the last paint; each move repaints it together with
    // the new area, so the old cursor is erased.
    QRect shown = cursorArea(cursor, surface, r, font);
    int step = 0;
    // Moves of one to three pixels, larger jumps, and positions far left and right of the surface,
    // which the cursor is held inside.
    for (int dx : {41, 42, 45, 44, 120, 400, 1279, 0, -3000, 9000, 700, 701, 60}) {
        // At the ninth move, dx -3000, a second dot and a new DrawChart change the chart under the
        // kept surface.
        if (step++ == 8) {
            // Anything else redraws the chart and the whole visible part.
            r.dots.append({900, r.samples[1800].tc, r.samples[1800].tb});
            scale = DrawChart(chart, r, 0.5f, style);
            paint(visible);
        }
        cursor.mouseX = visible.left() + dx;
        // placeCursor updates the cursor for the new mouse x before cursorArea measures where it
        // now is.
        placeCursor(cursor, surface, r, 0.5f, scale);
        const QRect now = cursorArea(cursor, surface, r, font);
        paint(shown | now);
        shown = now;
        const QImage expected = redrawn();
        QVERIFY2(screen == expected, qPrintable(QStringLiteral("after the move to %1").arg(dx)));
    }
    // Only the visible part was kept.
    QCOMPARE(kept.keptArea(), presentedArea(visible, surface));
}

void TestRecordChart::desolderingProcessRendersToPng()
{
    Recording r = DesolderingProcess::make(300, 1.0f);
    QCOMPARE(int(r.header.overlayOn), 1);
    QCOMPARE(int(r.header.overlayFromEntry), 0); // the last change left the soak
    r.dots.append({72, r.samples[72].tc, r.samples[72].tb});
    r.dots.append({190, r.samples[190].tc, r.samples[190].tb});
    ChartStyle style;
    style.lineWidth = 2;
    QImage img = newImage();
    // The last sample is at 299 s, between the 231.5 s and 308 s rows of
    // timeScaleFollowsTheLastSample, so the scale is 3.
    QCOMPARE(DrawChart(img, r, 1.0f, style), 3);
    // Both pictures are saved beside the test executable to be looked at; only the saving is
    // checked.
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath("chart_desoldering.png");
    QVERIFY(img.save(path));
    style.language = Language::Chinese;
    DrawChart(img, r, 1.0f, style);
    QVERIFY(img.save(QDir(QCoreApplication::applicationDirPath()).filePath("chart_desoldering_zh.png")));
    // The hold at 230 degrees lies at y = 628 - Round(494.5) = 134 from x = 65 + 3 x 172.
    QVERIFY(rowHas(img, 134, QColor(255, 0, 0), 581, 640));
}

void TestRecordChart::miniProfileRunsThroughItsVertices()
{
    Recording r;
    r.header.T1 = 120;
    r.header.S1 = 50;
    r.header.T2 = 140;
    r.header.S2 = 45;
    r.header.T3 = 195;
    r.header.S3 = 15;
    // The five points are vertices the red profile passes through; the second one is gone once S1
    // is 0, as checked below.
    QImage img(242, 135, QImage::Format_RGB32);
    DrawMiniProfile(img, r.header, QStringLiteral("\u2103"));
    const QColor red(255, 0, 0);
    for (const QPoint& v : {QPoint(20, 101), QPoint(72, 51), QPoint(108, 41), QPoint(140, 10), QPoint(238, 106)})
        QVERIFY2(img.pixelColor(v) == red, qPrintable(QStringLiteral("vertex %1,%2").arg(v.x()).arg(v.y())));
    r.header.S1 = 0; // straight from 30 degrees to T2: x2 = 20 + Round(110 / k) = 84
    DrawMiniProfile(img, r.header, QStringLiteral("\u2103"));
    QCOMPARE(img.pixelColor(84, 41), red);
    QCOMPARE(img.pixelColor(72, 51) == red, false);
}

void TestRecordChart::headerDisplayTexts()
{
    Recording r = DesolderingProcess::make(3, 1.0f);
    // The date is a day count with the time of day as a fraction, so adding 0.5 below moves it
    // from midnight to noon.
    r.header.recordDate = OleDate::fromDateTime(QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    HeaderDisplay en = HeaderDisplay::of(r, Language::English);
    QCOMPARE(en.flow, QStringLiteral("Flow:4"));
    QCOMPARE(en.sensor, QStringLiteral("Sensor:Thermocouple"));
    QCOMPARE(en.T1, QStringLiteral("T1=150.0"));
    QCOMPARE(en.S3, QStringLiteral("S3=20.0"));
    // The date text follows the system locale's short format, so it is compared with QLocale
    // rather than a fixed string.
    QCOMPARE(en.dateText, QLocale::system().toString(QDate(2024, 3, 5), QLocale::ShortFormat));
    QVERIFY(!en.savedOrLoaded);
    r.header.sensorIR = 1;
    HeaderDisplay zh = HeaderDisplay::of(r, Language::Chinese);
    QCOMPARE(zh.flow, QStringLiteral("流程:4"));
    QCOMPARE(zh.sensor, QStringLiteral("传感器:IR-传感器"));
    QCOMPARE(zh.inputs.profileTypeIndex, 1);
    r.header.recordDate += 0.5;
    // A time other than midnight adds the time of day to the text, which makes it longer.
    QVERIFY(HeaderDisplay::of(r, Language::English).dateText.size() > en.dateText.size());
    QCOMPARE(OleDate::toDateTime(r.header.recordDate), QDateTime(QDate(2024, 3, 5), QTime(12, 0)));
}

QTEST_MAIN(TestRecordChart)
#include "test_record_chart.moc"
