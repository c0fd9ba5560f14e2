/*
 * Supplies the questionnaire's fixed wording and the mapping from the order statements are shown
 * in to the order answers are stored in. The statements sit in one constant table whose rows are
 * found by position, so slot, label and full text all come through the same checked lookup. The
 * dimension of a slot is computed from the slot alone, without the table, and both ways must give
 * the same answer. Numbers out of range end the program instead of yielding a wrong text.
 */
#include "catalogue.h"

#include "teamdata.h"

#include <QtGlobal>

namespace teamGLOBAL {

// Each position of the scale is one stored answer, 0..kHighestAnswer.
static_assert(AnswerScale::size == kHighestAnswer + 1);

namespace {

using enum Dimension;

// The slot order does not follow the display order, so this is a table.
constexpr std::array<Statement, kStatements> kCatalogue{{
    {1, 6, Naehe, 1, u"Es fällt mir leicht, mich anderen gegenüber zu öffnen.", u""},
    {2, 8, Distanz, 1, u"Ich setze mich immer für meine eigenen Interessen ein.", u""},
    {3, 30, Naehe, 1, u"Gefühle sind für mich die wichtigste Triebkraft in der Welt.", u""},
    {4, 1, Dauer, 1, u"Meine Versprechen halte ich in der Regel ein.", u""},
    {5, 32, Distanz, 1, u"Unabhängigkeit von anderen ist für mich das höchste Gut.", u""},
    {6, 2, Naehe, 1, u"Bei persönlichen Schwierigkeiten spreche ich bald mit anderen darüber.", u""},
    {7, 7, Wechsel, 1, u"Ich stehe gern im Mittelpunkt, und es gefällt mir, wenn man über mich spricht.", u""},
    {8, 12, Distanz, 2, u"Bevor ich mir eine Meinung bilde, gehe ich den Dingen nüchtern",
     u"und sachlich auf den Grund."},
    {9, 5, Dauer, 1, u"Mir ist wichtig, mein Leben gut geregelt und im Blick zu haben.", u""},
    {10, 9, Dauer, 2, u"Unvorhergesehene Ereignisse und plötzliche Änderungen",
     u"vereinbarter Pläne sind mir zuwider."},
    {11, 3, Wechsel, 1, u"Ich improvisiere lieber spontan, als zu planen und zu regeln.", u""},
    {12, 4, Distanz, 1, u"Mir ist ein gewisser Abstand zu anderen wichtig, auch wenn das kühl wirkt.", u""},
    {13, 10, Naehe, 1, u"Im Umgang mit anderen ist es mir sehr wichtig, Gefühle zu zeigen.", u""},
    {14, 11, Wechsel, 1, u"Ich mag es lebhaft; Ungeplantes macht das Leben spannend.", u""},
    {15, 13, Dauer, 1, u"Ich lebe in klaren, geordneten Verhältnissen und will alles im Griff haben.", u""},
    {16, 14, Naehe, 1, u"Ich bin gern für andere da, begegne ihnen mit Wärme und helfe gern.", u""},
    {17, 15, Wechsel, 2, u"Das Gewohnte langweilt mich bald. Ich suche neue Herausforderungen,",
     u"neue Menschen und neue Orte."},
    {18, 20, Distanz, 1, u"In Gesprächen ist mir eine sachliche Atmosphäre wichtig, sie fällt mir leicht.", u""},
    {19, 16, Distanz, 1, u"Ich erledige lieber alles allein, als andere um Hilfe zu bitten.", u""},
    {20, 17, Dauer, 1, u"Im Umgang mit anderen zählen für mich Verlässlichkeit, Pünktlichkeit und Regeln.", u""},
    {21, 18, Naehe, 1, u"Konflikten gehe ich aus dem Weg und gebe meist nach, um den Frieden zu wahren.", u""},
    {22, 31, Wechsel, 1, u"Das Leben ist für mich eine Bühne, auf der ich viele Rollen spiele.", u""},
    {23, 24, Distanz, 1, u"Es fällt mir schwer, aus mir herauszugehen oder Gefühle zu zeigen.", u""},
    {24, 19, Wechsel, 2, u"Ich lasse mich gern überraschen", u"und reagiere flexibel auf Neues."},
    {25, 29, Dauer, 1, u"Ich bin erst zufrieden, wenn mein Leben und das meiner Familie geordnet sind.", u""},
    {26, 21, Dauer, 2, u"Ich arbeite zielgerichtet und nach Plan, systematisch",
     u"entlang einer vorgegebenen Struktur."},
    {27, 22, Naehe, 2, u"Was mich an anderen stört, behalte ich für mich,",
     u"denn ich nehme an, dass sie ihre Gründe haben."},
    {28, 23, Wechsel, 2, u"Meist gelingt es mir, andere für mich zu gewinnen,",
     u"sodass sie mir nicht lange böse sein können."},
    {29, 28, Distanz, 1, u"Ich verlasse mich nicht auf andere; am Ende ist jeder mit seinen Problemen allein.", u""},
    {30, 25, Dauer, 2, u"Bevor ich mich entscheide, wäge ich alle absehbaren Möglichkeiten,",
     u"Beweggründe und Folgen ab."},
    {31, 27, Wechsel, 1, u"Ich lebe jeden Tag neu und mache mir wenig Gedanken um die Zukunft.", u""},
    {32, 26, Naehe, 1, u"Um Streit zu verhindern, stelle ich meine eigenen Ziele gern zurück.", u""},
}};

}  // namespace

// Positions start at 1 while stored answers start at 0, so a stored 2 is named by position 3, "in
// hohem Maße".
QString AnswerScale::operator[](int position) const
{
    switch (position) {
    case 1:
        return QStringLiteral("eher nicht");
    case 2:
        return QStringLiteral("teilweise");
    case 3:
        return QStringLiteral("in hohem Maße");
    }
    // qFatal does not return, so no value is needed after it; position 0 ends up here too.
    qFatal("answer position outside 1..3: %d", position);
}

// The row is picked by position, not by searching the number field, so rows must stay in display
// order: number 3 reads index 2. The reference points into a constant table and stays valid for
// the whole run.
const Statement &StatementByNumber(int number)
{
    if (number < 1 || number > kStatements)
        qFatal("statement outside 1..32: %d", number);
    return kCatalogue[std::size_t(number - 1)];
}

// Statement 3, for example, feeds slot 30; a number outside 1..32 ends the program in the lookup.
int SlotOfStatement(int number) { return StatementByNumber(number).slot; }

// Slots cycle through the four dimensions in enum order: slot 6 gives (6 - 1) % 4 = 1, Naehe, as
// the row of statement 1 says. Moving a statement to another slot must keep its dimension column
// in step with this.
Dimension DimensionOfSlot(int slot)
{
    if (slot < 1 || slot > kSlots)
        qFatal("answer slot outside 1..32: %d", slot);
    return Dimension((slot - 1) % kDimensions);
}

QString DimensionName(Dimension dimension)
{
    switch (dimension) {
    case Dauer:
        return QStringLiteral("Dauer");
    case Naehe:
        return QStringLiteral("Nähe");
    case Wechsel:
        return QStringLiteral("Wechsel");
    case Distanz:
        return QStringLiteral("Distanz");
    }
    // Reached only by a value cast from outside the four enumerators; the result is then an empty
    // name.
    return {};
}

QString StatementLabel(int number)
{
    // The width of 2 pads single digits with a space. The statement text goes in last, so a
    // percent sign in it would not be taken for a placeholder.
    return QStringLiteral("%1. %2").arg(number, 2).arg(QString::fromUtf16(StatementByNumber(number).firstLine));
}

QString StatementText(int number)
{
    const Statement &statement = StatementByNumber(number);
    QString text = QString::fromUtf16(statement.firstLine);
    // The table's lines break without a trailing space, so one is added here. The lines field
    // decides, not whether the continuation is empty.
    if (statement.lines == 2)
        text += u' ' + QString::fromUtf16(statement.continuation);
    return text;
}

}  // namespace teamGLOBAL
