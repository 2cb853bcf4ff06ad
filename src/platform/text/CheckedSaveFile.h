#pragma once

#include <QIODevice>
#include <QString>

// Replaces a file as a whole or not at all, and says so when it cannot.
//
// The bytes go to a new temporary file in the target's folder. Commit() puts
// it in the target's place only after every write, the sync to the disk and
// the close have succeeded; a failed step, a throw or destruction without a
// commit removes the temporary file, and the old file keeps its bytes. Every
// write reaches the system at once and is checked: Qt's QSaveFile keeps a
// buffer whose last flush goes unchecked, so on a full disk it put a short or
// empty file in the old one's place and reported success.
//
// A symbolic link is followed: the file it names is replaced and the link
// stays. An existing file keeps its permission bits; an existing file that may
// not be written is refused, as a plain write would be.
//
// Failures throw EFileError naming the file and the system's reason:
// "Cannot create file "<path>". <reason>" when the temporary file cannot be
// made, "Cannot write file "<path>". <reason>" for any later step.
class CheckedSaveFile : public QIODevice
{
public:
    explicit CheckedSaveFile(const QString &path);
    ~CheckedSaveFile() override;
    CheckedSaveFile(const CheckedSaveFile &) = delete;
    CheckedSaveFile &operator=(const CheckedSaveFile &) = delete;

    QString fileName() const { return m_path; }
    bool isSequential() const override { return true; }

    // A failed write returns -1 and keeps failing; errorString() then holds
    // the whole message ("Cannot write file ..."), which Commit() throws.
    void Commit();

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    [[noreturn]] void FailAndDiscard(int code);
    void Discard();

    QString m_path;       // as given, for messages
    QByteArray m_target;  // the file replaced, links followed
    QByteArray m_temporary;
    int m_fd = -1;
    int m_failure = 0;    // errno of the first failed write
};
