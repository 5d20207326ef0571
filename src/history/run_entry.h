#pragma once

#include <array>
#include <optional>

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include "shell/process_window.h"

class Recording;

// What the traceability fields of the bench add to a run: they live in the run history only,
// never in the record file.
struct RunTrace
{
    QString serial;    // the board's serial number, as typed or scanned
    QString reference; // the component's reference designator ("U7")
    QString outcome;   // one of RunEntry::outcomes(), or empty
};

// One saved run, as the run history keeps it. Figures are the Tc figures in the record's
// unit (celsius says which); the window is the one the run was judged against, kept so a
// later change of the process window does not change old verdicts.
struct RunEntry
{
    qint64 id = 0; // the catalogue's row, 0 before it is stored
    QString station;
    QString filePath;
    QString contentHash;  // SHA-256 of the record file's bytes, hex
    QDateTime recordedAt; // the record's own date (local time)
    QString operatorName;
    QString board;
    QString component;
    QString serial;
    QString reference;
    QString outcome;
    bool desoldering = false;
    bool celsius = true;
    double sampleInterval = 0;
    int sampleCount = 0;
    QJsonObject profile; // the profile values of the header: T0..T3, TL, TB, S1..S3, Flow, ...
    std::array<std::optional<double>, ProcessFigureCount> figures{};
    QJsonObject window; // the process window used (Celsius), as windowJson() writes it
    std::optional<double> windowIndex;
    QString verdict; // "pass", "fail" or empty (FigureTexts::verdictKey)
    // Which heat cycle of its board and component the run was (1 for the first), counting
    // every station's runs up to this one by date, as RunCatalog::heatCycles counts them.
    // Filled by the catalogue's list, never stored; 0 without a serial.
    int heatCycle = 0;

    std::optional<double> figure(ProcessFigure f) const { return figures[size_t(f)]; }
    // A figure in Celsius units whatever the record's unit (SPC mixes records).
    std::optional<double> figureCelsius(ProcessFigure f) const;

    // The outcomes an operator can give: "removed", "replaced", "reflowed", "scrapped",
    // "aborted".
    static QStringList outcomes();

    // The run of a saved record: file bytes for the hash, the header, the figures against
    // `window`. The caller sets the station.
    static RunEntry of(const Recording& record, const QString& filePath, const QByteArray& fileBytes,
                       const ProcessWindow& window, const RunTrace& trace);
    static QString hashOf(const QByteArray& fileBytes);

    // Every field, for the local queue and the exports; fromJson(toJson()) gives the same run.
    QJsonObject toJson() const;
    static RunEntry fromJson(const QJsonObject& o);

    static QJsonObject windowJson(const ProcessWindow& window);
    bool operator==(const RunEntry& o) const;
};
