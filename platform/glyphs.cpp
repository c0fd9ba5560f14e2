#include "glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>

namespace platform {

namespace {

constexpr const char *kGlyphProperty = "platformGlyph";
constexpr int kGlyphSize = 18;

void PaintDoor(QPainter &p)
{
    p.setPen(QPen(QColor(0x5a, 0x3a, 0x1a), 1));
    p.setBrush(QColor(0xb0, 0x7a, 0x40));
    p.drawRect(QRectF(3.5, 1.5, 9, 15));              // door leaf
    p.setBrush(QColor(0xf0, 0xd0, 0x40));
    p.drawEllipse(QPointF(10.5, 9.5), 1.2, 1.2);      // handle
    p.setPen(QPen(QColor(0x20, 0x60, 0x20), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(13, 9), QPointF(17, 9));       // way out
    p.drawPolyline(QPolygonF({QPointF(15, 7), QPointF(17, 9), QPointF(15, 11)}));
}

void PaintCheck(QPainter &p)
{
    p.setPen(QPen(QColor(0x00, 0x80, 0x00), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(3, 9.5), QPointF(7.5, 14), QPointF(15, 4)}));
}

void PaintCancel(QPainter &p)
{
    p.setPen(QPen(QColor(0xc0, 0x00, 0x00), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4, 4), QPointF(14, 14));
    p.drawLine(QPointF(14, 4), QPointF(4, 14));
}

QPixmap Paint(Glyph glyph)
{
    QPixmap pixmap(kGlyphSize, kGlyphSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    switch (glyph) {
    case Glyph::Door: PaintDoor(painter); break;
    case Glyph::Check: PaintCheck(painter); break;
    case Glyph::Cancel: PaintCancel(painter); break;
    }
    return pixmap;
}

void SetGlyph(QAbstractButton *button, Glyph glyph)
{
    button->setIcon(GlyphIcon(glyph));
    button->setIconSize(QSize(kGlyphSize, kGlyphSize));
    button->setProperty(kGlyphProperty, int(glyph));
}

}  // namespace

QIcon GlyphIcon(Glyph glyph) { return QIcon(Paint(glyph)); }

QPushButton *MakeGlyphButton(const QString &caption, Glyph glyph, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setAutoDefault(false);
    button->setDefault(false);
    SetGlyph(button, glyph);
    return button;
}

QPushButton *MakeCancelButton(QWidget *parent)
{
    return MakeGlyphButton(QStringLiteral("Abbrechen"), Glyph::Cancel, parent);
}

void SetOkLook(QAbstractButton *button, const QString &caption)
{
    SetGlyph(button, Glyph::Check);
    button->setText(caption);
}

Glyph GlyphOf(const QAbstractButton *button)
{
    return Glyph(button->property(kGlyphProperty).toInt());
}

bool HasOkLook(const QAbstractButton *button)
{
    return button->property(kGlyphProperty).isValid() && GlyphOf(button) == Glyph::Check;
}

}  // namespace platform
