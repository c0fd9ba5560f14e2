#include "memberstyle.h"

#include "teamdata.h"

#include <array>

namespace verrant {

namespace {

// The members' colours; navy stays the team's.
const QColor kMemberColours[] = {
    QColor(0xD6, 0x27, 0x28),  // red
    QColor(0x2C, 0xA0, 0x2C),  // green
    QColor(0xFF, 0x7F, 0x0E),  // orange
    QColor(0x94, 0x67, 0xBD),  // violet
    QColor(0x17, 0xBE, 0xCF),  // cyan
    QColor(0x8C, 0x56, 0x4B),  // brown
    QColor(0xE3, 0x77, 0xC2),  // pink
    QColor(0xBC, 0xBD, 0x22),  // olive
    QColor(0x1F, 0x77, 0xB4),  // light blue
    QColor(0x00, 0x00, 0x00),  // black
    QColor(0x9E, 0xDA, 0xE5),  // pale cyan
    QColor(0xFF, 0xBB, 0x78),  // apricot
};
static_assert(std::size(kMemberColours) == teamGLOBAL::kMaxMembers);

// Four styles and three markers: the style changes with every member, the
// marker with every member of the first three and then every fourth, so
// that a team of one file (at most three) differs in both.
constexpr std::array kMemberLines{Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine};
constexpr std::array kMemberMarkers{Marker::Circle, Marker::Square, Marker::Triangle};
static_assert(kMemberLines.size() * kMemberMarkers.size() >= std::size_t(teamGLOBAL::kMaxMembers));

}  // namespace

MemberStyle MemberStyleOf(int member)
{
    const std::size_t index = std::size_t(member - 1) % std::size(kMemberColours);
    const std::size_t line = index % kMemberLines.size();
    // Member 1..4 take markers 0,1,2,0 shifted by the row of four they are
    // in, which keeps every pair of (line, marker) apart.
    const std::size_t marker = (index + index / kMemberLines.size()) % kMemberMarkers.size();
    return {kMemberColours[index], kMemberLines[line], kMemberMarkers[marker]};
}

QPainterPath MarkerPath(Marker marker, const QPointF &centre, qreal size)
{
    const qreal half = size / 2;
    const QRectF box(centre.x() - half, centre.y() - half, size, size);
    QPainterPath path;
    switch (marker) {
    case Marker::Circle:
        path.addEllipse(box);
        break;
    case Marker::Square:
        path.addRect(box.adjusted(1, 1, -1, -1));  // as heavy as the circle
        break;
    case Marker::Triangle:
        path.addPolygon(QPolygonF{QPointF(centre.x(), box.top()), box.bottomRight(), box.bottomLeft()});
        path.closeSubpath();
        break;
    case Marker::None:
        break;
    }
    return path;
}

}  // namespace verrant
