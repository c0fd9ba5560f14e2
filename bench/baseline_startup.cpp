// Baseline of the start-up measure: the same work as Quillon's start with
// nothing of Quillon's own, in one file. Qt's German texts, one 48-pixel
// window icon, a white main window of the same size with the same page
// (introduction and scale in Arial 15 px, the team-size field, three
// member buttons and two buttons with glyphs, the logo decoded from its
// JPEG and scaled into its box, the footer in Arial 12 px); once the main
// window is active, the question box with its three German buttons. Reports
// the moment the box has been painted and ends.
#include "moment.h"
#include "paintwatch.h"

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QTranslator>

namespace {

constexpr QSize kWindowSize(741, 484);
constexpr QRect kLogoBox(496, 32, 137, 129);

QFont Arial(int pixels)
{
    QFont font;
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    font.setPixelSize(pixels);
    return font;
}

QLabel *Text(const QString &text, const QRect &place, int pixels, QWidget *page)
{
    auto *label = new QLabel(text, page);
    label->setFont(Arial(pixels));
    label->setGeometry(place);
    label->setWordWrap(place.width() > 0);
    if (place.width() == 0)
        label->adjustSize();
    return label;
}

QPushButton *Button(const QString &caption, const QPoint &at, QWidget *page, const QIcon &glyph = {})
{
    auto *button = new QPushButton(caption, page);
    button->setGeometry(QRect(at, QSize(129, 33)));
    if (!glyph.isNull())
        button->setIcon(glyph);
    return button;
}

class MainWindow : public QWidget {
public:
    MainWindow()
    {
        setWindowTitle(QStringLiteral("Ermittlung des Quillons Orvane"));
        setFixedSize(kWindowSize);
        QPalette white = palette();
        white.setColor(QPalette::Window, Qt::white);
        setPalette(white);
        setAutoFillBackground(true);
        Text(QStringLiteral("Die vorliegende Befragung hat das Ziel, das Profil Ihres Teams zu ermitteln und auf "
                            "seine Stärken und Schwächen hinzuweisen."),
             {112, 40, 320, 65}, 15, this);
        Text(QStringLiteral("Entscheiden Sie möglichst spontan, in welchem Ausmaß jede Aussage zutrifft. Sie "
                            "haben die  Auswahl mit den Antwortmöglichkeiten:"),
             {112, 96, 320, 65}, 15, this);
        Text(QStringLiteral("- eher nicht"), {144, 148, 0, 0}, 15, this);
        Text(QStringLiteral("- teilweise"), {144, 165, 0, 0}, 15, this);
        Text(QStringLiteral("- in hohem Maße."), {144, 182, 0, 0}, 15, this);
        Text(QStringLiteral("Anzahl der Teammitglieder"), {16, 232, 174, 20}, 15, this)->setAlignment(Qt::AlignRight);
        auto *edit = new QLineEdit(QStringLiteral(" "), this);
        edit->setFont(Arial(15));
        edit->setGeometry(192, 232, 25, 25);
        for (int member = 1; member <= 3; ++member)
            Button(QStringLiteral("Teammitglied %1").arg(member), {194, 232 + 40 * member}, this)->setEnabled(false);
        Button(QStringLiteral("Abbrechen"), {504, 256}, this, style()->standardIcon(QStyle::SP_DialogCancelButton));
        Button(QStringLiteral("B&eenden"), {504, 304}, this, style()->standardIcon(QStyle::SP_DialogCloseButton));
        auto *logo = new QLabel(this);
        logo->setGeometry(kLogoBox);
        logo->setAlignment(Qt::AlignCenter);
        const QImage decoded = QImageReader(QStringLiteral(":/logo.jpg"), "jpeg").read();
        logo->setPixmap(
            QPixmap::fromImage(decoded.scaled(kLogoBox.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        Text(QStringLiteral("Quillon · Teamprofil-Werkzeug der Marke Orvane · Alle Rechte vorbehalten"),
             {11, 420, 0, 0}, 12, this);
        edit->setFocus();
    }

protected:
    bool event(QEvent *event) override
    {
        // The question comes once the window is the active one, from the
        // event loop, so that the box is modal over a window on the screen.
        if (event->type() == QEvent::WindowActivate && !m_asked) {
            m_asked = true;
            QTimer::singleShot(0, this, [this] { Ask(); });
        }
        return QWidget::event(event);
    }

private:
    void Ask()
    {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Bestätigung"),
                        QStringLiteral("Neue Quillon-Ermittlung?"), QMessageBox::NoButton, this);
        box.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
        box.addButton(QStringLiteral("&Nein"), QMessageBox::NoRole);
        box.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
        const bench::PaintWatch watch([&box](QWidget *widget) { return widget->window() == &box; },
                                      [](QWidget *) { bench::ReportMomentAndExit(); });
        box.exec();
    }

    bool m_asked = false;
};

}  // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Ermittlung Quillon Orvane"));
    QTranslator translator;
    if (translator.load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&translator);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/48/de.orvane.Quillon.png")));
    MainWindow window;
    window.show();
    // Without a window manager nobody hands the keyboard to a new window.
    window.activateWindow();
    return QApplication::exec();
}
