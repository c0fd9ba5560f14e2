// Resident memory as windows come and go, to find what a long session keeps.
//
//   bench_growth --verrant TEAM.dat [--app-palette]
//       opens chart windows one after another (members 1, 2, 3, the team,
//       again), each closed with "S&chließen" once it is on the screen,
//       with the graphics saved; reports the resident memory after 10 and
//       after 100 of them;
//   bench_growth --quillon [--app-palette]
//       a new survey of three: each member's questionnaire is opened,
//       scrolled through, answered, closed with "Alles beantwortet" and
//       named; reports the resident memory after the first and after the
//       third member.
//
// --app-palette gives the application one white palette and takes the
// windows' own palettes back to it, so that the figures with a shared
// palette can be had before the programs set one themselves.
//
// Output: "after <n> <KiB>" per reading, then the moment line.
#include "anwender1.h"
#include "application.h"
#include "chartdrawn.h"
#include "moment.h"
#include "prompts.h"
#include "team0.h"
#include "team1.h"
#include "teamglobal.h"
#include "verrant.h"
#include "verrant1.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QLineSeries>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstring>
#include <functional>

namespace {

// Every question gets its first button ("Ja", "OK"); the open dialog gives
// the data file; nothing is shown.
class FirstButtonAnswers : public platform::Prompter {
public:
    explicit FirstButtonAnswers(QString file) : m_file(std::move(file)) { platform::SetPrompter(this); }
    ~FirstButtonAnswers() override { platform::SetPrompter(nullptr); }
    platform::Button confirm(QWidget *, const QString &, const QList<platform::Button> &buttons) override
    {
        return buttons.constFirst();
    }
    void inform(QWidget *, const QString &text) override
    {
        std::fprintf(stderr, "information box: %s\n", qPrintable(text));
    }
    QString openFile(QWidget *, const platform::FileDialogSettings &) override { return m_file; }
    QString saveFile(QWidget *, const platform::FileDialogSettings &) override { return {}; }

private:
    QString m_file;
};

// One white palette for the whole application; widgets that set a palette
// of their own get the application's back as they are polished.
class SharedPalette : public QObject {
public:
    SharedPalette()
    {
        QPalette white = QApplication::style()->standardPalette();
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            white.setColor(group, QPalette::Window, Qt::white);
            white.setColor(group, QPalette::WindowText, Qt::black);
            white.setColor(group, QPalette::Base, Qt::white);
            white.setColor(group, QPalette::Text, Qt::black);
            white.setColor(group, QPalette::Button, QColor(0xF0, 0xF0, 0xF0));
            white.setColor(group, QPalette::ButtonText, Qt::black);
        }
        white.setColor(QPalette::Disabled, QPalette::Window, Qt::white);
        white.setColor(QPalette::Disabled, QPalette::Base, QColor(0xF0, 0xF0, 0xF0));
        white.setColor(QPalette::Disabled, QPalette::Button, QColor(0xF0, 0xF0, 0xF0));
        for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            white.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
        QApplication::setPalette(white);
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Polish && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget->testAttribute(Qt::WA_SetPalette))
                widget->setPalette(QPalette());
        }
        return false;
    }
};

// Runs `step` every few milliseconds, from whatever event loop is running.
// A step that starts a modal window posts it (Later), so that the step
// returns and the timer keeps firing inside the window's own loop.
void Later(std::function<void()> action) { QTimer::singleShot(0, qApp, std::move(action)); }

bool OnScreen(const QWidget *window)
{
    return window->isVisible() && window->windowHandle() && window->windowHandle()->isExposed();
}

void Reading(int count)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::printf("after %d %ld\n", count, bench::ResidentKib());
    std::fflush(stdout);
}

