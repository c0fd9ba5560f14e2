// Verrant's main window inside the harness, started as the program starts
// it and answered through the prompt seam: the chart and snapshot measures
// press its buttons with the pointer and time what follows in this process,
// where the moment of the press is known exactly.
#pragma once

#include "pointer.h"
#include "prompts.h"

#include <QImage>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class QWidget;
class Tverrant1frm;
class Tverrantfrm;

namespace bench {

class Workspace;

class InProcessVerrant : public platform::Prompter {
public:
    explicit InProcessVerrant(const Workspace &workspace);
    ~InProcessVerrant() override;

    // Shows the main window, which reads the team file and is told "Ja" to
    // saving the graphics; takes the picture "S&chließen" saves. False with
    // `why` when that fails.
    bool Start(QString *why);

    Pointer &pointer() { return m_pointer; }
    // The picture "S&chließen" saves, 32-bit, as taken at the start.
    const QImage &snapshotPicture() const { return m_snapshotPicture; }
    // Where member 1's snapshot lands.
    QString SnapshotPath() const;
    // Information boxes that came up (each one a failure), joined.
    QString Failures() const { return m_failures.join(QStringLiteral("; ")); }

    // Presses "Teammitglied 1" with the pointer and runs `whenSeen` once the
    // chart window is on the screen with its chart; `whenSeen` must close
    // the window, now or later. Returns once the window has closed, with the
    // moment of the release, or 0 when the window was never seen.
    using WhenSeen = std::function<void(Tverrant1frm *window, std::int64_t seenAt)>;
    std::int64_t OpenChart(const WhenSeen &whenSeen);

    platform::Button confirm(QWidget *, const QString &, const QList<platform::Button> &) override;
    void inform(QWidget *, const QString &text) override;
    QString openFile(QWidget *, const platform::FileDialogSettings &) override;
    QString saveFile(QWidget *, const platform::FileDialogSettings &) override;

private:
    bool TakeSnapshotPicture(QString *why);

    const Workspace &m_workspace;
    std::unique_ptr<Tverrantfrm> m_window;
    Pointer m_pointer;
    QStringList m_failures;
    QImage m_snapshotPicture;
};

// Shows `window` on top of the others and waits until the X server has it
// on the screen, so a pointer press at one of its buttons reaches it.
bool BringToFront(QWidget *window);

inline constexpr int kWindowTimeoutMs = 10000;

}  // namespace bench
