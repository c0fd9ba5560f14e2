#include "prompts.h"

#include "accessibility.h"
#include "help.h"
#include "windowfit.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>
#include <QTreeView>

#include <algorithm>

namespace platform {

namespace {

// Each box button carries the answer it stands for.
constexpr const char *kAnswerProperty = "platformAnswer";

QString &TitleStore()
{
    static QString title;
    return title;
}

QString Caption(Button button)
{
    switch (button) {
    case Button::Yes:
        return QStringLiteral("&Ja");
    case Button::No:
        return QStringLiteral("&Nein");
    case Button::Ok:
        return QStringLiteral("OK");
    case Button::Cancel:
        return QStringLiteral("Abbrechen");
    case Button::Open:
        return QStringLiteral("Öffnen");
    case Button::Print:
        return QStringLiteral("&Drucken…");
    case Button::Save:
        return QStringLiteral("&Speichern…");
    }
    return {};
}

QMessageBox::ButtonRole Role(Button button)
{
    switch (button) {
    case Button::Yes:
        return QMessageBox::YesRole;
    case Button::No:
        return QMessageBox::NoRole;
    case Button::Ok:
        return QMessageBox::AcceptRole;
    case Button::Cancel:
        return QMessageBox::RejectRole;
    case Button::Open:
    case Button::Print:
    case Button::Save:
        return QMessageBox::ActionRole;
    }
    return QMessageBox::InvalidRole;
}

// Escape and the close box answer with the box's cancel button, or its last
// button when it has none.
Button EscapeAnswer(const QList<Button> &buttons)
{
    return buttons.contains(Button::Cancel) ? Button::Cancel : buttons.constLast();
}

// The window a box or dialog belongs to: the one asked for, else the
// program's active window, else its window in front. A compositor places a
// dialog over the window it belongs to (its transient parent) and lets no
// other window come between them; a box without one goes wherever the
// compositor puts new windows, as a window of its own.
QWidget *Owner(QWidget *parent)
{
    if (parent)
        return parent->window();
    if (QWidget *active = QApplication::activeWindow(); active && !IsHelpWindow(active))
        return active;
    const QWidgetList windows = QApplication::topLevelWidgets();
    const auto shown = std::find_if(windows.crbegin(), windows.crend(), [](const QWidget *window) {
        return window->isVisible() && !IsHelpWindow(window) && window->windowType() != Qt::Desktop;
    });
    return shown != windows.crend() ? *shown : nullptr;
}

class DialogPrompter final : public Prompter {
public:
    Button confirm(QWidget *parent, const QString &text, const QList<Button> &buttons) override
    {
        return Ask(MakeConfirmBox(Owner(parent), text, buttons), EscapeAnswer(buttons));
    }

    Button confirmSafely(QWidget *parent, const QString &text, const QList<Button> &buttons, Button safe) override
    {
        return Ask(MakeConfirmBox(Owner(parent), text, buttons, safe), safe);
    }

    void inform(QWidget *parent, const QString &text) override { MakeInformationBox(Owner(parent), text)->exec(); }

    Button informWithChoice(QWidget *parent, const QString &text, const QList<Button> &buttons) override
    {
        return Ask(MakeInformationBox(Owner(parent), text, buttons), buttons.constLast());
    }

    QString openFile(QWidget *parent, const FileDialogSettings &settings) override
    {
        return Chosen(MakeOpenDialog(Owner(parent), settings));
    }

    QString saveFile(QWidget *parent, const FileDialogSettings &settings) override
    {
        return Chosen(MakeSaveDialog(Owner(parent), settings));
    }
    QStringList openFiles(QWidget *parent, const FileDialogSettings &settings) override
    {
        const std::unique_ptr<QFileDialog> dialog = MakeOpenFilesDialog(Owner(parent), settings);
        return dialog->exec() == QDialog::Accepted ? dialog->selectedFiles() : QStringList();
    }
    bool choosePrinter(QWidget *parent, QPrinter *printer) override
    {
        return MakePrintDialog(Owner(parent), printer)->exec() == QDialog::Accepted;
    }

private:
    static Button Ask(std::unique_ptr<QMessageBox> box, Button escapeAnswer)
    {
        box->exec();
        const QAbstractButton *clicked = box->clickedButton();
        return clicked ? Button(clicked->property(kAnswerProperty).toInt()) : escapeAnswer;
    }

