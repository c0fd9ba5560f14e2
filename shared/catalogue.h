// The questionnaire: the answer scale, the 32 statements and which answer
// slot and dimension each statement feeds.
#pragma once

#include <QString>

#include <array>

namespace teamGLOBAL {

enum class Dimension { Dauer = 0, Naehe = 1, Wechsel = 2, Distanz = 3 };
inline constexpr int kDimensions = 4;
// The order in which every text, table and list names the four dimensions;
// the scores are indexed the same way.
inline constexpr std::array<Dimension, kDimensions> kDimensionOrder{Dimension::Dauer, Dimension::Naehe,
                                                                    Dimension::Wechsel, Dimension::Distanz};
inline constexpr int kStatements = 32;

// The three answers in list order; the stored value is the position - 1.
struct AnswerScale {
    static constexpr int size = 3;
    QString operator[](int position) const;  // position 1..3
};
inline constexpr AnswerScale answerText{};

struct Statement {
    int number;  // display number 1..32
    int slot;    // answer[slot] holds its answer
    Dimension dimension;
    int lines;  // 1 or 2 label lines in the questionnaire
    const char16_t *firstLine;
    const char16_t *continuation;  // second label line, empty for one-liners
};

// Display numbers 1..32.
const Statement &StatementByNumber(int number);
int SlotOfStatement(int number);
Dimension DimensionOfSlot(int slot);
QString DimensionName(Dimension dimension);

// The label text of a statement: the number aligned to two places, then the
// first line (" 1. Es fällt ..." above "10. ...").
QString StatementLabel(int number);
// The whole statement in one sentence, for screen readers.
QString StatementText(int number);

}  // namespace teamGLOBAL