int ChartWindows(const QString &dataFile, int first, int last)
{
    FirstButtonAnswers answers(dataFile);
    Tverrantfrm verrantfrm;
    QPushButton *const views[] = {verrantfrm.Button1, verrantfrm.Button2, verrantfrm.Button3, verrantfrm.Button13};
    int opened = 0;
    int ticksOnScreen = 0;
    bool busy = false;  // a press is posted and its window not yet closed
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto *chart = qobject_cast<Tverrant1frm *>(QApplication::activeModalWidget());
        if (chart) {
            // One more round of events after it came on the screen, so its
            // paint has gone through, then close it as the user does.
            if (OnScreen(chart) && bench::DiamondDrawnIn(*chart) && ++ticksOnScreen == 2)
                Later([chart] { chart->button_ende->click(); });
            return;
        }
        if (busy || verrantfrm.Edit1->text().isEmpty() || QApplication::activeModalWidget())
            return;
        if (opened == first)
            Reading(opened);
        if (opened == last) {
            Reading(opened);
            bench::ReportMomentAndExit();
        }
        busy = true;
        ticksOnScreen = 0;
        QPushButton *view = views[opened % 4];
        ++opened;
        Later([&busy, view] {
            view->click();  // returns once the chart window has closed
            busy = false;
        });
    });
    driver.start(5);
    verrantfrm.show();
    return QApplication::exec();
}

void AnswerQuestionnaire(Tteam1frm *questionnaire, int member)
{
    for (int slot = 1; slot <= 32; ++slot)
        questionnaire->ComboBox(slot)->setCurrentIndex((slot + member) % 3);
    questionnaire->BitBtn1->click();  // asks for the name, then closes
}

int Questionnaires(int first, int last)
{
    FirstButtonAnswers answers{QString()};
    Tteam0frm team0frm;
    int done = 0;
    int ticksOnScreen = 0;
    bool sizeGiven = false;
    bool busy = false;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *questionnaire = qobject_cast<Tteam1frm *>(modal)) {
            if (!OnScreen(questionnaire))
                return;
            // Scrolled to the end, as a user reads down the page, then
            // answered once the end has been painted.
            ++ticksOnScreen;
            if (ticksOnScreen == 2) {
                QScrollBar *bar = questionnaire->scrollArea->verticalScrollBar();
                bar->setValue(bar->maximum());
            } else if (ticksOnScreen == 4) {
                Later([questionnaire, done] { AnswerQuestionnaire(questionnaire, done); });
            }
            return;
        }
        if (auto *name = qobject_cast<Tanwender1frm *>(modal)) {
            if (OnScreen(name) && name->Edit1->text().isEmpty()) {
                name->Edit1->setText(QStringLiteral("Mitglied %1").arg(done));
                Later([name] { name->b_ok->click(); });
            }
            return;
        }
        if (busy || modal || teamGLOBAL::firstActivation)
            return;
        if (!sizeGiven) {
            // The survey's first question ("Neue Quillon-Ermittlung?") was
            // answered "Ja"; the team size follows.
            sizeGiven = true;
            team0frm.Edit1->setText(QString::number(last));
            team0frm.Edit1Exit();
            return;
        }
        if (done == first)
            Reading(done);
        if (done == last) {
            Reading(done);
            bench::ReportMomentAndExit();
        }
        busy = true;
        ticksOnScreen = 0;
        ++done;
        QPushButton *button = team0frm.MemberButton(done);
        Later([&busy, button] {
            button->click();  // returns once the questionnaire has closed
            busy = false;
        });
    });
    driver.start(5);
    team0frm.show();
    return QApplication::exec();
}

}  // namespace

int main(int argc, char *argv[])
{
    const bool verrant = argc >= 3 && std::strcmp(argv[1], "--verrant") == 0;
    const bool quillon = argc >= 2 && std::strcmp(argv[1], "--quillon") == 0;
    const bool appPalette = std::strcmp(argv[argc - 1], "--app-palette") == 0;
    if (!verrant && !quillon) {
        std::fputs("usage: bench_growth --verrant DATAFILE [--app-palette] | --quillon [--app-palette]\n", stderr);
        return 2;
    }
    if (!platform::DisplayAvailable()) {
        std::fputs("bench_growth needs a display\n", stderr);
        return 1;
    }
    QApplication app(argc, argv);
    if (!platform::PrepareApplication(app, QStringLiteral("bench_growth"), {teamGLOBAL::CodePageProblem}))
        return 1;
    std::unique_ptr<SharedPalette> palette;
    if (appPalette)
        palette = std::make_unique<SharedPalette>();
    if (verrant)
        return ChartWindows(QString::fromLocal8Bit(argv[2]), 10, 100);
    return Questionnaires(1, 3);
}
