// How a member's diamond is told apart from the others' wherever several
// are drawn together (the team report, the combined report, the chart
// window): a colour, a line style and a marker on its corners. Colour alone
// fails on a grey print-out, so every member differs in line and marker too.
#pragma once

#include <QColor>

namespace verrant {

// What sits on each corner of a diamond.
enum class Marker { None, Circle, Square, Triangle };

struct MemberStyle {
    QColor colour;
    Qt::PenStyle line = Qt::SolidLine;
    Marker marker = Marker::None;
};

// Member m's style (m = 1..12): strong colours that differ from each other
// and from the team's navy; no two of the twelve share both line style and
// marker, and the first four differ in both.
MemberStyle MemberStyleOf(int member);

// The colour alone, for what draws no line (a table's sample, a test).
inline QColor MemberColour(int member) { return MemberStyleOf(member).colour; }

}  // namespace verrant
