// The help key: F1 in any window of the program opens the Kurzanleitung.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QCloseEvent;
class QTextBrowser;

namespace platform {

// Where the guide is looked for, first match wins: beside the program's
// installed data ("../share/quillon" from the executable's folder); the
// build tree mirrors that place.
QStringList GuideLocations();
// Tests point the search elsewhere; an empty list restores the default.
void SetGuideLocations(const QStringList &paths);

// The guide's Markdown followed by the version and the publisher line, or,
// when no guide is found, a German message saying where it was looked for.
QString HelpMarkdown();

// The help window: the guide in a text browser and a close button.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget *parent);
    QTextBrowser *browser() const { return m_browser; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QTextBrowser *m_browser;
};

// Opens the help window over `over` (a window of ours), or brings the one
// that is already open to the front.
HelpWindow *ShowHelp(QWidget *over);

// Makes F1 open the help window in every window of the application,
// message boxes and file dialogs included.
void InstallHelpKey();

// True for the help window; coming back from it is no activation of the
// window below (that would redo work the user did not ask for).
bool IsHelpWindow(const QWidget *window);

}  // namespace platform
