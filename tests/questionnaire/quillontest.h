// Helpers for the tests that drive Quillon's real windows.
#pragma once

#include "anwender1.h"
#include "designtable.h"
#include "files.h"
#include "glyphs.h"
#include "modal.h"
#include "team0.h"
#include "team1.h"
#include "teamglobal.h"
#include "teamrecord.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QTest>

#include <functional>
#include <memory>

namespace quillontest {

// Everything teamGLOBAL and Quillon's window modules hold, as at program
// start.
inline void ResetState()
{
    teamGLOBAL::ResetProgramState();
    team0::quitConfirmed = false;
    team1::answersHandled = false;
}

using testsupport::AddDesignColumn;
using testsupport::AddDesignRow;
using testsupport::CheckDesignRow;
using testsupport::FileBytes;
using testsupport::TeamRecord;

// A modal window of class T that has become the active window. Its
// activation handler is queued from the activation event; the action runs
// only once that queued call has gone through, so it sees the window as the
// user does.
template <typename T>
std::unique_ptr<testsupport::ModalHandler> WhenActive(std::function<void(T *)> action)
{
    return std::make_unique<testsupport::ModalHandler>(
        [](QWidget *w) { return qobject_cast<T *>(w) && w->isActiveWindow(); },
        [action](QWidget *w) {
            QCoreApplication::sendPostedEvents();
            action(static_cast<T *>(w));
            // A failed check left the action early: end the modal showing
            // without any handler, so the test reports instead of hanging.
            if (w->isVisible() && QTest::currentTestFailed())
                static_cast<QDialog *>(w)->done(QDialog::Rejected);
        });
}

// Types `text` into `widget` key by key. QTest::keyClicks knows only ASCII
// keys; other characters arrive as a key event carrying the character, as
// from a keyboard layout that has them.
inline void TypeText(QWidget *widget, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() < 0x80) {
            QTest::keyClick(widget, c.toLatin1());
            continue;
        }
        // A character beyond 16 bits (an emoji) arrives as one key press.
        const bool pair = c.isHighSurrogate() && i + 1 < text.size();
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text.mid(i, pair ? 2 : 1), Qt::NoModifier);
        if (pair)
            ++i;
    }
}

// The name dialog: type `name` over the proposed one and press "&OK".
inline std::unique_ptr<testsupport::ModalHandler> NameAs(const QString &name, QString *proposed = nullptr)
{
    return WhenActive<Tanwender1frm>([name, proposed](Tanwender1frm *dialog) {
        if (proposed)
            *proposed = dialog->Edit1->text();
        dialog->Edit1->setText(name);
        dialog->b_ok->click();
    });
}

}  // namespace quillontest
