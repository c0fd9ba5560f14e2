// Buttons with glyphs: the small pictures beside a button's caption.
#pragma once

#include <QIcon>
#include <QString>

class QAbstractButton;
class QPushButton;
class QWidget;

namespace platform {

enum class Glyph { Door, Check, Cancel, Unfinished };

QIcon GlyphIcon(Glyph glyph);

// A push button with caption and glyph. Buttons never become the dialog's
// default button: Enter moves the focus instead (see keyboard.h).
QPushButton *MakeGlyphButton(const QString &caption, Glyph glyph, QWidget *parent);
// Gives a button made elsewhere, as by a form, its glyph.
void SetGlyph(QAbstractButton *button, Glyph glyph);

// The standard cancel button: "Abbrechen" with its cancel glyph.
QPushButton *MakeCancelButton(QWidget *parent);

// The "done" look of a button: the green check mark, with the caption given.
void SetOkLook(QAbstractButton *button, const QString &caption);
bool HasOkLook(const QAbstractButton *button);
// The look of a button whose work was handed in unfinished: an amber
// warning sign instead of the check mark, with the caption given.
void SetUnfinishedLook(QAbstractButton *button, const QString &caption);
bool HasUnfinishedLook(const QAbstractButton *button);
Glyph GlyphOf(const QAbstractButton *button);

}  // namespace platform
