/*
 * Runs xprop, xwininfo and xdotool as child processes and turns their printed answers into Qt
 * rectangles and margins. Queries go through Run() and a small text parser, while input goes
 * through XDoTool(), which discards the output. ScreenRect() is the exception: it asks Qt and
 * scales to device pixels, so that its result can be compared with the server's rectangles or
 * clicked on.
 */
#include "xdesktop.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>

namespace xdesktop {

namespace {

QString Run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A program that cannot be started also ends up here. qFail() records the failure but does not
    // leave the test function, so callers carry on with an empty answer. The exit code is not
    // looked at: a tool that reports an error still returns its output.
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        QTest::qFail(qPrintable(QStringLiteral("%1 did not finish").arg(program)), __FILE__, __LINE__);
        return {};
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// The numbers after "NAME = " in xprop's answer; none when it has none.
QList<int> PropertyNumbers(const QStringList &xpropArguments)
{
    // All or nothing: "NAME = 4, 5, 28, 6" gives four numbers, but a single part that is no number
    // empties the list, so callers treat the property as absent.
    const QString answer = Run(QStringLiteral("xprop"), xpropArguments);
    const qsizetype equals = answer.indexOf(QLatin1Char('='));
    if (equals < 0)
        return {};
    QList<int> numbers;
    for (const QString &part : answer.mid(equals + 1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int number = part.trimmed().toInt(&ok);
        if (!ok)
            return {};
        numbers << number;
    }
    return numbers;
}

int WininfoField(const QString &answer, const QString &field)
{
    // Anchored to the line start, so that a field is found by its whole label: "  Width: 640"
    // gives 640. A missing field gives 0, because the empty capture converts to 0.
    const QRegularExpression pattern(QStringLiteral("^\\s*%1:\\s*(-?\\d+)").arg(QRegularExpression::escape(field)),
                                     QRegularExpression::MultilineOption);
    return pattern.match(answer).captured(1).toInt();
}

QString Id(WId window) { return QString::number(window); }

// Returns when xdotool has exited, which does not mean the program has handled the events; the
// caller has to wait for their effect.
void XDoTool(const QStringList &arguments) { Run(QStringLiteral("xdotool"), arguments); }

QString RectText(const QRect &rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

}  // namespace

QRect WorkArea()
{
    const QList<int> area =
        PropertyNumbers({QStringLiteral("-root"), QStringLiteral("-notype"), QStringLiteral("_NET_WORKAREA")});
    // The property holds four numbers per desktop; the first four, those of the first desktop, are
    // used.
    if (area.size() >= 4)
        return QRect(area[0], area[1], area[2], area[3]);
    const QString root = Run(QStringLiteral("xwininfo"), {QStringLiteral("-root")});
    return QRect(0, 0, WininfoField(root, QStringLiteral("Width")), WininfoField(root, QStringLiteral("Height")));
}

std::optional<QMargins> FrameExtents(WId window)
{
    const QList<int> extents = PropertyNumbers(
        {QStringLiteral("-id"), Id(window), QStringLiteral("-notype"), QStringLiteral("_NET_FRAME_EXTENTS")});
    if (extents.size() != 4)
        return std::nullopt;
    // The property's order is left, right, top, bottom, but QMargins takes left, top, right,
    // bottom: 4, 5, 28, 6 becomes QMargins(4, 28, 5, 6).
    return QMargins(extents[0], extents[2], extents[1], extents[3]);
}

QRect ClientRect(WId window)
{
    const QString info = Run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), Id(window)});
    return QRect(WininfoField(info, QStringLiteral("Absolute upper-left X")),
                 WininfoField(info, QStringLiteral("Absolute upper-left Y")),
                 WininfoField(info, QStringLiteral("Width")), WininfoField(info, QStringLiteral("Height")));
}

QRect FrameRect(WId window)
{
    const std::optional<QMargins> extents = FrameExtents(window);
    if (!extents)
        return {};
    // A client at 100,100 of 800x600 with margins 4, 28, 5, 6 gives a frame at 96,72 of 809x634.
    return ClientRect(window).marginsAdded(*extents);
}

QRect ScreenRect(const QWidget *widget) { return ScreenRect(widget, widget->rect()); }

QRect ScreenRect(const QWidget *widget, const QRect &local)
{
    // The screens of these tests start at the origin: device pixels are the
    // logical ones times the ratio.
    const qreal ratio = widget->devicePixelRatioF();
    const QRectF global(QPointF(widget->mapToGlobal(local.topLeft())), QSizeF(local.size()));
    // Rounds outwards, so partly covered pixels count: at ratio 1.5, a 5x5 area at 10,10 becomes
    // 15,15 with 7.5x7.5, then 8x8.
    return QRectF(global.topLeft() * ratio, global.size() * ratio).toAlignedRect();
}

void Click(const QPoint &devicePoint)
{
    // The server takes XTest's motion and button in order, so the click lands
    // at the new place. (xdotool's --sync waits forever when the pointer is
    // there already.)
    XDoTool({QStringLiteral("mousemove"), QString::number(devicePoint.x()), QString::number(devicePoint.y()),
             QStringLiteral("click"), QStringLiteral("1")});
}

void ClickCentre(const QWidget *widget) { Click(ScreenRect(widget).center()); }

void ClickWith(const QString &key, const QPoint &devicePoint)
{
    // One command line holds the key down across the click and lets it go afterwards, so no later
    // input sees it pressed.
    XDoTool({QStringLiteral("keydown"), key, QStringLiteral("mousemove"), QString::number(devicePoint.x()),
             QString::number(devicePoint.y()), QStringLiteral("click"), QStringLiteral("1"), QStringLiteral("keyup"),
             key});
}

void Press(const QPoint &devicePoint)
{
    XDoTool({QStringLiteral("mousemove"), QString::number(devicePoint.x()), QString::number(devicePoint.y()),
             QStringLiteral("mousedown"), QStringLiteral("1")});
}

void Release() { XDoTool({QStringLiteral("mouseup"), QStringLiteral("1")}); }

void Type(const QString &text)
{
    XDoTool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
}

void Key(const QString &keys) { XDoTool({QStringLiteral("key"), keys}); }

QString Describe(WId window)
{
    const std::optional<QMargins> extents = FrameExtents(window);
    const QRect client = ClientRect(window);
    const QRect area = WorkArea();
    QString text = QStringLiteral("client ") + RectText(client);
    if (extents)
        text += QStringLiteral(", frame extents %1,%2,%3,%4 (left, right, top, bottom)")
                    .arg(extents->left())
                    .arg(extents->right())
                    .arg(extents->top())
                    .arg(extents->bottom());
    else
        text += QStringLiteral(", no frame extents");
    return text + QStringLiteral(", work area ") + RectText(area);
}

}  // namespace xdesktop
