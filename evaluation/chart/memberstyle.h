// How a member's diamond is told apart from the others' wherever several
// are drawn together (the team report, the combined report, the chart
// window): a colour, a line style and a marker on its corners. Colour alone
// fails on a grey print-out, so every member differs in line and marker too.
#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointF>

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

// How wide a member's diamond is drawn among others, and the team's average
// beneath them: a broad, see-through band of the team's colour, so that a
// member with the team's profile (always so in a team of one) neither hides
// it nor is hidden by it. In the chart's pixels.
inline constexpr qreal kMemberLineWidth = 2;
inline constexpr qreal kTeamBandWidth = 7;
inline constexpr float kTeamBandOpacity = 0.3F;
// A marker's width on a member's corners.
inline constexpr qreal kMemberMarkerSize = 8;

// The team's colour as the band under its members.
inline QColor TeamBandColour(QColor teamColour)
{
    teamColour.setAlphaF(kTeamBandOpacity);
    return teamColour;
}

// The outline of `marker` of width `size` centred on `centre`, to be filled
// in the member's colour; empty for Marker::None.
QPainterPath MarkerPath(Marker marker, const QPointF &centre, qreal size);

// The colour alone, for what draws no line (a table's sample, a test).
inline QColor MemberColour(int member) { return MemberStyleOf(member).colour; }

}  // namespace verrant
