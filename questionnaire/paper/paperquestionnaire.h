// The questionnaire on paper: for members who answer without the computer.
// One A4 sheet, both sides at most: lines for the name, the date and the
// team, then every statement as the questionnaire window numbers and orders
// it, each with a box per answer, headed by the answer's digit and text.
// Painted for a PDF file or a printer; no widgets.
#pragma once

#include "pdfpages.h"

#include <QByteArray>
#include <QPageLayout>
#include <QString>

class QPagedPaintDevice;

namespace paper {

// The file name proposed for the questionnaire.
inline const QString kFileName = QStringLiteral("Fragebogen.pdf");
// The document's title, also in the PDF's properties.
QString Title();
// The document in messages, with its article.
inline const QString kWhat = QStringLiteral("Der Fragebogen");
// What a failed save says before naming the file and the reason.
QString CannotSave();

// The distance from the paper's edge on every side.
inline constexpr qreal kMarginMillimetres = 15;
// The smallest text on the paper: readable for anyone who can read the screen.
inline constexpr qreal kTextPoints = 12;
// The most pages the questionnaire takes: one sheet, printed on both sides.
inline constexpr int kMostPages = 2;

// The heading above the boxes of answer position 1..3: its digit and its
// text ("1 eher nicht").
QString BoxHeading(int position);

// The saved questionnaire's paper: A4 with the questionnaire's margins.
QPageLayout FileLayout();
// The questionnaire's margins on a printer's paper.
QPageLayout PrinterLayout(const QPageLayout &paper);

// Paints the questionnaire onto `device`, from its first page on. False when
// the device cannot be painted on or the statements do not fit kMostPages.
bool PaintQuestionnaire(QPagedPaintDevice *device);

// The questionnaire as PDF bytes on `layout`'s paper; empty when it cannot
// be painted.
QByteArray QuestionnairePdf(const QPageLayout &layout = FileLayout());

// The questionnaire on `layout`'s paper written at `path` by the careful
// writer's rules (pdfpages::WritePdfFile); on failure `errorText` says why
// in German.
bool WriteQuestionnaire(const QString &path, QString *errorText, const QPageLayout &layout = FileLayout());

}  // namespace paper
