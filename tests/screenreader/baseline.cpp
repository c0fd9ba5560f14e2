// The same work as Quillon's questionnaire in plain Qt, as a screen reader's
// yardstick: a window whose button "Teammitglied 1" opens a dialog of 32
// statements, each a label that is the buddy of an editable list with a
// placeholder, in a scroll area, and "Alles beantwortet" and "Abbrechen";
// Escape closes it. No accessibility code of its own: what a reader needs
// per key here is what any Qt program of this kind costs.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

namespace {

constexpr int kStatements = 32;

void ShowQuestionnaire(QWidget *parent)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Ermittlung des Quillons"));
    dialog.resize(919, 836);
    auto *scroll = new QScrollArea(&dialog);
    scroll->setWidgetResizable(true);
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    for (int number = 1; number <= kStatements; ++number) {
        auto *label = new QLabel(QStringLiteral("%1. Aussage Nummer %1 des Fragebogens zum Team.").arg(number));
        auto *list = new QComboBox;
        list->setEditable(true);
        list->setInsertPolicy(QComboBox::NoInsert);
        list->setPlaceholderText(QStringLiteral("keine Antwort"));
        list->addItems({QStringLiteral("eher nicht"), QStringLiteral("teilweise"), QStringLiteral("in hohem Maße")});
        list->setCurrentIndex(1);  // "teilweise", as in the team file of the comparison
        label->setBuddy(list);
        grid->addWidget(label, number - 1, 0);
        grid->addWidget(list, number - 1, 1);
    }
    auto *done = new QPushButton(QStringLiteral("Alles beantwortet"));
    auto *cancel = new QPushButton(QStringLiteral("Abbrechen"));
    QObject::connect(done, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    grid->addWidget(done, kStatements, 1);
    grid->addWidget(cancel, kStatements + 1, 1);
    scroll->setWidget(page);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(scroll);
    dialog.exec();
}

}  // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Grundlinie Orvane"));
    auto *member = new QPushButton(QStringLiteral("Teammitglied 1"), &window);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(member);
    QObject::connect(member, &QPushButton::clicked, &window, [&window] { ShowQuestionnaire(&window); });
    window.resize(400, 200);
    window.show();
    member->setFocus();
    return app.exec();
}
