// A window's control found by its object name, the name its form or its
// constructor gives it, as a test reads it back.
#pragma once

#include <QObject>
#include <QString>

namespace testsupport {

// The child of `parent` (at any depth) of type T named `name`. A window
// without it is a broken window, not a case to test: the test program
// stops with both names rather than dereference nothing.
template <typename T>
T *NamedChild(const QObject *parent, const QString &name)
{
    T *child = parent->findChild<T *>(name);
    if (!child)
        qFatal("%s has no %s named %s", qPrintable(parent->objectName()), T::staticMetaObject.className(),
               qPrintable(name));
    return child;
}

}  // namespace testsupport
