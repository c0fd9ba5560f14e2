// "Fragebogen &drucken…" in the main window: the questionnaire on paper,
// printed through the print dialog or saved as a PDF file, for members who
// answer without the computer.
#pragma once

#include <QString>

class QWidget;

namespace paperprint {

// The question the button asks first: on paper now, or as a file.
QString ChoiceQuestion();
// The box after saving, naming the file.
QString SavedText(const QString &path);

// Asks whether to print or to save, then does that; every outcome that is
// not plain success is told in a box. The save dialog starts in `folder`.
void OfferQuestionnaire(QWidget *parent, const QString &folder);

}  // namespace paperprint
