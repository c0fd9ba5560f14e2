// Under a dark desktop palette every text of the windows stays readable: the
// windows are built while a dark application palette is installed, each text
// is photographed on its real background, and its pixels must reach the
// WCAG AA contrast of 4.5:1 against that background.
#include "anwender1.h"
#include "bericht1.h"
#include "team0.h"
#include "team1.h"
#include "teamglobal.h"
#include "verrant.h"
#include "verrant1.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace {

constexpr double kWcagAA = 4.5;

// A dark palette as a dark desktop theme (Adwaita dark) gives it.
QPalette DarkPalette()
{
    const QColor light(0xee, 0xee, 0xee);
    QPalette dark(light, QColor(0x35, 0x35, 0x35), QColor(0x50, 0x50, 0x50), QColor(0x20, 0x20, 0x20),
                  QColor(0x2a, 0x2a, 0x2a), light, Qt::white, QColor(0x2d, 0x2d, 0x2d), QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::ButtonText, light);
    dark.setColor(QPalette::Highlight, QColor(0x35, 0x84, 0xe4));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    dark.setColor(QPalette::PlaceholderText, QColor(0x9a, 0x9a, 0x9a));
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(QPalette::Disabled, role, QColor(0x91, 0x91, 0x91));
    return dark;
}

double Luminance(QRgb rgb)
{
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

double Contrast(QRgb a, QRgb b)
{
    const double first = Luminance(a);
    const double second = Luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// One text of a window, and how to take it away and give it back.
struct Text {
    QWidget *widget;
    QString name;
    std::function<void(bool shown)> show;
};

QList<Text> TextsOf(QWidget *window)
{
    QList<Text> texts;
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (label->text().trimmed().isEmpty() || !label->isVisibleTo(window))
            continue;
        const QString text = label->text();
        texts.append({label, label->objectName() + u' ' + text.left(30),
                      [label, text](bool shown) { label->setText(shown ? text : QString()); }});
    }
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (button->text().isEmpty() || !button->isVisibleTo(window))
            continue;
        const QString text = button->text();
        const QIcon icon = button->icon();
        // Without its glyph, so only the caption changes between the pictures.
        texts.append({button, button->objectName() + u' ' + text, [button, text, icon](bool shown) {
                          button->setIcon(QIcon());
                          button->setText(shown ? text : QString());
                          if (shown)
                              button->setIcon(icon);
                      }});
    }
    for (QComboBox *list : window->findChildren<QComboBox *>()) {
        if (!list->isEditable() || !list->isVisibleTo(window))
            continue;
        texts.append({list, list->objectName(),
                      [list](bool shown) { list->setEditText(shown ? QStringLiteral("in hohem Maße") : QString()); }});
    }
    for (QLineEdit *field : window->findChildren<QLineEdit *>()) {
        if (qobject_cast<QComboBox *>(field->parentWidget()) || !field->isVisibleTo(window))
            continue;
        const QString text = field->text().trimmed().isEmpty() ? QStringLiteral("Anna 3") : field->text();
        texts.append(
            {field, field->objectName(), [field, text](bool shown) { field->setText(shown ? text : QString()); }});
    }
    return texts;
}

// A team of three whose member `m` answered some statements and has a name.
void MemberWithOpenStatements(int m)
{
    teamGLOBAL::ResetProgramState();
    teamGLOBAL::ResetAnswers();
    teamGLOBAL::teamData.count = 3;
    teamGLOBAL::currentMember = std::uint8_t(m);
    teamGLOBAL::SetMemberName(teamGLOBAL::teamData.member(m), QStringLiteral("Anna"));
    for (int slot = 1; slot <= 20; ++slot)
        teamGLOBAL::teamData.member(m).answer(slot) = slot % 3;
}

struct Measured {
    int pixels = 0;        // pixels the text changes
    double strongest = 0;  // contrast of its strongest pixel (the strokes' core)
    QRgb text = 0, background = 0;
};

// Photographs the place of one text on its page with and without the text.
// The pixels that differ are the text's; their contrast is measured against
// what lies there without it.
Measured Measure(QWidget *page, const Text &text)
{
    const QRect place(text.widget->mapTo(page, QPoint()), text.widget->size());
    text.show(false);
    const QImage without = page->grab(place).toImage().convertToFormat(QImage::Format_RGB32);
    text.show(true);
    const QImage with = page->grab(place).toImage().convertToFormat(QImage::Format_RGB32);
    Measured measured;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            const QRgb shown = with.pixel(x, y);
            const QRgb behind = without.pixel(x, y);
            if (shown == behind)
                continue;
            ++measured.pixels;
            const double contrast = Contrast(shown, behind);
            if (contrast > measured.strongest) {
                measured.strongest = contrast;
                measured.text = shown;
                measured.background = behind;
            }
        }
    }
    return measured;
}