    static QString Chosen(std::unique_ptr<QFileDialog> dialog)
    {
        if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
            return {};
        return dialog->selectedFiles().constFirst();
    }
};

DialogPrompter &RealDialogs()
{
    static DialogPrompter prompter;
    return prompter;
}

Prompter *&Installed()
{
    static Prompter *prompter = nullptr;
    return prompter;
}

Prompter &Current() { return Installed() ? *Installed() : RealDialogs(); }

// The columns of the file dialog's detail list, as Qt's file model has them.
enum FileColumn { kNameColumn, kSizeColumn, kTypeColumn, kDateColumn, kFileColumns };

// Qt's file model writes sizes and dates in the machine's locale ("2.07 KiB",
// "15 Dec 2026"), not in the program's German one: this view of it writes
// them as everything else in the programs is written ("2,1 KB",
// "15.12.2026 14:05").
class GermanFileColumns final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !files)
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        switch (index.column()) {
        case kSizeColumn:
            if (files->isDir(source))
                break;
            // A FIFO, a device or a socket has no size to speak of (Qt's
            // model gives -1 for it, which would show as "-1 Bytes"); its
            // size stays empty, as a folder's does.
            if (!files->fileInfo(source).isFile())
                return QString();
            return QLocale().formattedDataSize(files->size(source), kSizeDecimals, QLocale::DataSizeTraditionalFormat);
        case kDateColumn:
            return QLocale().toString(files->lastModified(source), QStringLiteral("dd.MM.yyyy HH:mm"));
        default:
            break;
        }
        return QIdentityProxyModel::data(index, role);
    }

private:
    static constexpr int kSizeDecimals = 1;
};

// Qt gives the detail list's columns fixed widths from English samples, so
// German types and dates are cut ("unb…nnt"). Size, type and date take the
// width their entries need, and the name takes the rest of the dialog.
void FitFileColumns(QFileDialog *dialog)
{
    auto *details = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!details)
        return;
    QHeaderView *header = details->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(kNameColumn, QHeaderView::Stretch);
    for (int column = kSizeColumn; column < kFileColumns; ++column)
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
}

std::unique_ptr<QFileDialog> MakeFileDialog(QWidget *parent, const FileDialogSettings &settings)
{
    auto dialog = std::make_unique<QFileDialog>(parent);
    dialog->setOption(QFileDialog::DontUseNativeDialog);  // same look and German texts everywhere
    dialog->setProxyModel(new GermanFileColumns(dialog.get()));
    FitFileColumns(dialog.get());
    dialog->setSizeGripEnabled(true);
    if (!settings.initialFolder.isEmpty())
        dialog->setDirectory(settings.initialFolder);
    if (!settings.filter.isEmpty())
        dialog->setNameFilters(settings.filter.split(QStringLiteral(";;")));
    dialog->setDefaultSuffix(settings.defaultSuffix);
    dialog->selectFile(settings.fileName);
    KeepWithinOutput(dialog.get());
    return dialog;
}

// Room in a title bar besides the caption, in title-bar heights: the
// window icon and the buttons (close, maximise, minimise), and a margin.
constexpr int kTitleBarSquares = 5;

