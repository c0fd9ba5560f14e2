// Two surveys of the same team compared: before and after a workshop, or a
// year apart. The team's averages and each member found in both by name,
// side by side with the difference. No widgets.
#pragma once

#include "chartlayout.h"
#include "reportpage.h"
#include "scoring.h"
#include "teamdata.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

class QPagedPaintDevice;

namespace verrant {

struct Survey {
    QString file;
    teamGLOBAL::TTeamData team{};
    QDate fileDate;  // when the file was last saved
    QString label;   // what the report calls it; the file's date unless given
};

// The survey in `file`, dated by the file's modification time; `label`
// empty: the date is the label.
Survey MakeSurvey(const QString &file, const teamGLOBAL::TTeamData &team, const QString &label = QString());

// "März;Oktober": the earlier and the later survey's labels; nothing when
// the text is not two labels apart by one semicolon.
std::optional<std::pair<QString, QString>> ParseLabels(const QString &text);

// The difference with its sign: "+3", "−2", "0".
QString SignedDifference(int before, int after);

// How many statements a side of a view answered: a member's own, the
// team's summed over its members.
struct Answered {
    int answered = 0;
    int questions = 0;
    bool complete() const { return answered == questions; }
};

struct ComparedView {
    QString title;      // "Gesamtteam", or the member's name
    QString earlierAs;  // the view in each survey: "Teammitglied 2", "Durchschnitt von 3 Teammitgliedern"
    QString laterAs;
    chart::Scores before{};
    chart::Scores after{};
    ChartLayout chart;
    Answered earlierAnswered;
    Answered laterAnswered;
    QStringList openEarlier;  // team view: the members with open statements, "Jürgen (13 von 32)"
    QStringList openLater;
    QString pairing;  // a member matched other than by the same name: how, in a sentence
};

// A member of the earlier survey and one of the later that are the same
// person, by their names as the surveys show them.
struct NamePair {
    QString earlier;
    QString later;
};
// "Jürgen Groß=Jürgen Gross"; nothing when it is not two names apart by "=".
std::optional<NamePair> ParsePair(const QString &text);

struct ComparisonReport {
    Survey earlier;
    Survey later;
    QDate date;
    QList<ComparedView> views;  // the team first, then each member found in both
    QStringList onlyEarlier;    // members found in one survey only
    QStringList onlyLater;
    QStringList pairedByWriting;  // "Jürgen Groß = Jürgen Gross": matched by FoldedName
    QStringList pairedByHand;     // matched by the pairs given
    // The names of the members found in one survey only that a pair could
    // name: not empty and not another member's name in the same survey.
    QStringList pairableEarlier;
    QStringList pairableLater;
};

// Members are matched, in this order: by the pairs given; by the same name
// (blanks around it left out), in order where a name occurs twice; then by
// the name as people write it (nameinput::FoldedName), where that is one
// member on each side and no other. A member without a name cannot be
// matched.
ComparisonReport MakeComparison(const Survey &earlier, const Survey &later, const QDate &date,
                                const QList<NamePair> &pairs = {});
// Why `pairs` cannot be used (a name that is not in its survey, or not
// once, or a member named in two pairs); empty when they can.
QString PairingProblem(const Survey &earlier, const Survey &later, const QList<NamePair> &pairs);
// The sentence that stands under a side with open statements.
QString OpenStatementsWarning();
// Why there is no comparison while names are hidden: members are matched by
// their names, and hidden names would match them by their number in each
// file, which need not be the same person.
QString HiddenNamesCannotBeMatched();
int PageCount(const ComparisonReport &report);

// The earlier survey's diamond dashed, the later one's solid in the
// window's navy: told apart in colour and in grey print.
reportpage::Diamond EarlierDiamond(const chart::Scores &scores);
reportpage::Diamond LaterDiamond(const ChartLayout &chart, const chart::Scores &scores);

bool PaintComparison(QPagedPaintDevice *device, const ComparisonReport &report);
bool WriteComparison(const ComparisonReport &report, const QString &path, QString *errorText);

// Where the comparison goes: `output` when it names a PDF file, else
// "<stem>-Vergleich.pdf" of the later file, in `output` as a folder or
// beside that file.
QString ComparisonPath(const QString &laterFile, const QString &output);

}  // namespace verrant