// The window measured, and the window that opens it in the program (its
// owner, freed after it).
struct Windows {
    std::unique_ptr<QWidget> opener;
    std::unique_ptr<QWidget> measured;
};

std::function<Windows()> Build(std::function<QWidget *(Windows &)> make)
{
    return [make] {
        Windows windows;
        QWidget *window = make(windows);
        window->setParent(nullptr, window->windowFlags());  // owned here, not by the opener
        windows.measured.reset(window);
        return windows;
    };
}

// The page a text lies on: the window, or the scrolled page inside it, so
// that texts scrolled out of view are photographed as well.
QWidget *PageOf(QWidget *window, QWidget *widget)
{
    const auto *area = window->findChild<QScrollArea *>();
    if (area && area->widget() && area->widget()->isAncestorOf(widget))
        return area->widget();
    return window;
}

}  // namespace

class tst_darktheme : public QObject {
    Q_OBJECT
private slots:
    void init() { QApplication::setPalette(DarkPalette()); }
    void textsKeepTheirContrast_data();
    void textsKeepTheirContrast();
};

void tst_darktheme::textsKeepTheirContrast_data()
{
    QTest::addColumn<std::function<Windows()>>("build");
    QTest::addColumn<int>("minimumTexts");
    QTest::newRow("Quillon's main window") << Build([](Windows &) { return new Tteam0frm; }) << 10;
    QTest::newRow("Quillon's main window, size entered") << Build([](Windows &) {
        auto *window = new Tteam0frm;
        window->findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(QStringLiteral("2"));
        window->findChild<QLineEdit *>(QStringLiteral("Edit1"))->setEnabled(false);
        window->findChild<QAbstractButton *>(QStringLiteral("button1"))->setEnabled(true);
        return window;
    }) << 10;
    QTest::newRow("questionnaire") << Build([](Windows &windows) {
        windows.opener = std::make_unique<Tteam0frm>();
        return new Tteam1frm(windows.opener.get());
    }) << 62;  // 32 statements (two-line ones in one label), 32 lists, buttons, footer
    QTest::newRow("name dialog") << Build([](Windows &windows) {
        windows.opener = std::make_unique<Tteam0frm>();
        return new Tanwender1frm(windows.opener.get());
    }) << 3;
    QTest::newRow("Verrant's main window") << Build([](Windows &) { return new Tverrantfrm; }) << 7;
    QTest::newRow("report dialog") << Build([](Windows &windows) {
        windows.opener = std::make_unique<Tverrantfrm>();
        return new Tbericht1frm(windows.opener.get());
    }) << 6;  // the question, three choices, two buttons
    QTest::newRow("questionnaire of a named member with answers") << Build([](Windows &windows) {
        MemberWithOpenStatements(2);
        windows.opener = std::make_unique<Tteam0frm>();
        auto *window = new Tteam1frm(windows.opener.get());
        window->FormActivate();  // shows the member's answers, name and count
        return window;
    }) << 66;  // as above, and whose it is, the count, the open ones and the button to them
    // The chart window's texts beside the chart; the chart itself is drawn
    // in the design's fixed colours.
    for (const int view : {2, 0})
        QTest::newRow(view ? "chart of member 2" : "team chart") << Build([view](Windows &windows) {
            MemberWithOpenStatements(2);
            windows.opener = std::make_unique<Tverrantfrm>();
            auto *window = new Tverrant1frm(windows.opener.get());
            teamGLOBAL::currentMember = std::uint8_t(view);
            window->show();  // the texts are written as it opens
            return window;
        }) << 3;
}

void tst_darktheme::textsKeepTheirContrast()
{
    QFETCH(std::function<Windows()>, build);
    QFETCH(int, minimumTexts);
    const Windows windows = build();
    QWidget *window = windows.measured.get();
    const QList<Text> texts = TextsOf(window);
    QVERIFY2(texts.size() >= minimumTexts, qPrintable(QString::number(texts.size())));
    for (const Text &text : texts) {
        const Measured measured = Measure(PageOf(window, text.widget), text);
        QVERIFY2(measured.pixels > 0, qPrintable(text.name + QStringLiteral(": no text to be seen")));
        QVERIFY2(measured.strongest >= kWcagAA,
                 qPrintable(QStringLiteral("%1: %2 on %3, contrast %4:1")
                                .arg(text.name, QColor(measured.text).name(), QColor(measured.background).name())
                                .arg(measured.strongest, 0, 'f', 2)));
    }
}

QTEST_MAIN(tst_darktheme)
#include "tst_darktheme.moc"
