/*
 * Matches names left over from two lists. Pairing takes one entry from each of the first two lists
 * and joins them in a new entry of the third; undoing a pair puts both names back. A name
 * therefore stands in one list at a time, and the third list alone holds the result. Row changes
 * in the lists run UpdateButtons, which enables an action only while the entries it needs are
 * chosen. Ask runs the dialog modally and reads the pairs only after it was accepted.
 */
#include "paaren1.h"

#include "accessibility.h"
#include "branding.h"
#include "keyboard.h"
#include "palette.h"
#include "windowfit.h"

namespace {

// A pair's earlier and later name, kept on its entry.
constexpr int kEarlierRole = Qt::UserRole;
constexpr int kLaterRole = Qt::UserRole + 1;
constexpr QSize kDialogSize(520, 440);

QString PairText(const QString &earlier, const QString &later) { return QStringLiteral("%1 = %2").arg(earlier, later); }

// Takes the current entry out of `list`; its text.
QString TakeCurrent(QListWidget *list)
{
    // takeItem hands the entry over to the caller, so the unique_ptr deletes it once its text is
    // copied. Without a current row it gives null, and the text is empty.
    std::unique_ptr<QListWidgetItem> item(list->takeItem(list->currentRow()));
    return item ? item->text() : QString();
}

}  // namespace

Tpaaren1frm::Tpaaren1frm(const QStringList &earlier, const QStringList &later, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("paaren1frm"));
    setWindowTitle(QStringLiteral("Teammitglieder zuordnen"));
    platform::UseDesignLook(this);
    setFont(platform::ArialFont(13));
    // The controls exist only from here on; whatever touches a button or list must come later.
    setupUi(platform::MakeFormPage(this));
    for (QPushButton *button : {b_paaren, b_loesen, b_ok, b_abbrechen})
        button->setFont(platform::SansSerifFont(11));
    ListBox1->addItems(earlier);
    ListBox2->addItems(later);

    // A screen reader names each list by its label and says what the
    // buttons do with the entries chosen.
    setAccessibleName(platform::ForSpeech(windowTitle()));
    setAccessibleDescription(platform::ForSpeech(Label1->text()));
    ListBox1->setAccessibleName(QStringLiteral("Nur in der früheren Ermittlung"));
    ListBox2->setAccessibleName(QStringLiteral("Nur in der späteren Ermittlung"));
    ListBox3->setAccessibleName(QStringLiteral("Gepaart"));
    b_paaren->setAccessibleDescription(
        QStringLiteral("Die gewählten Namen links und rechts als dieselbe Person zuordnen"));
    b_loesen->setAccessibleDescription(QStringLiteral("Das gewählte Paar wieder lösen"));
    b_ok->setAccessibleDescription(QStringLiteral("Den Vergleich mit diesen Paaren schreiben"));

    connect(b_paaren, &QPushButton::clicked, this, &Tpaaren1frm::b_paarenClick);
    connect(b_loesen, &QPushButton::clicked, this, &Tpaaren1frm::b_loesenClick);
    connect(b_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(b_abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    for (QListWidget *list : {ListBox1, ListBox2, ListBox3})
        connect(list, &QListWidget::currentRowChanged, this, &Tpaaren1frm::UpdateButtons);
    // Enter in a list pairs or goes on only through its buttons: no default
    // button takes it away from the lists.
    b_ok->setAutoDefault(false);
    // The connections report only later changes, so the first state is set by hand.
    UpdateButtons();
    platform::FixAndCentre(this, kDialogSize);
    ListBox1->setFocus();
    platform::FocusWithFrameLater(ListBox1);
}

QList<verrant::NamePair> Tpaaren1frm::Pairs() const
{
    QList<verrant::NamePair> pairs;
    for (int row = 0; row < ListBox3->count(); ++row) {
        const QListWidgetItem *item = ListBox3->item(row);
        // The names come from the entry's data, not from splitting its text, since a name may
        // itself contain " = ".
        pairs.append({item->data(kEarlierRole).toString(), item->data(kLaterRole).toString()});
    }
    return pairs;
}

std::optional<QList<verrant::NamePair>> Tpaaren1frm::Ask(QWidget *parent, const QStringList &earlier,
                                                         const QStringList &later)
{
    Tpaaren1frm paaren1frm(earlier, later, parent);
    if (paaren1frm.exec() != QDialog::Accepted)
        return std::nullopt;
    return paaren1frm.Pairs();
}

void Tpaaren1frm::b_paarenClick()
{
    // Checked before anything is taken: otherwise one name could leave its list without a partner
    // and be lost.
    if (!ListBox1->currentItem() || !ListBox2->currentItem())
        return;
    const QString earlier = TakeCurrent(ListBox1);
    const QString later = TakeCurrent(ListBox2);
    // Naming ListBox3 as parent appends the entry and makes the list its owner; "Hans" and
    // "Johannes" show as "Hans = Johannes".
    auto *pair = new QListWidgetItem(PairText(earlier, later), ListBox3);
    pair->setData(kEarlierRole, earlier);
    pair->setData(kLaterRole, later);
    ListBox3->setCurrentItem(pair);
    UpdateButtons();
}

void Tpaaren1frm::b_loesenClick()
{
    const QListWidgetItem *pair = ListBox3->currentItem();
    if (!pair)
        return;
    // Both names must be read before the entry holding them is deleted. They return at the end of
    // their lists, not at their old places.
    ListBox1->addItem(pair->data(kEarlierRole).toString());
    ListBox2->addItem(pair->data(kLaterRole).toString());
    // takeItem only detaches the entry, hence the delete; `pair` dangles afterwards.
    delete ListBox3->takeItem(ListBox3->currentRow());
    UpdateButtons();
}

void Tpaaren1frm::UpdateButtons()
{
    b_paaren->setEnabled(ListBox1->currentItem() && ListBox2->currentItem());
    b_loesen->setEnabled(ListBox3->currentItem() != nullptr);
}
