#include "seamanswers.h"

#include "paintwatch.h"

#include <QMessageBox>

#include <cstdio>

namespace bench {

namespace {

platform::Button EscapeAnswer(const QList<platform::Button> &buttons)
{
    return buttons.contains(platform::Button::Cancel) ? platform::Button::Cancel : buttons.constLast();
}

}  // namespace

SeamAnswers::SeamAnswers(QString fileToOpen, std::function<void()> onFirstBoxPainted)
    : m_fileToOpen(std::move(fileToOpen)), m_onFirstBoxPainted(std::move(onFirstBoxPainted))
{
    platform::SetPrompter(this);
}

SeamAnswers::~SeamAnswers() { platform::SetPrompter(nullptr); }

platform::Button SeamAnswers::confirm(QWidget *parent, const QString &text, const QList<platform::Button> &buttons)
{
    if (!m_boxShown) {
        m_boxShown = true;
        const auto box = platform::MakeConfirmBox(parent, text, buttons);
        QMessageBox *shown = box.get();
        const PaintWatch watch([shown](QWidget *widget) { return widget == shown; },
                               [this, shown](QWidget *) {
                                   if (m_onFirstBoxPainted)
                                       m_onFirstBoxPainted();
                                   shown->reject();
                               });
        box->exec();
    }
    return EscapeAnswer(buttons);
}

void SeamAnswers::inform(QWidget *, const QString &text)
{
    // Only failures inform during the measured runs; say what went wrong.
    std::fprintf(stderr, "information box: %s\n", qPrintable(text));
}

QString SeamAnswers::openFile(QWidget *, const platform::FileDialogSettings &) { return m_fileToOpen; }
QString SeamAnswers::saveFile(QWidget *, const platform::FileDialogSettings &) { return {}; }

}  // namespace bench
