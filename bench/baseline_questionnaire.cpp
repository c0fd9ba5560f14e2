// Baseline of the questionnaire measure: the same work with nothing of
// Quillon's own. A window with one button; pressed with the pointer, it
// opens a modal window of the questionnaire's size holding a scroll page
// with 32 labels and 32 editable lists of three entries, each showing a
// stored answer. Reports the moment that window is on the screen, counted
// from the release of the press, and ends.
#include "moment.h"
#include "pointer.h"
#include "seen.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <array>

namespace {

constexpr int kStatements = 32;
constexpr QSize kWindowSize(919, 836);
constexpr QSize kPageSize(900, 935);
constexpr int kFirstRowTop = 16;
constexpr int kRowPitch = 28;

class Questionnaire : public QDialog {
public:
    explicit Questionnaire(QWidget *owner) : QDialog(owner)
    {
        resize(kWindowSize);
        auto *scroll = new QScrollArea(this);
        auto *page = new QWidget;
        page->setMinimumSize(kPageSize);
        for (int row = 0; row < kStatements; ++row) {
            const int top = kFirstRowTop + row * kRowPitch;
            auto *label = new QLabel(QStringLiteral("%1. Aussage des Fragebogens Nummer %1").arg(row + 1), page);
            label->setGeometry(16, top, 560, 21);
            auto *list = new QComboBox(page);
            list->setEditable(true);
            list->addItems(
                {QStringLiteral("trifft zu"), QStringLiteral("eher nicht"), QStringLiteral("trifft nicht zu")});
            list->setCurrentIndex(row % 3);
            list->setGeometry(600, top, 140, 21);
            label->setBuddy(list);
            m_lists[row] = list;
        }
        scroll->setWidget(page);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(scroll);
    }

    bool filled() const { return m_lists[kStatements - 1]->currentIndex() == (kStatements - 1) % 3; }

private:
    std::array<QComboBox *, kStatements> m_lists{};
};

}  // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget main;
    auto *button = new QPushButton(QStringLiteral("Teammitglied 1"), &main);
    button->setGeometry(40, 40, 150, 33);
    main.resize(400, 200);

    std::int64_t releasedAt = 0;
    QObject::connect(button, &QPushButton::clicked, &main, [&main] { Questionnaire(&main).exec(); });
    const bench::SeenWatch seen(
        [](QWidget *painted) {
            const auto *window = dynamic_cast<Questionnaire *>(painted->window());
            return window && window->filled();
        },
        [&releasedAt](QWidget *, std::int64_t seenAt) { bench::ReportMomentAndExit(seenAt, releasedAt); });

    bench::Pointer pointer;
    QTimer ready;
    QObject::connect(&ready, &QTimer::timeout, &main, [&] {
        if (!main.windowHandle() || !main.windowHandle()->isExposed())
            return;
        ready.stop();
        pointer.Click(button, [&releasedAt](std::int64_t at) {
            if (at == 0)
                qFatal("the button did not take the press");
            releasedAt = at;
            bench::CountInstructionsFromHere();
        });
    });
    ready.start(2);
    main.show();
    return QApplication::exec();
}
