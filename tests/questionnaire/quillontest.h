// Helpers for the tests that drive Quillon's real windows.
#pragma once

#include "anwender1.h"
#include "files.h"
#include "modal.h"
#include "team0.h"
#include "team1.h"
#include "teamglobal.h"

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QtEndian>

#include <cstring>
#include <functional>
#include <memory>

namespace quillontest {

// Everything teamGLOBAL and the window modules hold, as at program start.
inline void ResetState()
{
    teamGLOBAL::teamData = {};
    teamGLOBAL::teamFileName.clear();
    teamGLOBAL::firstActivation = false;
    teamGLOBAL::currentMember = 0;
    team0::quitConfirmed = false;
    team1::answersHandled = false;
}

// A data file as bytes, built by offsets rather than by the code under test.
class RecordBytes {
public:
    RecordBytes() : m_bytes(int(teamGLOBAL::kRecordSize), '\0')
    {
        for (int i = 1; i <= teamGLOBAL::kMaxMembers; ++i)
            for (int k = 1; k <= teamGLOBAL::kSlots; ++k)
                setAnswer(i, k, -1);
    }
    explicit RecordBytes(QByteArray bytes) : m_bytes(std::move(bytes)) {}

    RecordBytes &setCount(int count) { m_bytes[0] = char(count); return *this; }
    RecordBytes &setAnswer(int member, int slot, qint32 value)
    {
        qToLittleEndian(value, m_bytes.data() + teamGLOBAL::AnswerOffset(member, slot));
        return *this;
    }
    RecordBytes &setDone(int member, int done) { m_bytes[qsizetype(teamGLOBAL::DoneOffset(member))] = char(done); return *this; }
    RecordBytes &setName(int member, const QByteArray &cp1252)
    {
        const auto offset = qsizetype(teamGLOBAL::NameOffset(member));
        m_bytes[offset] = char(cp1252.size());
        std::memcpy(m_bytes.data() + offset + 1, cp1252.constData(), size_t(cp1252.size()));
        return *this;
    }
    // Bytes without meaning (alignment), to see that they survive a round trip.
    RecordBytes &fillAlignment(char value)
    {
        for (int i = 1; i <= 3; ++i)
            m_bytes[i] = value;
        for (int member = 1; member <= teamGLOBAL::kMaxMembers; ++member) {
            const auto name = qsizetype(teamGLOBAL::NameOffset(member));
            const auto done = qsizetype(teamGLOBAL::DoneOffset(member));
            for (int i = 0; i < 3; ++i) {
                m_bytes[name + 41 + i] = value;
                m_bytes[done + 1 + i] = value;
            }
        }
        return *this;
    }

    int count() const { return quint8(m_bytes[0]); }
    qint32 answer(int member, int slot) const
    {
        return qFromLittleEndian<qint32>(m_bytes.constData() + teamGLOBAL::AnswerOffset(member, slot));
    }
    int done(int member) const { return quint8(m_bytes[qsizetype(teamGLOBAL::DoneOffset(member))]); }
    QByteArray name(int member) const
    {
        const auto offset = qsizetype(teamGLOBAL::NameOffset(member));
        return m_bytes.mid(offset + 1, quint8(m_bytes[offset]));
    }
    int nameLength(int member) const { return quint8(m_bytes[qsizetype(teamGLOBAL::NameOffset(member))]); }

    const QByteArray &bytes() const { return m_bytes; }
    bool writeTo(const QString &path) const { return testsupport::WriteFile(path, m_bytes); }

private:
    QByteArray m_bytes;
};

inline QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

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
