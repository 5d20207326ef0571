#pragma once

#include <QList>
#include <QPointF>
#include <QString>

class ProfileTable;
class QImage;

// The curve values of a profile row, read as 32-bit floats.
struct PreviewCurve
{
    float T1 = 0;
    float S1 = 0;
    float T2 = 0;
    float S2 = 0;
    float T3 = 0;
    float S3 = 0;
};

// Draws the chart frame and the heating curve into the whole of `image`: rise from 30
// degrees, T1 to T2 over S1, the rise to T3 over S2, the hold for S3 and the cooling. The time
// axis spans `timeSpan` seconds: 300 unless a prediction drawn over it needs more.
void drawProfilePreview(QImage& image, const PreviewCurve& curve, const QString& unitText, int timeSpan = 300);

// PreviewProfile for DataRow `dataRow` of the table (empty or non-numeric cells count as 0).
void PreviewProfile(QImage& image, const ProfileTable& table, int dataRow, int timeSpan = 300);

// What a model of the station and board expects of a row's profile: the part's (Tc) and
// the board's (Tb) temperatures as (seconds from the start of the process, temperature),
// in the row's unit. Empty when there is no model for the row.
struct PreviewPrediction
{
    QList<QPointF> tc;
    QList<QPointF> tb;
    QString figures; // the predicted figures, one line for the caption under the preview

    bool isEmpty() const { return tc.size() < 2; }
};

// The time axis a preview needs to show `prediction` whole: 300 s (the preview's own axis) when
// there is none or it ends by then, else its end rounded up to the minute, at most MaxPreviewSpan.
constexpr int MaxPreviewSpan = 900;
int previewTimeSpan(const PreviewPrediction& prediction);

// Draws the predicted curves over a preview drawn by drawProfilePreview for `curve` and
// `timeSpan`, on the same scales: Tc in yellow, Tb in cyan, a dotted line each. The set-value
// curve stays where it is; the predicted curves are clipped at the chart's edges, and a curve
// that goes on past the right edge ends in a small arrow there.
void drawPredictedCurves(QImage& image, const PreviewCurve& curve, const PreviewPrediction& prediction,
                         int timeSpan = 300);

// The empty frame shown until a profile is drawn: unit "℃", top label "20".
void drawPreviewStartupFrame(QImage& image);