// A box is at least as wide as its caption needs, so that the window manager
// shows the caption whole. Qt sizes a box by its text and allows the caption
// only a little: with a short text the caption is cut ("Ermittlu...Orvane").
// The window manager's title font is not known here; the bold application
// font stands in for it.
void MakeRoomForCaption(QMessageBox *box)
{
    auto *grid = qobject_cast<QGridLayout *>(box->layout());
    if (!grid)
        return;
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    const int titleBarHeight = box->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, box);
    const int needed =
        QFontMetrics(titleFont).horizontalAdvance(box->windowTitle()) + kTitleBarSquares * titleBarHeight;
    // Spans the box's width below everything else; Qt sizes the box to its
    // layout's minimum width.
    grid->addItem(new QSpacerItem(needed, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

// A screen reader reads a box's text as it stands and names some marks
// aloud ("gespeichert Doppelpunkt"); it hears the text and the caption with
// pauses instead. The box shows both unchanged.
void SpeakTextWithPauses(QMessageBox *box)
{
    box->setAccessibleName(ForSpeech(box->windowTitle()));
    if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
        label->setAccessibleName(ForSpeech(box->text()));
}

// What every box of ours gets once its buttons are in place. A box is a
// dialog: its title bar has the close box alone, neither minimise nor
// maximise, on toolkit-drawn title bars (Wayland) too.
void Finish(QMessageBox *box)
{
    box->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    MakeRoomForCaption(box);
    SpeakTextWithPauses(box);
}

}  // namespace

void SetPrompter(Prompter *prompter) { Installed() = prompter; }
void SetApplicationTitle(const QString &title) { TitleStore() = title; }
QString ApplicationTitle() { return TitleStore(); }

Button ConfirmBox(QWidget *parent, const QString &text, const QList<Button> &buttons)
{
    return Current().confirm(parent, text, buttons);
}

Button ConfirmBox(QWidget *parent, const QString &text, const QList<Button> &buttons, Button safe)
{
    return Current().confirmSafely(parent, text, buttons, safe);
}

void InformationBox(QWidget *parent, const QString &text) { Current().inform(parent, text); }
Button InformationBox(QWidget *parent, const QString &text, const QList<Button> &buttons)
{
    return Current().informWithChoice(parent, text, buttons);
}
QString OpenFileDialog(QWidget *parent, const FileDialogSettings &settings)
{
    return Current().openFile(parent, settings);
}
QString SaveFileDialog(QWidget *parent, const FileDialogSettings &settings)
{
    return Current().saveFile(parent, settings);
}
QStringList OpenFilesDialog(QWidget *parent, const FileDialogSettings &settings)
{
    return Current().openFiles(parent, settings);
}
bool PrintDialog(QWidget *parent, QPrinter *printer) { return Current().choosePrinter(parent, printer); }

std::unique_ptr<QMessageBox> MakeConfirmBox(QWidget *parent, const QString &text, const QList<Button> &buttons,
                                            std::optional<Button> safe)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::Question, QStringLiteral("Bestätigung"), text,
                                             QMessageBox::NoButton, parent);
    for (const Button button : buttons) {
        QPushButton *pushButton = box->addButton(Caption(button), Role(button));
        pushButton->setProperty(kAnswerProperty, int(button));
        if (button == safe.value_or(buttons.constFirst()))
            box->setDefaultButton(pushButton);
        if (button == safe.value_or(EscapeAnswer(buttons)))
            box->setEscapeButton(pushButton);
    }
    Finish(box.get());
    return box;
}

std::unique_ptr<QMessageBox> MakeInformationBox(QWidget *parent, const QString &text)
{
    auto box =
        std::make_unique<QMessageBox>(QMessageBox::NoIcon, ApplicationTitle(), text, QMessageBox::NoButton, parent);
    box->setEscapeButton(box->addButton(Caption(Button::Ok), QMessageBox::AcceptRole));
    Finish(box.get());
    return box;
}

std::unique_ptr<QMessageBox> MakeInformationBox(QWidget *parent, const QString &text, const QList<Button> &buttons)
{
    auto box =
        std::make_unique<QMessageBox>(QMessageBox::NoIcon, ApplicationTitle(), text, QMessageBox::NoButton, parent);
    for (const Button button : buttons) {
        QPushButton *pushButton = box->addButton(Caption(button), Role(button));
        pushButton->setProperty(kAnswerProperty, int(button));
        // Enter and Escape only acknowledge, as in any information box.
        if (button == buttons.constLast()) {
            box->setDefaultButton(pushButton);
            box->setEscapeButton(pushButton);
        }
    }
    Finish(box.get());
    return box;
}

std::unique_ptr<QFileDialog> MakeOpenDialog(QWidget *parent, const FileDialogSettings &settings)
{
    auto dialog = MakeFileDialog(parent, settings);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(settings.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    return dialog;
}

std::unique_ptr<QFileDialog> MakeOpenFilesDialog(QWidget *parent, const FileDialogSettings &settings)
{
    auto dialog = MakeFileDialog(parent, settings);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    return dialog;
}

std::unique_ptr<QFileDialog> MakeSaveDialog(QWidget *parent, const FileDialogSettings &settings)
{
    auto dialog = MakeFileDialog(parent, settings);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setOption(QFileDialog::DontConfirmOverwrite, false);  // ask before replacing a file
    return dialog;
}

std::unique_ptr<QPrintDialog> MakePrintDialog(QWidget *parent, QPrinter *printer)
{
    auto dialog = std::make_unique<QPrintDialog>(printer, parent);
    // Pages and copies only: the report decides its own layout.
    dialog->setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog->setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    // Paper only. The dialog's own file output opens the chosen name while
    // it is still shown (a FIFO there stops the program for good) and then
    // writes into whatever is at the name; a file is saved with the
    // program's own careful writer instead.
    dialog->setOption(QAbstractPrintDialog::PrintToFile, false);
    KeepWithinOutput(dialog.get());
    return dialog;
}

}  // namespace platform
