#pragma once

#include <QString>

#include <exception>

// Failures travel as exceptions carrying the text the user sees. The handler
// guard (platform/ui/HandlerGuard.h) shows them; none may cross Qt's event loop.
class Exception : public std::exception
{
public:
    explicit Exception(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString &Message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// The silent abort: cancels an operation without any message of its own.
class EAbort : public Exception
{
public:
    EAbort() : Exception(QStringLiteral("Operation aborted")) {}
};

[[noreturn]] inline void Abort() { throw EAbort(); }

// A failure of the database layer; the message is as a rule the engine's own text.
class EDatabaseError : public Exception
{
public:
    using Exception::Exception;
};

// A failure of a file or folder operation; the message names the file and the reason.
class EFileError : public Exception
{
public:
    using Exception::Exception;
};

// CR LF joins the lines of every message and multi-line SQL text the program builds.
inline const QString LineBreak = QStringLiteral("\r\n");
