#pragma once

#include <QString>

#include "shell/language.h"

class Recording;

struct PdfReportOptions
{
    QString output;                        // the PDF file
    Language language = Language::English; // printcn.frf and the Chinese texts for Chinese
    QString templateFile;                  // instead of the program's data/print.frf or data/printcn.frf
};

// The record's report as a PDF, made as a record window makes it: the chart drawn with the
// program's settings, the template, the variables. False with the reason.
bool writePdfReport(const Recording& record, const PdfReportOptions& options, QString* error);
