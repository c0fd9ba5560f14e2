/*
 * Draws small vector pictures for button icons and remembers on each button which picture it
 * carries. GlyphIcon wraps a GlyphEngine in a QIcon; when Qt needs the icon, the engine scales an
 * 18 by 18 grid to the requested rectangle and PaintGlyph picks the drawing. The button functions
 * go through SetGlyph, which sets the icon and stores the glyph's number in a dynamic property.
 * GlyphOf and the look queries read that property, not the icon.
 */
#include "glyphs.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>

namespace platform {

namespace {

constexpr const char *kGlyphProperty = "platformGlyph";
constexpr int kGlyphSize = 18;

void PaintDoor(QPainter &p)
{
    p.setPen(QPen(QColor(0x5a, 0x3a, 0x1a), 1));
    p.setBrush(QColor(0xb0, 0x7a, 0x40));
    // Half coordinates put the one-unit outline on whole pixels at scale 1: a line centred on 3.5
    // covers 3 to 4.
    p.drawRect(QRectF(3.5, 1.5, 9, 15));  // door leaf
    p.setBrush(QColor(0xf0, 0xd0, 0x40));
    p.drawEllipse(QPointF(10.5, 9.5), 1.2, 1.2);  // handle
    p.setPen(QPen(QColor(0x20, 0x60, 0x20), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(13, 9), QPointF(17, 9));  // way out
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

// A warning sign, as unlike the check mark in shape as in colour, so that
// it is told apart also without colour vision.
void PaintUnfinished(QPainter &p)
{
    p.setPen(QPen(QColor(0x80, 0x50, 0x00), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(0xf5, 0xb0, 0x20));
    p.drawPolygon(QPolygonF({QPointF(9, 1.5), QPointF(17, 16), QPointF(1, 16)}));
    p.setPen(QPen(QColor(0x30, 0x20, 0x00), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9, 6.5), QPointF(9, 10.5));  // the exclamation mark
    p.drawPoint(QPointF(9, 13.5));
}

void PaintGlyph(QPainter &painter, Glyph glyph)
{
    switch (glyph) {
    case Glyph::Door:
        PaintDoor(painter);
        break;
    case Glyph::Check:
        PaintCheck(painter);
        break;
    case Glyph::Cancel:
        PaintCancel(painter);
        break;
    case Glyph::Unfinished:
        PaintUnfinished(painter);
        break;
    }
}

// Draws the glyph anew for every size and device pixel ratio asked for, so it
// stays sharp at any scale factor instead of being stretched from 18 pixels.
class GlyphEngine : public QIconEngine {
public:
    explicit GlyphEngine(Glyph glyph) : m_glyph(glyph) { }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode, QIcon::State) override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // Translating first keeps the offset unscaled. For a 36 by 36 rectangle at (10, 0) the
        // factor is 2, so grid point (9, 9) lands on (28, 18).
        painter->translate(rect.topLeft());
        painter->scale(rect.width() / qreal(kGlyphSize), rect.height() / qreal(kGlyphSize));
        PaintGlyph(*painter, m_glyph);
        painter->restore();
    }

    // Asked for in device pixels: QIcon multiplies by the device pixel ratio
    // first and marks the ratio on the pixmap afterwards.
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        // A new pixmap's content is undefined, so it is cleared before the glyph, which covers
        // only part of it, is drawn.
        pixmap.fill(Qt::transparent);
        {
            // The inner block ends the painter before the pixmap is returned or handed to the
            // style.
            QPainter painter(&pixmap);
            paint(&painter, pixmap.rect(), mode, state);
        }
        // The paint method ignores the mode, so the disabled and selected variants are derived
        // here by the application's style from the finished normal picture.
        if (mode == QIcon::Disabled || mode == QIcon::Selected) {
            QStyleOption option;
            option.palette = QApplication::palette();
            return QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
        }
        return pixmap;
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine *clone() const override { return new GlyphEngine(m_glyph); }
    QString key() const override { return QStringLiteral("platform-glyph"); }

private:
    Glyph m_glyph;
};

}  // namespace

void SetGlyph(QAbstractButton *button, Glyph glyph)
{
    button->setIcon(GlyphIcon(glyph));
    button->setIconSize(QSize(kGlyphSize, kGlyphSize));
    button->setProperty(kGlyphProperty, int(glyph));
}

// The QIcon takes ownership of the engine.
QIcon GlyphIcon(Glyph glyph) { return QIcon(new GlyphEngine(glyph)); }

QPushButton *MakeGlyphButton(const QString &caption, Glyph glyph, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    // Inside a QDialog a push button is auto-default unless told otherwise, and could then take
    // Enter.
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

// A button that never went through SetGlyph has no such property; toInt then gives 0, which is
// Door. Check isValid first where that matters, as the look queries do.
Glyph GlyphOf(const QAbstractButton *button) { return Glyph(button->property(kGlyphProperty).toInt()); }

bool HasOkLook(const QAbstractButton *button)
{
    return button->property(kGlyphProperty).isValid() && GlyphOf(button) == Glyph::Check;
}

void SetUnfinishedLook(QAbstractButton *button, const QString &caption)
{
    SetGlyph(button, Glyph::Unfinished);
    button->setText(caption);
}

bool HasUnfinishedLook(const QAbstractButton *button)
{
    return button->property(kGlyphProperty).isValid() && GlyphOf(button) == Glyph::Unfinished;
}

}  // namespace platform
