// Stands in for the desktop's PDF viewer while it lives: what "Öffnen" asked
// the desktop to open, without starting any program.
#pragma once

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QUrl>

namespace testsupport {

class ViewerStub : public QObject {
    Q_OBJECT
public:
    ViewerStub() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~ViewerStub() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};

}  // namespace testsupport
