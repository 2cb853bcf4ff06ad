#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A temporary folder for one test, removed when the test ends.
class TestFolder
{
public:
    TestFolder();

    QString path() const;                         // without trailing slash
    QString file(const QString &name) const;      // path of a file inside it
    void write(const QString &name, const QByteArray &bytes) const;
    QByteArray read(const QString &name) const;   // empty when missing
    bool exists(const QString &name) const;

private:
    QTemporaryDir m_dir;
};
