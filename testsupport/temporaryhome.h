#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// While it lives, the user's home is a folder of the test's own, with or without a documents
// folder in it.
class TemporaryHome
{
public:
    explicit TemporaryHome(bool withDocuments) : m_before(qgetenv("HOME"))
    {
        if (withDocuments)
            QDir(m_home.path()).mkdir("Documents");
        qputenv("HOME", QFile::encodeName(m_home.path()));
    }
    ~TemporaryHome() { qputenv("HOME", m_before); }
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

    QString path() const { return QDir(m_home.path()).canonicalPath(); }

private:
    QTemporaryDir m_home;
    QByteArray m_before;
};
